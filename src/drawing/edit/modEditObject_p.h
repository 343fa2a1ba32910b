// Helpers shared by the editing code's source files.
#pragma once

#include "drawing/edit/modEditObject.h"

#include "project/WriteGroup.h"

namespace modEditObject::detail {

// Moves the row of system K at number `from` to number `to`: the drawing's
// row list and the project's index entry follow, the record stays.
void MoveMeisai(int16_t K, int16_t from, int16_t to);
// Whether a drawing object owns row number M.
bool Owned(int16_t M);
// Recomputes the system's totals and the texts of all dimension labels.
void Recalculate(int16_t K);
// The warning that a route has more rows than the table numbers.
void WarnMaxKeiroMeisai();
// A row typed into the table that the route moved from row `from` to the
// parked number `to`, above the rows the table shows.
struct HiddenRow
{
    int16_t from;
    int16_t to;
};
// Tells the user which typed rows left the table and where they are kept.
void TellHiddenRows(int16_t K, const std::vector<HiddenRow> &rows);
// The last progress step, then the progress bar, status text and pointer at rest.
void EndProgress();

} // namespace modEditObject::detail

namespace modEditObject::detail {

// The lattice point of a click, clamped to the paper.
GridPoint ClickedPoint(float X, float Y);
// The first hit that a placement rule looks at (labels, section marks, lines
// and texts left out); 0 when none.
int32_t FirstDecidingHit(const modCanvas::VbArray<modCanvas::HitObject> &hits);
// A click of a placement tool: its lattice point, the objects hit there and
// the one that decides.
struct Clicked
{
    GridPoint P;
    modCanvas::VbArray<modCanvas::HitObject> hits;
    int32_t first = 0;
    // The deciding hit, or nullptr when nothing at the point decides.
    const modCanvas::HitObject *decide() const { return first == 0 ? nullptr : &hits[first]; }
};
Clicked ClickedAt(float X, float Y);
// A refusal: the reason, and on its own line where the object may go.
void Refuse(const QString &reason, const QString &hint);
// The refusal of an object that takes no placement: the unit and a chamber
// by name, anything else as "not at this point".
void RefuseKind(int16_t kind, const QString &hint);
// The extent of a symbol at lattice point P on a duct of direction LD.
struct Extent
{
    float X1, Y1, X2, Y2;
};
Extent SymbolExtent(GridPoint P, int16_t LD);
// The direction of a mark or fitting symbol on a duct of direction LD.
int16_t SymbolDirection(int16_t LD);
// Gives a box its three rows: the point's own row first, then two free
// parked numbers, registered cleared (the caller has made sure of room).
void AssignBoxRows(std::array<int16_t, 3> &box, int16_t own);
// The object's own row field (MeisaiBangou; a box's first row on a bend or
// branch point); nullptr for a kind that owns none or owns three.
int16_t *OwnRow(int16_t kind, int16_t index);
// Makes `tool` the editor's current tool.
void SelectTool(int16_t tool);
// The drawing coordinates of a lattice point, clamped to the paper.
ZahyouPoint GridCoord(GridPoint P);
// Cuts duct `ductIndex` in two at lattice point H on its inside: the duct
// keeps its first end, id, row and label (moved back onto it); the part from
// H on is a new duct with a new duct row. False when the new duct could not
// be added (the caller makes sure there is room first).
bool SplitDuctAt(int16_t ductIndex, GridPoint H);

} // namespace modEditObject::detail
