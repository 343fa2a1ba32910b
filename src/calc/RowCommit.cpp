#include "calc/RowCommit.h"

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"
#include "foundation/modPublic.h"
#include "platform/VbConvert.h"
#include "platform/VbFormat.h"
#include "platform/VbString.h"
#include "project/clsBukkenData.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace RowCommit {

namespace {

// Labels are a few characters long: a plain look beats a search.
bool has(const QString &s, char16_t c)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    for (const char16_t *end = p + s.size(); p != end; ++p)
        if (*p == c)
            return true;
    return false;
}

// The marks of a label that a row's commit asks about, found in one look:
// a cell's label is asked about a dozen times.
class Marks
{
public:
    Marks() = default;
    explicit Marks(const QString &label)
    {
        const char16_t *p = reinterpret_cast<const char16_t *>(label.constData());
        for (const char16_t *end = p + label.size(); p != end; ++p)
            m_bits |= bit(*p);
    }
    bool has(char16_t c) const
    {
        Q_ASSERT(bit(c) != 0);
        return (m_bits & bit(c)) != 0;
    }

private:
    static constexpr uint32_t bit(char16_t c)
    {
        switch (c) {
        case u';': return 1u << 0;
        case u'*': return 1u << 1;
        case u'-': return 1u << 2;
        case u'+': return 1u << 3;
        case u'\\': return 1u << 4;
        case u'N': return 1u << 5;
        case u'Q': return 1u << 6;
        case u'R': return 1u << 7;
        case u'r': return 1u << 8;
        case u'P': return 1u << 9;
        case u'F': return 1u << 10;
        case u'θ': return 1u << 11;
        case u'長': return 1u << 12;
        case u'管': return 1u << 13;
        case u'抵': return 1u << 14;
        case u'機': return 1u << 15;
        case u'=': return 1u << 16;
        default: return 0;
        }
    }
    uint32_t m_bits = 0;
};

// A value rounded by writing it with the format and reading it back.
double rounded(double value, const QString &format)
{
    return vb::Val(vb::Format(value, format));
}

// The same for a velocity ("##0.00"), the one a row commit rounds every time.
double roundedVelocity(double value)
{
    return std::isfinite(value) ? modKeisan::detail::RoundFuusoku(value)
                                : rounded(value, QStringLiteral("##0.00"));
}

int decimalsOf(const QString &format)
{
    const int point = int(format.indexOf(u'.'));
    return point < 0 ? 0 : int(format.size()) - point - 1;
}

// The government-standard tables whose diameter list gives tenths of a
// size in its text ("25φ" → 250).
bool isH2_38Table(const QString &kigou)
{
    return kigou == QStringLiteral("平成18年H2_38a_C2") || kigou == QStringLiteral("平成18年H2_38a_CA") ||
           kigou == QStringLiteral("平成18年H2_38b_E2") || kigou == QStringLiteral("平成18年H2_38b_EA");
}

// The number that begins at the first digit of the text; 0 without one.
double numberFromFirstDigit(const QString &text)
{
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i).isDigit())
            return vb::Val(text.mid(i));
    return 0;
}

// The number written right after the marker character in a label ("#2" → 2).
double numberAfter(const QString &label, char16_t marker)
{
    const int at = int(label.indexOf(QChar(marker)));
    return at < 0 ? 0 : vb::Val(label.mid(at + 1));
}

// The label of cell i of a type, read without the row.
QString typeLabel(clsBukkenData &B, int32_t No, int i)
{
    return No >= 1 && No <= 200 ? B.NyuuryokuKoumoku(No, i / 4, i % 4) : QString();
}

// The type number a box holds; a number of plain digits is read as it stands.
int32_t typedNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return vb::CLng(modPublic::ValZenkaku(text));
    int32_t n = 0;
    for (const QChar c : text)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

