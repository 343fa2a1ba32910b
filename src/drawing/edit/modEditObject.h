// The editing logic of the isometric drawing: the rows the drawing's objects
// own (their types, their numbers along the route, parking them again), the
// route search from the terminals to the air-handling unit or fan, section
// marks and section letters, open duct ends, shifting the drawing, and
// placing objects on ducts.
//
// Headless: every operation works on the drawing store (modCanvas) and on the
// project and system the installed canvas host names; questions and refusals
// go through the platform's message boxes.
#pragma once

#include "drawing/model/CanvasHost.h"
#include "drawing/model/modCanvas.h"

#include <cstdint>

namespace modEditObject {

using modCanvas::GridPoint;
using modCanvas::ZahyouPoint;

// The most rows a route numbers visibly.
inline constexpr int16_t MaxKeiroMeisai = 300;

// ---- row types ----------------------------------------------------------------

// Gives row (K, M) a type of category Bunrui, its name and its duct material.
// False, and the row unchanged, when the category has no type.
bool SetMeisaiShurui(int16_t K, int16_t M, int16_t Bunrui);
// Gives the rows of object `index` of `kind` the types that fit the object.
void SetObjectMeisaiSyurui(int16_t kind, int16_t index);

// ---- row numbers ----------------------------------------------------------------

// Numbers the rows of the route's objects 1, 2, … in flow order (at most 300),
// then recalculates the system's totals and the label texts.
void OptimizeMeisaiHaichi();
// Keeps the route's rows numbered 1..n when the chamber or box (kind 2, 8
// or 9) with ObjectID changes its method by Diff (new minus old; the object
// still holds the old method): the rows behind it move by Diff and its slots
// that change use are parked or numbered after its first row. A row that
// would pass the 300th is not moved and the warning ends the walk. Then the
// system's totals and label texts are recomputed. Nothing happens without a
// route.
void RelayoutBoxMeisai(int16_t kind, int16_t ObjectID, int16_t Diff);
// Parks every owned row that holds a visible number at a free number above
// 300, then recalculates the system's totals and the label texts.
void ChangeMeisaiHaichi();

// ---- route, section marks, open ends ------------------------------------------------

// Searches the route; with Report non-zero a failure is shown in a warning.
void SearchKeiro(int16_t Report);
// Replaces all section marks by one at each characteristic point of the route.
void HaichiKukanKigouAuto();
// Writes the section letters of the route's rows of system K.
void SetKukanMeisai(int16_t K);
// Puts an omission mark on every open end of a duct off the route.
void CheckTogireDuct();
// Moves every object by a grid offset and a coordinate offset.
void MoveAisomeZu(const GridPoint &GridOffset, const ZahyouPoint &CoordOffset);

// ---- drawings out of step with their rows ---------------------------------------------

// Brings every system of the project whose stored drawing names rows that do
// not exist (a working database that older versions left after a crash in the
// editor) into step with its rows, without deleting a row: fresh rows for the
// lost ones, the route and its section marks removed, the rows no object
// names shown in the table. One transaction; the user is told what was done.
// The store and the host's system are as before afterwards.
void BringDrawingsInStep(modCanvas::DefaultCanvasHost &host);

// ---- placement helpers --------------------------------------------------------------

void ResetChamberMeisai(int16_t chamberIndex, int16_t oldCount, int16_t newCount);
void CenterDuctSunpou(int16_t ductIndex);
int16_t DeleteObjectSunpou(int16_t kind, int16_t ObjectID);
bool CheckKeiroConnect(bool chamber, int16_t index);

// ---- placing ducts --------------------------------------------------------------------

// The chambers the last duct placement touched, by ObjectID from element 1 in
// the order met. The duct tool brings their duct-end counts up to date
// (GetChamberDuctCount, ResetChamberMeisai) and then empties the list.
inline modCanvas::VbArray<int16_t> DuctChamberID;

// Places a straight duct drawn from (X1, Y1) to (X2, Y2), two different
// lattice points on one lattice direction, the point with the smaller X first
// (the smaller Y when the X are equal). It lengthens a duct it continues from
// a free end, joins ducts ending where it ends with a bend or branch point,
// cuts a duct on whose inside it ends (or which ends on its inside) with a
// branch point there, and marks the ducts it crosses. It refuses, with a
// warning, to run into a terminal, end mark, fitting, crossing mark, a bend
// carrying something other than a box, a point where two ducts meet already,
// along an existing duct, or into the unit or a chamber other than with an
// end on an accepted face; what was laid before a refusal stays. The route is
// not cleared here: the duct tool asks first when the duct touches it.
void HaichiDuct(float X1, float Y1, float X2, float Y2);

// ---- placing terminals and end marks (one lattice point as X1, Y1 = X2, Y2) -------

void HaichiSuikomiguchi(float X1, float Y1, float X2, float Y2);
void HaichiFukidashiguchi(float X1, float Y1, float X2, float Y2);
void HaichiFlange(float X1, float Y1, float X2, float Y2);
void HaichiSyouryaku(float X1, float Y1, float X2, float Y2);

// ---- placing what carries a resistance (one lattice point as X1, Y1 = X2, Y2) -----

// The system's one fan: on the inside of a duct (cut there, a fan fitting at
// the point) or on a plain bend touching two ducts (its legs written).
void HaichiFan(float X1, float Y1, float X2, float Y2);
// A fitting of KyokubuTeikouSyurui `syurui` on the inside of a duct (cut
// there); an expansion or contraction clicked with either of their tools is
// turned round after a question.
void HaichiKyokubuTeikou(int16_t syurui, float X1, float Y1, float X2, float Y2);
// A silencer elbow on a plain bend touching one or two ducts.
void HaichiSyouonElbow(float X1, float Y1, float X2, float Y2);
// An inlet chamber (three rows) on a plain bend touching two ducts.
void HaichiSuikomiguchiChamber(float X1, float Y1, float X2, float Y2);
// A silencer box (three rows, the project's box method) on a plain bend
// touching two ducts or on a branch point.
void HaichiSyouonBox(float X1, float Y1, float X2, float Y2);

// ---- annotating by hand ---------------------------------------------------------------

// A section mark at the clicked point of the route (a box's top vertex, a
// terminal, bend, branch point or fitting); the marks are then lettered in
// route order and the canvas redrawn. Refused with a warning on a point that
// has a mark or lies off the route; nothing without a route. True when a
// mark was added.
bool HaichiKukanKigou(float X1, float Y1, float X2, float Y2);
// A dimension label dragged from (X1, Y1) to (X2, Y2) for one of the objects
// the label tool found near the start (Hits, from element 1): with several
// that can carry a label, each is highlighted in turn and the user asked
// (Yes labels it, No goes on, Cancel stops). An object keeps one label,
// moved to the new points; a duct's label is anchored on the duct. True when
// a label was placed.
bool HaichiSunpou(float X1, float Y1, float X2, float Y2, const modCanvas::VbArray<modCanvas::HitObject> &Hits);

// ---- the data-edit tool ---------------------------------------------------------------

// Opens the dialog behind the object of `kind` with ObjectID, the object
// highlighted meanwhile: the fitting dialog on its row (a branch point may
// switch between the four branch categories), the chamber and box dialog on
// a chamber's or box's three rows, the editor's text editor on a free text.
// After 閉じる the object's fields follow its rows, a changed box method
// re-lays the route's rows, and the totals and label texts are recomputed;
// after キャンセル nothing changes and the picture is put back. False, and
// nothing done, for a kind without data (flanges, omission marks, labels,
// section marks, crossings, general lines).
bool EditObject(int16_t kind, int16_t ObjectID);
void EditKuuchouki(int16_t ObjectID);
void EditChamber(int16_t ObjectID);
void EditSuikomiguchi(int16_t ObjectID);
void EditFukidashiguchi(int16_t ObjectID);
void EditDuct(int16_t ObjectID);
void EditMagari(int16_t ObjectID);
void EditBunki(int16_t ObjectID);
void EditKyokubuTeikou(int16_t ObjectID);
// A free text is stored trimmed and cut to 40 bytes of code page 932.
void EditText(int16_t ObjectID);
// After an accepted edit of system K: the totals, the fields of object
// `index` of `kind` that follow its row M (0 and 0 where none do), and all
// label texts.
void GetObjectMeisai(int16_t kind, int16_t K, int16_t index, int16_t M);

// ---- placing boxes ----------------------------------------------------------------------

// The air-handling unit, a box with its front corner at lattice point
// (GridX, GridY). Refused with a warning, the drawing unchanged, where it
// would overlap a box, cover an object or meet a duct other than with an end
// on its outline. The route is cleared when it is placed.
void HaichiKuuchouki(int16_t GridX, int16_t GridY);
// A chamber placed like the unit, with the project's chamber method and the
// duct ends already on its outline counted.
void HaichiChamber(int16_t GridX, int16_t GridY);

} // namespace modEditObject
