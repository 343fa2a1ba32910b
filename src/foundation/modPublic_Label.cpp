// Input-item labels: the short texts that describe each of a fitting type's
// sixteen input items. A label is a selection list ("caption;option;...;"),
// a quoted caption with its own unit ("\"caption\"unit"), or symbol and
// marker characters with an optional range ("θ~0~90").
#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"

#include "platform/ZelAssert.h"
#include "platform/Vb.h"
#include "platform/dao/Dao.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace modPublic {

namespace {

struct Symbol
{
    QChar ch;
    const char16_t *captionWord;
    bool letter; // the caption word is followed by the symbol in full width
};

// The eighteen symbol characters; upper and lower case are different symbols.
constexpr std::array<Symbol, 18> kSymbols{{
    {QChar(u'抵'), u"抵抗", false},
    {QChar(u'機'), u"空調機抵抗", false},
    {QChar(u'Q'), u"風量", true},
    {QChar(u'W'), u"幅  ", true},
    {QChar(u'a'), u"幅  ", true},
    {QChar(u't'), u"幅  ", true},
    {QChar(u'H'), u"高さ", true},
    {QChar(u'L'), u"長さ", true},
    {QChar(u'長'), u"長さＬ", false},
    {QChar(u'管'), u"管長Ｌ", false},
    {QChar(u's'), u"ピッチ", true},
    {QChar(u'D'), u"直径", true},
    {QChar(u'R'), u"半径", true},
    {QChar(u'r'), u"半径", true},
    {QChar(u'θ'), u"角度", true},
    {QChar(u'P'), u"開口比", true},
    {QChar(u'N'), u"羽根枚数", false},
    {QChar(u'F'), u"自由面積比", false},
}};

const Symbol *symbolOf(QChar ch)
{
    for (const Symbol &s : kSymbols)
        if (s.ch == ch)
            return &s;
    return nullptr;
}

// The label's first symbol character, or a null QChar.
QChar firstSymbol(const QString &label)
{
    for (const QChar ch : label)
        if (symbolOf(ch))
            return ch;
    return {};
}

QString unitOf(QChar symbol, bool lengthInMM)
{
    switch (symbol.unicode()) {
    case u'抵':
    case u'機':
        return labelProject() && labelProject()->AturyokuTaniBangou() != 0 ? QStringLiteral("mmH2O")
                                                                           : QStringLiteral("Pa");
    case u'長':
    case u'管':
        return lengthInMM ? QStringLiteral("mm") : QStringLiteral("m");
    case u'Q':
        return QStringLiteral("m3/h");
    case u'θ':
        return QStringLiteral("°");
    case u'P':
    case u'F':
        return QStringLiteral("%");
    case u'N':
        return QStringLiteral("枚");
    default:
        return symbolOf(symbol) ? QStringLiteral("mm") : QString();
    }
}

int32_t pressureUnit()
{
    return labelProject() ? labelProject()->AturyokuTaniBangou() : 0;
}

int32_t lengthUnit()
{
    return labelProject() ? labelProject()->KancyouTaniBangou() : 0;
}

// The caption of a quoted label: after the first quote up to the next one
// (or the end).
QString quotedCaption(const QString &label)
{
    const qsizetype open = label.indexOf(QLatin1Char('"'));
    const qsizetype close = label.indexOf(QLatin1Char('"'), open + 1);
    return close < 0 ? label.mid(open + 1) : label.mid(open + 1, close - open - 1);
}

// The largest value that fits a format without grouping, as the format
// writes it and reads it back: 999999 / 10^decimals.
double formatMaximum(const QString &format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 999999;
    const qsizetype decimals = format.size() - point - 1;
    return vb::Val(vb::Format(999999 / std::pow(10.0, double(decimals)), format));
}

LabelProject *&installedProject()
{
    static LabelProject *project = nullptr;
    return project;
}

// The angle range from the θ column of a coefficient table: true when the
// table has the column and at least one value.
bool angleRangeOfTable(dao::Database &db, const QString &table, double &minimum, double &maximum,
                       bool &hasColumn)
{
    std::unique_ptr<dao::Recordset> rs = db.OpenTable(table);
    const QString column = QStringLiteral("θ");
    hasColumn = rs->FieldIndex(column) >= 0;
    if (!hasColumn) {
        rs->Close();
        return false;
    }
    minimum = 999999;
    maximum = 0;
    bool taken = false;
    if (!(rs->Bof() && rs->Eof()))
        rs->MoveFirst();
    while (!rs->Eof()) {
        const QVariant v = rs->value(column);
        if (!v.isNull() && !v.toString().isEmpty()) {
            const double d = v.toDouble();
            if (d != -1) {
                minimum = std::min(minimum, d);
                maximum = std::max(maximum, d);
                taken = true;
            }
        }
        rs->MoveNext();
    }
    rs->Close();
    return taken;
}

} // namespace

