// The fitting figures that the build draws into data/pictures/figures, and the
// drawing tool's handling of its catalogue.

#include "common/TestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

constexpr int FigureSize = 150;

QString figureFolder()
{
    return QString::fromUtf8(ZEL_FIGURE_FOLDER);
}

struct CatalogueRow
{
    QString name;
    int kind = 0;
    QString figure;
};

// The fitting catalogue's rows: name, class and figure file name.
std::vector<CatalogueRow> catalogue()
{
    std::vector<CatalogueRow> rows;
    QFile file(QString::fromUtf8(ZEL_FIGURE_CATALOGUE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const QStringList header = in.readLine().split(QLatin1Char('\t'));
    const qsizetype name = header.indexOf(QStringLiteral("Meisyou"));
    const qsizetype kind = header.indexOf(QStringLiteral("Bunrui_ID2"));
    const qsizetype figure = header.indexOf(QStringLiteral("ZubanFileName"));
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        if (f.size() <= std::max({name, kind, figure}))
            continue;
        rows.push_back({f.at(name), f.at(kind).toInt(), f.at(figure)});
    }
    return rows;
}

// Why a figure file is not a usable figure, or "" when it is.
QString figureFault(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("missing");
    QImageReader reader(path);
    if (reader.format() != "bmp")
        return QStringLiteral("not a bitmap");
    const QImage image = reader.read();
    if (image.isNull())
        return QStringLiteral("unreadable");
    if (image.size() != QSize(FigureSize, FigureSize))
        return QStringLiteral("wrong size");
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ++drawn;
    if (drawn < 300)
        return QStringLiteral("blank");
    return {};
}

QString mkfigures()
{
    return QString::fromUtf8(ZEL_MKFIGURES);
}

QString writeCatalogue(const QString &folder, const QString &figureName)
{
    const QString path = folder + QStringLiteral("catalogue.tsv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return {};
    const QString text =
        QStringLiteral("RecNum\tMeisyou\tBunrui_ID2\tNyuuryokuKoumoku_01\tKatachi_In\tKatachi_Out\t"
                       "ZubanFileName\n1\t長方形ダクト\t1\tQ-+\t0\t0\t") +
        figureName + QStringLiteral("\n");
    file.write(text.toUtf8());
    return path;
}

} // namespace

// Catches a type of the catalogue whose figure the dialog would fail to load:
// not drawn, drawn under another name, blank, or not of the figure box's size.
TEST(FittingFigures, EveryTypeOfTheCatalogueHasAUsableFigure)
{
    const std::vector<CatalogueRow> rows = catalogue();
    ASSERT_FALSE(rows.empty());
    QStringList faults;
    for (const CatalogueRow &row : rows) {
        ASSERT_FALSE(row.figure.isEmpty()) << row.name.toStdString();
        const QString fault = figureFault(figureFolder() + row.figure);
        if (!fault.isEmpty())
            faults << row.figure + QStringLiteral(" (") + row.name + QStringLiteral("): ") + fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// Catches missing chamber figures, or one picture written under both names.
TEST(FittingFigures, ChamberFiguresForOneAndTwoOutletsAreDrawnAndDiffer)
{
    for (const char *name : {"E02.bmp", "E03.bmp"})
        EXPECT_EQ(figureFault(figureFolder() + QString::fromUtf8(name)), QString()) << name;
    EXPECT_NE(QImage(figureFolder() + QStringLiteral("E02.bmp")),
              QImage(figureFolder() + QStringLiteral("E03.bmp")));
}

// Catches a generator that draws one picture for every family: the first type
// of each class must look different from the first type of every other class.
TEST(FittingFigures, EachClassOfFittingIsDrawnDifferently)
{
    QMap<int, CatalogueRow> firstOfClass;
    for (const CatalogueRow &row : catalogue())
        if (!firstOfClass.contains(row.kind))
            firstOfClass.insert(row.kind, row);
    ASSERT_GT(firstOfClass.size(), 10);
    const QList<CatalogueRow> rows = firstOfClass.values();
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            EXPECT_NE(QImage(figureFolder() + rows[i].figure), QImage(figureFolder() + rows[j].figure))
                << rows[i].name.toStdString() << " / " << rows[j].name.toStdString();
}

// Catches a catalogue file name that would write outside the figure folder.
TEST(FittingFigures, TheToolRefusesAFigureNameThatIsNotAPlainFileName)
{
    const QString folder = testsupport::makeTempFolder(QStringLiteral("names"));
    const QString out = folder + QStringLiteral("out/");
    struct Case
    {
        const char *figure;
        bool accepted;
    };
    const Case cases[] = {
        {"Z900.bmp", true}, {"../escaped.bmp", false}, {"sub/Z901.bmp", false}, {"..\\x.bmp", false}};
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.figure);
        const QString catalogue = writeCatalogue(folder, name);
        ASSERT_FALSE(catalogue.isEmpty());
        QProcess tool;
        tool.start(mkfigures(), {QStringLiteral("--catalogue"), catalogue, out});
        ASSERT_TRUE(tool.waitForFinished(60000)) << c.figure;
        // A refusal is the tool's own failure (1). Any other end is not one:
        // a crash, or a sanitizer's finding (86 in scripts/test-sanitize).
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << c.figure;
        EXPECT_EQ(tool.exitCode(), c.accepted ? 0 : 1)
            << c.figure << ": " << tool.readAllStandardError().toStdString();
        if (c.accepted) {
            EXPECT_EQ(figureFault(out + name), QString()) << c.figure;
            EXPECT_EQ(figureFault(out + QStringLiteral("E02.bmp")), QString());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("escaped.bmp")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("sub")));
}