// Whether a box shows nothing but blanks.
bool isEmptyEntry(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// The entry boxes hold at most 8 characters, the user-kind boxes 7: a
// longer text set into them is cut there.
constexpr int EntryLength = 8;
constexpr int UserBoxLength = 7;

// The labels of the 16 cells of a type, read without the row, and whether
// one of them offers a list (only a list's choice switches other items off
// in a row, so without one a row's labels are the type's). A pass reads
// them once for a type, which its rows ask for again and again.
using TypeLabels = std::array<QString, 16>;

// What a loaded cell shows: the stored value as its label shows it, a
// read-only cell's number whole, a derived or carried-over cell's value;
// and what a committed cell adds to the row's remark.
enum class CellText { Shown, ReadOnly, Refilled, Remark };
constexpr size_t CellTextKinds = 4;

struct TypeLabelSet
{
    TypeLabels labels;
    bool list = false;
    // The type's category and calculation symbol, read when a commit first
    // asks for them.
    mutable bool factsRead = false;
    mutable int32_t category = 0;
    mutable QString kigou;
    // The parts of each list label split at ";", each cut at its first "!"
    // (as the list shows them), read when a row first asks for them.
    mutable std::array<std::optional<QStringList>, 16> options;
    // What a commit asks of each cell's label, found once for the type:
    // its marks, the decimals of its plain format, its symbol.
    struct CellFacts
    {
        Marks marks;
        int decimals = 0;
        bool symbolRead = false;
        QChar symbol;
        // The text of each kind last made for the cell, and the bits of the
        // value it was made for: rows of a type often hold the same values.
        std::array<bool, CellTextKinds> made{};
        std::array<uint64_t, CellTextKinds> madeFor{};
        std::array<QString, CellTextKinds> madeText;
        // The entry text last read as a number for the cell, and the number.
        QString entered;
        double enteredNumber = 0;
        // The range of the label's values, read when a derived value first
        // asks for it.
        bool rangeRead = false;
        double minimum = 0;
        double maximum = 0;
    };
    mutable bool cellsRead = false;
    mutable std::array<CellFacts, 16> cells;
    // The type's name as listed and its number as a text, read when a row
    // first asks for them.
    mutable std::optional<QString> name;
    mutable QString number;
};
const TypeLabelSet *passLabels(int32_t No);
const TypeLabelSet *keepPassLabels(int32_t No, const TypeLabelSet &set);
// `read` holds the set when no pass keeps it.
const TypeLabelSet &typeLabels(clsBukkenData &B, int32_t No, std::unique_ptr<TypeLabelSet> &read)
{
    if (const TypeLabelSet *kept = passLabels(No))
        return *kept;
    read = std::make_unique<TypeLabelSet>();
    TypeLabelSet &set = *read;
    for (int i = 0; i < 16; ++i)
        set.labels[size_t(i)] = typeLabel(B, No, i);
    set.list = std::any_of(set.labels.begin(), set.labels.end(),
                           [](const QString &label) { return has(label, u';'); });
    if (const TypeLabelSet *kept = keepPassLabels(No, set))
        return *kept;
    return set;
}

const QStringList &listOptions(const TypeLabelSet &type, int i)
{
    std::optional<QStringList> &options = type.options[size_t(i)];
    if (!options) {
        options.emplace(type.labels[size_t(i)].split(u';'));
        for (QString &option : *options)
            option = option.section(u'!', 0, 0);
    }
    return *options;
}

// The facts of every cell of the type, found when a row first asks.
std::array<TypeLabelSet::CellFacts, 16> &cellFacts(const TypeLabelSet &type)
{
    if (!type.cellsRead) {
        for (size_t i = 0; i < 16; ++i) {
            const QString &label = type.labels[i];
            type.cells[i].marks = Marks(label);
            type.cells[i].decimals = decimalsOf(modPublic::GetKoumokuFormat(label, false));
        }
        type.cellsRead = true;
    }
    return type.cells;
}

// The symbol of cell i's label; a label without one raises what
// modPublic::GetKigou raises, each time it is asked.
QChar cellSymbol(const TypeLabelSet &type, int i)
{
    TypeLabelSet::CellFacts &cell = type.cells[size_t(i)];
    if (!cell.symbolRead) {
        cell.symbol = modPublic::GetKigou(type.labels[size_t(i)]).at(0);
        cell.symbolRead = true;
    }
    return cell.symbol;
}

// The number an entry text of a cell gives, read again only when the text
// is not the one last read for the cell. The cell holds that text, so no
// other text can lie where it lies: the same place and length is the same
// text.
double cellNumber(TypeLabelSet::CellFacts &c, const QString &entry)
{
    if (!entry.isNull() && c.entered.constData() == entry.constData() && c.entered.size() == entry.size())
        return c.enteredNumber;
    c.enteredNumber = EntryNumber(entry);
    c.entered = entry;
    return c.enteredNumber;
}

const QString &typeName(clsBukkenData &B, int32_t No, const TypeLabelSet &type)
{
    if (!type.name)
        type.name = B.SyuruiMeisyou(No);
    return *type.name;
}

const QString &numberText(int32_t No, const TypeLabelSet &type)
{
    if (type.number.isEmpty())
        type.number = QString::number(No);
    return type.number;
}

const TypeLabelSet &withFacts(clsBukkenData &B, int32_t No, const TypeLabelSet &type)
{
    if (!type.factsRead) {
        type.category = B.Bunrui_ID2(No);
        type.kigou = vb::Trim(B.KeisanKigou_Kensetusyou(No));
        type.factsRead = true;
    }
    return type;
}

double derivedValue(int32_t No, int index, const QString &label, const std::array<QString, 16> &texts,
                    const TypeLabelSet &type)
{
    const auto &cells = cellFacts(type);
    double T = 0; // items marked "-" or "="
    double S = 0; // the others
    for (int i = 0; i < 16; ++i) {
        if (i == index)
            continue;
        const QString &s = type.labels[size_t(i)];
        const Marks &m = cells[size_t(i)].marks;
        if (s.isEmpty() || m.has(u';'))
            continue;
        if (!label.contains(cellSymbol(type, i)))
            continue;
        if (isEmptyEntry(texts[size_t(i)]))
            return -1;
        if (m.has(u'-') || m.has(u'='))
            T += cellNumber(type.cells[size_t(i)], texts[size_t(i)]);
        else
            S += cellNumber(type.cells[size_t(i)], texts[size_t(i)]);
    }
    double d = T - S;
    if (has(label, u'-') || has(label, u'='))
        d = -d;
    double minimum = 0;
    double maximum = 0;
    if (&label == &type.labels[size_t(index)]) {
        // The range of the cell's own label, found once for the type.
        TypeLabelSet::CellFacts &own = type.cells[size_t(index)];
        if (!own.rangeRead) {
            modPublic::Get_NyuuryokuHani(label, No, own.minimum, own.maximum);
            own.rangeRead = true;
        }
        minimum = own.minimum;
        maximum = own.maximum;
    } else {
        modPublic::Get_NyuuryokuHani(label, No, minimum, maximum);
    }
    if (d < minimum)
        d = minimum;
    if (d > maximum)
        d = maximum;
    return d;
}

// What a pass remembers (PassScope): the texts the cells of each type
// show by value, the numbers read by text.
struct PassMemo
{
    int depth = 0;
    // The labels of each type, read without a row, by type number (types
    // are numbered from 1 to a few hundred); each set stays where it is.
    static constexpr int32_t LabelTypes = 1024;
    std::vector<std::unique_ptr<TypeLabelSet>> labels;
    // The texts the cells of a type show for a value, by cell and by the
    // value's bits (-0 is not 0 to every format).
    struct CellKey
    {
        uint64_t cell;
        uint64_t bits;
        bool operator==(const CellKey &) const = default;
    };
    struct CellKeyHash
    {
        size_t operator()(const CellKey &key) const
        {
            return size_t((key.cell * 0x9E3779B97F4A7C15ull) ^ (key.bits * 0xC2B2AE3D27D4EB4Full) ^ (key.bits >> 29));
        }
    };
    std::unordered_map<CellKey, QString, CellKeyHash> cellTexts;
    QHash<QString, double> numbers;
    // Project settings every row reads and no row changes (-1 not read yet).
    int mmH2O = -1;
    int contractionRule = -1;
};

PassMemo &passMemo()
{
    static PassMemo memo;
    return memo;
}

const TypeLabelSet *passLabels(int32_t No)
{
    const PassMemo &memo = passMemo();
    if (memo.depth == 0 || No < 0 || No >= int32_t(memo.labels.size()))
        return nullptr;
    return memo.labels[size_t(No)].get();
}

const TypeLabelSet *keepPassLabels(int32_t No, const TypeLabelSet &set)
{
    PassMemo &memo = passMemo();
    if (memo.depth == 0 || No < 0 || No >= PassMemo::LabelTypes)
        return nullptr;
    if (memo.labels.empty())
        memo.labels.resize(PassMemo::LabelTypes);
    memo.labels[size_t(No)] = std::make_unique<TypeLabelSet>(set);
    return memo.labels[size_t(No)].get();
}

// A project setting that every row reads and no row changes: read once by
// a pass.
bool passSetting(clsBukkenData &B, int PassMemo::*kept, int32_t (clsBukkenData::*read)())
{
    PassMemo &memo = passMemo();
    if (memo.depth == 0)
        return (B.*read)() != 0;
    if (memo.*kept < 0)
        memo.*kept = (B.*read)() != 0 ? 1 : 0;
    return memo.*kept == 1;
}

// Whether pressures are shown in mmH2O.
bool inMmH2O(clsBukkenData &B)
{
    return passSetting(B, &PassMemo::mmH2O, &clsBukkenData::AturyokuTaniBangou);
}

// Whether a contraction's velocity is taken at its outlet.
bool outletVelocityOfContraction(clsBukkenData &B)
{
    return passSetting(B, &PassMemo::contractionRule, &clsBukkenData::SyukusyouCalcFuusokuKubun);
}

} // namespace

