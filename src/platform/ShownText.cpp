/*
 * Makes text readable in messages by putting marks or names in place of characters that cannot be
 * seen. Text is taken apart by code point, so a surrogate pair counts as one character;
 * isInvisible decides what needs a name, and the U+ code stands in where shortName has none. A
 * single character is described with its code, while text rewrites a whole string and quoted cuts
 * the string before passing it there.
 */
#include "platform/ShownText.h"

#include <QChar>
#include <QStringView>

namespace shown {
namespace {

// The short names users meet in editors and character tables.
QString shortName(char32_t ch)
{
    static const char *const kC0[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                        "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                        "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (ch < 32)
        return QString::fromLatin1(kC0[ch]);
    switch (ch) {
    case 0x20: return QStringLiteral("SP");
    case 0x7F: return QStringLiteral("DEL");
    case 0x85: return QStringLiteral("NEL");
    case 0xA0: return QStringLiteral("NBSP");
    case 0xAD: return QStringLiteral("SHY");
    case 0x200B: return QStringLiteral("ZWSP");
    case 0x200C: return QStringLiteral("ZWNJ");
    case 0x200D: return QStringLiteral("ZWJ");
    case 0x200E: return QStringLiteral("LRM");
    case 0x200F: return QStringLiteral("RLM");
    case 0x2028: return QStringLiteral("LS");
    case 0x2029: return QStringLiteral("PS");
    case 0x202F: return QStringLiteral("NNBSP");
    case 0x2060: return QStringLiteral("WJ");
    case 0xFEFF: return QStringLiteral("ZWNBSP");
    default: return QString();
    }
}

QString code(char32_t ch)
{
    // Four digits at least: a line feed gives U+000A, while U+1F600 keeps its five.
    return QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
}

char32_t codeOf(QStringView character)
{
    if (character.isEmpty())
        return 0;
    if (character.size() >= 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    // A surrogate without its partner comes back as its own value, which isInvisible counts as
    // invisible, so it is shown by its code.
    return character[0].unicode();
}

} // namespace

bool isControl(char32_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

bool isInvisible(char32_t ch)
{
    // Both belong to Separator_Space and would be caught below; exempt, they stay as they are in
    // running text.
    if (ch == 0x20 || ch == 0x3000)
        return false;
    switch (QChar::category(ch)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString character(const QString &character)
{
    const char32_t ch = codeOf(character);
    // The ordinary space passes isInvisible, so it is tested separately here and gives "SP
    // (U+0020)". An empty string has code 0 and gives "NUL (U+0000)".
    if (!isInvisible(ch) && ch != 0x20)
        return QStringLiteral("「") + character + QStringLiteral("」");
    const QString name = shortName(ch);
    return name.isEmpty() ? code(ch) : name + QStringLiteral(" (") + code(ch) + QLatin1Char(')');
}

QString characters(const QStringList &characters)
{
    QStringList names;
    names.reserve(characters.size());
    for (const QString &one : characters)
        names << character(one);
    return names.join(QStringLiteral("、"));
}

QString text(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            continue; // the line feed after it gives the one mark
        if (unit == QLatin1Char('\r') || unit == QLatin1Char('\n')) {
            result += QStringLiteral("↵");
            continue;
        }
        if (unit == QLatin1Char('\t')) {
            result += QStringLiteral("⇥");
            continue;
        }
        const qsizetype length =
            unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, length);
        // The loop adds one itself, so only a pair moves i further here, past its low half.
        i += length - 1;
        const char32_t ch = codeOf(one);
        if (!isInvisible(ch)) {
            result += one;
            continue;
        }
        const QString name = shortName(ch);
        result += QLatin1Char('[') + (name.isEmpty() ? code(ch) : name) + QLatin1Char(']');
    }
    return result;
}

QString quoted(const QString &text)
{
    // Counted in UTF-16 units of the source, before marks go in: a zero width space uses one of
    // the 20 but is shown as "[ZWSP]", so the result can be longer.
    constexpr qsizetype shownLength = 20;
    QString result = shown::text(text.left(shownLength));
    if (text.size() > shownLength)
        result += QStringLiteral("…");
    return QStringLiteral("「") + result + QStringLiteral("」");
}

} // namespace shown
