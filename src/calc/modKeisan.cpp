// The project the calculation works on, rounding as the calculation rounds,
// and the reading of a row's fitting inputs by symbol.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "platform/Vb.h"
#include "platform/VbDecimal.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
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

// What a run remembers of the projects it calculates on.
} // namespace

// What a run remembers of one type of a project.
struct RunType
{
    std::array<QString, 16> labels;
    uint32_t known = 0; // bit 4j + i: labels[4j + i] was read
    // Where the item of a symbol lies: 4j + i, -1 for none.
    std::vector<std::pair<QString, int>> items;
    // Whether one of the labels is the straight duct's "管" (-1 not asked).
    int straight = -1;
    TypeKeisuu keisuu;
    TypeTeikou teikou;
};

namespace {

struct RunMemo
{
    using Type = RunType;
    struct Project
    {
        const void *source = nullptr;
        // The types by number: the master's below NumberedTypes, others by
        // hash. An entry keeps its address until the memo is cleared.
        static constexpr int32_t NumberedTypes = 1024;
        std::vector<std::unique_ptr<Type>> numbered;
        std::unordered_map<int32_t, Type> others;
        // Roughness by material, density and viscosity by temperature.
        std::vector<std::pair<int32_t, double>> roughness;
        std::vector<std::pair<double, double>> density;
        std::vector<std::pair<double, double>> viscosity;
    };
    struct Table
    {
        const dao::Database *db = nullptr;
        std::shared_ptr<const KeisuuCursor::Records> records;
    };
    int depth = 0;
    // The projects the calculations ran on (a pass may reach one project
    // through more than one adapter; they share its entry).
    std::deque<Project> projects;
    // The type asked for last: rows of one type ask many times in a row.
    const void *lastSource = nullptr;
    int32_t lastNo = 0;
    Type *lastType = nullptr;
    // The coefficient and resistance tables opened, by name.
    QHash<QString, Table> tables;

