// The detail grid of the real main window, driven with keys and clicks:
// rows typed in, recalculated and shown with their totals; refused values;
// section marks of new rows; the blank of a resistance that cannot be
// computed.
#include "grid/KeitouMeisaiRules.h"
#include "grid/modPublic_Controls.h"
#include "shell/MainWindowFixture.h"

#include "platform/Vb.h"
#include "platform/ui/MsgBox.h"

#include "fitting/frmKyokubuTeikouSettei.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

using namespace shelltest;

// The main road: a row typed into the grid is stored, recalculated, and
// shown with the section subtotal and the system total; a changed air
// volume changes all of them. Without the commit the grid would show typed
// text the project never stored.
TEST_F(MainWindowTest, TypedAirVolumeRecalculatesTheRowAndTheTotals)
{
    openProject();
    typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("10"));

    EXPECT_EQ(b->KyokubuTeikouBangou(1, 1), 1);
    EXPECT_EQ(cell(C::Name, 1), b->SyuruiMeisyou(1));
    EXPECT_EQ(b->Fuuryou(1, 1), 1000);
    EXPECT_EQ(b->DakutoSunpou_Haba(1, 1), 400);
    EXPECT_EQ(b->Kancyou(1, 1), 10000);
    EXPECT_EQ(cell(C::Fuuryou, 1), QStringLiteral("1,000"));
    // 1000 m3/h through the circle of the 400 x 300 duct's equivalent diameter.
    EXPECT_EQ(cell(C::Fuusoku, 1), QStringLiteral("2.48"));
    const double teikou = b->Teikou(1, 1);
    ASSERT_GT(teikou, 0);
    EXPECT_EQ(cell(C::Teikou, 1), frmMainGrid::TeikouText(teikou, 0));
    EXPECT_EQ(form->txtTeikouKei->text(), frmMainGrid::KeitouTeikouKeiText(b->KeitouTeikouKei(1), 0));
    EXPECT_EQ(vb::Trim(cell(C::TeikouKei, 1)), form->txtTeikouKei->text());

    enter(C::Fuuryou, 1, QStringLiteral("2000"));
    EXPECT_EQ(b->Fuuryou(1, 1), 2000);
    EXPECT_EQ(cell(C::Fuuryou, 1), QStringLiteral("2,000"));
    EXPECT_EQ(cell(C::Fuusoku, 1), QStringLiteral("4.96"));
    EXPECT_GT(b->Teikou(1, 1), teikou);
    EXPECT_EQ(cell(C::Teikou, 1), frmMainGrid::TeikouText(b->Teikou(1, 1), 0));
    EXPECT_EQ(form->txtTeikouKei->text(), frmMainGrid::KeitouTeikouKeiText(b->KeitouTeikouKei(1), 0));
    EXPECT_GT(b->KeitouTeikouKei(1), teikou);
}

// The key filter drops a seventh digit, and full-width digits from an input
// method count as digits: without the filter the cell would take text the
// commit must refuse; without the conversion a Japanese keyboard could not
// enter numbers.
TEST_F(MainWindowTest, KeyFilterLimitsDigitsAndAcceptsFullWidthDigits)
{
    openProject();
    typeDuctRow(1, QStringLiteral("1234567"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("1"));
    EXPECT_EQ(b->Fuuryou(1, 1), 123456);
    enter(C::Fuuryou, 1, QStringLiteral("１２００"));
    EXPECT_EQ(b->Fuuryou(1, 1), 1200);
    enter(C::Fuuryou, 1, QStringLiteral("12a"));
    EXPECT_EQ(b->Fuuryou(1, 1), 12);
}

struct RefusedCase
{
    const char *name;
    int32_t col;
    int32_t row;
    QString pasted;
};

// A pasted number outside its column's range, which typing could not give,
// is refused at the paste with the cell and its range named (it was taken
// and then put back at the commit with only a beep), and the old value
// stays, in the project and on screen. The coefficient column is checked too.
TEST_F(MainWindowTest, PastedOutOfRangeValueBeepsAndKeepsTheOldValue)
{
    openProject();
    typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("10"));
    // Row 2: a fitting whose resistance is typed in (type 122).
    enterType(2, QStringLiteral("122"));
    enter(C::Fuuryou, 2, QStringLiteral("500"));
    enter(C::Teikou, 2, QStringLiteral("12.5"));
    ASSERT_EQ(b->Teikou(1, 2), 12.5);
    const RefusedCase cases[] = {
        {"air volume above 999999", C::Fuuryou, 1, QStringLiteral("1000000")},
        {"length above 999.999 m", C::Kancyou, 1, QStringLiteral("1000")},
        {"resistance above 9999.99 Pa", C::Teikou, 2, QStringLiteral("10000")},
    };
    for (const RefusedCase &c : cases) {
        const QString before = cell(c.col, c.row);
        const QString stored = b->MeisaiToText(1, c.row);
        const int beepsBefore = beeps();
        QGuiApplication::clipboard()->setText(c.pasted);
        clickCell(c.col, c.row);
        script->expect(ui::Answer::msgBox(
            ui::vbOK, QStringLiteral("列: 「") + c.pasted + QStringLiteral("」（")));
        form->clsesKeitouMeisai->Paste();
        EXPECT_EQ(beeps() - beepsBefore, 0) << c.name;
        EXPECT_EQ(cell(c.col, c.row), before) << c.name;
        EXPECT_EQ(b->MeisaiToText(1, c.row), stored) << c.name;
    }
    // A value in range pasted the same way is stored.
    const int beepsBefore = beeps();
    QGuiApplication::clipboard()->setText(QStringLiteral("0"));
    clickCell(C::Fuuryou, 1);
    form->clsesKeitouMeisai->Paste();
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_EQ(b->Fuuryou(1, 1), 0);
    EXPECT_EQ(cell(C::Fuuryou, 1), QString());
}

