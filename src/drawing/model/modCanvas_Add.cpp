// Adding an object while the drawing is edited: under the object limit, with
// a new id, its detail rows at free parked numbers, and the route cleared
// where a new terminal or box may change the flow path.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_p.h"

#include "platform/MsgBoxCall.h"

namespace modCanvas {

namespace {

// How many rows an object of the kind owns from the moment it is added.
int32_t newRowCount(int16_t kind)
{
    switch (kind) {
    case Syurui::Chamber: return 3;
    case Syurui::Kuuchouki:
    case Syurui::Suikomiguchi:
    case Syurui::Fukidashiguchi:
    case Syurui::Duct:
    case Syurui::Magari:
    case Syurui::Bunki:
    case Syurui::KyokubuTeikou: return 1;
    default: return 0;
    }
}

// A fresh parked row for the new object, prepared with its inputs not entered.
int16_t newRow(int16_t K)
{
    const int16_t n = GetFreeMeisaiBangou(K);
    AddMeisaiBangou(K, n, true);
    return n;
}

} // namespace

bool RoomForObjects(int32_t objects, int32_t rows)
{
    if (GetObjectCount() + objects > MaxObjectCount) {
        ui::MsgBox(QStringLiteral("これ以上オブジェクトの追加はできません。"), ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    // Every row must have a number before anything changes: a row stored
    // under the number 0 would belong to no object.
    if (!detail::roomForRows(Host().CurrentKeitou(), rows)) {
        ui::MsgBox(QStringLiteral("空いている明細番号がないため、これ以上オブジェクトの追加はできません。"),
                   ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    return true;
}

bool AddObject(int16_t kind)
{
    const bool known = kind >= Syurui::First && kind <= Syurui::Last;
    if (!RoomForObjects(1, known ? newRowCount(kind) : 0))
        return false;
    const int16_t K = Host().CurrentKeitou();
    if (!known)
        return true;

    const int16_t id = GetNewObjectID(kind);
    switch (kind) {
    case Syurui::Kuuchouki: gKuuchouki.Append().MeisaiBangou = newRow(K); break;
    case Syurui::Chamber: {
        ObjChamber &o = gChamber.Append();
        for (int16_t &n : o.MeisaiBangou)
            n = newRow(K);
        break;
    }
    case Syurui::Suikomiguchi: gSuikomiguchi.Append().MeisaiBangou = newRow(K); break;
    case Syurui::Fukidashiguchi: gFukidashiguchi.Append().MeisaiBangou = newRow(K); break;
    case Syurui::Duct: gDuct.Append().MeisaiBangou = newRow(K); break;
    case Syurui::Magari: gMagari.Append().MeisaiBangou = newRow(K); break;
    case Syurui::Bunki: gBunki.Append().MeisaiBangou = newRow(K); break;
    case Syurui::KyokubuTeikou: gKyokubuTeikou.Append().MeisaiBangou = newRow(K); break;
    default: ForKind(kind, [](auto &array) { array.Append(); }); break;
    }
    ForKind(kind, [&](auto &array) { array.Last().ObjectID = id; });

    if (kind <= Syurui::Fukidashiguchi)
        ClearKeiro();
    return true;
}

} // namespace modCanvas
