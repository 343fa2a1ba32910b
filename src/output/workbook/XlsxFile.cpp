/*
 * Reads an xlsx package into a Workbook and writes one back out. Reading opens the zip, follows
 * relationship files from the workbook part, loads styles and shared strings first, and then
 * parses the sheets, whose cells point into those two tables. Writing goes the other way round:
 * the sheets come first, because they fill the shared string table, and styles, strings and the
 * list of content types follow. Written parts pass through a zip writer that deflates them in
 * pieces on a thread pool and builds the archive when it is closed. Failures surface as
 * exceptions.
 */
#include "output/workbook/XlsxFile.h"

#include "output/OutputFile.h"
#include "platform/VbError.h"
#include "platform/ZelAssert.h"
#include "platform/win32/Files.h"

#include <QLocale>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <QThread>
#include <QSemaphore>
#include <QThreadPool>

#include <zip.h>
#include <zlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace xlsx {
namespace {

const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Namespace of the r:id and r:embed attributes that lead from a part into its relationship file.
// Attributes are looked up by this namespace, not by prefix, so a file that uses a prefix other
// than r still reads.
const QString kRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPkgRel = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kDrawing = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
const QString kA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
// Front part of a relationship type. It ends in a slash so that a word such as styles can be
// appended; readWorkbook compares just that ending.
const QString kRelType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// Margins are millimetres in the Sheet and inches in the file, so readSheet multiplies by this and
// writeSheetPart divides by it.
constexpr double kMmPerInch = 25.4;

// Control characters have no XML form; the file spells them "_x000B_", and a
// text that holds such a spelling itself escapes its underscore.
QString escapeText(const QString &text)
{
    // The text _x0041_, typed as such, comes out as _x005F_x0041_: just its first underscore is
    // replaced. unescapeText turns that back and then copies the rest as plain characters. Without
    // this the text would read back as the letter A.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Tab, line feed and carriage return are legal in XML and stay as they are.
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        // The four characters in the middle are not tested for being hex digits, so _xzzzz_ is
        // escaped too; that costs length but reads back the same.
        const bool lookalike = c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_';
        // toUpper binds to the four digits alone. The x stays in lower case, the form unescapeText
        // looks for.
        if (control || lookalike)
            out += QStringLiteral("_x") + QStringLiteral("%1").arg(int(c), 4, 16, QLatin1Char('0')).toUpper()
                + QLatin1Char('_');
        else
            out += text[i];
    }
    return out;
}

// Turns _xHHHH_ back into the UTF-16 unit it names. A sequence whose four characters do not parse
// as hex is ordinary text and is copied one character at a time.
QString unescapeText(const QString &text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                // The loop's own step adds the seventh character, so the whole escape is passed
                // and an underscore just produced cannot start another one.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is written as 0.3, not
// 0.30000000000000004. This serves sizes, widths and margins; cell values go through
// ByteSink::putNumber, which keeps the full precision.
QString num(double value)
{
    return QString::number(value, 'g', 15);
}

// ---- formats as the file spells them -----------------------------------------

const char *const kBorderNames[] = {"", "thin", "medium", "thick", "double", "hair", "dotted", "dashed"};

// The enum value is the index into kBorderNames, so the names must follow the order of
// BorderStyle, and a new style needs a name there. StyleWriter leaves the attribute out for None
// and does not ask for its name.
QString borderName(BorderStyle style)
{
    return QString::fromLatin1(kBorderNames[int(style)]);
}

// Inverse of borderName. The search starts at 1 because the entry for None is an empty text, which
// is handled after the loop together with the spelling none. The bound 8 is the length of
// kBorderNames and has to grow with it.
BorderStyle borderStyle(QStringView name)
{
    for (int i = 1; i < 8; ++i)
        if (name == QLatin1StringView(kBorderNames[i]))
            return BorderStyle(i);
    if (name.isEmpty() || name == u"none")
        return BorderStyle::None;
    return BorderStyle::Thin; // other dashed kinds print as a thin line
}

// Eight upper-case hex digits in the order alpha, red, green, blue, padded with zeros on the left:
// opaque red is FFFF0000.
QString argb(QRgb color)
{
    return QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

// Six digits or fewer carry no alpha and are made opaque: FF0000 becomes 0xFFFF0000. Longer text
// keeps the alpha it states. Text that is empty or not hex gives the fallback.
QRgb parseArgb(QStringView text, QRgb fallback)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok)
        return fallback;
    return text.size() <= 6 ? (0xFF000000u | value) : value;
}

// Number formats the file names by number without writing them out.
QString builtinNumberFormat(int id)
{
    // A number not listed, 0 among them, gives an empty format, which StyleWriter writes as
    // numFmtId 0. readStyles uses this as a fallback, so a format the file defines under the same
    // number wins.
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 49: return QStringLiteral("@");
    default: return {};
    }
}

// ---- zip ---------------------------------------------------------------------

class ZipReader
{
public:
    // What libzip cannot open is reported as a bad file. readWorkbook tests existence and read
    // access beforehand, so those cases get errors of their own.
    explicit ZipReader(const QString &path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip)
            throw VbError(VbErr::BadFileFormat);
    }
    // Discarding closes the archive without trying to write changes. m_zip is not null here,
    // because a constructor that throws leaves no object to destroy.
    ~ZipReader() { zip_discard(m_zip); }
    // A copy would discard the same archive a second time.
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // Looks for the exact name, case included. Callers ask this first where a part may be absent,
    // because read throws for a missing one.
    bool has(const QString &name) const
    {
        return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
    }

    // Returns the inflated bytes of a part in one array, sized from the archive's own record. An
    // entry that is missing, has no known size or cannot be read in full is a bad file.
    QByteArray read(const QString &name) const
    {
        const QByteArray utf8 = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, utf8.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw VbError(VbErr::BadFileFormat);
        zip_file_t *file = zip_fopen(m_zip, utf8.constData(), 0);
        if (!file)
            throw VbError(VbErr::BadFileFormat);
        // The array starts with undefined bytes, so a short or failed read must not get past the
        // comparison below.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        if (got != zip_int64_t(st.size))
            throw VbError(VbErr::BadFileFormat);
        return data;
    }

private:
    zip_t *m_zip = nullptr;
};

// ---- relationships -----------------------------------------------------------

struct Relation
{
    // On reading, target is the full name of a part in the archive, already resolved. On writing
    // it is the text of the Target attribute, relative to the part that owns the relation.
    QString id, type, target;
};

// The folder of a part ("xl/worksheets/") and a target relative to it.
QString resolvePart(const QString &fromPart, const QString &target)
{
    // A leading slash counts from the package root, and names in the archive carry no such slash.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // From xl/worksheets/sheet1.xml, the target ../drawings/drawing1.xml is resolved by dropping
    // the file name, then worksheets for the two dots, and appending the rest:
    // xl/drawings/drawing1.xml.
    QStringList parts = fromPart.split(QLatin1Char('/'));
    parts.removeLast();
    for (const QString &piece : target.split(QLatin1Char('/'))) {
        if (piece == QStringLiteral(".."))
            parts.removeLast();
        else if (piece != QStringLiteral("."))
            parts.append(piece);
    }
    return parts.join(QLatin1Char('/'));
}

// xl/workbook.xml gives xl/_rels/workbook.xml.rels. An empty part has no slash, so lastIndexOf
// gives -1, the folder is empty and the result is _rels/.rels, the relations of the package
// itself; writeWorkbook relies on this.
QString relsOf(const QString &part)
{
    const int slash = int(part.lastIndexOf(QLatin1Char('/')));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A part without a relationship file has no relations, which is no error and gives an empty list.
// Targets are resolved against the part at once, so callers can hand them straight to ZipReader.
std::vector<Relation> readRelations(const ZipReader &zip, const QString &part)
{
    std::vector<Relation> relations;
    const QString name = relsOf(part);
    if (!zip.has(name))
        return relations;
    QXmlStreamReader xml(zip.read(name));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const auto a = xml.attributes();
            relations.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                                 resolvePart(part, a.value(QLatin1String("Target")).toString())});
        }
    }
    return relations;
}

// The first match wins. The pointer leads into the vector given and is valid as long as that
// vector lives unchanged. Null means an unknown id, which readWorkbook treats as an error for a
// sheet, while drawings and pictures are passed over.
const Relation *findRelation(const std::vector<Relation> &relations, QStringView id)
{
    for (const Relation &r : relations)
        if (r.id == id)
            return &r;
    return nullptr;
}

// ---- reading -----------------------------------------------------------------

// Moves to the next start element inside the current one; false at its end.
bool nextChild(QXmlStreamReader &xml)
{
    // A child must be consumed to its end tag before the next call: by skipCurrentElement,
    // readElementText or an inner nextChild loop run until false. A child left open would make the
    // next call descend into it and the outer loop lose its level. False also comes on malformed
    // XML, which is why readStyles, readSharedStrings, readSheet and readWorkbook test hasError
    // after their loops.
    return xml.readNextStartElement();
}

