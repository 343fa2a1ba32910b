#include "drawing/render/SunpouText.h"

#include "calc/RowResults.h"
#include "drawing/model/modCanvas.h"
#include "foundation/modPublic.h"
#include "grid/KeitouMeisaiRules.h"
#include "platform/VbConvert.h"
#include "platform/VbFormat.h"
#include "project/clsBukkenData.h"

#include <algorithm>

namespace modCanvas {

namespace {

constexpr int PartCount = 5;
enum Part { Bangou = 0, Meisyou = 1, Sunpou = 2, Nagasa = 3, Fuuryou = 4 };

QString grouped(double value)
{
    return vb::Format(std::max(value, 0.0), QStringLiteral("#,##0"));
}

QString general(double value)
{
    return vb::Format(std::max(value, 0.0));
}

// The air-volume part: the air volume as the detail grid shows it, and
// blank where the grid's cell is blank (not entered, or 0).
QString fuuryouText(int32_t value)
{
    const QString shown = frmMainGrid::SizeText(value);
    return shown.isEmpty() ? QString() : shown + QStringLiteral("CMH ");
}

// The five parts of one label; an unset part is filled from the row.
struct Parts
{
    std::array<QString, PartCount> text;
    std::array<bool, PartCount> set{};
    void put(Part p, const QString &value)
    {
        text[p] = value;
        set[p] = true;
    }
};

QString boxName(int16_t innerChamberThicknessID)
{
    return innerChamberThicknessID == 0 ? QStringLiteral("制気口ボックス ") : QStringLiteral("消音ボックス ");
}

void putBox(Parts &parts, int16_t K, const std::array<int16_t, 3> &rows, int16_t method, bool twoDirections,
            int16_t thicknessID)
{
    QString fuuryou;
    parts.put(Bangou, QString());
    parts.put(Sunpou, GetChamberSunpouText(K, rows, method, twoDirections, int16_t(thicknessID * 25), fuuryou));
    parts.put(Fuuryou, fuuryou);
}

} // namespace

int16_t BuzaiKubun(int16_t kind, int16_t index)
{
    switch (kind) {
    case Syurui::Kuuchouki: return 2;
    case Syurui::Chamber: return 3;
    case Syurui::Suikomiguchi: return 4;
    case Syurui::Fukidashiguchi: return 5;
    case Syurui::Duct: return 1;
    case Syurui::Magari:
        switch (gMagari[index].MagariSyurui) {
        case MagariSyurui::Box:
        case MagariSyurui::InletChamber: return 3;
        case MagariSyurui::Fan: return 2;
        default: return 6;
        }
    case Syurui::Bunki: return gBunki[index].BunkiSyurui == BunkiSyuruiBox ? 3 : 7;
    case Syurui::KyokubuTeikou: {
        static const int16_t byKind[8] = {14, 8, 9, 10, 11, 12, 13, 2};
        const int16_t s = gKyokubuTeikou[index].KyokubuTeikouSyurui;
        return s >= 0 && s <= 7 ? byKind[s] : 14;
    }
    default: return 0;
    }
}

void MakeSunpouText(int16_t TargetSyurui, int16_t TargetObjectID)
{
    if (gSunpou.empty())
        return;
    CanvasHost &host = Host();
    clsBukkenData &b = host.Bukken();
    const int16_t K = host.CurrentKeitou();
    const bool all = TargetSyurui == 0 || TargetObjectID == 0;

    for (ObjSunpou &label : gSunpou) {
        if (!all && (label.TargetSyurui != TargetSyurui || label.TargetObjectID != TargetObjectID))
            continue;
        const int16_t kind = label.TargetSyurui;
        const int16_t index = GetObjectIndex(kind, label.TargetObjectID);
        // A label whose object is gone has no rows to read; element 0 of
        // the arrays is no object.
        if (index <= 0)
            continue;
        const int16_t buzai = BuzaiKubun(kind, index);
        Parts parts;
        int16_t M = 0;
        switch (kind) {
        case Syurui::Kuuchouki: M = gKuuchouki[index].MeisaiBangou; break;
        case Syurui::Chamber: {
            const ObjChamber &c = gChamber[index];
            M = c.MeisaiBangou[0];
            putBox(parts, K, c.MeisaiBangou, c.BoxCalcProcessID, c.DuctCount > 2, c.InnerChamberThicknessID);
            parts.put(Meisyou, QStringLiteral("チャンバー "));
            break;
        }
        case Syurui::Suikomiguchi: M = gSuikomiguchi[index].MeisaiBangou; break;
        case Syurui::Fukidashiguchi: M = gFukidashiguchi[index].MeisaiBangou; break;
        case Syurui::Duct: {
            const ObjDuct &d = gDuct[index];
            M = d.MeisaiBangou;
            if (d.RoundFlg == 1)
                parts.put(Sunpou, grouped(b.DakutoSunpou_Cyokkei(K, M)) + QStringLiteral("φ "));
            else
                parts.put(Sunpou, grouped(b.DakutoSunpou_Haba(K, M)) + QStringLiteral("×") +
                                      grouped(b.DakutoSunpou_Takasa(K, M)) + QStringLiteral("mm "));
            const double length = std::max<double>(b.Kancyou(K, M), 0);
            if (b.KancyouTaniBangou() == 0)
                parts.put(Nagasa, general(length / 1000) + QStringLiteral("ｍ "));
            else
                parts.put(Nagasa, general(length) + QStringLiteral("mm "));
            break;
        }
        case Syurui::Magari: {
            const ObjMagari &m = gMagari[index];
            M = m.MeisaiBangou;
            if (m.MagariSyurui == MagariSyurui::Box) {
                putBox(parts, K, m.BoxMeisaiBangou, m.BoxCalcProcessID, false, m.InnerChamberThicknessID);
                parts.put(Meisyou, boxName(m.InnerChamberThicknessID));
            } else if (m.MagariSyurui == MagariSyurui::InletChamber) {
                putBox(parts, K, m.BoxMeisaiBangou, m.BoxCalcProcessID, false, m.InnerChamberThicknessID);
                parts.put(Meisyou, QStringLiteral("吸込口チャンバー "));
            }
            break;
        }
        case Syurui::Bunki: {
            const ObjBunki &n = gBunki[index];
            M = n.MeisaiBangou;
            if (n.BunkiSyurui == BunkiSyuruiBox) {
                putBox(parts, K, n.BoxMeisaiBangou, n.BoxCalcProcessID, true, n.InnerChamberThicknessID);
                parts.put(Meisyou, boxName(n.InnerChamberThicknessID));
            }
            break;
        }
        case Syurui::KyokubuTeikou: M = gKyokubuTeikou[index].MeisaiBangou; break;
        default: break;
        }

        if (!parts.set[Bangou])
            parts.put(Bangou, QStringLiteral("[") + general(b.KyokubuTeikouBangou(K, M)) + QStringLiteral("]"));
        if (!parts.set[Meisyou])
            parts.put(Meisyou, b.KyokubuTeikouMeisyou(K, M).trimmed() + QStringLiteral(" "));
        if (!parts.set[Sunpou])
            parts.put(Sunpou, GetKyokubuTeikouSunpouText(K, M));
        if (!parts.set[Fuuryou])
            parts.put(Fuuryou, fuuryouText(RowResults::Of(b, K, M).entered ? b.Fuuryou(K, M) : -1));

        QString lines[2];
        if (buzai >= 1 && buzai <= 14)
            for (int j = 1; j <= 2 * PartCount; ++j)
                if (b.BuzaiHyoujiSettei(buzai, j))
                    lines[j <= PartCount ? 0 : 1] += parts.text[(j - 1) % PartCount];
        label.Text1 = lines[0];
        label.Text2 = lines[1];
    }
}

QString GetKyokubuTeikouSunpouText(int16_t K, int16_t M)
{
    clsBukkenData &b = Host().Bukken();
    const int32_t No = b.KyokubuTeikouBangou(K, M);
    if (No <= 0 || b.Bunrui_ID2(No) == 22)
        return QString();
    double D = -1, W = -1, H = -1;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) {
            const QString label = b.NyuuryokuKoumoku(No, j, i, K, M);
            if (label.isEmpty() || label.contains(QLatin1Char(';')) || !label.contains(QLatin1Char('+')))
                continue;
            const QString kigou = modPublic::GetKigou(label);
            if (kigou == QStringLiteral("D"))
                D = b.DakutoSunpou_Cyokkei(K, M);
            else if (kigou == QStringLiteral("W"))
                W = b.DakutoSunpou_Haba(K, M);
            else if (kigou == QStringLiteral("H"))
                H = b.DakutoSunpou_Takasa(K, M);
        }
    QString text;
    if (D >= 0)
        text = grouped(D) + QStringLiteral("φ ");
    else if (W >= 0 && H >= 0)
        text = grouped(W) + QStringLiteral("×") + general(H) + QStringLiteral("mm ");
    const QString bikou = b.Bikou(K, M);
    if (!bikou.isEmpty())
        text += bikou + QStringLiteral(" ");
    return text;
}