LabelProject *labelProject()
{
    // Start-up installs the adapter over the open document (which itself
    // answers as "no project" while none is open); not having one is a
    // programmer error, recovered as no project.
    LabelProject *project = installedProject();
    ZEL_ASSERT(project, return nullptr);
    return project;
}

LabelProject *setLabelProject(LabelProject *project)
{
    return std::exchange(installedProject(), project);
}

bool LabelNamesSymbol(const QString &label, const QString &symbol)
{
    const QChar list(u';');
    if (symbol == list)
        return label.contains(list);
    return label == symbol || (!label.contains(list) && label.contains(symbol));
}

void Get_NyuuryokuKoumokuIchi(int32_t typeNumber, const QString &symbol, int32_t &j, int32_t &i)
{
    j = -1;
    i = -1;
    LabelProject *project = labelProject();
    if (!project)
        return;
    const QString wanted = symbol.trimmed();
    for (int32_t r = 0; r <= 3; ++r) {
        for (int32_t c = 0; c <= 3; ++c) {
            if (LabelNamesSymbol(project->NyuuryokuKoumoku(typeNumber, r, c), wanted)) {
                j = r;
                i = c;
                return;
            }
        }
    }
}

QString GetKigou(const QString &label)
{
    const QChar ch = firstSymbol(label);
    if (ch.isNull())
        throw VbError(VbErr::InvalidProcedureCall);
    return QString(ch);
}

QString GetKoumokuMei(const QString &label)
{
    QString rest = label;
    const qsizetype tilde = rest.indexOf(QLatin1Char('~'));
    if (tilde >= 0)
        rest = rest.left(tilde);
    if (rest.contains(QLatin1Char('"')))
        return quotedCaption(rest);
    const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        return rest.left(semicolon);

    QString caption;
    for (const QChar ch : rest) {
        if (const Symbol *s = symbolOf(ch)) {
            caption += QString::fromUtf16(s->captionWord);
            if (s->letter)
                caption += vb::StrConv(QString(ch), vb::Wide);
            continue;
        }
        switch (ch.unicode()) {
        case u'*':
        case u'-':
        case u'=':
        case u'+':
        case u'\\':
            break;
        case u'#':
        case u'$':
            return caption;
        default:
            caption += vb::StrConv(QString(ch), vb::Wide);
        }
    }
    return caption;
}

QString GetTani(const QString &label, bool lengthInMM, bool inParentheses)
{
    QString unit;
    if (label.contains(QLatin1Char(';'))) {
        unit.clear();
    } else if (label.contains(QLatin1Char('"'))) {
        const qsizetype open = label.indexOf(QLatin1Char('"'));
        const qsizetype close = label.indexOf(QLatin1Char('"'), open + 1);
        if (close >= 0)
            unit = label.mid(close + 1);
    } else {
        const QChar ch = firstSymbol(label);
        if (!ch.isNull())
            unit = unitOf(ch, lengthInMM);
    }
    if (!unit.isEmpty() && inParentheses)
        return QLatin1Char('(') + unit + QLatin1Char(')');
    return unit;
}

QString GetKoumokuFormat(const QString &label, bool thousandsSeparators)
{
    if (label.contains(QChar(u'抵')))
        return QStringLiteral("###0.00");
    if (label.contains(QChar(u'機')))
        return QStringLiteral("###0.0");
    if ((label.contains(QChar(u'長')) || label.contains(QChar(u'管'))) && lengthUnit() == 0)
        return QStringLiteral("##0.000");
    return thousandsSeparators ? QStringLiteral("###,##0") : QStringLiteral("#####0");
}

