// Deleting the user's selection after asking, and repairing what remains so
// that the drawing stays a duct network: symbols removed from bend and branch
// points, objects on a deleted duct deleted with it, ducts that met at a
// deleted fitting or branch point joined or given a bend point, chambers that
// lose a duct adapted.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_p.h"

#include "platform/MsgBoxCall.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

#include <algorithm>

namespace modCanvas {

namespace {

class SelectionDeleter
{
public:
    explicit SelectionDeleter(int16_t system) : m_keitou(system), m_host(Host()) {}

    void collect()
    {
        for (int16_t kind : {Syurui::Duct, Syurui::Kuuchouki, Syurui::Chamber, Syurui::Suikomiguchi,
                             Syurui::Fukidashiguchi, Syurui::Flange, Syurui::Syouryaku})
            appendSelected(kind);
        for (int32_t i = 1; i <= gMagari.UBound(); ++i)
            if (gMagari[i].Selected)
                removeBendSymbol(i);
        for (int32_t i = 1; i <= gBunki.UBound(); ++i)
            if (gBunki[i].Selected)
                removeBranchBox(i);
        for (int16_t kind : {Syurui::KyokubuTeikou, Syurui::Sunpou, Syurui::KukanKigou, Syurui::IppanSen, Syurui::Text})
            appendSelected(kind);
    }

    void deleteAll()
    {
        for (m_current = 0; m_current < m_list.size(); ++m_current) {
            const KeiroItem entry = m_list[m_current];
            switch (entry.ObjectSyurui) {
            case 0: break; // deleted by a repair before its turn
            case Syurui::Duct:
                if (!deleteDuct(entry.ObjectID))
                    return; // no bend point could be added: stop here
                break;
            case Syurui::KyokubuTeikou: deleteFitting(entry.ObjectID); break;
            default:
                DeleteObject(entry.ObjectSyurui, entry.ObjectID);
                if (entry.ObjectSyurui == Syurui::KukanKigou)
                    RenumberKukanKigou();
                break;
            }
        }
    }

private:
    void appendSelected(int16_t kind)
    {
        ForKind(kind, [&](const auto &array) {
            for (const auto &o : array)
                if (o.Selected)
                    m_list.push_back({kind, o.ObjectID});
        });
    }

    // A repair deletes an object: its later entries in the list are done.
    void repairDelete(int16_t kind, int16_t id)
    {
        DeleteObject(kind, id);
        for (size_t i = m_current + 1; i < m_list.size(); ++i)
            if (m_list[i] == KeiroItem{kind, id})
                m_list[i] = {};
    }

    template <class Point>
    void dropBox(int16_t kind, int16_t index, Point &p)
    {
        if (IsKeiroObject(kind, p.ObjectID))
            ClearKeiro();
        p.MeisaiBangou = p.BoxMeisaiBangou[0];
        for (size_t n = 1; n <= 2; ++n) {
            DeleteMeisaiBangou(m_keitou, p.BoxMeisaiBangou[n], true);
            p.BoxMeisaiBangou[n] = 0;
        }
    }

    void symbolRemoved(int16_t kind, int16_t index, int16_t id)
    {
        m_host.SetObjectMeisaiSyurui(kind, index);
        m_host.MakeSunpouText(kind, id);
        m_host.RefreshToolButton();
    }

    // A selected bend point stays and becomes a plain bend.
    void removeBendSymbol(int16_t index)
    {
        ObjMagari &b = gMagari[index];
        const int16_t id = b.ObjectID;
        switch (b.MagariSyurui) {
        case MagariSyurui::SilentElbow:
        case MagariSyurui::Fan:
            if (IsKeiroObject(Syurui::Magari, id))
                ClearKeiro();
            if (gMagari[index].MagariSyurui == MagariSyurui::Fan)
                --FanCount;
            gMagari[index].MagariSyurui = MagariSyurui::Plain;
            break;
        // Erasing an inlet chamber leaves the bend, as erasing a box does.
        case MagariSyurui::Box:
        case MagariSyurui::InletChamber:
            dropBox(Syurui::Magari, index, gMagari[index]);
            gMagari[index].MagariSyurui = MagariSyurui::Plain;
            break;
        default: return;
        }
        symbolRemoved(Syurui::Magari, index, id);
    }

