// The drawing option dialog: the grid count kept inside the orientation's
// range, the colours and the font applied and stored on 閉じる, nothing on
// キャンセル.

#include "common/FileSizeLimit.h"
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

// A count typed outside the paper's range is brought into it on leaving the
// box, without a word; a pasted one is a whole count and is refused at once,
// with the paper's own range, the box keeping its count.
TEST_F(CanvasOption, ACountTypedIsClampedOnLeavingAndAPastedOneOutsideTheRangeIsRefused)
{
    const QString range = QStringLiteral("入力値が範囲外です。30～150の範囲で入力してください。");
    const struct
    {
        const char *name;
        QString keys;  // typed key by key
        QString paste; // else pasted over the box's text
        QString inTheBox;
        QString shownAfterLeaving;
        QString told; // empty: nothing is said
    } cases[] = {
        {"5 typed is taken while typing, 30 on leaving", QStringLiteral("5"), QString(), QStringLiteral("5"),
         QStringLiteral("   30"), QString()},
        {"the typed 0 that would make 200 is refused", QStringLiteral("200"), QString(), QStringLiteral("20"),
         QStringLiteral("   30"), QString()},
        {"typed letters and points are refused", QStringLiteral("1a.2"), QString(), QStringLiteral("12"),
         QStringLiteral("   30"), QString()},
        {"an emptied box gives the lower limit", QString(), QString(), QString(), QStringLiteral("   30"),
         QString()},
        {"full-width digits typed are entered half-width", QStringLiteral("１２０"), QString(),
         QStringLiteral("120"), QStringLiteral("  120"), QString()},
        {"5 pasted", QString(), QStringLiteral("5"), QStringLiteral("150"), QStringLiteral("  150"), range},
        {"200 pasted", QString(), QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("  150"),
         range},
        {"full-width 120 pasted", QString(), QStringLiteral("１２０"), QStringLiteral("120"),
         QStringLiteral("  120"), QString()},
    };
    frmCanvasOption *d = dialog();
    d->show();
    QApplication::setActiveWindow(d);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        d->txtGrid->setText(QStringLiteral("  150"));
        d->txtGrid->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(d->txtGrid->hasFocus());
        const size_t before = script->shown().size();
        if (!c.told.isEmpty())
            script->expect(Answer::msgBox(ui::vbOK, c.told));
        if (c.paste.isEmpty()) {
            d->txtGrid->clear();
            type(c.keys);
        } else {
            QApplication::clipboard()->setText(c.paste);
            d->txtGrid->selectAll();
            QTest::keyClick(d->txtGrid, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(d->txtGrid->text(), c.inTheBox);
        QTest::keyClick(d->txtGrid, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d->txtGrid->hasFocus());
        EXPECT_EQ(d->txtGrid->text(), c.shownAfterLeaving);
        EXPECT_EQ(script->shown().size() - before, c.told.isEmpty() ? 0u : 1u);
    }
}

// The count still being typed when the dialog closes is applied brought
// into the range, by 閉じる and by the close box alike, without a word.
TEST_F(CanvasOption, ClosingWithACountTypedBelowTheRangeAppliesTheLowestCount)
{
    const struct
    {
        const char *name;
        std::function<void(frmCanvasOption *)> close;
    } cases[] = {
        {"閉じる", [](frmCanvasOption *d) { QTest::mouseClick(d->cmdClose, Qt::LeftButton); }},
        {"the close box", [](frmCanvasOption *d) { d->close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridLineCnt = 150;
        frmCanvasOption *d = dialog();
        d->show();
        QApplication::setActiveWindow(d);
        d->txtGrid->setFocus();
        QCoreApplication::processEvents();
        d->txtGrid->clear();
        type(QStringLiteral("5"));
        c.close(d);
        QCoreApplication::processEvents();
        EXPECT_EQ(GridLineCnt, 30);
        EXPECT_EQ(clsINIFile().GridLineCnt(), 30);
        EXPECT_FALSE(d->isVisible()) << "the dialog closed";
        EXPECT_TRUE(script->shown().empty());
        frmCanvasOption::unload();
    }
}

// The key filter follows the paper: on portrait paper a count above its
// largest, 100, cannot be typed; Enter moves on to the next control, the
// count brought into the range.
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

// Without the paste check, a pasted "9999999999999999999999" raised an
// overflow on Tab and on 閉じる, and a pasted "1,200" became 150 without a
// word. Each paste is refused with one message, whichever way the dialog is
// then closed, and the drawing keeps its count.
TEST_F(CanvasOption, APastedCountTheBoxCannotTakeIsRefusedWithOneMessage)
{
    const struct
    {
        const char *name;
        QString pasted;
        std::function<void(frmCanvasOption *)> close;
    } cases[] = {
        {"22 nines, Tab", QStringLiteral("9999999999999999999999"),
         [](frmCanvasOption *d) { QTest::keyClick(d->txtGrid, Qt::Key_Tab); }},
        {"1,200, Tab", QStringLiteral("1,200"),
         [](frmCanvasOption *d) { QTest::keyClick(d->txtGrid, Qt::Key_Tab); }},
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
        script->expect(Answer::msgBox(
            ui::vbOK, QStringLiteral("入力値が範囲外です。30～150の範囲で入力してください。")));
        QApplication::clipboard()->setText(c.pasted);
        d->txtGrid->selectAll();
        QTest::keyClick(d->txtGrid, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        c.close(d);
        QCoreApplication::processEvents();
        EXPECT_EQ(script->shown().size() - before, 1u) << "one message for the refused paste";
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

// Without this, 閉じる with the settings folder full (here a file-size limit
// that no rewrite of the settings file fits under) applied the options and
// stored none of them without a word: the next start drew with the old
// colours. The options are in use all the same, and the user is told that
// they were not stored.
TEST_F(CanvasOption, OptionsTheSettingsFileCannotTakeAreAppliedAndToldAsNotStored)
{
    script->expect(Answer::colorChosen(0x123456));
    dialog()->cmdColor_Click(0);
    const size_t before = script->shown().size();
    script->expect(Answer::msgBox(
        ui::vbOK, QStringLiteral("アイソメ図オプションの色、フォント、グリッド数を保存できませんでした。")));
    {
        const testsupport::ScopedFileSizeLimit full(16);
        dialog()->cmdClose_Click();
    }
    ASSERT_EQ(script->shown().size(), before + 1);
    const ui::Shown &told = script->shown().back();
    EXPECT_TRUE(told.prompt.startsWith(QStringLiteral("設定ファイル '") + modPublic::IniFilePath +
                                       QStringLiteral("' に書き込めないため、")))
        << told.prompt.toStdString();
    EXPECT_EQ(told.icon(), ui::vbExclamation);
    EXPECT_EQ(LineColor[1], 0x123456) << "the colour is in use";
    LineColorArray stored{};
    clsINIFile().LoadLineColor(stored);
    EXPECT_NE(stored[1], 0x123456);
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
