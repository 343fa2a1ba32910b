// The batch-change dialog's own rules: when 変更 is enabled, how its boxes
// check and show what was typed or pasted, and what its material list's keys do.
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "shell/BatchChangeDialog.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Dialog = frm風量_サイズ_ダクト材質の一括変更;

class BatchChangeDialog : public ::testing::Test
{
protected:
    void SetUp() override { dialog = Dialog::instance(); }
    void TearDown() override { Dialog::unload(); }

    // Leaving a box as the focus moving elsewhere would.
    static void leave(QLineEdit *box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    static void enter(QLineEdit *box)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
    }

    Dialog *dialog = nullptr;
};

// Without this, in the installed Japanese font the entry boxes lay over the
// words of their captions ("幅", "高さ", "直径"): every letter of a caption
// stays clear of the boxes placed on it, and the boxes stay in the frame.
TEST_F(BatchChangeDialog, ItsEntryBoxesKeepClearOfTheirCaptionsWords)
{
    const std::pair<QLabel *, std::vector<QWidget *>> lines[] = {
        {dialog->lbl風量, {dialog->txt風量}},
        {dialog->lbl矩形ダクト, {dialog->txtサイズ[0], dialog->txtサイズ[1]}},
        {dialog->lbl円形ダクト, {dialog->txtサイズ[2]}},
        {dialog->lblダクト材質, {dialog->cmbダクト材質}},
    };
    for (const auto &[label, boxes] : lines) {
        const QString text = label->text();
        const QFontMetrics metrics(label->font());
        for (const QWidget *box : boxes) {
            EXPECT_LE(box->geometry().right(), box->parentWidget()->contentsRect().right())
                << text.toStdString();
            for (int i = 0; i < text.size(); ++i) {
                if (text.at(i).isSpace())
                    continue;
                const int left = label->x() + metrics.horizontalAdvance(text.left(i));
                const int right = left + metrics.horizontalAdvance(text.at(i));
                EXPECT_TRUE(right <= box->x() || left > box->geometry().right())
                    << "\"" << QString(text.at(i)).toStdString() << "\" of \"" << text.toStdString()
                    << "\" lies under a box";
            }
        }
    }
}

struct EnableCase
{
    const char *name;
    const char *first;
    const char *last;
    const char *Q;
    const char *W;
    const char *H;
    const char *D;
    bool material;
    bool enabled;
};

// 変更 needs a range of two rows or more and at least one change.
TEST_F(BatchChangeDialog, Enables変更OnlyForARangeOfSeveralRowsWithSomethingToChange)
{
    dialog->cmbダクト材質->addItem(QStringLiteral("亜鉛鉄板"));
    const EnableCase cases[] = {
        {"a range of one row", "5", "5", "100", "", "", "", false, false},
        {"the same row written with the padding of the display", "  5", "5", "100", "", "", "", false, false},
        {"no last row", "5", "", "100", "", "", "", false, false},
        {"no first row", "", "8", "100", "", "", "", false, false},
        {"a range with nothing to change", "3", "8", "", "", "", "", false, false},
        {"blanks are nothing to change", "3", "8", "  ", " ", "", "", false, false},
        {"an air volume", "3", "8", "100", "", "", "", false, true},
        {"a width", "8", "3", "", "400", "", "", false, true},
        {"a height", "3", "8", "", "", "250", "", false, true},
        {"a diameter", "3", "8", "", "", "", "200", false, true},
        {"a material", "3", "8", "", "", "", "", true, true},
    };
    for (const EnableCase &c : cases) {
        SCOPED_TRACE(c.name);
        dialog->txt明細行No[0]->setText(QString::fromUtf8(c.first));
        dialog->txt明細行No[1]->setText(QString::fromUtf8(c.last));
        dialog->txt風量->setText(QString::fromUtf8(c.Q));
        dialog->txtサイズ[0]->setText(QString::fromUtf8(c.W));
        dialog->txtサイズ[1]->setText(QString::fromUtf8(c.H));
        dialog->txtサイズ[2]->setText(QString::fromUtf8(c.D));
        dialog->cmbダクト材質->setCurrentIndex(c.material ? 0 : -1);
        EXPECT_EQ(dialog->cmdClose->isEnabled(), c.enabled);
    }
}

struct LeaveCase
{
    const char *name;
    bool rowBox;
    const char *before; // the box's text when it got the focus
    const char *typed;  // its text when it loses the focus
    const char *shown;  // its text afterwards
    const char *message;
};

