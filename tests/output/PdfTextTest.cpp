// The text of our PDF files as a reader extracts it: the radicals and signs
// that the font shares its glyphs with map back to the characters printed,
// every character of code page 932 reads back as printed, and the typical
// request's PDF reads as it prints and carries its title.
#include "PrintDialogFixture.h"

#include "output/workbook/PdfTextMaps.h"
#include "platform/Cp932.h"

#include <QBuffer>
#include <QFont>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>

#include <map>

using namespace outputtest;

namespace {

bool isRadical(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2EFF) || (c >= 0x2F00 && c <= 0x2FDF);
}

QString hex(char16_t c)
{
    return QString::number(uint(c), 16).toUpper();
}

// Every character of code page 932 that the font draws with a glyph it
// also draws a radical with (as Qt's PDF writer maps the glyph back to the
// lowest such character, the radical) comes back as itself. Without this a
// radical missing from the table, or mapped by Unicode to a Chinese form
// the Japanese font does not share (户 for 戸), stays in the text.
TEST(PdfTextMaps, everyIdeographTheFontSharesWithARadicalComesBack)
{
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK JP")));
    ASSERT_TRUE(font.isValid());
    std::map<quint32, char16_t> radicalOfGlyph;
    for (char16_t c = 0x2F00; c <= 0x2FDF; ++c)
        if (const QList<quint32> g = font.glyphIndexesForString(QString(QChar(c))); !g.isEmpty() && g[0] != 0)
            radicalOfGlyph.try_emplace(g[0], c);
    // The supplement comes first in code order, and so wins a shared glyph.
    for (char16_t c = 0x2EFF; c >= 0x2E80; --c)
        if (const QList<quint32> g = font.glyphIndexesForString(QString(QChar(c))); !g.isEmpty() && g[0] != 0)
            radicalOfGlyph[g[0]] = c;
    int shared = 0;
    QStringList wrong;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::isLeadByte(uchar(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char bytes[2] = {char(lead), char(trail)};
            bool substituted = false;
            const QString text = cp932::decode(bytes, 2, substituted);
            if (substituted || text.size() != 1)
                continue;
            const QList<quint32> g = font.glyphIndexesForString(text);
            const auto radical = g.isEmpty() ? radicalOfGlyph.end() : radicalOfGlyph.find(g[0]);
            if (radical == radicalOfGlyph.end())
                continue;
            ++shared;
            if (xlsx::ideographOfRadical(radical->second) != text[0].unicode())
                wrong << hex(radical->second) + QStringLiteral("→") + hex(xlsx::ideographOfRadical(radical->second))
                             + QStringLiteral(" for ") + text;
        }
    }
    EXPECT_GT(shared, 200) << "the font shares the glyphs of the common ideographs with their radicals";
    EXPECT_EQ(wrong, QStringList());
    // And nothing else is touched.
    for (const char16_t c : {u'A', u'ダ', u'長', u'～', u'〜', u'\x2FE0', u'\x2E7F'})
        EXPECT_EQ(xlsx::ideographOfRadical(c), c) << hex(c).toStdString();
}

