// The drawing model: one system's isometric drawing held in memory as typed
// objects on the isometric lattice, with the route, the detail rows the
// objects own, the page and the display settings; its geometry, hit tests,
// box checks, stored records, loading, saving and deleting.
//
// The store is process-wide: the renderer, the editing code, the editor and
// the printout read and write its arrays directly, by array index. All of its
// state lives in one CanvasState, so that it can be reset to its start values
// as a whole (ResetCanvasState); the names below refer into it.
#pragma once

#include "drawing/model/CanvasHost.h"
#include "foundation/CanvasLimits.h"
#include "foundation/clsINIFile.h"
#include "project/AisomeZuRecord.h"

#include <QString>
#include <QVector>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class clsINIFile;

namespace modCanvas {

// ---- kinds and codes --------------------------------------------------------

// ObjectSyurui: the kind of a drawing object, and the record kinds of the
// stored drawing (route entry, drawing setting).
namespace Syurui {
inline constexpr int16_t Kuuchouki = 1;      // air-handling unit
inline constexpr int16_t Chamber = 2;        // chamber
inline constexpr int16_t Suikomiguchi = 3;   // inlet
inline constexpr int16_t Fukidashiguchi = 4; // outlet
inline constexpr int16_t Duct = 5;
inline constexpr int16_t Flange = 6;
inline constexpr int16_t Syouryaku = 7;      // omission mark
inline constexpr int16_t Magari = 8;         // bend point
inline constexpr int16_t Bunki = 9;          // branch or merge point
inline constexpr int16_t KyokubuTeikou = 10; // fitting on a straight run
inline constexpr int16_t Sunpou = 11;        // dimension label
inline constexpr int16_t KukanKigou = 12;    // section mark
inline constexpr int16_t Kousa = 13;         // crossing
inline constexpr int16_t IppanSen = 14;      // general line
inline constexpr int16_t Text = 15;          // free text
inline constexpr int16_t First = 1;
inline constexpr int16_t Last = 15;
inline constexpr int16_t Setting = 0;  // stored drawing setting
inline constexpr int16_t Keiro = 100;  // stored route entry

// Kinds that stand for a row of their system's resistance table: their
// record's row number is the object's own, and they can carry a label.
constexpr bool HasRow(int16_t kind)
{
    switch (kind) {
    case Kuuchouki:
    case Chamber:
    case Suikomiguchi:
    case Fukidashiguchi:
    case Duct:
    case Magari:
    case Bunki:
    case KyokubuTeikou: return true;
    default: return false;
    }
}
} // namespace Syurui

// MagariSyurui: what stands on a bend point.
namespace MagariSyurui {
inline constexpr int16_t Plain = 0;
inline constexpr int16_t SilentElbow = 1;
inline constexpr int16_t Box = 2;
inline constexpr int16_t Fan = 3;
inline constexpr int16_t InletChamber = 4;
} // namespace MagariSyurui

// BunkiSyurui 4: a box on the branch point (0..3 follow the flow).
inline constexpr int16_t BunkiSyuruiBox = 4;
// KyokubuTeikouSyurui 7: a fan on a straight run.
inline constexpr int16_t KyokubuTeikouSyuruiFan = 7;

// The most objects a drawing holds, all kinds together.
inline constexpr int32_t MaxObjectCount = 32400;
// Parked row numbers: the rows of objects off the route.
inline constexpr int16_t FirstParkedMeisai = 301;
inline constexpr int16_t LastParkedMeisai = 32700;

// HitCode values.
namespace HitCode {
inline constexpr int16_t None = 0;
inline constexpr int16_t SharedEnd = 1; // an end of each coincides
inline constexpr int16_t EndOfSecond = 2;
inline constexpr int16_t EndOfFirst = 4;
inline constexpr int16_t Cross = 8;
inline constexpr int16_t Overlap = 16;
} // namespace HitCode

// ---- points -----------------------------------------------------------------

// A point in drawing coordinates (one lattice column is 14 units, Y grows
// downwards).
struct ZahyouPoint
{
    float X = 0;
    float Y = 0;
    bool operator==(const ZahyouPoint &) const = default;
};

// A lattice point: column and row index.
struct GridPoint
{
    int16_t X = 0;
    int16_t Y = 0;
    bool operator==(const GridPoint &) const = default;
};

// ---- object records -----------------------------------------------------------

// Kind 1, the air-handling unit: an isometric box. Point(0) is the front
// corner, Point(1)..Point(6) the outline clockwise from the top, Point(7) an
// eighth corner kept with the box.
struct ObjKuuchouki
{
    int16_t ObjectID = 0;
    bool Selected = false;
    std::array<ZahyouPoint, 8> Point{};
    int16_t MeisaiBangou = 0;
    bool operator==(const ObjKuuchouki &) const = default;
};

// Kind 2, a chamber: a box with three rows.
struct ObjChamber
{
    int16_t ObjectID = 0;
    bool Selected = false;
    std::array<ZahyouPoint, 8> Point{};
    bool LiningFlg = false;
    int16_t BoxCalcProcessID = 0;
    int16_t InnerChamberThicknessID = 0;
    int16_t DuctCount = 0;
    std::array<int16_t, 3> MeisaiBangou{};
    bool operator==(const ObjChamber &) const = default;
};

// Kinds 3 and 4, inlet and outlet at a duct end.
struct ObjTerminal
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int16_t GridX = 0, GridY = 0;
    int16_t Direction = 0;
    int16_t KyokubuTeikouBangou = 0; // derived: the type of its row
    int16_t RoundFlg = 0;            // derived: 1 on a round duct
    int16_t MeisaiBangou = 0;
    bool operator==(const ObjTerminal &) const = default;
};