// A value pasted into a number column is read as if typed: full-width
// digits, signs and point are numbers, digit grouping is left out, also in
// the grid's own copy of a cell. A text the column cannot take as a number
// is not pasted, and the message lists it. Without this "３５００" was cut to
// the cell's 7 bytes and stored as 350, "１２０００" as 120, a copied "3,500"
// as 3.
TEST_F(MainWindowTest, PastedNumbersAreReadAsTypedOrRefusedWithAMessage)
{
    openProject();
    typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("10"));
    typeDuctRow(2, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("10"));
    const struct
    {
        const char *name;
        int32_t col;
        QString pasted;
        int32_t stored; // -1: refused, the value stays
    } cases[] = {
        {"full-width air volume", C::Fuuryou, QStringLiteral("３５００"), 3500},
        {"five full-width digits", C::Fuuryou, QStringLiteral("１２０００"), 12000},
        {"digit grouping", C::Fuuryou, QStringLiteral("2,500"), 2500},
        {"full-width width", C::Haba, QStringLiteral("６００"), 600},
        {"eight digits", C::Fuuryou, QStringLiteral("12345678"), -1},
        {"a negative width", C::Haba, QStringLiteral("-5"), -1},
        {"no number", C::Fuuryou, QStringLiteral("多め"), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = b->MeisaiToText(1, 1);
        const QString shown = cell(c.col, 1);
        const int beepsBefore = beeps();
        QGuiApplication::clipboard()->setText(c.pasted);
        clickCell(c.col, 1);
        if (c.stored < 0)
            script->expect(
                ui::Answer::msgBox(ui::vbOK, QStringLiteral("1 行 %1 列: 「%2」").arg(c.col).arg(c.pasted)));
        form->mnuEditPaste_Click();
        EXPECT_EQ(beeps(), beepsBefore);
        if (c.stored < 0) {
            EXPECT_EQ(b->MeisaiToText(1, 1), stored);
            EXPECT_EQ(cell(c.col, 1), shown);
            continue;
        }
        EXPECT_EQ(c.col == C::Fuuryou ? b->Fuuryou(1, 1) : b->DakutoSunpou_Haba(1, 1), c.stored);
        EXPECT_EQ(cell(c.col, 1), frmMainGrid::SizeText(c.stored));
    }

    // The grid's own copy of the cell, "2,500" as shown, into row 2.
    clickCell(C::Fuuryou, 1);
    form->mnuEditCopy_Click();
    ASSERT_EQ(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("2,500"));
    clickCell(C::Fuuryou, 2);
    form->mnuEditPaste_Click();
    EXPECT_EQ(b->Fuuryou(1, 2), 2500);
}

