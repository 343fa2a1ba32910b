// The header above the detail grid, the unit headings, the Enter key, the
// locks by project type, the type offered to a new row, the system-name
// editor and the command states.
#include "shell/MainWindowFixture.h"

#include "common/MessageCloser.h"
#include "grid/modPublic_Controls.h"
#include "platform/Vb.h"
#include "platform/ui/StatusBar.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace shelltest;

struct UnitCase
{
    const char *name;
    int32_t lengthUnit;
    int32_t pressureUnit;
    QString kancyou, douatu, teikou, teikouKei, tani;
};

// The headings follow the project's units; a wrong one makes the user read
// Pa as mmH2O or m as mm.
TEST_F(MainWindowTest, HeadingsFollowTheProjectsUnits)
{
    openProject();
    const UnitCase cases[] = {
        {"m and Pa", 0, 0, QStringLiteral("管長\r\n[ｍ]"), QStringLiteral("動圧\r\n[Pa]"),
         QStringLiteral("抵抗\r\n[Pa]"), QStringLiteral("抵抗計\r\n[Pa]"), QStringLiteral("Pa")},
        {"mm and mmH2O", 1, 1, QStringLiteral("管長\r\n[mm]"), QStringLiteral("動圧\r\n[mmH2O]"),
         QStringLiteral("抵抗\r\n[mmH2O]"), QStringLiteral("抵抗計\r\n[mmH2O]"), QStringLiteral("mmH2O")},
    };
    for (const UnitCase &c : cases) {
        b->setKancyouTaniBangou(c.lengthUnit);
        b->setAturyokuTaniBangou(c.pressureUnit);
        form->Hyouji_TaniMidasi(false);
        EXPECT_EQ(cell(C::Kancyou, 0), c.kancyou) << c.name;
        EXPECT_EQ(cell(C::Douatu, 0), c.douatu) << c.name;
        EXPECT_EQ(cell(C::Teikou, 0), c.teikou) << c.name;
        EXPECT_EQ(cell(C::TeikouKei, 0), c.teikouKei) << c.name;
        EXPECT_EQ(form->lblTeikouKeiTani->text(), c.tani) << c.name;
        // Each heading line is shown whole: clipped at both ends, "[mmH2O]"
        // read as "mmH2C".
        const QFontMetrics metrics(grid->font());
        for (const int32_t col : {C::Kancyou, C::Douatu, C::Teikou, C::TeikouKei})
            for (const QString &line : cell(col, 0).split(QStringLiteral("\r\n")))
                EXPECT_LE(metrics.horizontalAdvance(line) + 4, grid->ColWidth(col) / 15)
                    << c.name << " " << line.toStdString();
    }
}

// A three-digit type number is shown whole in the type-number column;
// clipped, "122" reads as "l22".
TEST_F(MainWindowTest, TypeNumberColumnShowsThreeDigitsWhole)
{
    openProject();
    grid->SetText(C::Type, 1, QStringLiteral("122"));
    EXPECT_GE(grid->ColWidth(C::Type), grid->MaxTextColWidth(C::Type));
}

// The longest material name is shown whole beside the drop-down button;
// in the installed font "スパイラル" was cut to "スパイラ".
TEST_F(MainWindowTest, MaterialColumnShowsTheLongestNameWhole)
{
    openProject();
    QString longest;
    const QFontMetrics metrics(grid->font());
    for (int32_t No = 1; No <= b->DakutoZaishituSuu(); ++No)
        if (metrics.horizontalAdvance(b->ZaishituSyouryakumei(No)) > metrics.horizontalAdvance(longest))
            longest = b->ZaishituSyouryakumei(No);
    ASSERT_FALSE(longest.isEmpty());
    grid->SetText(C::Material, 1, longest);
    const int32_t buttonTwips = spread::Spread::ComboButtonWidth * 15;
    EXPECT_GE(grid->ColWidth(C::Material) - buttonTwips, grid->MaxTextColWidth(C::Material))
        << longest.toStdString();
}

// The system's conditions in the header; a method number other than 0 or 1
// shows "－" instead of a wrong method.
TEST_F(MainWindowTest, HeaderShowsTheSystemsConditions)
{
    openProject();
    const std::pair<int32_t, QString> methods[] = {
        {0, QStringLiteral("定圧法")}, {1, QStringLiteral("等速度法")}, {2, QStringLiteral("－")}};
    for (const auto &[process, text] : methods) {
        b->setKeitouProcess(1, process);
        form->Hyouji_KeitouJouken(1);
        EXPECT_EQ(form->txtKeisanHouhou->text(), text) << process;
    }
    b->setKazeOndo(1, 20);
    form->Hyouji_KeitouJouken(1);
    EXPECT_EQ(form->txtOndo->text(), QStringLiteral("20.0"));
    EXPECT_EQ(form->txtMitsudo->text(), vb::Format(b->Mitudo(20), QStringLiteral("0.0000")));
    EXPECT_EQ(form->txtDounendo->text(), vb::Format(b->Dounendo(20), QStringLiteral("0.000")));
}

