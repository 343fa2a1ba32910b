// The entry rule of the application on boxes whose windows declared
// nothing: control characters are refused and named, a changed paste is one
// undo step, a paste goes in at the caret, and the message about an input
// leaves the edit it interrupts open and uncommitted.
#include "common/FocusedBox.h"
#include "common/MessageCloser.h"
#include "platform/spread/Spread.h"
#include "platform/spread/SpreadTypes.h"
#include "platform/VbError.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/ui/TextEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QValidator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A window with one box that nobody declared anything of.
class UndeclaredBox : public testsupport::FocusedBox
{
protected:
    // One key event carrying `text`, as a keyboard or an input method
    // sends it.
    void type(const QString &text)
    {
        sendKeyText(text);
        QCoreApplication::processEvents(); // the message comes after the input
    }

    // The box's own paste, which no event announces.
    void pasteByCall(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        box->paste();
        QCoreApplication::processEvents();
    }
};

// Without the application's rule a box no window declared stored "AB\0CD"
// and "AB\vCD" as pasted, and typing "1\v2" kept the vertical tab; the
// message must name each invisible character, never show it as 「 」.
TEST_F(UndeclaredBox, ControlCharactersAreRefusedAndNamedWhicheverWayTheyArrive)
{
    ASSERT_TRUE(ui::isTextEntry(box)) << "the application put the box under the rule";
    const struct
    {
        const char *name;
        QString input;
        QString kept;
        QString named;
    } cases[] = {
        {"a NUL", QStringLiteral("AB") + QChar(0) + QStringLiteral("CD"), QStringLiteral("ABCD"),
         QStringLiteral("NUL (U+0000)")},
        {"a vertical tab", QStringLiteral("AB\vCD"), QStringLiteral("ABCD"), QStringLiteral("VT (U+000B)")},
        {"a DEL", QStringLiteral("AB\x7f" "CD"), QStringLiteral("ABCD"), QStringLiteral("DEL (U+007F)")},
        {"an escape and a bell", QStringLiteral("A\x1b" "\aB"), QStringLiteral("AB"),
         QStringLiteral("ESC (U+001B)、BEL (U+0007)")},
        // Typed alone, as a keyboard layout types it, the box dropped it
        // without a word.
        {"a NEL alone", QString(QChar(0x0085)), QString(), QStringLiteral("NEL (U+0085)")},
        {"a C1 control before letters", QString(QChar(0x009B)) + QStringLiteral("AB"), QStringLiteral("AB"),
         QStringLiteral("U+009B")},
    };
    const std::function<void(const QString &)> ways[] = {
        [this](const QString &text) { pasteByKey(text); },
        [this](const QString &text) { pasteByCall(text); },
        [this](const QString &text) { type(text); },
        [this](const QString &text) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(box, &commit);
            QCoreApplication::processEvents();
        },
    };
    const char *wayNames[] = {"pasted by key", "pasted by the box's paste", "typed",
                              "committed by an input method"};
    for (size_t way = 0; way < std::size(ways); ++way) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + wayNames[way]);
            box->clear();
            script.expect(
                ui::Answer::msgBox(ui::vbOK, c.named + QStringLiteral(" は制御文字のため入力できません。")));
            ways[way](c.input);
            EXPECT_EQ(box->text(), c.kept);
        }
    }
    for (const ui::Shown &shown : script.shown()) {
        EXPECT_FALSE(shown.prompt.contains(QStringLiteral("「 」")) ||
                     shown.prompt.contains(QStringLiteral("「」")))
            << shown.prompt.toStdString();
        EXPECT_EQ(shown.prompt.indexOf(QChar(0)), -1);
    }
}

// Typing "1\v2" in one key event (as a tool that types a text sends it)
// gave "1\v2"; the rule holds for a box made after the window was shown.
TEST_F(UndeclaredBox, ABoxAddedLaterIsUnderTheRuleToo)
{
    auto *later = new QLineEdit(window.get());
    later->show();
    later->setFocus();
    QCoreApplication::processEvents();
    box = later;
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("VT (U+000B)")));
    type(QStringLiteral("1\v2"));
    EXPECT_EQ(later->text(), QStringLiteral("12"));
    EXPECT_EQ(ui::textEntryByteLimit(later), -1) << "a plain entry has no byte limit of a field";
}

