// The drawing option dialog: the grid count kept inside the orientation's
// range, the colours and the font applied and stored on 閉じる, nothing on
// キャンセル.

#include "common/TestSupport.h"
#include "drawing/model/modCanvas.h"
#include "foundation/modPublic.h"
#include "drawing/render/clsCanvas.h"
#include "drawing/render/frmCanvasOption.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QtTest/QTest>

#include <functional>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace modCanvas;
using ui::Answer;

class CanvasOption : public ::testing::Test
{
protected:
    std::unique_ptr<ui::ScriptGuard> script;

    void SetUp() override
    {
        iniFilePathBefore = modPublic::IniFilePath;
        modPublic::IniFilePath = testsupport::makeTempFolder(QStringLiteral("ini")) + QStringLiteral("Zel.ini");
        ResetCanvasState();
        SetGridLineCntLimits(false);
        ScaleYLongMode = false;
        GridLineCnt = 150;
        SetPaperLayout();
        gCanvas().Font = CanvasFont();
        script = std::make_unique<ui::ScriptGuard>(
            [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    }
    void TearDown() override
    {
        frmCanvasOption::unload();
        script.reset();
        ResetCanvasState();
        gCanvas().Font = CanvasFont();
        modPublic::IniFilePath = iniFilePathBefore;
    }
    QString iniFilePathBefore;

    frmCanvasOption *dialog() { return frmCanvasOption::instance(); }

    // Types into the grid box as the user does, key by key.
    void type(const QString &keys)
    {
        for (QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, c.isDigit() && c.unicode() < 128 ? Qt::Key_0 + (c.unicode() - '0') : 0,
                            Qt::NoModifier, QString(c));
            QApplication::sendEvent(dialog()->txtGrid, &press);
        }
    }
};

TEST_F(CanvasOption, F1OpensTheTopicOfTheDialog)
{
    EXPECT_EQ(modHelp::HelpContextID(dialog()), 39);
}

TEST_F(CanvasOption, SwitchingToPortraitBringsTheCountIntoItsRange)
{
    EXPECT_TRUE(dialog()->optLayout[1]->isChecked());
    EXPECT_EQ(dialog()->txtGrid->text(), QStringLiteral("  150"));
    dialog()->optLayout[0]->setChecked(true);
    dialog()->optLayout_Click(0);
    EXPECT_EQ(dialog()->txtGrid->text(), QStringLiteral("  100"));
    EXPECT_EQ(dialog()->lblGrid[0]->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog()->lblGrid[1]->text(), QStringLiteral("100"));
}

// Without the refusal, a count below the range was raised to its lowest
// on leaving, without a word: a count nobody entered.
TEST_F(CanvasOption, TheGridBoxRefusesWhatWouldPassTheUpperLimitAndACountBelowTheRangeOnLeaving)
{
    const QString range = QStringLiteral("入力値が範囲外です。30～150の範囲で入力してください。");
    const struct
    {
        const char *name;
        QString keys;
        QString typed;
        bool refused;
        QString shownAfterLeaving;
    } cases[] = {
        {"5 is accepted while typing, refused on leaving", QStringLiteral("5"), QStringLiteral("5"), true,
         QStringLiteral("  150")},
        {"the 0 that would make 200 is refused", QStringLiteral("200"), QStringLiteral("20"), true,
         QStringLiteral("  150")},
        {"letters and points are refused", QStringLiteral("1a.2"), QStringLiteral("12"), true, QStringLiteral("  150")},
        {"an empty box gets its count back", QString(), QString(), true, QStringLiteral("  150")},
        {"full-width digits are entered half-width", QStringLiteral("１２０"), QStringLiteral("120"), false,
         QStringLiteral("  120")},
        {"a refusal gives back the last count taken", QStringLiteral("7"), QStringLiteral("7"), true,
         QStringLiteral("  120")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialog()->txtGrid_GotFocus();
        dialog()->txtGrid->clear();
        type(c.keys);
        EXPECT_EQ(dialog()->txtGrid->text(), c.typed);
        if (c.refused)
            script->expect(Answer::msgBox(ui::vbOK, range));
        EXPECT_EQ(dialog()->txtGrid_LostFocus(), !c.refused);
        EXPECT_EQ(dialog()->txtGrid->text(), c.shownAfterLeaving);
    }
}

// The key filter follows the paper: on portrait paper a count above its
// largest, 100, cannot be typed; Enter moves on to the next control once the
// count lies in the range, and a count below it keeps the focus in the box.
TEST_F(CanvasOption, TheGridBoxTakesTheLimitOfTheChosenPaperAndEnterMovesOn)
{
    dialog()->optLayout[0]->setChecked(true);
    dialog()->optLayout_Click(0);
    dialog()->txtGrid->clear();
    type(QStringLiteral("150"));
    EXPECT_EQ(dialog()->txtGrid->text(), QStringLiteral("15"));

    dialog()->show();
    QApplication::setActiveWindow(dialog());
    dialog()->txtGrid->setFocus();
    QCoreApplication::processEvents();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("入力値が範囲外です。20～100の範囲で入力してください。")));
    QApplication::sendEvent(dialog()->txtGrid, &enter);
    EXPECT_TRUE(dialog()->txtGrid->hasFocus()) << "15 is below the portrait paper's 20";
    EXPECT_EQ(dialog()->txtGrid->text(), QStringLiteral("100")) << "the count it had, as the focused box shows it";

