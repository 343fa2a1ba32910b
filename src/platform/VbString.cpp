/*
 * Works on UTF-16 units, turning the callers' 1-based positions into Qt's 0-based ones and raising
 * VbError for arguments it refuses. Asc and Chr go through the cp932 codec, while AscW and ChrW
 * take the unit as it is. StrConv passes the text through the width, kana and case helpers in
 * turn. toWide and toNarrow share one pair of lookup tables, built on first use and constant
 * afterwards.
 */
#include "platform/VbString.h"

#include "platform/Cp932.h"
#include "platform/VbError.h"

#include <QHash>

namespace vb {
namespace {

// Qt's left, right and mid take a negative count as no limit, so without this check Left("abc",
// -1) would return "abc".
void requireNonNegative(int32_t n)
{
    if (n < 0)
        throw VbError(VbErr::InvalidProcedureCall);
}

// Half-width katakana and punctuation with their full-width forms, position
// for position.
const char16_t kHalfKana[] = u"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
const char16_t kFullKana[] = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌ"
                             u"ネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
constexpr char16_t kVoicedMark = u'ﾞ';
constexpr char16_t kSemiVoicedMark = u'ﾟ';

// Each kana listed here except ウ has its voiced form one code unit further on (カ U+30AB, ガ
// U+30AC). After ウ comes ェ, so callers must map it to ヴ themselves.
bool takesVoicedMark(char16_t full)
{
    return QStringView(u"カキクケコサシスセソタチツテトハヒフヘホウ").contains(QChar(full));
}

bool takesSemiVoicedMark(char16_t full)
{
    // From ハ on the kana stand in threes, plain, voiced, semi-voiced (ハバパ), so a multiple of 3
    // picks the plain one, and its semi-voiced form is 2 further on.
    return full >= u'ハ' && full <= u'ホ' && (full - u'ハ') % 3 == 0;
}

struct KanaTables
{
    QHash<char16_t, char16_t> halfToFull;
    // The value is a string because a voiced kana takes two half-width units: ガ becomes ｶﾞ.
    QHash<char16_t, QString> fullToHalf;
};

const KanaTables &kanaTables()
{
    static const KanaTables tables = [] {
        KanaTables t;
        // The loop stops at the end of kHalfKana alone, so the two strings must have equal lengths
        // and keep the same order.
        static_assert(std::size(kHalfKana) == std::size(kFullKana));
        for (size_t i = 0; kHalfKana[i] != 0; ++i) {
            const char16_t half = kHalfKana[i];
            const char16_t full = kFullKana[i];
            t.halfToFull.insert(half, full);
            t.fullToHalf.insert(full, QString(QChar(half)));
            if (takesVoicedMark(full)) {
                const char16_t voiced = full == u'ウ' ? u'ヴ' : char16_t(full + 1);
                t.fullToHalf.insert(voiced, QString(QChar(half)) + QChar(kVoicedMark));
            }
            if (takesSemiVoicedMark(full))
                t.fullToHalf.insert(char16_t(full + 2), QString(QChar(half)) + QChar(kSemiVoicedMark));
        }
        return t;
    }();
    return tables;
}

QString toWide(const QString &text)
{
    const KanaTables &kana = kanaTables();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u' ') {
            out += QChar(u'　');
        } else if (ch >= 0x21 && ch <= 0x7E) {
            out += QChar(char16_t(ch - 0x21 + 0xFF01));
        } else if (kana.halfToFull.contains(ch)) {
            char16_t full = kana.halfToFull.value(ch);
            // A following voicing mark joins the kana into one character.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (next == kVoicedMark && takesVoicedMark(full)) {
                full = full == u'ウ' ? u'ヴ' : char16_t(full + 1);
                // Skips the mark just merged, which would otherwise be written again as ゛. A mark
                // that the kana before it does not take goes through the table and becomes ゛ or ゜
                // by itself.
                ++i;
            } else if (next == kSemiVoicedMark && takesSemiVoicedMark(full)) {
                full = char16_t(full + 2);
                ++i;
            }
            out += QChar(full);
        } else {
            out += QChar(ch);
        }
    }
    return out;
}

QString toNarrow(const QString &text)
{
    const KanaTables &kana = kanaTables();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t ch = c.unicode();
        if (ch == u'　')
            out += QLatin1Char(' ');
        else if (ch >= 0xFF01 && ch <= 0xFF5E)
            out += QChar(char16_t(ch - 0xFF01 + 0x21));
        else if (const auto it = kana.fullToHalf.constFind(ch); it != kana.fullToHalf.constEnd())
            out += *it;
        else
            out += c;
    }
    return out;
}

