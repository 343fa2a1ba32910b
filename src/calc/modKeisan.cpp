// The project the calculation works on, rounding as the calculation rounds,
// and the reading of a row's fitting inputs by symbol.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "platform/Vb.h"
#include "platform/VbDecimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace modKeisan {

namespace {
KeisanProject *gProject = nullptr;
} // namespace

KeisanProject *Project()
{
    return gProject;
}

void setProject(KeisanProject *project)
{
    gProject = project;
}

ProjectScope::ProjectScope(KeisanProject *project) : m_previous(gProject)
{
    gProject = project;
}

ProjectScope::~ProjectScope()
{
    gProject = m_previous;
}

namespace detail {

KeisanProject &project()
{
    if (!gProject)
        throw VbError(VbErr::ObjectNotSet);
    return *gProject;
}

namespace {

// The value formatted with `pattern` ("###0.00" or "##0.00") and read back.
// Both patterns write at least one whole digit, no grouping and two
// decimals, so the text is "[-]W.FF" from the value's 15 significant digits
// rounded half away from zero; below 10^15 it is made here without the
// pattern machinery and read exactly as Val reads it (a "-0.00" reads as 0).
// Larger values go the long way, which also raises Val's overflow.
double formatted00(double value, const QString &pattern)
{
    // Below 10^6 the 15 digits lie within 10^-9 of the value: where its
    // hundredths are farther than that from a half, the text rounds to the
    // nearest hundredth, and the quotient of two exact whole numbers is the
    // double nearest to it, as the reading of "W.FF" is.
    if (std::fabs(value) < 1e6) {
        const double scaled = value * 100;
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-6) {
            const double hundredths = fraction < 0.5 ? whole : whole + 1;
            return hundredths == 0 ? 0.0 : hundredths / 100;
        }
    }
    if (std::fabs(value) >= 1e15)
        return vb::Val(vb::Format(value, pattern));
    vb::detail::Decimal d = vb::detail::toDecimal(value, 15);
    vb::detail::roundHalfAwayFromZero(d, 2);
    if (d.isZero())
        return 0;
    // Digits "ddd" at point position p: the value is 0.ddd x 10^p, with at
    // most p + 2 digits after rounding.
    char text[40];
    char *out = text;
    if (d.negative)
        *out++ = '-';
    const int count = int(d.digits.size());
    const auto digit = [&](int i) { return i >= 0 && i < count ? d.digits[size_t(i)] : '0'; };
    if (d.pointPos <= 0)
        *out++ = '0';
    for (int i = 0; i < d.pointPos; ++i)
        *out++ = digit(i);
    *out++ = '.';
    *out++ = digit(d.pointPos);
    *out++ = digit(d.pointPos + 1);
    double result = 0;
    std::from_chars(text, out, result, std::chars_format::general);
    return result == 0 ? 0.0 : result;
}

} // namespace

// A value that cannot be computed (an overflow, or a root of a negative
// number from inputs outside their range) is stored as -1, like any other
// value that is not computable, never as inf or NaN.
double Round00(double value)
{
    if (!std::isfinite(value))
        return -1;
    return formatted00(value, QStringLiteral("###0.00"));
}

double RoundFuusoku(double value)
{
    if (!std::isfinite(value))
        return -1;
    return formatted00(value, QStringLiteral("##0.00"));
}

int32_t Whole(double value)
{
    return vb::CLng(value);
}

namespace {

struct LabelMemo
{
    struct Type
    {
        int32_t No = 0;
        std::array<QString, 16> labels;
        uint32_t known = 0; // bit 4j + i: labels[4j + i] was read
        // Where the item of a symbol lies: 4j + i, -1 for none.
        std::vector<std::pair<QString, int>> items;
        // Whether one of the labels is the straight duct's "管" (-1 not asked).
        int straight = -1;
    };
    int depth = 0;
    // The types of each project the calculations ran on (a pass may reach
    // one project through more than one source).
    std::vector<std::pair<KeisanProject *, std::unordered_map<int32_t, Type>>> projects;
};

LabelMemo &labelMemo()
{
    static LabelMemo memo;
    return memo;
}

} // namespace