// The system total never loses its leading digits: without this, a total of
// 2,104,681.45 Pa showed as "104681.45" in the box of the designed width.
TEST_F(MainWindowTest, TheSystemTotalIsShownWholeAndItsUnitStaysBesideIt)
{
    openProject();
    const int designed = form->txtTeikouKei->width();
    const struct
    {
        const char *name;
        QString volume, size;
    } cases[] = {{"a total that fits", QStringLiteral("1000"), QStringLiteral("400")},
                 {"a total of many digits", QStringLiteral("999999"), QStringLiteral("100")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        typeDuctRow(1, c.volume, c.size, c.size, QStringLiteral("5"));
        QLineEdit *box = form->txtTeikouKei;
        ASSERT_FALSE(box->text().isEmpty());
        EXPECT_EQ(box->text().toDouble(), b->KeitouTeikouKei(1));
        const QFontMetrics metrics(box->font());
        // The room for text inside the box's frame and margins.
        const QRect room = box->contentsRect().marginsRemoved(box->textMargins()).adjusted(2, 0, -2, 0);
        EXPECT_LE(metrics.horizontalAdvance(box->text()), room.width()) << box->text().toStdString();
        EXPECT_GE(box->width(), designed);
        EXPECT_GT(form->lblTeikouKeiTani->x(), box->geometry().right());
    }
}

// Enter moves on as the user expects: from the start mark to the end mark,
// from a value to the next editable cell.
TEST_F(MainWindowTest, EnterMovesFromStartMarkToEndMarkAndOnToTheNextEditableCell)
{
    openProject();
    typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("10"));
    clickCell(C::KukanStart, 1);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->ActiveCol(), C::KukanEnd);
    EXPECT_EQ(grid->ActiveRow(), 1);
    enter(C::Fuuryou, 1, QStringLiteral("1200"));
    // Velocity is locked: the next editable cell is the width.
    EXPECT_EQ(grid->ActiveCol(), C::Haba);
    EXPECT_EQ(b->Fuuryou(1, 1), 1200);
}

// In a drawing-type project the rows come from the drawing: the mark, type
// and value columns are locked; in a table-type project the marks are open
// on every row, with or without a record.
TEST_F(MainWindowTest, ProjectTypeDecidesTheLocksOfTheMarkColumns)
{
    openProject();
    EXPECT_NE(b->EditTypeID(), 1);
    for (int32_t row : {1, 150, 300})
        for (int32_t col : {C::KukanStart, 2, C::KukanEnd, C::Type, C::Name})
            EXPECT_FALSE(locked(col, row)) << col << "," << row;
    EXPECT_TRUE(locked(C::Fuuryou, 1));
}

struct NewTypeCase
{
    const char *name;
    int32_t previousType; // 0: row M - 1 has no record
    int32_t M;
};

// The type offered for a new row follows the class of the row above: a
// straight duct after a duct or a fitting of class 1 or 4; the first type of
// class 3 after classes 2 and 3; type 1 otherwise.
TEST_F(MainWindowTest, NewRowIsOfferedATypeByTheClassOfTheRowAbove)
{
    openProject();
    auto firstOfClass = [&](int32_t c) {
        for (int32_t i = 1; i <= b->KyokubuTeikouSuu(); ++i)
            if (b->Bunrui_ID1(i) == c)
                return i;
        return 1;
    };
    auto typeOfClass = [&](int32_t c) {
        for (int32_t i = b->KyokubuTeikouSuu(); i >= 1; --i)
            if (b->Bunrui_ID1(i) == c)
                return i;
        return 0;
    };
    ASSERT_NE(typeOfClass(2), 0);
    ASSERT_NE(typeOfClass(3), 0);
    struct Case
    {
        const char *name;
        int32_t previousType;
        int32_t expected;
    };
    const Case cases[] = {
        {"after a row of class 2", typeOfClass(2), firstOfClass(3)},
        {"after a row of class 3", typeOfClass(3), firstOfClass(3)},
        {"after a row of class 1", typeOfClass(1), firstOfClass(1)},
        {"after a user kind", 201, firstOfClass(1)},
    };
    EXPECT_EQ(form->新規明細に対する種類番号選定処理(1, 1), firstOfClass(1)) << "first row";
    EXPECT_EQ(form->新規明細に対する種類番号選定処理(1, 5), firstOfClass(1)) << "after an empty row";
    for (const Case &c : cases) {
        b->EnsureMeisai(1, 1, QString(), QString());
        b->setKyokubuTeikouBangou(1, 1, c.previousType);
        EXPECT_EQ(form->新規明細に対する種類番号選定処理(1, 2), c.expected) << c.name;
    }
}

