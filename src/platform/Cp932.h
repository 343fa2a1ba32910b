// Code page 932 (the Japanese Windows code page) for texts that cross into
// files, fixed byte columns and byte-counted limits.
//
// The mapping is glibc iconv's "CP932" (not "SHIFT_JIS", which refuses "～"
// and "－"). Both directions go through tables filled once from iconv, so the
// byte length of a text, which sits on hot paths, costs one table look-up per
// character and is safe to call from any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace cp932 {

// The code page 932 bytes of a text. A UTF-16 unit that the code page cannot
// represent becomes one "?" (0x3F), as the Windows conversion without a
// best-fit match does; a surrogate pair therefore becomes "??".
QByteArray encode(const QString &text);

// The text of code page 932 bytes. A double-byte code that the code page does
// not define becomes "・" (two bytes wide again, as on Windows); a lone lead
// byte (cut from its trail byte, or at the end) and a byte that is no
// character of the code page (0x80, 0xA0, 0xFD..0xFF) become "?". Every
// result therefore encodes back to exactly as many bytes as were decoded.
QString decode(const QByteArray &bytes);
QString decode(const char *bytes, qsizetype length);
// The same, telling whether any "・" or "?" stands for bytes that were no
// character of the code page: the text read differs from what was written.
QString decode(const char *bytes, qsizetype length, bool &substituted);

// The number of bytes of encode(text), without building it.
int32_t byteLength(const QString &text);

// Bytes of one UTF-16 unit in code page 932: 1 for ASCII, the half-width
// katakana and unrepresentable units (which become "?"), 2 for the rest.
int charByteLength(QChar ch);

// Whether the unit has a code of its own in code page 932 (not just "?").
bool isRepresentable(QChar ch);

// Every character that a code of the code page reads as, each once, in the
// order of its first code: the printable ASCII, the half-width katakana and
// the double-byte characters, the user-defined area's private-use characters
// among them; no control character.
const QString &characters();

// Whether a character can be kept in a file of this code page: it has a code
// of its own that reads back as the same character, or it is one of the few
// characters that the code page folds onto a twin drawn the same way ("〜"
// stored as "～", "−" as "－", "‖" as "∥"). Characters that would come back
// as something else ("¥" as "\\", "—" as "―", "¢" as "￠") or as "?" (emoji,
// kanji outside the code page such as "𠮷" or "㐂") are not storable. A
// character outside the 16-bit range is given as its code point.
bool isStorable(char32_t ch);

// What becomes of a text typed, pasted or read into a field that the file
// keeps in this code page.
struct StorableText
{
    QString text;        // the text without its unstorable characters, cut to the limit
    QStringList refused; // each unstorable character once, in order of appearance
    bool cut = false;    // characters were dropped at the byte limit
};

// The text with every unstorable character (a surrogate pair as one
// character) left out and, when maxBytes > 0, cut after the last whole
// character that fits in maxBytes bytes.
StorableText storableText(const QString &text, int32_t maxBytes = 0);

// The Japanese message that names the refused characters and tells that the
// text was cut at maxBytes bytes; "" when nothing was changed.
QString storableTextMessage(const StorableText &result, int32_t maxBytes);

// Whether the byte starts a double-byte character (0x81..0x9F, 0xE0..0xFC).
inline bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace cp932
