// The check a system's stored records pass before they become the drawing.
//
// A drawing is loaded only when every record reads exactly as the saver
// writes it: each column holds a number under its pattern (no blanks, no
// letters, no cut value), the text ends where its last column ends, and each
// value lies in the range that the editor can produce. Anything else means
// the records were damaged; loading them would read the damage as zeros or
// clamp it, and the next save would store that guess over what was there.
// So the whole drawing is refused, with the first fault in words.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_Record.h"
#include "drawing/model/modCanvas_RecordColumns.h"

#include "platform/Cp932.h"

#include <QLocale>

#include <algorithm>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace modCanvas::record {

namespace {

enum class Pattern { Coord, Whole, Flag };

// One numeric column of a record and the values it may hold.
struct Field
{
    int column;
    int width;
    Pattern pattern;
    double min;
    double max;
    const char *what; // the value's name in the message
};

QString kindName(int16_t kind)
{
    static const char *const names[] = {"空調機", "チャンバー", "吸込口", "吹出口", "ダクト",
                                        "フランジ", "省略記号", "曲がり", "分岐", "局部抵抗",
                                        "寸法", "区間記号", "交差", "一般線", "テキスト"};
    if (kind >= Syurui::First && kind <= Syurui::Last)
        return QString::fromUtf8(names[kind - 1]);
    if (kind == Syurui::Keiro)
        return QStringLiteral("経路");
    return QStringLiteral("設定");
}

QString number(double value)
{
    return QLocale::c().toString(value, 'g', 10);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (!isDigit(bytes[i]))
            return false;
    return true;
}

// The value of a column written under its pattern, or nothing when the bytes
// are not such a text. A whole number is its digits, or its sign and one
// digit fewer; a coordinate is five digits, the point and four decimals, or
// the sign, five digits, the point and three decimals (a negative coordinate
// cut to its column); a flag is 1 or 0.
std::optional<double> readColumn(const QByteArray &bytes, const Field &f)
{
    const qsizetype at = f.column - 1;
    if (at + f.width > bytes.size())
        return std::nullopt;
    const QByteArray s = bytes.mid(at, f.width);
    switch (f.pattern) {
    case Pattern::Flag:
        if (s == "0" || s == "1")
            return s == "1" ? 1 : 0;
        return std::nullopt;
    case Pattern::Whole:
        if (allDigits(s, 0, s.size()))
            return s.toInt();
        if (s.size() >= 2 && s[0] == '-' && allDigits(s, 1, s.size()))
            return s.toInt();
        return std::nullopt;
    case Pattern::Coord:
        if (allDigits(s, 0, 5) && s[5] == '.' && allDigits(s, 6, 10))
            return s.toDouble();
        if (s[0] == '-' && allDigits(s, 1, 6) && s[6] == '.' && allDigits(s, 7, 10))
            return s.toDouble();
        return std::nullopt;
    }
    return std::nullopt;
}

// Reads the columns of a record's text as the list of its kind gives them
// (modCanvas_RecordColumns.h) and stops at the first column that does not
// hold a value of its pattern within its range.
class ColumnCheck
{
public:
    explicit ColumnCheck(const QByteArray &bytes) : m_bytes(bytes) {}

    void coord(int column, const float &value, double min, double max, const char *what)
    {
        check({column, 10, Pattern::Coord, min, max, what}, &value);
    }
    template <class I>
    void whole(int column, int width, const I &value, double min, double max, const char *what, Load = Load::Yes)
    {
        check({column, width, Pattern::Whole, min, max, what}, &value);
    }
    void flag(int column, const bool &value, const char *what) { check({column, 1, Pattern::Flag, 0, 1, what}, &value); }
    // Box corners are lattice indexes and may lie off the page.
    void corner(int column, const ZahyouPoint &point)
    {
        check({column, 5, Pattern::Whole, -PageColumns, 2 * PageColumns, "角の列"}, &point.X);
        check({column + 5, 5, Pattern::Whole, -PageRows, 2 * PageRows, "角の行"}, &point.Y);
    }
    void text(int column, int width, const QString &)
    {
        m_textColumn = column;
        m_textWidth = width;
    }

