// Recalculation of every row of one system, or of all systems, through the
// row commit, with the progress in the status bar.
#pragma once

#include "calc/KeisanProject.h"
#include "calc/RowCommit.h"
#include "project/WriteGroup.h"

#include <cstdint>

class clsBukkenData;

namespace ui {
class Progress;
}

namespace modPublic {

// What a run over many systems holds while it recalculates them: one commit
// to the database, and the type labels, the shown texts and the numbers read
// back, which no row of the run changes. Every loop that recalculates system
// after system (SaikeisanKeitou) opens one around the loop.
class SaikeisanPass
{
public:
    explicit SaikeisanPass(clsBukkenData &B);
    // Commits the run's writes, raising the error of a commit that fails.
    void Commit() { m_group.Commit(); }

private:
    WriteGroup m_group;
    modKeisan::LabelScope m_labels;
    RowCommit::PassScope m_texts;
};

// Recalculates, through the row commit, every row of system K that has a
// type (the rows in row order, wherever they stand), stepping the progress
// (may be null) once per existing row. Returns whether a row was calculated;
// the system's totals are the caller's. While it runs, M is the row in hand
// and 0 after the last, so that a caller can name the row an error came from.
bool SaikeisanMeisai(int32_t K, ui::Progress *progress, int32_t &M);

// Recalculates system K as recalculate-all does: its rows are read together,
// committed again through SaikeisanMeisai, and each row's changes (its
// commit, its calculation, its section total) are written together once the
// system is done. The system's totals are calculated too when a row was, or
// always with totalsAlways. M and progress as for SaikeisanMeisai.
void SaikeisanKeitou(int32_t K, ui::Progress *progress, int32_t &M, bool totalsAlways);

// Recalculates the rows of system KeitouNum (0: every system) and their
// totals; with Redraw the main grid is redisplayed afterwards. An error of
// the calculation leaves at once: the pointer, the status text and the
// progress bar are restored, and the error passes on to the caller with the
// row that failed in its text, to be told once no transaction is open: run
// inside another transaction, as a run-time error that the store ending it
// tells with what became of the change; otherwise as a ui::ToldError. The
// rows are written in one transaction; what was written before an error
// stays, unless a transaction around the run is rolled back.
void Saikeisan(bool Redraw, int32_t KeitouNum);

} // namespace modPublic
