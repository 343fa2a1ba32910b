// The chamber and box dialog on a project of the shipped master: where its
// values land in the object's three rows for each method, number of outlets
// and lining, what it shows again, its close button, its entry boxes and
// what a change of method clears.
#include "ShippedMasterProject.h"

#include "fitting/frmCanvasChamberDataEdit.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

using namespace ChamberCell;

// What the user enters in a cell, and what the cell shows once left.
struct Entry
{
    int16_t cell;
    QString text;
    QString shown = {};
};

// One stored input: item (b, l) of row R1..R3 holds value.
struct Stored
{
    int16_t row;
    int32_t b;
    int32_t l;
    double value;
};

struct MethodCase
{
    const char *name;
    int16_t method;
    bool twoOutlets;
    int16_t lining;
    std::array<int32_t, 3> types;
    std::vector<Stored> stored;
};

void PrintTo(const MethodCase &c, std::ostream *os)
{
    *os << c.name;
}

// The same entries in every case: Q1 3000, W1 500, H1 400, W2 600, H2 1000,
// L 1500, Q3 1000, W3 300, H3 250 (Q3 only where there are two outlets).
const std::vector<Entry> Entries = {
    {Q1, QStringLiteral("3000"), QStringLiteral("3,000")},
    {W1, QStringLiteral("500"), QStringLiteral("500")},
    {H1, QStringLiteral("400"), QStringLiteral("400")},
    {W2, QStringLiteral("600"), QStringLiteral("600")},
    {H2, QStringLiteral("1000"), QStringLiteral("1,000")},
    {L, QStringLiteral("1500"), QStringLiteral("1,500")},
    {Q3, QStringLiteral("1000"), QStringLiteral("1,000")},
    {W3, QStringLiteral("300"), QStringLiteral("300")},
    {H3, QStringLiteral("250"), QStringLiteral("250")},
};

class ChamberDialog : public fittingtest::ShippedMasterProject
{
protected:
    static constexpr int16_t R1 = 1, R2 = 2, R3 = 3;

    void SetUp() override
    {
        ShippedMasterProject::SetUp();
        makeRows({R1, R2, R3});
    }
    void TearDown() override
    {
        frmCanvasChamberDataEdit::unload();
        ShippedMasterProject::TearDown();
    }

    // The dialog loaded as the drawing editor loads it.
    frmCanvasChamberDataEdit *load(int16_t method, bool twoOutlets, int16_t lining)
    {
        frmCanvasChamberDataEdit::unload();
        frmCanvasChamberDataEdit *f = frmCanvasChamberDataEdit::instance();
        f->KeitouNum = 1;
        f->MeisaiNum1 = R1;
        f->MeisaiNum2 = R2;
        f->MeisaiNum3 = R3;
        f->Box2DirectionFlg = twoOutlets;
        f->BoxCalcProcessID = method;
        f->InnerChamberThicknessID = lining;
        f->SetChamberData();
        return f;
    }

    // Typing into a box: it gets the focus, takes the text and loses the focus.
    static void enter(frmCanvasChamberDataEdit *f, int16_t cell, const QString &text)
    {
        f->txtNyuuryokuchi_GotFocus(cell);
        f->txtNyuuryokuchi[size_t(cell)]->setText(text);
        f->txtNyuuryokuchi_LostFocus(cell);
    }
    static void enterAll(frmCanvasChamberDataEdit *f)
    {
        for (const Entry &e : Entries)
            if (f->txtNyuuryokuchi[size_t(e.cell)]->isVisibleTo(f))
                enter(f, e.cell, e.text);
    }
    static QString shown(frmCanvasChamberDataEdit *f, int16_t cell)
    {
        return f->txtNyuuryokuchi[size_t(cell)]->text().trimmed();
    }
    double input(int16_t row, int32_t j, int32_t i) { return b->KyokubuTeikouNyuuryokuchi(1, row, j, i); }
};

class ChamberMethods : public ChamberDialog, public ::testing::WithParamInterface<MethodCase>
{
};

