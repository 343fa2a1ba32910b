// Random drawings for the property tests: every kind with every stored field
// set, ids in shuffled order, rows unique and existing in the project.
#pragma once

#include "CanvasFixture.h"

#include <algorithm>
#include <random>

namespace canvastest {

class DrawingGenerator
{
public:
    explicit DrawingGenerator(uint32_t seed) : rng(seed) {}

    // Fills the store with about `perKind` objects of every kind and a route;
    // the rows the objects own are created in the project's system K.
    void fill(clsBukkenData &project, int16_t K, int perKind)
    {
        using namespace modCanvas;
        nextRow = 301;
        for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind) {
            const int n = pick(0, perKind);
            std::vector<int16_t> ids;
            for (int i = 1; i <= n; ++i)
                ids.push_back(int16_t(i * pick(1, 3)));
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            std::shuffle(ids.begin(), ids.end(), rng);
            for (int16_t id : ids)
                add(kind, id);
        }
        for (int i = pick(0, 6); i > 0; --i)
            Keiro.Append({int16_t(pick(1, 15)), int16_t(pick(1, 30))});
        ScaleYLongMode = pick(0, 1) == 1;
        SetGridLineCntLimits(ScaleYLongMode);
        GridLineCnt = int16_t(pick(GridLineCntMin, GridLineCntMax));
        KigouStrMode = int16_t(pick(0, 1));
        KigouDispFlg = !gKukanKigou.empty() && pick(0, 1) == 1;
        for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
            ForKind(kind, [&](auto &array) {
                for (int16_t i = 1; i <= array.UBound(); ++i)
                    for (int16_t M : ObjectMeisaiBangou(kind, i)) {
                        project.EnsureMeisai(K, M, QString(), QString());
                        MeisaiBangouList.Append(M);
                    }
            });
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

private:
    // A coordinate of quarter units, which the stored text keeps exactly.
    float coord() { return float(pick(-40, 8000)) / 4.0f; }
    // A lattice point of the largest page (150 columns, 249 rows).
    int16_t gridX() { return int16_t(pick(0, 150)); }
    int16_t gridY() { return int16_t(pick(0, 249)); }
    // A box corner, which may lie off the page.
    int16_t offPageIndex() { return int16_t(pick(-5, 250)); }
    int16_t row() { return nextRow++; }
    // A lattice point's coordinates; only box corners, which are stored as
    // lattice indexes, may lie left of or above the page (a negative
    // coordinate is stored to three decimals).
    modCanvas::ZahyouPoint lattice(bool offPage = false)
    {
        return {modCanvas::GetGridZahyou(QStringLiteral("X"), offPage ? offPageIndex() : gridX(), true),
                modCanvas::GetGridZahyou(QStringLiteral("Y"), offPage ? offPageIndex() : gridY(), true)};
    }
    QString text()
    {
        static const QString chars = QStringLiteral("ABCxyz 012ダクト系統の吹出口ｱｲｳ");
        QString t;
        for (int n = pick(0, 14); n > 0; --n)
            t += chars[pick(0, int(chars.size()) - 1)];
        return t.trimmed();
    }
    template <class Box>
    void corners(Box &b)
    {
        for (auto &p : b.Point)
            p = lattice(true);
    }