// Kind 5, a straight duct, left end first (upper end first on one column).
struct ObjDuct
{
    int16_t ObjectID = 0;
    bool Selected = false;
    int16_t KeiroMark = 0; // the route search's visit mark
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int16_t RoundFlg = 0;     // derived: 1 for a round duct
    bool CompleteFlg = false; // derived: its row has length, air volume and size
    int16_t MeisaiBangou = 0;
    bool operator==(const ObjDuct &) const = default;
};

// Kinds 6 and 7, flange and omission mark at a duct end.
struct ObjEndMark
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int16_t GridX = 0, GridY = 0;
    int16_t Direction = 0;
    bool operator==(const ObjEndMark &) const = default;
};

// Kind 8, a bend point; may carry a silencer elbow, a box, a fan or an inlet
// chamber (MagariSyurui).
struct ObjMagari
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    int16_t GridX = 0, GridY = 0;
    std::array<int16_t, 2> Direction{};
    int16_t MagariSyurui = 0;
    int16_t MeisaiBangou = 0;
    std::array<int16_t, 3> BoxMeisaiBangou{};
    int16_t BoxCalcProcessID = 0;
    int16_t InnerChamberThicknessID = 0;
    bool operator==(const ObjMagari &) const = default;
};

// Kind 9, a branch or merge point; BunkiSyurui 4 carries a box.
struct ObjBunki
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    int16_t GridX = 0, GridY = 0;
    int16_t BunkiSyurui = 0;
    int16_t MeisaiBangou = 0;
    std::array<int16_t, 3> BoxMeisaiBangou{};
    int16_t BoxCalcProcessID = 0;
    int16_t InnerChamberThicknessID = 0;
    bool operator==(const ObjBunki &) const = default;
};

// Kind 10, a fitting on a straight run.
struct ObjKyokubuTeikou
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    int16_t GridX = 0, GridY = 0;
    int16_t Direction = 0;
    int16_t KyokubuTeikouSyurui = 0;
    int16_t MeisaiBangou = 0;
    bool operator==(const ObjKyokubuTeikou &) const = default;
};

// Kind 11, the dimension label of another object.
struct ObjSunpou
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int16_t TargetSyurui = 0;
    int16_t TargetObjectID = 0;
    float TextLeft = 0, TextTop = 0, TextRight = 0, TextBottom = 0; // written by the renderer
    QString Text1;                                                   // derived
    QString Text2;                                                   // derived
    bool operator==(const ObjSunpou &) const = default;
};

