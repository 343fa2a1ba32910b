// The check a system's stored records pass before they become the drawing.
//
// The loader takes what a writer of these records may have stored: values as
// they stand, unchecked (a code or a lattice point outside what the editor
// gives, the column count that the loader brings into its limits), a column
// that lies past the end of a shortened text (it reads 0), bytes after the
// last column, setting keys with blanks around them and settings under any
// record kind that is neither an object nor a route entry.
//
// What no writer stores is refused instead: a column whose bytes are no
// number, a whole number too large for its 16-bit field, a character without
// a code page 932 form, two records of one object, an object numbered below
// 1, more objects or route entries than a drawing holds. Loading such records
// would read a guess (a zero, a cut number), and the next save would store
// that guess over them; so the whole drawing is refused, with the first fault
// in words that name the record and the field.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_Record.h"
#include "drawing/model/modCanvas_RecordColumns.h"

#include "platform/Cp932.h"

#include <QLocale>

#include <cmath>
#include <optional>
#include <set>

namespace modCanvas::record {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of bytes that are a number as a writer writes one: an optional
// minus sign, digits and at most one decimal point, at least one digit, and
// nothing else (no blank, no letter, no plus sign).
std::optional<double> number(const QByteArray &s)
{
    qsizetype i = s.startsWith('-') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            digits = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    return s.toDouble();
}

// Reads the columns of a record's text as the list of its kind gives them
// (modCanvas_RecordColumns.h) and keeps the first column that the loader
// could not read as its writer wrote it.
class ColumnCheck
{
public:
    explicit ColumnCheck(const QByteArray &bytes) : m_bytes(bytes) {}

    void coord(int column, const float &, const char *what) { check(column, 10, false, what); }
    template <class I>
    void whole(int column, int width, const I &, const char *what, Load load = Load::Yes)
    {
        // A column the loader does not read is not its business.
        if (load == Load::Yes)
            check(column, width, true, what);
    }
    void flag(int column, const bool &, const char *what) { check(column, 1, false, what); }
    void corner(int column, const ZahyouPoint &)
    {
        check(column, 5, true, "角の列");
        check(column + 5, 5, true, "角の行");
    }
    void text(int, int, const QString &) {}

    // The first fault in words, after the record's name; empty when none.
    const QString &fault() const { return m_fault; }

private:
    void check(int column, int width, bool whole, const char *what)
    {
        if (!m_fault.isEmpty())
            return;
        // Stored texts lose their trailing blanks: a column past the end,
        // or the part of one, was blank and reads as it is.
        const qsizetype at = column - 1;
        if (at >= m_bytes.size())
            return;
        const QByteArray s = m_bytes.mid(at, width);
        const QString field = QStringLiteral(" の記録の %1 (%2 バイト目から)").arg(QString::fromUtf8(what)).arg(column);
        const std::optional<double> value = number(s);
        if (!value) {
            m_fault = field + QStringLiteral(" が数値として読めません (「%1」)。").arg(cp932::decode(s));
            return;
        }
        // A whole number is rounded, halves to even, into a 16-bit field.
        if (whole && (std::nearbyint(*value) < -32768 || std::nearbyint(*value) > 32767))
            m_fault = field + QStringLiteral(" の値 %1 が整数の範囲 (-32768～32767) の外です。")
                                  .arg(QLocale::c().toString(*value, 'g', 10));
    }

    const QByteArray &m_bytes;
    QString m_fault;
};

// The columns of a record's text, checked as the list of its kind gives them.
template <class O>
QString columnFault(const QByteArray &bytes, const O &o)
{
    ColumnCheck columns(bytes);
    columnsOf(columns, o);
    return columns.fault();
}

// Why the text of an object or route record cannot be read, after its name.
QString dataFault(const AisomeZuRecord &r)
{
    const QByteArray bytes = cp932::encode(r.Data);
    // Every character has a code of its own: what is read is what was written.
    if (cp932::decode(bytes) != r.Data)
        return QStringLiteral(" の記録に読めない文字があります。");
    if (r.種類 == Syurui::Keiro)
        return columnFault(bytes, KeiroItem{});
    QString fault;
    withObjectOf(r.種類, [&](const auto &o) { fault = columnFault(bytes, o); });
    return fault;
}

} // namespace

QString RecordName(int16_t kind, int16_t ObjectID)
{
    static const char *const names[] = {"空調機", "チャンバー", "吸込口", "吹出口", "ダクト",
                                        "フランジ", "省略記号", "曲がり", "分岐", "局部抵抗",
                                        "寸法", "区間記号", "交差", "一般線", "テキスト"};
    if (kind >= Syurui::First && kind <= Syurui::Last)
        return QStringLiteral("%1 %2").arg(QString::fromUtf8(names[kind - 1])).arg(ObjectID);
    if (kind == Syurui::Keiro)
        return QStringLiteral("経路の %1 番目").arg(ObjectID);
    return QStringLiteral("設定 %1").arg(ObjectID);
}

QString Damage(const QVector<AisomeZuRecord> &records)
{
    return Damage(records, std::vector<bool>(size_t(records.size()), false));
}

QString Damage(const QVector<AisomeZuRecord> &records, const std::vector<bool> &unread)
{
    int32_t objects = 0, routeEntries = 0;
    std::set<std::pair<int16_t, int16_t>> keys;
    for (qsizetype n = 0; n < records.size(); ++n) {
        const AisomeZuRecord &r = records.at(n);
        const bool object = r.種類 >= Syurui::First && r.種類 <= Syurui::Last;
        if (!object && r.種類 != Syurui::Keiro)
            continue; // a setting: its key and value read as they stand
        if (!keys.insert({r.種類, r.ObjectID}).second)
            return RecordName(r.種類, r.ObjectID) + QStringLiteral(" の記録が二つあります。");
        if (object && r.ObjectID < 1)
            return RecordName(r.種類, r.ObjectID) + QStringLiteral(" の番号が正しくありません。");
        if (const QString fault = unread.at(size_t(n)) ? QString() : dataFault(r); !fault.isEmpty())
            return RecordName(r.種類, r.ObjectID) + fault;
        ++(object ? objects : routeEntries);
    }
    if (objects > MaxObjectCount)
        return QStringLiteral("図形が %1 個あり、一つの図に置ける %2 個を超えています。").arg(objects).arg(MaxObjectCount);
    if (routeEntries > MaxObjectCount)
        return QStringLiteral("経路が %1 個の要素からなり、%2 個を超えています。").arg(routeEntries).arg(MaxObjectCount);
    return {};
}

} // namespace modCanvas::record