// The map's radicals are replaced in all three forms a ToUnicode map gives a
// glyph its characters: one by one, a list for a range, and a range of
// consecutive characters, which becomes a list when it holds a radical.
TEST(PdfTextMaps, everyFormOfAMapEntryIsMended)
{
    const QByteArray head = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CMapName /Adobe-Identity-UCS def\n1 begincodespacerange\n<0000> <FFFF>\n"
                            "endcodespacerange\n";
    const QByteArray tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const struct
    {
        const char *name;
        QByteArray map, mended;
    } cases[] = {
        {"single glyphs (⻑ ⽅ ⾵ and a kana)", "3 beginbfchar\n<0001> <2ED1>\n<0002> <2F45>\n<0003> <30C0>\nendbfchar\n",
         "3 beginbfchar\n<0001> <9577>\n<0002> <65B9>\n<0003> <30C0>\nendbfchar\n"},
        {"a range given as a list", "1 beginbfrange\n<0004> <0006> [<2FB5> <91CF> <2F47>]\nendbfrange\n",
         "1 beginbfrange\n<0004> <0006> [<98A8> <91CF> <65E5>]\nendbfrange\n"},
        {"consecutive characters over radicals", "1 beginbfrange\n<0010> <0012> <2F00>\nendbfrange\n",
         "1 beginbfrange\n<0010> <0012> [<4E00> <4E28> <4E36>]\nendbfrange\n"},
        {"consecutive characters without one", "1 beginbfrange\n<0020> <0029> <0030>\nendbfrange\n",
         "1 beginbfrange\n<0020> <0029> <0030>\nendbfrange\n"},
        {"a glyph of two characters", "1 beginbfchar\n<0030> <00662F49>\nendbfchar\n",
         "1 beginbfchar\n<0030> <00666708>\nendbfchar\n"},
        {"glyph codes that read as radicals", "1 beginbfchar\n<2F00> <0041>\nendbfchar\n1 beginbfrange\n<2E80> <2E81> <0042>\nendbfrange\n",
         "1 beginbfchar\n<2F00> <0041>\nendbfchar\n1 beginbfrange\n<2E80> <2E81> <0042>\nendbfrange\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xlsx::mendToUnicodeMap(head + c.map + tail).toStdString(), (head + c.mended + tail).toStdString());
    }
}

// The glyphs of the sheets' font as Qt's PDF writer maps them back: for
// every character of code page 932 the font draws, regular and bold, the
// lowest character drawn with the same glyph (the one the writer puts in
// the map) gives that character back. Without the font's twins the map held
// an em space for the ideographic space, "〜" for "～", "‧" for "・", "∕" for
// "／", "‵" for "｀" and U+2329 and U+232A for "〈〉".
TEST(PdfTextMaps, everyCharacterOfTheCodePageThatTheFontDrawsComesBackFromItsGlyph)
{
    QStringList wrong;
    int drawn = 0;
    for (const bool bold : {false, true}) {
        QFont font(xlsx::CellFormat().fontName);
        font.setBold(bold);
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid());
        std::map<quint32, char16_t> lowest;
        for (char32_t u = 1; u < 0x10000; ++u) {
            if (QChar::isSurrogate(u))
                continue;
            if (const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(char16_t(u)))); !g.isEmpty() && g[0] != 0)
                lowest.try_emplace(g[0], char16_t(u));
        }
        for (const QChar c : cp932::characters()) {
            const QList<quint32> g = raw.glyphIndexesForString(QString(c));
            if (g.isEmpty() || g[0] == 0)
                continue;
            ++drawn;
            const char16_t written = lowest.at(g[0]);
            if (xlsx::printedCharacter(written) != c.unicode())
                wrong << hex(written) + QStringLiteral("→") + hex(xlsx::printedCharacter(written)) + QStringLiteral(" for ")
                             + c;
        }
    }
    EXPECT_GT(drawn, 2 * 7000);
    EXPECT_EQ(wrong, QStringList());
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every character of code page 932 that a font draws (all but the
// user-defined area's private-use characters), printed on a sheet in the
// sheets' font, regular and bold, comes back from a PDF reader's own
// extraction as itself, line by line as the cells hold them. The reader
// turns every blank into a gap of its own measure, so the spaces are left to
// the test above. Without the shaped forms the straight and curly quotation
// marks, which running text draws with the font's Japanese forms, had no
// entry at all in the maps, and the reader showed a gap where they stood.
TEST(PdfTextMaps, everyCharacterOfTheCodePageReadsBackAsPrinted)
{
    QString printable;
    for (const QChar c : cp932::characters())
        if (!c.isSpace() && c.category() != QChar::Other_PrivateUse)
            printable += c;
    ASSERT_GT(printable.size(), 7000);
    constexpr int kLine = 40;
    QStringList lines;
    for (qsizetype i = 0; i < printable.size(); i += kLine)
        lines << printable.mid(i, kLine);

    xlsx::Workbook book;
    for (const bool bold : {false, true}) {
        xlsx::Sheet sheet;
        sheet.name = bold ? QStringLiteral("bold") : QStringLiteral("regular");
        sheet.colWidths[0] = 120;
        xlsx::CellFormat format;
        format.bold = bold;
        const int index = book.formatIndex(format);
        for (int row = 0; row < int(lines.size()); ++row) {
            sheet.setValue(row, 0, lines[row]);
            sheet.cellAt(row, 0).format = index;
        }
        book.sheets.push_back(std::move(sheet));
    }
    // As the program writes every PDF, naming the book's characters as
    // those printed; and mended naming none, when the forms are looked for
    // among the whole code page.
    const QString folder = testsupport::makeTempFolder(QStringLiteral("repertoire"));
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "the book's characters named" : "none named");
        const QString pdf = folder + (named ? QStringLiteral("named.pdf") : QStringLiteral("unnamed.pdf"));
        if (named) {
            ASSERT_TRUE(xlsx::exportPdf(book, pdf));
        } else {
            QByteArray bytes;
            {
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                QPdfWriter writer(&buffer);
                ASSERT_TRUE(xlsx::paintWorkbook(book, writer));
            }
            ASSERT_TRUE(xlsx::mendPdfTextMaps(bytes, QString()));
            QFile file(pdf);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                               QStringLiteral("-")});
        ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) reads the PDF";
        const QStringList read = text.split(QRegularExpression(QStringLiteral("[\\n\\f]")), Qt::SkipEmptyParts);
        QStringList wrong;
        for (qsizetype sheet = 0; sheet < 2; ++sheet)
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const qsizetype at = sheet * lines.size() + i;
                if (at >= read.size() || read[at] != lines[i])
                    wrong << lines[i] + QStringLiteral(" → ") + (at < read.size() ? read[at] : QString());
            }
        EXPECT_EQ(wrong, QStringList());
    }
}

