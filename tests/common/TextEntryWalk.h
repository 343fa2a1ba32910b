// A walk over the text boxes of a window: it lists every line edit the user
// can type into as a checked text entry (ui::attachTextEntry, with its byte
// limit) or as another box, so that a test can name what it expects of each
// window and a new unchecked text box shows up. Into each text entry a
// character the project file cannot hold is typed and an overlong text
// pasted, as a user would; each must be refused with a message, never
// changed in silence.
//
// The walk takes any window, so a test that opens the program's windows one
// after another can hand each of them to it.
#pragma once

#include "platform/Cp932.h"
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

#include <gtest/gtest.h>

namespace textentrytest {

// The boxes of `window` a user can type into: line edits that are not read
// only, hidden ones included (the in-place editors show only while in use),
// without the inner boxes of spin boxes and combo boxes, which edit numbers
// and choices, not texts, and without the cell editors of grids, which the
// grid control makes checked entries of its own (its tests show it).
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
};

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
            continue;
        }
        SCOPED_TRACE(window->objectName().toStdString() + " / " + name.toStdString());
        found.textEntries.insert(name, limit);
        const QString before = box->text();
        const bool wasEnabled = box->isEnabled();
        box->setEnabled(true); // a box the window disables until a choice is made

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
        box->setText(before);
        box->setEnabled(wasEnabled);
    }
    found.otherBoxes.sort();
    return found;
}

} // namespace textentrytest
