#include "platform/Cp932.h"

#include "platform/ShownText.h"

#include <iconv.h>

#include <array>
#include <bitset>
#include <memory>

namespace cp932 {
namespace {

constexpr uint16_t kNone = 0xFFFF;         // no mapping in this direction
constexpr char16_t kUndefinedPair = u'・'; // an undefined double-byte code
constexpr char16_t kQuestion = u'?';

bool isTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Both directions of the code page for every UTF-16 unit and every one- and
// two-byte code. Code page 932 is stateless, so converting one character at a
// time gives what iconv gives for a whole text.
struct Tables
{
    // UTF-16 unit -> code: below 0x100 one byte, else lead byte * 256 + trail byte.
    std::array<uint16_t, 0x10000> toCode;
    // Single byte -> UTF-16 unit (kNone for lead bytes and undefined bytes).
    std::array<uint16_t, 0x100> fromByte;
    // Lead byte * 256 + trail byte -> UTF-16 unit.
    std::array<uint16_t, 0x10000> fromPair;
    // UTF-16 unit -> whether it is kept (see isStorable).
    std::bitset<0x10000> storable;
};

// Characters that the code page writes with the code of a twin drawn the same
// way: the Japanese industrial standard's wave dash, minus sign and double
// vertical line, which Windows maps to their full-width forms.
constexpr char16_t kLookAlikes[] = {u'\u301C', u'\u2212', u'\u2016'};

// Converts `in` with the descriptor; returns the output length or -1 when
// iconv refuses the input.
int convert(iconv_t cd, const char *in, size_t inLength, char *out, size_t outCapacity)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *inPtr = const_cast<char *>(in);
    char *outPtr = out;
    size_t inLeft = inLength;
    size_t outLeft = outCapacity;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return -1;
    // Flush: a stateless code page writes nothing here, but ask anyway.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return -1;
    return static_cast<int>(outCapacity - outLeft);
}

std::unique_ptr<Tables> buildTables()
{
    auto t = std::make_unique<Tables>();
    t->toCode.fill(kNone);
    t->fromByte.fill(kNone);
    t->fromPair.fill(kNone);

    iconv_t enc = iconv_open("CP932", "UTF-16LE");
    iconv_t dec = iconv_open("UTF-16LE", "CP932");
    if (enc == reinterpret_cast<iconv_t>(-1) || dec == reinterpret_cast<iconv_t>(-1))
        qFatal("iconv has no CP932 converter");

    char out[8];
    for (uint32_t u = 0; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue; // half of a surrogate pair: never one character
        const char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
        const int n = convert(enc, in, 2, out, sizeof out);
        if (n == 1)
            t->toCode[u] = static_cast<unsigned char>(out[0]);
        else if (n == 2)
            t->toCode[u] = static_cast<uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                 static_cast<unsigned char>(out[1]));
    }

    auto unitOf = [](const char *p) {
        return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1])
                                                                            << 8);
    };
    for (uint32_t b = 0; b < 0x100; ++b) {
        if (isLeadByte(static_cast<unsigned char>(b))) {
            for (uint32_t trail = 0; trail < 0x100; ++trail) {
                if (!isTrailByte(static_cast<unsigned char>(trail)))
                    continue;
                const char in[2] = {static_cast<char>(b), static_cast<char>(trail)};
                if (convert(dec, in, 2, out, sizeof out) == 2)
                    t->fromPair[b << 8 | trail] = unitOf(out);
            }
        } else {
            const char in[1] = {static_cast<char>(b)};
            if (convert(dec, in, 1, out, sizeof out) == 2)
                t->fromByte[b] = unitOf(out);
        }
    }
    iconv_close(enc);
    iconv_close(dec);

    for (uint32_t u = 0; u < 0x10000; ++u) {
        const uint16_t code = t->toCode[u];
        if (code == kNone)
            continue;
        const uint16_t back = code < 0x100 ? t->fromByte[code] : t->fromPair[code];
        t->storable[u] = back == u;
    }
    for (const char16_t u : kLookAlikes)
        t->storable[u] = t->toCode[u] != kNone;
    return t;
}

const Tables &tables()
{
    static const std::unique_ptr<Tables> instance = buildTables();
    return *instance;
}

} // namespace