// Kind 12, a section mark; Left = Top = -1 until the renderer places it.
struct ObjKukanKigou
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    int16_t GridX = 0, GridY = 0;
    float TextX = 0, TextY = 0;
    int16_t KigouBangou = 0;
    bool operator==(const ObjKukanKigou &) const = default;
};

// Kind 13, the crossing of two ducts that are not joined.
struct ObjKousa
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    int16_t GridX = 0, GridY = 0;
    std::array<int16_t, 2> LineDirection{};
    bool operator==(const ObjKousa &) const = default;
};

// Kind 14, a general line.
struct ObjIppanSen
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool operator==(const ObjIppanSen &) const = default;
};

// Kind 15, a free text of at most 40 bytes.
struct ObjText
{
    int16_t ObjectID = 0;
    bool Selected = false;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    QString Text;
    bool operator==(const ObjText &) const = default;
};

// An entry of the route: an object by kind and id.
struct KeiroItem
{
    int16_t ObjectSyurui = 0;
    int16_t ObjectID = 0;
    bool operator==(const KeiroItem &) const = default;
};

// One hit of a hit test.
struct HitObject
{
    int16_t ObjectSyurui = 0;
    int16_t ObjectID = 0;
    int16_t HitCode = 0;
    bool HeikouFlg = false;
    int16_t GridX = 0;
    int16_t GridY = 0;
    bool operator==(const HitObject &) const = default;
};

// The extent of all objects (GetObjectRange).
struct ObjectRangeType
{
    float PaperWidth = 0;
    float PaperHeight = 0;
    int16_t GridLineCnt = 0;
    int16_t GridLineCntY = 0;
    int16_t MinGridX = 0, MinGridY = 0, MaxGridX = 0, MaxGridY = 0;
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool ExistFlg = false;
    bool operator==(const ObjectRangeType &) const = default;
};

// Whether a bend or branch point holds three rows in BoxMeisaiBangou, its own
// row being the first: a box, or an inlet chamber on a bend. Such a point's
// rows are numbered, parked, typed and edited together, as a chamber's are.
inline bool CarriesBoxRows(const ObjMagari &o)
{
    return o.MagariSyurui == MagariSyurui::Box || o.MagariSyurui == MagariSyurui::InletChamber;
}
inline bool CarriesBoxRows(const ObjBunki &o)
{
    return o.BunkiSyurui == BunkiSyuruiBox;
}

// ---- arrays -------------------------------------------------------------------

// A 1-based array: element 0 always exists and is never an object; the count
// is the upper bound. Appending grows it by one empty element, removing moves
// the later elements down.
template <class T>
class VbArray
{
public:
    VbArray() : m_items(1) {}
    // 32-bit, so that a loop up to it ends for any size.
    int32_t UBound() const { return int32_t(m_items.size() - 1); }
    bool empty() const { return m_items.size() == 1; }
    T &operator[](int32_t i) { return m_items[size_t(i)]; }
    const T &operator[](int32_t i) const { return m_items[size_t(i)]; }
    T &Append()
    {
        m_items.emplace_back();
        return m_items.back();
    }
    void Append(const T &value) { m_items.push_back(value); }
    T &Last() { return m_items.back(); }
    const T &Last() const { return m_items.back(); }
    // Removes element i (1..UBound); the later ones move down by one.
    void RemoveAt(int32_t i) { m_items.erase(m_items.begin() + i); }
    // Back to the empty element 0 alone.
    void Clear() { m_items.assign(1, T{}); }
    // Elements 1..UBound.
    auto begin() { return m_items.begin() + 1; }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin() + 1; }
    auto end() const { return m_items.end(); }
    void reserve(size_t n) { m_items.reserve(n + 1); }
    bool operator==(const VbArray &) const = default;

private:
    std::vector<T> m_items;
};

// ---- the store ------------------------------------------------------------------

