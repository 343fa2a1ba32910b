// Checks the input of a stored row built straight from the project (what
// recalculate-all commits) against what the fitting dialog holds after
// loading the same row.
#pragma once

#include "calc/RowCommit.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <array>

namespace fittingtest {

// The fields where two inputs differ, one a line; empty when equal.
inline QString differences(const RowCommit::RowInput &dialog, const RowCommit::RowInput &direct)
{
    QStringList out;
    const auto field = [&out](const QString &name, const QVariant &a, const QVariant &b) {
        if (a != b)
            out << QStringLiteral("%1: dialog [%2] direct [%3]").arg(name, a.toString(), b.toString());
    };
    field(QStringLiteral("typeChosen"), dialog.typeChosen, direct.typeChosen);
    field(QStringLiteral("No"), dialog.No, direct.No);
    field(QStringLiteral("Meisyou"), dialog.Meisyou, direct.Meisyou);
    field(QStringLiteral("BangouText"), dialog.BangouText, direct.BangouText);
    field(QStringLiteral("FuuryouText"), dialog.FuuryouText, direct.FuuryouText);
    field(QStringLiteral("TeikouText"), dialog.TeikouText, direct.TeikouText);
    for (size_t i = 0; i < 16; ++i) {
        const RowCommit::Cell &a = dialog.cells[i];
        const RowCommit::Cell &b = direct.cells[i];
        field(QStringLiteral("cell %1 text").arg(i), a.text, b.text);
        field(QStringLiteral("cell %1 list").arg(i), a.listIndex, b.listIndex);
        field(QStringLiteral("cell %1 list text").arg(i), a.listText, b.listText);
    }
    if (dialog == direct && !out.isEmpty())
        out << QStringLiteral("(equal by ==)");
    if (dialog != direct && out.isEmpty())
        out << QStringLiteral("(different by ==)");
    return out.join(u'\n');
}

// Stored values of every kind a cell meets: none (-1), zero, small and
// ordinary numbers, one too long for the entry box; list indexes in and out
// of the list.
inline double storedValue(const QString &label, int32_t M, int cell)
{
    const int pick = (M * 3 + cell * 5) % 7;
    if (label.contains(u';'))
        return std::array<double, 7>{-1, 0, 1, 2, 0, 1, 9}[size_t(pick)];
    return std::array<double, 7>{-1, 0, 1.5, 250, 3600, 12345678, 400}[size_t(pick)];
}

// Row M of system K of type No with stored values in its cells, a stored
// air volume and resistance (read by the user-kind boxes).
inline void storeRow(clsBukkenData &B, int32_t K, int32_t M, int32_t No)
{
    B.setKyokubuTeikouBangou(K, M, No);
    for (int i = 0; i < 16; ++i) {
        const QString label = No >= 1 && No <= 200 ? B.NyuuryokuKoumoku(No, i / 4, i % 4) : QString();
        if (!label.isEmpty())
            B.setKyokubuTeikouNyuuryokuchi(K, M, i / 4, i % 4, No, storedValue(label, M, i));
    }
    B.setFuuryou(K, M, M % 3 == 0 ? -1 : 2500 + M);
    B.setTeikou(K, M, M % 2 == 0 ? 98.1 : 12345.678);
}

// Walks the rows of system K as recalculate-all does, comparing the dialog's
// input with the direct one, and commits the direct one so that the rows
// after see the rows before as recalculated. Returns the rows compared.
inline int compareAndCommitRows(clsBukkenData &B, int32_t K, bool free)
{
    frmKyokubuTeikouSettei &d = frmKyokubuTeikouSettei::instance();
    int compared = 0;
    for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
        if (!B.MeisaiUmu(K, M) || B.KyokubuTeikouBangou(K, M) == 0)
            continue;
        const int32_t No = B.KyokubuTeikouBangou(K, M);
        d.SetMeisai(K, M, No, free, QString());
        const RowCommit::RowInput direct = RowCommit::StoredInput(B, K, M);
        EXPECT_EQ(differences(d.rowInput(), direct), QString())
            << "row " << M << " of type " << No << (free ? ", free" : ", fixed");
        ++compared;
        try {
            RowCommit::Commit(B, K, M, direct);
        } catch (const VbError &) {
            // A type whose calculation refuses these values keeps its inputs.
        }
    }
    return compared;
}

} // namespace fittingtest