QString ShownText(clsBukkenData &B, const QString &label, double v)
{
    const QString f = modPublic::GetKoumokuFormat(label, true);
    double shown = v;
    if (has(label, u'抵') || has(label, u'機')) {
        if (inMmH2O(B))
            shown = v / 9.81;
    } else if (has(label, u'長') || has(label, u'管')) {
        shown = v / std::pow(10.0, decimalsOf(f));
    }
    return modPublic::FormatRight(shown, f);
}

namespace {

double entryNumber(QString text)
{
    text.remove(u',');
    return modPublic::ValZenkaku(text);
}

} // namespace

PassScope::PassScope()
{
    ++passMemo().depth;
}

PassScope::~PassScope()
{
    PassMemo &memo = passMemo();
    if (--memo.depth == 0) {
        memo.labels.clear();
        memo.cellTexts.clear();
        memo.numbers.clear();
        memo.mmH2O = -1;
        memo.contractionRule = -1;
    }
}

double EntryNumber(QString text)
{
    PassMemo &memo = passMemo();
    if (memo.depth == 0)
        return entryNumber(std::move(text));
    const auto known = memo.numbers.constFind(text);
    if (known != memo.numbers.constEnd())
        return *known;
    const double v = entryNumber(text);
    memo.numbers.insert(text, v);
    return v;
}


