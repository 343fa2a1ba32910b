// A shown grid with a connected editing object, switched as the windows
// switch it, whose events are recorded as text ("AfterInsert(5)") and can
// be refused one by one. Every message box must be scripted.
#pragma once

#include "grid/clsEditSpread.h"

#include "platform/spread/SpreadTestSupport.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <set>

namespace editspreadtest {

// Joins a clsEditSpread to the shown grid and writes its signals into `events` in the order they
// arrive. A test fills rows, selects by clicks, runs an operation on `es` and compares the
// recorded calls and the row texts. The recorded text is also the key looked up in `refuse`, so a
// changed format changes both what tests expect and what they can refuse.
class EditSpreadGrid : public spreadtest::ShownGrid
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use the grid. Signals are
        // connected after the options, so nothing fired while setting up is recorded, and the
        // clipboard is emptied so that no earlier test's copy can be pasted.
        ShownGrid::SetUp();
        grid->setMaxCols(4);
        grid->setMaxRows(8);
        es.Connect(grid, QString());
        es.setOperationMode(0);
        es.EditModeReplaceChangeCancel = true;
        es.AllowDifferDestPos = true;
        es.PasteTextOnly = true;
        es.LockCellPasteCancel = true;
        es.LockCellDeleteCancel = true;
        connectEvents();
        QGuiApplication::clipboard()->clear();
    }

    // Every event of the object, recorded; Cancel is set for the calls
    // listed in `refuse`, CopyExtData answers "ext<Index>".
    void connectEvents()
    {
        // The call is recorded before the refusal, so a refused call shows in `events` too.
        // Without a match `cancel` keeps the value the sender gave it. The slots capture this
        // lambda by copy, since it is a local that is gone once connectEvents returns.
        auto answer = [this](const QString &call, bool &cancel) {
            events << call;
            if (refuse.count(call))
                cancel = true;
        };
        // The sender reads `ext` after the signal returns. That works because a slot connected
        // without a receiver object is called directly.
        QObject::connect(&es, &clsEditSpread::CopyExtData, [this](int32_t index, QString &ext) {
            events << QStringLiteral("CopyExtData(%1)").arg(index);
            ext = QStringLiteral("ext%1").arg(index);
        });
        QObject::connect(&es, &clsEditSpread::DeleteCheck, [=](int32_t index, bool &cancel) {
            answer(QStringLiteral("DeleteCheck(%1)").arg(index), cancel);
        });
        QObject::connect(&es, &clsEditSpread::DeleteCellCheck, [=](int32_t col, int32_t row, bool &cancel) {
            answer(QStringLiteral("DeleteCellCheck(%1,%2)").arg(col).arg(row), cancel);
        });
        QObject::connect(&es, &clsEditSpread::BeforeDelete, [=](int32_t index, bool &cancel) {
            answer(QStringLiteral("BeforeDelete(%1)").arg(index), cancel);
        });
        QObject::connect(&es, &clsEditSpread::AfterDelete,
                         [this](int32_t index) { events << QStringLiteral("AfterDelete(%1)").arg(index); });
        QObject::connect(&es, &clsEditSpread::BeforeDeleteCell, [=](int32_t col, int32_t row, bool &cancel) {
            answer(QStringLiteral("BeforeDeleteCell(%1,%2)").arg(col).arg(row), cancel);
        });
        QObject::connect(&es, &clsEditSpread::AfterDeleteCell, [this](int32_t col, int32_t row) {
            events << QStringLiteral("AfterDeleteCell(%1,%2)").arg(col).arg(row);
        });
        QObject::connect(&es, &clsEditSpread::BeforeInsert, [=](int32_t index, bool &cancel) {
            answer(QStringLiteral("BeforeInsert(%1)").arg(index), cancel);
        });
        QObject::connect(&es, &clsEditSpread::AfterInsert,
                         [this](int32_t index) { events << QStringLiteral("AfterInsert(%1)").arg(index); });
        // To refuse one pasted cell, a test has to name its place in the buffer as well as its
        // column and row.
        QObject::connect(
            &es, &clsEditSpread::BeforePasteCell,
            [=](int32_t col, int32_t row, int32_t bufX, int32_t bufY, bool &cancel) {
                answer(QStringLiteral("BeforePasteCell(%1,%2,%3,%4)").arg(col).arg(row).arg(bufX).arg(bufY),
                       cancel);
            });
        QObject::connect(&es, &clsEditSpread::AfterPasteCell, [this](int32_t col, int32_t row) {
            events << QStringLiteral("AfterPasteCell(%1,%2)").arg(col).arg(row);
        });
        QObject::connect(&es, &clsEditSpread::PasteItemData,
                         [=](int32_t index, int32_t itemData, bool &cancel) {
                             answer(QStringLiteral("PasteItemData(%1,%2)").arg(index).arg(itemData), cancel);
                         });
        QObject::connect(&es, &clsEditSpread::PasteExtData, [this](int32_t index, const QString &ext) {
            events << QStringLiteral("PasteExtData(%1,%2)").arg(index).arg(ext);
        });
    }

    // Cell (c, r) holds "<letter of c><r>": A1, B1 … in rows first..last.
    void fillRows(int32_t first, int32_t last)
    {
        for (int32_t r = first; r <= last; ++r)
            for (int32_t c = 1; c <= grid->MaxCols(); ++c)
                grid->SetText(c, r, cellName(c, r));
    }
    // Column 2 of row 3 gives B3. Letters reach to column 26; column 27 would give an opening
    // bracket.
    static QString cellName(int32_t c, int32_t r)
    {
        return QString(QChar(u'A' + c - 1)) + QString::number(r);
    }

    // The texts of row r, joined by "|".
    QString rowText(int32_t r) const
    {
        // Empty cells keep their place: with four columns, a row holding just B3 reads |B3||.
        QStringList texts;
        for (int32_t c = 1; c <= grid->MaxCols(); ++c)
            texts << grid->GetText(c, r);
        return texts.join(QLatin1Char('|'));
    }

    void setLock(int32_t c, int32_t r, bool lock)
    {
        // The lock goes to the cell named by Col and Row, so both are set first. They are not put
        // back afterwards.
        grid->setCol(c);
        grid->setRow(r);
        grid->setLock(lock);
    }

    // Selections made as the user makes them.
    void selectCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2)
    {
        // The first click sets the corner the shift-click extends from. A single cell needs no
        // second click.
        clickCell(c1, r1);
        if (c2 != c1 || r2 != r1)
            clickCell(c2, r2, Qt::ShiftModifier);
    }
    void selectRows(int32_t r1, int32_t r2)
    {
        clickHeader(0, r1);
        if (r2 != r1)
            clickHeader(0, r2, Qt::ShiftModifier);
    }

    // How the windows paste: their own whole lines as whole cells, anything
    // else as text into unlocked cells.
    bool ownerPaste()
    {
        // BufType counts only for the object's own buffer: own with type 0 pastes text, own with
        // another type pastes whole cells, and foreign content pastes text. The lock check follows
        // the same value. Both options stay changed after the call.
        const bool own = es.EqualBuffer();
        es.PasteTextOnly = own ? es.BufType() == 0 : true;
        es.LockCellPasteCancel = es.PasteTextOnly;
        return es.Paste();
    }

    void expectBox(const QString &text, int32_t answer = ui::vbOK)
    {
        script.expect(ui::Answer::msgBox(answer, text));
    }

    ui::ScriptGuard script{[](const QString &message) { ADD_FAILURE() << message.toStdString(); }};
    clsEditSpread es;
    QStringList events;
    // Holds exact call texts such as BeforeDelete(5). While it is empty no call is refused.
    std::set<QString> refuse;
};

} // namespace editspreadtest
