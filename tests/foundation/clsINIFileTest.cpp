// The settings file: every key's default on a missing file, the sentinel of
// unset colours, limits of stored values, and window placements.
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Shell.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QMainWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

namespace {

class INIFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("ini"));
        path = folder + QStringLiteral("Zel.ini");
        modPublic::IniFilePath = path;
    }
    void put(const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(win32::WritePrivateProfileString(section, key, value, path));
    }
    QString stored(const QString &section, const QString &key)
    {
        return win32::GetPrivateProfileString(section, key, QStringLiteral("<missing>"), 256, path);
    }

    QString folder;
    QString path;
};

// Catches a wrong default anywhere: on a new machine these are what File >
// New, the print dialog and the drawing start from.
TEST_F(INIFileTest, EveryKeyReadsItsDefaultWhenTheFileIsMissing)
{
    const clsINIFile ini;
    const QString documents = win32::GetSpecialFolderPath(win32::CSIDL_PERSONAL) + QLatin1Char('/');
    EXPECT_EQ(ini.DocumentFileFolder(), documents);
    EXPECT_EQ(ini.TextFileFolder(), documents);
    EXPECT_EQ(ini.LastOpenFile_FullPath(), QString());
    EXPECT_EQ(ini.MakerName(), QString());
    EXPECT_EQ(ini.DocumentTempFileName(), QString());
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(ini.FileHistry(n), QString()) << n;
    EXPECT_EQ(ini.BukkenEditTypeID(), 1);
    modCanvas::GridLineCntMax = 150;
    EXPECT_EQ(ini.GridLineCnt(), 75);
    modCanvas::GridLineCntMax = 100;
    EXPECT_EQ(ini.GridLineCnt(), 50);
    modCanvas::GridLineCntMax = 150;

    LineColorArray colors{};
    ini.LoadLineColor(colors);
    const LineColorArray builtIn{0, 0, 8421376, 0, 0, 0, 0, 12632256, 16777215, 16711680};
    EXPECT_EQ(colors, builtIn);

    QFont font;
    ini.LoadCanvasFont(font);
    EXPECT_EQ(font.family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(font.pointSizeF(), 9);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());

    EXPECT_EQ(ini.PaperSizeID(), 0);
    EXPECT_EQ(ini.OrientationID(), 1);
    EXPECT_EQ(ini.Margin(1), 21);
    EXPECT_EQ(ini.Margin(2), 12);
    EXPECT_EQ(ini.Margin(3), 21);
    EXPECT_EQ(ini.Margin(4), 9);
    EXPECT_EQ(ini.Margin(7), 9);
    EXPECT_EQ(ini.DateClassID(), 0);
    for (int16_t n = 1; n <= 3; ++n)
        EXPECT_EQ(ini.PrintDate(n), QString()) << n;
    EXPECT_EQ(ini.PrintFontName(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_FALSE(ini.PrintGrid());
    EXPECT_TRUE(ini.PrintPage());

    EXPECT_FALSE(QFile::exists(path)) << "reads must not create the file";
    ini.setMakerName(QStringLiteral("設計部"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(clsINIFile().MakerName(), QStringLiteral("設計部"));
}

TEST_F(INIFileTest, AnEmptyValueReadsEmptyAndAFolderGetsItsClosingSlash)
{
    put(QStringLiteral("Main"), QStringLiteral("MakerName"), QString());
    put(QStringLiteral("Main"), QStringLiteral("DocumentFileFolder"), QString());
    put(QStringLiteral("Main"), QStringLiteral("TextFileFolder"), QStringLiteral("/data/text"));
    const clsINIFile ini;
    EXPECT_EQ(ini.MakerName(), QString());
    EXPECT_EQ(ini.DocumentFileFolder(), QStringLiteral("/"));
    EXPECT_EQ(ini.TextFileFolder(), QStringLiteral("/data/text/"));
}

// Catches the sentinel read as the colour 16777216 instead of the role's own.
TEST_F(INIFileTest, TheUnsetColourSentinelReadsAsTheBuiltInColourOfItsRole)
{
    put(QStringLiteral("CanvasOption"), QStringLiteral("LineColor4"), QStringLiteral("16777216"));
    put(QStringLiteral("CanvasOption"), QStringLiteral("LineColor8"), QStringLiteral("16777216"));
    put(QStringLiteral("CanvasOption"), QStringLiteral("LineColor1"), QStringLiteral("255"));
    const clsINIFile ini;
    LineColorArray colors{};
    ini.LoadLineColor(colors);
    EXPECT_EQ(colors[4], 0);
    EXPECT_EQ(colors[8], 16777215);
    EXPECT_EQ(colors[1], 255);

    colors[9] = 0x00FF00;
    ini.SaveLineColor(colors);
    EXPECT_EQ(stored(QStringLiteral("CanvasOption"), QStringLiteral("LineColor9")), QStringLiteral("65280"));
    LineColorArray back{};
    ini.LoadLineColor(back);
    EXPECT_EQ(back, colors);
}

TEST_F(INIFileTest, BooleanKeysAreTrueOnlyForOneButTheFontFlagsForAnyNonZero)
{
    put(QStringLiteral("Insatu"), QStringLiteral("Grid"), QStringLiteral("2"));
    put(QStringLiteral("Insatu"), QStringLiteral("PrintPage"), QStringLiteral("2"));
    put(QStringLiteral("CanvasOption"), QStringLiteral("FontBold"), QStringLiteral("2"));
    const clsINIFile ini;
    EXPECT_FALSE(ini.PrintGrid());
    EXPECT_FALSE(ini.PrintPage());
    QFont font;
    ini.LoadCanvasFont(font);
    EXPECT_TRUE(font.bold());

    ini.setPrintGrid(true);
    ini.setPrintPage(false);
    EXPECT_EQ(stored(QStringLiteral("Insatu"), QStringLiteral("Grid")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("Insatu"), QStringLiteral("PrintPage")), QStringLiteral("0"));
}

// Catches a print dialog that fails on a hand-edited margin: out of the
// 16-bit range, a value reads as the key's default.
TEST_F(INIFileTest, ASixteenBitValueOutOfRangeReadsAsTheKeysDefault)
{
    put(QStringLiteral("Insatu"), QStringLiteral("Margin1"), QStringLiteral("40000"));
    put(QStringLiteral("Insatu"), QStringLiteral("Margin2"), QStringLiteral("-32769"));
    put(QStringLiteral("Insatu"), QStringLiteral("Margin3"), QStringLiteral("32767"));
    put(QStringLiteral("Insatu"), QStringLiteral("OrientationID"), QStringLiteral("70000"));
    const clsINIFile ini;
    EXPECT_EQ(ini.Margin(1), 21);
    EXPECT_EQ(ini.Margin(2), 12);
    EXPECT_EQ(ini.Margin(3), 32767);
    EXPECT_EQ(ini.OrientationID(), 1);
}

// Catches a hand-edited or damaged number that stops whoever reads it with
// an overflow (the start-up reads the colours, the font and the main
// window's place, so the program could not start), or that wraps round into
// some other setting. Such a number reads as the key's default, without a
// word; ordinary values still read as they are.
TEST_F(INIFileTest, ANumberNoSettingCanHoldReadsAsTheKeysDefault)
{
    const QString canvas = QStringLiteral("CanvasOption");
    const struct
    {
        const char *name;
        QString section, key, value;
        std::function<QString(const clsINIFile &)> read;
        QString expected;
    } cases[] = {
        {"a colour beyond 32 bits", canvas, QStringLiteral("LineColor1"), QStringLiteral("99999999999"),
         [](const clsINIFile &ini) { LineColorArray c{}; ini.LoadLineColor(c); return QString::number(c[1]); },
         QStringLiteral("0")},
        {"a colour beyond the double range", canvas, QStringLiteral("LineColor8"), QStringLiteral("1e999"),
         [](const clsINIFile &ini) { LineColorArray c{}; ini.LoadLineColor(c); return QString::number(c[8]); },
         QStringLiteral("16777215")},
        {"a hexadecimal colour beyond 32 bits", canvas, QStringLiteral("LineColor9"), QStringLiteral("&H1FFFFFFFF"),
         [](const clsINIFile &ini) { LineColorArray c{}; ini.LoadLineColor(c); return QString::number(c[9]); },
         QStringLiteral("16711680")},
        {"an ordinary colour", canvas, QStringLiteral("LineColor2"), QStringLiteral("255"),
         [](const clsINIFile &ini) { LineColorArray c{}; ini.LoadLineColor(c); return QString::number(c[2]); },
         QStringLiteral("255")},
        {"a font size beyond the double range", canvas, QStringLiteral("FontSize"), QStringLiteral("1e999"),
         [](const clsINIFile &ini) { QFont f; ini.LoadCanvasFont(f); return QString::number(f.pointSizeF()); },
         QStringLiteral("9")},
        {"a font size no font has", canvas, QStringLiteral("FontSize"), QStringLiteral("99999999999"),
         [](const clsINIFile &ini) { QFont f; ini.LoadCanvasFont(f); return QString::number(f.pointSizeF()); },
         QStringLiteral("9")},
        {"a font size of nothing", canvas, QStringLiteral("FontSize"), QStringLiteral("0"),
         [](const clsINIFile &ini) { QFont f; ini.LoadCanvasFont(f); return QString::number(f.pointSizeF()); },
         QStringLiteral("9")},
        {"an ordinary font size", canvas, QStringLiteral("FontSize"), QStringLiteral("10.5"),
         [](const clsINIFile &ini) { QFont f; ini.LoadCanvasFont(f); return QString::number(f.pointSizeF()); },
         QStringLiteral("10.5")},
        {"a flag beyond 32 bits that would wrap to 1", canvas, QStringLiteral("FontBold"),
         QStringLiteral("4294967297"),
         [](const clsINIFile &ini) { QFont f; ini.LoadCanvasFont(f); return QString::number(f.bold()); },
         QStringLiteral("0")},
        {"a grid count beyond 32 bits", canvas, QStringLiteral("GridLineCnt"), QStringLiteral("-99999999999"),
         [](const clsINIFile &ini) { return QString::number(ini.GridLineCnt()); }, QStringLiteral("75")},
        {"the lowest 32-bit grid count", canvas, QStringLiteral("GridLineCnt"), QStringLiteral("-2147483648"),
         [](const clsINIFile &ini) { return QString::number(ini.GridLineCnt()); }, QStringLiteral("-2147483648")},
        {"a margin beyond 32 bits that would wrap into range", QStringLiteral("Insatu"), QStringLiteral("Margin1"),
         QStringLiteral("4294967306"), [](const clsINIFile &ini) { return QString::number(ini.Margin(1)); },
         QStringLiteral("21")},
        {"an input type beyond 32 bits that would wrap to 2", QStringLiteral("Main"),
         QStringLiteral("BukkenEditTypeID"), QStringLiteral("4294967298"),
         [](const clsINIFile &ini) { return QString::number(ini.BukkenEditTypeID()); }, QStringLiteral("1")},
    };
    modCanvas::GridLineCntMax = 150;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        put(c.section, c.key, c.value);
        EXPECT_EQ(c.read(clsINIFile()), c.expected);
    }
}

// Catches a window that cannot open (an overflow), is put far off every
// screen, or shrinks to a strip of its title and menus (an empty value, a
// field that holds no number, a size of nothing) by a placement no window
// can have; such a placement leaves the window where it is, as a missing one
// does.
TEST_F(INIFileTest, APlacementNoWindowCanHaveLeavesTheWindowWhereItIs)
{
    const QString values[] = {
        QStringLiteral("99999999999,20,300,200,0"),
        QStringLiteral("1e999,20,300,200,0"),
        QStringLiteral("10,20,300,1e999,0"),
        QStringLiteral("10,20,300,200,99999999999"),
        QStringLiteral("2147483647,0,2147483647,200,0"),
        QString(),
        QStringLiteral("NaN"),
        QStringLiteral("NaN,NaN,NaN,NaN,0"),
        QStringLiteral("10,20,NaN,200,0"),
        QStringLiteral("0x7FFFFFFFFFF,0x7FFFFFFFFFF,0x7FFFFFFFFFF,0x7FFFFFFFFFF,0"),
        QStringLiteral("10,20,0,0,0"),
        QStringLiteral("10,20,-300,200,0"),
        QStringLiteral("15,25"),
    };
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        put(QStringLiteral("Keitou"), QStringLiteral("Window"), value);
        QMainWindow w;
        w.setObjectName(QStringLiteral("frmKeitou"));
        w.setGeometry(70, 80, 300, 200);
        clsINIFile().LoadWindowPosition(&w, false);
        EXPECT_EQ(w.geometry(), QRect(70, 80, 300, 200));
        EXPECT_EQ(w.windowState(), Qt::WindowNoState);
    }
}

// A path reads back whole (clsINIFilePathTest); other text keeps the first
// 255 bytes it always had.
TEST_F(INIFileTest, ALongTextThatIsNoPathReadsBackAsItsFirst255Bytes)
{
    const QString longName = QString(150, QChar(u'長'));
    clsINIFile().setMakerName(longName);
    const QString back = clsINIFile().MakerName();
    EXPECT_EQ(back.size(), 127);
    EXPECT_EQ(modPublic::AnsiLenB(back), 254);
    EXPECT_TRUE(longName.startsWith(back));
}

TEST_F(INIFileTest, IndexedKeysAndIntegersAreWrittenAsPlainDecimalText)
{
    const clsINIFile ini;
    ini.setFileHistry(3, QStringLiteral("/p/a.zel"));
    ini.setMargin(2, -5);
    ini.setPrintDate(1, QStringLiteral("2026"));
    ini.setBukkenEditTypeID(2);
    ini.setGridLineCnt(120);
    EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("FileHistry3")), QStringLiteral("/p/a.zel"));
    EXPECT_EQ(stored(QStringLiteral("Insatu"), QStringLiteral("Margin2")), QStringLiteral("-5"));
    EXPECT_EQ(stored(QStringLiteral("Insatu"), QStringLiteral("Date1")), QStringLiteral("2026"));
    EXPECT_EQ(ini.BukkenEditTypeID(), 2);
    EXPECT_EQ(ini.GridLineCnt(), 120);
}