// Invisible characters a code-page field cannot hold are named too: a
// refused NBSP or ZWSP was shown as 「 」 or 「」.
TEST_F(UndeclaredBox, InvisibleCharactersAFieldCannotHoldAreShownByName)
{
    ui::attachTextEntry(box, 40);
    const struct
    {
        QString character;
        QString named;
    } cases[] = {
        {QStringLiteral("\u00a0"), QStringLiteral("NBSP (U+00A0)")},
        {QStringLiteral("\u200b"), QStringLiteral("ZWSP (U+200B)")},
        {QStringLiteral("\u2009"), QStringLiteral("U+2009")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        box->setText(QStringLiteral("ab"));
        box->end(false);
        script.expect(ui::Answer::msgBox(
            ui::vbOK, c.named + QStringLiteral("は保存できない文字のため入力できません。")));
        pasteByKey(QStringLiteral("1") + c.character + QStringLiteral("2"));
        EXPECT_EQ(box->text(), QStringLiteral("ab12"));
    }
}

// A paste the box changed was not undoable: the validator rewrote the text,
// which empties the box's undo list, and Ctrl+Z did not even give back the
// text the paste replaced ("old").
TEST_F(UndeclaredBox, APasteTheBoxChangedIsOneUndoStepThatGivesBackWhatItReplaced)
{
    const struct
    {
        const char *name;
        int32_t limit; // -1: undeclared
        QString pasted;
        QString kept;
    } cases[] = {
        {"cut at a tab", -1, QStringLiteral("new\tmore"), QStringLiteral("new")},
        {"cut at a line break", -1, QStringLiteral("new\r\nmore"), QStringLiteral("new")},
        {"a control character refused", -1, QStringLiteral("n\vew"), QStringLiteral("new")},
        {"cut at the byte limit", 4, QStringLiteral("newer"), QStringLiteral("newe")},
        {"a character the field cannot hold", 40, QStringLiteral("ne😀w"), QStringLiteral("new")},
    };
    for (const bool byKey : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byKey ? " by key" : " by the box's paste"));
            if (c.limit >= 0)
                ui::attachTextEntry(box, c.limit);
            box->setText(QStringLiteral("old"));
            box->selectAll();
            script.expect(ui::Answer::msgBox(ui::vbOK));
            byKey ? pasteByKey(c.pasted) : pasteByCall(c.pasted);
            EXPECT_EQ(box->text(), c.kept);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box->text(), QStringLiteral("old"));
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(box->text(), c.kept) << "redo gives the paste again";
        }
    }
}

// The inserted text was found by comparing the texts before and after: the
// pasted characters equal to those after the caret were taken for the old
// text, and "b\tQ" pasted after the "a" of "abc" gave "abc".
TEST_F(UndeclaredBox, APasteGoesInAtTheCaretWhateverTheTextAfterIt)
{
    const struct
    {
        const char *name;
        QString text;
        int caret;
        QString pasted;
        QString expected;
    } cases[] = {
        {"a pasted letter equal to the next one", QStringLiteral("abc"), 1, QStringLiteral("b\tQ"),
         QStringLiteral("abbc")},
        {"a pasted ending that repeats the text after it", QStringLiteral("2026"), 0, QStringLiteral("20\t1"),
         QStringLiteral("202026")},
        {"at the end", QStringLiteral("abc"), 3, QStringLiteral("c\vc"), QStringLiteral("abccc")},
    };
    for (const bool byKey : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byKey ? " by key" : " by the box's paste"));
            box->setText(c.text);
            box->setCursorPosition(c.caret);
            script.expect(ui::Answer::msgBox(ui::vbOK));
            byKey ? pasteByKey(c.pasted) : pasteByCall(c.pasted);
            EXPECT_EQ(box->text(), c.expected);
        }
    }
}