double PreviousRowValue(clsBukkenData &B, int32_t K, int32_t M, const QString &label)
{
    const int32_t P = clsBukkenData::MaeMeisaiBangou(M);
    if (P == 0 || !B.MeisaiUmu(K, P))
        return -1;
    const int32_t p = B.KyokubuTeikouBangou(K, P);
    if (p == 0)
        return -1;
    if (p >= 201)
        return has(label, u'Q') ? double(B.Fuuryou(K, P)) : -1;
    for (int i = 0; i < 16; ++i) {
        const QString s = B.NyuuryokuKoumoku(p, i / 4, i % 4);
        if (s.isEmpty() || has(s, u';') || !has(s, u'+'))
            continue;
        if (label.contains(modPublic::GetKigou(s)))
            return B.KyokubuTeikouNyuuryokuchi(K, P, i / 4, i % 4, p);
    }
    return -1;
}

double DerivedValue(clsBukkenData &B, int32_t No, int index, const QString &label,
                    const std::array<QString, 16> &texts)
{
    std::unique_ptr<TypeLabelSet> read;
    return derivedValue(No, index, label, texts, typeLabels(B, No, read));
}

double StartingValue(clsBukkenData &B, int32_t K, int32_t M, const QString &label,
                     const std::array<QString, 16> &texts, bool &carried)
{
    carried = false;
    if (has(label, u'#'))
        return numberAfter(label, u'#');
    if (has(label, u'$')) {
        const int n = int(numberAfter(label, u'$'));
        return n >= 0 && n < 16 && !isEmptyEntry(texts[size_t(n)]) ? EntryNumber(texts[size_t(n)]) : -1;
    }
    if (has(label, u'-') && M > 1) {
        carried = true;
        return PreviousRowValue(B, K, M, label);
    }
    return -1;
}

