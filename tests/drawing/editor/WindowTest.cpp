// The editor window: loading on the main window's system, the palette's
// start tool and enabling, zoom and scrolling with the lattice position
// under the pointer, the closing question, systems and renaming, and print
// mode.
#include "drawing/editor/EditorFixture.h"

#include "drawing/editor/CanvasTools.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

using namespace editortest;
using namespace modCanvas;

using EditorWindow = EditorTest;

TEST_F(EditorWindow, OpensOnTheMainWindowsSystemWithThePaletteAndTheUnitTool)
{
    main.selected = 1;
    open();
    EXPECT_TRUE(modPublic::CanvasMainOpenFlg);
    EXPECT_EQ(form->CurrentKeitou(), 2);
    EXPECT_EQ(form->cmbKeitou->count(), 2);
    EXPECT_EQ(form->cmbKeitou->currentText(), project->KeitouTitle(2));
    EXPECT_TRUE(form->cmdKeitouArrowPrevious->isEnabled());
    EXPECT_FALSE(form->cmdKeitouArrowNext->isEnabled());
    ASSERT_TRUE(form->Palette()->isVisible());
    // The editor keeps the keyboard, so Escape reaches the canvas's tool.
    EXPECT_EQ(QApplication::activeWindow(), form);
    EXPECT_TRUE(form->picMain->hasFocus());
    // An empty drawing starts with the air-handling-unit tool.
    EXPECT_EQ(CurrentToolType, 1);
    EXPECT_TRUE(form->Palette()->ToolbarTool[1]->isChecked());
    EXPECT_EQ(panel(QStringLiteral("Temp")), QStringLiteral("空調機"));
    EXPECT_FALSE(form->Palette()->ToolbarTool[21]->isEnabled());
    EXPECT_FALSE(form->Palette()->ToolbarTool[24]->isEnabled());
    // No user kinds in a new project.
    EXPECT_EQ(form->Palette()->ToolbarTool[17]->isEnabled(), project->KikiSuu() != 0);
    EXPECT_EQ(form->Palette()->lblGrid->text(), QString::number(GridLineCnt));
    EXPECT_EQ(form->Palette()->lblPaperMode->text(), QStringLiteral("横"));
}

// Without this the palette could offer a fan beside an air-handling unit or
// a second inlet.
TEST_F(EditorWindow, PaletteEnablesThePlacementButtonsByTheDrawing)
{
    open();
    frmCanvasTool *palette = form->Palette();
    edittest::unit(20, 20);
    palette->RefreshToolButton();
    EXPECT_TRUE(palette->ToolbarTool[1]->isEnabled());
    EXPECT_FALSE(palette->ToolbarTool[2]->isEnabled());
    EXPECT_TRUE(palette->ToolbarTool[24]->isEnabled());
    ResetCanvasState();
    SetPaperLayout();
    FanCount = 1;
    palette->RefreshToolButton();
    EXPECT_FALSE(palette->ToolbarTool[1]->isEnabled());
    EXPECT_TRUE(palette->ToolbarTool[2]->isEnabled());
}

TEST_F(EditorWindow, ZoomButtonsStayWithinTheFourLevels)
{
    open();
    frmCanvasTool *palette = form->Palette();
    EXPECT_FALSE(palette->cmdScale[0]->isEnabled());
    for (int i = 0; i < 5; ++i)
        palette->cmdScale_Click(1);
    EXPECT_EQ(ZoomLevel, 3);
    EXPECT_FALSE(palette->cmdScale[1]->isEnabled());
    EXPECT_TRUE(palette->cmdScale[0]->isEnabled());
    for (int i = 0; i < 5; ++i)
        palette->cmdScale_Click(0);
    EXPECT_EQ(ZoomLevel, 0);
}

// The canvas measures in drawing units at every zoom level and scroll
// position: the lattice position the status bar shows is the lattice point
// drawn under the pointer.
TEST_F(EditorWindow, StatusBarShowsTheLatticePointUnderThePointerAtEveryZoomAndScroll)
{
    open(QSize(700, 500));
    struct Case
    {
        const char *name;
        int16_t zoom;
        double scrollH; // part of the bar's range
        double scrollV;
    };
    const Case cases[] = {
        {"whole page at zoom 0", 0, 0, 0},
        {"zoom 1 scrolled to the middle", 1, 0.5, 0.5},
        {"zoom 2 scrolled right", 2, 1, 0.25},
        {"zoom 3 scrolled to the end", 3, 1, 1},
    };
    tool(19);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        while (ZoomLevel < c.zoom)
            form->Palette()->cmdScale_Click(1);
        form->sclhMain->setValue(int(std::lround(form->sclhMain->maximum() * c.scrollH)));
        form->sclvMain->setValue(int(std::lround(form->sclvMain->maximum() * c.scrollV)));
        // A lattice point inside the visible part, and the pointer on it.
        const float left = float(form->picMain->Picture.ScaleLeft());
        const float top = float(form->picMain->Picture.ScaleTop());
        const int16_t col = int16_t(GetGridNo(QStringLiteral("X"), left + 40 * form->PixelX(), false) + 1);
        const int16_t row = int16_t(GetGridNo(QStringLiteral("Y"), top + 40 * form->PixelY(), false) + 1);
        move(lattice(col, row));
        EXPECT_EQ(panel(QStringLiteral("Zahyou")), QStringLiteral("X=%1,Y=%2").arg(col).arg(row));
    }
    // The right edge shows the last column, never one beyond it.
    move(QPoint(form->picMain->width() - 1, 5));
    EXPECT_TRUE(panel(QStringLiteral("Zahyou")).startsWith(QStringLiteral("X=%1,").arg(GridLineCnt)));
}