// One paste, one box: a paste whose reader says something of it (as a
// number box's or a grid's reader does) and whose rule then says more came
// as two boxes, one after the other. What one paste tells comes in one box,
// in the order it came, a blank line between the messages, each once, with
// the strongest of their icons; a question is asked at once, for its
// answer is needed then; when the paste ends by an error, the error alone
// is told.
TEST_F(UndeclaredBox, WhatOnePasteTellsComesInOneBox)
{
    const QString note = QStringLiteral("貼り付けた値を読み替えました。");
    const QString question = QStringLiteral("このまま貼り付けますか?");
    const QString control = QStringLiteral("NUL (U+0000) は制御文字のため入力できません。");
    const QString both = note + QStringLiteral("\n\n") + control;
    const auto tell = [&](int32_t icon) { ui::entryMessage(note, ui::vbOKOnly | icon); };
    const struct
    {
        const char *name;
        std::function<void()> reader; // what the paste's reader shows
        std::vector<QString> boxes;   // the boxes shown, in order
        int32_t icon;                 // the last box's icon
        QString kept;                 // what the box holds after the paste
    } cases[] = {
        {"a note of the reader and the rule's refusal",
         [&] { tell(ui::vbInformation); },
         {both},
         ui::vbExclamation,
         QStringLiteral("ABCD")},
        {"the same note twice",
         [&] {
             tell(ui::vbInformation);
             tell(ui::vbInformation);
         },
         {both},
         ui::vbExclamation,
         QStringLiteral("ABCD")},
        {"a critical note", [&] { tell(ui::vbCritical); }, {both}, ui::vbCritical, QStringLiteral("ABCD")},
        {"a question, then a note",
         [&] {
             ui::entryMessage(question, ui::vbYesNo | ui::vbQuestion);
             tell(ui::vbInformation);
         },
         {question, both},
         ui::vbExclamation,
         QStringLiteral("ABCD")},
        {"a note, then an error",
         [&] {
             tell(ui::vbInformation);
             throw VbError(VbErr::Overflow);
         },
         {QStringLiteral("オーバーフローしました。")},
         ui::vbCritical,
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        box->clear();
        ui::readPastes(box, [&c](const QString &text) {
            c.reader();
            return std::optional<QString>(text);
        });
        const size_t before = script.shown().size();
        for (const QString &expected : c.boxes)
            script.expect(ui::Answer::msgBox(expected == question ? ui::vbYes : ui::vbOK, expected));
        pasteByKey(QStringLiteral("AB") + QChar(0) + QStringLiteral("CD"));
        const ui::ShownCalls shown = script.shown();
        ASSERT_EQ(shown.size() - before, c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_TRUE(shown[before + i].prompt == c.boxes[i] ||
                        (c.kept.isEmpty() && shown[before + i].prompt.contains(c.boxes[i])))
                << shown[before + i].prompt.toStdString();
            EXPECT_FALSE(c.kept.isEmpty() && shown[before + i].prompt.contains(note))
                << "the note is dropped";
        }
        EXPECT_EQ(shown.back().icon(), c.icon);
        EXPECT_EQ(box->text(), c.kept);
    }
}

// The box of a standard dialog that checks its text with a validator of
// the kind given: the font dialog's size, the colour dialog's HTML code.
template <class Validator> QLineEdit *boxCheckedBy(QWidget *dialog)
{
    for (QLineEdit *box : dialog->findChildren<QLineEdit *>())
        if (qobject_cast<const Validator *>(box->validator()))
            return box;
    return nullptr;
}

// What no box takes is told the same way in every box, one message for a
// paste: control characters (C0, DEL and C1) are left out and named, a line
// or paragraph separator ends the text as a line break does, and what a
// box's own validator refuses is not pasted. Without this a plain box took
// the C1 controls and the separators without a word, and the font dialog's
// size box and the colour dialog's HTML box refused a paste without one.
// A text entry tells the same of the character typed (a C0 control comes
// only from the keyboard's own keys, which act as keys): without this a
// typed NEL or line separator entered nothing and said nothing.
TEST(EntryRule, WhatNoBoxTakesIsToldTheSameWayInEveryBox)
{
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    QWidget plainWindow;
    auto *plain = new QLineEdit(&plainWindow);
    plainWindow.show();
    QFontDialog fontDialog;
    fontDialog.setOption(QFontDialog::DontUseNativeDialog, true);
    fontDialog.show();
    QColorDialog colorDialog;
    colorDialog.setOption(QColorDialog::DontUseNativeDialog, true);
    colorDialog.show();
    QCoreApplication::processEvents();
    const struct
    {
        const char *name;
        QLineEdit *box;
        QString lead;    // a start of a text the box takes
        QString refused; // a paste the box's own validator refuses; empty: none
    } boxes[] = {
        {"a plain box", plain, QStringLiteral("1"), QString()},
        {"the font dialog's size", boxCheckedBy<QIntValidator>(&fontDialog), QStringLiteral("1"),
         QStringLiteral("abc")},
        {"the colour dialog's HTML code", boxCheckedBy<QRegularExpressionValidator>(&colorDialog),
         QStringLiteral("#1"), QStringLiteral("xyz")},
    };
    const QString control = QStringLiteral(" は制御文字のため入力できません。");
    const QString lineBreak = QStringLiteral("タブや改行は入力できません。");
    const struct
    {
        const char *name;
        QChar character;
        bool ends; // the text ends there, as at a line break; else the character is left out
        QString told;
        bool typable; // a key can type it as a character
    } characters[] = {
        {"NUL", QChar(0x0000), false, QStringLiteral("NUL (U+0000)") + control, false},
        {"NEL, a C1 control", QChar(0x0085), false, QStringLiteral("NEL (U+0085)") + control, true},
        {"the last C1 control", QChar(0x009F), false, QStringLiteral("U+009F") + control, true},
        {"a line separator", QChar(0x2028), true, lineBreak, true},
        {"a paragraph separator", QChar(0x2029), true, lineBreak, true},
    };
    for (const auto &b : boxes) {
        ASSERT_NE(b.box, nullptr) << b.name;
        for (const auto &c : characters) {
            SCOPED_TRACE(std::string(b.name) + ", " + c.name);
            b.box->clear();
            const size_t before = script.shown().size();
            script.expect(ui::Answer::msgBox(ui::vbOK, c.told));
            QGuiApplication::clipboard()->setText(b.lead + c.character + QStringLiteral("2"));
            QTest::keyClick(b.box, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(b.box->text(), c.ends ? b.lead : b.lead + QStringLiteral("2"));
            EXPECT_EQ(script.shown().size(), before + 1) << "one message for the paste";
            if (!c.typable || !ui::isTextEntry(b.box))
                continue;
            const size_t beforeTyping = script.shown().size();
            script.expect(ui::Answer::msgBox(ui::vbOK, c.told));
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c.character));
            QApplication::sendEvent(b.box, &typed);
            QCoreApplication::processEvents();
            EXPECT_EQ(b.box->text(), c.ends ? b.lead : b.lead + QStringLiteral("2")) << "typed";
            EXPECT_EQ(script.shown().size(), beforeTyping + 1) << "one message for the typed character";
        }
        if (b.refused.isEmpty())
            continue;
        SCOPED_TRACE(std::string(b.name) + ", refused by its validator");
        b.box->setText(b.lead);
        b.box->selectAll();
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("この欄に入力できる値ではないため")));
        QGuiApplication::clipboard()->setText(b.refused);
        QTest::keyClick(b.box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(b.box->text(), b.lead) << "the box is as it was";
        EXPECT_TRUE(
            script.shown().back().prompt.contains(QStringLiteral("「") + b.refused + QStringLiteral("」")));
    }
}