// Catches a value written to the wrong row or item, a lining not taken off
// the body's sizes, or a type of the wrong method or number of outlets.
TEST_P(ChamberMethods, EnteredValuesLandInTheItemsOfTheMethodsRows)
{
    const MethodCase &c = GetParam();
    frmCanvasChamberDataEdit *f = load(c.method, c.twoOutlets, c.lining);
    enterAll(f);
    ASSERT_TRUE(f->cmdClose->isEnabled());
    f->cmdClose_Click();
    EXPECT_TRUE(f->ReturnValue);

    for (int16_t row : {R1, R2, R3}) {
        const int32_t type = c.types[size_t(row - 1)];
        EXPECT_EQ(b->KyokubuTeikouBangou(1, row), type) << "R" << row;
        EXPECT_EQ(b->KyokubuTeikouMeisyou(1, row), type ? b->SyuruiMeisyou(type) : QString()) << "R" << row;
        // Every typed row went through the row calculator: it has the air
        // volume it passes on and a velocity.
        if (type > 0) {
            EXPECT_GT(b->Fuuryou(1, row), 0) << "R" << row;
            EXPECT_GT(b->Fuusoku(1, row), 0) << "R" << row;
        }
    }
    for (const Stored &s : c.stored)
        EXPECT_EQ(input(s.row, s.b, s.l), s.value) << "R" << s.row << " (" << s.b << ", " << s.l << ")";
}

// Catches a value read back from another item than it was written to, or a
// body size shown without the lining added back.
TEST_P(ChamberMethods, ReopeningShowsWhatWasEntered)
{
    const MethodCase &c = GetParam();
    frmCanvasChamberDataEdit *f = load(c.method, c.twoOutlets, c.lining);
    enterAll(f);
    f->cmdClose_Click();

    f = load(c.method, c.twoOutlets, c.lining);
    for (const Entry &e : Entries) {
        if (e.cell == Q3 && !c.twoOutlets)
            EXPECT_FALSE(f->txtNyuuryokuchi[Q3]->isVisibleTo(f));
        else
            EXPECT_EQ(shown(f, e.cell), e.shown) << "cell " << e.cell;
    }
    if (c.twoOutlets)
        EXPECT_EQ(shown(f, Q2), QStringLiteral("2,000"));
    else
        EXPECT_FALSE(f->txtNyuuryokuchi[Q2]->isVisibleTo(f));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ChamberMethods,
    ::testing::Values(MethodCase{"BoxOneOutlet",
                                 0,
                                 false,
                                 0,
                                 {60, 0, 0},
                                 {{1, 0, 0, 3000},
                                  {1, 0, 1, 500},
                                  {1, 0, 2, 400},
                                  {2, 1, 1, 600},
                                  {1, 2, 3, 1000},
                                  {1, 2, 2, 1500},
                                  {2, 2, 1, 300},
                                  {2, 2, 2, 250}}},
                      // The box keeps its sizes as entered, whatever the lining.
                      MethodCase{"BoxTwoOutletsLined",
                                 0,
                                 true,
                                 1,
                                 {63, 0, 0},
                                 {{1, 0, 0, 3000},
                                  {1, 0, 1, 500},
                                  {1, 0, 2, 400},
                                  {1, 1, 1, 2000},
                                  {1, 1, 0, 600},
                                  {2, 1, 2, 1000},
                                  {2, 1, 3, 1500},
                                  {1, 2, 3, 1000},
                                  {2, 2, 1, 300},
                                  {2, 2, 2, 250}}},
                      // A 25 mm lining: the body's 600 × 1000 × 1500 are stored as 550, 950, 1450.
                      MethodCase{"TwoRowsOneOutletLined25",
                                 1,
                                 false,
                                 1,
                                 {9, 11, 0},
                                 {{1, 2, 0, 3000},
                                  {2, 3, 0, 3000},
                                  {1, 1, 1, 500},
                                  {1, 1, 2, 400},
                                  {1, 2, 1, 550},
                                  {2, 0, 1, 550},
                                  {2, 0, 2, 950},
                                  {1, 2, 2, 1450},
                                  {2, 3, 1, 300},
                                  {2, 3, 2, 250}}},
                      MethodCase{"TwoRowsTwoOutlets",
                                 1,
                                 true,
                                 0,
                                 {9, 11, 0},
                                 {{1, 2, 0, 3000},
                                  {1, 1, 1, 500},
                                  {1, 1, 2, 400},
                                  {1, 2, 1, 600},
                                  {2, 0, 1, 600},
                                  {2, 0, 2, 1000},
                                  {1, 2, 2, 1500},
                                  {2, 3, 0, 1000},
                                  {2, 3, 1, 300},
                                  {2, 3, 2, 250}}},
                      // A 50 mm lining: 500, 900 and 1400 inside; the bend inside takes them too.
                      MethodCase{"ThreeRowsOneOutletLined50",
                                 2,
                                 false,
                                 2,
                                 {9, 4, 11},
                                 {{1, 2, 0, 3000},
                                  {3, 3, 0, 3000},
                                  {2, 1, 0, 3000},
                                  {1, 1, 1, 500},
                                  {1, 1, 2, 400},
                                  {1, 2, 1, 500},
                                  {3, 0, 1, 500},
                                  {2, 1, 1, 500},
                                  {2, 2, 1, 500},
                                  {3, 0, 2, 900},
                                  {2, 2, 2, 900},
                                  {1, 2, 2, 1400},
                                  {2, 1, 2, 1400},
                                  {3, 3, 1, 300},
                                  {3, 3, 2, 250}}},
                      // The branch inside takes Q1, Q2 = Q1 - Q3 and the outlet's Q3 and sizes.
                      MethodCase{"ThreeRowsTwoOutlets",
                                 2,
                                 true,
                                 0,
                                 {9, 20, 11},
                                 {{1, 2, 0, 3000},
                                  {2, 1, 0, 3000},
                                  {1, 1, 1, 500},
                                  {2, 1, 1, 500},
                                  {1, 1, 2, 400},
                                  {2, 1, 2, 400},
                                  {2, 2, 0, 2000},
                                  {1, 2, 1, 600},
                                  {3, 0, 1, 600},
                                  {3, 0, 2, 1000},
                                  {1, 2, 2, 1500},
                                  {3, 3, 0, 1000},
                                  {2, 3, 0, 1000},
                                  {3, 3, 1, 300},
                                  {2, 3, 1, 300},
                                  {3, 3, 2, 250},
                                  {2, 3, 2, 250}}}),
    [](const ::testing::TestParamInfo<MethodCase> &param) { return std::string(param.param.name); });

