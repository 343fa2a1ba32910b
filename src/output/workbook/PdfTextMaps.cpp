#include "output/workbook/PdfTextMaps.h"

#include "output/workbook/Xlsx.h"
#include "platform/Cp932.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

// qpdf's own smart pointer is not used here: std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace xlsx {
namespace {

// The radical supplement characters that the font draws with the glyph of
// an ideograph, and that ideograph. Unicode gives a decomposition for two of
// them only.
constexpr std::pair<char16_t, char16_t> kSupplement[] = {
    {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E85, 0x4EBB}, {0x2E89, 0x5202}, {0x2E8B, 0x353E}, {0x2E8E, 0x5140},
    {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A}, {0x2E94, 0x5F51}, {0x2E96, 0x5FC4},
    {0x2E98, 0x624C}, {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD}, {0x2EA0, 0x6C11},
    {0x2EA1, 0x6C35}, {0x2EA3, 0x706C}, {0x2EA4, 0xFA49}, {0x2EA6, 0x4E2C}, {0x2EA8, 0x72AD}, {0x2EAB, 0x7F52},
    {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53}, {0x2EB2, 0x7F52}, {0x2EB9, 0x8002},
    {0x2EBA, 0x8080}, {0x2EBE, 0x8279}, {0x2EBF, 0xFA5E}, {0x2EC0, 0xFA5D}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980},
    {0x2EC4, 0x897F}, {0x2EC5, 0x89C1}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D}, {0x2ECB, 0x8F66}, {0x2ECC, 0xFA66},
    {0x2ECD, 0x8FB6}, {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED6, 0x961D},
    {0x2ED8, 0x9752}, {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE}, {0x2EDC, 0x98DE}, {0x2EDF, 0x98E0},
    {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C}, {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6},
    {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EED, 0x6B6F}, {0x2EEE, 0x9F7F},
    {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F},
};

// The fonts the sheets print with: the regular and the bold weight.
std::vector<QFont> sheetFonts()
{
    std::vector<QFont> fonts;
    for (const bool bold : {false, true}) {
        QFont font(xlsx::CellFormat().fontName);
        font.setBold(bold);
        fonts.push_back(font);
    }
    return fonts;
}

// The characters of the code page, the only ones the program prints.
const std::bitset<0x10000> &codePageCharacters()
{
    static const auto set = [] {
        std::bitset<0x10000> characters;
        for (const QChar c : cp932::characters())
            characters[c.unicode()] = true;
        return characters;
    }();
    return set;
}

// The characters of the code page that share their glyph with a character
// lower in Unicode, by the sheets' fonts (regular, then bold). Qt writes the
// lowest UTF-16 unit of each glyph into the map, which for those is a unit
// outside the code page (an em space for the ideographic space, "〜" for
// "～", a radical for 長); the program prints nothing outside the code page,
// so such a unit stands for the character of the code page drawn with its
// glyph. Only the units a map holds are looked up.
class FontTwins
{
public:
    FontTwins()
    {
        QString printable; // in Unicode order: the lowest of a glyph's characters comes first
        for (char32_t u = 0; u < 0x10000; ++u)
            if (codePageCharacters()[u])
                printable += QChar(char16_t(u));
        for (const QFont &font : sheetFonts()) {
            Font f{QRawFont::fromFont(font), {}};
            std::vector<quint32> glyphs(size_t(printable.size()));
            int count = int(glyphs.size());
            if (!f.raw.isValid()
                || !f.raw.glyphIndexesForChars(printable.constData(), int(printable.size()), glyphs.data(), &count)
                || count != int(printable.size()))
                continue;
            for (qsizetype i = 0; i < printable.size(); ++i)
                if (glyphs[size_t(i)] != 0)
                    f.printedOfGlyph.try_emplace(glyphs[size_t(i)], printable[i].unicode());
            m_fonts.push_back(std::move(f));
        }
    }

    // The character of the code page drawn with the glyph of unit c, which
    // lies outside the code page; 0 when none is.
    char16_t twinOf(char16_t c) const
    {
        const QChar unit(c);
        const std::lock_guard lock(m_mutex);
        for (const Font &f : m_fonts) {
            quint32 glyph = 0;
            int count = 1;
            if (!f.raw.glyphIndexesForChars(&unit, 1, &glyph, &count) || count != 1 || glyph == 0)
                continue;
            if (const auto found = f.printedOfGlyph.find(glyph); found != f.printedOfGlyph.end())
                return found->second;
        }
        return 0;
    }

private:
    struct Font
    {
        QRawFont raw;
        std::unordered_map<quint32, char16_t> printedOfGlyph; // the lowest character of the code page
    };
    std::vector<Font> m_fonts;
    mutable std::mutex m_mutex; // a font's look-ups are not for two threads at once
};

