// Clipboard text of rows, systems and drawings: the complete stored data of a
// row or a system as one text that the grids keep beside the copied cells,
// and the paste that turns it back into records under new record numbers.
//
// Lines end with CR alone, fields are separated by TAB and the first character
// names the line's kind ("M" row, "K" system, "A" drawing record). A text value
// that holds a CR, or a TAB where another field follows, would split the line
// on paste; such a value is written as ESC followed by the value with "\\",
// "\t" and "\r" escapes, and read back whole. Values without them are written
// as they are.
#include "platform/VbConvert.h"
#include "project/clsBukkenData.h"
#include "project/clsBukkenData_p.h"

#include <cmath>

using namespace bukken_detail;

namespace {

constexpr QChar Tab = u'\t';
constexpr QChar Cr = u'\r';
constexpr QChar Esc = u'\x1b';

QString escapeText(const QString &value, bool lastField)
{
    const bool needed = value.contains(Cr) || (!lastField && value.contains(Tab)) || value.startsWith(Esc);
    if (!needed)
        return value;
    QString out(Esc);
    for (QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == Tab)
            out += QStringLiteral("\\t");
        else if (c == Cr)
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeText(const QString &value)
{
    if (!value.startsWith(Esc))
        return value;
    QString out;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            out += n == u't' ? Tab : n == u'r' ? Cr : n;
        } else {
            out += c;
        }
    }
    return out;
}

// The number a text begins with: optional blanks, sign, digits, one decimal
// point and an exponent; 0 when the text begins with no number.
double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && text.at(j).unicode() >= u'0' && text.at(j).unicode() <= u'9')
            ++j;
        if (j > expStart)
            end = j;
    }
    bool ok = false;
    const double v = text.mid(start, end - start).toDouble(&ok);
    return ok ? v : 0.0;
}

// A whole number from a leading number, halves to even as the database rounds.
qint64 roundedNumber(QStringView text)
{
    return qint64(std::nearbyint(leadingNumber(text)));
}

QString formatValue(const QVariant &v, const dao::FieldDef &def, bool lastField)
{
    if (v.isNull())
        return QString();
    switch (def.Type) {
    case dao::dbBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
        return QString::number(v.toLongLong());
    case dao::dbSingle:
        return vb::CStr(v.toFloat());
    case dao::dbCurrency:
    case dao::dbDouble:
        return vb::CStr(v.toDouble());
    case dao::dbDate:
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    default:
        return escapeText(v.toString(), lastField);
    }
}

QVariant parseValue(QStringView text, const dao::FieldDef &def)
{
    switch (def.Type) {
    case dao::dbBoolean:
        return text.compare(u"TRUE", Qt::CaseInsensitive) == 0;
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
        return roundedNumber(text);
    case dao::dbSingle:
    case dao::dbCurrency:
    case dao::dbDouble:
        return leadingNumber(text);
    case dao::dbText:
        return cutStringB(unescapeText(text.toString()), MaxTextBytes);
    default:
        return unescapeText(text.toString());
    }
}

[[noreturn]] void badText()
{
    throw VbError(VbErr::InvalidProcedureCall);
}

// Takes the first line (up to its CR) off the text; error 5 without a CR.
QString takeLine(QString &text)
{
    const qsizetype cr = text.indexOf(Cr);
    if (cr < 0)
        badText();
    QString line = text.mid(1, cr - 1);
    text.remove(0, cr + 1);
    return line;
}

} // namespace

QString clsBukkenData::recordToText(dao::Recordset &rs)
{
    const auto &defs = rs.Fields();
    QString out;
    const int count = int(defs.size());
    for (int c = 0; c < count; ++c) {
        if (c > 0)
            out += Tab;
        out += formatValue(rs.value(c), defs[size_t(c)], c == count - 1);
    }
    return out;
}

// Fills the record being added from one line's values: every field but the
// last takes the text up to the next TAB, the last takes the rest.
void clsBukkenData::textToRecord(dao::Recordset &rs, const QString &data)
{
    const auto &defs = rs.Fields();
    const int count = int(defs.size());
    QStringView rest(data);
    for (int c = 0; c < count; ++c) {
        QStringView value = rest;
        if (c < count - 1) {
            const qsizetype tab = rest.indexOf(Tab);
            if (tab < 0)
                badText();
            value = rest.left(tab);
            rest = rest.mid(tab + 1);
        }
        rs.setValue(c, parseValue(value, defs[size_t(c)]));
    }
}

QString clsBukkenData::MeisaiToText(int32_t K, int32_t M)
{
    QString text = QStringLiteral("M") + QString::number(M) + Tab;
    if (seekMeisaiAt(K, M))
        text += recordToText(*rsMeisai);
    return text + Cr;
}

