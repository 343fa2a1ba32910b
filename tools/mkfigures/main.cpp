// mkfigures: draws the fitting figures that the fitting dialog shows.
//
//   mkfigures --catalogue <局部抵抗.tsv> <output folder>
//
// Reads the fitting catalogue (tab-separated, a header line of field names)
// and writes one bitmap per type under the name in its ZubanFileName field,
// plus the chamber figures "E02.bmp" (one outlet) and "E03.bmp" (two
// outlets). Runs without a display.

#include "Figures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTextStream>

#include <cstdio>

namespace {

// Always gives back 1, so main can report a problem and end with that exit code in one statement,
// `return fail(...)`.
int fail(const QString &message)
{
    std::fprintf(stderr, "mkfigures: %s\n", message.toUtf8().constData());
    return 1;
}

// Looks a field up by its header name. A name the header lacks and a row too short to reach the
// column both give an empty string, so callers need no check of their own.
QString cell(const QStringList &fields, const QHash<QString, int> &column, const char *name)
{
    const int i = column.value(QString::fromUtf8(name), -1);
    if (i < 0 || i >= fields.size())
        return {};
    QString value = fields.at(i).trimmed();
    // One surrounding pair of quotes is taken off: `"abc"` becomes `abc`. The size test keeps a
    // cell that is a single quote character as it is, since that character both starts and ends
    // the text.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

// A null image counts as a failed save. The format is passed explicitly, so the extension of the
// catalogue's file name does not decide what is written.
bool save(const QImage &image, const QString &path)
{
    return !image.isNull() && image.save(path, "BMP");
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts and painting need a GUI application, but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    // The program name is the first argument, so a full command line has four.
    if (args.size() != 4 || args.at(1) != QStringLiteral("--catalogue"))
        return fail(QStringLiteral("usage: mkfigures --catalogue <catalogue.tsv> <output folder>"));
    const QString cataloguePath = args.at(2);
    const QString folder = args.at(3);

    QFile file(cataloguePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read ") + cataloguePath);
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make ") + folder);

    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // Field name to position in the row. Rows are read through this map, so the order of the
    // catalogue's columns is free; if a name appears twice in the header, the later column wins.
    QHash<QString, int> column;
    const QStringList header = in.readLine().split(QLatin1Char('\t'));
    for (int i = 0; i < header.size(); ++i)
        column.insert(header.at(i).trimmed(), i);
    // Only these fields must exist. The item fields below are not checked: a missing one reads as
    // empty and adds no symbol.
    for (const char *needed : {"Meisyou", "Bunrui_ID2", "Katachi_In", "Katachi_Out", "ZubanFileName"})
        if (!column.contains(QString::fromUtf8(needed)))
            return fail(QStringLiteral("the catalogue has no field ") + QString::fromUtf8(needed));

    // Row b of this table feeds `f.blocks[b]`, so the two must keep the same order and the same
    // count of four.
    static const char *const itemFields[4][4] = {
        {"NyuuryokuKoumoku_01", "NyuuryokuKoumoku_02", "NyuuryokuKoumoku_03", "NyuuryokuKoumoku_04"},
        {"NyuuryokuKoumoku_11", "NyuuryokuKoumoku_12", "NyuuryokuKoumoku_13", "NyuuryokuKoumoku_14"},
        {"NyuuryokuKoumoku_21", "NyuuryokuKoumoku_22", "NyuuryokuKoumoku_23", "NyuuryokuKoumoku_24"},
        {"NyuuryokuKoumoku_31", "NyuuryokuKoumoku_32", "NyuuryokuKoumoku_33", "NyuuryokuKoumoku_34"}};

    int written = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        mkfigures::Fitting f;
        f.name = cell(fields, column, "Meisyou");
        // toInt gives 0 for an empty or non-numeric cell, so such a row is still drawn, with 0 as
        // its kind or shape.
        f.kind = cell(fields, column, "Bunrui_ID2").toInt();
        f.shapeIn = cell(fields, column, "Katachi_In").toInt();
        f.shapeOut = cell(fields, column, "Katachi_Out").toInt();
        f.fileName = cell(fields, column, "ZubanFileName");
        for (int b = 0; b < 4; ++b)
            for (const char *field : itemFields[b]) {
                // Empty symbols are left out, so a block's list has no gaps: if only the first and
                // third fields give a symbol, the third one's stands at index 1.
                const QString symbol = mkfigures::dimensionSymbol(cell(fields, column, field));
                if (!symbol.isEmpty())
                    f.blocks[b] << symbol;
            }
        // A type that names no figure is passed over and not counted.
        if (f.fileName.isEmpty())
            continue;
        // The name comes from the catalogue: keep it a plain file name in the folder.
        if (f.fileName.contains(QLatin1Char('/')) || f.fileName.contains(QLatin1Char('\\')) ||
            f.fileName.startsWith(QLatin1Char('.')))
            return fail(QStringLiteral("not a plain file name: ") + f.fileName);
        if (!save(mkfigures::drawFitting(f), QDir(folder).filePath(f.fileName)))
            return fail(QStringLiteral("cannot write ") + f.fileName);
        ++written;
    }
    if (!save(mkfigures::drawChamber(false), QDir(folder).filePath(QStringLiteral("E02.bmp"))) ||
        !save(mkfigures::drawChamber(true), QDir(folder).filePath(QStringLiteral("E03.bmp"))))
        return fail(QStringLiteral("cannot write the chamber figures"));
    std::printf("mkfigures: %d fitting figures and 2 chamber figures in %s\n", written,
                folder.toUtf8().constData());
    return 0;
}