const FontTwins &fontTwins()
{
    static const FontTwins twins;
    return twins;
}

// A hex string's UTF-16 code units (four digits each).
std::optional<std::vector<char16_t>> unitsOf(const QByteArray &hex)
{
    if (hex.size() % 4 != 0)
        return std::nullopt;
    std::vector<char16_t> units;
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        bool ok = false;
        units.push_back(char16_t(hex.mid(i, 4).toUInt(&ok, 16)));
        if (!ok)
            return std::nullopt;
    }
    return units;
}

QByteArray hexOf(const std::vector<char16_t> &units)
{
    QByteArray hex;
    for (char16_t u : units)
        hex += QByteArray::number(uint(u), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// The units each replaced by its printed character; nullopt when none was.
std::optional<std::vector<char16_t>> mended(std::vector<char16_t> units)
{
    bool changed = false;
    for (char16_t &u : units) {
        const char16_t m = printedCharacter(u);
        changed = changed || m != u;
        u = m;
    }
    return changed ? std::optional(units) : std::nullopt;
}

// One token of a CMap: a hex string (without its brackets), "[" or "]", or
// a word; `begin` and `end` delimit it in the map's text.
struct Token
{
    enum Kind { Hex, Open, Close, Word } kind;
    QByteArray text;
    qsizetype begin, end;
};

std::vector<Token> tokenize(const QByteArray &cmap)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = cmap.size();
    while (i < n) {
        const char c = cmap[i];
        if (c == '%') { // a comment, to the end of its line
            while (i < n && cmap[i] != '\n' && cmap[i] != '\r')
                ++i;
        } else if (c == '<' && i + 1 < n && cmap[i + 1] == '<') {
            tokens.push_back({Token::Word, "<<", i, i + 2});
            i += 2;
        } else if (c == '<') {
            const qsizetype close = cmap.indexOf('>', i);
            const qsizetype end = close < 0 ? n : close + 1;
            QByteArray hex;
            for (qsizetype k = i + 1; k < end - 1; ++k)
                if (!QChar::isSpace(uchar(cmap[k])))
                    hex += cmap[k];
            tokens.push_back({Token::Hex, hex, i, end});
            i = end;
        } else if (c == '[' || c == ']') {
            tokens.push_back({c == '[' ? Token::Open : Token::Close, QByteArray(1, c), i, i + 1});
            ++i;
        } else if (QChar::isSpace(uchar(c))) {
            ++i;
        } else if (c == '(') { // a literal string, kept whole
            int depth = 0;
            const qsizetype begin = i;
            for (; i < n; ++i) {
                if (cmap[i] == '\\') {
                    ++i;
                    continue;
                }
                depth += cmap[i] == '(' ? 1 : cmap[i] == ')' ? -1 : 0;
                if (depth == 0) {
                    ++i;
                    break;
                }
            }
            tokens.push_back({Token::Word, cmap.mid(begin, i - begin), begin, i});
        } else {
            const qsizetype begin = i;
            while (i < n && !QChar::isSpace(uchar(cmap[i])) && !std::strchr("<>[]()%/", cmap[i]))
                ++i;
            if (i == begin) // a name's slash
                ++i;
            tokens.push_back({Token::Word, cmap.mid(begin, i - begin), begin, i});
        }
    }
    return tokens;
}

// The codes a ToUnicode map gives characters for.
std::set<uint> mappedCodes(const QByteArray &cmap)
{
    const std::vector<Token> tokens = tokenize(cmap);
    std::set<uint> codes;
    enum { Outside, Chars, Ranges } section = Outside;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.kind == Token::Word) {
            section = t.text == "beginbfchar" ? Chars : t.text == "beginbfrange" ? Ranges : section;
            if (t.text == "endbfchar" || t.text == "endbfrange")
                section = Outside;
            continue;
        }
        if (t.kind != Token::Hex || i + 1 >= tokens.size())
            continue;
        if (section == Chars) {
            codes.insert(t.text.toUInt(nullptr, 16));
            ++i;
        } else if (section == Ranges && tokens[i + 1].kind == Token::Hex) {
            const uint first = t.text.toUInt(nullptr, 16), last = tokens[i + 1].text.toUInt(nullptr, 16);
            for (uint code = first; code <= last && last - first < 0x10000; ++code)
                codes.insert(code);
            // Past the target: a string, or a list up to its end.
            i += 2;
            if (i < tokens.size() && tokens[i].kind == Token::Open)
                while (i < tokens.size() && tokens[i].kind != Token::Close)
                    ++i;
        }
    }
    return codes;
}