    // The first column that failed, with the value read when it was one
    // out of its range.
    struct Fault
    {
        Field field;
        std::optional<double> value;
    };
    const std::optional<Fault> &fault() const { return m_fault; }
    // The last numeric column and the value read from it.
    const Field &last() const { return m_last; }
    double lastValue() const { return m_lastValue; }
    // The column of the text to the end of the line, 0 when there is none.
    int textColumn() const { return m_textColumn; }
    int textWidth() const { return m_textWidth; }
    // The value read for a member of the object handed to the list.
    std::optional<double> valueOf(const void *member) const
    {
        for (const auto &[at, value] : m_values)
            if (at == member)
                return value;
        return std::nullopt;
    }

private:
    void check(const Field &f, const void *member)
    {
        if (m_fault)
            return;
        const std::optional<double> value = readColumn(m_bytes, f);
        if (!value || *value < f.min || *value > f.max) {
            m_fault = Fault{f, value};
            return;
        }
        m_last = f;
        m_lastValue = *value;
        m_values.emplace_back(member, *value);
    }

    const QByteArray &m_bytes;
    std::optional<Fault> m_fault;
    Field m_last{0, 0, Pattern::Whole, 0, 0, ""};
    double m_lastValue = 0;
    int m_textColumn = 0;
    int m_textWidth = 0;
    std::vector<std::pair<const void *, double>> m_values;
};

class Checker
{
public:
    explicit Checker(const QVector<AisomeZuRecord> &records) : m_records(records) {}

    QString run()
    {
        int32_t objects = 0, routeEntries = 0, marks = 0;
        std::set<std::pair<int16_t, int16_t>> keys;
        std::set<int16_t> settings;
        std::vector<int16_t> positions;
        for (const AisomeZuRecord &r : m_records) {
            if (!keys.insert({r.種類, r.ObjectID}).second)
                return QStringLiteral("%1 %2 の記録が二つあります。").arg(kindName(r.種類)).arg(r.ObjectID);
            if (r.種類 >= Syurui::First && r.種類 <= Syurui::Last) {
                ++objects;
                if (r.種類 == Syurui::KukanKigou)
                    ++marks;
                if (QString why = object(r); !why.isEmpty())
                    return why;
            } else if (r.種類 == Syurui::Keiro) {
                ++routeEntries;
                positions.push_back(r.ObjectID);
                if (QString why = route(r); !why.isEmpty())
                    return why;
            } else if (r.種類 == Syurui::Setting) {
                settings.insert(r.ObjectID);
            } else {
                return QStringLiteral("不明な種類 (%1) の記録があります。").arg(r.種類);
            }
        }
        if (objects > MaxObjectCount)
            return QStringLiteral("図形が %1 個あり、一つの図に置ける %2 個を超えています。")
                .arg(objects)
                .arg(MaxObjectCount);
        if (routeEntries > MaxObjectCount)
            return QStringLiteral("経路が %1 個の要素からなり、%2 個を超えています。")
                .arg(routeEntries)
                .arg(MaxObjectCount);
        // Route entries are numbered 1..n in flow order; a gap or a number
        // outside that would be renumbered by the next save.
        std::sort(positions.begin(), positions.end());
        for (size_t i = 0; i < positions.size(); ++i)
            if (positions[i] != int32_t(i + 1))
                return QStringLiteral("経路の %1 番目の記録がありません。").arg(i + 1);
        return settingsOf(objects + routeEntries > 0, marks > 0, settings);
    }

private:
    QString object(const AisomeZuRecord &r)
    {
        const QString name = QStringLiteral("%1 %2").arg(kindName(r.種類)).arg(r.ObjectID);
        if (r.ObjectID < 1)
            return name + QStringLiteral(" の番号が正しくありません。");
        const QByteArray bytes = cp932::encode(r.Data);
        // Every character has a code of its own: what is read is what was written.
        if (cp932::decode(bytes) != r.Data || bytes.endsWith(' '))
            return name + QStringLiteral(" の記録に読めない文字があります。");
        ColumnCheck columns(bytes);
        std::optional<double> firstRow;
        withObjectOf(r.種類, [&](auto &o) {
            columnsOf(columns, o);
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(o)>, ObjChamber>)
                firstRow = columns.valueOf(&o.MeisaiBangou[0]);
        });
        if (const auto &fault = columns.fault()) {
            const Field &f = fault->field;
            if (!fault->value)
                return name + QStringLiteral(" の記録の %1 (%2 バイト目から) が読めません。")
                                  .arg(QString::fromUtf8(f.what))
                                  .arg(f.column);
            return name + QStringLiteral(" の %1 %2 が範囲 (%3～%4) の外です。")
                              .arg(QString::fromUtf8(f.what), number(*fault->value), number(f.min), number(f.max));
        }
        const Field &last = columns.last();
        qsizetype end = last.column - 1 + last.width;
        // A negative coordinate in the last column is one byte wider than
        // its column; where no later value covers that byte, it stays.
        const bool overflow = last.pattern == Pattern::Coord && columns.lastValue() < 0;
        if (columns.textColumn() > 0 && bytes.size() > end) {
            // The text: stored without blanks at either end.
            if (bytes.size() - end > columns.textWidth() || bytes[end] == ' ')
                return name + QStringLiteral(" の文字が正しくありません。");
            end = bytes.size();
        } else if (overflow) {
            if (bytes.size() != end + 1 || !isDigit(bytes[end]))
                return name + QStringLiteral(" の記録の長さ (%1 バイト) が正しくありません。").arg(bytes.size());
            end = bytes.size();
        }
        if (bytes.size() != end)
            return name + QStringLiteral(" の記録の長さ (%1 バイト) が正しくありません。").arg(bytes.size());