    // A selected box on a branch point goes unless the point still joins
    // three ducts, none of them selected and no two in line.
    void removeBranchBox(int16_t index)
    {
        if (gBunki[index].BunkiSyurui != BunkiSyuruiBox)
            return;
        const GridPoint J{gBunki[index].GridX, gBunki[index].GridY};
        VbArray<HitObject> hits;
        GetHitObjects(Syurui::Duct, J.X, J.Y, J.X, J.Y, hits);
        bool mayGo = hits.UBound() < 3;
        std::vector<std::pair<GridPoint, GridPoint>> ends;
        for (const HitObject &h : hits) {
            const ObjDuct &d = gDuct[GetObjectIndex(Syurui::Duct, h.ObjectID)];
            if (d.Selected) {
                mayGo = true;
                break;
            }
            const QString X = QStringLiteral("X"), Y = QStringLiteral("Y");
            ends.push_back({{GetGridNo(X, d.X1, false), GetGridNo(Y, d.Y1, false)},
                            {GetGridNo(X, d.X2, false), GetGridNo(Y, d.Y2, false)}});
        }
        for (size_t i = 0; !mayGo && i < ends.size(); ++i)
            for (size_t j = i + 1; !mayGo && j < ends.size(); ++j) {
                GridPoint hit;
                bool heikou = false;
                if (CrossLine(ends[i].first, ends[i].second, ends[j].first, ends[j].second, hit, heikou) != 0
                    && heikou)
                    mayGo = true;
            }
        if (!mayGo)
            return;
        const int16_t id = gBunki[index].ObjectID;
        dropBox(Syurui::Bunki, index, gBunki[index]);
        gBunki[index].BunkiSyurui = 0;
        symbolRemoved(Syurui::Bunki, index, id);
    }

    // The two ducts at J other than `except`, in hit order; 0 where missing.
    std::pair<int16_t, int16_t> ductsAt(GridPoint J, int16_t except)
    {
        VbArray<HitObject> hits;
        GetHitObjects(Syurui::Duct, J.X, J.Y, J.X, J.Y, hits);
        std::pair<int16_t, int16_t> ids{0, 0};
        for (const HitObject &h : hits) {
            if (h.ObjectID == except)
                continue;
            if (ids.first == 0)
                ids.first = h.ObjectID;
            else if (ids.second == 0)
                ids.second = h.ObjectID;
        }
        return ids;
    }

    // Two ducts meeting at J in one line become one: the duct that ends at J
    // reaches on to the far end of the other, which goes. The kept duct's
    // row carries on the length of both when their cross-sections agree;
    // otherwise the user is told what the gone duct's row held.
    void join(int16_t id1, int16_t id2, GridPoint J)
    {
        ObjDuct &d1 = gDuct[GetObjectIndex(Syurui::Duct, id1)];
        ObjDuct &d2 = gDuct[GetObjectIndex(Syurui::Duct, id2)];
        const bool keepFirst = ToGridPoint(d1.X1, d1.Y1) != J;
        ObjDuct &kept = keepFirst ? d1 : d2;
        const ObjDuct &gone = keepFirst ? d2 : d1;
        joinRows(kept, gone);
        kept.X2 = gone.X2;
        kept.Y2 = gone.Y2;
        repairDelete(Syurui::Duct, gone.ObjectID);
    }