// A glyph as a picture of fixed size, for telling glyphs apart by their
// look: the em square 48 pixels high, the baseline near the bottom.
QImage glyphImage(QRawFont font, quint32 glyph)
{
    constexpr int kEm = 48;
    QImage image(kEm * 2, kEm + kEm / 2, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    font.setPixelSize(kEm);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(kEm / 4, kEm + kEm / 4);
    painter.fillPath(font.pathForGlyph(glyph), Qt::black);
    return image;
}

// The pixels in which two glyph pictures differ, and those inked in either.
std::pair<int, int> difference(const QImage &a, const QImage &b)
{
    int differ = 0, inked = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *pa = a.constScanLine(y), *pb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            differ += (pa[x] < 128) != (pb[x] < 128);
            inked += pa[x] < 128 || pb[x] < 128;
        }
    }
    return {differ, inked};
}

// A character that text shaping draws with a glyph of its own in running
// text, not the glyph the font's character map gives it: under a Japanese
// locale the font's Japanese forms of the quotation marks. Qt's PDF writer
// finds no character for such a glyph, and a reader shows a gap; the glyph
// is recognised in the embedded font by its look.
struct ShapedForm
{
    char16_t character;
    QImage image;
};

// Lays out each of the characters after a Latin letter, an ideograph and a
// kana, as running text shapes it, in each of the sheets' fonts, and adds
// to `found` every glyph it is drawn with that is not the one the font's
// character map gives it (each glyph of a font once, `seen`).
void findShapedForms(const QString &characters, std::set<std::pair<int, quint32>> &seen, std::vector<ShapedForm> &found)
{
    const std::vector<QFont> fonts = sheetFonts();
    for (int f = 0; f < int(fonts.size()); ++f) {
        const QRawFont raw = QRawFont::fromFont(fonts[size_t(f)]);
        if (!raw.isValid())
            continue;
        QString drawn;
        for (const QChar c : characters)
            if (!c.isSpace() && raw.supportsCharacter(c))
                drawn += c;
        if (drawn.isEmpty())
            continue;
        for (const QChar context : {QChar(u'A'), QChar(u'亜'), QChar(u'ア')}) {
            QString text;
            for (const QChar c : drawn)
                text += QString(context) + c;
            QTextLayout layout(text, fonts[size_t(f)]);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            // The glyphs in the order of the text, by their positions
            // (one glyph a character, left to right).
            std::vector<std::tuple<double, quint32, bool>> glyphs; // x, glyph, of the sheets' font
            for (const QGlyphRun &run : layout.glyphRuns()) {
                const bool own = run.rawFont().familyName() == raw.familyName();
                const QList<quint32> indexes = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype i = 0; i < indexes.size(); ++i)
                    glyphs.emplace_back(positions[i].x(), indexes[i], own);
            }
            if (glyphs.size() != size_t(text.size()))
                continue;
            std::sort(glyphs.begin(), glyphs.end());
            for (qsizetype i = 1; i < text.size(); i += 2) {
                const auto [x, glyph, own] = glyphs[size_t(i)];
                const QList<quint32> mapped = raw.glyphIndexesForString(QString(text[i]));
                if (!own || mapped.isEmpty() || mapped[0] == glyph || !seen.insert({f, glyph}).second)
                    continue;
                found.push_back({text[i].unicode(), glyphImage(raw, glyph)});
            }
        }
    }
}

// The shaped forms of the characters of the code page that `wanted` holds.
// Laying a character out takes a while (the whole code page about a second,
// minutes under the sanitizers), so each is laid out once in the process,
// when a PDF first prints it, and its forms are kept.
std::vector<ShapedForm> shapedForms(const std::bitset<0x10000> &wanted)
{
    static std::mutex mutex;
    static std::bitset<0x10000> laidOut;
    static std::set<std::pair<int, quint32>> seen; // font, glyph
    static std::vector<ShapedForm> found;
    const std::lock_guard lock(mutex);
    QString characters; // in the order of the code page, as the forms are found
    for (const QChar c : cp932::characters())
        if (wanted[c.unicode()] && !laidOut[c.unicode()]) {
            laidOut[c.unicode()] = true;
            characters += c;
        }
    if (!characters.isEmpty())
        findShapedForms(characters, seen, found);
    std::vector<ShapedForm> forms;
    for (const ShapedForm &form : found)
        if (wanted[form.character])
            forms.push_back(form);
    return forms;
}