struct ChangeCase
{
    const char *name;
    int16_t from;
    int16_t to;
    std::array<int32_t, 3> types;
    std::vector<Stored> stored;
};

void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChamberMethodChange : public ChamberDialog, public ::testing::WithParamInterface<ChangeCase>
{
};

// Catches inputs of the old method left behind in rows the new method keeps
// untyped, and a reset that also wipes items when the method stayed.
TEST_P(ChamberMethodChange, ClearsTheInputsOfTheOldMethodOnly)
{
    const ChangeCase &c = GetParam();
    frmCanvasChamberDataEdit *f = load(c.from, false, 0);
    enterAll(f);
    f->cmdClose_Click();
    // An item no method writes, in the row no method types but the three-row one.
    b->setKyokubuTeikouNyuuryokuchi(1, R3, 1, 1, 77);

    f = load(c.from, false, 0);
    f->cmbNyuuryokuchi[Method]->setCurrentIndex(c.to);
    EXPECT_EQ(f->BoxCalcProcessID, c.to);
    f->cmdClose_Click();

    for (int16_t row : {R1, R2, R3}) {
        const int32_t type = c.types[size_t(row - 1)];
        EXPECT_EQ(b->KyokubuTeikouBangou(1, row), type) << "R" << row;
        EXPECT_EQ(b->KyokubuTeikouMeisyou(1, row), type ? b->SyuruiMeisyou(type) : QString()) << "R" << row;
    }
    for (const Stored &s : c.stored)
        EXPECT_EQ(input(s.row, s.b, s.l), s.value) << "R" << s.row << " (" << s.b << ", " << s.l << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChamberMethodChange,
    ::testing::Values(
        // R2 keeps only what the box stores there; R3 is cleared.
        ChangeCase{"ThreeRowsToBox",
                   2,
                   0,
                   {60, 0, 0},
                   {{2, 1, 1, 600},
                    {2, 2, 1, 300},
                    {2, 2, 2, 250},
                    {2, 1, 0, -1},
                    {2, 1, 2, -1},
                    {2, 2, 0, -1},
                    {3, 0, 1, -1},
                    {3, 0, 2, -1},
                    {3, 1, 1, -1},
                    {3, 3, 0, -1},
                    {3, 3, 1, -1},
                    {3, 3, 2, -1},
                    {1, 0, 0, 3000},
                    {1, 2, 2, 1500}}},
        ChangeCase{"BoxToThreeRows",
                   0,
                   2,
                   {9, 4, 11},
                   {{1, 2, 0, 3000}, {2, 1, 0, 3000}, {2, 2, 1, 600}, {3, 0, 2, 1000}, {3, 3, 1, 300}}},
        ChangeCase{"BoxToTwoRows", 0, 1, {9, 11, 0}, {{2, 3, 0, 3000}, {2, 0, 1, 600}, {3, 1, 1, -1}}},
        ChangeCase{"SameMethod", 0, 0, {60, 0, 0}, {{3, 1, 1, 77}, {2, 1, 1, 600}}}),
    [](const ::testing::TestParamInfo<ChangeCase> &param) { return std::string(param.param.name); });