    void clear()
    {
        projects.clear();
        tables.clear();
        lastSource = nullptr;
        lastType = nullptr;
    }
};

// Asked for at every label, symbol and table a row looks up: an object of
// the namespace, reached without a guard of its first use.
RunMemo gRunMemo;

RunMemo &runMemo()
{
    return gRunMemo;
}

// What a calculation running on p remembers of it; none outside one.
RunMemo::Project *projectMemo(KeisanProject &p)
{
    RunMemo &memo = runMemo();
    if (memo.depth == 0)
        return nullptr;
    const void *source = p.Source();
    for (RunMemo::Project &known : memo.projects) {
        if (known.source == source)
            return &known;
    }
    memo.projects.emplace_back();
    memo.projects.back().source = source;
    return &memo.projects.back();
}

// The remembered answers for type No while a calculation runs on p; none
// outside one.
RunMemo::Type *memoOf(KeisanProject &p, int32_t No)
{
    RunMemo &memo = runMemo();
    if (memo.depth == 0)
        return nullptr;
    const void *source = p.Source();
    if (memo.lastType && memo.lastSource == source && memo.lastNo == No)
        return memo.lastType;
    RunMemo::Project *project = projectMemo(p);
    RunMemo::Type *type;
    if (No >= 0 && No < RunMemo::Project::NumberedTypes) {
        if (project->numbered.empty())
            project->numbered.resize(size_t(RunMemo::Project::NumberedTypes));
        std::unique_ptr<RunMemo::Type> &entry = project->numbered[size_t(No)];
        if (!entry)
            entry = std::make_unique<RunMemo::Type>();
        type = entry.get();
    } else {
        type = &project->others[No];
    }
    memo.lastSource = source;
    memo.lastNo = No;
    memo.lastType = type;
    return type;
}

// The value remembered under key, or ask() remembered (a value that cannot
// be a key, NaN, is asked every time).
template <typename Key, typename Ask>
double remembered(std::vector<std::pair<Key, double>> *known, Key key, Ask ask)
{
    if (!known || key != key)
        return ask();
    for (const auto &[k, value] : *known) {
        if (k == key)
            return value;
    }
    const double value = ask();
    known->emplace_back(key, value);
    return value;
}

// Symbols are a few characters long: compared in place.
bool sameSymbol(const QString &a, const QString &b)
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    const QChar *x = a.constData();
    const QChar *y = b.constData();
    for (qsizetype i = 0; i < size; ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

} // namespace

namespace {

bool rememberedIn(const RunType &type, const QString &symbol, int &item)
{
    for (const auto &[known, at] : type.items) {
        if (sameSymbol(known, symbol)) {
            item = at;
            return true;
        }
    }
    return false;
}

} // namespace

bool RememberedItem(KeisanProject &p, int32_t No, const QString &symbol, int &item)
{
    const RunMemo::Type *type = memoOf(p, No);
    return type && rememberedIn(*type, symbol, item);
}

RunType *TypeMemo(KeisanProject &p, int32_t No)
{
    return memoOf(p, No);
}

int ItemOf(const RunType *type, int32_t No, const QString &symbol)
{
    int item = -1;
    if (type && rememberedIn(*type, symbol, item))
        return item;
    int32_t r = -1;
    int32_t c = -1;
    Get_NyuuryokuKoumokuIchi(No, symbol, r, c);
    return r == -1 ? -1 : 4 * r + c;
}

void RememberItem(KeisanProject &p, int32_t No, const QString &symbol, int item)
{
    if (RunMemo::Type *type = memoOf(p, No))
        type->items.emplace_back(symbol, item);
}

bool IsStraightDuct(KeisanProject &p, int32_t No)
{
    RunMemo::Type *type = memoOf(p, No);
    if (type && type->straight >= 0)
        return type->straight != 0;
    bool straight = false;
    for (int32_t j = 0; j <= 3 && !straight; ++j)
        for (int32_t i = 0; i <= 3 && !straight; ++i)
            straight = Label(p, No, j, i) == QStringLiteral("管");
    if (type)
        type->straight = straight ? 1 : 0;
    return straight;
}

QString Label(KeisanProject &p, int32_t No, int32_t j, int32_t i)
{
    if (j < 0 || j > 3 || i < 0 || i > 3)
        return p.NyuuryokuKoumoku(No, j, i);
    RunMemo::Type *type = memoOf(p, No);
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

TypeKeisuu &KeisuuOf(KeisanProject &p, int32_t No, TypeKeisuu &scratch)
{
    RunMemo::Type *type = memoOf(p, No);
    TypeKeisuu &keisuu = type ? type->keisuu : scratch;
    if (!keisuu.known) {
        keisuu.table = p.KeisuuTableName(No, keisuu.symbol, keisuu.kensetusyou);
        keisuu.symbol = keisuu.symbol.trimmed();
        keisuu.known = true;
    }
    return keisuu;
}

TypeTeikou &TeikouOf(KeisanProject &p, int32_t No, TypeTeikou &scratch)
{
    RunMemo::Type *type = memoOf(p, No);
    TypeTeikou &teikou = type ? type->teikou : scratch;
    if (!teikou.known) {
        teikou.id = p.KeisanKigou_Kensetusyou(No);
        teikou.exists = p.TableExists(QStringLiteral("抵抗_建設省_") + teikou.id);
        teikou.known = true;
    }
    return teikou;
}

double Roughness(KeisanProject &p, int32_t material)
{
    RunMemo::Project *memo = projectMemo(p);
    return remembered(memo ? &memo->roughness : nullptr, material, [&] { return p.ZettaiSodo(material); });
}

double Density(KeisanProject &p, double Ondo)
{
    RunMemo::Project *memo = projectMemo(p);
    return remembered(memo ? &memo->density : nullptr, Ondo, [&] { return p.Mitudo(Ondo); });
}

double Viscosity(KeisanProject &p, double Ondo)
{
    RunMemo::Project *memo = projectMemo(p);
    return remembered(memo ? &memo->viscosity : nullptr, Ondo, [&] { return p.Dounendo(Ondo); });
}

std::unique_ptr<KeisuuCursor> OpenTable(dao::Database &db, const QString &name,
                                        std::unique_ptr<KeisuuCursor> reused)
{
    RunMemo &memo = runMemo();
    if (memo.depth == 0)
        return KeisuuCursor::Open(db, name);
    const auto known = memo.tables.constFind(name);
    if (known != memo.tables.constEnd() && known->db == &db)
        return KeisuuCursor::Open(known->records, std::move(reused));
    std::unique_ptr<KeisuuCursor> cursor = KeisuuCursor::Open(db, name);
    // A table searched through a table cursor is opened anew each time.
    if (std::shared_ptr<const KeisuuCursor::Records> records = cursor->records())
        memo.tables.insert(name, {&db, std::move(records)});
    return cursor;
}

Row::Row(int32_t K, int32_t M)
    : m_p(project()), m_K(K), m_M(M), m_No(m_p.KyokubuTeikouBangou(K, M)), m_type(TypeMemo(m_p, m_No))
{
}

bool Row::Has(const QString &symbol) const
{
    return ItemOf(m_type, m_No, symbol) != -1;
}

double Row::Value(const QString &symbol) const
{
    const int item = ItemOf(m_type, m_No, symbol);
    // The row has no value for an item its type does not hold.
    if (item == -1)
        throw VbError(VbErr::DbItemNotFound);
    return m_p.KyokubuTeikouNyuuryokuchi(m_K, m_M, item / 4, item % 4);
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
    ++detail::runMemo().depth;
}

LabelScope::~LabelScope()
{
    detail::RunMemo &memo = detail::runMemo();
    if (--memo.depth == 0)
        memo.clear();
}

} // namespace modKeisan