// Text pasted into the open cell editor (F2, then the editor's own paste)
// is read as a pasted cell is: digit grouping left out, full-width digits
// and point taken as numbers, the characters meeting what the editor holds
// as typed keys would. A text the column cannot take is not pasted: the
// message lists it and the old value stays. Without this the editor took
// "3,500" whole and the commit stored 3; "１，２００" met the cell's byte
// limit and stored 1.
TEST_F(MainWindowTest, TextPastedIntoTheCellEditorIsReadAsANumberOrRefused)
{
    openProject();
    typeDuctRow(1, QStringLiteral("2000"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("10"));
    // What the editor holds when the text is pasted: nothing (Ctrl+A,
    // BackSpace), all its text selected (Ctrl+A), or its text before the
    // caret (End).
    enum class Edit { Emptied, Selected, AtTheEnd };
    const struct
    {
        const char *name;
        int32_t col;
        QString pasted;
        Edit how;
        QString stored; // empty: refused, the value stays
    } cases[] = {
        {"digit grouping", C::Fuuryou, QStringLiteral("3,500"), Edit::Emptied, QStringLiteral("3500")},
        {"full-width digits and comma", C::Fuuryou, QStringLiteral("１，２００"), Edit::Emptied,
         QStringLiteral("1200")},
        {"a copied spreadsheet cell", C::Fuuryou, QStringLiteral(" 4,500\r\n"), Edit::Selected,
         QStringLiteral("4500")},
        {"digits after those held", C::Fuuryou, QStringLiteral("5"), Edit::AtTheEnd, QStringLiteral("45005")},
        {"a full-width length in m", C::Kancyou, QStringLiteral("１２．５"), Edit::Selected,
         QStringLiteral("12500")},
        {"no number", C::Fuuryou, QStringLiteral("多め"), Edit::Selected, QString()},
        {"a point the format has no room for", C::Fuuryou, QStringLiteral("3.5"), Edit::Selected, QString()},
        {"more digits than the cell takes", C::Fuuryou, QStringLiteral("12,345,678"), Edit::Selected,
         QString()},
        {"a negative width", C::Haba, QStringLiteral("-5"), Edit::Selected, QString()},
        {"digits the text held makes too many", C::Fuuryou, QStringLiteral("123"), Edit::AtTheEnd, QString()},
        // The whole text is one number or nothing: a tab or a line break
        // inside is never cut at, nor passed on to the commit's reading.
        {"blanks around", C::Fuuryou, QStringLiteral(" 12 "), Edit::Selected, QStringLiteral("12")},
        {"a line feed inside", C::Fuuryou, QStringLiteral("12\n34"), Edit::Selected, QString()},
        {"a CR LF inside", C::Fuuryou, QStringLiteral("12\r\n34"), Edit::Selected, QString()},
        {"a tab inside", C::Haba, QStringLiteral("5\t00"), Edit::Selected, QString()},
        {"a decimal with a line feed", C::Kancyou, QStringLiteral("1.5\n2"), Edit::Selected, QString()},
        // A comma is the number's only where it groups three digits before
        // the point.
        {"grouped by three", C::Fuuryou, QStringLiteral("12,345"), Edit::Selected, QStringLiteral("12345")},
        {"commas among single digits", C::Kancyou, QStringLiteral("1,2,3"), Edit::Selected, QString()},
        {"a group of two", C::Fuuryou, QStringLiteral("3,00"), Edit::Selected, QString()},
        {"a comma after the point", C::Kancyou, QStringLiteral("3.500,5"), Edit::Selected, QString()},
        {"a megabyte of digits", C::Fuuryou, QString(1 << 20, QLatin1Char('1')), Edit::Selected, QString()},
    };
    const auto stored = [this](int32_t col) {
        return QString::number(col == C::Fuuryou ? b->Fuuryou(1, 1)
                               : col == C::Haba  ? b->DakutoSunpou_Haba(1, 1)
                                                 : b->Kancyou(1, 1));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = stored(c.col);
        const QString shown = cell(c.col, 1);
        const int beepsBefore = beeps();
        clickCell(c.col, 1);
        key(Qt::Key_F2);
        ASSERT_TRUE(grid->EditMode());
        if (c.how == Edit::AtTheEnd) {
            key(Qt::Key_End);
        } else {
            key(Qt::Key_A, Qt::ControlModifier);
            if (c.how == Edit::Emptied)
                key(Qt::Key_Backspace);
        }
        QGuiApplication::clipboard()->setText(c.pasted);
        if (c.stored.isEmpty())
            script->expect(ui::Answer::msgBox(
                ui::vbOK, QStringLiteral("貼り付けた次の値は、セルに入る数値として読めないため")));
        key(Qt::Key_V, Qt::ControlModifier);
        key(Qt::Key_Return);
        EXPECT_EQ(beeps(), beepsBefore);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(stored(c.col), before);
            EXPECT_EQ(cell(c.col, 1), shown);
            // The message names the cell and shows the text's start, its
            // breaks as marks.
            const QString listed = script->shown().back().prompt.section(QStringLiteral("\n\n"), 1);
            EXPECT_EQ(listed, modPublic::RefusedNumber(QStringLiteral("1 行 %1 列: ").arg(c.col), c.pasted));
            EXPECT_FALSE(listed.contains(QLatin1Char('\n')));
            EXPECT_LE(listed.size(), 40);
        } else {
            EXPECT_EQ(stored(c.col), c.stored);
        }
    }
}