// Catches 閉じる enabled with a missing or zero size, with a body no larger
// than its lining, or held back by the computed Q2 or a hidden Q3.
TEST_F(ChamberDialog, CloseNeedsEveryShownValueAboveZeroAndTheBodyAboveItsLining)
{
    struct Case
    {
        const char *name;
        int16_t method;
        bool twoOutlets;
        int16_t lining;
        Entry changed;
        bool enabled;
    };
    const Case cases[] = {
        {"all entered", 0, false, 0, {W1, QStringLiteral("500")}, true},
        {"a zero height", 0, false, 0, {H1, QStringLiteral("0")}, false},
        {"an empty length", 1, false, 0, {L, QString()}, false},
        {"body width equal to twice a 50 mm lining", 2, false, 2, {W2, QStringLiteral("100")}, false},
        {"body width above twice a 25 mm lining", 2, false, 1, {W2, QStringLiteral("100")}, true},
        {"a box keeps its sizes whatever the lining", 0, false, 2, {W2, QStringLiteral("100")}, true},
        {"two outlets without Q3", 1, true, 0, {Q3, QString()}, false},
        {"Q3 above Q1 leaves Q2 at 0", 0, true, 0, {Q3, QStringLiteral("4000")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmCanvasChamberDataEdit *f = load(c.method, c.twoOutlets, c.lining);
        enterAll(f);
        enter(f, c.changed.cell, c.changed.text);
        EXPECT_EQ(f->cmdClose->isEnabled(), c.enabled);
    }
}

// Catches a lining or method chosen in the list that the dialog does not take
// over (the caller reads them back) or that the close button ignores.
TEST_F(ChamberDialog, ListsSetTheLiningAndTheMethod)
{
    frmCanvasChamberDataEdit *f = load(2, false, 1);
    EXPECT_EQ(f->cmbNyuuryokuchi[Lining]->currentText(), QStringLiteral("25mm"));
    EXPECT_EQ(f->cmbNyuuryokuchi[Method]->currentText(), QStringLiteral("３行"));
    enterAll(f);
    enter(f, W2, QStringLiteral("100"));
    EXPECT_TRUE(f->cmdClose->isEnabled());

    f->cmbNyuuryokuchi[Lining]->setCurrentIndex(2);
    EXPECT_EQ(f->InnerChamberThicknessID, 2);
    EXPECT_EQ(f->InnerChamberThickness(), 50);
    EXPECT_FALSE(f->cmdClose->isEnabled());

    f->cmbNyuuryokuchi[Method]->setCurrentIndex(0);
    EXPECT_EQ(f->BoxCalcProcessID, 0);
    EXPECT_TRUE(f->cmdClose->isEnabled());
}

// Catches a value shown without grouping after the box is left, a grouped
// text left in the box while it is edited, and the computed Q2 not following
// Q1 and Q3.
TEST_F(ChamberDialog, BoxesShowGroupedNumbersOutsideEditingAndQ2FollowsQ1AndQ3)
{
    frmCanvasChamberDataEdit *f = load(0, true, 0);
    enter(f, W1, QStringLiteral("1500"));
    EXPECT_EQ(f->txtNyuuryokuchi[W1]->text(), QStringLiteral("  1,500"));
    f->txtNyuuryokuchi_GotFocus(W1);
    EXPECT_EQ(f->txtNyuuryokuchi[W1]->text(), QStringLiteral("1500"));
    f->txtNyuuryokuchi_LostFocus(W1);
    EXPECT_EQ(f->txtNyuuryokuchi[W1]->text(), QStringLiteral("  1,500"));

    enter(f, Q1, QStringLiteral("1000"));
    enter(f, Q3, QStringLiteral("300"));
    EXPECT_EQ(shown(f, Q2), QStringLiteral("700"));
    enter(f, Q3, QStringLiteral("1200"));
    EXPECT_EQ(shown(f, Q2), QStringLiteral("0"));
    EXPECT_FALSE(f->txtNyuuryokuchi[Q2]->isEnabled());
}

// Catches an out-of-range value kept in the box, a refusal without the
// message on a shown dialog, or a message from a dialog nobody sees.
TEST_F(ChamberDialog, OutOfRangeEntriesAreRefusedAndThePreviousTextComesBack)
{
    struct Case
    {
        const char *name;
        QString text;
        bool visible;
    };
    const Case cases[] = {
        {"too large, shown", QStringLiteral("1234567"), true},
        {"negative, shown", QStringLiteral("-5"), true},
        {"too large, hidden", QStringLiteral("1234567"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmCanvasChamberDataEdit *f = load(0, false, 0);
        enter(f, W1, QStringLiteral("800"));
        f->setVisible(c.visible);
        ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        if (c.visible)
            script.expect(ui::Answer::msgBox(ui::vbOK));
        enter(f, W1, c.text);
        EXPECT_EQ(f->txtNyuuryokuchi[W1]->text(), QStringLiteral("    800"));
        if (c.visible) {
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown().at(0).prompt,
                      QStringLiteral("入力値が範囲外です。0～999999の範囲で入力してください。"));
            EXPECT_EQ(script.shown().at(0).icon(), ui::vbExclamation);
        }
        f->hide();
    }
}

// Without this, "１，２００" pasted over a box's text stored 1 and "2,500"
// stored 2: the paste went in unread and the box kept its leading digits.
// A paste is read as a pasted grid cell is, or refused with the message
// and the box keeps what it held.
TEST_F(ChamberDialog, NumbersPastedIntoABoxAreReadAsTypedOrRefused)
{
    frmCanvasChamberDataEdit *f = load(0, false, 0);
    f->show();
    const struct
    {
        const char *name;
        int16_t cell;
        QString pasted;
        QString shown; // once the box is left; empty: refused
    } cases[] = {
        {"full-width with a full-width comma", W1, QStringLiteral("１，２００"), QStringLiteral("1,200")},
        {"grouped", L, QStringLiteral("2,500"), QStringLiteral("2,500")},
        {"a word", W1, QStringLiteral("多め"), QString()},
        {"a point the width has no room for", W1, QStringLiteral("1.5"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        enter(f, c.cell, QStringLiteral("800"));
        QLineEdit *box = f->txtNyuuryokuchi[size_t(c.cell)];
        box->setFocus();
        f->txtNyuuryokuchi_GotFocus(c.cell);
        ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        if (c.shown.isEmpty())
            script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「%1」").arg(c.pasted)));
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        f->txtNyuuryokuchi_LostFocus(c.cell);
        EXPECT_EQ(shown(f, c.cell), c.shown.isEmpty() ? QStringLiteral("800") : c.shown);
    }
    f->hide();
}

// Catches the figure of the wrong number of outlets, and a missing figure
// that stops the dialog instead of being reported.
TEST_F(ChamberDialog, ShowsTheFigureOfItsOutletsOrSaysWhyNot)
{
    frmCanvasChamberDataEdit *f = load(0, true, 0);
    EXPECT_EQ(f->lblKyokubuTeikouZubanFileName->text(), QStringLiteral("E03.bmp"));
    EXPECT_FALSE(f->imgZu->pixmap().isNull());
    f = load(0, false, 0);
    EXPECT_EQ(f->lblKyokubuTeikouZubanFileName->text(), QStringLiteral("E02.bmp"));
    EXPECT_FALSE(f->imgZu->pixmap().isNull());

    modPublic::Picture1Folder = testsupport::makeTempFolder(QStringLiteral("nofigures"));
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::msgBox(ui::vbOK));
    f = load(1, false, 0);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().at(0).prompt,
              QStringLiteral("ファイル [") + modPublic::Picture1Folder +
                  QStringLiteral("E02.bmp]\r\n が存在しないため図を表示できません。"));
    EXPECT_TRUE(f->imgZu->pixmap().isNull());
    EXPECT_TRUE(f->txtNyuuryokuchi[Q1]->isVisibleTo(f));
}

// Catches a cancel that writes the rows, and a close box that closes with
// 閉じる disabled or without committing.
TEST_F(ChamberDialog, CancelWritesNothingAndTheCloseBoxActsAsClose)
{
    frmCanvasChamberDataEdit *f = load(1, false, 0);
    enterAll(f);
    f->show();
    f->cmdCancel_Click();
    EXPECT_FALSE(f->ReturnValue);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(b->KyokubuTeikouBangou(1, R1), 0);
    EXPECT_EQ(input(R1, 2, 0), 0);

    f = load(1, false, 0);
    f->show();
    f->close();
    EXPECT_TRUE(f->isVisible());
    enterAll(f);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->ReturnValue);
    EXPECT_EQ(b->KyokubuTeikouBangou(1, R1), 9);
    EXPECT_EQ(input(R1, 2, 0), 3000);
}

// What is typed over a valid value and never left is checked when the
// dialog closes by its close box (×, Alt+F4): without this the box kept its
// focus, its range check never ran, and 1234567 replaced W1 unchecked.
TEST_F(ChamberDialog, TheCloseBoxChecksTheBoxStillBeingTypedIn)
{
    frmCanvasChamberDataEdit *f = load(0, false, 0);
    enterAll(f);
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QLineEdit *w1 = f->txtNyuuryokuchi[W1];
    w1->setFocus();
    QTest::keyClicks(w1, QStringLiteral("1234567"));
    ASSERT_EQ(w1->text(), QStringLiteral("1234567"));

    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::msgBox(
        ui::vbOK, QStringLiteral("入力値が範囲外です。0～999999の範囲で入力してください。")));
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->ReturnValue);
    EXPECT_EQ(shown(f, W1), QStringLiteral("500"));
    EXPECT_EQ(QApplication::focusWidget(), w1);
    EXPECT_EQ(b->KyokubuTeikouBangou(1, R1), 0) << "nothing is written while the dialog stays open";

    // A value in range is taken as typed, in its format.
    w1->selectAll();
    QTest::keyClicks(w1, QStringLiteral("1200"));
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->ReturnValue);
    EXPECT_EQ(shown(f, W1), QStringLiteral("1,200"));
    EXPECT_EQ(input(R1, 0, 1), 1200);
}

// Catches a stored size too large for the box shown as an overflow or cut.
TEST_F(ChamberDialog, StoredSizesAboveTheBoxAreShownAsItsLargestNumber)
{
    b->setKyokubuTeikouNyuuryokuchi(1, R1, 1, 1, 1234567);
    b->setKyokubuTeikouNyuuryokuchi(1, R1, 2, 1, 2000000);
    frmCanvasChamberDataEdit *f = load(1, false, 1);
    EXPECT_EQ(shown(f, W1), QStringLiteral("999,999"));
    EXPECT_EQ(shown(f, W2), QStringLiteral("999,999"));
}

} // namespace