QString clsBukkenData::TextToMeisai(int32_t K, int32_t StartM, QString Text)
{
    WriteGroup group(*this);
    int32_t running = StartM;
    dao::Recordset &rs = need(rsMeisai);
    while (!Text.isEmpty()) {
        if (Text.at(0) != u'M')
            break;
        const QString line = takeLine(Text);
        const qsizetype tab = line.indexOf(Tab);
        if (tab < 0 && StartM == 0)
            badText();
        const QString data = tab < 0 ? QString() : line.mid(tab + 1);
        const int32_t target = StartM == 0 ? int32_t(roundedNumber(QStringView(line).first(tab))) : running;
        if (data.isEmpty())
            continue;

        const int32_t N = NewMeisaiRecNum();
        m_curMeisaiRecNum = 0;
        addRecord(rs, [&] {
            textToRecord(rs, data);
            rs.setValue(f->mRecNum, N);
        });
        linkNewMeisai(K, target, N);
        if (StartM != 0)
            ++running;
    }
    return Text;
}

QString clsBukkenData::KeitouToText(int32_t K)
{
    QString text = QStringLiteral("K");
    if (seekKeitou(K))
        text += recordToText(*rsKeitou);
    text += Cr;

    std::vector<int32_t> rows;
    dao::Recordset &index = need(rsMeisaiIndex);
    index.Seek(QStringLiteral(">="), {K, 0});
    if (!index.NoMatch()) {
        for (; !index.Eof(); index.MoveNext()) {
            if (toLong(index.value(f->miKeitouBangou)) != K)
                break;
            rows.push_back(toLong(index.value(f->miMeisaiBangou)));
        }
    }
    for (int32_t M : rows)
        text += MeisaiToText(K, M);
    return text + AisomeZuToText(K);
}

void clsBukkenData::TextToKeitou(int32_t K, QString Text)
{
    WriteGroup group(*this);
    dao::Recordset &rs = need(rsKeitou);
    while (!Text.isEmpty()) {
        const QString line = takeLine(Text);
        if (line.isEmpty()) {
            // A position without a system record: its rows and drawing lines
            // are passed over with it, so none is taken for a system line.
            while (!Text.isEmpty() && (Text.at(0) == u'M' || Text.at(0) == u'A')) {
                const qsizetype cr = Text.indexOf(Cr);
                Text.remove(0, cr < 0 ? Text.size() : cr + 1);
            }
            continue;
        }
        const int32_t N = NewKeitouRecNum();
        addRecord(rs, [&] {
            textToRecord(rs, line);
            rs.setValue(f->kRecNum, N);
            rs.setValue(f->kMeisaiSuu, 0);
        });
        linkNewKeitou(K, N);
        if (!Text.isEmpty())
            Text = TextToMeisai(K, 0, Text);
        if (!Text.isEmpty())
            Text = TextToAisomeZu(K, Text);
    }
}

QString clsBukkenData::AisomeZuToText(int32_t K)
{
    QString text;
    dao::Recordset &rs = need(rsAisomeZu);
    for (const AisomeZuKey &e : aisomeZuEntries(K)) {
        seekOrRaise(rs, e.RecNum);
        text += QStringLiteral("A") + QString::number(e.Syurui) + Tab + QString::number(e.ObjectID) + Tab +
                QString::number(toLong(rs.value(f->aMeisaiBangou))) + Tab +
                escapeText(toText(rs.value(f->aData)), true) + Cr;
    }
    return text;
}

QString clsBukkenData::TextToAisomeZu(int32_t K, QString Text)
{
    WriteGroup group(*this);
    dao::Recordset &rs = need(rsAisomeZu);
    while (!Text.isEmpty()) {
        if (Text.at(0) != u'A')
            break;
        const QString line = takeLine(Text);
        if (line.isEmpty())
            continue;
        QStringView rest(line);
        QStringView pieces[3];
        for (auto &piece : pieces) {
            const qsizetype tab = rest.indexOf(Tab);
            if (tab < 0)
                badText();
            piece = rest.left(tab);
            rest = rest.mid(tab + 1);
        }
        const qint64 syurui = roundedNumber(pieces[0]);
        const qint64 objectId = roundedNumber(pieces[1]);
        const int32_t N = NewAisomeZuRecNum();
        addRecord(rs, [&] {
            rs.setValue(f->aRecNum, N);
            rs.setValue(f->aMeisaiBangou, roundedNumber(pieces[2]));
            rs.setValue(f->aData, unescapeText(rest.toString()));
        });
        mChanged = true;
        m_aisomeZuRecNumMap.mark(N);
        try {
            SetAisomeZuRecNum(int32_t(syurui), int32_t(objectId), K, N);
        } catch (...) {
            deleteAisomeZuRecord(N);
            throw;
        }
    }
    return Text;
}