// A text cell's editor takes of a paste what the grid's own paste of the
// same text puts into that cell: the text before the first tab or line
// break, never a character typing could not put there. Something left out
// is told. Without this 区間 stored "A\t" (another section than "A") and
// 種類 and 備考 kept the line breaks.
TEST_F(MainWindowTest, TextCellsTakeOfAPasteWhatAPastedBlockPutsThere)
{
    openProject();
    for (int32_t M = 1; M <= 2; ++M)
        typeDuctRow(M, QStringLiteral("2000"), QStringLiteral("400"), QStringLiteral("300"),
                    QStringLiteral("10"));
    const auto stored = [this](int32_t col, int32_t M) {
        return col == C::KukanEnd ? b->KukanEnd(1, M)
               : col == C::Name   ? b->KyokubuTeikouMeisyou(1, M)
                                  : b->Bikou(1, M);
    };
    const struct
    {
        const char *name;
        int32_t col;
        QString pasted;
        QString stored;
        bool told; // something besides tabs and line breaks was left out
    } cases[] = {
        {"a block into the section end", C::KukanEnd, QStringLiteral("A\tB\tC\n1\t2\t3"), QStringLiteral("A"),
         true},
        {"two lines into the type name", C::Name, QStringLiteral("line1\nline2"), QStringLiteral("line1"),
         true},
        {"tab and CR LF into the remarks", C::Bikou, QStringLiteral("x\ty\r\nz"), QStringLiteral("x"), true},
        {"a copied spreadsheet cell", C::Bikou, QStringLiteral("note\r\n"), QStringLiteral("note"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clickCell(c.col, 1);
        key(Qt::Key_F2);
        ASSERT_TRUE(grid->EditMode());
        key(Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(c.pasted);
        if (c.told)
            script->expect(
                ui::Answer::msgBox(ui::vbOK, QStringLiteral("最初のタブまたは改行から後は除きました。")));
        key(Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents(); // the message comes after the input
        key(Qt::Key_Down);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(stored(c.col, 1), c.stored);
        EXPECT_EQ(cell(c.col, 1).trimmed(), c.stored);
    }

    // The grid's own paste of the same text onto the remarks of row 2 gives
    // what the editor gave row 1.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\r\nz"));
    clickCell(C::Bikou, 2);
    form->mnuEditPaste_Click();
    EXPECT_EQ(b->Bikou(1, 2), QStringLiteral("x"));
}

// One Ctrl+V of a block is one message: a block with a number its column
// cannot read and a text that had characters left out was told in two
// boxes, one after the other. The characters left out are listed apart, as
// the typed-character message lists them ("VT (U+000B)FF (U+000C)…" ran
// together), a C1 control among them.
TEST_F(MainWindowTest, OnePasteOfABlockIsToldInOneMessage)
{
    openProject();
    typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("10"));
    const double length = b->Kancyou(1, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("99999999\t\t\tA\v\f\x1b\x7f\u0085B"));
    clickCell(C::Kancyou, 1);
    const size_t before = script->shown().size();
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("数値として読めないため")));
    key(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();

    ASSERT_EQ(script->shown().size(), before + 1) << "one box for the paste";
    const QString told = script->shown().back().prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("1 行 15 列: 「99999999」"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(
        "1 行 18 列: VT (U+000B)、FF (U+000C)、ESC (U+001B)、DEL (U+007F)、NEL (U+0085)を除きました")))
        << told.toStdString();
    EXPECT_EQ(b->Kancyou(1, 1), length);
    EXPECT_EQ(b->Bikou(1, 1), QStringLiteral("AB"));
}

// A type number that does not exist beeps and the previous number comes
// back; clearing the number of an empty row neither beeps nor creates it.
TEST_F(MainWindowTest, UnknownTypeNumberBeepsAndRestoresThePreviousNumber)
{
    openProject();
    enterType(1, QStringLiteral("1"));
    const int beepsBefore = beeps();
    enterType(1, QStringLiteral("199"));
    EXPECT_EQ(beeps() - beepsBefore, 1);
    EXPECT_EQ(cell(C::Type, 1), QStringLiteral("1"));
    EXPECT_EQ(b->KyokubuTeikouBangou(1, 1), 1);
    clickCell(C::Type, 2);
    key(Qt::Key_F2);
    key(Qt::Key_Down);
    EXPECT_EQ(beeps() - beepsBefore, 1);
    EXPECT_FALSE(b->MeisaiUmu(1, 2));
}

// Without this, a type number typed and confirmed with Enter was committed
// before the fitting dialog opened on it: Escape then left a row of type 93
// without its outlet shape and with a blank resistance. Enter now hands the
// typed number to the dialog; Escape leaves the row as it was before the
// typing, 閉じる makes it complete.
TEST_F(MainWindowTest, TypedTypeNumberWithEnterGoesThroughTheFittingDialog)
{
    struct Case
    {
        const char *name;
        int32_t M;
        bool existingDuct; // row M is a duct of type 1 before the typing
        bool close;        // 閉じる after choosing and typing the inputs, else Escape
    };
    const Case cases[] = {
        {"Escape on an empty row", 1, false, false},
        {"Escape on a duct row", 2, true, false},
        {"閉じる on an empty row", 3, false, true},
    };
    openProject();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t M = c.M;
        if (c.existingDuct)
            typeDuctRow(M, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                        QStringLiteral("5"));
        const QString typeBefore = cell(C::Type, M);
        bool shown = false;
        // Polls until the dialog's own event loop runs.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = dynamic_cast<frmKyokubuTeikouSettei *>(QApplication::activeModalWidget());
            if (!dialog || shown)
                return;
            shown = true;
            EXPECT_EQ(dialog->SelectedSyurui(), 93);
            EXPECT_FALSE(b->MeisaiUmu(1, M) && b->KyokubuTeikouBangou(1, M) == 93)
                << "nothing is stored while the dialog is open";
            if (!c.close) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            dialog->cmbNyuuryokuchi[7]->setCurrentIndex(1);
            Q_EMIT dialog->cmbNyuuryokuchi[7]->activated(1);
            for (const int i : {0, 1}) {
                dialog->txtNyuuryokuchi[size_t(i)]->setFocus();
                dialog->txtNyuuryokuchi[size_t(i)]->selectAll();
                QTest::keyClicks(dialog->txtNyuuryokuchi[size_t(i)], QStringLiteral("500"));
            }
            dialog->cmdCancel->setFocus();
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
        });
        clickCell(C::Type, M);
        type(QStringLiteral("93"));
        poll.start();
        key(Qt::Key_Return);
        poll.stop();
        // The main window is active again once the dialog has closed.
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        ASSERT_TRUE(shown) << "Enter opens the fitting dialog";
        EXPECT_FALSE(grid->EditMode());
        if (c.close) {
            EXPECT_EQ(b->KyokubuTeikouBangou(1, M), 93);
            EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, M, 1, 3, 93), 1) << "the outlet shape chosen";
            EXPECT_GT(b->Teikou(1, M), 0) << "and the row calculated";
            EXPECT_EQ(cell(C::Type, M), QStringLiteral("93"));
            EXPECT_EQ(cell(C::Name, M), QStringLiteral("管出口"));
        } else if (c.existingDuct) {
            EXPECT_EQ(b->KyokubuTeikouBangou(1, M), 1);
            EXPECT_EQ(b->Fuuryou(1, M), 1000);
            EXPECT_EQ(cell(C::Type, M), typeBefore);
        } else {
            EXPECT_FALSE(b->MeisaiUmu(1, M));
            EXPECT_EQ(cell(C::Type, M), QString());
            EXPECT_EQ(cell(C::Name, M), QString());
        }
    }
}

