// Text entries of fields kept in code page 932: characters the file cannot
// hold are refused with a message that names them whichever way they arrive,
// the rest of the input goes in, and the byte limit stops the input.
#include "common/FocusedBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/ui/TextEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

const QString kRefusal = QStringLiteral("は保存できない文字のため入力できません。");

class TextEntry : public testsupport::FocusedBox
{
protected:
    // One key event per character, as a keyboard or an input method sends
    // it: a character beyond 16 bits arrives whole.
    void type(const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
            sendKeyText(text.mid(i, length));
            i += length - 1;
        }
        QCoreApplication::processEvents(); // the message comes after the input
    }

    void paste(const QString &text) { pasteByKey(text); }
};

// Without the check, each of these was stored as "?" or as "\" with no word.
TEST_F(TextEntry, TypedOrPastedCharactersTheFileCannotHoldAreRefusedByName)
{
    ui::attachTextEntry(box, 255);
    for (const QString &refused : {QStringLiteral("😀"), QStringLiteral("𠮷"), QStringLiteral("¥")}) {
        SCOPED_TRACE(refused.toStdString());
        box->clear();
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「") + refused + QStringLiteral("」") + kRefusal));
        type(QStringLiteral("系統") + refused + QStringLiteral("A"));
        EXPECT_EQ(box->text(), QStringLiteral("系統A"));

        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「") + refused + QStringLiteral("」") + kRefusal));
        box->setCursorPosition(2);
        paste(QStringLiteral("第") + refused + QStringLiteral("1"));
        EXPECT_EQ(box->text(), QStringLiteral("系統第1A"));
        EXPECT_EQ(box->cursorPosition(), 4);
    }
    ASSERT_EQ(script.shown().size(), 6u);
    EXPECT_EQ(script.shown().back().icon(), ui::vbExclamation);
}

// An input method commits whole words, past the key events.
TEST_F(TextEntry, AnInputMethodsCommittedTextIsCheckedToo)
{
    ui::attachTextEntry(box, 0);
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「㐂」、「😀」") + kRefusal));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("喜㐂び😀"));
    QApplication::sendEvent(box, &commit);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->text(), QStringLiteral("喜び"));
}

// A look-alike twin goes in as typed; the file keeps it as its twin.
TEST_F(TextEntry, ALookAlikeThatTheFileKeepsAsItsTwinIsTaken)
{
    ui::attachTextEntry(box, 255);
    type(QStringLiteral("10〜20−5"));
    EXPECT_EQ(box->text(), QStringLiteral("10〜20−5"));
    EXPECT_TRUE(script.shown().empty());
}

// The limit counts bytes of the file, not characters: without it a box of
// 255 took 255 kanji, and the file then failed or cut the text unseen.
TEST_F(TextEntry, TheByteLimitStopsTypingAndAPasteThatOverflowsSaysItWasCut)
{
    ui::attachTextEntry(box, 10);
    type(QStringLiteral("漢字漢字漢字"));
    EXPECT_EQ(box->text(), QStringLiteral("漢字漢字漢"));
    type(QStringLiteral("a"));
    EXPECT_EQ(box->text(), QStringLiteral("漢字漢字漢")) << "a typed key at the limit is not taken";
    EXPECT_TRUE(script.shown().empty()) << "typing up to the limit asks nothing";

    box->backspace();
    box->backspace();
    script.expect(ui::Answer::msgBox(
        ui::vbOK, QStringLiteral("入力できるのは 10 バイト(全角 5 文字)までです。超えた部分は切り捨てました。")));
    paste(QStringLiteral("abc漢"));
    EXPECT_EQ(box->text(), QStringLiteral("漢字漢abc"));
}

// A box holds one line of one field: of a paste with tabs or line breaks it
// takes what the first cell of a pasted block takes, the text before the
// first of them, and tells when more than a closing line break was left
// out. The same with the box's own paste, a dropped text and a reader's
// paste. Without it a pasted "A\tB" was stored with its tab.
TEST_F(TextEntry, APasteWithTabsOrLineBreaksGivesTheTextBeforeTheFirst)
{
    const QString told = QStringLiteral("最初のタブまたは改行から後は除きました。");
    const struct
    {
        const char *name;
        QString pasted;
        QString kept;
        bool told;
    } cases[] = {
        {"a block of cells", QStringLiteral("A\tB\tC\n1\t2\t3"), QStringLiteral("A"), true},
        {"two lines with CR LF", QStringLiteral("x\r\ny"), QStringLiteral("x"), true},
        {"a lone CR", QStringLiteral("x\ry"), QStringLiteral("x"), true},
        {"a copied cell with its line break", QStringLiteral("abc\r\n"), QStringLiteral("abc"), false},
        {"an empty first field", QStringLiteral("\tz"), QString(), true},
        {"a last character the replaced text ends with", QStringLiteral("A\td"), QStringLiteral("A"), true},
    };
    for (const bool reader : {false, true}) {
        ui::attachTextEntry(box, 20);
        if (reader)
            ui::readPastes(box, [](const QString &text) { return std::optional<QString>(text); });
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reader ? " through a reader" : " by the box"));
            box->setText(QStringLiteral("old"));
            box->selectAll();
            if (c.told)
                script.expect(ui::Answer::msgBox(ui::vbOK, told));
            QGuiApplication::clipboard()->setText(c.pasted);
            if (reader)
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            else
                box->paste();
            QCoreApplication::processEvents();
            EXPECT_EQ(box->text(), c.kept);
        }
    }
}

// A paste is a step of its own on the box's undo list, as the box's own
// paste is: undo takes back the paste and leaves what was typed before it.
// Without it the reader's insertion joined the typed step, and one Ctrl+Z
// took both.
TEST_F(TextEntry, APasteThroughAReaderIsUndoneAlone)
{
    ui::attachTextEntry(box, 0);
    ui::readPastes(box, [](const QString &text) { return std::optional<QString>(text); });
    type(QStringLiteral("12"));
    paste(QStringLiteral("34"));
    type(QStringLiteral("5"));
    EXPECT_EQ(box->text(), QStringLiteral("12345"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1234")) << "typing after the paste is its own step";
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("12"));

    // Over a selection: the selected text comes back.
    box->setSelection(0, 1);
    paste(QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("x2"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("12"));
}

// The program's own texts are shown as they are, never cut or changed.
TEST_F(TextEntry, TextsTheProgramSetsAreNotTouched)
{
    ui::attachTextEntry(box, 4);
    const QString stored = QStringLiteral("長い名前😀");
    box->setText(stored);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->text(), stored);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(ui::textEntryByteLimit(box), 4);
    QLineEdit plain;
    EXPECT_EQ(ui::textEntryByteLimit(&plain), -1);
}

} // namespace