// Every process-wide variable of the drawing, with its start value.
struct CanvasState
{
    int16_t TwipsPerPixelX = 15;
    int16_t TwipsPerPixelY = 15;
    // The page in drawing units, and its lattice (SetPaperLayout).
    float PaperWidth = 0;
    float PaperHeight = 0;
    int16_t ZoomLevel = 0;
    bool ScaleYLongMode = false; // True portrait, False landscape
    int16_t GridLineCnt = 75;    // the last column index
    int16_t GridLineCntY = 0;    // the last row index
    float GridPitchY = float(14.0 / std::sqrt(3.0));
    float OriginX = 0, OriginY = 0, LimitX = 0, LimitY = 0;
    ObjectRangeType ObjectRange;
    int16_t CurrentToolType = 0;
    bool QuickDrawFlg = false;
    // Drawing colours by role 1..9.
    LineColorArray LineColor = DefaultLineColors();
    // Section marks.
    int16_t KigouMaxBangou = 0;
    int16_t KigouStrLen = 26;
    bool KigouDispFlg = true;
    int16_t KigouStrMode = 1;
    // The objects, one array per kind.
    VbArray<ObjKuuchouki> gKuuchouki;
    VbArray<ObjChamber> gChamber;
    VbArray<ObjTerminal> gSuikomiguchi;
    VbArray<ObjTerminal> gFukidashiguchi;
    VbArray<ObjDuct> gDuct;
    VbArray<ObjEndMark> gFlange;
    VbArray<ObjEndMark> gSyouryaku;
    VbArray<ObjMagari> gMagari;
    VbArray<ObjBunki> gBunki;
    VbArray<ObjKyokubuTeikou> gKyokubuTeikou;
    VbArray<ObjSunpou> gSunpou;
    VbArray<ObjKukanKigou> gKukanKigou;
    VbArray<ObjKousa> gKousa;
    VbArray<ObjIppanSen> gIppanSen;
    VbArray<ObjText> gText;
    int16_t FanCount = 0;
    // The route and the rows the objects own.
    VbArray<KeiroItem> Keiro;
    VbArray<int16_t> MeisaiBangouList;
    // Set when a load failed part-way: the store still holds the drawing
    // shown before, which must not be saved as the system that failed.
    bool SaveBlocked = false;

    static LineColorArray DefaultLineColors();
    bool operator==(const CanvasState &) const = default;
};

inline CanvasState State;

// The store's variables under their own names.
inline int16_t &TwipsPerPixelX = State.TwipsPerPixelX;
inline int16_t &TwipsPerPixelY = State.TwipsPerPixelY;
inline float &PaperWidth = State.PaperWidth;
inline float &PaperHeight = State.PaperHeight;
inline int16_t &ZoomLevel = State.ZoomLevel;
inline bool &ScaleYLongMode = State.ScaleYLongMode;
inline int16_t &GridLineCnt = State.GridLineCnt;
inline int16_t &GridLineCntY = State.GridLineCntY;
inline float &GridPitchY = State.GridPitchY;
inline float &OriginX = State.OriginX;
inline float &OriginY = State.OriginY;
inline float &LimitX = State.LimitX;
inline float &LimitY = State.LimitY;
inline ObjectRangeType &ObjectRange = State.ObjectRange;
inline int16_t &CurrentToolType = State.CurrentToolType;
inline bool &QuickDrawFlg = State.QuickDrawFlg;
inline LineColorArray &LineColor = State.LineColor;
inline int16_t &KigouMaxBangou = State.KigouMaxBangou;
inline int16_t &KigouStrLen = State.KigouStrLen;
inline bool &KigouDispFlg = State.KigouDispFlg;
inline int16_t &KigouStrMode = State.KigouStrMode;
inline VbArray<ObjKuuchouki> &gKuuchouki = State.gKuuchouki;
inline VbArray<ObjChamber> &gChamber = State.gChamber;
inline VbArray<ObjTerminal> &gSuikomiguchi = State.gSuikomiguchi;
inline VbArray<ObjTerminal> &gFukidashiguchi = State.gFukidashiguchi;
inline VbArray<ObjDuct> &gDuct = State.gDuct;
inline VbArray<ObjEndMark> &gFlange = State.gFlange;
inline VbArray<ObjEndMark> &gSyouryaku = State.gSyouryaku;
inline VbArray<ObjMagari> &gMagari = State.gMagari;
inline VbArray<ObjBunki> &gBunki = State.gBunki;
inline VbArray<ObjKyokubuTeikou> &gKyokubuTeikou = State.gKyokubuTeikou;
inline VbArray<ObjSunpou> &gSunpou = State.gSunpou;
inline VbArray<ObjKukanKigou> &gKukanKigou = State.gKukanKigou;
inline VbArray<ObjKousa> &gKousa = State.gKousa;
inline VbArray<ObjIppanSen> &gIppanSen = State.gIppanSen;
inline VbArray<ObjText> &gText = State.gText;
inline int16_t &FanCount = State.FanCount;
inline VbArray<KeiroItem> &Keiro = State.Keiro;
inline VbArray<int16_t> &MeisaiBangouList = State.MeisaiBangouList;