// Row 1: type 1 typed and confirmed with Enter, its inputs filled in the
// fitting dialog and committed by 次行; on row 2 something is typed and the
// dialog cancelled. The cancel takes back only row 2: row 1 shows the type
// it was committed with. The number typed before the dialog opened was
// written back over it, and the cell stayed empty until the system was
// shown again.
TEST_F(MainWindowTest, ACancelAfterMovingToAnotherRowKeepsTheCommittedRowsType)
{
    struct Case
    {
        const char *name;
        bool backToRow1; // 前行 from row 2 before the cancel
    };
    const Case cases[] = {
        {"cancelled on row 2", false},
        {"back on row 1 by 前行, then cancelled", true},
    };
    openProject();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        b->DeleteMeisai(1, 1, 2);
        form->ZentaiKoushin();
        ASSERT_EQ(cell(C::Type, 1), QString());
        bool shown = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = dynamic_cast<frmKyokubuTeikouSettei *>(QApplication::activeModalWidget());
            if (!dialog || shown)
                return;
            shown = true;
            const auto fill = [&](int i, const QString &text) {
                dialog->txtNyuuryokuchi[size_t(i)]->setFocus();
                dialog->txtNyuuryokuchi[size_t(i)]->selectAll();
                QTest::keyClicks(dialog->txtNyuuryokuchi[size_t(i)], text);
            };
            // Q, W, H and the length in m of the rectangular duct.
            fill(0, QStringLiteral("800"));
            fill(1, QStringLiteral("300"));
            fill(2, QStringLiteral("200"));
            fill(8, QStringLiteral("5"));
            QTest::mouseClick(dialog->cmd別の明細に移動[1], Qt::LeftButton);
            EXPECT_EQ(dialog->MeisaiNum(), 2);
            fill(0, QStringLiteral("1234"));
            if (c.backToRow1) {
                QTest::mouseClick(dialog->cmd別の明細に移動[0], Qt::LeftButton);
                fill(0, QStringLiteral("900"));
            }
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        });
        clickCell(C::Type, 1);
        type(QStringLiteral("1"));
        poll.start();
        key(Qt::Key_Return);
        poll.stop();
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        ASSERT_TRUE(shown) << "Enter opens the fitting dialog";

        EXPECT_EQ(b->KyokubuTeikouBangou(1, 1), 1);
        EXPECT_EQ(b->Fuuryou(1, 1), 800) << "what the cancel took back is not stored";
        EXPECT_EQ(b->Kancyou(1, 1), 5000);
        EXPECT_EQ(cell(C::Type, 1), QStringLiteral("1"));
        EXPECT_EQ(cell(C::Name, 1), QStringLiteral("長方形ダクト"));
        EXPECT_EQ(cell(C::Fuuryou, 1), QStringLiteral("800"));
        EXPECT_EQ(cell(C::Haba, 1), QStringLiteral("300"));
        EXPECT_EQ(cell(C::Takasa, 1), QStringLiteral("200"));
        EXPECT_FALSE(locked(C::Fuuryou, 1)) << "the row's locks are those of its type";
        EXPECT_FALSE(b->MeisaiUmu(1, 2));
        EXPECT_EQ(cell(C::Type, 2), QString());
        EXPECT_EQ(cell(C::Fuuryou, 2), QString());
    }
}