        // The record's row number repeats the object's own row.
        if (!Syurui::HasRow(r.種類)) {
            if (r.明細番号 != 0)
                return name + QStringLiteral(" に明細番号 %1 が付いています。").arg(r.明細番号);
        } else if (r.明細番号 < 0 || r.明細番号 > LastParkedMeisai) {
            return name + QStringLiteral(" の明細番号 %1 が範囲の外です。").arg(r.明細番号);
        } else if (firstRow && *firstRow != r.明細番号) {
            return name + QStringLiteral(" の明細番号が記録の中の番号と違います。");
        }
        return {};
    }

    static QString route(const AisomeZuRecord &r)
    {
        const QString name = QStringLiteral("経路の %1 番目").arg(r.ObjectID);
        const QByteArray bytes = cp932::encode(r.Data);
        ColumnCheck columns(bytes);
        KeiroItem entry;
        columnsOf(columns, entry);
        if (const auto &fault = columns.fault())
            return name + QStringLiteral(" の%1が正しくありません。").arg(QString::fromUtf8(fault->field.what));
        const Field &last = columns.last();
        if (bytes.size() != last.column - 1 + last.width || r.明細番号 != 0)
            return name + QStringLiteral(" の記録が正しくありません。");
        return {};
    }

    // The saver writes settings 1..3 with every drawing that has an object
    // or a route, and setting 4 exactly when it has a section mark.
    QString settingsOf(bool drawn, bool marks, const std::set<int16_t> &present) const
    {
        std::set<int16_t> expected;
        if (drawn)
            expected = marks ? std::set<int16_t>{1, 2, 3, 4} : std::set<int16_t>{1, 2, 3};
        if (present != expected)
            return QStringLiteral("図の設定の記録が揃っていません。");
        // The orientation first: it sets the limits of the column count.
        bool portrait = false;
        for (const AisomeZuRecord &r : m_records)
            if (r.種類 == Syurui::Setting && r.ObjectID == 1)
                portrait = r.明細番号 != 0;
        static const char *const keys[] = {"ScaleYLongMode", "GridLineCnt", "KigouStrMode", "KigouDispFlg"};
        for (const AisomeZuRecord &r : m_records) {
            if (r.種類 != Syurui::Setting)
                continue;
            const QString key = QString::fromUtf8(keys[r.ObjectID - 1]);
            if (r.Data != key)
                return QStringLiteral("図の設定 %1 の記録が正しくありません。").arg(key);
            int16_t lo = 0, hi = 1;
            if (r.ObjectID == 2) {
                lo = GridLineCntLimits(portrait).Min;
                hi = GridLineCntLimits(portrait).Max;
            }
            if (r.明細番号 < lo || r.明細番号 > hi)
                return QStringLiteral("図の設定 %1 の値 %2 が範囲 (%3～%4) の外です。")
                    .arg(key)
                    .arg(r.明細番号)
                    .arg(lo)
                    .arg(hi);
        }
        return {};
    }

    const QVector<AisomeZuRecord> &m_records;
};

} // namespace

QString Damage(const QVector<AisomeZuRecord> &records)
{
    return Checker(records).run();
}

} // namespace modCanvas::record