    void joinRows(const ObjDuct &kept, const ObjDuct &gone)
    {
        clsBukkenData &b = m_host.Bukken();
        const int16_t K = m_keitou, A = kept.MeisaiBangou, B = gone.MeisaiBangou;
        if (A <= 0 || B <= 0 || b.MeisaiRecNum(K, A) == 0 || b.MeisaiRecNum(K, B) == 0)
            return;
        const bool sameSection =
            kept.RoundFlg == gone.RoundFlg
            && (kept.RoundFlg == 1 ? b.DakutoSunpou_Cyokkei(K, A) == b.DakutoSunpou_Cyokkei(K, B)
                                   : b.DakutoSunpou_Haba(K, A) == b.DakutoSunpou_Haba(K, B)
                                         && b.DakutoSunpou_Takasa(K, A) == b.DakutoSunpou_Takasa(K, B));
        const int32_t LA = b.Kancyou(K, A), LB = b.Kancyou(K, B);
        if (sameSection) {
            // A length not entered (0 or -1) adds nothing.
            if (LB > 0) {
                b.setKancyou(K, A, std::max<int32_t>(LA, 0) + LB);
                // The calculation installs the row calculator at start-up.
                if (clsBukkenData::Keisan_Meisai.installed())
                    clsBukkenData::Keisan_Meisai(b, K, A);
            }
            return;
        }
        const auto size = [&](int16_t M, bool round) {
            const auto mm = [](int32_t v) { return v > 0 ? QString::number(v) : QStringLiteral("?"); };
            return round ? mm(b.DakutoSunpou_Cyokkei(K, M)) + QStringLiteral("φ")
                         : mm(b.DakutoSunpou_Haba(K, M)) + QStringLiteral("×") + mm(b.DakutoSunpou_Takasa(K, M))
                               + QStringLiteral("mm");
        };
        const auto row = [](int16_t M) {
            return M < FirstParkedMeisai ? QStringLiteral("明細%1 ").arg(M) : QString();
        };
        QString length = QStringLiteral("長さ未入力");
        if (LB > 0)
            length = b.KancyouTaniBangou() == 0 ? QStringLiteral("長さ%1ｍ").arg(double(LB) / 1000)
                                                : QStringLiteral("長さ%1mm").arg(LB);
        ui::MsgBox(QStringLiteral("断面の異なる2本のダクトを1本に結合しました。\r\n"
                                  "残したダクト: %1%2\r\n"
                                  "削除したダクト: %3%4 %5\r\n"
                                  "削除したダクトのデータは計算に含まれません。")
                       .arg(row(A), size(A, kept.RoundFlg == 1), row(B), size(B, gone.RoundFlg == 1), length),
                   ui::vbOKOnly | ui::vbInformation);
    }

    // False when the deletion must stop: a bend point was needed and the
    // drawing is full.
    bool repairBranch(int16_t branchID, int16_t ductID)
    {
        const int16_t index = GetObjectIndex(Syurui::Bunki, branchID);
        if (index == 0)
            return true;
        const bool hadBox = gBunki[index].BunkiSyurui == BunkiSyuruiBox;
        const GridPoint J{gBunki[index].GridX, gBunki[index].GridY};
        repairDelete(Syurui::Bunki, branchID);

        // A junction that keeps fewer than two other ducts needs no bend
        // point and has nothing to join: a remaining duct keeps a free end.
        const auto [id1, id2] = ductsAt(J, ductID);
        if (id1 == 0 || id2 == 0)
            return true;
        const int16_t i1 = GetObjectIndex(Syurui::Duct, id1), i2 = GetObjectIndex(Syurui::Duct, id2);
        if (gDuct[i1].Selected || gDuct[i2].Selected)
            return true;
        if (GetDuctDirection(i1, 0) == GetDuctDirection(i2, 0)) {
            join(id1, id2, J);
            return true;
        }

        if (!AddObject(Syurui::Magari))
            return false;
        const int16_t bend = gMagari.UBound();
        ObjMagari &b = gMagari[bend];
        b.Left = b.Right = GetGridZahyou(QStringLiteral("X"), J.X, true);
        b.Top = b.Bottom = GetGridZahyou(QStringLiteral("Y"), J.Y, true);
        b.GridX = J.X;
        b.GridY = J.Y;
        b.MagariSyurui = MagariSyurui::Plain;
        // The box goes over to the bend point with fresh rows, when two
        // parked numbers are left for them.
        if (hadBox && detail::roomForRows(m_keitou, 2)) {
            b.MagariSyurui = MagariSyurui::Box;
            b.BoxCalcProcessID = m_host.Bukken().BoxCalcProcessSilentBox();
            b.InnerChamberThicknessID = 0;
            b.BoxMeisaiBangou[0] = b.MeisaiBangou;
            for (size_t n = 1; n <= 2; ++n) {
                b.BoxMeisaiBangou[n] = GetFreeMeisaiBangou(m_keitou);
                AddMeisaiBangou(m_keitou, b.BoxMeisaiBangou[n], true);
            }
        }
        m_host.SetObjectMeisaiSyurui(Syurui::Magari, bend);
        return true;
    }

