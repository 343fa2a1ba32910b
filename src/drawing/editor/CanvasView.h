// The canvas of the isometric editor (picMain): shows the renderer's picture
// of the visible part of the page and, over it, the tools' feedback (the
// dotted line, the dotted rectangle and the nine lines of a box outline).
// The feedback is painted on the screen only, in the inverse of its pen
// colour, so moving it never repaints the drawing. Mouse events and Escape
// go to the editor, which hands them to the current tool in drawing
// coordinates.
#pragma once

#include "drawing/render/CanvasSurface.h"

#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

class frmCanvasMain;

// A dotted feedback line, drawn in the inverse of BorderColor (&H00BBGGRR).
struct PreviewLine
{
    bool Visible = false;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t BorderColor = 0x00FF00;
};

// A dotted feedback rectangle.
struct PreviewRect
{
    bool Visible = false;
    float Left = 0, Top = 0, Width = 0, Height = 0;
    int32_t BorderColor = 0x00FF00;
};

class CanvasView : public QWidget
{
    Q_OBJECT
public:
    explicit CanvasView(frmCanvasMain &editor, QWidget *parent = nullptr);

    // The picture the renderer paints: the canvas's inner size in pixels,
    // scaled to drawing units.
    CanvasSurface Picture{1, 1};

    PreviewLine linTemp;
    PreviewRect shpTemp;
    std::array<PreviewLine, 9> linKuuchouki{};

    // Repaints the feedback where it was and where it is now; the picture
    // under it is not redrawn.
    void UpdatePreviews();
    // Hides every feedback object.
    void HidePreviews();
    // A point in drawing units from a position in the widget's pixels.
    QPointF toDrawing(QPointF pixel) const;
    // Where on the screen the mouse event being handled (or the last one)
    // happened: a dialog that a click opens stands by the click, wherever
    // the pointer has gone since.
    QPoint EventScreenPos() const { return m_eventScreenPos; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect previewBounds() const;
    QRect lineBounds(const PreviewLine &line) const;
    frmCanvasMain &m_editor;
    QRect m_painted;
    QPoint m_eventScreenPos;
};

// The button mask of the editor's tools for Qt's buttons.
int16_t ButtonMask(Qt::MouseButtons buttons);