    void add(int16_t kind, int16_t id)
    {
        using namespace modCanvas;
        switch (kind) {
        case Syurui::Kuuchouki: {
            ObjKuuchouki &o = gKuuchouki.Append();
            corners(o);
            o.MeisaiBangou = row();
            break;
        }
        case Syurui::Chamber: {
            ObjChamber &o = gChamber.Append();
            corners(o);
            o.LiningFlg = pick(0, 1) == 1;
            o.BoxCalcProcessID = int16_t(pick(0, 2));
            o.InnerChamberThicknessID = int16_t(pick(0, 2));
            o.DuctCount = int16_t(pick(0, 5));
            o.MeisaiBangou[0] = row();
            const bool unused = pick(0, 3) == 0; // rows 2 and 3 "none"
            o.MeisaiBangou[1] = unused ? int16_t(-1) : row();
            o.MeisaiBangou[2] = unused ? int16_t(-1) : row();
            break;
        }
        case Syurui::Suikomiguchi:
        case Syurui::Fukidashiguchi: {
            ObjTerminal &o = (kind == Syurui::Suikomiguchi ? gSuikomiguchi : gFukidashiguchi).Append();
            o.X1 = coord(), o.Y1 = coord(), o.X2 = coord(), o.Y2 = coord();
            o.GridX = gridX(), o.GridY = gridY();
            o.Direction = int16_t(pick(0, 6));
            o.MeisaiBangou = row();
            break;
        }
        case Syurui::Duct: {
            ObjDuct &o = gDuct.Append();
            const ZahyouPoint a = lattice(), b = lattice();
            o.X1 = a.X, o.Y1 = a.Y, o.X2 = b.X, o.Y2 = b.Y;
            o.MeisaiBangou = row();
            break;
        }
        case Syurui::Flange:
        case Syurui::Syouryaku: {
            ObjEndMark &o = (kind == Syurui::Flange ? gFlange : gSyouryaku).Append();
            o.X1 = coord(), o.Y1 = coord(), o.X2 = coord(), o.Y2 = coord();
            o.GridX = gridX(), o.GridY = gridY();
            o.Direction = int16_t(pick(0, 6));
            break;
        }
        case Syurui::Magari: {
            ObjMagari &o = gMagari.Append();
            o.Left = coord(), o.Top = coord(), o.Right = coord(), o.Bottom = coord();
            o.GridX = gridX(), o.GridY = gridY();
            o.Direction = {int16_t(pick(0, 6)), int16_t(pick(0, 6))};
            o.MagariSyurui = int16_t(pick(0, 4));
            o.MeisaiBangou = row();
            if (o.MagariSyurui == MagariSyurui::Box || o.MagariSyurui == MagariSyurui::InletChamber)
                o.BoxMeisaiBangou = {o.MeisaiBangou, row(), row()};
            o.BoxCalcProcessID = int16_t(pick(0, 2));
            o.InnerChamberThicknessID = int16_t(pick(0, 2));
            break;
        }
        case Syurui::Bunki: {
            ObjBunki &o = gBunki.Append();
            o.Left = coord(), o.Top = coord(), o.Right = coord(), o.Bottom = coord();
            o.GridX = gridX(), o.GridY = gridY();
            o.BunkiSyurui = int16_t(pick(0, 4));
            o.MeisaiBangou = row();
            if (o.BunkiSyurui == BunkiSyuruiBox)
                o.BoxMeisaiBangou = {o.MeisaiBangou, row(), row()};
            o.BoxCalcProcessID = int16_t(pick(0, 2));
            o.InnerChamberThicknessID = int16_t(pick(0, 2));
            break;
        }
        case Syurui::KyokubuTeikou: {
            ObjKyokubuTeikou &o = gKyokubuTeikou.Append();
            o.Left = coord(), o.Top = coord(), o.Right = coord(), o.Bottom = coord();
            o.GridX = gridX(), o.GridY = gridY();
            o.Direction = int16_t(pick(0, 6));
            o.KyokubuTeikouSyurui = int16_t(pick(0, 7));
            o.MeisaiBangou = row();
            break;
        }
        case Syurui::Sunpou: {
            ObjSunpou &o = gSunpou.Append();
            o.X1 = coord(), o.Y1 = coord(), o.X2 = coord(), o.Y2 = coord();
            o.TargetSyurui = int16_t(pick(1, 15));
            o.TargetObjectID = int16_t(pick(1, 40));
            break;
        }
        case Syurui::KukanKigou: {
            ObjKukanKigou &o = gKukanKigou.Append();
            const bool placed = pick(0, 1) == 1;
            o.Left = placed ? coord() : -1, o.Top = placed ? coord() : -1, o.Right = coord(), o.Bottom = coord();
            o.GridX = gridX(), o.GridY = gridY();
            o.TextX = coord(), o.TextY = coord();
            o.KigouBangou = int16_t(pick(0, 60));
            break;
        }
        case Syurui::Kousa: {
            ObjKousa &o = gKousa.Append();
            o.Left = coord(), o.Top = coord(), o.Right = coord(), o.Bottom = coord();
            o.GridX = gridX(), o.GridY = gridY();
            o.LineDirection = {int16_t(pick(1, 4)), int16_t(pick(1, 4))};
            break;
        }
        case Syurui::IppanSen: {
            ObjIppanSen &o = gIppanSen.Append();
            o.X1 = coord(), o.Y1 = coord(), o.X2 = coord(), o.Y2 = coord();
            break;
        }
        case Syurui::Text: {
            ObjText &o = gText.Append();
            o.Left = coord(), o.Top = coord(), o.Right = coord(), o.Bottom = coord();
            o.Text = text();
            break;
        }
        default: return;
        }
        ForKind(kind, [&](auto &array) { array.Last().ObjectID = id; });
    }

    std::mt19937 rng;
    int16_t nextRow = 301;
};

// The stored part of the drawing held: every kind in ascending id, the
// fields that are not stored back at their empty values.
inline modCanvas::CanvasState storedPart()
{
    using namespace modCanvas;
    CanvasState s = State;
    auto byId = [](auto &array) {
        std::vector<std::decay_t<decltype(array[1])>> v(array.begin(), array.end());
        std::stable_sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.ObjectID < b.ObjectID; });
        array.Clear();
        for (auto &o : v) {
            o.Selected = false;
            array.Append(o);
        }
    };
    byId(s.gKuuchouki), byId(s.gChamber), byId(s.gSuikomiguchi), byId(s.gFukidashiguchi), byId(s.gDuct);
    byId(s.gFlange), byId(s.gSyouryaku), byId(s.gMagari), byId(s.gBunki), byId(s.gKyokubuTeikou);
    byId(s.gSunpou), byId(s.gKukanKigou), byId(s.gKousa), byId(s.gIppanSen), byId(s.gText);
    for (VbArray<ObjTerminal> *t : {&s.gSuikomiguchi, &s.gFukidashiguchi})
        for (ObjTerminal &o : *t)
            o.KyokubuTeikouBangou = o.RoundFlg = 0;
    for (ObjDuct &o : s.gDuct) {
        o.RoundFlg = o.KeiroMark = 0;
        o.CompleteFlg = false;
    }
    for (ObjSunpou &o : s.gSunpou) {
        o.TextLeft = o.TextTop = o.TextRight = o.TextBottom = 0;
        o.Text1.clear();
        o.Text2.clear();
    }
    // Derived on load: counters and the registry (compared on their own).
    s.FanCount = 0;
    s.KigouMaxBangou = 0;
    s.MeisaiBangouList.Clear();
    if (s.gKukanKigou.empty())
        s.KigouDispFlg = true;
    return s;
}

} // namespace canvastest
