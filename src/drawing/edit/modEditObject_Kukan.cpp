// Section marks along the route and the section letters of the route's rows.
#include "drawing/edit/modEditObject.h"

#include "project/clsBukkenData.h"

#include <optional>

namespace modEditObject {

using namespace modCanvas;

namespace {

// The section-mark tool.
inline constexpr int16_t KukanKigouTool = 21;

template <class Box>
GridPoint topVertex(const Box &box)
{
    return ToGridPoint(box.Point[1].X, box.Point[1].Y);
}

// The point of a route element at which a section may end; nothing for a
// duct. automatic: only the points that get a mark automatically.
std::optional<GridPoint> keiroPoint(int16_t kind, int16_t index, bool automatic)
{
    switch (kind) {
    case Syurui::Kuuchouki: return topVertex(gKuuchouki[index]);
    case Syurui::Chamber: return topVertex(gChamber[index]);
    case Syurui::Suikomiguchi: return GridPoint{gSuikomiguchi[index].GridX, gSuikomiguchi[index].GridY};
    case Syurui::Fukidashiguchi: return GridPoint{gFukidashiguchi[index].GridX, gFukidashiguchi[index].GridY};
    case Syurui::Magari:
        if (automatic && gMagari[index].MagariSyurui != MagariSyurui::Fan)
            return std::nullopt;
        return GridPoint{gMagari[index].GridX, gMagari[index].GridY};
    case Syurui::Bunki: return GridPoint{gBunki[index].GridX, gBunki[index].GridY};
    case Syurui::KyokubuTeikou:
        if (automatic && gKyokubuTeikou[index].KyokubuTeikouSyurui != KyokubuTeikouSyuruiFan)
            return std::nullopt;
        return GridPoint{gKyokubuTeikou[index].GridX, gKyokubuTeikou[index].GridY};
    default: return std::nullopt;
    }
}

const ObjKukanKigou *markAt(GridPoint p)
{
    for (const ObjKukanKigou &m : gKukanKigou)
        if (m.GridX == p.X && m.GridY == p.Y)
            return &m;
    return nullptr;
}

// The rows of a route element that carry its section letters.
std::vector<int16_t> sectionRows(int16_t kind, int16_t index)
{
    std::vector<int16_t> rows;
    auto all = [&](const std::array<int16_t, 3> &slots) {
        for (int16_t n : slots)
            if (n != -1)
                rows.push_back(n);
    };
    switch (kind) {
    case Syurui::Chamber: all(gChamber[index].MeisaiBangou); break;
    case Syurui::Magari:
        if (CarriesBoxRows(gMagari[index]))
            all(gMagari[index].BoxMeisaiBangou);
        else
            rows.push_back(gMagari[index].MeisaiBangou);
        break;
    case Syurui::Bunki:
        if (CarriesBoxRows(gBunki[index]))
            all(gBunki[index].BoxMeisaiBangou);
        else
            rows.push_back(gBunki[index].MeisaiBangou);
        break;
    case Syurui::Kuuchouki: rows.push_back(gKuuchouki[index].MeisaiBangou); break;
    case Syurui::Suikomiguchi: rows.push_back(gSuikomiguchi[index].MeisaiBangou); break;
    case Syurui::Fukidashiguchi: rows.push_back(gFukidashiguchi[index].MeisaiBangou); break;
    case Syurui::Duct: rows.push_back(gDuct[index].MeisaiBangou); break;
    case Syurui::KyokubuTeikou: rows.push_back(gKyokubuTeikou[index].MeisaiBangou); break;
    default: break;
    }
    return rows;
}

} // namespace

void HaichiKukanKigouAuto()
{
    CanvasHost &host = Host();
    host.BusyPointer(true);
    host.StatusMessage(QStringLiteral("区間記号を配置しています..."), true);
    host.ProgressShow(Keiro.UBound() + 1);
    gKukanKigou.Clear();
    KigouMaxBangou = 0;
    auto finish = [&] {
        host.ProgressHide();
        host.StatusMessage(QString(), false);
        host.BusyPointer(false);
    };
    if (Keiro.empty()) {
        finish();
        return;
    }
    for (const KeiroItem &item : Keiro) {
        host.ProgressStep();
        const int16_t index = GetObjectIndex(item.ObjectSyurui, item.ObjectID);
        if (index == 0)
            continue;
        const std::optional<GridPoint> p = keiroPoint(item.ObjectSyurui, index, true);
        if (!p || markAt(*p))
            continue;
        if (!AddObject(Syurui::KukanKigou)) {
            finish();
            return;
        }
        ++KigouMaxBangou;
        ObjKukanKigou &m = gKukanKigou.Last();
        m.Left = -1;
        m.Top = -1;
        m.KigouBangou = KigouMaxBangou;
        m.GridX = p->X;
        m.GridY = p->Y;
    }
    host.ProgressStep();
    host.RefreshToolButton();
    CurrentToolType = KukanKigouTool;
    host.ShowCurrentTool();
    finish();
}

void SetKukanMeisai(int16_t K)
{
    if (Keiro.empty() || gKukanKigou.empty())
        return;
    struct Boundary
    {
        int32_t position;
        QString letters;
    };
    const bool bothTerminals = !gSuikomiguchi.empty() && !gFukidashiguchi.empty();
    std::vector<Boundary> boundaries;
    for (int32_t i = 1; i <= Keiro.UBound(); ++i) {
        const KeiroItem &item = Keiro[i];
        const int16_t index = GetObjectIndex(item.ObjectSyurui, item.ObjectID);
        if (index == 0)
            continue;
        const std::optional<GridPoint> p = keiroPoint(item.ObjectSyurui, index, false);
        if (!p)
            continue;
        const ObjKukanKigou *m = markAt(*p);
        const QString letters = m ? GetKigouStr(m->KigouBangou) : QString();
        const bool always = item.ObjectSyurui == Syurui::Suikomiguchi || item.ObjectSyurui == Syurui::Fukidashiguchi
                            || (item.ObjectSyurui == Syurui::Kuuchouki && !bothTerminals);
        if (always || m)
            boundaries.push_back({i, letters});
    }
    if (boundaries.size() < 2)
        return;

    clsBukkenData &b = Host().Bukken();
    size_t next = 1; // the boundary that ends the current section
    bool pastLast = false;
    QString start = boundaries[0].letters;
    QString end = boundaries[1].letters;
    for (int32_t i = 1; i <= Keiro.UBound(); ++i) {
        if (!pastLast && i > boundaries[next].position) {
            start = end;
            if (next + 1 < boundaries.size()) {
                ++next;
                end = boundaries[next].letters;
            } else {
                // Beyond the last boundary the route runs on from the last
                // mark into a section that no mark closes.
                pastLast = true;
                end = QString();
            }
        }
        const KeiroItem &item = Keiro[i];
        const int16_t index = GetObjectIndex(item.ObjectSyurui, item.ObjectID);
        if (index == 0)
            continue;
        for (int16_t M : sectionRows(item.ObjectSyurui, index)) {
            b.setKukanStart(K, M, start);
            b.setKukanEnd(K, M, end);
        }
    }
}

} // namespace modEditObject
