// A mouse tool of the isometric editor: one class per tool, holding the state
// of its gesture between the events. The canvas hands every press, move and
// release to the current tool as (button mask, drawing X, drawing Y, phase);
// Escape arrives as a right-button press at (0, 0), which every tool takes as
// "cancel what is under way".
#pragma once

#include <cstdint>

class frmCanvasMain;

namespace canvastool {
// Phases of a mouse event.
inline constexpr int16_t Press = 1;
inline constexpr int16_t Move = 2;
inline constexpr int16_t Release = 3;
// Button masks.
inline constexpr int16_t Left = 1;
inline constexpr int16_t Right = 2;
inline constexpr int16_t Middle = 4;
} // namespace canvastool

class CanvasTool
{
public:
    explicit CanvasTool(frmCanvasMain &editor) : m_editor(editor) {}
    virtual ~CanvasTool() = default;
    CanvasTool(const CanvasTool &) = delete;
    CanvasTool &operator=(const CanvasTool &) = delete;

    virtual void Mouse(int16_t Button, float X, float Y, int16_t Phase) = 0;

protected:
    frmCanvasMain &m_editor;
};