// The map with an entry added for each glyph of the embedded font that it
// leaves without one and that looks like a shaped form: Qt's writer gives
// no character for the shaped forms. The forms are looked for among the
// characters printed, then, for a glyph that none of them explains, among
// the whole code page. The map as it is when none is found.
QByteArray withShapedForms(const QByteArray &cmap, const QByteArray &fontFile, const std::vector<uint> &codes,
                           const QString &printed)
{
    if (fontFile.isEmpty())
        return cmap;
    const std::set<uint> mapped = mappedCodes(cmap);
    std::vector<uint> unmapped;
    for (const uint code : codes)
        if (code != 0 && !mapped.count(code))
            unmapped.push_back(code);
    if (unmapped.empty())
        return cmap;
    const QRawFont embedded(fontFile, 48);
    if (!embedded.isValid())
        return cmap;
    std::map<uint, QImage> images;
    for (const uint code : unmapped)
        images.emplace(code, glyphImage(embedded, code));
    std::map<uint, char16_t> added;
    const auto match = [&images, &added](const std::vector<ShapedForm> &forms) {
        for (const auto &[code, image] : images) {
            if (added.count(code))
                continue;
            const ShapedForm *best = nullptr;
            int bestDiffer = 0;
            for (const ShapedForm &form : forms) {
                const auto [differ, inked] = difference(image, form.image);
                // Nearly the same picture: outlines converted for embedding
                // differ by a pixel here and there.
                if (inked > 0 && differ * 10 <= inked && (!best || differ < bestDiffer)) {
                    best = &form;
                    bestDiffer = differ;
                }
            }
            if (best)
                added[code] = best->character;
        }
    };
    std::bitset<0x10000> characters;
    for (const QChar c : printed)
        characters[c.unicode()] = true;
    match(shapedForms(characters & codePageCharacters()));
    if (added.size() < images.size())
        match(shapedForms(codePageCharacters()));
    if (added.empty())
        return cmap;
    QByteArray entries = QByteArray::number(qulonglong(added.size())) + " beginbfchar\n";
    for (const auto &[code, character] : added)
        entries += '<' + QByteArray::number(code, 16).rightJustified(4, '0').toUpper() + "> <"
                   + QByteArray::number(uint(character), 16).rightJustified(4, '0').toUpper() + ">\n";
    entries += "endbfchar\n";
    const qsizetype end = cmap.lastIndexOf("endcmap");
    if (end < 0)
        return cmap;
    return cmap.left(end) + entries + cmap.mid(end);
}

// A replacement of part of the map's text.
struct Edit
{
    qsizetype begin, end;
    QByteArray text;
};

} // namespace

char16_t ideographOfRadical(char16_t c)
{
    if (c >= 0x2F00 && c <= 0x2FD5) {
        // Japanese fonts draw the door radical as 戸, not as the 户 that
        // Unicode decomposes it to.
        if (c == 0x2F3E)
            return 0x6238;
        const QString decomposed = QChar(c).decomposition();
        return decomposed.size() == 1 ? decomposed[0].unicode() : c;
    }
    const auto *found = std::lower_bound(std::begin(kSupplement), std::end(kSupplement), c,
                                         [](const auto &entry, char16_t key) { return entry.first < key; });
    return found != std::end(kSupplement) && found->first == c ? found->second : c;
}

char16_t printedCharacter(char16_t c)
{
    const char16_t twin = codePageCharacters()[c] ? 0 : fontTwins().twinOf(c);
    return twin != 0 ? twin : ideographOfRadical(c);
}