    dialog()->txtGrid->clear();
    type(QStringLiteral("50"));
    QApplication::sendEvent(dialog()->txtGrid, &enter);
    EXPECT_FALSE(dialog()->txtGrid->hasFocus());
    EXPECT_TRUE(dialog()->isVisible()) << "Enter does not press a button";
    EXPECT_EQ(dialog()->txtGrid->text(), QStringLiteral("   50"));
}

// Without the paste check and the check on leaving and closing, a pasted
// "9999999999999999999999" raised an overflow on Tab and on 閉じる, and a
// pasted "1,200" became 150 without a word. Each paste is refused with a
// message, whichever way the dialog is then closed, and the drawing keeps
// its count.
TEST_F(CanvasOption, APastedCountTheBoxCannotTakeIsRefusedWithOneMessageAndNeverClamped)
{
    const struct
    {
        const char *name;
        QString pasted;
        std::function<void(frmCanvasOption *)> close;
    } cases[] = {
        {"22 nines, Tab", QStringLiteral("9999999999999999999999"),
         [](frmCanvasOption *d) { QTest::keyClick(d->txtGrid, Qt::Key_Tab); }},
        {"1,200, Tab", QStringLiteral("1,200"), [](frmCanvasOption *d) { QTest::keyClick(d->txtGrid, Qt::Key_Tab); }},
        {"1,200, the close box", QStringLiteral("1,200"), [](frmCanvasOption *d) { d->close(); }},
        {"1,200, 閉じる", QStringLiteral("1,200"), [](frmCanvasOption *d) { d->cmdClose_Click(); }},
        {"400 digits, the close box", QString(400, QLatin1Char('9')), [](frmCanvasOption *d) { d->close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmCanvasOption *d = dialog();
        d->show();
        QApplication::setActiveWindow(d);
        d->txtGrid->setFocus();
        QCoreApplication::processEvents();
        const size_t before = script->shown().size();
        // The paste may be refused as it arrives or the count on the commit
        // that follows: either says so, once.
        ui::script::setFailureHandler([](const QString &message) {
            if (!message.startsWith(QStringLiteral("unexpected message box")))
                ADD_FAILURE() << message.toStdString();
        });
        QApplication::clipboard()->setText(c.pasted);
        d->txtGrid->selectAll();
        QTest::keyClick(d->txtGrid, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        c.close(d);
        QCoreApplication::processEvents();
        ui::script::setFailureHandler([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        const ui::ShownCalls shown = script->shown();
        ASSERT_EQ(shown.size() - before, 1u) << "one message for the refused paste";
        const QString told = shown.back().prompt;
        EXPECT_TRUE(told.contains(QStringLiteral("入力値が範囲外です。30～150")) || told.contains(QStringLiteral("貼り付け")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("実行時エラー"))) << told.toStdString();
        EXPECT_EQ(GridLineCnt, 150);
        EXPECT_EQ(d->txtGrid->text().trimmed(), QStringLiteral("150"));
        frmCanvasOption::unload();
    }
}

TEST_F(CanvasOption, CloseAppliesEverythingAndStoresTheDefaults)
{
    const int32_t ductBefore = LineColor[3];
    script->expect(Answer::colorChosen(0x123456));
    dialog()->cmdColor_Click(0);
    ui::FontChoice font;
    font.name = QStringLiteral("ＭＳ Ｐゴシック");
    font.size = 12;
    font.bold = true;
    font.underline = true;
    script->expect(Answer::fontChosen(font));
    dialog()->cmdFontSelect_Click();
    dialog()->optLayout[0]->setChecked(true);
    dialog()->optLayout_Click(0);
    dialog()->chkKigouStrMode->setChecked(false);
    EXPECT_FALSE(dialog()->cmdColor[2]->isEnabled()) << "the dimension-line colour is not edited";
    dialog()->cmdClose_Click();

    EXPECT_TRUE(ScaleYLongMode);
    EXPECT_EQ(GridLineCnt, 100);
    EXPECT_EQ(GridLineCntMax, 100);
    EXPECT_EQ(LineColor[1], 0x123456);
    EXPECT_EQ(LineColor[3], ductBefore);
    EXPECT_EQ(KigouStrMode, 0);
    EXPECT_EQ(gCanvas().Font.Name, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(gCanvas().Font.Size, 12);
    EXPECT_TRUE(gCanvas().Font.Bold);
    EXPECT_GT(PaperHeight, PaperWidth) << "the page was laid out for portrait paper";

    // The next start-up of the program reads back what closing stored
    // (landscape paper, as every start-up begins).
    ResetCanvasState();
    gCanvas().Font = CanvasFont();
    const clsINIFile ini;
    LoadCanvasOption(ini);
    gCanvas().LoadFont(ini);
    EXPECT_EQ(GridLineCnt, 100);
    EXPECT_EQ(LineColor[1], 0x123456);
    EXPECT_EQ(LineColor[3], ductBefore);
    EXPECT_EQ(gCanvas().Font.Name, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(gCanvas().Font.Size, 12);
    EXPECT_TRUE(gCanvas().Font.Bold);
    EXPECT_FALSE(gCanvas().Font.Italic);
}

TEST_F(CanvasOption, AStartUpWithoutStoredSettingsTakesTheDefaultFont)
{
    gCanvas().Font = {QStringLiteral("Other"), 20, true, true};
    gCanvas().LoadFont(clsINIFile());
    EXPECT_EQ(gCanvas().Font.Name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_DOUBLE_EQ(gCanvas().Font.Size, 9);
    EXPECT_FALSE(gCanvas().Font.Bold);
    EXPECT_FALSE(gCanvas().Font.Italic);
}

TEST_F(CanvasOption, CancelLeavesTheDrawingAndTheSettingsFileAlone)
{
    const CanvasState before = State;
    script->expect(Answer::colorChosen(0x123456));
    dialog()->cmdColor_Click(4);
    dialog()->optLayout[0]->setChecked(true);
    dialog()->optLayout_Click(0);
    dialog()->cmdCancel_Click();
    EXPECT_TRUE(State == before);
    LineColorArray stored{};
    clsINIFile().LoadLineColor(stored);
    EXPECT_NE(stored[5], 0x123456);
}

TEST_F(CanvasOption, ACancelledColourDialogChangesNothing)
{
    const int32_t before = dialog()->SwatchColor(6);
    script->expect(Answer::cancel(ui::DialogKind::Color));
    dialog()->cmdColor_Click(6);
    EXPECT_EQ(dialog()->SwatchColor(6), before);
}

TEST_F(CanvasOption, ClosingWithTheScaleToolRecomputesTheObjectExtent)
{
    ObjDuct &d = gDuct.Append();
    d.ObjectID = 1;
    d.X1 = GetGridZahyou(QStringLiteral("X"), 2, true);
    d.Y1 = GetGridZahyou(QStringLiteral("Y"), 4, true);
    d.X2 = GetGridZahyou(QStringLiteral("X"), 6, true);
    d.Y2 = GetGridZahyou(QStringLiteral("Y"), 4, true);
    for (int16_t tool : {int16_t(6), int16_t(24)}) {
        SCOPED_TRACE(tool);
        ObjectRange = ObjectRangeType();
        CurrentToolType = tool;
        dialog()->cmdClose_Click();
        frmCanvasOption::unload();
        EXPECT_EQ(ObjectRange.ExistFlg, tool == 24);
    }
}

} // namespace