QString GetChamberSunpouText(int16_t K, const std::array<int16_t, 3> &Meisai, int16_t BoxCalcProcessID,
                             bool Box2DirectionFlg, int16_t LiningThickness, QString &FuuryouText)
{
    clsBukkenData &b = Host().Bukken();
    auto input = [&](int r, int j, int i) { return b.KyokubuTeikouNyuuryokuchi(K, Meisai[size_t(r)], j, i, 0); };
    auto v = [&](int r, int j, int i) { return std::max(input(r, j, i), 0.0); };
    // A lined box is larger outside by the lining on both sides.
    auto lined = [&](double value) {
        return value > 0 ? std::min(value + 2.0 * LiningThickness, 999999.0) : value;
    };
    double W = 0, H = 0, L = 0, Q = 0;
    if (BoxCalcProcessID == 0) {
        if (Box2DirectionFlg) {
            W = v(0, 1, 0);
            H = v(1, 1, 2);
            L = v(1, 1, 3);
            Q = input(0, 2, 3);
        } else {
            W = v(1, 1, 1);
            H = v(0, 2, 3);
            L = v(0, 2, 2);
            Q = input(0, 0, 0);
        }
    } else {
        const int r2 = BoxCalcProcessID == 1 ? 1 : 2;
        W = lined(v(0, 2, 1));
        H = lined(v(r2, 0, 2));
        L = lined(v(0, 2, 2));
        Q = Box2DirectionFlg ? input(r2, 3, 0) : input(0, 2, 0);
    }
    // An air volume not entered (-1) is blank, as for any other object.
    FuuryouText = fuuryouText(Q < 0 ? -1 : vb::CLng(Q));
    return grouped(W) + QStringLiteral("×") + grouped(H) + QStringLiteral("×") + grouped(L) + QStringLiteral("mm");
}

} // namespace modCanvas