// The spin boxes of the standard colour dialog read a paste as every number
// box does: full-width digits are digits, a number outside the box's range
// is told that range, and a text that is no number is told as unreadable,
// naming the box by its label.
TEST(SpinBoxEntry, TheColourDialogsBoxesReadFullWidthDigitsAndTellAnUnreadablePaste)
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSpinBox *hue = nullptr;
    for (QSpinBox *spin : dialog.findChildren<QSpinBox *>())
        if (spin->maximum() == 359)
            hue = spin;
    ASSERT_NE(hue, nullptr);
    const struct
    {
        const char *name;
        QString paste;
        int value;
        QString told; // empty: nothing is said
    } cases[] = {
        {"full-width 12", QStringLiteral("１２"), 12, QString()},
        {"1,5", QStringLiteral("1,5"), 7, QStringLiteral("に入る数値として読めないため")},
        {"400", QStringLiteral("400"), 7,
         QStringLiteral("入力値が範囲外です。0～359の範囲で入力してください。")},
    };
    ui::ScriptGuard script([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hue->setValue(7);
        hue->setFocus();
        hue->selectAll();
        if (!c.told.isEmpty())
            script.expect(ui::Answer::msgBox(ui::vbOK, c.told));
        QApplication::clipboard()->setText(c.paste);
        QTest::keyClick(hue, Qt::Key_V, Qt::ControlModifier);
        hue->interpretText();
        EXPECT_EQ(hue->value(), c.value);
    }
    EXPECT_FALSE(script.shown().at(0).prompt.contains(QStringLiteral("範囲外")));
}