// A converging branch gains pressure: its coefficient is negative. The
// coefficient cell takes negative values down to -999.99, typed and pasted,
// and shows them whole; it refuses what "###0.00" cannot show and -1, which
// would read as "no coefficient".
TEST_F(MainWindowTest, TheCoefficientTakesNegativeValuesItsFormatCanShow)
{
    openProject();
    // Row 2: a rectangular bend, which takes its air volume and size from
    // the duct before it and has a coefficient table.
    typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("10"));
    enterType(2, QStringLiteral("5"));
    // Its radius (not a grid column), then the row calculated again.
    b->setKyokubuTeikouNyuuryokuchi(1, 2, 2, 0, 600);
    enter(C::Fuuryou, 2, QStringLiteral("900"));
    ASSERT_GT(b->TeikouKeisuu(1, 2), 0);
    ASSERT_FALSE(locked(C::Keisuu, 2));
    struct Case
    {
        const char *name;
        bool paste; // else typed key by key
        QString input;
        double stored; // the coefficient afterwards; NAN: unchanged
        QString shown;
        bool rangeTold = false; // refused at the paste, typing could not give it
    };
    const Case cases[] = {
        {"typed -0.5", false, QStringLiteral("-0.5"), -0.5, QStringLiteral("-0.50")},
        {"typed -1000: the fourth zero is dropped", false, QStringLiteral("-1000"), -100, QStringLiteral("-100.00")},
        {"pasted -999.99", true, QStringLiteral("-999.99"), -999.99, QStringLiteral("-999.99")},
        {"pasted -1000 is refused at the paste", true, QStringLiteral("-1000"), NAN, {}, true},
        {"pasted -1 is refused", true, QStringLiteral("-1"), NAN, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double before = b->TeikouKeisuu(1, 2);
        const QString shownBefore = cell(C::Keisuu, 2);
        const int beepsBefore = beeps();
        if (c.paste) {
            QGuiApplication::clipboard()->setText(c.input);
            clickCell(C::Keisuu, 2);
            if (c.rangeTold)
                script->expect(
                    ui::Answer::msgBox(ui::vbOK, QStringLiteral("「") + c.input + QStringLiteral("」（")));
            form->clsesKeitouMeisai->Paste();
        } else {
            enter(C::Keisuu, 2, c.input);
        }
        if (std::isnan(c.stored)) {
            EXPECT_EQ(beeps() - beepsBefore, c.rangeTold ? 0 : 1);
            EXPECT_EQ(b->TeikouKeisuu(1, 2), before);
            EXPECT_EQ(cell(C::Keisuu, 2), shownBefore);
            continue;
        }
        EXPECT_EQ(beeps(), beepsBefore);
        EXPECT_EQ(b->TeikouKeisuu(1, 2), c.stored);
        EXPECT_TRUE(b->TeikouKeisuuEditFlag(1, 2));
        EXPECT_LT(b->Teikou(1, 2), 0) << "the bend gains pressure";
        EXPECT_EQ(cell(C::Keisuu, 2), c.shown);
        EXPECT_EQ(grid->ShownText(C::Keisuu, 2), c.shown) << "shown whole";
    }
}

