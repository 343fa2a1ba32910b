// The main window with the isometric editor it opens on a drawing-type
// project, and helpers that choose the editor's tools and press, drag and
// release the mouse on its canvas at lattice points, as a user draws.
#pragma once

#include "MainWindowFixture.h"

#include "drawing/editor/frmCanvasMain.h"
#include "drawing/editor/frmCanvasTool.h"
#include "drawing/model/modCanvas.h"
#include "platform/ui/MsgBox.h"

#include <QTest>

namespace shelltest {

class DrawingEditor : public MainWindowTest
{
protected:
    void TearDown() override
    {
        if (frmCanvasMain::loaded())
            frmCanvasMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }

    // The editor the main window opened, at a size that shows the whole
    // page at zoom 0.
    frmCanvasMain *shownEditor()
    {
        editor = frmCanvasMain::instance();
        if (!editor)
            return nullptr;
        editor->resize(1200, 900);
        QCoreApplication::processEvents();
        return editor;
    }

    QPoint at(int16_t c, int16_t r) const
    {
        return editor->picMain->Picture.toDevice({modCanvas::GetGridZahyou(QStringLiteral("X"), c, true),
                                                  modCanvas::GetGridZahyou(QStringLiteral("Y"), r, true)});
    }
    void tool(int16_t type) { editor->Palette()->ToolbarTool_ButtonClick(type); }
    void drag(int16_t c1, int16_t r1, int16_t c2, int16_t r2)
    {
        QWidget *canvas = editor->picMain;
        QTest::mouseMove(canvas, at(c1, r1));
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(c1, r1));
        QTest::mouseMove(canvas, at(c2, r2));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(c2, r2));
    }
    void click(int16_t c, int16_t r) { drag(c, r, c, r); }

    // A system drawn as a user draws it: the unit; ducts from an inlet into
    // its left face and out of its right face, down through a bend and a
    // branch to a second bend and the outlet; a damper on the vertical run.
    void drawSystem()
    {
        drag(30, 30, 30, 30);
        tool(6);
        drag(24, 36, 29, 31);
        drag(31, 31, 35, 35);
        drag(35, 35, 35, 45);
        drag(35, 45, 39, 41);
        drag(35, 39, 39, 35);
        tool(4);
        click(24, 36);
        tool(5);
        click(39, 41);
        tool(14);
        click(35, 43);
    }

    // The route command as a user gives it, its question answered はい:
    // the rows are numbered along the route and the section marks placed.
    void calcRoute()
    {
        script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("経路を計算し区間記号を配置します。")));
        editor->mnuCalcRoute->trigger();
    }

    // The canvas picture of the whole page at zoom 0.
    QImage picture() const
    {
        editor->Redraw(false);
        return editor->picMain->Picture.image().copy();
    }

    frmCanvasMain *editor = nullptr;
};

} // namespace shelltest
