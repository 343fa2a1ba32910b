// The fitting dialog as a window under the offscreen platform: choosing a
// category and a type, typing inputs (and having out-of-range ones refused),
// 閉じる, キャンセル, and moving to the previous and next row.
#include "fitting/FittingProject.h"
#include "fitting/frmCanvasChamberDataEdit.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "grid/modPublic_Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>

namespace fittingtest {
namespace {

ui::script::FailureHandler failTest()
{
    return [](const QString &message) { ADD_FAILURE() << message.toStdString(); };
}

class FittingWindowTest : public FittingTest
{
protected:
    FakeMainWindow main;

    void SetUp() override
    {
        FittingTest::SetUp();
        modPublic::Picture1Folder = QString::fromUtf8(ZEL_FIGURE_FOLDER);
        fitting::setMainWindowLink(&main);
    }

    // Loads the row and shows the dialog as the main window does, without
    // waiting for it to close.
    frmKyokubuTeikouSettei &open(int32_t M, int32_t No)
    {
        frmKyokubuTeikouSettei &d = dialog();
        d.SetMeisai(1, M, No, true, QString());
        d.setDataCheckMode(false);
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }

    // What the user does with the mouse on a list: pick an entry.
    static void pick(QComboBox *list, int32_t itemData)
    {
        const int index = modPublic::FindItemData(list, itemData);
        ASSERT_GE(index, 0) << "no entry " << itemData;
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }

    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

// Without this, a choice in the lists would not lay out the type's cells or
// its figure, an out-of-range entry would be kept, or 閉じる would not commit.
TEST_F(FittingWindowTest, ChoosingATypeAndTypingItsInputsCommitsWithClose)
{
    frmKyokubuTeikouSettei &d = open(1, 0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("局部抵抗の設定"));
    pick(d.cmbBunruiSentaku, 1);
    pick(d.cmbMeisyou, 7);
    EXPECT_EQ(d.txtBangouNyuuryoku->text(), QStringLiteral("7"));
    EXPECT_TRUE(d.imgZu->isVisible());
    EXPECT_FALSE(d.imgZu->pixmap().isNull());
    EXPECT_EQ(d.lblNyuuryokuKoumoku[4]->text(), QStringLiteral("管長Ｌ    (mm)"));
    EXPECT_TRUE(d.txtNyuuryokuchi[0]->isVisible());
    EXPECT_FALSE(d.txtNyuuryokuchi[2]->isVisible());
    EXPECT_FALSE(d.cmdClose->isEnabled());

    {
        ui::ScriptGuard script(failTest());
        script.expect(ui::Answer::msgBox(
            ui::vbOK, QStringLiteral("入力値が範囲外です。0～999999の範囲で入力してください。")));
        type(d.txtNyuuryokuchi[0], QStringLiteral("1234567"));
        d.txtNyuuryokuchi[1]->setFocus();
        EXPECT_EQ(d.txtNyuuryokuchi[0]->text(), QString()) << "the text it had when it got the focus";
        EXPECT_TRUE(d.txtNyuuryokuchi[0]->hasFocus());
    }
    type(d.txtNyuuryokuchi[0], QStringLiteral("3600"));
    type(d.txtNyuuryokuchi[1], QStringLiteral("400"));
    type(d.txtNyuuryokuchi[4], QStringLiteral("2500"));
    d.txtNyuuryokuchi[0]->setFocus();
    EXPECT_EQ(d.txtNyuuryokuchi[4]->text().trimmed(), QStringLiteral("2,500"))
        << "grouped once it lost the focus";
    EXPECT_TRUE(d.cmdClose->isEnabled());

    QTest::mouseClick(d.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.ReturnValue());
    EXPECT_EQ(B->KyokubuTeikouBangou(1, 1), 7);
    EXPECT_EQ(B->Fuuryou(1, 1), 3600);
    EXPECT_EQ(B->Kancyou(1, 1), 2500);
    EXPECT_DOUBLE_EQ(B->KeitouTeikouKei(1), B->Teikou(1, 1)) << "the totals follow the commit";
    EXPECT_TRUE(main.calls.contains(QStringLiteral("Kukan_Hikitugi(1,1)")));
    EXPECT_TRUE(main.calls.contains(QStringLiteral("Hyouji_Kukan(1)")));
}

// A number pasted into one of the dialog's boxes (Ctrl+V) is read as typed:
// digit grouping left out, full-width digits taken as numbers. A text that
// is no number of the box is refused with the list of refused values and
// the box keeps what it held. Without this "１，２００" went in whole and
// was read as 1, "3,500" in the type number box as 3.
TEST_F(FittingWindowTest, NumbersPastedIntoItsBoxesAreReadAsTypedOrRefused)
{
    frmKyokubuTeikouSettei &d = open(1, 0);
    pick(d.cmbBunruiSentaku, 1);
    pick(d.cmbMeisyou, 7);
    const struct
    {
        const char *name;
        QLineEdit *box;
        QString pasted;
        QString taken; // empty: refused
    } cases[] = {
        {"full-width air volume with comma", d.txtNyuuryokuchi[0], QStringLiteral("１，２００"), QStringLiteral("1200")},
        {"grouped length", d.txtNyuuryokuchi[4], QStringLiteral("2,500"), QStringLiteral("2500")},
        {"no number", d.txtNyuuryokuchi[0], QStringLiteral("多め"), QString()},
        {"a point the air volume has no room for", d.txtNyuuryokuchi[0], QStringLiteral("1.5"), QString()},
        {"full-width type number", d.txtBangouNyuuryoku, QStringLiteral("１２"), QStringLiteral("12")},
        {"a type number with a word", d.txtBangouNyuuryoku, QStringLiteral("12番"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setFocus();
        c.box->selectAll();
        const QString held = c.box->text();
        ui::ScriptGuard script(failTest());
        if (c.taken.isEmpty())
            script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「%1」").arg(c.pasted)));
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.box->text(), c.taken.isEmpty() ? held : c.taken);
    }
}

// Without this, Tab went round the buttons and never reached the lists and
// the input boxes; the order is the reading order of the window.
TEST_F(FittingWindowTest, TabVisitsTheListsAndInputsInReadingOrder)
{
    frmKyokubuTeikouSettei &d = open(1, 7);
    d.txtBangouNyuuryoku->setFocus();
    QList<QWidget *> visited;
    for (int n = 0; n < 7; ++n) {
        visited << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Type 7 asks for cells 0, 1 and 4; with them empty, 前行, 次行 and
    // 閉じる are disabled and Tab goes on to キャンセル.
    const QList<QWidget *> expected = {d.txtBangouNyuuryoku, d.cmbBunruiSentaku, d.cmbMeisyou,
                                       d.txtNyuuryokuchi[0], d.txtNyuuryokuchi[1], d.txtNyuuryokuchi[4],
                                       d.cmdCancel};
    EXPECT_EQ(visited, expected);
}

// Without this, Enter on a focused button did nothing (only Space pressed it).
TEST_F(FittingWindowTest, EnterOnAFocusedButtonPressesIt)
{
    commit(1, 1, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}});
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        frmKyokubuTeikouSettei &d = open(1, 7);
        ASSERT_TRUE(d.cmdClose->isEnabled());
        d.cmdClose->setFocus();
        QTest::keyClick(d.cmdClose, key);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.ReturnValue());

