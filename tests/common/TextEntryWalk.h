// A walk over the text boxes and text cells of a window: it lists every line
// edit the user can type into as a checked text entry (ui::attachTextEntry,
// with its byte limit) or as another box, and every editable cell of its
// grids as a text cell (with its byte limit) or a number cell, so that a
// test can name what it expects of each window and a new unchecked text box
// or cell shows up. Into each text entry and text cell a character the
// project file cannot hold is typed and an overlong text pasted, as a user
// would; each must be refused with a message, never changed in silence.
// Into every entry, text or number, a text with a tab and line breaks is
// pasted: a text entry takes the text before the tab, a number entry
// refuses the text whole and names itself; none takes a tab or a line break.
//
// The walk takes any window, so a test that opens the program's windows one
// after another can hand each of them to it.
#pragma once

#include "platform/Cp932.h"
#include "platform/spread/Spread.h"
#include "platform/spread/SpreadTypes.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/ui/TextEntry.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QStringList>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <iostream>

namespace textentrytest {

// The boxes of `window` a user can type into: line edits that are not read
// only, hidden ones included (the in-place editors show only while in use),
// without the inner boxes of spin boxes and combo boxes, which edit numbers
// and choices, not texts, and without the cell editors of grids, which
// walkTextCells opens itself.
inline QList<QLineEdit *> typedBoxesOf(QWidget *window)
{
    QList<QLineEdit *> boxes;
    const QList<QLineEdit *> all = window->findChildren<QLineEdit *>();
    for (QLineEdit *box : all) {
        if (box->isReadOnly())
            continue;
        if (qobject_cast<QAbstractSpinBox *>(box->parentWidget()) || qobject_cast<QComboBox *>(box->parentWidget()))
            continue;
        bool inGrid = false;
        for (QWidget *up = box->parentWidget(); up && up != window && !inGrid; up = up->parentWidget())
            inGrid = qobject_cast<QAbstractItemView *>(up) != nullptr;
        if (!inGrid)
            boxes << box;
    }
    return boxes;
}

// One key press carrying `text`, as a keyboard or an input method sends it
// (a character beyond 16 bits arrives whole).
inline void typeInto(QLineEdit *box, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QCoreApplication::processEvents(); // the message comes after the input
}

// What the walk found in one window: the byte limit of each text entry by
// the box's object name, and the names of the other boxes (number boxes,
// which have key filters of their own), sorted.
struct Found
{
    QMap<QString, int32_t> textEntries;
    QStringList otherBoxes;
    // The text cells of the window's grids, "grid/column heading", with the
    // byte limit of the column's cells in the first row, and the cells that
    // take numbers only.
    QMap<QString, int32_t> textCells;
    QStringList numberCells;
};

// Types "😀" into `box` and, where it has a limit, pastes 300 kanji: both
// must be refused with the message that says why, and the text must keep
// to the limit.
inline void typeRefusedTexts(QLineEdit *box, int32_t limit, ui::ScriptGuard &script)
{
    box->selectAll();
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「😀」は保存できない文字のため入力できません。")));
    typeInto(box, QStringLiteral("😀"));
    EXPECT_FALSE(box->text().contains(QStringLiteral("😀")));

    if (limit > 0) {
        QApplication::clipboard()->setText(QString(300, QChar(u'漢')));
        box->selectAll();
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("超えた部分は切り捨てました。")));
        box->paste();
        QCoreApplication::processEvents();
        const int32_t bytes = cp932::byteLength(box->text());
        EXPECT_LE(bytes, limit);
        EXPECT_GE(bytes, limit - 1) << "the box took what fitted";
    }
}

// A paste of one text with a tab and line breaks inside, by the entry's
// paste key, as a user pastes cells copied elsewhere.
const QString kBrokenText = QStringLiteral("12\t34\r\n56");
const QString kTextTold = QStringLiteral("最初のタブまたは改行から後は除きました。");
const QString kNumberTold = QStringLiteral("に入る数値として読めないため");

// Pastes kBrokenText into `entry` (all of its text selected) and returns
// what the message said; the text the entry then holds is left for the
// caller to check. Each of these pastes must say something.
inline QString pasteBrokenText(QLineEdit *entry, ui::ScriptGuard &script)
{
    entry->selectAll();
    QApplication::clipboard()->setText(kBrokenText);
    const size_t before = script.shown().size();
    script.expect(ui::Answer::msgBox(ui::vbOK, QString()));
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents(); // a text entry's message comes after the input
    EXPECT_FALSE(entry->text().contains(QLatin1Char('\t')) || entry->text().contains(QLatin1Char('\n')));
    return script.shown().size() > before ? script.shown().back().prompt : QString();
}