namespace {

// The remembered labels of type No while a calculation runs on p; none
// outside one.
LabelMemo::Type *memoOf(KeisanProject &p, int32_t No)
{
    LabelMemo &memo = labelMemo();
    if (memo.depth == 0)
        return nullptr;
    auto project = std::find_if(memo.projects.begin(), memo.projects.end(),
                                [&p](const auto &known) { return known.first == &p; });
    if (project == memo.projects.end()) {
        memo.projects.emplace_back(&p, std::unordered_map<int32_t, LabelMemo::Type>());
        project = memo.projects.end() - 1;
    }
    LabelMemo::Type &type = project->second[No];
    type.No = No;
    return &type;
}

} // namespace

bool RememberedItem(KeisanProject &p, int32_t No, const QString &symbol, int &item)
{
    const LabelMemo::Type *type = memoOf(p, No);
    if (!type)
        return false;
    for (const auto &[known, at] : type->items) {
        if (known == symbol) {
            item = at;
            return true;
        }
    }
    return false;
}

void RememberItem(KeisanProject &p, int32_t No, const QString &symbol, int item)
{
    if (LabelMemo::Type *type = memoOf(p, No))
        type->items.emplace_back(symbol, item);
}

bool IsStraightDuct(KeisanProject &p, int32_t No)
{
    LabelMemo::Type *type = memoOf(p, No);
    if (type && type->straight >= 0)
        return type->straight != 0;
    bool straight = false;
    for (int32_t j = 0; j <= 3 && !straight; ++j)
        for (int32_t i = 0; i <= 3 && !straight; ++i)
            straight = Label(p, No, j, i) == QStringLiteral("管");
    // The reads above may have added the type to the memo.
    if ((type = memoOf(p, No)))
        type->straight = straight ? 1 : 0;
    return straight;
}

QString Label(KeisanProject &p, int32_t No, int32_t j, int32_t i)
{
    if (j < 0 || j > 3 || i < 0 || i > 3)
        return p.NyuuryokuKoumoku(No, j, i);
    LabelMemo::Type *type = memoOf(p, No);
    if (!type)
        return p.NyuuryokuKoumoku(No, j, i);
    const uint32_t bit = 1u << (4 * j + i);
    QString &label = type->labels[size_t(4 * j + i)];
    // A read that fails is not remembered: the next one fails the same way.
    if (!(type->known & bit)) {
        label = p.NyuuryokuKoumoku(No, j, i);
        type->known |= bit;
    }
    return label;
}

Row::Row(int32_t K, int32_t M) : m_p(project()), m_K(K), m_M(M), m_No(m_p.KyokubuTeikouBangou(K, M)) {}

bool Row::Has(const QString &symbol) const
{
    int32_t r = -1;
    int32_t c = -1;
    Get_NyuuryokuKoumokuIchi(m_No, symbol, r, c);
    return r != -1;
}

double Row::Value(const QString &symbol) const
{
    int32_t r = -1;
    int32_t c = -1;
    Get_NyuuryokuKoumokuIchi(m_No, symbol, r, c);
    // The row has no value for an item its type does not hold.
    if (r == -1)
        throw VbError(VbErr::DbItemNotFound);
    return m_p.KyokubuTeikouNyuuryokuchi(m_K, m_M, r, c);
}

double Row::ValueAt(int32_t j, int32_t i) const
{
    return m_p.KyokubuTeikouNyuuryokuchi(m_K, m_M, j, i);
}

double Row::Hiritu() const
{
    return m_p.KeitouFuuryouHiritu(m_K);
}

bool Row::ThetaMissing(int32_t theta) const
{
    return theta == -1 || (theta == 0 && ThetaZero_Hanigai(m_No));
}

double SectionArea(double W, double H)
{
    return Get_DanmenSeki(H / 1000, W / 1000);
}

double PlainArea(double W, double H)
{
    return (W / 1000) * (H / 1000);
}

double CircleArea(double D)
{
    return Pi * std::pow(D / 1000 / 2, 2);
}

double Velocity(double q, double A)
{
    if (A == 0)
        return 0;
    return RoundFuusoku(q / A / 3600);
}

QString KensetusyouTable(const QString &code)
{
    return QStringLiteral("局部抵抗係数_建設省_") + code;
}

QString BinranTable(const QString &code)
{
    return QStringLiteral("局部抵抗係数_便覧_") + code;
}

} // namespace detail

LabelScope::LabelScope()
{
    ++detail::labelMemo().depth;
}

LabelScope::~LabelScope()
{
    detail::LabelMemo &memo = detail::labelMemo();
    if (--memo.depth == 0)
        memo.projects.clear();
}

} // namespace modKeisan