QByteArray encode(const QString &text)
{
    const Tables &t = tables();
    QByteArray result;
    result.resize(text.size() * 2);
    char *out = result.data();
    for (const QChar ch : text) {
        const uint16_t code = t.toCode[ch.unicode()];
        if (code == kNone) {
            *out++ = '?';
        } else if (code < 0x100) {
            *out++ = static_cast<char>(code);
        } else {
            *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code & 0xFF);
        }
    }
    result.truncate(out - result.data());
    return result;
}

QString decode(const char *bytes, qsizetype length)
{
    bool substituted = false;
    return decode(bytes, length, substituted);
}

QString decode(const char *bytes, qsizetype length, bool &substituted)
{
    substituted = false;
    const Tables &t = tables();
    QString result;
    result.resize(length);
    QChar *out = result.data();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    while (i < length) {
        const unsigned char b = p[i];
        if (isLeadByte(b)) {
            if (i + 1 < length && isTrailByte(p[i + 1])) {
                const uint16_t unit = t.fromPair[b << 8 | p[i + 1]];
                substituted |= unit == kNone;
                *out++ = unit == kNone ? QChar(kUndefinedPair) : QChar(unit);
                i += 2;
            } else {
                substituted = true;
                *out++ = QChar(kQuestion);
                i += 1;
            }
        } else {
            const uint16_t unit = t.fromByte[b];
            substituted |= unit == kNone;
            *out++ = unit == kNone ? QChar(kQuestion) : QChar(unit);
            i += 1;
        }
    }
    result.truncate(out - result.constData());
    return result;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

int charByteLength(QChar ch)
{
    const uint16_t code = tables().toCode[ch.unicode()];
    return code == kNone || code < 0x100 ? 1 : 2;
}

int32_t byteLength(const QString &text)
{
    const Tables &t = tables();
    int32_t n = 0;
    for (const QChar ch : text) {
        const uint16_t code = t.toCode[ch.unicode()];
        n += code == kNone || code < 0x100 ? 1 : 2;
    }
    return n;
}

bool isRepresentable(QChar ch)
{
    return tables().toCode[ch.unicode()] != kNone;
}

const QString &characters()
{
    static const QString all = [] {
        const Tables &t = tables();
        std::bitset<0x10000> seen;
        QString text;
        const auto add = [&](uint16_t unit) {
            if (unit != kNone && unit >= 0x20 && unit != 0x7F && !seen[unit]) {
                seen[unit] = true;
                text += QChar(unit);
            }
        };
        for (uint32_t b = 0; b < 0x100; ++b)
            add(t.fromByte[b]);
        for (uint32_t code = 0; code < 0x10000; ++code)
            add(t.fromPair[code]);
        return text;
    }();
    return all;
}

bool isStorable(char32_t ch)
{
    return ch < 0x10000 && tables().storable[ch];
}

StorableText storableText(const QString &text, int32_t maxBytes)
{
    const Tables &t = tables();
    StorableText result;
    result.text.reserve(text.size());
    int32_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (!t.storable[ch.unicode()]) {
            // A surrogate pair (or a lone half of one) is one character.
            const qsizetype length =
                ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            const QString character = text.mid(i, length);
            if (!result.refused.contains(character))
                result.refused.append(character);
            i += length - 1;
            continue;
        }
        if (result.cut)
            continue;
        const uint16_t code = t.toCode[ch.unicode()];
        const int width = code < 0x100 ? 1 : 2;
        if (maxBytes > 0 && bytes + width > maxBytes) {
            result.cut = true;
            continue;
        }
        bytes += width;
        result.text.append(ch);
    }
    return result;
}

QString storableTextMessage(const StorableText &result, int32_t maxBytes)
{
    QStringList lines;
    if (!result.refused.isEmpty())
        lines << shown::characters(result.refused) +
                     QStringLiteral("は保存できない文字のため入力できません。");
    if (result.cut)
        lines << QStringLiteral("入力できるのは %1 バイト(全角 %2 文字)までです。超えた部分は切り捨てました。")
                     .arg(maxBytes)
                     .arg(maxBytes / 2);
    return lines.join(QLatin1Char('\n'));
}

} // namespace cp932