// The text cells of `window`'s grids that the user can edit (text cells of
// the first row, not locked): each is opened as F2 opens it, its editor
// must be a checked entry with the cell's limit, and it is typed and pasted
// into as a text box is; Escape then leaves the cell as it was.
inline void walkTextCells(QWidget *window, ui::ScriptGuard &script, Found &found)
{
    for (spread::Spread *grid : window->findChildren<spread::Spread *>()) {
        if (!grid->isEnabled())
            continue;
        // A grid on a page the window shows later (a tab not chosen) is
        // shown for the walk, as choosing its tab would.
        QList<QWidget *> shown;
        for (QWidget *up = grid; up && up != window; up = up->parentWidget())
            if (up->isHidden())
                shown << up;
        for (QWidget *page : shown)
            page->show();
        for (int32_t col = 1; col <= grid->MaxCols(); ++col) {
            grid->setCol(col);
            grid->setRow(1);
            if (grid->CellType() != spread::CellType::Edit || grid->Lock())
                continue;
            const QString name = grid->objectName() + QStringLiteral("/") + QString::number(col) +
                                 QStringLiteral(" ") + grid->GetText(col, 0).simplified();
            SCOPED_TRACE(window->objectName().toStdString() + " / " + name.toStdString());
            const int32_t limit = grid->TypeMaxEditLen();
            const QString before = grid->GetText(col, 1);
            grid->setAction(spread::Action::ActiveCell); // at (col, 1), the cursor set above
            grid->setFocus();
            QTest::keyClick(grid->focusWidget() ? grid->focusWidget() : grid, Qt::Key_F2);
            QLineEdit *editor = nullptr;
            for (QLineEdit *line : grid->findChildren<QLineEdit *>())
                if (line->isVisible())
                    editor = line;
            if (!editor) {
                ADD_FAILURE() << "F2 opened no editor";
                continue;
            }
            EXPECT_EQ(ui::textEntryByteLimit(editor), limit);
            // A cell whose window filters its keys to digits holds a number.
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_A);
            const bool text = editor->text().contains(QLatin1Char('a'), Qt::CaseInsensitive);
            if (text) {
                found.textCells.insert(name, limit);
                typeRefusedTexts(editor, limit, script);
            } else {
                found.numberCells << name;
            }
            // A number cell refuses the text with its place; a text cell
            // takes its first field, unless its window reads its pastes as
            // numbers.
            editor->setText(before);
            const QString told = pasteBrokenText(editor, script);
            if (!text || told.contains(kNumberTold)) {
                EXPECT_TRUE(told.contains(QStringLiteral("1 行 %1 列: 「12⇥34↵56」").arg(col)))
                    << told.toStdString();
                EXPECT_EQ(editor->text(), before);
            } else {
                EXPECT_TRUE(told.contains(kTextTold)) << told.toStdString();
                EXPECT_EQ(editor->text(), QStringLiteral("12"));
            }
            QTest::keyClick(editor, Qt::Key_Escape);
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->GetText(col, 1), before);
        }
        for (QWidget *page : shown)
            page->hide();
    }
}

// Walks `window`'s boxes. A text entry gets "😀" typed and 300 kanji pasted:
// both must be refused with the message that says why, and the text must
// keep to the box's limit. The boxes keep the texts they had.
inline Found walkTextBoxes(QWidget *window, ui::ScriptGuard &script)
{
    Found found;
    for (QLineEdit *box : typedBoxesOf(window)) {
        const QString name = box->objectName().isEmpty() ? QStringLiteral("(unnamed box)") : box->objectName();
        const int32_t limit = ui::textEntryByteLimit(box);
        if (limit < 0) {
            found.otherBoxes << name;
            // A number box the user can reach refuses the text whole, in a
            // message that names it, not a cell.
            if (box->isVisibleTo(window) && box->isEnabled()) {
                SCOPED_TRACE(window->objectName().toStdString() + " / " + name.toStdString());
                const QString before = box->text();
                const QString told = pasteBrokenText(box, script);
                EXPECT_TRUE(told.contains(kNumberTold)) << told.toStdString();
                EXPECT_FALSE(told.contains(QStringLiteral("セル"))) << told.toStdString();
                EXPECT_FALSE(told.startsWith(QStringLiteral("貼り付けた値は、に入る")))
                    << "the box has a name";
                EXPECT_EQ(box->text(), before);
            }
            continue;
        }
        SCOPED_TRACE(window->objectName().toStdString() + " / " + name.toStdString());
        found.textEntries.insert(name, limit);
        const QString before = box->text();
        const bool wasEnabled = box->isEnabled();
        box->setEnabled(true); // a box the window disables until a choice is made

        typeRefusedTexts(box, limit, script);
        box->setText(before);
        EXPECT_TRUE(pasteBrokenText(box, script).contains(kTextTold));
        EXPECT_EQ(box->text(), QStringLiteral("12"));
        box->setText(before);
        box->setEnabled(wasEnabled);
    }
    found.otherBoxes.sort();
    walkTextCells(window, script, found);
    return found;
}

} // namespace textentrytest