// The quotation marks that running text draws with the font's Japanese
// forms, after a Latin letter, an ideograph and a kana, regular and bold,
// come back from the PDF of a document that prints little else: the mend
// lays out the characters the document prints to find their forms.
// Without the forms the quotation marks were gaps in the text.
TEST(PdfTextMaps, theQuotationMarksOfAShortTextComeBack)
{
    const QString line = QStringLiteral("A\"B\"亜'い'ア“う”x‘y’");
    xlsx::Workbook book;
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("quotes");
    sheet.colWidths[0] = 60;
    for (int row = 0; row < 2; ++row) {
        xlsx::CellFormat format;
        format.bold = row == 1;
        sheet.setValue(row, 0, line);
        sheet.cellAt(row, 0).format = book.formatIndex(format);
    }
    book.sheets.push_back(std::move(sheet));
    const QString pdf = testsupport::makeTempFolder(QStringLiteral("quotes")) + QStringLiteral("quotes.pdf");
    ASSERT_TRUE(xlsx::exportPdf(book, pdf));
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                           QStringLiteral("-")});
    EXPECT_EQ(text.split(QRegularExpression(QStringLiteral("[\\n\\f]")), Qt::SkipEmptyParts), QStringList({line, line}));
}

// The typical request printed to a PDF: its text, read back by a PDF
// reader's own extraction, holds the words as printed (長方形ダクト, 風量,
// the project's name and the cover's date) and no radical, and its title is
// the name the print job carries. Without the mended maps the text held
// "⻑⽅形ダクト" and "⾵量", and a search for 長方形 found nothing.
TEST_F(PrintDialog, theTypicalRequestsPdfReadsAsPrintedAndIsTitledAsItsJob)
{
    makeTypicalRequest();
    // The first row a rectangular duct, as the master names it.
    b->setKyokubuTeikouBangou(1, 1, 1);
    b->setKyokubuTeikouMeisyou(1, 1, QStringLiteral("長方形ダクト"));
    b->setBukkenName(QStringLiteral("風見台ビル新築工事"));
    b->setDateClassID(1);
    b->setInsatuDate(1, QStringLiteral("2026"));
    b->setInsatuDate(2, QStringLiteral("12"));
    b->setInsatuDate(3, QStringLiteral("15"));
    // Kept to be looked at when ZEL_SCREENSHOTS names a folder.
    const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS");
    const QString pdf = (shots.isEmpty() ? testsupport::makeTempFolder(QStringLiteral("own")) : shots + QLatin1Char('/'))
                        + QStringLiteral("typical.pdf");
    printOwnPdf(pdf);

    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                           QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) reads the PDF";
    QString joined = text;
    joined.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString &word : {QStringLiteral("長方形ダクト"), QStringLiteral("風量"), QStringLiteral("風見台ビル新築工事"),
                                QStringLiteral("令和8年12月15日")})
        EXPECT_TRUE(joined.contains(word)) << word.toStdString();
    QStringList radicals;
    for (const char32_t c : text.toUcs4())
        if (isRadical(c))
            radicals << QString::number(c, 16);
    EXPECT_EQ(radicals, QStringList());

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Title:\\s+") + QRegularExpression::escape(workName())
                                                     + QStringLiteral(" 抵抗計算書$"),
                                                 QRegularExpression::MultilineOption)))
        << info.toStdString();
}

} // namespace