namespace {

// The text `make` gives for cell i of type No and value v; a pass makes it
// once for each cell and value.
template <class Make>
QString cellText(const TypeLabelSet &type, int32_t No, int i, CellText kind, double v, Make make)
{
    TypeLabelSet::CellFacts &cell = type.cells[size_t(i)];
    const size_t k = size_t(kind);
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    if (cell.made[k] && cell.madeFor[k] == bits)
        return cell.madeText[k];
    PassMemo &memo = passMemo();
    QString text;
    if (memo.depth == 0) {
        text = make();
    } else {
        const PassMemo::CellKey key{uint64_t(uint32_t(No)) << 8 | uint64_t(i) << 2 | k, bits};
        const auto known = memo.cellTexts.find(key);
        if (known != memo.cellTexts.end()) {
            text = known->second;
        } else {
            text = make();
            memo.cellTexts.emplace(key, text);
        }
    }
    cell.made[k] = true;
    cell.madeFor[k] = bits;
    cell.madeText[k] = text;
    return text;
}

// What a read-only cell shows once drawn: its number whole, without grouping.
void asReadOnly(QString &text, const TypeLabelSet &type, int32_t No, int i, const QString &typeLabelOfCell)
{
    if (isEmptyEntry(text))
        return;
    const int32_t e = vb::CLng(cellNumber(type.cells[size_t(i)], text));
    text = cellText(type, No, i, CellText::ReadOnly, double(e), [&] {
        return modPublic::FormatRight(double(e), modPublic::GetKoumokuFormat(typeLabelOfCell, false))
            .left(EntryLength);
    });
}

} // namespace

RowInput StoredInput(clsBukkenData &B, int32_t K, int32_t M)
{
    RowInput in;
    if (!B.MeisaiUmu(K, M))
        return in;
    const int32_t No = B.KyokubuTeikouBangou(K, M);
    // The lists offer every type the project holds (a type has a category)
    // and its user kinds 201 on.
    const TypeLabelSet *kept = No >= 1 && No <= 200 ? passLabels(No) : nullptr;
    const bool listed = No >= 1 && (No <= 200 ? (kept && kept->factsRead ? kept->category : B.Bunrui_ID2(No)) != 0
                                              : No <= 200 + B.KikiSuu());
    if (!listed)
        return in;
    in.typeChosen = true;
    in.No = No;
    const bool mmH2O = inMmH2O(B);

    if (No >= 201) {
        in.Meisyou = B.KikiMeisyou(No);
        in.BangouText = QString::number(No);
        const int32_t q = B.Fuuryou(K, M);
        const double r = B.Teikou(K, M);
        if (q != -1)
            in.FuuryouText =
                modPublic::FormatRight(double(q), modPublic::GetKoumokuFormat(QStringLiteral("Q"), true))
                    .left(UserBoxLength);
        in.TeikouText =
            modPublic::FormatRight(mmH2O ? r / 9.81 : r, QStringLiteral("###0.00")).left(UserBoxLength);
        return in;
    }

    // The cells in order, each seeing the texts of the cells before it, as
    // the dialog lays them out; then the derived and carried-over cells once
    // more with every cell filled.
    std::unique_ptr<TypeLabelSet> read;
    const TypeLabelSet &type = typeLabels(B, No, read);
    in.Meisyou = typeName(B, No, type);
    in.BangouText = numberText(No, type);
    const TypeLabels &labels = type.labels;
    const bool lists = type.list;
    std::array<QString, 16> texts;
    std::array<int, 16> kind{}; // 1 derived from other cells, 2 carried over from the row before
    // The row's label of an item is the type's, or none where a list's
    // choice switches the item off.
    const uint16_t switchedOff = lists ? B.NyuuryokuKoumokuOff(No, K, M) : 0;
    for (int i = 0; i < 16; ++i) {
        const int32_t b = i / 4;
        const int32_t l = i % 4;
        if (switchedOff >> i & 1)
            continue;
        const QString &s = labels[size_t(i)];
        if (s.isEmpty())
            continue;
        const bool ro = has(s, u'*');
        if (has(s, u';')) {
            const QStringList &options = listOptions(type, i);
            const int count = int(options.size()) - 2;
            Cell &cell = in.cells[size_t(i)];
            const double v = B.KyokubuTeikouNyuuryokuchi(K, M, b, l, No);
            if (v >= 0 && v <= count - 1)
                cell.listIndex = int(v);
            if (cell.listIndex >= 0)
                cell.listText = options[cell.listIndex + 1];
            continue;
        }
        if (has(s, u'N') && !modPublic::Check_Kakudo(K, M, No))
            continue;

        double v = -1;
        if (ro) {
            if (has(s, u'-')) {
                v = PreviousRowValue(B, K, M, s);
                kind[size_t(i)] = 2;
            } else {
                v = derivedValue(No, i, s, texts, type);
                kind[size_t(i)] = 1;
            }
        } else {
            v = B.KyokubuTeikouNyuuryokuchi(K, M, b, l, No);
            bool carried = false;
            if (v == -1)
                v = StartingValue(B, K, M, s, texts, carried);
            if (carried)
                kind[size_t(i)] = 2;
        }
        if (v != -1)
            texts[size_t(i)] =
                cellText(type, No, i, CellText::Shown, v, [&] { return ShownText(B, s, v).left(EntryLength); });
        if (ro)
            asReadOnly(texts[size_t(i)], type, No, i, s);
    }
    for (int i = 0; i < 16; ++i) {
        if (kind[size_t(i)] == 0)
            continue;
        const QString &s = labels[size_t(i)];
        const double v = kind[size_t(i)] == 1              ? derivedValue(No, i, s, texts, type)
                         : !isEmptyEntry(texts[size_t(i)]) ? cellNumber(type.cells[size_t(i)], texts[size_t(i)])
                                                           : PreviousRowValue(B, K, M, s);
        QString text;
        if (v >= 0 && v <= 999999)
            text = cellText(type, No, i, CellText::Refilled, v, [&] {
                return modPublic::FormatRight(v, modPublic::GetKoumokuFormat(s, true)).left(EntryLength);
            });
        texts[size_t(i)] = text;
        if (kind[size_t(i)] == 1)
            asReadOnly(texts[size_t(i)], type, No, i, s);
    }
    for (int i = 0; i < 16; ++i)
        in.cells[size_t(i)].text = std::move(texts[size_t(i)]);
    return in;
}

