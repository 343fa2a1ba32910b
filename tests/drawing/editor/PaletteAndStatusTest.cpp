// The palette's button pictures, the keyboard following the mouse between
// the editor and its palette, and the lines that set the canvas off from the
// status bar.
#include "drawing/editor/EditorFixture.h"

#include "drawing/editor/ToolPictures.h"

#include <QToolButton>

#include <set>

namespace {

using namespace editortest;
using namespace modCanvas;

using PaletteAndStatus = EditorTest;

// Every button but the spare one shows a picture of its own; a picture
// missing or shared would leave two tools that look alike.
TEST_F(PaletteAndStatus, EveryToolButtonShowsItsOwnPictureAndItsNameAsTip)
{
    open();
    frmCanvasTool &palette = *form->Palette();
    std::set<QByteArray> pictures;
    for (int16_t type = 1; type <= 26; ++type) {
        SCOPED_TRACE(type);
        QToolButton *button = type == 26 ? palette.tlbObjectEdit : palette.ToolbarTool[size_t(type)];
        EXPECT_EQ(button->toolTip(), frmCanvasTool::ToolName(type));
        if (type == 19) {
            EXPECT_TRUE(button->icon().isNull());
            continue;
        }
        ASSERT_FALSE(button->icon().isNull());
        const QImage image = button->icon().pixmap(QSize(24, 24)).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(inked, 20) << "something is drawn";
        EXPECT_TRUE(pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                               image.sizeInBytes()))
                        .second)
            << "a picture of its own";
    }
    EXPECT_TRUE(ToolPicture(0).isNull());
    EXPECT_TRUE(ToolPicture(27).isNull());
}

// The mouse over the palette while the editor is active activates the
// palette; back over the canvas, the editor is active again and its canvas
// has the keyboard, so Escape reaches the tool.
TEST_F(PaletteAndStatus, TheActiveWindowFollowsTheMouseBetweenEditorAndPalette)
{
    open();
    frmCanvasTool &palette = *form->Palette();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_TRUE(palette.isVisible());
    // Beside the editor: the offscreen screen has no stacking order, so the
    // pointer over the palette must not be over the editor as well.
    palette.move(form->frameGeometry().topRight() + QPoint(20, 0));
    QTest::mouseMove(palette.ToolbarTool[3], QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&palette));
    EXPECT_EQ(QApplication::activeWindow(), &palette);
    QTest::mouseMove(form->picMain, lattice(20, 20));
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::activeWindow(), form);
    EXPECT_TRUE(form->picMain->hasFocus());
}

// A black line and a white one below it run across the window between the
// canvas with its scroll bars and the status bar, at every window size.
TEST_F(PaletteAndStatus, TheStatusLinesLieBetweenTheCanvasAndTheStatusBar)
{
    for (const QSize size : {QSize(900, 700), QSize(420, 300)}) {
        SCOPED_TRACE(size.width());
        open(size);
        auto inWindow = [&](QWidget *w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
        const QRect black = inWindow(form->linStatusBlack);
        const QRect white = inWindow(form->linStatusWhite);
        EXPECT_EQ(black.height(), 1);
        EXPECT_EQ(white.top(), black.top() + 1);
        EXPECT_EQ(black.width(), form->width());
        EXPECT_EQ(white.width(), form->width());
        EXPECT_EQ(white.bottom() + 1, form->StBarMain->y()) << "just above the status bar";
        const QRect canvas = inWindow(form->picMain);
        EXPECT_LT(canvas.bottom(), black.top());
        if (form->sclhMain->isVisible()) {
            EXPECT_LT(inWindow(form->sclhMain).bottom(), black.top());
        }
        EXPECT_EQ(form->linStatusWhite->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(form->linStatusBlack->palette().color(QPalette::Window), QColor(Qt::black));
        frmCanvasMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