// A value outside the box's range is refused with the range message and the
// text the box had before comes back; an accepted value is shown in the
// box's display format.
TEST_F(BatchChangeDialog, ChecksABoxWhenItLosesTheFocus)
{
    const LeaveCase cases[] = {
        {"an air volume is shown grouped", false, "", "1234", "  1,234", nullptr},
        {"full-width digits are read", false, "", "１２３", "    123", nullptr},
        {"a pasted million is refused", false, "  1,234", "1000000", "  1,234",
         "入力値が範囲外です。0～999999の範囲で入力してください。"},
        {"a negative value is refused", false, "", "-5", "",
         "入力値が範囲外です。0～999999の範囲で入力してください。"},
        {"an empty value box stays empty", false, "    500", "", "", nullptr},
        {"a row number is right-aligned", true, "", "12", " 12", nullptr},
        {"row 0 empties the row box", true, " 12", "0", "", nullptr},
        {"text that is no number empties the row box", true, " 12", "abc", "", nullptr},
        {"row 301 is refused", true, " 12", "301", " 12",
         "入力値が範囲外です。1～300の範囲で入力してください。"},
    };
    for (const LeaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        if (c.message)
            script.expect(ui::Answer::msgBox(ui::vbOK, QString::fromUtf8(c.message)));
        QLineEdit *box = c.rowBox ? dialog->txt明細行No[1] : dialog->txt風量;
        box->setText(QString::fromUtf8(c.before));
        enter(box);
        box->setText(QString::fromUtf8(c.typed));
        leave(box);
        EXPECT_EQ(box->text().toStdString(), c.shown);
        if (c.message) {
            EXPECT_EQ(script.shown().at(0).icon(), ui::vbExclamation);
        }
    }
}

// On getting the focus a value box shows its plain whole number, so that a
// grouped display is edited without its separators.
TEST_F(BatchChangeDialog, ShowsAValueBoxWithoutGroupingWhileItIsEdited)
{
    dialog->txtサイズ[0]->setText(QStringLiteral("  1,250"));
    enter(dialog->txtサイズ[0]);
    EXPECT_EQ(dialog->txtサイズ[0]->text(), QStringLiteral("1250"));
    dialog->txt明細行No[0]->setText(QStringLiteral("  7"));
    enter(dialog->txt明細行No[0]);
    EXPECT_EQ(dialog->txt明細行No[0]->text(), QStringLiteral("7"));
}

// Typed keys pass the numeric filter: letters are dropped, a full-width
// digit becomes its half-width form, and a digit that would leave the
// range is dropped.
TEST_F(BatchChangeDialog, FiltersTheKeysTypedIntoItsBoxes)
{
    QLineEdit *rows = dialog->txt明細行No[0];
    rows->clear();
    QTest::keyClicks(rows, QStringLiteral("3a0"));
    EXPECT_EQ(rows->text(), QStringLiteral("30"));
    QTest::keyClicks(rows, QStringLiteral("1"));
    EXPECT_EQ(rows->text(), QStringLiteral("30")); // 301 is beyond the last row
    QLineEdit *volume = dialog->txt風量;
    volume->clear();
    // A full-width digit arrives as an input method sends it: text without a key.
    QKeyEvent fullWidth(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("１"));
    QApplication::sendEvent(volume, &fullWidth);
    QTest::keyClicks(volume, QStringLiteral("2x"));
    EXPECT_EQ(volume->text(), QStringLiteral("12"));
}

// Enter in a box, typed into or not, moves on to the next box as Tab does,
// keeping what was typed.
TEST_F(BatchChangeDialog, EnterInABoxMovesToTheNextBox)
{
    dialog->show();
    QApplication::setActiveWindow(dialog);
    const std::vector<QLineEdit *> order = {dialog->txt明細行No[0], dialog->txt明細行No[1], dialog->txt風量,
                                            dialog->txtサイズ[0]};
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(i);
        order[i]->setFocus();
        QCoreApplication::processEvents();
        if (i == 2)
            QTest::keyClicks(order[i], QStringLiteral("500"));
        QTest::keyClick(order[i], Qt::Key_Return);
        EXPECT_TRUE(order[i + 1]->hasFocus());
    }
    EXPECT_EQ(dialog->txt風量->text().trimmed(), QStringLiteral("500"));
}

// The material list: Delete clears the choice, Enter on an empty list
// chooses the first material.
TEST_F(BatchChangeDialog, ClearsAndChoosesTheMaterialFromTheKeyboard)
{
    dialog->cmbダクト材質->addItem(QStringLiteral("亜鉛鉄板"));
    dialog->cmbダクト材質->addItem(QStringLiteral("ステンレス"));
    dialog->cmbダクト材質->setCurrentIndex(1);
    QTest::keyClick(dialog->cmbダクト材質, Qt::Key_Delete);
    EXPECT_EQ(dialog->cmbダクト材質->currentIndex(), -1);
    QTest::keyClick(dialog->cmbダクト材質, Qt::Key_Return);
    EXPECT_EQ(dialog->cmbダクト材質->currentIndex(), 0);
    dialog->cmbダクト材質->hidePopup();
}

} // namespace