QByteArray mendToUnicodeMap(const QByteArray &cmap)
{
    const std::vector<Token> tokens = tokenize(cmap);
    std::vector<Edit> edits;
    const auto mendHex = [&edits](const Token &token) {
        const auto units = unitsOf(token.text);
        if (!units)
            return;
        if (const auto fixed = mended(*units))
            edits.push_back({token.begin, token.end, '<' + hexOf(*fixed) + '>'});
    };
    enum { Outside, Chars, Ranges } section = Outside;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.kind == Token::Word) {
            section = t.text == "beginbfchar" ? Chars : t.text == "beginbfrange" ? Ranges : section;
            if (t.text == "endbfchar" || t.text == "endbfrange")
                section = Outside;
            continue;
        }
        if (section == Chars && t.kind == Token::Hex && i + 1 < tokens.size() && tokens[i + 1].kind == Token::Hex) {
            mendHex(tokens[i + 1]); // <code> <characters>
            ++i;
        } else if (section == Ranges && t.kind == Token::Hex && i + 2 < tokens.size()
                   && tokens[i + 1].kind == Token::Hex) {
            // <first code> <last code> followed by the first code's
            // characters (the rest counting up from them) or a list.
            const Token &target = tokens[i + 2];
            if (target.kind == Token::Open) {
                size_t k = i + 3;
                for (; k < tokens.size() && tokens[k].kind == Token::Hex; ++k)
                    mendHex(tokens[k]);
                i = k;
                continue;
            }
            if (target.kind != Token::Hex)
                continue;
            i += 2;
            bool ok1 = false, ok2 = false;
            const uint first = t.text.toUInt(&ok1, 16), last = tokens[i - 1].text.toUInt(&ok2, 16);
            const auto units = unitsOf(target.text);
            if (!ok1 || !ok2 || last < first || !units || units->empty())
                continue;
            QByteArray list;
            bool changed = false;
            for (uint code = first; code <= last; ++code) {
                std::vector<char16_t> u = *units;
                u.back() = char16_t(u.back() + (code - first));
                if (const auto fixed = mended(u)) {
                    changed = true;
                    u = *fixed;
                }
                list += (list.isEmpty() ? "<" : " <") + hexOf(u) + '>';
            }
            if (changed)
                edits.push_back({target.begin, target.end, '[' + list + ']'});
        }
    }
    if (edits.empty())
        return cmap;
    QByteArray out;
    qsizetype at = 0;
    for (const Edit &e : edits) {
        out += cmap.mid(at, e.begin - at);
        out += e.text;
        at = e.end;
    }
    out += cmap.mid(at);
    return out;
}

namespace {

// The embedded TrueType program of a composite font and the glyph codes its
// width list names (every glyph the subset holds); nothing for other fonts.
std::pair<QByteArray, std::vector<uint>> embeddedGlyphs(QPDFObjectHandle font)
{
    if (!font.hasKey("/DescendantFonts") || !font.getKey("/DescendantFonts").isArray()
        || font.getKey("/DescendantFonts").getArrayNItems() < 1)
        return {};
    QPDFObjectHandle cidFont = font.getKey("/DescendantFonts").getArrayItem(0);
    if (!cidFont.isDictionary() || !cidFont.hasKey("/FontDescriptor"))
        return {};
    QPDFObjectHandle descriptor = cidFont.getKey("/FontDescriptor");
    if (!descriptor.isDictionary() || !descriptor.hasKey("/FontFile2") || !descriptor.getKey("/FontFile2").isStream())
        return {};
    const std::shared_ptr<Buffer> data = descriptor.getKey("/FontFile2").getStreamData(qpdf_dl_generalized);
    const QByteArray program(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
    // Widths: "first [w w …]" and "first last w", one after the other.
    std::vector<uint> codes;
    if (cidFont.hasKey("/W") && cidFont.getKey("/W").isArray()) {
        QPDFObjectHandle widths = cidFont.getKey("/W");
        const int n = widths.getArrayNItems();
        for (int i = 0; i + 1 < n;) {
            QPDFObjectHandle first = widths.getArrayItem(i), next = widths.getArrayItem(i + 1);
            if (!first.isInteger())
                break;
            const long long from = first.getIntValue();
            if (next.isArray()) {
                for (int k = 0; k < next.getArrayNItems(); ++k)
                    codes.push_back(uint(from + k));
                i += 2;
            } else if (next.isInteger() && i + 2 < n) {
                for (long long code = from; code <= next.getIntValue() && code - from < 0x10000; ++code)
                    codes.push_back(uint(code));
                i += 3;
            } else {
                break;
            }
        }
    }
    return {program, codes};
}

} // namespace

bool mendPdfTextMaps(QByteArray &pdf, const QString &printed)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("output.pdf", pdf.constData(), size_t(pdf.size()));
        bool changed = false;
        for (QPDFObjectHandle object : document.getAllObjects()) {
            if (!object.isDictionary() || !object.hasKey("/ToUnicode"))
                continue;
            QPDFObjectHandle map = object.getKey("/ToUnicode");
            if (!map.isStream())
                continue;
            const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
            const QByteArray cmap(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
            const auto [fontFile, codes] = embeddedGlyphs(object);
            const QByteArray fixed = withShapedForms(mendToUnicodeMap(cmap), fontFile, codes, printed);
            if (fixed == cmap)
                continue;
            map.replaceStreamData(fixed.toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            changed = true;
        }
        if (!changed)
            return true;
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        pdf = QByteArray(reinterpret_cast<const char *>(written->getBuffer()), qsizetype(written->getSize()));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace xlsx
