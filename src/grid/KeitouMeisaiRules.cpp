// Texts, ranges, locks and section rows of the detail grid (KeitouMeisaiRules.h).
#include "grid/KeitouMeisaiRules.h"

#include "foundation/modPublic.h"
#include "platform/Vb.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

#include <algorithm>

namespace frmMainGrid {

namespace {

// The largest value the numeric columns take (six digits).
constexpr double kMaxWhole = 999999;
// The largest resistance (and typed coefficient): what "###0.00" holds.
constexpr double kMaxTeikou = 9999.99;
// The smallest typed coefficient: a converging branch gains pressure (its
// coefficient is negative), and "###0.00" holds the sign in place of a digit.
constexpr double kMinKeisuu = -999.99;
constexpr double kMmH2O = 9.81;

QString trimmed(const QString &text)
{
    return vb::Trim(text);
}

// The label's symbol letter, or "" when it has none.
QString kigouOf(const QString &label)
{
    try {
        return modPublic::GetKigou(label);
    } catch (const VbError &) {
        return {};
    }
}

bool isSizeKigou(const QString &kigou)
{
    return kigou == QLatin1String("D") || kigou == QLatin1String("W") || kigou == QLatin1String("H");
}

// An air-volume label that the grid's air-volume cell edits: "\" or "+", no "*".
bool isEditableFuuryouLabel(const QString &label, const QString &kigou)
{
    return (label.contains(QLatin1Char('\\')) || label.contains(QLatin1Char('+'))) &&
           !label.contains(QLatin1Char('*')) && kigou == QLatin1String("Q");
}

bool isUsableLabel(const QString &label)
{
    return !label.isEmpty() && !label.contains(QLatin1Char(';'));
}

} // namespace

double PressureShown(double pa, int32_t pressureUnit)
{
    return pressureUnit != 0 ? pa / kMmH2O : pa;
}

QString SizeText(int32_t value)
{
    if (value == -1)
        return {};
    return trimmed(modPublic::FormatRightZeroBlank(double(value), QStringLiteral("###,##0")));
}

QString KancyouText(int32_t mm, bool cellLocked, int32_t lengthUnit)
{
    if (cellLocked || mm == -1)
        return {};
    if (lengthUnit == 0)
        return trimmed(modPublic::FormatRightZeroBlank(mm / 1000.0, QStringLiteral("##0.000")));
    return trimmed(modPublic::FormatRightZeroBlank(double(mm), QStringLiteral("###,##0")));
}

QString FuusokuText(double value)
{
    if (!(value > 0))
        return {};
    return trimmed(modPublic::FormatRight(value, QStringLiteral("##0.00")));
}

QString DouatuText(double pa, int32_t pressureUnit)
{
    if (!(pa > 0))
        return {};
    return trimmed(modPublic::FormatRight(PressureShown(pa, pressureUnit), QStringLiteral("###0.00")));
}

QString KeisuuText(bool hasKeisuuTable, double value)
{
    if (!hasKeisuuTable || value == -1)
        return {};
    return trimmed(modPublic::FormatRight(value, QStringLiteral("###0.00")));
}

QString TaniTeikouText(double pa, bool kancyouLocked, int32_t pressureUnit)
{
    if (kancyouLocked || pa == -1)
        return {};
    return trimmed(modPublic::FormatRight(PressureShown(pa, pressureUnit), QStringLiteral("##0.00")));
}

QString TeikouText(double pa, int32_t pressureUnit)
{
    if (pa == -1)
        return {};
    return trimmed(modPublic::FormatRight(PressureShown(pa, pressureUnit), QStringLiteral("###0.00")));
}

QString KuuchoukiTeikouText(double pa, int32_t pressureUnit)
{
    return QStringLiteral("(") +
           trimmed(modPublic::FormatRight(PressureShown(pa, pressureUnit), QStringLiteral("###0.0"))) +
           QStringLiteral(")");
}

QString TeikouKeiText(double pa, int32_t pressureUnit)
{
    return modPublic::FormatRight(PressureShown(pa, pressureUnit), QStringLiteral("####0.00"));
}

QString KeitouTeikouKeiText(double pa, int32_t pressureUnit)
{
    return vb::Format(PressureShown(pa, pressureUnit), QStringLiteral("#####0.00"));
}

QString SizeEditText(int32_t value)
{
    if (value == -1)
        return {};
    return trimmed(modPublic::FormatRightZeroBlank(double(value), QStringLiteral("#####0")));
}

QString KancyouEditText(int32_t mm, int32_t lengthUnit)
{
    if (mm == -1)
        return {};
    if (lengthUnit == 0)
        return trimmed(modPublic::FormatRightZeroBlank(mm / 1000.0, QStringLiteral("##0.000")));
    return trimmed(modPublic::FormatRightZeroBlank(double(mm), QStringLiteral("#####0")));
}

QString TeikouEditText(double pa, int32_t pressureUnit)
{
    if (pa == -1)
        return {};
    return trimmed(modPublic::FormatRight(PressureShown(pa, pressureUnit), QStringLiteral("###0.00")));
}

std::optional<NumericRule> NumericRuleOf(int32_t col, int32_t lengthUnit, int32_t pressureUnit)
{
    switch (col) {
    case Col::SyuruiBangou:
        return NumericRule{QStringLiteral("##0"), 1, 300, 1, 300};
    case Col::Fuuryou:
    case Col::Cyokkei:
    case Col::Haba:
    case Col::Takasa:
        return NumericRule{QStringLiteral("#####0"), 0, kMaxWhole, 0, kMaxWhole};
    case Col::Kancyou:
        if (lengthUnit == 0)
            return NumericRule{QStringLiteral("##0.000"), 0, kMaxWhole / 1000, 0, kMaxWhole / 1000};
        return NumericRule{QStringLiteral("#####0"), 0, kMaxWhole, 0, kMaxWhole};
    case Col::Keisuu:
        return NumericRule{QStringLiteral("###0.00"), kMinKeisuu, kMaxTeikou, kMinKeisuu, kMaxTeikou};
    case Col::Teikou: {
        // The key filter lets the Pa limit through in both units; the commit
        // applies the limit of the unit the value is typed in.
        const double maximum = pressureUnit != 0 ? kMaxTeikou / kMmH2O : kMaxTeikou;
        return NumericRule{QStringLiteral("###0.00"), 0, maximum, 0, kMaxTeikou};
    }
    default:
        return std::nullopt;
    }
}

bool InRange(int32_t col, double value, int32_t lengthUnit, int32_t pressureUnit)
{
    const auto rule = NumericRuleOf(col, lengthUnit, pressureUnit);
    if (!rule)
        return true;
    return value >= rule->minimum && value <= rule->maximum;
}

std::array<bool, ColCount + 1> UnlockedColumns(const LockSource &row)
{
    std::array<bool, ColCount + 1> unlocked{};
    unlocked[Col::SyuruiBangou] = true;
    unlocked[Col::SyuruiMeisyou] = true;
    unlocked[Col::Zaishitu] = row.type >= 1 && row.type <= 200 && row.asksMaterial;
    if (row.type >= 201 && row.type <= 300) {
        unlocked[Col::Fuuryou] = true;
        unlocked[Col::Teikou] = true;
    }
    if (row.type >= 1 && row.type <= 200) {
        for (const QString &label : row.labels) {
            if (!isUsableLabel(label))
                continue;
            if (label.contains(QStringLiteral("抵"))) {
                unlocked[Col::Teikou] = true;
            } else if (label.contains(QStringLiteral("管"))) {
                unlocked[Col::Kancyou] = true;
            } else {
                const QString kigou = kigouOf(label);
                if (label.contains(QLatin1Char('+')) && isSizeKigou(kigou))
                    unlocked[kigou == QLatin1String("D")   ? Col::Cyokkei
                             : kigou == QLatin1String("W") ? Col::Haba
                                                           : Col::Takasa] = true;
                if (isEditableFuuryouLabel(label, kigou))
                    unlocked[Col::Fuuryou] = true;
            }
        }
        unlocked[Col::Keisuu] = row.hasKeisuuTable && row.keisuu != -1;
    }
    unlocked[Col::Bikou] = row.hasRecord;
    return unlocked;
}

int32_t LinkedItem(const std::array<QString, 16> &labels, int32_t col)
{
    QString symbol;
    switch (col) {
    case Col::Fuuryou:
        symbol = QStringLiteral("Q");
        break;
    case Col::Cyokkei:
        symbol = QStringLiteral("D");
        break;
    case Col::Haba:
        symbol = QStringLiteral("W");
        break;
    case Col::Takasa:
        symbol = QStringLiteral("H");
        break;
    case Col::Kancyou:
        symbol = QStringLiteral("管");
        break;
    default:
        return -1;
    }
    for (int32_t n = 0; n < 16; ++n) {
        const QString &label = labels[size_t(n)];
        if (!isUsableLabel(label) || !label.contains(symbol))
            continue;
        const QString kigou = kigouOf(label);
        if (label.contains(QStringLiteral("管")) ||
            (label.contains(QLatin1Char('+')) && isSizeKigou(kigou)) || isEditableFuuryouLabel(label, kigou))
            return n;
    }
    return -1;
}

std::vector<KukanRow> KukanRowsOf(clsBukkenData &b, int32_t K)
{
    std::vector<KukanRow> rows(RowCount);
    for (int32_t M = 1; M <= RowCount; ++M) {
        if (b.MeisaiUmu(K, M))
            rows[size_t(M - 1)] = KukanRow{true, b.KukanStart(K, M), b.KukanEnd(K, M)};
    }
    return rows;
}

std::vector<int32_t> KukanLabelRows(const std::vector<KukanRow> &rows, int32_t fromRow)
{
    std::vector<int32_t> shown;
    const int32_t last = int32_t(rows.size());
    if (fromRow > last)
        return shown;
    QString s, e;
    for (int32_t r = std::max(fromRow, 1) - 1; r >= 1; --r) {
        const KukanRow &above = rows[size_t(r - 1)];
        if (above.hasRecord) {
            s = above.start;
            e = above.end;
            break;
        }
    }
    for (int32_t r = std::max(fromRow, 1); r <= last; ++r) {
        const KukanRow &row = rows[size_t(r - 1)];
        if (!row.hasRecord)
            continue;
        if (row.start != s || row.end != e) {
            if (!(row.start + row.end).isEmpty())
                shown.push_back(r);
            s = row.start;
            e = row.end;
        }
    }
    return shown;
}

std::vector<int32_t> SubtotalRows(const std::vector<KukanRow> &rows)
{
    std::vector<int32_t> shown;
    if (rows.empty())
        return shown;
    QString s = rows[0].start, e = rows[0].end;
    bool first = true;
    for (int32_t r = 1; r <= int32_t(rows.size()); ++r) {
        const KukanRow &row = rows[size_t(r - 1)];
        if (!row.hasRecord)
            continue;
        const bool empty = (row.start + row.end).isEmpty();
        if (first || (!empty && (row.start != s || row.end != e)))
            shown.push_back(r);
        first = false;
        s = row.start;
        e = row.end;
    }
    return shown;
}

} // namespace frmMainGrid
