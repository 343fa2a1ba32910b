#include "dialogs/KeitouTouroku.h"

#include "calc/modKeisan.h"
#include "foundation/modPublic.h"
#include "platform/VbConvert.h"
#include "platform/VbFormat.h"
#include "project/clsBukkenData.h"

namespace KeitouTouroku {

namespace {

constexpr double kMmH2O = 9.81;

bool inMmH2O(clsBukkenData &b)
{
    return b.AturyokuTaniBangou() != 0;
}

QString unitName(clsBukkenData &b)
{
    return inMmH2O(b) ? QStringLiteral("mmH2O") : QStringLiteral("Pa");
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')) || text.endsWith(QChar(0x3000)))
        text.chop(1);
    return text;
}

// The typed number in the column's format, read back.
double formatted(const QString &typed, const QString &format)
{
    return modPublic::ValZenkaku(vb::Format(modPublic::ValZenkaku(typed), format));
}

const QString kKazeOndoFormat = QStringLiteral("##0.0");
const QString kKuuchoukiTeikouFormat = QStringLiteral("###0.0");
const QString kTeikouKeiFormat = QStringLiteral("#####0.00");
constexpr double kKazeOndoMaximum = 99.9;
constexpr double kKuuchoukiTeikouMaximum = 9999.9; // Pa

} // namespace

std::optional<ColumnNumbers> NumbersOf(int32_t col)
{
    switch (col) {
    case KazeOndo:
        return ColumnNumbers{kKazeOndoFormat, -kKazeOndoMaximum, kKazeOndoMaximum};
    case KuuchoukiTeikou:
        return ColumnNumbers{kKuuchoukiTeikouFormat, 0, kKuuchoukiTeikouMaximum};
    case TeikouKei:
        // The total is computed: any value its format holds.
        return ColumnNumbers{kTeikouKeiFormat, 0, 999999.99};
    default:
        return std::nullopt;
    }
}

QString KeisanHouhouList()
{
    return QStringLiteral("定圧法\t等速度法\t");
}

RowTexts Row(clsBukkenData &b, int32_t K)
{
    const double unit = inMmH2O(b) ? kMmH2O : 1.0;
    RowTexts r;
    r.KeitouMei = withoutTrailingBlanks(b.KeitouMei(K));
    r.KeisanHouhou = int16_t(b.KeitouProcess(K));
    r.KazeOndo = vb::Format(b.KazeOndo(K), kKazeOndoFormat);
    r.KuuchoukiTeikou = vb::Format(b.KuuchoukiTeikou(K) / unit, kKuuchoukiTeikouFormat);
    r.TeikouKei = modPublic::FormatRight(b.KeitouTeikouKei(K) / unit, kTeikouKeiFormat);
    return r;
}

QString KuuchoukiTeikouHeading(clsBukkenData &b)
{
    return QStringLiteral("空調機抵抗\r\n") + unitName(b);
}

QString TeikouKeiHeading(clsBukkenData &b)
{
    return QStringLiteral("抵抗計\r\n") + unitName(b);
}

QString CommitCell(clsBukkenData &b, int32_t K, int32_t col, const QString &typed, int16_t listIndex,
                   const QString &before, bool &beep, std::optional<std::pair<double, double>> *outOfRange)
{
    beep = false;
    const auto refused = [&](double minimum, double maximum) {
        if (outOfRange)
            *outOfRange = std::make_pair(minimum, maximum);
        return before;
    };
    switch (col) {
    case KeitouMei: {
        const QString name = withoutTrailingBlanks(typed);
        if (name.isEmpty()) {
            if (!b.KeitouMei(K).trimmed().isEmpty()) {
                beep = true;
                return before;
            }
            return name;
        }
        b.EnsureKeitou(K);
        b.setKeitouMei(K, name);
        return name;
    }
    case KeisanHouhou: {
        b.EnsureKeitou(K);
        b.setKeitouProcess(K, listIndex < 0 ? 0 : listIndex);
        return QString();
    }
    case KazeOndo: {
        const double v = formatted(typed, kKazeOndoFormat);
        if (v < -kKazeOndoMaximum || v > kKazeOndoMaximum)
            return refused(-kKazeOndoMaximum, kKazeOndoMaximum);
        b.EnsureKeitou(K);
        b.setKazeOndo(K, v);
        const QString shown = vb::Format(v, kKazeOndoFormat);
        if (shown != before) {
            // The rows take their air's density and viscosity at the
            // system's temperature.
            for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M)
                if (b.MeisaiUmu(K, M))
                    modKeisan::Keisan_Meisai(K, M);
            modKeisan::Keisan_TeikouKei(K);
        }
        return shown;
    }
    case KuuchoukiTeikou: {
        const double v = formatted(typed, kKuuchoukiTeikouFormat);
        const double maximum = inMmH2O(b) ? kKuuchoukiTeikouMaximum / kMmH2O : kKuuchoukiTeikouMaximum;
        if (v < 0 || v > maximum)
            return refused(0, maximum);
        b.EnsureKeitou(K);
        const double pa = inMmH2O(b) ? formatted(vb::Format(v * kMmH2O, kKuuchoukiTeikouFormat),
                                                 kKuuchoukiTeikouFormat)
                                     : v;
        b.setKuuchoukiTeikou(K, pa);
        return Row(b, K).KuuchoukiTeikou;
    }
    default:
        return before;
    }
}

int32_t MissingColumn(const std::array<QString, 5> &cells)
{
    for (int32_t col : {int32_t(KeitouMei), int32_t(KazeOndo), int32_t(KuuchoukiTeikou)})
        if (cells[size_t(col - 1)].isEmpty())
            return col;
    return 0;
}

QString MissingValueQuestion(int32_t K, int32_t col)
{
    const QString what = col == KeitouMei   ? QStringLiteral("系統名")
                         : col == KazeOndo ? QStringLiteral("風温℃")
                                           : QStringLiteral("空調機抵抗");
    return QStringLiteral("No ") + vb::Str(K) + QStringLiteral(" の") + what +
           QStringLiteral("の入力値が適当ではありません。終了していいですか?\r\n（終了する場合、No ") + vb::Str(K) +
           QStringLiteral(" の現在の設定内容は破棄されます。）");
}

} // namespace KeitouTouroku