// Puts every variable of the store back to its start value, the limits of
// the column count included.
void ResetCanvasState();
// The program-start settings of the drawing from the settings file: the
// column count (brought into the landscape limits) and the colours.
void LoadCanvasOption(const clsINIFile &ini);
// The limits of the column count for the orientation, and setting them.
struct GridLineCntRange
{
    int16_t Min;
    int16_t Max;
};
GridLineCntRange GridLineCntLimits(bool portrait);
void SetGridLineCntLimits(bool portrait);

// Calls fn(array) for one kind's array of `state` (a CanvasState, const or
// not; nothing for a kind outside 1..15); fn is a generic lambda.
template <class S, class Fn>
void ForKindOf(S &state, int16_t kind, Fn &&fn)
{
    switch (kind) {
    case Syurui::Kuuchouki: fn(state.gKuuchouki); break;
    case Syurui::Chamber: fn(state.gChamber); break;
    case Syurui::Suikomiguchi: fn(state.gSuikomiguchi); break;
    case Syurui::Fukidashiguchi: fn(state.gFukidashiguchi); break;
    case Syurui::Duct: fn(state.gDuct); break;
    case Syurui::Flange: fn(state.gFlange); break;
    case Syurui::Syouryaku: fn(state.gSyouryaku); break;
    case Syurui::Magari: fn(state.gMagari); break;
    case Syurui::Bunki: fn(state.gBunki); break;
    case Syurui::KyokubuTeikou: fn(state.gKyokubuTeikou); break;
    case Syurui::Sunpou: fn(state.gSunpou); break;
    case Syurui::KukanKigou: fn(state.gKukanKigou); break;
    case Syurui::Kousa: fn(state.gKousa); break;
    case Syurui::IppanSen: fn(state.gIppanSen); break;
    case Syurui::Text: fn(state.gText); break;
    default: break;
    }
}

// The same for the store.
template <class Fn>
void ForKind(int16_t kind, Fn &&fn)
{
    ForKindOf(State, kind, fn);
}

// ---- store operations --------------------------------------------------------------

int32_t GetObjectCount();
// The array index of the object of that kind and id; 0 when none.
int16_t GetObjectIndex(int16_t kind, int16_t ObjectID);
// The smallest id not used in the kind; 0 for a kind outside 1..15.
int16_t GetNewObjectID(int16_t kind);
// Empties the drawing: arrays, route, rows, fan count and section-mark settings.
void ClearAisomeZu();
// Takes the selection mark off every object of every kind.
void ClearSelected();
// Fitting types 60..63 are box types.
bool IsBoxKyokubuTeikou(int32_t typeNumber);

// ---- lattice (axis "X" or "Y") -----------------------------------------------------

