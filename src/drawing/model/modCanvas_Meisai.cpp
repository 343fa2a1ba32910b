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

namespace {

// Calls visit(n) for each parked number of system K that is free, lowest
// first, until it answers false. A number is free when no object of the
// drawing owns it and the system's row index holds no row there: a row typed
// into the table that the route moved above the visible rows keeps its
// number, and handing that number out would point it at another row.
template <class Visit>
void eachFreeParked(int16_t K, Visit &&visit)
{
    std::vector<bool> owned(size_t(LastParkedMeisai - FirstParkedMeisai + 1), false);
    for (int16_t n : MeisaiBangouList)
        if (n >= FirstParkedMeisai && n <= LastParkedMeisai)
            owned[size_t(n - FirstParkedMeisai)] = true;
    clsBukkenData &b = Host().Bukken();
    for (int32_t n = FirstParkedMeisai; n <= LastParkedMeisai; ++n)
        if (!owned[size_t(n - FirstParkedMeisai)] && b.MeisaiRecNum(K, n) == 0 && !visit(int16_t(n)))
            return;
}

} // namespace

bool detail::roomForRows(int16_t K, int32_t rows)
{
    if (rows <= 0)
        return true;
    // Every row now in the visible range may have to be parked later (the
    // route cleared, a typed row moved behind the route): the numbers for
    // that stay free, so that those moves never run out.
    clsBukkenData &b = Host().Bukken();
    int32_t needed = rows;
    for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M)
        if (b.MeisaiRecNum(K, M) != 0)
            ++needed;
    int32_t found = 0;
    eachFreeParked(K, [&](int16_t) { return ++found < needed; });
    return found >= needed;
}

std::vector<int16_t> FreeMeisaiBangou(int16_t K, int32_t count)
{
    std::vector<int16_t> numbers;
    if (count <= 0)
        return numbers;
    eachFreeParked(K, [&](int16_t n) {
        numbers.push_back(n);
        return int32_t(numbers.size()) < count;
    });
    return numbers;
}

int16_t GetFreeMeisaiBangou(int16_t K)
{
    const std::vector<int16_t> numbers = FreeMeisaiBangou(K, 1);
    return numbers.empty() ? int16_t(0) : numbers.front();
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
