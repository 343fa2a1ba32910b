// Loading a system's stored drawing into the store: every object rebuilt
// from its record, the route and the four settings restored, and what is not
// stored recomputed (round and completeness flags, fan count, highest section
// mark, owned rows, label texts).
//
// The records are checked before the store is touched: a drawing that holds
// what no writer stores (modCanvas_RecordCheck.cpp), or whose index names a
// record that is missing, is not loaded at all, and the user is told which
// system's drawing is damaged and where. The drawing shown before stays in
// the store, saving is blocked until a load succeeds, and the stored records
// are left exactly as they are.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_Record.h"
#include "drawing/model/modCanvas_p.h"

#include "platform/Vb.h"
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "project/clsBukkenData.h"

#include <algorithm>

namespace modCanvas {

namespace {

// The first entry of system K's drawing index whose record is missing, in
// words; empty when there is none or no database to ask.
QString missingRecord(clsBukkenData &b, int16_t K)
{
    dao::Database *db = b.Database();
    if (!db)
        return {};
    const auto rs = db->OpenSql(QStringLiteral("SELECT i.種類, i.ObjectID FROM アイソメ図Index AS i "
                                               "WHERE i.系統番号 = ? AND NOT EXISTS "
                                               "(SELECT 1 FROM アイソメ図 AS a WHERE a.RecNum = i.RecNum) "
                                               "ORDER BY i.種類, i.ObjectID;"),
                                {int(K)});
    if (rs->RecordCount() == 0)
        return {};
    rs->MoveFirst();
    return record::RecordName(int16_t(rs->value(0).toInt()), int16_t(rs->value(1).toInt())) +
           QStringLiteral(" の記録がありません (索引にはあります)。");
}

struct Loader
{
    int16_t K;
    clsBukkenData &b;
    std::vector<std::pair<int16_t, KeiroItem>> route;

    void registerRows(int16_t kind, int16_t index)
    {
        // The own row of a box or inlet chamber is its first box row; the
        // record's row number is the one the index follows.
        if (kind == Syurui::Magari && CarriesBoxRows(gMagari[index]))
            gMagari[index].BoxMeisaiBangou[0] = gMagari[index].MeisaiBangou;
        if (kind == Syurui::Bunki && CarriesBoxRows(gBunki[index]))
            gBunki[index].BoxMeisaiBangou[0] = gBunki[index].MeisaiBangou;
        for (int16_t n : ObjectMeisaiBangou(kind, index))
            AddMeisaiBangou(K, n, false);
    }

    int16_t roundFlag(int16_t M)
    {
        const int32_t T = b.KyokubuTeikouBangou(K, M);
        return T >= 1 && T <= b.KyokubuTeikouSuu() && b.Katachi_Out(T) == 1 ? 1 : 0;
    }

    template <class T>
    T &append(VbArray<T> &array, const AisomeZuRecord &r, const record::DataReader &in)
    {
        T &o = array.Append();
        o.ObjectID = r.ObjectID;
        record::decode(in, o);
        return o;
    }

    void object(const AisomeZuRecord &r)
    {
        const record::DataReader in(r.Data);
        const int16_t kind = r.種類;
        switch (kind) {
        case Syurui::Kuuchouki: append(gKuuchouki, r, in).MeisaiBangou = r.明細番号; break;
        case Syurui::Chamber: append(gChamber, r, in); break;
        case Syurui::Suikomiguchi:
        case Syurui::Fukidashiguchi: {
            ObjTerminal &o = append(kind == Syurui::Suikomiguchi ? gSuikomiguchi : gFukidashiguchi, r, in);
            o.MeisaiBangou = r.明細番号;
            o.KyokubuTeikouBangou = int16_t(b.KyokubuTeikouBangou(K, r.明細番号));
            break;
        }
        case Syurui::Duct: {
            ObjDuct &o = append(gDuct, r, in);
            o.MeisaiBangou = r.明細番号;
            o.RoundFlg = roundFlag(r.明細番号);
            // The rows of the system being loaded, which is the one the
            // editor shows.
            o.CompleteFlg = detail::ductDataComplete(K, gDuct.UBound());
            break;
        }
        case Syurui::Flange: append(gFlange, r, in); break;
        case Syurui::Syouryaku: append(gSyouryaku, r, in); break;
        case Syurui::Magari: {
            ObjMagari &o = append(gMagari, r, in);
            o.MeisaiBangou = r.明細番号;
            if (o.MagariSyurui == MagariSyurui::Fan)
                ++FanCount;
            break;
        }
        case Syurui::Bunki: append(gBunki, r, in).MeisaiBangou = r.明細番号; break;
        case Syurui::KyokubuTeikou: {
            ObjKyokubuTeikou &o = append(gKyokubuTeikou, r, in);
            o.MeisaiBangou = r.明細番号;
            if (o.KyokubuTeikouSyurui == KyokubuTeikouSyuruiFan)
                ++FanCount;
            break;
        }
        case Syurui::Sunpou: append(gSunpou, r, in); break;
        case Syurui::KukanKigou:
            KigouMaxBangou = std::max(KigouMaxBangou, append(gKukanKigou, r, in).KigouBangou);
            break;
        case Syurui::Kousa: append(gKousa, r, in); break;
        case Syurui::IppanSen: append(gIppanSen, r, in); break;
        case Syurui::Text: append(gText, r, in); break;
        default: return;
        }
        ForKind(kind, [&](auto &array) { registerRows(kind, array.UBound()); });
    }

