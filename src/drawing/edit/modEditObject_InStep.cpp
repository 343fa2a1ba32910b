// A project whose stored drawings and rows disagree brought into step. Older
// versions wrote a system's rows at once and its drawing only when the editor
// changed system or closed: a working database left by a crash in between
// holds drawings whose objects name rows that are gone (moved to other
// numbers by the edits after the last save of the drawing) beside rows no
// object names. Such a system is made consistent without dropping a row: the
// objects get fresh rows for the ones they lost, the route (whose numbering
// no longer holds) and its section marks go, and the rows no object names
// are shown in the table after the rows it holds.
#include "drawing/edit/modEditObject.h"

#include "calc/modKeisan.h"
#include "platform/VbError.h"
#include "platform/ui/MsgBox.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

#include <QScopeGuard>

#include <algorithm>

namespace modEditObject {

using namespace modCanvas;

namespace {

// Calls visit(kind, index, slot) for every row slot of every object of the
// store; a slot of -1 or 0 names no row.
template <class Visit> void eachRowSlot(Visit &&visit)
{
    for (int16_t i = 1; i <= gKuuchouki.UBound(); ++i)
        visit(Syurui::Kuuchouki, i, gKuuchouki[i].MeisaiBangou);
    for (int16_t i = 1; i <= gChamber.UBound(); ++i)
        for (int16_t &slot : gChamber[i].MeisaiBangou)
            visit(Syurui::Chamber, i, slot);
    for (int16_t i = 1; i <= gSuikomiguchi.UBound(); ++i)
        visit(Syurui::Suikomiguchi, i, gSuikomiguchi[i].MeisaiBangou);
    for (int16_t i = 1; i <= gFukidashiguchi.UBound(); ++i)
        visit(Syurui::Fukidashiguchi, i, gFukidashiguchi[i].MeisaiBangou);
    for (int16_t i = 1; i <= gDuct.UBound(); ++i)
        visit(Syurui::Duct, i, gDuct[i].MeisaiBangou);
    auto point = [&](int16_t kind, int16_t i, auto &o) {
        if (CarriesBoxRows(o)) {
            for (int16_t &slot : o.BoxMeisaiBangou)
                visit(kind, i, slot);
            o.MeisaiBangou = o.BoxMeisaiBangou[0];
        } else {
            visit(kind, i, o.MeisaiBangou);
        }
    };
    for (int16_t i = 1; i <= gMagari.UBound(); ++i)
        point(Syurui::Magari, i, gMagari[i]);
    for (int16_t i = 1; i <= gBunki.UBound(); ++i)
        point(Syurui::Bunki, i, gBunki[i]);
    for (int16_t i = 1; i <= gKyokubuTeikou.UBound(); ++i)
        visit(Syurui::KyokubuTeikou, i, gKyokubuTeikou[i].MeisaiBangou);
}

struct Repaired
{
    int16_t K = 0;
    int32_t freshRows = 0;
    std::vector<int16_t> shownRows; // where the rows no object named are shown
    int32_t stillHidden = 0;        // those the table had no room for
    bool routeCleared = false;
};

// Brings the drawing in the store, system K's, into step with K's rows.
// False when it was in step: every row an object names exists, and every
// row above the table is named by an object or finds no room in the table.
bool bringInStep(clsBukkenData &b, int16_t K, Repaired &r)
{
    r.K = K;
    // Fresh rows, at free numbers above the table, for the rows that are
    // gone; the objects that lost all their rows get their types again.
    std::vector<std::pair<int16_t, int16_t>> lost;
    std::pair<int16_t, int16_t> object{0, 0};
    int32_t kept = 0, replaced = 0;
    auto endObject = [&] {
        if (replaced > 0 && kept == 0)
            lost.push_back(object);
    };
    eachRowSlot([&](int16_t kind, int16_t index, int16_t &slot) {
        if (std::pair{kind, index} != object) {
            endObject();
            object = {kind, index};
            kept = replaced = 0;
        }
        if (slot <= 0)
            return;
        const int16_t fresh = b.MeisaiUmu(K, slot) ? 0 : GetFreeMeisaiBangou(K);
        if (fresh == 0) {
            ++kept;
            return;
        }
        DeleteMeisaiBangou(K, slot, false);
        AddMeisaiBangou(K, fresh, true);
        slot = fresh;
        ++replaced;
        ++r.freshRows;
    });
    endObject();
    for (const auto &[kind, index] : lost)
        Host().SetObjectMeisaiSyurui(kind, index);

    // Rows the route numbered are gone: its numbering no longer holds.
    if (r.freshRows > 0) {
        r.routeCleared = !Keiro.empty();
        if (r.routeCleared)
            ClearKeiro();
        else
            Host().ChangeMeisaiHaichi();
    }

    // The rows above the table that no object names are the user's typed
    // data or the objects' data moved by the lost edits: shown in the table
    // after its rows, as far as it has room (the next opening of the saved
    // file would delete them where they are).
    std::vector<int32_t> visible;
    std::vector<int32_t> unnamed;
    for (int32_t M : b.AllMeisaiBangou(K)) {
        if (M <= MaxKeiroMeisai)
            visible.push_back(M);
        else if (std::find(MeisaiBangouList.begin(), MeisaiBangouList.end(), int16_t(M)) ==
                 MeisaiBangouList.end())
            unnamed.push_back(M);
    }
    int32_t next = visible.empty() ? 1 : *std::max_element(visible.begin(), visible.end()) + 1;
    for (int32_t M : unnamed) {
        if (next > MaxKeiroMeisai) {
            ++r.stillHidden;
            continue;
        }
        b.SetMeisaiRecNum(K, next, b.MeisaiRecNum(K, M));
        b.SetMeisaiRecNum(K, M, 0);
        r.shownRows.push_back(int16_t(next++));
    }
    // Rows that stay hidden alone change nothing: they are as the user was
    // told when they were moved there.
    if (r.freshRows == 0 && r.shownRows.empty())
        return false;
    modKeisan::Keisan_TeikouKei(K);
    Host().MakeSunpouText(0, 0);
    StoreAisomeZu(K, nullptr);
    return true;
}

QString told(clsBukkenData &b, const std::vector<Repaired> &repaired)
{
    QString text = QStringLiteral("アイソメ図と明細データが一致していない系統がありました"
                                  "(アイソメ図作成中にプログラムが異常終了したためと考えられます)。\r\n"
                                  "明細データは削除せずに、次のように修復しました。\r\n");
    for (const Repaired &r : repaired) {
        text += QStringLiteral("\r\n系統 ") + b.KeitouTitle(r.K) + QStringLiteral(":\r\n");
        if (r.freshRows > 0)
            text += QStringLiteral("　見つからなかった図形の明細 %1 行を新しく作成しました。"
                                   "データ編集で入力し直してください。\r\n")
                        .arg(r.freshRows);
        if (!r.shownRows.empty())
            text += QStringLiteral("　図形と対応しない明細を明細番号 %1～%2 に表示しました。"
                                   "内容を確認してください。\r\n")
                        .arg(r.shownRows.front())
                        .arg(r.shownRows.back());
        if (r.stillHidden > 0)
            text += QStringLiteral("　図形と対応しない明細 %1 行は表に表示しきれないため、"
                                   "表に表示されない明細番号のまま残しました。\r\n")
                        .arg(r.stillHidden);
        if (r.routeCleared)
            text += QStringLiteral("　経路と区間記号を削除しました。経路計算をやり直してください。\r\n");
    }
    return text;
}

} // namespace

void BringDrawingsInStep(DefaultCanvasHost &host)
{
    clsBukkenData &b = host.Bukken();
    // The store is the editor's: what it held comes back, whatever happens.
    const CanvasState held = State;
    const int16_t keitou = host.Keitou;
    const auto restore = qScopeGuard([&] {
        State = held;
        host.Keitou = keitou;
    });
    std::vector<Repaired> repaired;
    const bool stored = AllOrNothing(b, QStringLiteral("アイソメ図と明細データの修復"), [&] {
        repaired.clear();
        for (int16_t K = 1; K <= 100; ++K) {
            host.Keitou = K;
            // A drawing that cannot be loaded is left as it is: the editor
            // says so when it is opened.
            try {
                LoadAisomeZu(K, false);
            } catch (const VbError &) {
                continue;
            }
            Repaired r;
            if (GetObjectCount() > 0 && bringInStep(b, K, r))
                repaired.push_back(std::move(r));
        }
    });
    // Told once the change is stored (a failure was told by AllOrNothing).
    if (stored && !repaired.empty())
        ui::MsgBox(told(b, repaired), ui::vbOKOnly | ui::vbExclamation);
}

} // namespace modEditObject