// Hiragana and katakana lie in the same order 0x60 apart, so one signed offset converts each way:
// か U+304B plus 0x60 is カ U+30AB. Units outside the inclusive bounds, such as ー, stay.
QString shiftKana(const QString &text, char16_t from, char16_t to, int offset)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= from && c.unicode() <= to)
            c = QChar(char16_t(c.unicode() + offset));
    }
    return out;
}

} // namespace

int32_t Len(const QString &text)
{
    return static_cast<int32_t>(text.size());
}

QString Left(const QString &text, int32_t n)
{
    requireNonNegative(n);
    return text.left(n);
}

QString Right(const QString &text, int32_t n)
{
    requireNonNegative(n);
    return text.right(n);
}

QString Mid(const QString &text, int32_t start)
{
    if (start < 1)
        throw VbError(VbErr::InvalidProcedureCall);
    if (start > text.size())
        return {};
    return text.mid(start - 1);
}

QString Mid(const QString &text, int32_t start, int32_t length)
{
    if (start < 1)
        throw VbError(VbErr::InvalidProcedureCall);
    requireNonNegative(length);
    if (start > text.size())
        return {};
    return text.mid(start - 1, length);
}

QString LTrim(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString Trim(const QString &text)
{
    return LTrim(RTrim(text));
}

QString UCase(const QString &text)
{
    QString out = text;
    // Mapped unit by unit, because QString::toUpper may lengthen the text ("ß" to "SS").
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

QString LCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

int32_t InStr(const QString &text, const QString &find)
{
    return InStr(1, text, find);
}

int32_t InStr(int32_t start, const QString &text, const QString &find)
{
    if (start < 1)
        throw VbError(VbErr::InvalidProcedureCall);
    // Comes before the test for an empty find, so InStr(1, "", "") is 0 and not 1.
    if (start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    return static_cast<int32_t>(text.indexOf(find, start - 1) + 1);
}

int32_t InStrRev(const QString &text, const QString &find, int32_t start)
{
    if (start == 0 || start < -1)
        throw VbError(VbErr::InvalidProcedureCall);
    const qsizetype last = start == -1 ? text.size() : start;
    if (last > text.size())
        return 0;
    if (find.isEmpty())
        return static_cast<int32_t>(last);
    if (find.size() > last)
        return 0;
    // The whole match must lie within the first `last` units, so the backward search begins at
    // last - find.size(). For "abc" in "abcabc" with start 5 that is index 2, which finds the
    // first "abc" and gives 1.
    return static_cast<int32_t>(text.lastIndexOf(find, last - find.size()) + 1);
}

int16_t Asc(const QString &text)
{
    if (text.isEmpty())
        throw VbError(VbErr::InvalidProcedureCall);
    const QByteArray bytes = cp932::encode(text.left(1));
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1)
        return first;
    return static_cast<int16_t>(static_cast<uint16_t>(first << 8 | static_cast<unsigned char>(bytes[1])));
}

QString Chr(int32_t code)
{
    if (code < -32768 || code > 65535)
        throw VbError(VbErr::InvalidProcedureCall);
    // Wraps a negative code to its 16-bit pattern, so that Chr takes back what Asc returns: -32096
    // becomes &H82A0, split below into lead byte &H82 and trail byte &HA0.
    const auto unit = static_cast<uint16_t>(code);
    if (unit < 0x100) {
        const char byte = static_cast<char>(unit);
        return cp932::decode(&byte, 1);
    }
    const char pair[2] = {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    return cp932::decode(pair, 2);
}

int16_t AscW(const QString &text)
{
    if (text.isEmpty())
        throw VbError(VbErr::InvalidProcedureCall);
    return static_cast<int16_t>(text[0].unicode());
}

QString ChrW(int32_t code)
{
    if (code < -32768 || code > 65535)
        throw VbError(VbErr::InvalidProcedureCall);
    return QString(QChar(static_cast<char16_t>(code)));
}

QString Space(int32_t n)
{
    requireNonNegative(n);
    return QString(n, QLatin1Char(' '));
}

QString StrConv(const QString &text, int conversion)
{
    // Each step works on the result of the one before, so the order matters: with Wide | Hiragana
    // "ｶ" first becomes "カ" and only then "か".
    QString out = text;
    if (conversion & Wide)
        out = toWide(out);
    if (conversion & Narrow)
        out = toNarrow(out);
    if (conversion & Katakana)
        out = shiftKana(out, u'ぁ', u'ゖ', u'ァ' - u'ぁ');
    if (conversion & Hiragana)
        out = shiftKana(out, u'ァ', u'ヶ', u'ぁ' - u'ァ');
    if (conversion & UpperCase)
        out = UCase(out);
    if (conversion & LowerCase)
        out = LCase(out);
    return out;
}

} // namespace vb
