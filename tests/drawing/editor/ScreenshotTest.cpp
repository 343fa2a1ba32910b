// The editor with its palette and a small drawn system at zoom 0 and 1,
// written to the build tree's "screenshots" folder to be looked at. The test
// checks that the canvas shows the drawing and the palette its labels.
#include "drawing/editor/EditorFixture.h"

#include <QDir>
#include <QLabel>
#include <QPainter>

namespace {

using namespace editortest;
using namespace modCanvas;

TEST_F(EditorTest, ScreenshotsOfTheEditorWithItsPalette)
{
    open(QSize(1000, 720));
    edittest::unit(30, 30);
    edittest::duct(32, 32, 38, 26);
    edittest::duct(38, 26, 38, 18);
    edittest::duct(38, 18, 44, 12);
    edittest::duct(28, 28, 20, 20);
    edittest::inlet(20, 20);
    edittest::outlet(44, 12);
    const QString folder = testsupport::binaryDir() + QStringLiteral("/screenshots/");
    QDir().mkpath(folder);
    for (int16_t zoom = 0; zoom <= 1; ++zoom) {
        if (zoom == 1)
            form->Palette()->cmdScale_Click(1);
        form->Redraw(false);
        QCoreApplication::processEvents();
        // The window with the palette laid over its top right corner, as on
        // the screen.
        QImage shot = form->grab().toImage();
        {
            QPainter painter(&shot);
            const QPixmap palette = form->Palette()->grab();
            painter.drawPixmap(shot.width() - palette.width() - 20, 60, palette);
        }
        ASSERT_TRUE(shot.save(folder + QStringLiteral("editor-zoom%1.png").arg(zoom)));
        // Something of the drawing is painted on the canvas.
        const QImage canvas = form->picMain->Picture.image();
        int coloured = 0;
        for (int y = 0; y < canvas.height(); y += 2)
            for (int x = 0; x < canvas.width(); x += 2) {
                const QRgb p = canvas.pixel(x, y);
                coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
            }
        EXPECT_GT(coloured, 20);
    }
    EXPECT_EQ(form->Palette()->lblPaperMode->text(), QStringLiteral("横"));
}

} // namespace
