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
#include <QKeyEvent>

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

TEST_F(CanvasOption, TheGridBoxRefusesWhatWouldPassTheUpperLimitAndClampsOnLeaving)
{
    const struct
    {
        const char *name;
        QString keys;
        QString typed;
        QString shownAfterLeaving;
    } cases[] = {
        {"5 is accepted while typing, 30 on leaving", QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("   30")},
        {"the 0 that would make 200 is refused", QStringLiteral("200"), QStringLiteral("20"), QStringLiteral("   30")},
        {"letters and points are refused", QStringLiteral("1a.2"), QStringLiteral("12"), QStringLiteral("   30")},
        {"an empty box gives the lower limit", QString(), QString(), QStringLiteral("   30")},
        {"full-width digits are entered half-width", QStringLiteral("１２０"), QStringLiteral("120"),
         QStringLiteral("  120")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialog()->txtGrid_GotFocus();
        dialog()->txtGrid->clear();
        type(c.keys);
        EXPECT_EQ(dialog()->txtGrid->text(), c.typed);
        dialog()->txtGrid_LostFocus();
        EXPECT_EQ(dialog()->txtGrid->text(), c.shownAfterLeaving);
    }
}

// The key filter follows the paper: on portrait paper a count above its
// largest, 100, cannot be typed; Enter moves on to the next control.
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
    QApplication::sendEvent(dialog()->txtGrid, &enter);
    EXPECT_FALSE(dialog()->txtGrid->hasFocus());
    EXPECT_TRUE(dialog()->isVisible()) << "Enter does not press a button";
    EXPECT_EQ(dialog()->txtGrid->text(), QStringLiteral("   20")) << "15 is below the portrait paper's 20";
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