float GetGridZahyou(const QString &axis, int16_t index, bool unbounded);
int16_t GetGridNo(const QString &axis, float coordinate, bool unbounded);
// The LineDirection code: 3 same column (or same point), 1 second point
// higher, 2 second point lower, 4 same row.
int16_t GetDirection(GridPoint P1, GridPoint P2);
int16_t GetDirectionF(ZahyouPoint P1, ZahyouPoint P2);
// The LineDirection of a duct by index (>= 1) or else by ObjectID; 0 when
// both are below 1.
int16_t GetDuctDirection(int16_t index, int16_t ObjectID);
// The lattice point of drawing coordinates, unbounded.
GridPoint ToGridPoint(float x, float y);

// ---- page --------------------------------------------------------------------------

void SetPaperLayout();
void GetObjectRange();

// ---- rows owned by the drawing -----------------------------------------------------

bool AddMeisaiBangou(int16_t K, int16_t MeisaiBangou, bool ClearFlg);
bool DeleteMeisaiBangou(int16_t K, int16_t MeisaiBangou, bool DeleteFlg);
// The first parked number that no object owns and system K's row index does
// not hold; 0 when none is left.
int16_t GetFreeMeisaiBangou(int16_t K);
// The lowest `count` such numbers, ascending; fewer when not that many are left.
std::vector<int16_t> FreeMeisaiBangou(int16_t K, int32_t count);
bool IsDuctDataComplete(int16_t index);
// The row numbers an object holds and registers (numbers <= 0 left out).
std::vector<int16_t> ObjectMeisaiBangou(int16_t kind, int16_t index);

// ---- route and section marks -------------------------------------------------------

void ClearKeiro();
bool IsKeiroObject(int16_t kind, int16_t ObjectID);
void RenumberKukanKigou();
QString GetKigouStr(int16_t number);

// ---- adding --------------------------------------------------------------------------

bool AddObject(int16_t kind);
// Whether `objects` more objects owning `rows` more rows fit into the drawing;
// when not, the reason is shown as AddObject shows it and nothing changes.
bool RoomForObjects(int32_t objects, int32_t rows);

// ---- geometry -------------------------------------------------------------------------

int16_t CrossLine(GridPoint A1, GridPoint A2, GridPoint B1, GridPoint B2, GridPoint &hit, bool &HeikouFlg);
int16_t CrossLineF(ZahyouPoint A1, ZahyouPoint A2, ZahyouPoint B1, ZahyouPoint B2, ZahyouPoint &hit,
                   bool &HeikouFlg);
int16_t PtOnLine(GridPoint P, GridPoint A1, GridPoint A2, GridPoint &hit);
ZahyouPoint GetNearestPointOnLine(ZahyouPoint A1, ZahyouPoint A2, ZahyouPoint P);
bool PtInPolygon(GridPoint P, const std::vector<GridPoint> &vertices);

// The user scale of a picture surface: the drawing coordinates of its top
// left corner and its pixels per drawing unit.
struct PictureScale
{
    float ScaleLeft = 0;
    float ScaleTop = 0;
    double PixelsPerUnitX = 1;
    double PixelsPerUnitY = 1;
};
// Whether P lies inside the polygon, both taken to the surface's pixels.
bool PtInPolygonPixel(const PictureScale &surface, ZahyouPoint P, const std::vector<ZahyouPoint> &vertices);

// ---- hit tests -------------------------------------------------------------------------

// Replaces list by the hits of the segment (X1, Y1)-(X2, Y2) (a point when
// both ends are equal) against one kind, or all kinds for 0; list[0] is a
// placeholder, the hits are 1..UBound, sorted.
void GetHitObjects(int16_t kind, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, VbArray<HitObject> &list);
bool IsKeiroCrossed(GridPoint P1, GridPoint P2);

// ---- boxes -----------------------------------------------------------------------------

// Whether a lattice segment (a point when its ends are equal) meets the
// unit or a chamber: on its outline or inside it.
bool SegmentInBox(GridPoint S, GridPoint E);
bool IsPointOnBoxFace(GridPoint P, int16_t face, bool chamber, int16_t boxIndex);
int16_t GetDuctBoxRelation(GridPoint &P1, GridPoint &P2, bool chamber, int16_t boxIndex, GridPoint &endPoint);
bool CheckDuctBoxConnection(GridPoint &P1, GridPoint &P2, bool &touchesChamber);
int16_t GetChamberDuctCount(int16_t chamberIndex);
bool IsBoxOverlapped();
bool CheckBoxPlace();