QString readText(QXmlStreamReader &xml)
{
    // The text of an <si> or <is>: plain <t> or the runs' <t>, phonetic runs left out.
    QString text;
    // The caller stands on the start tag of the si or is, hence depth 1, and the loop stops on the
    // matching end tag, as nextChild expects. readElementText and skipCurrentElement consume their
    // own end tags, so those branches leave depth alone. Two runs holding AB and CD give ABCD.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"t")
                text += unescapeText(xml.readElementText());
            else if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else
                ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

// The style sheet as the file numbers it. The lists are indexed by the ids that xf records carry,
// so an element that says nothing still needs its entry. readStyles fills the tables; readSheet
// uses xfToFormat.
struct StyleTables
{
    QHash<int, QString> numberFormats;
    std::vector<CellFormat> fonts; // only the font fields are used
    // 0, fully transparent, stands for no fill.
    std::vector<QRgb> fills;
    std::vector<std::array<Border, 4>> borders;
    std::vector<int> xfToFormat; // file's xf index → workbook format index
};

// Looks at the attributes alone and leaves the reader on the element, so the caller still has to
// skip it. A direct rgb value wins, then the black and white palette entries; theme colours and
// other indexes give the fallback.
QRgb readColor(QXmlStreamReader &xml, QRgb fallback)
{
    const auto a = xml.attributes();
    if (a.hasAttribute(QLatin1String("rgb")))
        return parseArgb(a.value(QLatin1String("rgb")), fallback);
    if (a.hasAttribute(QLatin1String("indexed"))) {
        const int index = a.value(QLatin1String("indexed")).toInt();
        if (index == 8 || index == 64)
            return 0xFF000000;
        if (index == 9)
            return 0xFFFFFFFF;
    }
    return fallback;
}

// Fills the tables section by section in document order. The xf records look up fonts, fills,
// borders and number formats while they are read, so those sections have to stand in front of
// cellXfs, as the schema of the format orders them.
void readStyles(const QByteArray &data, Workbook &book, StyleTables &tables)
{
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement())
        throw VbError(VbErr::BadFileFormat);
    while (nextChild(xml)) {
        const auto section = xml.name();
        if (section == u"numFmts") {
            while (nextChild(xml)) {
                const auto a = xml.attributes();
                tables.numberFormats.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
                xml.skipCurrentElement();
            }
        } else if (section == u"fonts") {
            while (nextChild(xml)) {
                CellFormat font;
                while (nextChild(xml)) {
                    const auto n = xml.name();
                    const auto a = xml.attributes();
                    // A b or i element without a val attribute means on, so just an explicit 0 or
                    // false turns it off. Likewise a bare u is a single underline, 1; double is 2,
                    // none is 0, and other kinds count as single.
                    if (n == u"name")
                        font.fontName = a.value(QLatin1String("val")).toString();
                    else if (n == u"sz")
                        font.fontSize = a.value(QLatin1String("val")).toDouble();
                    else if (n == u"b")
                        font.bold = a.value(QLatin1String("val")) != u"0" && a.value(QLatin1String("val")) != u"false";
                    else if (n == u"i")
                        font.italic = a.value(QLatin1String("val")) != u"0" && a.value(QLatin1String("val")) != u"false";
                    else if (n == u"u")
                        font.underline = a.value(QLatin1String("val")) == u"double" ? 2 : (a.value(QLatin1String("val")) == u"none" ? 0 : 1);
                    else if (n == u"color")
                        font.fontColor = readColor(xml, font.fontColor);
                    xml.skipCurrentElement();
                }
                tables.fonts.push_back(font);
            }
        } else if (section == u"fills") {
            while (nextChild(xml)) {
                QRgb fill = 0;
                while (nextChild(xml)) {
                    if (xml.name() == u"patternFill") {
                        // Taken before the inner loop, since moving to a child replaces the
                        // reader's current attributes. Patterns other than solid leave the fill at
                        // 0; a solid one whose colour readColor cannot tell becomes white.
                        const bool solid = xml.attributes().value(QLatin1String("patternType")) == u"solid";
                        while (nextChild(xml)) {
                            if (solid && xml.name() == u"fgColor")
                                fill = readColor(xml, 0xFFFFFFFF);
                            xml.skipCurrentElement();
                        }
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                tables.fills.push_back(fill);
            }
        } else if (section == u"borders") {
            while (nextChild(xml)) {
                std::array<Border, 4> sides; // left, right, top, bottom
                while (nextChild(xml)) {
                    const auto n = xml.name();
                    // start and end are taken as left and right. Other children, such as diagonal,
                    // map to -1 and are skipped.
                    const int side = n == u"left" || n == u"start" ? 0
                        : n == u"right" || n == u"end"              ? 1
                        : n == u"top"                                ? 2
                        : n == u"bottom"                             ? 3
                                                                     : -1;
                    if (side >= 0) {
                        sides[size_t(side)].style = borderStyle(xml.attributes().value(QLatin1String("style")));
                        while (nextChild(xml)) {
                            if (xml.name() == u"color")
                                sides[size_t(side)].color = readColor(xml, 0xFF000000);
                            xml.skipCurrentElement();
                        }
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                tables.borders.push_back(sides);
            }
        } else if (section == u"cellXfs") {
            while (nextChild(xml)) {
                const auto a = xml.attributes();
                CellFormat f;
                // A missing attribute counts as 0. A negative number becomes a huge size_t, so the
                // one comparison with the table size rejects both ends of the range, here and for
                // the fill and border ids below. A rejected id leaves the defaults of CellFormat.
                const size_t font = size_t(a.value(QLatin1String("fontId")).toInt());
                if (font < tables.fonts.size()) {
                    const CellFormat &src = tables.fonts[font];
                    f.fontName = src.fontName;
                    f.fontSize = src.fontSize;
                    f.bold = src.bold;
                    f.italic = src.italic;
                    f.underline = src.underline;
                    f.fontColor = src.fontColor;
                }
                const size_t fill = size_t(a.value(QLatin1String("fillId")).toInt());
                if (fill < tables.fills.size())
                    f.fill = tables.fills[fill];
                const size_t border = size_t(a.value(QLatin1String("borderId")).toInt());
                if (border < tables.borders.size()) {
                    f.left = tables.borders[border][0];
                    f.right = tables.borders[border][1];
                    f.top = tables.borders[border][2];
                    f.bottom = tables.borders[border][3];
                }
                const int numFmt = a.value(QLatin1String("numFmtId")).toInt();
                f.numberFormat = tables.numberFormats.value(numFmt, builtinNumberFormat(numFmt));
                // What a cell gets when its record has no alignment element; one found below
                // overrides it.
                f.vAlign = VAlign::Bottom;
                while (nextChild(xml)) {
                    if (xml.name() == u"alignment") {
                        const auto al = xml.attributes();
                        const auto h = al.value(QLatin1String("horizontal"));
                        // Kinds not listed, such as justify, fall back to General, and in the
                        // vertical setting below to Bottom.
                        f.hAlign = h == u"left" ? HAlign::Left
                            : h == u"center" || h == u"centerContinuous" ? HAlign::Center
                            : h == u"right" ? HAlign::Right
                                            : HAlign::General;
                        const auto v = al.value(QLatin1String("vertical"));
                        f.vAlign = v == u"top" ? VAlign::Top : v == u"center" ? VAlign::Center : VAlign::Bottom;
                        f.wrap = al.value(QLatin1String("wrapText")) == u"1" || al.value(QLatin1String("wrapText")) == u"true";
                        f.shrink = al.value(QLatin1String("shrinkToFit")) == u"1" || al.value(QLatin1String("shrinkToFit")) == u"true";
                    }
                    xml.skipCurrentElement();
                }
                // The first is the book's default look, also of the cells
                // that name none: its font gives the width unit by which
                // spreadsheet programs read the columns, so it is kept as
                // the book's own default and written first again.
                if (tables.xfToFormat.empty() && book.formats.size() == 1) {
                    // Overwriting in place makes index 0, which readSheet falls back to for
                    // unknown styles, the first xf of the file. The size test prevents this once
                    // the book has gathered further formats.
                    book.formats[0] = f;
                    tables.xfToFormat.push_back(0);
                } else {
                    // Pushed for each xf, so that the position in xfToFormat stays the file's xf
                    // index even where two records lead to the same format.
                    tables.xfToFormat.push_back(book.formatIndex(f));
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // A syntax error also ends the loops above quietly; without this test a truncated style sheet
    // would pass for a short one.
    if (xml.hasError())
        throw VbError(VbErr::BadFileFormat);
}

// Cells refer to these texts by position, so an si without text still adds an empty string to keep
// the numbering in step.
std::vector<QString> readSharedStrings(const QByteArray &data)
{
    std::vector<QString> strings;
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement())
        return strings;
    while (nextChild(xml)) {
        if (xml.name() == u"si")
            strings.push_back(readText(xml));
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError())
        throw VbError(VbErr::BadFileFormat);
    return strings;
}

// Reads A1:C5 or a single cell, with or without dollar signs; rows and columns come out counted
// from zero. A single cell such as $B$2 fills both corners. On false the range may be half filled,
// so callers drop it.
bool parseRange(QStringView text, Range &range)
{
    const QString t = text.toString().remove(QLatin1Char('$'));
    const int colon = int(t.indexOf(QLatin1Char(':')));
    if (colon < 0) {
        if (!parseCellName(t, range.row1, range.col1))
            return false;
        range.row2 = range.row1;
        range.col2 = range.col1;
        return true;
    }
    return parseCellName(t.left(colon), range.row1, range.col1) && parseCellName(t.mid(colon + 1), range.row2, range.col2);
}

// "&L…&C…&R…" into its three sections; other codes stay in the texts.
std::array<QString, 3> splitHeaderFooter(const QString &text)
{
    // The text &LDraft&CPage &P&RA && B gives Draft, Page &P and A && B.
    std::array<QString, 3> sections;
    int current = 1; // text before any section code belongs to the centre
    for (int i = 0; i < int(text.size()); ++i) {
        if (text[i] == u'&' && i + 1 < int(text.size())) {
            const QChar code = text[i + 1];
            if (code == u'L' || code == u'C' || code == u'R') {
                current = code == u'L' ? 0 : code == u'C' ? 1 : 2;
                ++i;
                continue;
            }
            // Both characters are copied and the second is passed over. This keeps a doubled
            // ampersand intact: in &&L the L is text and must not be taken for the left section. A
            // lone ampersand at the very end has no partner and is copied below.
            sections[size_t(current)] += text[i];
            sections[size_t(current)] += code;
            ++i;
            continue;
        }
        sections[size_t(current)] += text[i];
    }
    return sections;
}

// Inverse of splitHeaderFooter. An empty section gets no code, so three empty ones give an empty
// text, on which writeSheetPart leaves the element out. Text that was read without a code returns
// with &C, since it was filed under the centre.
QString joinHeaderFooter(const std::array<QString, 3> &sections)
{
    QString text;
    const char codes[] = {'L', 'C', 'R'};
    for (int i = 0; i < 3; ++i)
        if (!sections[size_t(i)].isEmpty())
            text += QString(QLatin1Char('&')) + QLatin1Char(codes[i]) + sections[size_t(i)];
    return text;
}

// Adds the pictures of one drawing part to the sheet. A blip names a relation id, the relation
// names the image part, and the bytes of that part are taken over without decoding. Only pictures
// anchored between two cells are read; other anchors are skipped.
void readDrawing(const ZipReader &zip, const QString &part, Sheet &sheet)
{
    const std::vector<Relation> relations = readRelations(zip, part);
    QXmlStreamReader xml(zip.read(part));
    if (!xml.readNextStartElement())
        throw VbError(VbErr::BadFileFormat);
    while (nextChild(xml)) {
        if (xml.name() != u"twoCellAnchor") {
            xml.skipCurrentElement();
            continue;
        }
        Picture picture;
        bool hasImage = false;
        const auto readAnchor = [&xml](Anchor &anchor) {
            while (nextChild(xml)) {
                // readElementText leaves the reader on the end tag, which bears the same name, so
                // the comparisons after it still see the element just read.
                const QString value = xml.readElementText();
                if (xml.name() == u"col")
                    anchor.col = value.toInt();
                else if (xml.name() == u"colOff")
                    anchor.colOffset = value.toLongLong();
                else if (xml.name() == u"row")
                    anchor.row = value.toInt();
                else if (xml.name() == u"rowOff")
                    anchor.rowOffset = value.toLongLong();
            }
        };
        while (nextChild(xml)) {
            if (xml.name() == u"from") {
                readAnchor(picture.from);
            } else if (xml.name() == u"to") {
                readAnchor(picture.to);
            } else if (xml.name() == u"pic") {
                // Down to the blip that names the image part.
                int depth = 1;
                // The blip sits some levels down, so the subtree of pic is walked by hand. depth
                // falls to 0 on the end tag of pic, where the enclosing nextChild loop expects the
                // reader to be.
                while (depth > 0 && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement()) {
                        ++depth;
                        if (xml.name() == u"blip") {
                            const Relation *r = findRelation(relations, xml.attributes().value(kRel, QLatin1String("embed")));
                            if (r && zip.has(r->target)) {
                                picture.data = zip.read(r->target);
                                hasImage = true;
                            }
                        }
                    } else if (xml.isEndElement()) {
                        --depth;
                    }
                }
            } else {
                xml.skipCurrentElement();
            }
        }
        // An anchor around something other than a picture, or a picture whose image part cannot be
        // found, adds nothing.
        if (hasImage)
            sheet.pictures.push_back(picture);
    }
}

// Parses one worksheet part into the sheet given. It needs the finished style tables and shared
// strings, because cells hold indexes into both. Elements not handled here are skipped, and a
// setting whose element is absent keeps the value the Sheet came with.
void readSheet(const ZipReader &zip, const QString &part, const StyleTables &styles,
               const std::vector<QString> &strings, Sheet &sheet)
{
    const std::vector<Relation> relations = readRelations(zip, part);
    QXmlStreamReader xml(zip.read(part));
    if (!xml.readNextStartElement())
        throw VbError(VbErr::BadFileFormat);
    // From the file's style number to the book's. An absent s attribute reads as 0, and a number
    // beyond the table gives format 0, as it does for a workbook without a style part.
    const auto formatOf = [&styles](QStringView s) {
        const size_t xf = size_t(s.toInt());
        return xf < styles.xfToFormat.size() ? styles.xfToFormat[xf] : 0;
    };
    while (nextChild(xml)) {
        const auto n = xml.name();
        const auto a = xml.attributes();
        if (n == u"sheetPr") {
            while (nextChild(xml)) {
                if (xml.name() == u"pageSetUpPr")
                    sheet.page.fitToPage = xml.attributes().value(QLatin1String("fitToPage")) == u"1"
                        || xml.attributes().value(QLatin1String("fitToPage")) == u"true";
                xml.skipCurrentElement();
            }
        } else if (n == u"sheetViews") {
            while (nextChild(xml)) {
                // A view that does not mention grid lines leaves the setting alone; with several
                // views, the last one that mentions them decides.
                const auto showGrid = xml.attributes().value(QLatin1String("showGridLines"));
                if (!showGrid.isEmpty())
                    sheet.showGridLines = showGrid != u"0" && showGrid != u"false";
                xml.skipCurrentElement();
            }
        } else if (n == u"sheetFormatPr") {
            if (a.hasAttribute(QLatin1String("defaultRowHeight")))
                sheet.defaultRowHeight = a.value(QLatin1String("defaultRowHeight")).toDouble();
            if (a.hasAttribute(QLatin1String("defaultColWidth")))
                sheet.defaultColWidth = a.value(QLatin1String("defaultColWidth")).toDouble();
            xml.skipCurrentElement();
        } else if (n == u"cols") {
            while (nextChild(xml)) {
                const auto c = xml.attributes();
                if (c.hasAttribute(QLatin1String("width"))) {
                    const double width = c.value(QLatin1String("width")).toDouble();
                    // min and max count from 1 and include both ends: 2 to 4 sets columns 1 to 3
                    // here. A range stretched beyond kMaxColumns is capped. A missing min reads as
                    // 0, and the loop body is then not entered.
                    const int last = std::min(c.value(QLatin1String("max")).toInt(), kMaxColumns);
                    for (int col = c.value(QLatin1String("min")).toInt(); col <= last && col >= 1; ++col)
                        sheet.colWidths[col - 1] = width;
                }
                xml.skipCurrentElement();
            }
        } else if (n == u"sheetData") {
            while (nextChild(xml)) { // <row>
                const auto r = xml.attributes();
                const int row = r.value(QLatin1String("r")).toInt() - 1;
                // A height counts just when the file marks it as custom; otherwise the row is left
                // to the default height.
                if (r.hasAttribute(QLatin1String("ht")) && (r.value(QLatin1String("customHeight")) == u"1" || r.value(QLatin1String("customHeight")) == u"true"))
                    sheet.rowHeights[row] = r.value(QLatin1String("ht")).toDouble();
                // Cells may leave out their position and then follow the one before: after C1 an
                // unnamed cell is D1. An unnamed cell at the start of a row is in column A.
                int nextCol = 0;
                while (nextChild(xml)) { // <c>
                    const auto c = xml.attributes();
                    // parseCellName overwrites both when the cell names itself, so its own row
                    // wins over that of the row element. A row without a number starts at -1, and
                    // an unnamed cell in it is then rejected by the range check below.
                    int cellRow = row, col = nextCol;
                    if (c.hasAttribute(QLatin1String("r")) && !parseCellName(c.value(QLatin1String("r")).toString(), cellRow, col))
                        throw VbError(VbErr::BadFileFormat);
                    nextCol = col + 1;
                    // The largest sheet a spreadsheet program makes.
                    if (cellRow < 0 || cellRow >= (1 << 20) || col < 0 || col >= (1 << 14))
                        throw VbError(VbErr::BadFileFormat);
                    const int format = formatOf(c.value(QLatin1String("s")));
                    QVariant value;
                    // Type s is an index into the shared strings, str and e hold text in place, b
                    // is a boolean, and other types are read as a number. Formula elements are
                    // skipped, so a formula cell yields its stored result.
                    const auto type = c.value(QLatin1String("t")).toString();
                    while (nextChild(xml)) {
                        if (xml.name() == u"v") {
                            const QString v = xml.readElementText();
                            if (type == u"s") {
                                // An index outside the list, negative ones included, gives an
                                // empty text and no error; the cell still counts as text, because
                                // the QVariant holds a string.
                                const size_t index = size_t(v.toInt());
                                value = index < strings.size() ? strings[index] : QString();
                            } else if (type == u"str" || type == u"e") {
                                value = unescapeText(v);
                            } else if (type == u"b") {
                                // True is -1, as in Visual Basic, not 1.
                                value = v == u"1" ? -1.0 : 0.0;
                            } else {
                                value = v.toDouble();
                            }
                        } else if (xml.name() == u"is") {
                            value = readText(xml);
                        } else {
                            xml.skipCurrentElement();
                        }
                    }
                    // Empty cells in format 0 are dropped. An empty cell in another format stays,
                    // since it may show a fill or a border.
                    if (value.isValid() || format != 0) {
                        Cell &cell = sheet.cellAt(cellRow, col);
                        cell.format = format;
                        sheet.setValue(cell, value);
                    }
                }
            }
        } else if (n == u"mergeCells") {
            while (nextChild(xml)) {
                Range range;
                // A reference that does not parse is dropped, and the rest of the sheet still
                // reads.
                if (parseRange(xml.attributes().value(QLatin1String("ref")), range))
                    sheet.merges.push_back(range);
                xml.skipCurrentElement();
            }
        } else if (n == u"pageMargins") {
            PageSetup &p = sheet.page;
            // Rounds to a thousandth of a millimetre so that margins survive saving: 10 mm is
            // written as 0.393700787401575 inches and comes back as 10. A missing attribute keeps
            // the value already set.
            const auto mm = [&a](QLatin1String key, double fallback) {
                return a.hasAttribute(key) ? std::round(a.value(key).toDouble() * kMmPerInch * 1000.0) / 1000.0 : fallback;
            };
            p.left = mm(QLatin1String("left"), p.left);
            p.right = mm(QLatin1String("right"), p.right);
            p.top = mm(QLatin1String("top"), p.top);
            p.bottom = mm(QLatin1String("bottom"), p.bottom);
            p.header = mm(QLatin1String("header"), p.header);
            p.footer = mm(QLatin1String("footer"), p.footer);
            xml.skipCurrentElement();
        } else if (n == u"pageSetup") {
            PageSetup &p = sheet.page;
            if (a.hasAttribute(QLatin1String("paperSize")))
                p.paperSize = a.value(QLatin1String("paperSize")).toInt();
            if (a.hasAttribute(QLatin1String("scale")))
                p.zoom = a.value(QLatin1String("scale")).toInt();
            if (a.hasAttribute(QLatin1String("fitToWidth")))
                p.fitWidth = a.value(QLatin1String("fitToWidth")).toInt();
            if (a.hasAttribute(QLatin1String("fitToHeight")))
                p.fitHeight = a.value(QLatin1String("fitToHeight")).toInt();
            // An absent or unknown orientation means portrait.
            p.orientation = a.value(QLatin1String("orientation")) == u"landscape" ? Orientation::Landscape : Orientation::Portrait;
            xml.skipCurrentElement();
        } else if (n == u"headerFooter") {
            // Only the texts for odd pages are kept; those for first and even pages are skipped.
            while (nextChild(xml)) {
                if (xml.name() == u"oddHeader")
                    sheet.page.header3 = splitHeaderFooter(xml.readElementText());
                else if (xml.name() == u"oddFooter")
                    sheet.page.footer3 = splitHeaderFooter(xml.readElementText());
                else
                    xml.skipCurrentElement();
            }
        } else if (n == u"rowBreaks") {
            while (nextChild(xml)) {
                const auto b = xml.attributes();
                // A break without the man attribute counts as manual; just an explicit 0 or false
                // marks one to leave out. The id is stored as it stands, and writeSheetPart writes
                // the same number back.
                if (b.value(QLatin1String("man")) != u"0" && b.value(QLatin1String("man")) != u"false")
                    sheet.page.rowBreaks.insert(b.value(QLatin1String("id")).toInt());
                xml.skipCurrentElement();
            }
        } else if (n == u"drawing") {
            // The drawing gets a reader of its own, so this one can move past the element first;
            // the relation found sits in the vector and does not depend on the reader. A drawing
            // that is not in the archive is passed over.
            const Relation *r = findRelation(relations, a.value(kRel, QLatin1String("id")));
            xml.skipCurrentElement();
            if (r && zip.has(r->target))
                readDrawing(zip, r->target, sheet);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        throw VbError(VbErr::BadFileFormat);
}

// ---- writing -----------------------------------------------------------------

// The archive of a workbook being written. A part is written in pieces of
// 1 MiB, each deflated on a pool of threads as soon as it is full (a long
// output is tens of megabytes of XML, and one thread deflating them would
// take as long as making them); only the deflated bytes are kept, so that a
// part's text is never held whole, and libzip takes them as they are when
// the archive is closed. A piece is deflated with the 32 KiB in front of it
// as its dictionary and ends on a byte boundary, so the pieces in order form
// one deflate stream, as parallel gzip tools make it.
class ZipWriter
{
public:
    // ByteSink sizes its buffers by this, and write hands a piece over once half of it is reached.
    static constexpr qsizetype kPiece = qsizetype(1) << 20;

    explicit ZipWriter(const QString &path) : m_path(path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!m_zip)
            throw VbError(VbErr::PathFileAccessError);
        const int threads = std::max(1, QThread::idealThreadCount());
        m_pool.setMaxThreadCount(threads);
        // Twice as many slots as threads lets pieces wait while others are deflated, so a thread
        // that finishes finds work at once. With 8 threads, 16 pieces may be under way.
        m_slots.release(2 * threads);
    }
    // Running tasks hold references to pieces, so they are waited for before anything is
    // destroyed. m_zip is null after a successful close; otherwise the archive is discarded and
    // nothing is written to the target. This happens while m_entries still exist, to which sources
    // already handed to libzip refer.
    ~ZipWriter()
    {
        m_pool.waitForDone();
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // A part as a whole: compressed, or stored as it is (pictures).
    void add(const QString &name, QByteArray data, bool compress = true)
    {
        // A stored part keeps its bytes in the entry until close, because libzip is given a
        // pointer to them and makes no copy. It has no pieces, and libzip works out size and
        // checksum from the buffer.
        if (!compress) {
            Entry &entry = m_entries.emplace_back();
            entry.name = name;
            entry.data = std::move(data);
            entry.compress = false;
            return;
        }
        begin(name);
        write(std::move(data));
        end();
    }

    // A part written in turn: begin, any number of writes, end.
    void begin(const QString &name)
    {
        // Parts cannot overlap: write and end act on the last entry, so a part must be ended
        // before the next begin or add.
        Entry &entry = m_entries.emplace_back();
        entry.name = name;
    }
    // The next bytes of the part begun last; a full piece goes to be deflated.
    void write(QByteArray data)
    {
        Entry &entry = m_entries.back();
        // Counts the bytes before deflating; addToArchive gives this total to libzip as the size
        // of the part.
        entry.size += data.size();
        // Moving into an empty pending keeps the caller's buffer itself, which lets it come back
        // later as a spare; appending copies.
        if (entry.pending.isEmpty())
            entry.pending = std::move(data);
        else
            entry.pending += data;
        // A buffer handed over nearly full goes as a piece of its own.
        if (entry.pending.size() >= kPiece / 2) {
            // Pieces handed over here hold half a MiB or more, and a large part given in a single
            // write stays one piece. The assignment below leaves pending empty for the next write.
            submit(entry, std::move(entry.pending), false);
            entry.pending = QByteArray();
        }
    }

    // A buffer of `size` bytes for the writes to come: one whose piece was
    // deflated when there is one, so that the memory of a long part is
    // reused instead of asked for and touched anew for every piece.
    QByteArray buffer(qsizetype size)
    {
        // A reused buffer still holds old bytes and resize does not clear new ones, so the caller
        // must send on just what it has written; ByteSink truncates for that reason.
        QByteArray data;
        {
            const std::lock_guard lock(m_spareLock);
            if (!m_spare.empty()) {
                data = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        data.resize(size);
        return data;
    }
    void end()
    {
        // The last piece is submitted even when empty, because it carries the end of the deflate
        // stream. A part of 700 KiB given in one write has gone out already; what remains here is
        // a piece of 0 bytes that closes it.
        Entry &entry = m_entries.back();
        submit(entry, std::move(entry.pending), true);
        entry.pending = QByteArray();
    }

    void close()
    {
        // Pool threads write the results into the pieces. Once they are waited for, the code below
        // can read them without a lock.
        m_pool.waitForDone();
        // This registers the parts; the deflated bytes are pulled through deflatedSource inside
        // zip_close, so the entries must stay unchanged until that returns.
        for (Entry &entry : m_entries)
            addToArchive(entry);
        // libzip writes a temporary file beside the target and renames it
        // over the target only when everything was written. A write the
        // system refused (a full disk, the file-size limit) is told with
        // its cause.
        if (zip_close(m_zip) != 0) {
            // After a failed close the archive is still open, so its error can be asked for. m_zip
            // is not cleared on this path, and the destructor discards the archive.
            zip_error_t *error = zip_get_error(m_zip);
            if (zip_error_system_type(error) != ZIP_ET_SYS)
                throw VbError(VbErr::PathFileAccessError);
            win32::SetLastErrorFromErrno(zip_error_code_system(error));
            throw OutputFile::CannotWrite(m_path);
        }
        m_zip = nullptr;
    }

private:
    // The farthest a deflate stream can refer back; a longer dictionary would gain nothing.
    static constexpr qsizetype kWindow = qsizetype(1) << 15;
    // Fast compression: saving is on the user's path, and the XML of a
    // long output still shrinks to a sixth.
    static constexpr int kLevel = 1;

    // The input and the result of one task. The writing thread sets dictionary, input, size and
    // last before the task starts; the pool thread sets the rest, which addToArchive reads after
    // waitForDone. ok stays false unless deflating succeeded.
    struct Piece
    {
        QByteArray dictionary; // the end of the piece before
        QByteArray input;      // let go once deflated
        // Kept apart from input, which is gone by the time crc32_combine needs the length.
        qsizetype size = 0;
        bool last = false;
        bool ok = false;
        QByteArray deflated;
        uLong crc = 0;
    };
    // A part from begin until the archive is closed. Tasks hold references to its pieces and
    // libzip a pointer to the entry, so both sit in deques, whose elements do not move when more
    // are appended.
    struct Entry
    {
        QString name;
        QByteArray data; // a stored part
        bool compress = true;
        qsizetype size = 0;
        QByteArray pending; // the piece being filled
        QByteArray window;  // the last 32 KiB written
        std::deque<Piece> pieces;
        zip_stat_t stat{};
        // The reading position of deflatedSource: the piece, and with readAt the byte in it.
        size_t readPiece = 0;
        qsizetype readAt = 0;
        zip_error_t error{};
    };

    // Queues one piece. This runs on the thread that writes the part, so the windows follow the
    // order of the pieces even if the tasks finish in another order.
    void submit(Entry &entry, QByteArray input, bool last)
    {
        Piece &piece = entry.pieces.emplace_back();
        // The dictionary is the end of what was written before this piece,
        // kept here because the piece before is let go once deflated.
        piece.dictionary = entry.window;
        piece.size = input.size();
        piece.last = last;
        // Has to come before input is moved away. A short piece keeps part of the old window: 20
        // KiB after a full window of 32 KiB leaves the last 12 KiB of that plus the 20 new ones.
        entry.window = input.size() >= kWindow ? input.last(kWindow) : (entry.window + input).right(kWindow);
        piece.input = std::move(input);
        // Blocks when the pool has fallen behind, which bounds the undeflated text held in memory.
        // The task gives the slot back after its input is let go.
        m_slots.acquire();
        m_pool.start([this, &piece] {
            deflatePiece(piece);
            {
                // Only buffers of at least a full piece are kept, and no more than kSpareBuffers
                // of them; others are freed by the assignment that follows.
                const std::lock_guard lock(m_spareLock);
                if (piece.input.capacity() >= kPiece && m_spare.size() < kSpareBuffers)
                    m_spare.push_back(std::move(piece.input));
            }
            piece.input = QByteArray();
            m_slots.release();
        });
    }

    // Runs on a pool thread without a lock, as it touches just its own piece and a buffer private
    // to the thread.
    static void deflatePiece(Piece &piece)
    {
        const auto *bytes = reinterpret_cast<const Bytef *>(piece.input.constData());
        piece.crc = crc32(crc32(0, nullptr, 0), bytes, uInt(piece.size));
        z_stream z{};
        // Negative window bits ask for raw deflate without the zlib header, the form a zip entry
        // holds. On failure ok stays false, and addToArchive throws.
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return;
        // Must be set before deflate is called. References may then reach back into the piece
        // before, whose end an unzipping program has already produced when it gets here. The first
        // piece of a part has no dictionary.
        if (!piece.dictionary.isEmpty())
            deflateSetDictionary(&z, reinterpret_cast<const Bytef *>(piece.dictionary.constData()),
                                 uInt(piece.dictionary.size()));
        // Deflated into room for the worst case, which each thread keeps;
        // the piece keeps what it came to, a sixth of the XML.
        thread_local std::vector<Bytef> room;
        // deflateBound covers the data, and the 64 bytes leave space for the marker of a sync
        // flush, so a single deflate call is enough.
        room.resize(size_t(deflateBound(&z, uLong(piece.size))) + 64);
        z.next_in = const_cast<Bytef *>(bytes);
        z.avail_in = uInt(piece.size);
        z.next_out = room.data();
        z.avail_out = uInt(room.size());
        // A sync flush leaves the stream open for the next piece; Z_FINISH writes its end.
        const int flush = piece.last ? Z_FINISH : Z_SYNC_FLUSH;
        const int result = deflate(&z, flush);
        // A flush that has used up the output might still hold bytes back, hence the test that
        // some room is left.
        piece.ok = piece.last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
        piece.deflated = QByteArray(reinterpret_cast<const char *>(room.data()), qsizetype(z.total_out));
        deflateEnd(&z);
        piece.dictionary = QByteArray();
    }

    // Hands one finished part to libzip, which reads it later, in zip_close. A piece that failed
    // to deflate stops the save here, before anything is written.
    void addToArchive(Entry &entry)
    {
        zip_source_t *source = nullptr;
        if (entry.compress) {
            uLong crc = crc32(0, nullptr, 0);
            qsizetype total = 0;
            for (const Piece &piece : entry.pieces) {
                if (!piece.ok)
                    throw VbError(VbErr::PathFileAccessError);
                total += piece.deflated.size();
                // Joins the checksums in stream order from the pieces' lengths, without reading
                // the text again. For pieces of 1000 and 500 bytes, the second step carries the
                // first checksum over 500 bytes and merges the other into it.
                crc = crc32_combine(crc, piece.crc, z_off_t(piece.size));
            }
            zip_stat_init(&entry.stat);
            // The method and the compressed size tell libzip that the bytes are deflated already,
            // so it copies them and does not deflate them a second time.
            entry.stat.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
            entry.stat.size = zip_uint64_t(entry.size);
            entry.stat.comp_size = zip_uint64_t(total);
            entry.stat.comp_method = ZIP_CM_DEFLATE;
            entry.stat.crc = zip_uint32_t(crc);
            entry.stat.mtime = time(nullptr);
            zip_error_init(&entry.error);
            source = zip_source_function(m_zip, &ZipWriter::deflatedSource, &entry);
        } else {
            source = zip_source_buffer(m_zip, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        }
        if (!source)
            throw VbError(VbErr::PathFileAccessError);
        const zip_int64_t index =
            zip_file_add(m_zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // zip_file_add takes the source over when it succeeds; after a failure it still has to be
        // freed here.
        if (index < 0) {
            zip_source_free(source);
            throw VbError(VbErr::PathFileAccessError);
        }
        // Without this libzip would deflate the buffer, its default.
        if (!entry.compress)
            zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }

    // A part's deflated pieces, offered to libzip as one stream of data that
    // is deflated already, with the sizes and CRC of the part.
    static zip_int64_t deflatedSource(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        // state is the Entry that addToArchive registered. The return value is a byte count or 0
        // on success and -1 on failure, as libzip expects of a source.
        Entry &entry = *static_cast<Entry *>(state);
        switch (command) {
        // Opening rewinds, so the part can be read from the start again.
        case ZIP_SOURCE_OPEN:
            entry.readPiece = 0;
            entry.readAt = 0;
            return 0;
        // Fills the request across the borders of pieces. With pieces of 100 and 50 bytes and a
        // request for 120, it copies 100 and then 20, leaving readPiece at 1 and readAt at 20. A
        // piece of no bytes is stepped over. Once the pieces are used up it returns 0, the end of
        // the data.
        case ZIP_SOURCE_READ: {
            auto *out = static_cast<char *>(data);
            zip_int64_t done = 0;
            while (zip_uint64_t(done) < length && entry.readPiece < entry.pieces.size()) {
                const QByteArray &bytes = entry.pieces[entry.readPiece].deflated;
                const qsizetype n = std::min(qsizetype(length - zip_uint64_t(done)), bytes.size() - entry.readAt);
                std::memcpy(out + done, bytes.constData() + entry.readAt, size_t(n));
                done += n;
                entry.readAt += n;
                if (entry.readAt == bytes.size()) {
                    ++entry.readPiece;
                    entry.readAt = 0;
                }
            }
            return done;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT:
            if (length < sizeof(zip_stat_t))
                return -1;
            *static_cast<zip_stat_t *>(data) = entry.stat;
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&entry.error, data, length);
        // The Entry belongs to m_entries, so just the error state is released.
        case ZIP_SOURCE_FREE:
            zip_error_fini(&entry.error);
            return 0;
        // No seek command is offered, so the data is read from front to back. The -1 ends the
        // argument list.
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&entry.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    QString m_path;
    zip_t *m_zip = nullptr;
    std::deque<Entry> m_entries; // stay in place until the archive is closed
    QSemaphore m_slots;          // pieces that may wait or be deflated at once
    static constexpr size_t kSpareBuffers = 8;
    // Guards m_spare alone: the writing thread takes buffers out while pool threads put them in.
    std::mutex m_spareLock;
    std::vector<QByteArray> m_spare; // buffers of deflated pieces, for the next ones
    QThreadPool m_pool;          // after the entries: it waits before they go
};

// A part is written into a string and encoded once at the end: much faster
// than the stream writer's many small writes into a byte device.
struct XmlPart
{
    // Declared before xml, which writes through a pointer to it and so needs it constructed first.
    QString text;
    QXmlStreamWriter xml{&text};
    XmlPart() { xml.writeStartDocument(QStringLiteral("1.0"), true); }
    // To be called once, after the last element; the writer closes elements that are still open.
    QByteArray finish()
    {
        xml.writeEndDocument();
        // The declaration the writer puts in front of a string names no
        // encoding; the package's parts are UTF-8.
        QByteArray data = text.toUtf8();
        // The replacement covers the old declaration up to and including the two characters of its
        // end.
        const qsizetype end = data.indexOf("?>");
        if (end > 0)
            data.replace(0, end + 2, R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)");
        return data;
    }
};

// Stores the relationship file of a part under the name relsOf gives. Targets are written as they
// come, so they must be relative to the folder of the part; an empty part stands for the package.
void writeRelations(ZipWriter &zip, const QString &part, const std::vector<Relation> &relations)
{
    XmlPart p;
    p.xml.writeStartElement(QStringLiteral("Relationships"));
    p.xml.writeDefaultNamespace(kPkgRel);
    for (const Relation &r : relations) {
        p.xml.writeStartElement(QStringLiteral("Relationship"));
        p.xml.writeAttribute(QStringLiteral("Id"), r.id);
        p.xml.writeAttribute(QStringLiteral("Type"), r.type);
        p.xml.writeAttribute(QStringLiteral("Target"), r.target);
        p.xml.writeEndElement();
    }
    p.xml.writeEndElement();
    zip.add(relsOf(part), p.finish());
}

// The style tables of the file, built from the workbook's formats.
struct StyleWriter
{
    // From the text key of a font, fill, border or number format to its index in the matching
    // list.
    QHash<QString, int> fonts, fills, borders, numberFormats;
    // Pointers into book.formats: the first format that shows a font, fill or border stands for
    // it. The workbook must therefore outlive this object, with its formats unchanged.
    std::vector<const CellFormat *> fontList, fillList, borderList;
    std::vector<QString> numberFormatList;
    // One record per format of the book, in the same order, so a cell's format number is its xf
    // index and putSheetData can write it as it is.
    struct Xf { int font, fill, border, numFmt; const CellFormat *format; };
    std::vector<Xf> xfs;

    // Returns the index known for key, or files next under it. Callers pass the size of their list
    // as next and push when they get that value back, which keeps hash and list in step.
    static int lookup(QHash<QString, int> &index, const QString &key, int next)
    {
        const auto found = index.constFind(key);
        if (found != index.constEnd())
            return found.value();
        index.insert(key, next);
        return next;
    }

    explicit StyleWriter(const Workbook &book)
    {
        // part writes these two by position and does not follow the null pointers. The first real
        // colour therefore gets index 2.
        fillList = {nullptr, nullptr}; // the two fills every file starts with
        for (const CellFormat &f : book.formats) {
            // The key has to take in each font field that part writes; two fonts that differ in a
            // field left out here would share one entry.
            const QString fontKey = f.fontName + QLatin1Char('|') + num(f.fontSize) + QString::number(int(f.bold))
                + QString::number(int(f.italic)) + QString::number(f.underline) + QString::number(f.fontColor);
            const int font = lookup(fonts, fontKey, int(fontList.size()));
            if (font == int(fontList.size()))
                fontList.push_back(&f);
            int fill = 0;
            // An alpha of 0 means no fill and keeps index 0, the pattern none.
            if (qAlpha(f.fill) != 0) {
                fill = lookup(fills, QString::number(f.fill), int(fillList.size()));
                if (fill == int(fillList.size()))
                    fillList.push_back(&f);
            }
            QString borderKey;
            for (const Border *side : {&f.left, &f.right, &f.top, &f.bottom})
                borderKey += QString::number(int(side->style)) + QLatin1Char(':') + QString::number(side->color) + QLatin1Char(',');
            const int border = lookup(borders, borderKey, int(borderList.size()));
            if (border == int(borderList.size()))
                borderList.push_back(&f);
            int numFmt = 0;
            if (!f.numberFormat.isEmpty()) {
                // Ids from 164 up are free for a file's own formats. Texts are numbered from there
                // even where a built-in one equals them: 0.00 and then @ become 164 and 165. An
                // empty text stays at 0.
                numFmt = 164 + lookup(numberFormats, f.numberFormat, int(numberFormatList.size()));
                if (numFmt - 164 == int(numberFormatList.size()))
                    numberFormatList.push_back(f.numberFormat);
            }
            xfs.push_back({font, fill, border, numFmt, &f});
        }
    }

    // Writes the collected tables. The sections stand in the order the schema fixes, which
    // readStyles relies on too, and the entries are written in list order, since the xf records
    // refer to positions.
    QByteArray part() const
    {
        XmlPart p;
        QXmlStreamWriter &x = p.xml;
        x.writeStartElement(QStringLiteral("styleSheet"));
        x.writeDefaultNamespace(kMain);
        if (!numberFormatList.empty()) {
            x.writeStartElement(QStringLiteral("numFmts"));
            x.writeAttribute(QStringLiteral("count"), QString::number(numberFormatList.size()));
            for (size_t i = 0; i < numberFormatList.size(); ++i) {
                x.writeEmptyElement(QStringLiteral("numFmt"));
                x.writeAttribute(QStringLiteral("numFmtId"), QString::number(164 + i));
                x.writeAttribute(QStringLiteral("formatCode"), numberFormatList[i]);
            }
            x.writeEndElement();
        }
        x.writeStartElement(QStringLiteral("fonts"));
        x.writeAttribute(QStringLiteral("count"), QString::number(fontList.size()));
        for (const CellFormat *f : fontList) {
            x.writeStartElement(QStringLiteral("font"));
            if (f->bold)
                x.writeEmptyElement(QStringLiteral("b"));
            if (f->italic)
                x.writeEmptyElement(QStringLiteral("i"));
            if (f->underline) {
                x.writeEmptyElement(QStringLiteral("u"));
                if (f->underline == 2)
                    x.writeAttribute(QStringLiteral("val"), QStringLiteral("double"));
            }
            x.writeEmptyElement(QStringLiteral("sz"));
            x.writeAttribute(QStringLiteral("val"), num(f->fontSize));
            x.writeEmptyElement(QStringLiteral("color"));
            x.writeAttribute(QStringLiteral("rgb"), argb(f->fontColor));
            x.writeEmptyElement(QStringLiteral("name"));
            x.writeAttribute(QStringLiteral("val"), f->fontName);
            x.writeEmptyElement(QStringLiteral("charset"));
            x.writeAttribute(QStringLiteral("val"), QStringLiteral("128"));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("fills"));
        x.writeAttribute(QStringLiteral("count"), QString::number(fillList.size()));
        for (size_t i = 0; i < fillList.size(); ++i) {
            x.writeStartElement(QStringLiteral("fill"));
            x.writeStartElement(QStringLiteral("patternFill"));
            if (i == 0) {
                x.writeAttribute(QStringLiteral("patternType"), QStringLiteral("none"));
            } else if (i == 1) {
                x.writeAttribute(QStringLiteral("patternType"), QStringLiteral("gray125"));
            } else {
                x.writeAttribute(QStringLiteral("patternType"), QStringLiteral("solid"));
                x.writeEmptyElement(QStringLiteral("fgColor"));
                x.writeAttribute(QStringLiteral("rgb"), argb(fillList[i]->fill));
                x.writeEmptyElement(QStringLiteral("bgColor"));
                x.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
            }
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("borders"));
        x.writeAttribute(QStringLiteral("count"), QString::number(borderList.size()));
        for (const CellFormat *f : borderList) {
            x.writeStartElement(QStringLiteral("border"));
            const std::pair<const char *, const Border *> sides[] = {
                {"left", &f->left}, {"right", &f->right}, {"top", &f->top}, {"bottom", &f->bottom}};
            for (const auto &[name, side] : sides) {
                // A side without a line is still written, as an empty element.
                x.writeStartElement(QString::fromLatin1(name));
                if (side->style != BorderStyle::None) {
                    x.writeAttribute(QStringLiteral("style"), borderName(side->style));
                    x.writeEmptyElement(QStringLiteral("color"));
                    x.writeAttribute(QStringLiteral("rgb"), argb(side->color));
                }
                x.writeEndElement();
            }
            x.writeEmptyElement(QStringLiteral("diagonal"));
            x.writeEndElement();
        }
        x.writeEndElement();
        // The base record to which the xfId of the cell formats and the Normal style below refer.
        x.writeStartElement(QStringLiteral("cellStyleXfs"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeEmptyElement(QStringLiteral("xf"));
        for (const char *attr : {"numFmtId", "fontId", "fillId", "borderId"})
            x.writeAttribute(QString::fromLatin1(attr), QStringLiteral("0"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("cellXfs"));
        x.writeAttribute(QStringLiteral("count"), QString::number(xfs.size()));
        for (const Xf &xf : xfs) {
            x.writeStartElement(QStringLiteral("xf"));
            x.writeAttribute(QStringLiteral("numFmtId"), QString::number(xf.numFmt));
            x.writeAttribute(QStringLiteral("fontId"), QString::number(xf.font));
            x.writeAttribute(QStringLiteral("fillId"), QString::number(xf.fill));
            x.writeAttribute(QStringLiteral("borderId"), QString::number(xf.border));
            x.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            // The apply flags tell a reading program to use the values of this record and not
            // those of the base record.
            x.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
            x.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
            x.writeAttribute(QStringLiteral("applyFill"), QStringLiteral("1"));
            x.writeAttribute(QStringLiteral("applyBorder"), QStringLiteral("1"));
            x.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
            const CellFormat &f = *xf.format;
            x.writeEmptyElement(QStringLiteral("alignment"));
            // General is the default and left out; the vertical setting is written in any case.
            if (f.hAlign != HAlign::General)
                x.writeAttribute(QStringLiteral("horizontal"), f.hAlign == HAlign::Left ? QStringLiteral("left")
                                     : f.hAlign == HAlign::Center ? QStringLiteral("center")
                                                                  : QStringLiteral("right"));
            x.writeAttribute(QStringLiteral("vertical"), f.vAlign == VAlign::Top ? QStringLiteral("top")
                                 : f.vAlign == VAlign::Center ? QStringLiteral("center")
                                                              : QStringLiteral("bottom"));
            if (f.wrap)
                x.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
            if (f.shrink)
                x.writeAttribute(QStringLiteral("shrinkToFit"), QStringLiteral("1"));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("cellStyles"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeEmptyElement(QStringLiteral("cellStyle"));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
        x.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
        x.writeEndElement();
        x.writeEndElement();
        return p.finish();
    }
};

// Gives text such as A1:C5. The 32 bytes are enough: two names as long as XFD1048576 and the colon
// take 21. The length is passed along, so no terminating zero is needed.
QString rangeRef(const Range &r)
{
    char text[32];
    char *at = putCellName(text, r.row1, r.col1);
    *at++ = ':';
    at = putCellName(at, r.row2, r.col2);
    return QString::fromLatin1(text, at - text);
}

// Rows count from zero inside and from one in the file: rows 0 to 4 and columns 0 to 2 give
// $A$1:$C$5, the form writeWorkbook uses for print areas.
QString absoluteRangeRef(const Range &r)
{
    return QLatin1Char('$') + columnName(r.col1) + QLatin1Char('$') + QString::number(r.row1 + 1)
        + QStringLiteral(":$") + columnName(r.col2) + QLatin1Char('$') + QString::number(r.row2 + 1);
}

// A quote inside the name is doubled: Year's end becomes 'Year''s end'. Plain names are quoted as
// well, which the reference syntax allows.
QString quotedSheetName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Builds the drawing of one sheet. The first picture refers to relation rId1, the next to rId2 and
// so on, so writeWorkbook must list the image relations in the order of sheet.pictures.
QByteArray drawingPart(const Sheet &sheet, int firstImage)
{
    XmlPart p;
    QXmlStreamWriter &x = p.xml;
    // Namespaces given before the start element are declared on that element. The xdr prefix goes
    // another way: it is spelled out in the names and declared by hand as an attribute.
    x.writeNamespace(kA, QStringLiteral("a"));
    x.writeNamespace(kRel, QStringLiteral("r"));
    x.writeStartElement(QStringLiteral("xdr:wsDr"));
    x.writeAttribute(QStringLiteral("xmlns:xdr"), kDrawing);
    int id = 1;
    for (const Picture &pic : sheet.pictures) {
        x.writeStartElement(QStringLiteral("xdr:twoCellAnchor"));
        x.writeAttribute(QStringLiteral("editAs"), QStringLiteral("twoCell"));
        const auto anchor = [&x](const char *name, const Anchor &a) {
            x.writeStartElement(QString::fromLatin1(name));
            x.writeTextElement(QStringLiteral("xdr:col"), QString::number(a.col));
            x.writeTextElement(QStringLiteral("xdr:colOff"), QString::number(a.colOffset));
            x.writeTextElement(QStringLiteral("xdr:row"), QString::number(a.row));
            x.writeTextElement(QStringLiteral("xdr:rowOff"), QString::number(a.rowOffset));
            x.writeEndElement();
        };
        anchor("xdr:from", pic.from);
        anchor("xdr:to", pic.to);
        x.writeStartElement(QStringLiteral("xdr:pic"));
        x.writeStartElement(QStringLiteral("xdr:nvPicPr"));
        x.writeEmptyElement(QStringLiteral("xdr:cNvPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(id + 1));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture %1").arg(id));
        x.writeStartElement(QStringLiteral("xdr:cNvPicPr"));
        x.writeEmptyElement(QStringLiteral("a:picLocks"));
        x.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("xdr:blipFill"));
        x.writeEmptyElement(QStringLiteral("a:blip"));
        x.writeAttribute(kRel, QStringLiteral("embed"), QStringLiteral("rId%1").arg(id));
        x.writeStartElement(QStringLiteral("a:stretch"));
        x.writeEmptyElement(QStringLiteral("a:fillRect"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("xdr:spPr"));
        x.writeStartElement(QStringLiteral("a:prstGeom"));
        x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        x.writeEmptyElement(QStringLiteral("a:avLst"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement(); // pic
        x.writeEmptyElement(QStringLiteral("xdr:clientData"));
        x.writeEndElement(); // anchor
        ++id;
    }
    Q_UNUSED(firstImage);
    x.writeEndElement();
    return p.finish();
}

// Where the rows go in a sheet part.
constexpr const char *kSheetDataMark = "sheetData";
// Both marks are written as XML comments into the frame of a sheet part; writeSheetPart finds them
// again and puts rows and merges in their place.
constexpr const char *kMergeCellsMark = "mergeCells";

// A byte buffer written through a pointer: the rows of a long output are a
// million cells or more, and QByteArray's appends cost more in bookkeeping
// than in copying for pieces this small. It hands what it holds to the part
// being written whenever a piece is full.
class ByteSink
{
public:
    // The part must have been begun already. The destructor flushes what is left, so the sink has
    // to go out of scope before ZipWriter::end is called.
    explicit ByteSink(ZipWriter &zip) : m_zip(zip) { take(); }
    ~ByteSink() { flush(); }
    ByteSink(const ByteSink &) = delete;
    ByteSink &operator=(const ByteSink &) = delete;

    void put(const char *text, qsizetype size)
    {
        reserve(size);
        std::memcpy(m_at, text, size_t(size));
        m_at += size;
    }
    // For literals: N counts the terminating zero, which is left out.
    template <size_t N>
    void put(const char (&text)[N])
    {
        put(text, qsizetype(N - 1));
    }
    void put(const QByteArray &bytes) { put(bytes.constData(), bytes.size()); }
    void put(char c)
    {
        reserve(1);
        *m_at++ = c;
    }
    void putWhole(int64_t value)
    {
        // An int64_t takes at most 20 characters, sign included.
        reserve(24);
        m_at = std::to_chars(m_at, m_at + 24, value).ptr;
    }
    // The shortest text that reads back as the same number, spelt as
    // QByteArray::number(value, 'g', QLocale::FloatingPointShortest) spells
    // it ("1e+05", "0.25", "-0" as "0"). Below 1e15 the standard library's
    // shortest form is that text; larger numbers go through Qt.
    void putNumber(double value)
    {
        if (value == 0)
            value = 0.0;
        // A whole number below 1e5 is spelt as the whole number it is: its
        // digits are never longer than its shortest scientific form.
        if (std::fabs(value) < 1e5 && value == std::trunc(value)) {
            // 99999 is written this way; 100000 goes on to the shortest form and becomes 1e+05.
            putWhole(int64_t(value));
            return;
        }
        if (std::fabs(value) >= 1e15 || !std::isfinite(value)) {
            put(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
            return;
        }
        // The few values a sheet holds over and over are spelt once each.
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        // A slot holds one value, and another that lands on it replaces it. The high bits are
        // folded down because simple fractions such as 0.5 and 0.25 have nothing but zeros in the
        // low bits and would otherwise share slot 0.
        Spelling &spelling = m_spellings[size_t((bits ^ (bits >> 31) ^ (bits >> 52)) % m_spellings.size())];
        if (spelling.size == 0 || spelling.bits != bits) {
            spelling.bits = bits;
            spelling.size = uint8_t(std::to_chars(spelling.text, spelling.text + sizeof spelling.text, value).ptr
                                    - spelling.text);
        }
        put(spelling.text, spelling.size);
    }
    // Room for `size` bytes written through the pointer given out, which
    // advance then takes back past what was written.
    char *claim(qsizetype size)
    {
        // The pointer is good until the next put, claim or flush, since these may hand the buffer
        // away. What is written through it has to be reported with advance, or the next write goes
        // over it.
        reserve(size);
        return m_at;
    }
    void advance(char *to) { m_at = to; }

    void flush()
    {
        // Cuts the buffer to the bytes used, gives it to the part and takes another. With nothing
        // written it returns at once, so no empty piece arises.
        const qsizetype used = m_at - m_data.data();
        if (used == 0)
            return;
        m_data.truncate(used);
        m_zip.write(std::move(m_data));
        take();
    }

private:
    void take()
    {
        // A request of up to a piece plus these 4096 bytes fits after a flush without growing the
        // buffer.
        m_data = m_zip.buffer(ZipWriter::kPiece + 4096);
        m_at = m_data.data();
        m_end = m_at + m_data.size();
    }
    void reserve(qsizetype size)
    {
        // Flushes before a piece would be overrun, so the text is cut between two writes and stays
        // within kPiece. A single write larger than the whole buffer makes it grow instead.
        if (m_at - m_data.data() + size > ZipWriter::kPiece)
            flush();
        if (m_end - m_at < size)
            grow(std::max<qsizetype>(size, m_data.size()));
    }
    void grow(qsizetype more)
    {
        // resize may move the bytes, so the position is saved as an offset and both pointers are
        // set anew.
        const qsizetype used = m_at ? m_at - m_data.data() : 0;
        m_data.resize(m_data.size() + more);
        m_at = m_data.data() + used;
        m_end = m_data.data() + m_data.size();
    }

    ZipWriter &m_zip;
    QByteArray m_data;
    char *m_at = nullptr;
    char *m_end = nullptr;
    struct Spelling
    {
        uint64_t bits = 0;
        char text[32];
        uint8_t size = 0; // 0 while unused
    };
    std::array<Spelling, 1024> m_spellings{};
};

// The shared strings of a file: each text once, numbered in the order of
// first use. A sheet keeps each of its texts once, so a text is looked up
// once for each sheet that shows it and then found by its index there.
class SharedStrings
{
public:
    // The texts of this sheet's cells come next.
    void beginSheet(const Sheet &sheet)
    {
        // The sheet is kept by pointer and must not change while its rows are written. The table
        // of the sheet before is overwritten, as text numbers are local to a sheet.
        m_sheet = &sheet;
        m_ofSheet.assign(sheet.texts().size(), -1);
    }
    int indexOf(const Cell &cell)
    {
        // The first use of a text in a sheet goes through the hash; later cells take the stored
        // index. A number outside the sheet's list is written as the empty text.
        const uint32_t inSheet = cell.textIndex();
        if (inSheet >= m_ofSheet.size())
            return add(QString());
        int &index = m_ofSheet[inSheet];
        if (index < 0)
            index = add(m_sheet->text(cell));
        return index;
    }
    // Complete once the last sheet is written. The position of a text is the index its cells
    // carry.
    const std::vector<QString> &texts() const { return m_texts; }

private:
    int add(const QString &text)
    {
        int index = m_byText.value(text, -1);
        if (index < 0) {
            index = int(m_texts.size());
            m_texts.push_back(text);
            m_byText.insert(text, index);
        }
        return index;
    }

    std::vector<QString> m_texts;
    QHash<QString, int> m_byText;
    const Sheet *m_sheet = nullptr;
    std::vector<int> m_ofSheet; // the sheet's text index to the file's, -1 while unused
};

// The rows of a sheet: row heights, cells with their formats, numbers and
// the indexes of their texts among the shared strings.
// Copies a literal text without its terminating zero.
template <size_t N>
char *putText(char *at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

void putSheetData(ByteSink &out, const Sheet &sheet, SharedStrings &strings)
{
    // The columns' names, as they are needed.
    struct ColumnName
    {
        char text[4] = {};
        uint8_t size = 0;
    };
    std::vector<ColumnName> columns;
    const auto column = [&columns](int col) -> const ColumnName & {
        // The reference returned holds until a later call enlarges the vector; the row loop is
        // done with one name before it asks for the next.
        if (size_t(col) >= columns.size())
            columns.resize(size_t(col) + 1);
        ColumnName &name = columns[size_t(col)];
        if (name.size == 0)
            name.size = uint8_t(putColumnName(name.text, col) - name.text);
        return name;
    };
    // Has to come before indexOf, which would otherwise work with the numbers of the previous
    // sheet.
    strings.beginSheet(sheet);
    char rowNumber[16];
    // Rows have one of a few heights, each spelt once.
    std::map<double, QByteArray> heightTexts;
    auto height = sheet.rowHeights.begin();
    const int rows = int(sheet.cellRows.size());
    int cellRow = 0; // the next row with cells
    const auto skipEmptyRows = [&] {
        while (cellRow < rows && sheet.cellRows[size_t(cellRow)].empty())
            ++cellRow;
    };
    // From here on cellRow rests on a row with cells or on the end, which the loop below relies
    // on.
    skipEmptyRows();
    // Merges two ordered lists, rows with a height and rows with cells. With heights at rows 2 and
    // 5 and cells in rows 2 and 3 it writes rows 2, 3 and 5, the first with both, numbered 3, 4
    // and 6 in the file.
    while (height != sheet.rowHeights.end() || cellRow < rows) {
        // INT_MAX stands for a list that is used up; the loop condition makes sure that one of the
        // two still has a row.
        const int row = std::min(height != sheet.rowHeights.end() ? height->first : INT_MAX, cellRow < rows ? cellRow : INT_MAX);
        // The digits are made once here and copied into the name of each cell in the row.
        const size_t rowDigits = size_t(std::to_chars(rowNumber, rowNumber + sizeof rowNumber, row + 1).ptr - rowNumber);
        out.put("<row r=\"");
        out.put(rowNumber, qsizetype(rowDigits));
        out.put('"');
        if (height != sheet.rowHeights.end() && height->first == row) {
            auto spelt = heightTexts.find(height->second);
            if (spelt == heightTexts.end())
                spelt = heightTexts.emplace(height->second, num(height->second).toLatin1()).first;
            out.put(" ht=\"");
            out.put(spelt->second);
            out.put("\" customHeight=\"1\"");
            ++height;
        }
        out.put('>');
        if (row == cellRow) {
            // A cell is written straight into the buffer: a long output's
            // million cells make this the loop that saving spends its time in.
            for (const Cell &c : sheet.cellRows[size_t(row)]) {
                const ColumnName &name = column(c.col);
                // A text cell takes fewer than 70 bytes, so one claim covers it from start to end.
                // A number goes through the sink on its own.
                char *at = out.claim(128);
                at = putText(at, "<c r=\"");
                // Four bytes are copied whatever the length of the name, so the copy has a fixed
                // size; those beyond name.size are overwritten by what follows.
                std::memcpy(at, name.text, 4);
                at += name.size;
                std::memcpy(at, rowNumber, rowDigits);
                at += rowDigits;
                *at++ = '"';
                if (c.format != 0) {
                    at = putText(at, " s=\"");
                    at = std::to_chars(at, at + 12, c.format).ptr;
                    *at++ = '"';
                }
                switch (c.kind) {
                case Cell::Kind::Text:
                    at = putText(at, " t=\"s\"><v>");
                    at = std::to_chars(at, at + 12, strings.indexOf(c)).ptr;
                    at = putText(at, "</v></c>");
                    break;
                case Cell::Kind::Number:
                    at = putText(at, "><v>");
                    // putNumber may flush and change the buffer, so the position is handed back
                    // first and a new pointer is claimed afterwards.
                    out.advance(at);
                    out.putNumber(c.number);
                    at = out.claim(16);
                    at = putText(at, "</v></c>");
                    break;
                default:
                    at = putText(at, "/>");
                }
                out.advance(at);
            }
            ++cellRow;
            skipEmptyRows();
        }
        out.put("</row>");
    }
}

void putMerges(ByteSink &out, const std::vector<Range> &merges)
{
    // Without merges there is no element, and the mark is replaced by nothing.
    if (merges.empty())
        return;
    out.put("<mergeCells count=\"");
    out.putWhole(qsizetype(merges.size()));
    out.put("\">");
    for (const Range &m : merges) {
        // The literals and two cell names of the largest sheet come to about 40 bytes.
        char *at = out.claim(64);
        at = putText(at, "<mergeCell ref=\"");
        at = putCellName(at, m.row1, m.col1);
        *at++ = ':';
        at = putCellName(at, m.row2, m.col2);
        at = putText(at, "\"/>");
        out.advance(at);
    }
    out.put("</mergeCells>");
}

// Builds the small elements of a worksheet with the XML writer as one frame, then streams that
// frame with rows and merges put in at the two marks. The elements must keep the order of the
// schema: merges after the rows, then margins, page setup, headers, breaks and the drawing.
void writeSheetPart(ZipWriter &zip, const QString &part, const Sheet &sheet, SharedStrings &strings, bool hasDrawing)
{
    XmlPart p;
    QXmlStreamWriter &x = p.xml;
    x.writeStartElement(QStringLiteral("worksheet"));
    x.writeDefaultNamespace(kMain);
    x.writeNamespace(kRel, QStringLiteral("r"));
    const PageSetup &page = sheet.page;
    if (page.fitToPage) {
        x.writeStartElement(QStringLiteral("sheetPr"));
        x.writeEmptyElement(QStringLiteral("pageSetUpPr"));
        x.writeAttribute(QStringLiteral("fitToPage"), QStringLiteral("1"));
        x.writeEndElement();
    }
    // An empty sheet still has to name a range and gets A1.
    const std::optional<Range> used = sheet.usedRange();
    x.writeEmptyElement(QStringLiteral("dimension"));
    x.writeAttribute(QStringLiteral("ref"), used ? rangeRef(*used) : QStringLiteral("A1"));
    x.writeStartElement(QStringLiteral("sheetViews"));
    x.writeEmptyElement(QStringLiteral("sheetView"));
    if (!sheet.showGridLines)
        x.writeAttribute(QStringLiteral("showGridLines"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("workbookViewId"), QStringLiteral("0"));
    x.writeEndElement();
    x.writeEmptyElement(QStringLiteral("sheetFormatPr"));
    x.writeAttribute(QStringLiteral("defaultColWidth"), num(sheet.defaultColWidth));
    x.writeAttribute(QStringLiteral("defaultRowHeight"), num(sheet.defaultRowHeight));
    // Without this flag a program may fit rows to their font and not use the default height.
    x.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
    if (!sheet.colWidths.empty()) {
        x.writeStartElement(QStringLiteral("cols"));
        // Neighbouring columns of equal width become one entry: widths 10, 10 and 12 for columns 0
        // to 2 give 1 to 2 with width 10 and 3 to 3 with width 12. A column missing from the map
        // ends a run as well.
        for (auto it = sheet.colWidths.begin(); it != sheet.colWidths.end();) {
            auto last = it;
            auto next = std::next(it);
            while (next != sheet.colWidths.end() && next->first == last->first + 1 && next->second == it->second)
                last = next++;
            x.writeEmptyElement(QStringLiteral("col"));
            x.writeAttribute(QStringLiteral("min"), QString::number(it->first + 1));
            x.writeAttribute(QStringLiteral("max"), QString::number(last->first + 1));
            x.writeAttribute(QStringLiteral("width"), num(it->second));
            x.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
            it = next;
        }
        x.writeEndElement();
    }
    // The rows are written as bytes of their own between the part's head
    // and tail: a workbook of many pages holds a million cells or more, and
    // the stream writer's calls per attribute would cost most of the time of
    // saving it.
    x.writeStartElement(QStringLiteral("sheetData"));
    x.writeComment(QString::fromLatin1(kSheetDataMark));
    x.writeEndElement();
    // A long output's merges, thousands of them, follow the rows likewise.
    x.writeComment(QString::fromLatin1(kMergeCellsMark));
    x.writeEmptyElement(QStringLiteral("pageMargins"));
    const std::pair<const char *, double> margins[] = {{"left", page.left},     {"right", page.right},
                                                       {"top", page.top},       {"bottom", page.bottom},
                                                       {"header", page.header}, {"footer", page.footer}};
    for (const auto &[name, mm] : margins)
        x.writeAttribute(QString::fromLatin1(name), num(mm / kMmPerInch));
    x.writeEmptyElement(QStringLiteral("pageSetup"));
    x.writeAttribute(QStringLiteral("paperSize"), QString::number(page.paperSize));
    x.writeAttribute(QStringLiteral("scale"), QString::number(page.zoom));
    x.writeAttribute(QStringLiteral("fitToWidth"), QString::number(page.fitWidth));
    x.writeAttribute(QStringLiteral("fitToHeight"), QString::number(page.fitHeight));
    x.writeAttribute(QStringLiteral("orientation"),
                     page.orientation == Orientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    const QString header = joinHeaderFooter(page.header3);
    const QString footer = joinHeaderFooter(page.footer3);
    if (!header.isEmpty() || !footer.isEmpty()) {
        x.writeStartElement(QStringLiteral("headerFooter"));
        if (!header.isEmpty())
            x.writeTextElement(QStringLiteral("oddHeader"), header);
        if (!footer.isEmpty())
            x.writeTextElement(QStringLiteral("oddFooter"), footer);
        x.writeEndElement();
    }
    if (!page.rowBreaks.empty()) {
        x.writeStartElement(QStringLiteral("rowBreaks"));
        x.writeAttribute(QStringLiteral("count"), QString::number(page.rowBreaks.size()));
        x.writeAttribute(QStringLiteral("manualBreakCount"), QString::number(page.rowBreaks.size()));
        for (int row : page.rowBreaks) {
            x.writeEmptyElement(QStringLiteral("brk"));
            x.writeAttribute(QStringLiteral("id"), QString::number(row));
            // The break reaches to the last column, counted from 0.
            x.writeAttribute(QStringLiteral("max"), QString::number(kMaxColumns - 1));
            x.writeAttribute(QStringLiteral("man"), QStringLiteral("1"));
        }
        x.writeEndElement();
    }
    if (hasDrawing) {
        // writeWorkbook gives the drawing the same rId1 in the relationship file of this sheet;
        // the two must agree.
        x.writeEmptyElement(QStringLiteral("drawing"));
        x.writeAttribute(kRel, QStringLiteral("id"), QStringLiteral("rId1"));
    }
    x.writeEndElement();
    const QByteArray frame = p.finish();
    const QByteArray rowsMark = QByteArray("<!--") + kSheetDataMark + "-->";
    const QByteArray mergesMark = QByteArray("<!--") + kMergeCellsMark + "-->";
    // A header or footer text cannot pass for a mark, because the XML writer escapes angle
    // brackets in it.
    const qsizetype rowsAt = frame.indexOf(rowsMark);
    const qsizetype mergesAt = frame.indexOf(mergesMark);
    zip.begin(part);
    // The fallback handed to the assertion writes the frame as it is and ends the part, so that
    // begin stays paired with end.
    ZEL_ASSERT(rowsAt >= 0 && mergesAt > rowsAt, zip.write(frame); zip.end(); return);
    {
        // The frame goes out in three cuts: up to the first mark, between the marks, and after the
        // second. The inner scope destroys the sink, and so flushes it, before end submits the
        // last piece.
        ByteSink out(zip);
        out.put(frame.constData(), rowsAt);
        putSheetData(out, sheet, strings);
        const qsizetype between = rowsAt + rowsMark.size();
        out.put(frame.constData() + between, mergesAt - between);
        putMerges(out, sheet.merges);
        const qsizetype after = mergesAt + mergesMark.size();
        out.put(frame.constData() + after, frame.size() - after);
    }
    zip.end();
}

} // namespace

// Tests existence and read access before opening the zip, so that a missing or unreadable file is
// told apart from one of the wrong kind.
Workbook readWorkbook(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw VbError(VbErr::FileNotFound);
    if (!info.isReadable())
        throw VbError(VbErr::PathFileAccessError);
    const ZipReader zip(path);
    if (!zip.has(QStringLiteral("xl/workbook.xml")))
        throw VbError(VbErr::BadFileFormat);
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    const std::vector<Relation> relations = readRelations(zip, workbookPart);

    Workbook book;
    StyleTables styles;
    std::vector<QString> strings;
    // Both tables must be complete before the first sheet is read. They are recognised by the end
    // of the relationship type, whatever stands in front. A book without them still reads: cells
    // get format 0, and references to shared texts give empty ones.
    for (const Relation &r : relations) {
        if (r.type.endsWith(QStringLiteral("/styles")) && zip.has(r.target))
            readStyles(zip.read(r.target), book, styles);
        else if (r.type.endsWith(QStringLiteral("/sharedStrings")) && zip.has(r.target))
            strings = readSharedStrings(zip.read(r.target));
    }

    QXmlStreamReader xml(zip.read(workbookPart));
    if (!xml.readNextStartElement())
        throw VbError(VbErr::BadFileFormat);
    // Collected first and applied after the loop, when the sheets they number have been read.
    std::vector<std::pair<int, QString>> printAreas; // local sheet id, reference
    while (nextChild(xml)) {
        if (xml.name() == u"sheets") {
            while (nextChild(xml)) {
                const auto a = xml.attributes();
                Sheet sheet;
                sheet.name = a.value(QLatin1String("name")).toString();
                const Relation *r = findRelation(relations, a.value(kRel, QLatin1String("id")));
                xml.skipCurrentElement();
                // A listed sheet without its part is an error; leaving it out would also shift the
                // positions that print areas refer to.
                if (!r || !zip.has(r->target))
                    throw VbError(VbErr::BadFileFormat);
                readSheet(zip, r->target, styles, strings, sheet);
                book.sheets.push_back(std::move(sheet));
            }
        } else if (xml.name() == u"definedNames") {
            while (nextChild(xml)) {
                const auto a = xml.attributes();
                // Other names, and a print area that belongs to no single sheet, are read past.
                // The attributes have to be taken before readElementText moves the reader.
                const bool isPrintArea = a.value(QLatin1String("name")) == u"_xlnm.Print_Area" && a.hasAttribute(QLatin1String("localSheetId"));
                const int sheetId = a.value(QLatin1String("localSheetId")).toInt();
                const QString text = xml.readElementText();
                if (isPrintArea)
                    printAreas.emplace_back(sheetId, text);
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        throw VbError(VbErr::BadFileFormat);
    for (const auto &[sheetId, text] : printAreas) {
        if (sheetId < 0 || sheetId >= int(book.sheets.size()))
            continue;
        // Of several ranges the first is kept: 'Data'!$A$1:$C$5,'Data'!$E$1:$F$9 is cut at the
        // comma and then after the last exclamation mark, giving A1 to C5. Without such a mark
        // lastIndexOf gives -1 and the text is taken whole. A reference that does not parse sets
        // no print area.
        const QString first = text.section(QLatin1Char(','), 0, 0);
        Range range;
        if (parseRange(QStringView(first).mid(first.lastIndexOf(QLatin1Char('!')) + 1), range))
            book.sheets[size_t(sheetId)].page.printArea = range;
    }
    return book;
}

// Gathers the package in memory, parts deflated and pictures as they are, and lets zip.close write
// it. An exception before that leaves the target alone, because the destructor of ZipWriter
// discards the archive.
void writeWorkbook(const Workbook &book, const QString &path)
{
    ZipWriter zip(path);
    const QString sheetType = kRelType + QStringLiteral("worksheet");

    // Grows along with the parts, as sheets and drawings add their overrides in the loop below; it
    // can therefore be finished only at the end.
    XmlPart types;
    types.xml.writeStartElement(QStringLiteral("Types"));
    types.xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    // Types by file ending. They cover relationship files and pictures; the other parts named
    // below get an override.
    const std::pair<const char *, const char *> defaults[] = {
        {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
        {"xml", "application/xml"},
        {"png", "image/png"}};
    for (const auto &[ext, type] : defaults) {
        types.xml.writeEmptyElement(QStringLiteral("Default"));
        types.xml.writeAttribute(QStringLiteral("Extension"), QString::fromLatin1(ext));
        types.xml.writeAttribute(QStringLiteral("ContentType"), QString::fromLatin1(type));
    }
    const auto override = [&types](const QString &part, const char *type) {
        types.xml.writeEmptyElement(QStringLiteral("Override"));
        // Part names in this list start with a slash, unlike the names in the archive.
        types.xml.writeAttribute(QStringLiteral("PartName"), QLatin1Char('/') + part);
        types.xml.writeAttribute(QStringLiteral("ContentType"), QString::fromLatin1(type));
    };
    override(QStringLiteral("xl/workbook.xml"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    override(QStringLiteral("xl/styles.xml"), "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    override(QStringLiteral("xl/sharedStrings.xml"),
             "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");

    std::vector<Relation> bookRelations;
    SharedStrings strings;
    // Image and drawing numbers run through the whole book, because the sheets share the media and
    // drawings folders. Relation ids start again at rId1 for each drawing.
    int imageNumber = 0;
    int drawingNumber = 0;
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        const Sheet &sheet = book.sheets[i];
        const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1);
        override(part, "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
        const bool hasDrawing = !sheet.pictures.empty();
        // Also adds the sheet's texts to strings, so the shared string part has to wait until this
        // loop is done. The part is begun and ended inside, which leaves the archive free for the
        // pictures.
        writeSheetPart(zip, part, sheet, strings, hasDrawing);
        bookRelations.push_back({QStringLiteral("rId%1").arg(i + 1), sheetType,
                                 QStringLiteral("worksheets/sheet%1.xml").arg(i + 1)});
        if (!hasDrawing)
            continue;
        ++drawingNumber;
        const QString drawing = QStringLiteral("xl/drawings/drawing%1.xml").arg(drawingNumber);
        override(drawing, "application/vnd.openxmlformats-officedocument.drawing+xml");
        writeRelations(zip, part, {{QStringLiteral("rId1"), kRelType + QStringLiteral("drawing"),
                                    QStringLiteral("../drawings/drawing%1.xml").arg(drawingNumber)}});
        std::vector<Relation> images;
        for (size_t k = 0; k < sheet.pictures.size(); ++k) {
            ++imageNumber;
            const QString media = QStringLiteral("xl/media/image%1.png").arg(imageNumber);
            // PNG is a compressed format, so deflating it again would gain next to nothing.
            zip.add(media, sheet.pictures[k].data, false);
            images.push_back({QStringLiteral("rId%1").arg(k + 1), kRelType + QStringLiteral("image"),
                              QStringLiteral("../media/image%1.png").arg(imageNumber)});
        }
        writeRelations(zip, drawing, images);
        zip.add(drawing, drawingPart(sheet, imageNumber));
    }
    const size_t n = book.sheets.size();
    // With three sheets, rId1 to rId3 are the sheets, rId4 the styles and rId5 the strings. The
    // sheet ids must match those written into the sheets element below.
    bookRelations.push_back({QStringLiteral("rId%1").arg(n + 1), kRelType + QStringLiteral("styles"),
                             QStringLiteral("styles.xml")});
    bookRelations.push_back({QStringLiteral("rId%1").arg(n + 2), kRelType + QStringLiteral("sharedStrings"),
                             QStringLiteral("sharedStrings.xml")});

    XmlPart wb;
    QXmlStreamWriter &x = wb.xml;
    x.writeStartElement(QStringLiteral("workbook"));
    x.writeDefaultNamespace(kMain);
    x.writeNamespace(kRel, QStringLiteral("r"));
    x.writeStartElement(QStringLiteral("bookViews"));
    x.writeEmptyElement(QStringLiteral("workbookView"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("sheets"));
    for (size_t i = 0; i < n; ++i) {
        x.writeEmptyElement(QStringLiteral("sheet"));
        x.writeAttribute(QStringLiteral("name"), book.sheets[i].name);
        x.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
        x.writeAttribute(kRel, QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
    }
    x.writeEndElement();
    // The definedNames element is left out when it would be empty.
    bool anyPrintArea = false;
    for (const Sheet &sheet : book.sheets)
        anyPrintArea = anyPrintArea || sheet.page.printArea.has_value();
    if (anyPrintArea) {
        x.writeStartElement(QStringLiteral("definedNames"));
        for (size_t i = 0; i < n; ++i) {
            const Sheet &sheet = book.sheets[i];
            if (!sheet.page.printArea)
                continue;
            x.writeStartElement(QStringLiteral("definedName"));
            x.writeAttribute(QStringLiteral("name"), QStringLiteral("_xlnm.Print_Area"));
            // Counts from 0, while the sheetId above counts from 1; readWorkbook uses it as an
            // index into the sheets.
            x.writeAttribute(QStringLiteral("localSheetId"), QString::number(i));
            x.writeCharacters(quotedSheetName(sheet.name) + QLatin1Char('!') + absoluteRangeRef(*sheet.page.printArea));
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    zip.add(QStringLiteral("xl/workbook.xml"), wb.finish());
    writeRelations(zip, QStringLiteral("xl/workbook.xml"), bookRelations);

    zip.add(QStringLiteral("xl/styles.xml"), StyleWriter(book).part());

    XmlPart shared;
    shared.xml.writeStartElement(QStringLiteral("sst"));
    shared.xml.writeDefaultNamespace(kMain);
    shared.xml.writeAttribute(QStringLiteral("count"), QString::number(strings.texts().size()));
    shared.xml.writeAttribute(QStringLiteral("uniqueCount"), QString::number(strings.texts().size()));
    for (const QString &s : strings.texts()) {
        shared.xml.writeStartElement(QStringLiteral("si"));
        shared.xml.writeStartElement(QStringLiteral("t"));
        // Without this attribute a reading program may trim blanks at either end. The test for an
        // empty text comes first, since front and back need a character.
        if (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace()))
            shared.xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        // escapeText deals with control characters; the XML writer itself takes care of angle
        // brackets and ampersands.
        shared.xml.writeCharacters(escapeText(s));
        shared.xml.writeEndElement();
        shared.xml.writeEndElement();
    }
    shared.xml.writeEndElement();
    zip.add(QStringLiteral("xl/sharedStrings.xml"), shared.finish());

    // An empty part name gives _rels/.rels, the place where a reading program starts; it leads to
    // the workbook part.
    writeRelations(zip, QString(),
                   {{QStringLiteral("rId1"), kRelType + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")}});
    types.xml.writeEndElement();
    zip.add(QStringLiteral("[Content_Types].xml"), types.finish());
    zip.close();
}

} // namespace xlsx