bool Get_NyuuryokuHani(const QString &label, int32_t typeNumber, double &minimum, double &maximum)
{
    const qsizetype first = label.indexOf(QLatin1Char('~'));
    if (first >= 0) {
        const qsizetype second = label.indexOf(QLatin1Char('~'), first + 1);
        if (second < 0) {
            minimum = vb::Val(label.mid(first + 1));
            maximum = 0;
        } else {
            minimum = vb::Val(label.mid(first + 1, second - first - 1));
            maximum = vb::Val(label.mid(second + 1));
        }
        return true;
    }
    const bool mmH2O = pressureUnit() != 0;
    if (label.contains(QChar(u'抵'))) {
        minimum = 0;
        maximum = mmH2O ? vb::Val(vb::Format(9999.99 / 9.81, QStringLiteral("###0.00"))) : 9999.99;
        return false;
    }
    if (label.contains(QChar(u'機'))) {
        minimum = 0;
        maximum = mmH2O ? vb::Val(vb::Format(9999.9 / 9.81, QStringLiteral("###0.0"))) : 9999.9;
        return false;
    }
    minimum = 0;
    maximum = formatMaximum(GetKoumokuFormat(label, false));
    if (!label.contains(QChar(u'θ')))
        return false;

    LabelProject *project = labelProject();
    if (!project)
        return false;
    const QString table = project->KeisuuTableName(typeNumber);
    dao::Database *db = project->Database();
    if (table.isEmpty() || !db)
        return false;
    double tableMin = 0;
    double tableMax = 0;
    bool hasColumn = false;
    bool taken = angleRangeOfTable(*db, table, tableMin, tableMax, hasColumn);
    if (!hasColumn) {
        const QString angleTable = table + QStringLiteral("_Ｋθ");
        if (!project->TableExists(angleTable))
            return false;
        taken = angleRangeOfTable(*db, angleTable, tableMin, tableMax, hasColumn);
        if (!hasColumn)
            return false;
    }
    minimum = tableMin;
    maximum = tableMax;
    return taken;
}

QString GetSentakuText(int32_t K, int32_t M, int32_t j, int32_t i, const QString &label)
{
    LabelProject *project = labelProject();
    const double value = project ? project->KyokubuTeikouNyuuryokuchi(K, M, j, i) : -1;
    const QStringList parts = label.split(QLatin1Char(';'));
    // parts[0] is the caption; what follows the last ";" is no option.
    for (qsizetype n = 1; n + 1 < parts.size(); ++n) {
        if (value == double(n - 1)) {
            const QString &option = parts[n];
            const qsizetype bang = option.indexOf(QLatin1Char('!'));
            return bang < 0 ? option : option.left(bang);
        }
    }
    return QStringLiteral("\n");
}

bool HasLinkedItem(int32_t K, int32_t M, const QString &symbol)
{
    LabelProject *project = labelProject();
    if (!project)
        return false;
    const int32_t type = project->KyokubuTeikouBangou(K, M);
    if (type < 1 || type > 200)
        return false;
    for (int32_t j = 0; j <= 3; ++j) {
        for (int32_t i = 0; i <= 3; ++i) {
            const QString label = project->NyuuryokuKoumoku(type, j, i, K, M);
            if (label.isEmpty() || label.contains(QLatin1Char(';')))
                continue;
            if (label.contains(QChar(u'管'))) {
                if (symbol == QStringLiteral("管"))
                    return true;
                continue;
            }
            // A label without a symbol stands for nothing (rather than
            // raising from GetKigou).
            const QChar s = firstSymbol(label);
            if (s.isNull())
                continue;
            if (label.contains(QLatin1Char('+')) &&
                (s == QLatin1Char('D') || s == QLatin1Char('W') || s == QLatin1Char('H')) &&
                symbol == QString(s))
                return true;
            if ((label.contains(QLatin1Char('\\')) || label.contains(QLatin1Char('-'))) &&
                s == QLatin1Char('Q') && symbol == QStringLiteral("Q"))
                return true;
        }
    }
    return false;
}

bool Check_Kakudo(int32_t K, int32_t M, int32_t typeNumber)
{
    int32_t j = -1;
    int32_t i = -1;
    Get_NyuuryokuKoumokuIchi(typeNumber, QStringLiteral("θ"), j, i);
    if (j < 0 || i < 0)
        return true;
    LabelProject *project = labelProject();
    const double angle = project ? project->KyokubuTeikouNyuuryokuchi(K, M, j, i) : -1;
    return angle > 0;
}

QString Check_AspectHi(int32_t width, int32_t height)
{
    const int32_t larger = std::max(width, height);
    const int32_t smaller = std::min(width, height);
    const double ratio = smaller == 0 ? 0 : double(larger) / double(smaller);
    const double permitted = labelProject() ? labelProject()->AsupekutoHi() : 0;
    if (ratio > permitted) {
        const QString f = QStringLiteral("##0.0");
        return QStringLiteral("アスペクト比が許容範囲(") + vb::Format(permitted, f) +
               QStringLiteral(")を超えています。") + QLatin1Char('\r') +
               QStringLiteral("現在のアスペクト比： ") + vb::Format(ratio, f);
    }
    return {};
}

} // namespace modPublic