using testsupport::MessageCloser;

// A message shown about an input took the focus from the edit, and the
// window's focus handling then committed or closed the edit: the grids that
// become read-only without the focus ended the cell edit with the text at
// that moment, and a box that closes when it loses the focus (the drawing
// editor's free text) closed and placed nothing. The message is shown for
// real here, so that the focus really goes to it and back.
TEST(EntryMessage, AMessageAboutAnInputLeavesTheEditOpenAndUncommitted)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new spread::Spread(&window);
    layout->addWidget(grid);
    auto *freeText = new QLineEdit(&window);
    layout->addWidget(freeText);
    grid->setMaxCols(2);
    grid->setMaxRows(3);
    grid->setCol(1);
    grid->setRow(1);
    grid->setCellType(spread::CellType::Edit);
    grid->setTypeMaxEditLen(20);
    grid->SetText(1, 1, QStringLiteral("old"));
    grid->setEditModeReplace(true);
    // The owner's focus handling of the real windows.
    QObject::connect(grid, &spread::Spread::LostFocus, grid, [grid] { grid->setEditMode(false); });
    int closed = 0;
    struct HideOnFocusOut : QObject
    {
        int *closed;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::FocusOut) {
                static_cast<QWidget *>(watched)->hide();
                ++*closed;
            }
            return false;
        }
    } hider;
    hider.closed = &closed;
    freeText->installEventFilter(&hider);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    MessageCloser closer;
    {
        SCOPED_TRACE("a grid's cell editor");
        grid->setFocus();
        grid->setCol(1);
        grid->setRow(1);
        grid->setAction(spread::Action::ActiveCell);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        ASSERT_TRUE(grid->EditMode());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("new\tmore"));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        closer.waitForOne();
        ASSERT_EQ(closer.texts().size(), 1);
        EXPECT_TRUE(grid->EditMode()) << "the edit is still open after the message";
        EXPECT_EQ(editor->text(), QStringLiteral("new"));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("old"))
            << "nothing was committed, so Escape gives it back";
    }
    {
        SCOPED_TRACE("a box that closes when it loses the focus");
        freeText->setFocus();
        QCoreApplication::processEvents();
        QGuiApplication::clipboard()->setText(QStringLiteral("text\tmore"));
        QTest::keyClick(freeText, Qt::Key_V, Qt::ControlModifier);
        closer.waitForOne();
        ASSERT_EQ(closer.texts().size(), 2);
        EXPECT_TRUE(freeText->isVisible());
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(freeText->text(), QStringLiteral("text"));
    }
}

} // namespace