// The system-name editor stores a new name and shows it in the selector; a
// blank name keeps the old one, full-width blanks being blanks too (without
// this "　 " was stored as the name).
TEST_F(MainWindowTest, SystemNameEditorStoresANameAndIgnoresBlanks)
{
    openProject();
    form->txtKeitouName->setText(QStringLiteral("新しい系統"));
    form->txtKeitouName->show();
    form->CommitPendingEdits();
    EXPECT_EQ(b->KeitouMei(1), QStringLiteral("新しい系統"));
    EXPECT_EQ(form->cmbKeitou->itemText(0), b->KeitouTitle(1));
    EXPECT_FALSE(form->txtKeitouName->isVisible());

    for (const QString &blank : {QStringLiteral("   "), QStringLiteral("　 "), QStringLiteral("　　")}) {
        form->txtKeitouName->setText(blank);
        form->txtKeitouName->show();
        form->CommitPendingEdits();
        EXPECT_EQ(b->KeitouMei(1), QStringLiteral("新しい系統")) << blank.toStdString();
    }
}

// The message about a paste took the focus from the system-name box, whose
// focus-out stores the name and closes the box: the name was committed at
// once with what the message had just refused, and the user could neither
// go on typing nor give the old name back. The message is a real one here.
TEST_F(MainWindowTest, ThePasteMessageLeavesTheSystemNameBeingEdited)
{
    openProject();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    const struct
    {
        const char *name;
        QString pasted;
        QString kept;
    } cases[] = {
        {"a tab", QStringLiteral("新\t系統"), QStringLiteral("新")},
        {"a NUL", QStringLiteral("AB") + QChar(0) + QStringLiteral("CD"), QStringLiteral("ABCD")},
    };
    testsupport::MessageCloser closer;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = b->KeitouMei(1);
        form->cmbKeitou->setFocus();
        form->mnuEditCellEdit_Click();
        QLineEdit *box = form->txtKeitouName;
        ASSERT_TRUE(box->hasFocus());
        box->selectAll();
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        closer.waitForOne();
        ASSERT_EQ(closer.texts().size(), &c - cases + 1) << "one message for the paste";
        EXPECT_TRUE(box->isVisible()) << "the message did not close the box";
        EXPECT_TRUE(box->hasFocus()) << "the focus came back to the box";
        EXPECT_EQ(box->text(), c.kept);
        EXPECT_EQ(b->KeitouMei(1), before) << "nothing was stored yet";
        // The user goes on typing, then commits.
        QTest::keyClicks(box, QStringLiteral("X"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(b->KeitouMei(1), c.kept + QStringLiteral("X"));
    }
}

// A cell still being edited is stored by the pending-edit commit that runs
// before saving and closing.
TEST_F(MainWindowTest, PendingCellEditIsStoredBeforeACommand)
{
    openProject();
    typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("10"));
    clickCell(C::Fuuryou, 1);
    type(QStringLiteral("1500"));
    ASSERT_TRUE(grid->EditMode());
    form->CommitPendingEdits();
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(b->Fuuryou(1, 1), 1500);
}

// The enabled states follow the active cell: an edited coefficient can be
// reset (the status hint says how), a locked cell cannot be cut.
TEST_F(MainWindowTest, CommandStatesFollowTheActiveCell)
{
    openProject();
    typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                QStringLiteral("10"));
    clickCell(C::Fuuryou, 1);
    EXPECT_TRUE(form->mnuEditCut->isEnabled());
    EXPECT_TRUE(form->mnuEditCopy->isEnabled());
    EXPECT_TRUE(form->mnuEditInsert->isEnabled());
    EXPECT_TRUE(form->mnuToolReCalc->isEnabled());
    EXPECT_TRUE(form->mnuEdit風量_サイズ_ダクト材質の一括変更->isEnabled());
    clickCell(C::Fuusoku, 1);
    EXPECT_FALSE(form->mnuEditCut->isEnabled());
    EXPECT_FALSE(form->mnuEditCellEdit->isEnabled());
    EXPECT_TRUE(form->mnuEditCopy->isEnabled());
    clickCell(C::Fuuryou, 2);
    EXPECT_FALSE(form->mnuEdit風量_サイズ_ダクト材質の一括変更->isEnabled());
    form->UpdateCommandStates(-1, -1);
    EXPECT_FALSE(form->mnuFileSave->isEnabled());
}

} // namespace
