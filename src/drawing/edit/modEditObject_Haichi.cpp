// Where the rows of the drawing's objects stand in the system's table: the
// route's rows at 1, 2, … in flow order, all other owned rows parked above
// 300 where the table does not show them. Moving a row moves only its index
// entry; the row's record and values stay as they are.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "calc/modKeisan.h"
#include "platform/ZelAssert.h"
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

void TellHiddenRows(int16_t K, const std::vector<HiddenRow> &rows)
{
    if (rows.empty())
        return;
    // Named one a line, so that the user finds them again; a long list is cut.
    constexpr size_t shown = 10;
    clsBukkenData &b = Host().Bukken();
    QString list;
    for (size_t i = 0; i < rows.size() && i < shown; ++i) {
        const QString name = b.KyokubuTeikouMeisyou(K, rows[i].to);
        list += QStringLiteral("　%1行目%2 → 明細番号%3\r\n")
                    .arg(QString::number(rows[i].from), name.isEmpty() ? QString() : QStringLiteral("　") + name,
                         QString::number(rows[i].to));
    }
    if (rows.size() > shown)
        list += QStringLiteral("　ほか%1行\r\n").arg(rows.size() - shown);
    // Opening a drawn project deletes the rows above the visible ones that no
    // object owns, so the user learns how long these rows last.
    ui::MsgBox(QStringLiteral("経路の明細と表に入力されていた明細を合わせると最大明細登録数(%1行)を超えるため、\r\n"
                              "次の明細を表に表示されない明細番号に移しました。\r\n")
                       .arg(MaxKeiroMeisai)
                   + list
                   + QStringLiteral("経路の明細を減らして経路計算をやり直すと、これらの明細は表に戻ります。\r\n"
                                    "表に戻さないまま保存したプロジェクトを開き直すと、これらの明細は削除されます。"),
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
    // now and follow the route's rows afterwards: those in the table in
    // their order, then those that an earlier route moved above the visible
    // rows, which come back as soon as there is room for them.
    std::vector<bool> owned(size_t(LastParkedMeisai) + 1, false);
    for (int16_t M : MeisaiBangouList)
        if (M >= 1 && M <= LastParkedMeisai)
            owned[size_t(M)] = true;
    struct Typed
    {
        int32_t record;
        int16_t from;
    };
    std::vector<Typed> typed;
    for (int32_t M : b.AllMeisaiBangou(K)) {
        const int32_t R = b.MeisaiRecNum(K, M);
        if (R != 0 && M >= 1 && M <= LastParkedMeisai && !owned[size_t(M)]) {
            typed.push_back({R, int16_t(M)});
            b.SetMeisaiRecNum(K, M, 0);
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

    // The route's rows left their parked numbers, so there is a free one for
    // every typed row that does not fit behind them.
    int32_t next = std::min<int32_t>(n, MaxKeiroMeisai) + 1;
    std::vector<detail::HiddenRow> hidden;
    for (const Typed &t : typed) {
        const int16_t p = next <= MaxKeiroMeisai ? int16_t(next++) : GetFreeMeisaiBangou(K);
        ZEL_ASSERT(p != 0, continue);
        b.SetMeisaiRecNum(K, p, t.record);
        if (p > MaxKeiroMeisai && t.from <= MaxKeiroMeisai)
            hidden.push_back({t.from, p});
    }

    detail::Recalculate(K);
    detail::EndProgress();
    detail::TellHiddenRows(K, hidden);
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

    // The slots that hold a visible number, object by object in visiting
    // order; a box's own row then follows its first box row.
    struct Visit
    {
        std::vector<int16_t *> slots;
        int16_t *own = nullptr;
        const int16_t *first = nullptr;
    };
    std::vector<Visit> visits;
    int32_t needed = 0;
    auto visit = [&](std::initializer_list<int16_t *> slots, int16_t *own = nullptr, const int16_t *first = nullptr) {
        Visit &v = visits.emplace_back();
        for (int16_t *slot : slots)
            if (*slot >= 1 && *slot < FirstParkedMeisai)
                v.slots.push_back(slot);
        v.own = own;
        v.first = first;
        needed += int32_t(v.slots.size());
    };
    auto visitPoint = [&](auto &o) {
        if (CarriesBoxRows(o))
            visit({&o.BoxMeisaiBangou[0], &o.BoxMeisaiBangou[1], &o.BoxMeisaiBangou[2]}, &o.MeisaiBangou,
                  &o.BoxMeisaiBangou[0]);
        else
            visit({&o.MeisaiBangou});
    };
    for (ObjKuuchouki &o : gKuuchouki)
        visit({&o.MeisaiBangou});
    for (ObjChamber &o : gChamber)
        visit({&o.MeisaiBangou[0], &o.MeisaiBangou[1], &o.MeisaiBangou[2]});
    for (auto *terminals : {&gSuikomiguchi, &gFukidashiguchi})
        for (ObjTerminal &o : *terminals)
            visit({&o.MeisaiBangou});
    for (ObjDuct &o : gDuct)
        visit({&o.MeisaiBangou});
    for (ObjMagari &o : gMagari)
        visitPoint(o);
    for (ObjBunki &o : gBunki)
        visitPoint(o);
    for (ObjKyokubuTeikou &o : gKyokubuTeikou)
        visit({&o.MeisaiBangou});

    // Every row is parked or none is: a row left at a visible number would be
    // numbered over by the next route.
    const std::vector<int16_t> numbers = FreeMeisaiBangou(K, needed);
    if (int32_t(numbers.size()) < needed) {
        ui::MsgBox(QStringLiteral("空いている明細番号がないため、明細データの配置を変更できません。"),
                   ui::vbOKOnly | ui::vbExclamation);
        detail::EndProgress();
        return;
    }
    size_t next = 0;
    for (const Visit &v : visits) {
        host.ProgressStep();
        for (int16_t *slot : v.slots) {
            detail::MoveMeisai(K, *slot, numbers[next]);
            *slot = numbers[next++];
        }
        if (v.own)
            *v.own = *v.first;
    }

    detail::Recalculate(K);
    detail::EndProgress();
}

} // namespace modEditObject