// ---- stored records ----------------------------------------------------------------------

// The stored records of the drawing held, in the order they are saved.
QVector<AisomeZuRecord> MakeAisomeZuRecords(int32_t dataSize);
// The same records with what the renderer writes back from the view left out
// (the rectangles of symbols and crossings, the extent and letter place of
// section marks, the extent of free texts): two drawings whose records agree
// here differ only in the zoom and font they were last painted with.
QVector<AisomeZuRecord> MakeAisomeZuRecordsWithoutView(int32_t dataSize);
// The fields of an object that a paint writes back from the view (the
// rectangles of symbols and crossings, the extent and letter place of
// section marks, the extent of free texts) put to one value; the others, a
// section mark's and a free text's place among them, are the user's.
template <class T> void ClearView(T &o)
{
    if constexpr (std::is_same_v<T, ObjTerminal> || std::is_same_v<T, ObjEndMark>)
        o.X1 = o.Y1 = o.X2 = o.Y2 = 0;
    else if constexpr (std::is_same_v<T, ObjMagari> || std::is_same_v<T, ObjBunki> ||
                       std::is_same_v<T, ObjKyokubuTeikou> || std::is_same_v<T, ObjKousa>)
        o.Left = o.Top = o.Right = o.Bottom = 0;
    else if constexpr (std::is_same_v<T, ObjKukanKigou>)
        o.Right = o.Bottom = o.TextX = o.TextY = 0; // its place (Left, Top) is the user's
    else if constexpr (std::is_same_v<T, ObjText>)
        o.Right = o.Bottom = 0;
}
// What changed in the stored records of the drawing held since `before`, the
// store as it was when its drawing was stored: the records to write (an
// object's when what it stores changed) and the (kind, id) of the records to
// delete. Stored is false when nothing changed that the drawing stores, apart
// from what a paint writes back from the view: such a drawing is not stored
// again. None when the objects cannot tell it (the page or a setting
// differs, an id repeats, too many objects): the whole drawing is compared.
struct RecordChanges
{
    QVector<AisomeZuRecord> Changed;
    std::vector<std::pair<int32_t, int32_t>> Removed;
    bool Stored = false;
};
std::optional<RecordChanges> ChangesSince(const CanvasState &before, int32_t dataSize);
// Stores those changes as system K's, as StoreAisomeZu stores the whole.
void StoreAisomeZuChanges(int16_t K, const RecordChanges &changes);
// Saves the drawing as system K's records and brings the section letters of
// its rows up to date, in one transaction. False when nothing was saved: the
// save failed (reported, the stored drawing unchanged) or the store holds a
// drawing whose load failed.
bool SaveAisomeZu(int16_t K, bool Interactive);
// The same inside the caller's transaction, without progress or messages,
// writing only the records that differ from `stored`, system K's records as
// stored (none: they are read). Raises what fails (error 321 with the reason
// for a drawing that would not load back), and the caller's rollback then
// undoes what was written. The records now stored.
QVector<AisomeZuRecord> StoreAisomeZu(int16_t K, const QVector<AisomeZuRecord> *stored);
// Replaces the store by system K's stored drawing. Records that do not read
// exactly as the saver writes them are not loaded. A load that fails leaves
// the store and the records as they were, blocks saving until a load
// succeeds, and throws a VbError whose description tells the user which
// system's drawing could not be loaded, why, and that it was not changed.
void LoadAisomeZu(int16_t K, bool Interactive);
// After a failed load the caller shows again the system whose drawing the
// store kept; that drawing may be saved again.
void KeepShownDrawing();

// ---- deleting ----------------------------------------------------------------------------

void DeleteObject(int16_t kind, int16_t ObjectID);
bool DeleteSelectObject();

} // namespace modCanvas
