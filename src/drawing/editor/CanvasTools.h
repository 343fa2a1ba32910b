// The mouse tools of the editor, one class each, and the table that maps
// the tool numbers to them.
#pragma once

#include "drawing/editor/CanvasTool.h"
#include "drawing/model/modCanvas.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <memory>

using CanvasToolTable = std::array<std::unique_ptr<CanvasTool>, 27>;

// Every tool, by tool number (19 has none).
CanvasToolTable MakeCanvasTools(frmCanvasMain &editor);

// ---- one click on one lattice point ----------------------------------------------

// Inlet, outlet, flange, omission mark, inlet chamber, box, silencer elbow
// and the fittings: a left press snapped to the lattice, the route question
// where the tool has one, the placement, the repaint.
class PointTool : public CanvasTool
{
public:
    using Place = std::function<void(float X1, float Y1, float X2, float Y2)>;
    // An empty firstLine: the tool asks no route question.
    PointTool(frmCanvasMain &editor, Place place, QString firstLine);
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;

private:
    Place m_place;
    QString m_firstLine;
};

// The fan: placed like a fitting, and the symbol of the fan already on the
// drawing turned by a press on it.
class FanTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
    int16_t FanMagariIndex = 0;
    int16_t FanKyokubuIndex = 0;
};

// ---- boxes: the air-handling unit and chambers -----------------------------------

// The state of one box tool and its gesture: hover finds a handle or the
// body, a press on a handle drags it, a press elsewhere drags out a new box.
class BoxTool : public CanvasTool
{
public:
    // chamber: the chamber tool; otherwise the air-handling-unit tool, which
    // drags out the unit while there is none and resizes it afterwards.
    BoxTool(frmCanvasMain &editor, bool chamber);
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;

    int16_t Handle = 0;       // ResizeHandle under the mouse at the last hover
    int16_t Index = 0;        // chamber index of that hover (the unit: its last element)
    bool InFlg = false;       // the mouse was inside the body
    std::array<modCanvas::GridPoint, 2> Point{}; // press point, current point
    modCanvas::GridPoint NewPoint;               // front corner of a new box

    // The outline of a new default box at the mouse, kept on the page.
    void SetNewBoxOutline(float X, float Y);
    // The outline of the stored box.
    void SetBoxOutline();
    // One move of a handle drag.
    void DragHandle(float X, float Y);

private:
    bool chamberTool() const { return m_chamber; }
    modCanvas::ZahyouPoint *boxPoints();
    void hover(float X, float Y);
    void release();
    void showOutline(bool visible);
    bool m_chamber;
};

// ---- the duct --------------------------------------------------------------------

class DuctTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
    // The end of the rubber band for the mouse at (X, Y): on the three
    // isometric directions through the start, on the lattice, in the grid.
    static modCanvas::GridPoint RubberBandEnd(modCanvas::GridPoint start, float X, float Y);
    int16_t KousaIndex = 0;
    int16_t BunkiIndex = 0;

private:
    void hover(float X, float Y);
    void release();
};

// ---- the rectangle tools ------------------------------------------------------------

class EraseTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
    modCanvas::ZahyouPoint EraseStartPoint;
    modCanvas::ZahyouPoint EraseEndPoint;
};

// The data-edit and material tools pick the first usable object within
// three screen pixels.
class DataEditTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
};

// ---- annotations --------------------------------------------------------------------

// Section marks: a press on a mark's text moves it with a leader line from
// its grid point; a press elsewhere asks for a new mark there.
class KukanKigouTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
    int16_t KukanKigouIndex = 0;
    modCanvas::ZahyouPoint KukanKigouOffset;
};

// Dimension labels: dragged out from an object to where the text stands, or
// a label's text grabbed and moved.
class SunpouTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
    int16_t SunpouIndex = 0;
    modCanvas::ZahyouPoint SunpouOffset;

private:
    bool m_grabbed = false;
};

// Free texts: typed in place in the canvas's text box, or grabbed and moved.
class TextTool : public QObject, public CanvasTool
{
    Q_OBJECT
public:
    explicit TextTool(frmCanvasMain &editor);
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
    int16_t TextIndex = 0;
    modCanvas::ZahyouPoint TextOffset;
    // Enter in the text box: the text stored as a new free text.
    void txtTemp_Enter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointF m_boxAt; // the box's top-left corner in drawing units
};

// General lines, drawn by dragging.
class IppanSenTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
};

// The whole drawing shifted on the page by whole lattice steps.
class MoveAllTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
    modCanvas::ZahyouPoint MoveOffset;
    modCanvas::GridPoint MoveGridOffset;
    modCanvas::GridPoint MoveGridMin;

private:
    void snap(int &gx, int &gy) const;
};

// The duct material of the row behind an object, in a small dialog.
class ZaishituTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void Mouse(int16_t Button, float X, float Y, int16_t Phase) override;
};
