// Where the rows of the drawing's objects stand in the system's table: the
// route's rows at 1, 2, … in flow order, all other owned rows parked above
// 300 where the table does not show them. Moving a row moves only its index
// entry; the row's record and values stay as they are.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "calc/modKeisan.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include <algorithm>

namespace modEditObject {

using namespace modCanvas;

namespace detail {

void MoveMeisai(int16_t K, int16_t from, int16_t to)
{
    clsBukkenData &b = Host().Bukken();
    DeleteMeisaiBangou(K, from, false);
    AddMeisaiBangou(K, to, false);
    const int32_t R = b.MeisaiRecNum(K, from);
    b.SetMeisaiRecNum(K, to, R);
    b.SetMeisaiRecNum(K, from, 0);
}

void Recalculate(int16_t K)
{
    modKeisan::Keisan_TeikouKei(K);
    Host().MakeSunpouText(0, 0);
}

void WarnMaxKeiroMeisai()
{
    ui::MsgBox(QStringLiteral("経路明細数が最大明細登録数(%1行)を超えました。\r\n"
                              "正しく計算できなくなってしまうので最大明細登録数以内になるように作図して下さい。")
                   .arg(MaxKeiroMeisai),
               ui::vbOKOnly | ui::vbExclamation);
}

void EndProgress()
{
    Host().ProgressStep();
    Host().ProgressHide();
    Host().StatusMessage(QString(), false);
    Host().BusyPointer(false);
}

} // namespace detail

namespace {

// The row slots of a route element in numbering order, and the slot that
// follows the first box row.
struct Slots
{
    std::vector<int16_t *> rows;
    int16_t *boxFirst = nullptr; // MeisaiBangou of a box: takes its first box row
    std::array<int16_t, 3> *box = nullptr;
};

template <class Obj>
void boxSlots(Slots &s, Obj &o)
{
    for (int16_t j = 0; j <= std::min<int16_t>(o.BoxCalcProcessID, 2); ++j)
        if (o.BoxMeisaiBangou[size_t(j)] != -1)
            s.rows.push_back(&o.BoxMeisaiBangou[size_t(j)]);
    s.boxFirst = &o.MeisaiBangou;
    s.box = &o.BoxMeisaiBangou;
}

Slots routeSlots(int16_t kind, int16_t index)
{
    Slots s;
    switch (kind) {
    case Syurui::Kuuchouki: s.rows.push_back(&gKuuchouki[index].MeisaiBangou); break;
    case Syurui::Chamber: {
        ObjChamber &o = gChamber[index];
        for (int16_t j = 0; j <= std::min<int16_t>(o.BoxCalcProcessID, 2); ++j)
            if (o.MeisaiBangou[size_t(j)] != -1)
                s.rows.push_back(&o.MeisaiBangou[size_t(j)]);
        break;
    }
    case Syurui::Suikomiguchi: s.rows.push_back(&gSuikomiguchi[index].MeisaiBangou); break;
    case Syurui::Fukidashiguchi: s.rows.push_back(&gFukidashiguchi[index].MeisaiBangou); break;
    case Syurui::Duct: s.rows.push_back(&gDuct[index].MeisaiBangou); break;
    case Syurui::Magari:
        if (CarriesBoxRows(gMagari[index]))
            boxSlots(s, gMagari[index]);
        else
            s.rows.push_back(&gMagari[index].MeisaiBangou);
        break;
    case Syurui::Bunki:
        if (CarriesBoxRows(gBunki[index]))
            boxSlots(s, gBunki[index]);
        else
            s.rows.push_back(&gBunki[index].MeisaiBangou);
        break;
    case Syurui::KyokubuTeikou: s.rows.push_back(&gKyokubuTeikou[index].MeisaiBangou); break;
    default: break;
    }
    return s;
}

} // namespace

bool detail::Owned(int16_t M)
{
    return std::find(MeisaiBangouList.begin(), MeisaiBangouList.end(), M) != MeisaiBangouList.end();
}

int16_t detail::FreeUnownedNumber(int16_t K)
{
    clsBukkenData &b = Host().Bukken();
    for (int32_t n = FirstParkedMeisai; n <= LastParkedMeisai; ++n)
        if (!Owned(int16_t(n)) && b.MeisaiRecNum(K, n) == 0)
            return int16_t(n);
    return 0;
}

void OptimizeMeisaiHaichi()
{
    if (Keiro.empty())
        return;
    CanvasHost &host = Host();
    clsBukkenData &b = host.Bukken();
    host.BusyPointer(true);
    host.StatusMessage(QStringLiteral("明細データの配置を最適化しています..."), true);
    host.ProgressShow(Keiro.UBound() + 1);
    const int16_t K = host.CurrentKeitou();

    // Rows the user typed into the table of a drawn system belong to no
    // object; numbering the route over them would lose them. They step aside
    // now and follow the route's rows afterwards.
    std::vector<int32_t> typed;
    for (int16_t p = 1; p <= MaxKeiroMeisai; ++p) {
        const int32_t R = b.MeisaiRecNum(K, p);
        if (R != 0 && !detail::Owned(p)) {
            typed.push_back(R);
            b.SetMeisaiRecNum(K, p, 0);
        }
    }

    int32_t n = 0;
    for (const KeiroItem &item : Keiro) {
        host.ProgressStep();
        const int16_t index = GetObjectIndex(item.ObjectSyurui, item.ObjectID);
        if (index == 0)
            continue;
        Slots s = routeSlots(item.ObjectSyurui, index);
        for (int16_t *slot : s.rows) {
            ++n;
            if (n > MaxKeiroMeisai)
                break;
            detail::MoveMeisai(K, *slot, int16_t(n));
            *slot = int16_t(n);
        }
        if (s.boxFirst)
            *s.boxFirst = (*s.box)[0];
        if (n > MaxKeiroMeisai) {
            detail::WarnMaxKeiroMeisai();
            break;
        }
    }

    int32_t next = std::min<int32_t>(n, MaxKeiroMeisai) + 1;
    for (int32_t R : typed) {
        const int16_t p = next <= MaxKeiroMeisai ? int16_t(next++) : detail::FreeUnownedNumber(K);
        if (p != 0)
            b.SetMeisaiRecNum(K, p, R);
    }

    detail::Recalculate(K);
    detail::EndProgress();
}

void ChangeMeisaiHaichi()
{
    CanvasHost &host = Host();
    host.BusyPointer(true);
    host.StatusMessage(QStringLiteral("明細データの配置を変更しています..."), true);
    const int32_t count = gKuuchouki.UBound() + gChamber.UBound() + gSuikomiguchi.UBound()
                          + gFukidashiguchi.UBound() + gDuct.UBound() + gMagari.UBound() + gBunki.UBound()
                          + gKyokubuTeikou.UBound();
    host.ProgressShow(count + 1);
    const int16_t K = host.CurrentKeitou();

    bool full = false;
    // Parks one slot that holds a visible number; a slot keeps its number
    // when no parked number is free.
    auto park = [&](int16_t &slot) {
        if (slot == -1 || slot <= 0 || slot >= FirstParkedMeisai || full)
            return;
        const int16_t to = GetFreeMeisaiBangou();
        if (to == 0) {
            full = true;
            ui::MsgBox(QStringLiteral("空いている明細番号がないため、明細データの配置を変更できません。"),
                       ui::vbOKOnly | ui::vbExclamation);
            return;
        }
        detail::MoveMeisai(K, slot, to);
        slot = to;
    };
    auto parkBox = [&](auto &o) {
        for (int16_t &slot : o.BoxMeisaiBangou)
            park(slot);
        o.MeisaiBangou = o.BoxMeisaiBangou[0];
    };

    for (ObjKuuchouki &o : gKuuchouki) {
        host.ProgressStep();
        park(o.MeisaiBangou);
    }
    for (ObjChamber &o : gChamber) {
        host.ProgressStep();
        for (int16_t &slot : o.MeisaiBangou)
            park(slot);
    }
    for (auto *terminals : {&gSuikomiguchi, &gFukidashiguchi})
        for (ObjTerminal &o : *terminals) {
            host.ProgressStep();
            park(o.MeisaiBangou);
        }
    for (ObjDuct &o : gDuct) {
        host.ProgressStep();
        park(o.MeisaiBangou);
    }
    for (ObjMagari &o : gMagari) {
        host.ProgressStep();
        if (CarriesBoxRows(o))
            parkBox(o);
        else
            park(o.MeisaiBangou);
    }
    for (ObjBunki &o : gBunki) {
        host.ProgressStep();
        if (CarriesBoxRows(o))
            parkBox(o);
        else
            park(o.MeisaiBangou);
    }
    for (ObjKyokubuTeikou &o : gKyokubuTeikou) {
        host.ProgressStep();
        park(o.MeisaiBangou);
    }

    detail::Recalculate(K);
    detail::EndProgress();
}

} // namespace modEditObject