        open(1, 7);
        d.cmdCancel->setFocus();
        QTest::keyClick(d.cmdCancel, key);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.ReturnValue());
    }
}

// F1 opens the topic of what the dialog shows: without this every state
// of the dialog opened the same topic (or none).
TEST_F(FittingWindowTest, TheHelpTopicFollowsTheListAndTheChosenType)
{
    frmKyokubuTeikouSettei &d = open(1, 0);
    const auto topic = [&d] { return modHelp::HelpContextID(&d); };
    pick(d.cmbBunruiSentaku, 1);
    EXPECT_EQ(topic(), 14) << "a standard type is chosen";
    d.cmbMeisyou->setCurrentIndex(-1);
    d.SetSyuruiList();
    EXPECT_EQ(topic(), 11) << "standard types listed, none chosen";
    d.SetUserSyuruiList();
    EXPECT_EQ(topic(), 12) << "user kinds listed";
    gBukkenData->setKikiMeisyou(201, QStringLiteral("送風機"));
    pick(d.cmbBunruiSentaku, 22);
    pick(d.cmbMeisyou, 201);
    EXPECT_EQ(topic(), 15) << "a user kind is chosen";
    d.setDataCheckMode(true);
    d.SetSyuruiList();
    EXPECT_EQ(topic(), 32) << "types listed in the data check";
    d.SetUserSyuruiList();
    EXPECT_EQ(topic(), 32) << "user kinds listed in the data check";
    d.setDataCheckMode(false);
    d.hide();

    frmCanvasChamberDataEdit::unload();
    EXPECT_EQ(modHelp::HelpContextID(frmCanvasChamberDataEdit::instance()), 14);
    frmCanvasChamberDataEdit::unload();
}