TEST_F(EditorWindow, APageThatFitsShowsNoScrollBarsAndZoomingKeepsTheRelativePlace)
{
    open(QSize(1400, 1000));
    EXPECT_FALSE(form->sclhMain->isVisible());
    EXPECT_FALSE(form->sclvMain->isVisible());
    EXPECT_EQ(form->picMain->width(), int(std::nearbyint(std::nearbyint(PaperWidth))));
    EXPECT_EQ(form->picMain->Picture.ScaleLeft(), 0);
    form->Palette()->cmdScale_Click(1);
    ASSERT_TRUE(form->sclvMain->isVisible());
    form->sclvMain->setValue(form->sclvMain->maximum() / 2);
    const double half = double(form->sclvMain->value()) / form->sclvMain->maximum();
    form->Palette()->cmdScale_Click(1);
    EXPECT_NEAR(double(form->sclvMain->value()) / form->sclvMain->maximum(), half, 0.01);
    // The view starts where the bar says, in drawing units.
    EXPECT_NEAR(form->picMain->Picture.ScaleTop(),
                form->sclvMain->value() * PaperHeight / std::nearbyint(4 * std::nearbyint(PaperHeight)), 1e-3);
}

TEST_F(EditorWindow, ATinyWindowNeverGivesTheCanvasANegativeSize)
{
    open(QSize(60, 120));
    EXPECT_GE(form->picMain->width(), 0);
    EXPECT_GE(form->picMain->height(), 0);
    EXPECT_GE(form->sclhMain->pageStep(), 1);
}

// Which question closing asks, and that No keeps the editor open.
TEST_F(EditorWindow, ClosingAsksByWhatTheDrawingHolds)
{
    struct Case
    {
        const char *name;
        std::function<void()> draw;
        QString question; // empty: nothing is asked
    };
    const QString noRoute = QStringLiteral("経路が計算されていません。");
    const QString drawing = QStringLiteral("作図中のため明細データは作成されません。");
    const Case cases[] = {
        {"empty drawing", [] {}, QString()},
        {"a lone duct", [] { edittest::duct(10, 10, 14, 10); }, drawing},
        {"inlet and unit without route",
         [] {
             edittest::unit(20, 20);
             edittest::duct(10, 10, 16, 16);
             edittest::inlet(10, 10);
         },
         noRoute},
        {"inlet and fan without unit",
         [] {
             edittest::duct(10, 10, 16, 16);
             edittest::inlet(10, 10);
             FanCount = 1;
         },
         drawing},
    };
    // Each case on a system of its own: closing saves the drawing.
    for (int16_t K = 3; K <= 4; ++K) {
        project->EnsureKeitou(K);
        project->setKeitouMei(K, QStringLiteral("系統%1").arg(K));
    }
    main.selected = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ++main.selected;
        c.draw();
        if (!c.question.isEmpty()) {
            script->expect(ui::Answer::msgBox(ui::vbNo, c.question));
            form->close();
            EXPECT_TRUE(frmCanvasMain::loaded());
            script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("このままアイソメ図を終了してよろしいですか？")));
        }
        form->close();
        EXPECT_FALSE(frmCanvasMain::loaded());
        EXPECT_FALSE(modPublic::CanvasMainOpenFlg);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetCanvasState();
    }
}

TEST_F(EditorWindow, ClosingSavesTheDrawingAndHandsTheSystemBack)
{
    int16_t returned = 0;
    frmCanvasMain::KeitouReturned = [&](int16_t K) { returned = K; };
    open();
    edittest::duct(10, 10, 14, 10);
    script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("作図中のため")));
    form->close();
    frmCanvasMain::KeitouReturned = nullptr;
    EXPECT_EQ(returned, 1);
    EXPECT_GT(project->AisomeZuObjectSuu(1), 0);
    // Opened again, the stored drawing starts with the data-edit tool.
    ResetCanvasState();
    open();
    EXPECT_EQ(gDuct.UBound(), 1);
    EXPECT_EQ(CurrentToolType, 26);
    EXPECT_TRUE(form->Palette()->tlbObjectEdit->isChecked());
}

