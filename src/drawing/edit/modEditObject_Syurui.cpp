// The fitting types of the rows a drawing object owns: a type of the object's
// category for most objects, fixed box types for chambers and boxes.
#include "drawing/edit/modEditObject.h"

#include "project/clsBukkenData.h"

namespace modEditObject {

using namespace modCanvas;

namespace {

// Categories of the type table.
namespace Bunrui {
inline constexpr int16_t Duct = 1;
inline constexpr int16_t Magari = 2;
inline constexpr int16_t SilentElbow = 4;
inline constexpr int16_t Kakudai = 7;
inline constexpr int16_t Syukusyou = 8;
inline constexpr int16_t Henkei = 9;
inline constexpr int16_t BunkiStraight = 10;
inline constexpr int16_t BunkiSide = 11;
inline constexpr int16_t GouryuuStraight = 12;
inline constexpr int16_t GouryuuSide = 13;
inline constexpr int16_t SilentCell = 14;
inline constexpr int16_t Damper = 15;
inline constexpr int16_t Orifice = 16;
inline constexpr int16_t Suikomiguchi = 17;
inline constexpr int16_t Fukidashiguchi = 18;
inline constexpr int16_t Kuuchouki = 19;
inline constexpr int16_t Fan = 20;
inline constexpr int16_t User = 22;
} // namespace Bunrui

// The first user kind.
inline constexpr int32_t FirstUserKind = 201;
// The outlet type of outlets facing sideways.
inline constexpr int32_t SideOutletType = 87;

// Writes fixed type t into row M: its name, and duct material 1.
void setFixedType(clsBukkenData &b, int16_t K, int16_t M, int32_t t)
{
    if (M <= 0)
        return;
    b.setKyokubuTeikouBangou(K, M, t);
    b.setKyokubuTeikouMeisyou(K, M, t == 0 ? QString() : b.SyuruiMeisyou(t));
    b.setDakutoZaishituBangou(K, M, 1);
    b.setDakutoZaishituMeisyou(K, M, b.ZaishituMeisyou(1));
}

void setFixedTypes(clsBukkenData &b, int16_t K, const std::array<int16_t, 3> &rows, std::array<int32_t, 3> types)
{
    for (size_t j = 0; j < 3; ++j)
        setFixedType(b, K, rows[j], types[j]);
}

// The types of a chamber's or box's three rows for its calculation method;
// oneRowType is the type of method 0, twoDirections picks the middle row of
// method 2.
std::array<int32_t, 3> boxTypes(int16_t method, int32_t oneRowType, bool twoDirections)
{
    if (method == 0)
        return {oneRowType, 0, 0};
    if (method == 1)
        return {9, 11, 0};
    return {9, twoDirections ? 20 : 4, 11};
}

} // namespace

bool SetMeisaiShurui(int16_t K, int16_t M, int16_t category)
{
    clsBukkenData &b = Host().Bukken();
    int32_t chosen = 0;
    QString name;
    if (category == Bunrui::User) {
        chosen = FirstUserKind;
        name = b.KikiMeisyou(FirstUserKind);
    } else {
        // A fitting follows the outlet shape of the row before it in the table.
        bool haveShape = false;
        int32_t shape = 0;
        const int32_t count = b.KyokubuTeikouSuu();
        const int32_t P = clsBukkenData::MaeMeisaiBangou(M);
        if (P != 0 && b.MeisaiUmu(K, P)) {
            const int32_t t = b.KyokubuTeikouBangou(K, P);
            if (t >= 1 && t <= count) {
                haveShape = true;
                shape = b.Katachi_Out(t);
            }
        }
        int32_t last = 0;
        for (int32_t t = 1; t <= count; ++t) {
            if (b.Bunrui_ID2(t) != category)
                continue;
            last = t;
            const int32_t out = b.Katachi_Out(t);
            if (!haveShape || out == shape || out == -1) {
                chosen = t;
                break;
            }
        }
        if (chosen == 0)
            chosen = last;
        if (chosen == 0)
            return false;
        name = b.SyuruiMeisyou(chosen);
    }
    b.setKyokubuTeikouBangou(K, M, chosen);
    b.setKyokubuTeikouMeisyou(K, M, name);
    if (chosen != FirstUserKind && b.DakutoZaishituShiteiFlag(chosen)) {
        b.setDakutoZaishituBangou(K, M, 1);
        b.setDakutoZaishituMeisyou(K, M, b.ZaishituMeisyou(1));
    } else {
        b.setDakutoZaishituBangou(K, M, 0);
        b.setDakutoZaishituMeisyou(K, M, QString());
    }
    return true;
}

void SetObjectMeisaiSyurui(int16_t kind, int16_t index)
{
    clsBukkenData &b = Host().Bukken();
    const int16_t K = Host().CurrentKeitou();
    switch (kind) {
    case Syurui::Kuuchouki: SetMeisaiShurui(K, gKuuchouki[index].MeisaiBangou, Bunrui::Kuuchouki); break;
    case Syurui::Chamber: {
        const ObjChamber &o = gChamber[index];
        const bool lined = o.InnerChamberThicknessID != 0;
        const bool two = o.DuctCount > 2;
        const int32_t T = lined ? (two ? 63 : 62) : (two ? 61 : 60);
        setFixedTypes(b, K, o.MeisaiBangou, boxTypes(o.BoxCalcProcessID, T, two));
        break;
    }
    case Syurui::Suikomiguchi: {
        ObjTerminal &o = gSuikomiguchi[index];
        SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::Suikomiguchi);
        o.KyokubuTeikouBangou = int16_t(b.KyokubuTeikouBangou(K, o.MeisaiBangou));
        break;
    }
    case Syurui::Fukidashiguchi: {
        ObjTerminal &o = gFukidashiguchi[index];
        if (o.Direction == 5 || o.Direction == 6) {
            SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::Fukidashiguchi);
            o.KyokubuTeikouBangou = int16_t(b.KyokubuTeikouBangou(K, o.MeisaiBangou));
        } else {
            setFixedType(b, K, o.MeisaiBangou, SideOutletType);
            o.KyokubuTeikouBangou = SideOutletType;
        }
        break;
    }
    case Syurui::Duct: SetMeisaiShurui(K, gDuct[index].MeisaiBangou, Bunrui::Duct); break;
    case Syurui::Magari: {
        const ObjMagari &o = gMagari[index];
        switch (o.MagariSyurui) {
        case MagariSyurui::SilentElbow: SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::SilentElbow); break;
        // An inlet chamber's rows are those of a box with one outlet direction.
        case MagariSyurui::Box:
        case MagariSyurui::InletChamber:
            setFixedTypes(b, K, o.BoxMeisaiBangou,
                          boxTypes(o.BoxCalcProcessID, o.InnerChamberThicknessID != 0 ? 62 : 60, false));
            break;
        case MagariSyurui::Fan: SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::Fan); break;
        default: SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::Magari); break;
        }
        break;
    }
    case Syurui::Bunki: {
        const ObjBunki &o = gBunki[index];
        switch (o.BunkiSyurui) {
        case 0: SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::BunkiStraight); break;
        case 1: SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::BunkiSide); break;
        case 2: SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::GouryuuStraight); break;
        case 3: SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::GouryuuSide); break;
        case BunkiSyuruiBox:
            setFixedTypes(b, K, o.BoxMeisaiBangou,
                          boxTypes(o.BoxCalcProcessID, o.InnerChamberThicknessID != 0 ? 63 : 61, true));
            break;
        default: SetMeisaiShurui(K, o.MeisaiBangou, Bunrui::BunkiSide); break;
        }
        break;
    }
    case Syurui::KyokubuTeikou: {
        static const int16_t categories[] = {Bunrui::User,       Bunrui::Kakudai, Bunrui::Syukusyou,
                                             Bunrui::SilentCell, Bunrui::Damper,  Bunrui::Henkei,
                                             Bunrui::Orifice,    Bunrui::Fan};
        const ObjKyokubuTeikou &o = gKyokubuTeikou[index];
        const int16_t s = o.KyokubuTeikouSyurui;
        SetMeisaiShurui(K, o.MeisaiBangou, s >= 1 && s <= 7 ? categories[s] : Bunrui::User);
        break;
    }
    default: break;
    }
}

} // namespace modEditObject