    bool deleteDuct(int16_t id)
    {
        const int16_t index = GetObjectIndex(Syurui::Duct, id);
        if (index != 0) {
            const ObjDuct &d = gDuct[index];
            const GridPoint e1 = ToGridPoint(d.X1, d.Y1), e2 = ToGridPoint(d.X2, d.Y2);
            VbArray<HitObject> hits;
            GetHitObjects(0, e1.X, e1.Y, e2.X, e2.Y, hits);
            for (const HitObject &h : hits) {
                switch (h.ObjectSyurui) {
                case Syurui::Chamber: {
                    const int16_t c = GetObjectIndex(Syurui::Chamber, h.ObjectID);
                    if (c != 0) {
                        --gChamber[c].DuctCount;
                        m_host.ResetChamberMeisai(c, int16_t(gChamber[c].DuctCount + 1),
                                                  gChamber[c].DuctCount);
                    }
                    break;
                }
                case Syurui::Suikomiguchi:
                case Syurui::Fukidashiguchi:
                case Syurui::Flange:
                case Syurui::Syouryaku:
                case Syurui::Magari:
                case Syurui::KyokubuTeikou:
                case Syurui::Kousa: repairDelete(h.ObjectSyurui, h.ObjectID); break;
                case Syurui::Bunki:
                    if (!repairBranch(h.ObjectID, id))
                        return false;
                    break;
                default: break;
                }
            }
        }
        DeleteObject(Syurui::Duct, id);
        return true;
    }

    void deleteFitting(int16_t id)
    {
        const int16_t index = GetObjectIndex(Syurui::KyokubuTeikou, id);
        if (index != 0) {
            const GridPoint J{gKyokubuTeikou[index].GridX, gKyokubuTeikou[index].GridY};
            const auto [id1, id2] = ductsAt(J, 0);
            if (id1 != 0 && id2 != 0 && !gDuct[GetObjectIndex(Syurui::Duct, id1)].Selected
                && !gDuct[GetObjectIndex(Syurui::Duct, id2)].Selected)
                join(id1, id2, J);
        }
        DeleteObject(Syurui::KyokubuTeikou, id);
    }

    int16_t m_keitou;
    CanvasHost &m_host;
    std::vector<KeiroItem> m_list;
    size_t m_current = 0;
};

} // namespace

bool DeleteSelectObject()
{
    const int32_t answer =
        ui::MsgBox(QStringLiteral("選択したデータを削除します。\r\nよろしいですか?"),
                   ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    if (answer != ui::vbYes)
        return false;
    CanvasHost &host = Host();
    host.BusyPointer(true);
    // The rows go in one group of writes: one commit instead of one per
    // row. What was deleted before a failure stays deleted, in the project
    // as in the drawing; a commit that fails is told and the project reads
    // what is stored, as for every grouped write.
    try {
        WriteGroup transaction(host.Bukken());
        SelectionDeleter deleter(host.CurrentKeitou());
        deleter.collect();
        deleter.deleteAll();
        transaction.Commit();
    } catch (...) {
        host.BusyPointer(false);
        throw;
    }
    host.BusyPointer(false);
    return true;
}

} // namespace modCanvas