TEST_F(EditorWindow, SwitchingSystemsSavesTheShownDrawingAndLoadsTheNext)
{
    open();
    edittest::duct(10, 10, 14, 10);
    form->cmdKeitouArrowNext_Click();
    EXPECT_EQ(form->CurrentKeitou(), 2);
    EXPECT_TRUE(gDuct.empty());
    EXPECT_GT(project->AisomeZuObjectSuu(1), 0);
    form->cmdKeitouArrowPrevious_Click();
    EXPECT_EQ(gDuct.UBound(), 1);
}

// Without the mend a paint at another zoom rewrote the stored places of the
// symbols and letters, and closing an unchanged drawing marked the project
// as changed ("…は変更されています。保存しますか?" on exit).
TEST_F(EditorWindow, OpeningAndClosingWithoutAnEditLeavesTheProjectUnchanged)
{
    open();
    edittest::drawSystem();
    modEditObject::SearchKeiro(0);
    modEditObject::HaichiKukanKigouAuto();
    modEditObject::CheckTogireDuct();
    // Last painted zoomed in, as a user leaves it after a close look.
    form->Palette()->cmdScale_Click(1);
    form->Redraw(true);
    form->close();
    ASSERT_FALSE(frmCanvasMain::loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    project->setChanged(false);
    ResetCanvasState();
    open(); // painted at zoom 0
    form->Redraw(true);
    form->close();
    EXPECT_FALSE(project->Changed());

    // An edit is saved all the same.
    ResetCanvasState();
    open();
    ASSERT_EQ(gDuct.UBound(), 4);
    edittest::duct(40, 40, 44, 40);
    form->close();
    EXPECT_TRUE(project->Changed());
}

// Without the mend the item read its own, already toggled tick and toggled
// it back: the marks could never be hidden.
TEST_F(EditorWindow, TheSectionMarkItemHidesAndShowsTheMarks)
{
    open();
    ASSERT_TRUE(form->mnuViewKigou->isChecked());
    form->mnuViewKigou->trigger();
    EXPECT_FALSE(form->mnuViewKigou->isChecked());
    EXPECT_FALSE(KigouDispFlg);
    form->mnuViewKigou->trigger();
    EXPECT_TRUE(form->mnuViewKigou->isChecked());
    EXPECT_TRUE(KigouDispFlg);
}

TEST_F(EditorWindow, RenamingStoresATypedNameAndIgnoresBlanks)
{
    QString mainTitle;
    frmCanvasMain::KeitouRenamed = [&](int, const QString &title) { mainTitle = title; };
    open();
    form->cmbKeitou->setFocus();
    QApplication::setActiveWindow(form);
    form->StartKeitouRename();
    ASSERT_TRUE(form->txtKeitouName->isVisible());
    form->txtKeitouName->setText(QStringLiteral("   "));
    form->CommitKeitouName();
    EXPECT_EQ(project->KeitouMei(1), QStringLiteral("系統1"));
    form->cmbKeitou->setFocus();
    form->StartKeitouRename();
    form->txtKeitouName->setText(QStringLiteral(" 給気"));
    QTest::keyClick(form->txtKeitouName, Qt::Key_Return);
    frmCanvasMain::KeitouRenamed = nullptr;
    EXPECT_EQ(project->KeitouMei(1), QStringLiteral(" 給気"));
    EXPECT_EQ(form->cmbKeitou->currentText(), project->KeitouTitle(1));
    EXPECT_EQ(mainTitle, project->KeitouTitle(1));
    EXPECT_FALSE(form->txtKeitouName->isVisible());
}

TEST_F(EditorWindow, PrintModeDrawsASystemWithoutShowingOrSaving)
{
    edittest::duct(10, 10, 30, 10);
    ASSERT_TRUE(SaveAisomeZu(2, false));
    ResetCanvasState();
    project->setChanged(false);
    const QImage image = frmCanvasMain::PrintKeitouPicture(nullptr, 2, QSize(400, 300), false);
    EXPECT_FALSE(frmCanvasMain::loaded());
    EXPECT_FALSE(modPublic::CanvasMainOpenFlg);
    EXPECT_EQ(image.size(), QSize(400, 300));
    // The duct is painted somewhere on the white page.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
    EXPECT_FALSE(project->Changed());
}
}

namespace {

using namespace editortest;
using namespace modCanvas;

// An error while the editor loads unseen for a printout unloads it and
// clears the open flag: without this the main window could not close and
// the next printout found a half-loaded editor.
TEST_F(EditorTest, AFailedPrintModeLoadUnloadsTheEditorAndClearsTheFlag)
{
    // System 2's drawing: a record whose number overflows 16 bits.
    const QVector<AisomeZuRecord> broken{
        {Syurui::Flange, 1, 0, QString(40, QLatin1Char('0')) + QStringLiteral("99999")}};
    project->WriteAisomeZu(2, broken, 1);
    EXPECT_ANY_THROW(frmCanvasMain::PrintKeitouPicture(nullptr, 2, QSize(200, 100), false));
    EXPECT_FALSE(frmCanvasMain::loaded());
    EXPECT_FALSE(modPublic::CanvasMainOpenFlg);
}

} // namespace