// Without this, a write accessor of the print defaults or of the text-file
// folder could write under another section or key than its read accessor
// reads: each value lands under its own key and reads back.
TEST_F(INIFileTest, PrintDefaultsAndTheTextFolderAreWrittenUnderTheKeysTheyAreReadFrom)
{
    const clsINIFile ini;
    ini.setPaperSizeID(9);
    ini.setOrientationID(2);
    ini.setPrintFontName(QStringLiteral("ＭＳ 明朝"));
    ini.setTextFileFolder(QStringLiteral("/home/u/テキスト/"));
    EXPECT_EQ(stored(QStringLiteral("Insatu"), QStringLiteral("PaperSizeID")), QStringLiteral("9"));
    EXPECT_EQ(stored(QStringLiteral("Insatu"), QStringLiteral("OrientationID")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("Insatu"), QStringLiteral("FontName")), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("TextFileFolder")), QStringLiteral("/home/u/テキスト/"));
    EXPECT_EQ(ini.PaperSizeID(), 9);
    EXPECT_EQ(ini.OrientationID(), 2);
    EXPECT_EQ(ini.PrintFontName(), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(ini.TextFileFolder(), QStringLiteral("/home/u/テキスト/"));
}

TEST_F(INIFileTest, TheCanvasFontSizeIsWrittenWithoutTrailingZeros)
{
    const clsINIFile ini;
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSizeF(10.5);
    font.setItalic(true);
    ini.SaveCanvasFont(font);
    EXPECT_EQ(stored(QStringLiteral("CanvasOption"), QStringLiteral("FontSize")), QStringLiteral("10.5"));
    EXPECT_EQ(stored(QStringLiteral("CanvasOption"), QStringLiteral("FontItalic")), QStringLiteral("1"));
    font.setPointSizeF(9);
    ini.SaveCanvasFont(font);
    EXPECT_EQ(stored(QStringLiteral("CanvasOption"), QStringLiteral("FontSize")), QStringLiteral("9"));
    QFont back;
    ini.LoadCanvasFont(back);
    EXPECT_EQ(back.family(), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(back.pointSizeF(), 9);
    EXPECT_TRUE(back.italic());
}

TEST_F(INIFileTest, PictureFoldersComeFromTheInstallationHiveWithAClosingSlash)
{
    win32::setHivePath(win32::HKEY_LOCAL_MACHINE, folder + QStringLiteral("machine.reg"));
    ASSERT_TRUE(win32::RegSetValue(
        win32::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Vorlan\\Zel\\3.2\\Setup"),
        QStringLiteral("Picture1Folder"), win32::RegValue::string(QStringLiteral("/opt/zel/figures"))));
    const clsINIFile ini;
    EXPECT_EQ(ini.Picture1Folder(), QStringLiteral("/opt/zel/figures/"));
    EXPECT_EQ(ini.Picture2Folder(), QStringLiteral("/"));
    win32::setHivePath(win32::HKEY_LOCAL_MACHINE, {});
}

// Window placements: the section is the window's name without "frm".
TEST_F(INIFileTest, ASavedPlacementComesBackInTheWindowsOwnSection)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMain"));
    main.setGeometry(40, 50, 640, 480);
    const clsINIFile ini;
    ini.SaveWindowPosition(&main);
    EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("Window")), QStringLiteral("40,50,640,480,0"));

    QMainWindow again;
    again.setObjectName(QStringLiteral("frmMain"));
    again.setGeometry(0, 0, 100, 100);
    ini.LoadWindowPosition(&again, true);
    EXPECT_EQ(again.geometry(), QRect(40, 50, 640, 480));
}

