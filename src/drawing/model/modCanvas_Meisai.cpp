// The detail rows the drawing's objects own: the registry of their numbers,
// the free parked number for a new row, and whether a duct's row is complete.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_p.h"

#include "project/clsBukkenData.h"

#include <algorithm>

namespace modCanvas {

namespace {

int32_t findMeisai(int16_t MeisaiBangou)
{
    for (int32_t i = 1; i <= MeisaiBangouList.UBound(); ++i)
        if (MeisaiBangouList[i] == MeisaiBangou)
            return i;
    return 0;
}

} // namespace

bool AddMeisaiBangou(int16_t K, int16_t MeisaiBangou, bool ClearFlg)
{
    // Row numbers start at 1; 0 and the -1 of an unused chamber row name no row.
    if (MeisaiBangou <= 0 || findMeisai(MeisaiBangou) != 0)
        return false;
    MeisaiBangouList.Append(MeisaiBangou);
    if (ClearFlg) {
        clsBukkenData &b = Host().Bukken();
        b.EnsureMeisai(K, MeisaiBangou, QString(), QString());
        for (int32_t j = 0; j <= 3; ++j)
            for (int32_t i = 0; i <= 3; ++i)
                b.setKyokubuTeikouNyuuryokuchi(K, MeisaiBangou, j, i, -1.0);
    }
    return true;
}

bool DeleteMeisaiBangou(int16_t K, int16_t MeisaiBangou, bool DeleteFlg)
{
    if (MeisaiBangou <= 0)
        return false;
    const int32_t at = findMeisai(MeisaiBangou);
    if (at == 0)
        return false;
    MeisaiBangouList.RemoveAt(at);
    if (DeleteFlg) {
        clsBukkenData &b = Host().Bukken();
        b.DeleteMeisai(K, MeisaiBangou);
        b.SetMeisaiRecNum(K, MeisaiBangou, 0);
    }
    return true;
}

namespace detail {

int32_t freeParkedCount()
{
    int32_t used = 0;
    for (int16_t n : MeisaiBangouList)
        if (n >= FirstParkedMeisai && n <= LastParkedMeisai)
            ++used;
    return (LastParkedMeisai - FirstParkedMeisai + 1) - used;
}

} // namespace detail

int16_t GetFreeMeisaiBangou()
{
    std::vector<bool> used(size_t(LastParkedMeisai - FirstParkedMeisai + 1), false);
    for (int16_t n : MeisaiBangouList)
        if (n >= FirstParkedMeisai && n <= LastParkedMeisai)
            used[size_t(n - FirstParkedMeisai)] = true;
    const auto free = std::find(used.begin(), used.end(), false);
    return free == used.end() ? 0 : int16_t(FirstParkedMeisai + (free - used.begin()));
}

bool IsDuctDataComplete(int16_t index)
{
    return detail::ductDataComplete(Host().CurrentKeitou(), index);
}

bool detail::ductDataComplete(int16_t K, int16_t index)
{
    clsBukkenData &b = Host().Bukken();
    const ObjDuct &d = gDuct[index];
    const int32_t M = d.MeisaiBangou;
    if (b.Kancyou(K, M) <= 0 || b.Fuuryou(K, M) <= 0)
        return false;
    if (d.RoundFlg == 1)
        return b.DakutoSunpou_Cyokkei(K, M) > 0;
    return b.DakutoSunpou_Haba(K, M) > 0 && b.DakutoSunpou_Takasa(K, M) > 0;
}

std::vector<int16_t> ObjectMeisaiBangou(int16_t kind, int16_t index)
{
    std::vector<int16_t> rows;
    auto add = [&](int16_t n) {
        if (n > 0 && std::find(rows.begin(), rows.end(), n) == rows.end())
            rows.push_back(n);
    };
    // A box or an inlet chamber on a point holds the point's own row and two
    // more; all three belong to it.
    auto addPoint = [&](const auto &o) {
        add(o.MeisaiBangou);
        if (CarriesBoxRows(o))
            for (int16_t n : o.BoxMeisaiBangou)
                add(n);
    };
    switch (kind) {
    case Syurui::Kuuchouki: add(gKuuchouki[index].MeisaiBangou); break;
    case Syurui::Chamber:
        for (int16_t n : gChamber[index].MeisaiBangou)
            add(n);
        break;
    case Syurui::Suikomiguchi: add(gSuikomiguchi[index].MeisaiBangou); break;
    case Syurui::Fukidashiguchi: add(gFukidashiguchi[index].MeisaiBangou); break;
    case Syurui::Duct: add(gDuct[index].MeisaiBangou); break;
    case Syurui::Magari: addPoint(gMagari[index]); break;
    case Syurui::Bunki: addPoint(gBunki[index]); break;
    case Syurui::KyokubuTeikou: add(gKyokubuTeikou[index].MeisaiBangou); break;
    default: break;
    }
    return rows;
}

} // namespace modCanvas
