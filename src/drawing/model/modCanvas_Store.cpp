// The store's start values and its elementary operations: counting, finding
// an object by kind and id, the next free id, clearing.
#include "drawing/model/modCanvas.h"

namespace modCanvas {

LineColorArray CanvasState::DefaultLineColors()
{
    LineColorArray colors{};
    for (int32_t n = 1; n <= 9; ++n)
        colors[size_t(n)] = clsINIFile::DefaultLineColor(n);
    return colors;
}

GridLineCntRange GridLineCntLimits(bool portrait)
{
    return portrait ? GridLineCntRange{20, 100} : GridLineCntRange{30, 150};
}

void SetGridLineCntLimits(bool portrait)
{
    const GridLineCntRange limits = GridLineCntLimits(portrait);
    GridLineCntMin = limits.Min;
    GridLineCntMax = limits.Max;
}

void ResetCanvasState()
{
    State = CanvasState{};
    SetGridLineCntLimits(false);
}

void LoadCanvasOption(const clsINIFile &ini)
{
    SetGridLineCntLimits(ScaleYLongMode);
    const int32_t count = ini.GridLineCnt();
    GridLineCnt = (count < GridLineCntMin || count > GridLineCntMax) ? GridLineCntMax : int16_t(count);
    ini.LoadLineColor(LineColor);
}

int32_t GetObjectCount()
{
    int32_t count = 0;
    for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
        ForKind(kind, [&](auto &array) { count += array.UBound(); });
    return count;
}

int16_t GetObjectIndex(int16_t kind, int16_t ObjectID)
{
    int16_t found = 0;
    ForKind(kind, [&](auto &array) {
        for (int32_t i = 1; i <= array.UBound(); ++i)
            if (array[i].ObjectID == ObjectID) {
                found = i;
                return;
            }
    });
    return found;
}

int16_t GetNewObjectID(int16_t kind)
{
    int16_t id = 0;
    ForKind(kind, [&](auto &array) {
        // The smallest id not in use: mark the ids 1..count+1 that occur.
        const int32_t n = array.UBound();
        std::vector<bool> used(size_t(n) + 2, false);
        for (const auto &o : array)
            if (o.ObjectID >= 1 && o.ObjectID <= n + 1)
                used[size_t(o.ObjectID)] = true;
        int32_t candidate = 1;
        while (used[size_t(candidate)])
            ++candidate;
        id = int16_t(candidate);
    });
    return id;
}

void ClearAisomeZu()
{
    for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
        ForKind(kind, [](auto &array) { array.Clear(); });
    Keiro.Clear();
    MeisaiBangouList.Clear();
    FanCount = 0;
    KigouMaxBangou = 0;
    KigouStrLen = 26;
    KigouDispFlg = true;
    KigouStrMode = 1;
}

void ClearSelected()
{
    for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
        ForKind(kind, [](auto &array) {
            for (auto &o : array)
                o.Selected = false;
        });
}

bool IsBoxKyokubuTeikou(int32_t typeNumber)
{
    return typeNumber >= 60 && typeNumber <= 63;
}

QVector<AisomeZuRecord> MakeAisomeZuRecordsWithoutView(int32_t dataSize)
{
    // Every field that a paint derives from the others and the view is put
    // to one value on a copy of the store, whose records are then made.
    const CanvasState shown = State;
    for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
        ForKind(kind, [](auto &array) {
            for (auto &o : array)
                ClearView(o);
        });
    QVector<AisomeZuRecord> records = MakeAisomeZuRecords(dataSize);
    State = shown;
    return records;
}

} // namespace modCanvas