// Before any project is open the grid takes no input: a digit typed into it
// reached the key handler, which asked the missing project for its type and
// stopped with run-time error 91.
TEST_F(MainWindowTest, TheGridTakesNoInputBeforeAProjectIsOpen)
{
    ASSERT_FALSE(gBukkenData && gBukkenData->IsOpen());
    EXPECT_FALSE(grid->isEnabled());
    grid->setFocus();
    QTest::keyClicks(grid->view(), QStringLiteral("5"));
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    for (int32_t col = 1; col <= 18; ++col)
        EXPECT_EQ(cell(col, 1), QString()) << "column " << col;
    // Nor do the grid's key handlers take a key that reaches them.
    int16_t ascii = '5';
    form->ssKeitouMeisai_KeyPress(ascii);
    EXPECT_EQ(ascii, 0);
    int16_t code = spread::Key::Return;
    form->ssKeitouMeisai_KeyDown(code, 0);
    EXPECT_EQ(code, 0);
}

// A row created by typing its type takes the section marks of the row
// above, so the section runs on; the label is shown once, on the first row.
// Row 1 of a system starts without marks.
TEST_F(MainWindowTest, NewRowTakesTheSectionMarksOfTheRowAbove)
{
    openProject();
    enterType(1, QStringLiteral("1"));
    EXPECT_EQ(b->KukanStart(1, 1), QString());
    enter(C::KukanStart, 1, QStringLiteral("A"));
    enter(C::KukanEnd, 1, QStringLiteral("B"));
    enterType(2, QStringLiteral("1"));
    enterType(3, QStringLiteral("1"));

    EXPECT_EQ(b->KukanStart(1, 2), QStringLiteral("A"));
    EXPECT_EQ(b->KukanEnd(1, 3), QStringLiteral("B"));
    EXPECT_EQ(cell(C::KukanStart, 1), QStringLiteral("A"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("～"));
    EXPECT_EQ(cell(C::KukanStart, 2), QString());
    EXPECT_EQ(cell(C::KukanStart, 3), QString());
    EXPECT_NE(vb::Trim(cell(C::TeikouKei, 1)), QString());
    EXPECT_EQ(vb::Trim(cell(C::TeikouKei, 2)), QString());
}

// A row whose resistance cannot be computed (-1: no air volume or size yet)
// shows a blank, not "0.00", which would read as a row without loss.
TEST_F(MainWindowTest, ResistanceThatCannotBeComputedShowsBlank)
{
    openProject();
    enterType(1, QStringLiteral("1"));
    ASSERT_EQ(b->Teikou(1, 1), -1);
    EXPECT_EQ(cell(C::Teikou, 1), QString());
    EXPECT_EQ(cell(C::Fuusoku, 1), QString());
}

// Rows as a file can hold them. Row 1, an outlet an earlier program computed
// with its free-area ratio not entered: a velocity of -395.44 m/s and the
// dynamic pressure of that velocity, 94,144.2 Pa, which showed as
// "<<<<<<<". Row 2, a bend a drawing made that no one filled in: no input
// entered and the zeros of a new row, which showed a coefficient and a
// resistance of "0.00", a row calculated without loss. Opened, the grid shows
// neither, shows what the outlet's user entered, and the rows stay as stored.
TEST_F(MainWindowTest, StoredValuesThatStandForNothingShowBlankAndStayAsStored)
{
    openProject();
    constexpr int32_t kUniversalOutlet = 87, kRectangularBend = 5;
    b->EnsureMeisai(1, 1, QString(), QString());
    b->setKyokubuTeikouBangou(1, 1, kUniversalOutlet);
    const std::array<double, 16> outletInputs{1000, 300, 250, 0, 0, 0, 0, 0, -1, 0};
    for (int item = 0; item < 16; ++item)
        b->setKyokubuTeikouNyuuryokuchi(1, 1, item / 4, item % 4, outletInputs[size_t(item)]);
    b->setFuuryou(1, 1, 1000);
    b->setDakutoSunpou_Cyokkei(1, 1, -1);
    b->setDakutoSunpou_Haba(1, 1, 300);
    b->setDakutoSunpou_Takasa(1, 1, 250);
    b->setFuusoku(1, 1, -395.44);
    b->setDouatu(1, 1, 94144.2);
    b->setTeikou(1, 1, -1);
    b->EnsureMeisai(1, 2, QString(), QString());
    b->setKyokubuTeikouBangou(1, 2, kRectangularBend);
    for (int item = 0; item < 16; ++item)
        b->setKyokubuTeikouNyuuryokuchi(1, 2, item / 4, item % 4, -1);
    form->ZentaiKoushin();

    EXPECT_EQ(cell(C::Fuuryou, 1), QStringLiteral("1,000"));
    EXPECT_EQ(cell(C::Haba, 1), QStringLiteral("300"));
    EXPECT_EQ(cell(C::Fuusoku, 1), QString());
    EXPECT_EQ(cell(C::Douatu, 1), QString());
    EXPECT_EQ(cell(C::Teikou, 1), QString());
    for (int32_t col : {C::Fuuryou, C::Fuusoku, C::Haba, C::Takasa, C::Douatu, C::Keisuu, C::Teikou})
        EXPECT_EQ(cell(col, 2), QString()) << col;
    EXPECT_EQ(b->Fuusoku(1, 1), -395.44);
    EXPECT_EQ(b->Douatu(1, 1), 94144.2);
    EXPECT_EQ(b->TeikouKeisuu(1, 2), 0);
    EXPECT_EQ(b->Teikou(1, 2), 0);
}

// Section marks typed into rows without a type are the user's input: they
// stay on their rows through save as and a new open of the file. Without
// this, the open's clean-up deleted rows 2, 3 and 7, "A" and "C" were lost
// and "B" showed on row 5.
TEST_F(MainWindowTest, SectionMarksOnRowsWithoutATypeSurviveSaveAndOpen)
{
    openProject();
    enterType(1, QStringLiteral("1"));
    enter(C::KukanStart, 2, QStringLiteral("A"));
    enter(C::KukanEnd, 3, QStringLiteral("B"));
    enterType(5, QStringLiteral("1"));
    enter(C::KukanStart, 7, QStringLiteral("C"));
    const QString path = docs + QStringLiteral("marks.zel");
    script->expect(ui::Answer::save(path));
    form->mnuFileSaveAs_Click();

    frmMain::unload();
    form = window();
    grid = form->ssKeitouMeisai;
    form->OpenFileByPath(path, true);
    ASSERT_EQ(form->windowTitle(), QStringLiteral("marks.zel - ZEL"));
    b = gBukkenData;
    const struct
    {
        int32_t row;
        int32_t type;
        QString start, end;
    } rows[] = {
        {1, 1, QString(), QString()},
        {2, 0, QStringLiteral("A"), QString()},
        {3, 0, QString(), QStringLiteral("B")},
        {5, 1, QString(), QString()},
        {7, 0, QStringLiteral("C"), QString()},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_TRUE(b->MeisaiUmu(1, r.row));
        EXPECT_EQ(b->KyokubuTeikouBangou(1, r.row), r.type);
        EXPECT_EQ(b->KukanStart(1, r.row), r.start);
        EXPECT_EQ(b->KukanEnd(1, r.row), r.end);
        EXPECT_EQ(cell(C::KukanStart, r.row), r.start);
        EXPECT_EQ(cell(C::KukanEnd, r.row), r.end);
    }
    EXPECT_FALSE(b->MeisaiUmu(1, 4));
    EXPECT_FALSE(b->MeisaiUmu(1, 6));
}

} // namespace