// Without this, the option buttons sat on the frame's lower edge in the
// installed Japanese font.
TEST_F(FittingWindowTest, TheOptionButtonsLieInsideTheirFrame)
{
    frmKyokubuTeikouSettei &d = open(1, 7);
    for (const QRadioButton *option : d.optSyubetu)
        EXPECT_TRUE(d.Frame1->contentsRect().contains(option->geometry()))
            << option->text().toStdString();
    // A frame grown for the font pushes the rows below it down.
    const QWidget *const rowBelow[] = {d.lblSyurui, d.txtBangouNyuuryoku, d.cmbBunruiSentaku, d.cmdMaeSentaku};
    for (const QWidget *below : rowBelow)
        EXPECT_GT(below->y(), d.Frame1->geometry().bottom()) << below->metaObject()->className();
    EXPECT_LE(d.cmdCancel->geometry().bottom(), d.height());
}

// Without this, キャンセル (or Escape) would store what was typed.
TEST_F(FittingWindowTest, CancelLeavesTheRowAsStored)
{
    commit(1, 1, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}});
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "キャンセル");
        frmKyokubuTeikouSettei &d = open(1, 7);
        type(d.txtNyuuryokuchi[0], QStringLiteral("5000"));
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.ReturnValue());
        EXPECT_EQ(B->Fuuryou(1, 1), 3600);
    }
}

// Without this, 前行/次行 would lose the row being left, leave the main
// grid's row stale, or load the neighbour without the type the main window
// offers for an empty row.
TEST_F(FittingWindowTest, NextAndPreviousRowCommitAndLoadTheNeighbour)
{
    main.offeredType = 12;
    commit(1, 1, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}});
    commit(1, 2, 7, {{0, QStringLiteral("3600")}, {1, QStringLiteral("400")}, {4, QStringLiteral("1000")}});

    frmKyokubuTeikouSettei &d = open(1, 7);
    EXPECT_FALSE(d.cmd別の明細に移動[0]->isEnabled()) << "row 1 has no previous row";
    EXPECT_TRUE(d.cmd別の明細に移動[1]->isEnabled());
    type(d.txtNyuuryokuchi[4], QStringLiteral("3000"));
    QTest::mouseClick(d.cmd別の明細に移動[1], Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "the window stays open on the next row";
    EXPECT_EQ(B->Kancyou(1, 1), 3000);
    for (const char *call :
         {"Kukan_Hikitugi(1,1)", "KeitouMeisai_SetLock(1,1)", "BubunKoushin(1,1)", "Hyouji_Meisai_TeikouKei"})
        EXPECT_TRUE(main.calls.contains(QString::fromUtf8(call))) << call;
    EXPECT_EQ(d.MeisaiNum(), 2);
    EXPECT_EQ(d.lbl明細行No->text(), QStringLiteral("明細行 No.2"));
    EXPECT_TRUE(d.cmd別の明細に移動[0]->isEnabled());

    QTest::mouseClick(d.cmd別の明細に移動[1], Qt::LeftButton);
    EXPECT_EQ(d.MeisaiNum(), 3);
    EXPECT_EQ(d.SelectedSyurui(), 12) << "the type the main window offers";
    EXPECT_EQ(d.txtNyuuryokuchi[0]->text().trimmed(), QStringLiteral("3,600")) << "taken from row 2";
    EXPECT_FALSE(d.cmd別の明細に移動[1]->isEnabled()) << "inputs are missing";

    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(B->MeisaiUmu(1, 3));
    EXPECT_EQ(B->Kancyou(1, 1), 3000) << "rows left by 次行 stay committed";
}

} // namespace
} // namespace fittingtest