// Without this, a dialog moved down by its title bar and right by its
// border at every opening (the inner corner was stored and restored as the
// outer one) until it stuck at the bottom of the screen.
TEST_F(INIFileTest, AWindowShownAndClosedTenTimesStaysWhereItWas)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmKyokubuTeikouSettei"));
    dialog.setFixedSize(400, 300);
    QMainWindow main;
    main.setObjectName(QStringLiteral("frmCanvasMain"));
    main.resize(500, 400);
    for (QWidget *window : {static_cast<QWidget *>(&dialog), static_cast<QWidget *>(&main)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->move(120, 90);
        window->show();
        QCoreApplication::processEvents();
        // The platform draws a frame, so inner and outer corners differ.
        ASSERT_NE(window->geometry().topLeft(), window->pos());
        const QRect start(window->pos(), window->size());
        const clsINIFile ini;
        for (int opening = 0; opening < 10; ++opening) {
            ini.SaveWindowPosition(window);
            window->hide();
            window->move(0, 0);
            ini.LoadWindowPosition(window, false);
            window->show();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(QRect(window->pos(), window->size()), start);
        window->hide();
    }
}

TEST_F(INIFileTest, AMissingPlacementLeavesTheWindowWhereItIs)
{
    QMainWindow w;
    w.setObjectName(QStringLiteral("frmKeitou"));
    w.setGeometry(70, 80, 300, 200);
    clsINIFile().LoadWindowPosition(&w, false);
    EXPECT_EQ(w.geometry(), QRect(70, 80, 300, 200));
}

TEST_F(INIFileTest, AFixedSizeDialogIsOnlyMovedAndAMissingStateReadsAsNormal)
{
    put(QStringLiteral("Insatu"), QStringLiteral("Window"), QStringLiteral("10,20,300,200,2"));
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmInsatu"));
    dialog.setFixedSize(250, 150);
    clsINIFile().LoadWindowPosition(&dialog, false);
    EXPECT_EQ(dialog.geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(dialog.size(), QSize(250, 150));
    EXPECT_FALSE(dialog.isMaximized());

    put(QStringLiteral("KikiEdit"), QStringLiteral("Window"), QStringLiteral("15,25,300,200"));
    QMainWindow w;
    w.setObjectName(QStringLiteral("frmKikiEdit"));
    w.setMinimumSize(0, 0);
    clsINIFile().LoadWindowPosition(&w, false);
    EXPECT_EQ(w.geometry(), QRect(15, 25, 300, 200));
    EXPECT_EQ(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
}

// Without this, a stored size far beyond the screen (any size Qt takes, as
// from a larger screen or a hand-edited file) opened the window that large:
// the main window took memory without end before it showed. A sizable window
// comes no larger than the work area, frame included, in any state; a
// fixed dialog keeps its own size.
TEST_F(INIFileTest, AStoredSizeBeyondTheScreenIsLimitedToTheWorkArea)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char *state : {"0", "2"}) {
        SCOPED_TRACE(state);
        put(QStringLiteral("Keitou"), QStringLiteral("Window"), QStringLiteral("0,0,20000,20000,") + QString::fromLatin1(state));
        QMainWindow w;
        w.setObjectName(QStringLiteral("frmKeitou"));
        clsINIFile().LoadWindowPosition(&w, false);
        const QSize normal = w.windowState() & Qt::WindowMaximized ? w.normalGeometry().size() : w.size();
        EXPECT_LE(normal.width(), work.width());
        EXPECT_LE(normal.height(), work.height());
        EXPECT_GT(normal.width(), work.width() / 2);
    }
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmKeitou"));
    dialog.setFixedSize(250, 150);
    clsINIFile().LoadWindowPosition(&dialog, false);
    EXPECT_EQ(dialog.size(), QSize(250, 150));
}

// Catches a main window that comes back minimised, out of the user's reach.
TEST_F(INIFileTest, AStoredStateIsRestoredAndMinimisedBecomesNormalWhereAsked)
{
    put(QStringLiteral("Main"), QStringLiteral("Window"), QStringLiteral("10,20,300,200,1"));
    put(QStringLiteral("CanvasTool"), QStringLiteral("Window"), QStringLiteral("10,20,300,200,1"));
    put(QStringLiteral("CanvasMain"), QStringLiteral("Window"), QStringLiteral("10,20,300,200,2"));
    QMainWindow main, tool, canvas;
    main.setObjectName(QStringLiteral("frmMain"));
    tool.setObjectName(QStringLiteral("frmCanvasTool"));
    canvas.setObjectName(QStringLiteral("frmCanvasMain"));
    const clsINIFile ini;
    ini.LoadWindowPosition(&main, true);
    ini.LoadWindowPosition(&tool, false);
    ini.LoadWindowPosition(&canvas, true);
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(tool.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(canvas.windowState() & Qt::WindowMaximized);
}

} // namespace

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Catches a group that writes early (each write its own rewrite), loses a
// write, lets a read miss a key it holds, ends a nested group's writes at the
// inner end, or holds back a working-database record, whose setter must tell
// whether it was stored.
TEST_F(INIFileTest, AWriteGroupMakesItsWritesInOneRewriteAndReadsSeeThem)
{
    put(QStringLiteral("Main"), QStringLiteral("MakerName"), QStringLiteral("old"));
    put(QStringLiteral("Main"), QStringLiteral("FileHistry1"), QStringLiteral("/p/old.zel"));
    const QByteArray before = fileBytes(path);
    {
        clsINIFile::WriteGroup group;
        clsINIFile().setMakerName(QString());
        clsINIFile().setFileHistry(2, QString());
        {
            const clsINIFile::WriteGroup inner;
            clsINIFile().setMakerName(QStringLiteral("new"));
            clsINIFile().setPrintGrid(true);
        }
        clsINIFile().setFileHistry(2, QStringLiteral("/p/new.zel"));
        EXPECT_EQ(fileBytes(path), before) << "written before the group ended";

        // A key the group does not hold is read from the file as it is.
        EXPECT_EQ(clsINIFile().FileHistry(1), QStringLiteral("/p/old.zel"));
        EXPECT_EQ(fileBytes(path), before);
        // A key it holds reads as last written, and also an integer key.
        EXPECT_EQ(clsINIFile().FileHistry(2), QStringLiteral("/p/new.zel"));
        EXPECT_TRUE(clsINIFile().PrintGrid());
        clsINIFile().setFileHistry(1, QStringLiteral("/p/new.zel"));
        EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("FileHistry1")), QStringLiteral("/p/old.zel"));

        // A record is written at once, after the writes kept before it.
        clsINIFile().setMakerName(QStringLiteral("kept"));
        clsINIFile().setDocumentTempFileName(QStringLiteral("/tmp/ZEL2.tmp"));
        EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("DocumentTempFileName")),
                  QStringLiteral("/tmp/ZEL2.tmp"));
        EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("MakerName")), QStringLiteral("kept"));
        clsINIFile().setMakerName(QStringLiteral("last"));
        EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("MakerName")), QStringLiteral("kept"));
    }
    EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("MakerName")), QStringLiteral("last"));
    EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("FileHistry1")), QStringLiteral("/p/new.zel"));
    EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("FileHistry2")), QStringLiteral("/p/new.zel"));
    EXPECT_EQ(stored(QStringLiteral("Insatu"), QStringLiteral("Grid")), QStringLiteral("1"));

    // Without a group each write is made at once.
    clsINIFile().setFileHistry(3, QStringLiteral("/p/b.zel"));
    EXPECT_EQ(stored(QStringLiteral("Main"), QStringLiteral("FileHistry3")), QStringLiteral("/p/b.zel"));
}