    void setting(const AisomeZuRecord &r)
    {
        const QString key = vb::Trim(r.Data);
        const int16_t value = r.明細番号;
        if (key == u"ScaleYLongMode") {
            ScaleYLongMode = value != 0;
            SetGridLineCntLimits(ScaleYLongMode);
        } else if (key == u"GridLineCnt") {
            // Brought into the limits of the orientation read before it.
            GridLineCnt = value < GridLineCntMin || value > GridLineCntMax ? GridLineCntMax : value;
        } else if (key == u"KigouStrMode") {
            KigouStrMode = value;
        } else if (key == u"KigouDispFlg") {
            KigouDispFlg = value != 0;
        }
    }

    void load()
    {
        QVector<AisomeZuRecord> records;
        int32_t n = 0;
        try {
            n = b.ReadAisomeZu(K, records);
        } catch (const VbError &) {
            if (const QString why = missingRecord(b, K); !why.isEmpty())
                throw VbError(VbErr::BadFileFormat, why);
            throw;
        }
        records.resize(n);
        if (const QString why = record::Damage(records); !why.isEmpty())
            throw VbError(VbErr::BadFileFormat, why);
        ClearAisomeZu();
        if (n > 0 && interactive)
            Host().ProgressShow(n);
        for (int32_t i = 0; i < n; ++i) {
            if (interactive)
                Host().ProgressStep();
            const AisomeZuRecord &r = records[i];
            if (r.種類 >= Syurui::First && r.種類 <= Syurui::Last) {
                object(r);
            } else if (r.種類 == Syurui::Keiro) {
                KeiroItem item;
                record::decode(record::DataReader(r.Data), item);
                route.push_back({r.ObjectID, item});
            } else {
                setting(r);
            }
        }
        records.clear();

        std::stable_sort(route.begin(), route.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        for (const auto &[position, item] : route)
            Keiro.Append(item);

        // An inlet or outlet is as round as the duct it sits on; where it
        // meets several, the last in hit order decides.
        VbArray<HitObject> hits;
        for (auto *terminals : {&gSuikomiguchi, &gFukidashiguchi})
            for (ObjTerminal &t : *terminals) {
                GetHitObjects(Syurui::Duct, t.GridX, t.GridY, t.GridX, t.GridY, hits);
                for (const HitObject &h : hits)
                    t.RoundFlg = gDuct[GetObjectIndex(Syurui::Duct, h.ObjectID)].RoundFlg;
            }

        Host().MakeSunpouText(0, 0);
    }

    bool interactive;
};

} // namespace

void LoadAisomeZu(int16_t K, bool Interactive)
{
    CanvasHost &host = Host();
    host.BusyPointer(true);
    if (Interactive) {
        host.ProgressHide();
        host.StatusMessage(QStringLiteral("データ読み込み中..."), true);
        host.InitTool(K);
    }

    const CanvasState before = State;
    const int16_t maxBefore = GridLineCntMax, minBefore = GridLineCntMin;
    clsBukkenData &b = host.Bukken();
    const auto restore = [&] {
        State = before;
        GridLineCntMax = maxBefore;
        GridLineCntMin = minBefore;
        State.SaveBlocked = true;
        if (Interactive) {
            host.ProgressHide();
            host.StatusMessage(QString(), false);
        }
        host.BusyPointer(false);
    };
    try {
        Loader loader{K, b, {}, Interactive};
        loader.load();
    } catch (const VbError &e) {
        restore();
        // In words for the user: which drawing, why, and that it is kept.
        const QString what = e.number() == VbErr::BadFileFormat
                                 ? QStringLiteral("のアイソメ図のデータが壊れているため、読み込めませんでした。")
                                 : QStringLiteral("のアイソメ図を読み込めませんでした。");
        throw VbError(e.number(), QStringLiteral("系統 ") + b.KeitouTitle(K) + QStringLiteral(" ") + what +
                                      QStringLiteral("\n") + e.description() +
                                      QStringLiteral("\nこの系統のアイソメ図は変更されていません。"));
    } catch (...) {
        restore();
        throw;
    }
    State.SaveBlocked = false;

    if (Interactive) {
        host.RefreshToolButton();
        // With a fan on the drawing the air-handling-unit tool is off; the
        // duct tool is chosen instead.
        if (FanCount != 0) {
            CurrentToolType = 6;
            host.ShowCurrentTool();
        }
        host.ProgressHide();
        host.StatusMessage(QString(), false);
    }
    host.BusyPointer(false);
}

void KeepShownDrawing()
{
    State.SaveBlocked = false;
}

} // namespace modCanvas