void Commit(clsBukkenData &B, int32_t K, int32_t M, const RowInput &input)
{
    // Without a chosen type there is nothing to commit; the row stays as
    // it is rather than being written with empty inputs.
    if (!input.typeChosen)
        return;
    const int32_t No = input.No;
    // The labels of the type's cells, read without the row (what the
    // commit writes into the row changes none of them).
    std::unique_ptr<TypeLabelSet> read;
    const TypeLabelSet &type = typeLabels(B, No, read);
    const TypeLabels &labels = type.labels;
    const bool lists = type.list;

    B.EnsureMeisai(K, M, QString(), QString());
    const bool typeChanged = No != B.KyokubuTeikouBangou(K, M);
    if (typeChanged) {
        B.setKyokubuTeikouBangou(K, M, No);
        B.setKyokubuTeikouMeisyou(K, M, input.Meisyou);
    }

    int32_t Qp = 0;
    int32_t Qm = 0;
    double velocity = 0;
    int32_t Dp = -1, Wp = -1, Hp = -1;
    int32_t Dm = -1, Wm = -1, Hm = -1;
    int32_t L = 0;
    int32_t length = 0;
    double ratio = 1;
    QStringList remark;
    int passCell = -1;
    int32_t passQ = 0;
    bool UsePlus = false;
    bool NoVelocity = false;
    bool Contraction = false;
    const bool mmH2O = inMmH2O(B);
    const bool userKind = typedNumber(input.BangouText) >= 201;

    if (userKind) {
        for (int i = 0; i < 16; ++i)
            B.setKyokubuTeikouNyuuryokuchi(K, M, i / 4, i % 4, 0);
        Qp = isEmptyEntry(input.FuuryouText) ? -1 : vb::CLng(EntryNumber(input.FuuryouText));
        double r = EntryNumber(input.TeikouText);
        if (mmH2O)
            r = rounded(r * 9.81, QStringLiteral("0.00"));
        B.setTeikou(K, M, r);
        B.setKikiTeikou(No, r);
        NoVelocity = true;
    } else {
        // The lists first, so that the labels read with the row below see
        // the chosen items ("!n" blanks the cells an item switches off).
        for (int i = 0; i < 16; ++i)
            if (has(labels[size_t(i)], u';'))
                B.setKyokubuTeikouNyuuryokuchi(K, M, i / 4, i % 4, No, input.cells[size_t(i)].listIndex);
        const TypeLabelSet &facts = withFacts(B, No, type);
        const int32_t c = facts.category;
        UsePlus = c >= 12 && c <= 13;
        NoVelocity = c == 19;
        Contraction = c == 8;
        const QString &kigou = facts.kigou;
        auto &cells = cellFacts(type);
        // The items the lists' choices just written switch off.
        const uint16_t switchedOff = lists ? B.NyuuryokuKoumokuOff(No, K, M) : 0;

        // The items' values are written together once they are all known;
        // when one of them fails, those before it are written as each
        // would have been on its own.
        std::array<double, 16> values{};
        uint16_t known = 0;
        const auto writeValues = [&] { B.setKyokubuTeikouNyuuryokuchi(K, M, No, values, known); };
        try {
            for (int i = 0; i < 16; ++i) {
                if (has(labels[size_t(i)], u';')) {
                    const Cell &list = input.cells[size_t(i)];
                    if (list.listIndex < 0)
                        continue;
                    const QString &text = list.listText;
                    if (kigou == QStringLiteral("D1")) {
                        Dp = Dm = vb::CLng(vb::Val(text));
                    } else if (isH2_38Table(kigou) && i == 9) {
                        Dp = Dm = vb::CLng(10 * numberFromFirstDigit(text));
                        remark.append(text);
                    }
                    continue;
                }

                // The row's label is the type's, or none where a list's choice
                // switches the item off.
                const bool off = labels[size_t(i)].isEmpty() || (switchedOff >> i & 1);
                TypeLabelSet::CellFacts &cell = cells[size_t(i)];
                const Marks m = off ? Marks() : cell.marks;
                const QString &entry = input.cells[size_t(i)].text;
                double v = off ? 0 : isEmptyEntry(entry) ? -1 : cellNumber(cell, entry);
                if ((m.has(u'長') || m.has(u'管')) && v != -1)
                    v *= std::pow(10.0, cell.decimals);
                if ((m.has(u'抵') || m.has(u'機')) && v != -1 && mmH2O)
                    v = rounded(v * 9.81, cell.decimals == 1 ? QStringLiteral("0.0") : QStringLiteral("0.00"));
                values[size_t(i)] = v;
                known = uint16_t(known | (1u << i));

                if (off || m.has(u'抵') || m.has(u'機'))
                    continue;
                if (m.has(u'θ')) {
                    if (v != -1)
                        remark.append(cellText(type, No, i, CellText::Remark, v, [&] {
                            return QStringLiteral("θ=") + vb::Format(v, QStringLiteral("##0")) + QStringLiteral("ﾟ");
                        }));
                } else if (m.has(u'R')) {
                    if (v != -1)
                        remark.append(cellText(type, No, i, CellText::Remark, v, [&] {
                            return QStringLiteral("R=") + vb::Format(v, QStringLiteral("####0")) + QStringLiteral("mm");
                        }));
                } else if (m.has(u'r')) {
                    if (v != -1)
                        remark.append(cellText(type, No, i, CellText::Remark, v, [&] {
                            return QStringLiteral("r=") + vb::Format(v, QStringLiteral("####0")) + QStringLiteral("mm");
                        }));
                } else if (m.has(u'管')) {
                    length = vb::CLng(v);
                } else if (m.has(u'P') || m.has(u'F')) {
                    ratio = v / 100;
                } else {
                    const QChar sym = cellSymbol(type, i);
                    const int32_t iv = vb::CLng(v);
                    const bool Q = sym == u'Q';
                    if (m.has(u'+')) {
                        if (Q)
                            Qp = iv;
                        else if (sym == u'D')
                            Dp = iv;
                        else if (sym == u'W')
                            Wp = iv;
                        else if (sym == u'H')
                            Hp = iv;
                    }
                    if (m.has(u'-') && !UsePlus) {
                        if (sym == u'D')
                            Dm = iv;
                        else if (sym == u'W')
                            Wm = iv;
                        else if (sym == u'H')
                            Hm = iv;
                    }
                    if (!m.has(u'長') && Q && m.has(u'*') && m.has(u'+')) {
                        passCell = i;
                        passQ = iv;
                    }
                    if (m.has(u'\\') || m.has(u'-')) {
                        if (Q) {
                            Qm = iv;
                            if (m.has(u'*')) {
                                passCell = i;
                                const int32_t P = clsBukkenData::MaeMeisaiBangou(M);
                                if (P != 0 && B.MeisaiUmu(K, P)) {
                                    velocity = B.Fuusoku(K, P);
                                    Qm = passQ = B.Fuuryou(K, P);
                                }
                                NoVelocity = true;
                            }
                        }
                        if (sym == u'L')
                            L = iv;
                    }
                }
            }
        } catch (...) {
            writeValues();
            throw;
        }
        writeValues();
    }

    QString generated = remark.join(QStringLiteral(", "));
    if (!NoVelocity) {
        if (Dm == -1 && Wm == -1 && Hm == -1) {
            Dm = Dp;
            Wm = Wp;
            Hm = Hp;
        }
        if (Contraction && outletVelocityOfContraction(B)) {
            Dm = Dp;
            Wm = Wp;
            Hm = Hp;
            generated = QStringLiteral("出口側風速") +
                        (generated.isEmpty() ? QString() : QStringLiteral("、") + generated);
        } else {
            QString stored = B.Bikou(K, M);
            stored.remove(QStringLiteral("出口側風速、"));
            stored.remove(QStringLiteral("出口側風速"));
            B.setBikou(K, M, stored);
        }
        double A = 0;
        bool section = true;
        if (Dm != -1) {
            A = modKeisan::Pi * std::pow(Dm / 1000.0 / 2, 2);
        } else if (Wm == -1 && Hm == -1) {
            section = false;
        } else {
            const int32_t w = Wm < 0 && L != 0 ? L : Wm;
            A = modKeisan::Get_DanmenSeki(Hm / 1000.0, w / 1000.0);
        }
        if (section) {
            const double Q = UsePlus ? Qp : Qm;
            const double k = B.KeitouFuuryouHiritu(K);
            // An opening or free-area ratio left empty reads as -1 % and one
            // of 0 % divides by zero: the air's velocity through the terminal
            // is then not computable, never negative or infinite.
            if (A == 0 || Qp == -1 || Qm == -1 || Q * k == 0 || ratio <= 0)
                velocity = -1;
            else
                velocity = roundedVelocity(Q * k / (ratio * A) / 3600);
        }
    }

    B.setFuuryou(K, M, Qp);
    if (passCell >= 0)
        B.setKyokubuTeikouNyuuryokuchi(K, M, passCell / 4, passCell % 4, No, passQ);
    B.setFuusoku(K, M, velocity);
    B.setDakutoSunpou_Cyokkei(K, M, Dp);
    B.setDakutoSunpou_Haba(K, M, Wp);
    B.setDakutoSunpou_Takasa(K, M, Hp);
    B.setKancyou(K, M, length);
    // Words the user typed after the generated remark stay.
    if (!generated.isEmpty() && !B.Bikou(K, M).startsWith(generated))
        B.setBikou(K, M, generated);

    if (typeChanged) {
        if (B.DakutoZaishituBangou(K, M) == 0 && B.DakutoZaishituShiteiFlag(No)) {
            int32_t material = 1;
            for (int32_t m = clsBukkenData::MaeMeisaiBangou(M); m >= 1; --m) {
                if (!B.MeisaiUmu(K, m))
                    continue;
                const int32_t t = B.KyokubuTeikouBangou(K, m);
                if (B.DakutoZaishituShiteiFlag(t) && B.DakutoZaishituBangou(K, m) != 0) {
                    material = B.DakutoZaishituBangou(K, m);
                    break;
                }
            }
            B.setDakutoZaishituBangou(K, M, material);
            B.setDakutoZaishituMeisyou(K, M, B.ZaishituMeisyou(material));
        }
        if (userKind)
            B.setTeikou(K, M, B.KikiTeikou(No));
    }
    modKeisan::KeisanBukkenData project(B);
    const modKeisan::ProjectScope scope(&project);
    modKeisan::Keisan_Meisai(K, M);
}

} // namespace RowCommit
