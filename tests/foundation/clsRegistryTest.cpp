// The registry object: key paths under company, product and version, typed
// reads with their defaults, key trees deleted and walked, folder helpers.
#include "foundation/clsRegistry.h"
#include "platform/VbError.h"
#include "platform/win32/Files.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

using namespace win32;

namespace {

// The two hives are set to files in a temporary folder made in SetUp, so an entry one test writes
// is not there for the next. File names are appended to the folder directly, so its path has to
// end with a slash.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("reg"));
        // The hive paths are set per root key and not on reg, so they hold for every registry call
        // in the process. They must stand before the first read or write, and TearDown has to take
        // them back.
        setHivePath(HKEY_CURRENT_USER, folder + QStringLiteral("user.reg"));
        setHivePath(HKEY_LOCAL_MACHINE, folder + QStringLiteral("machine.reg"));
        // The company is not set here, yet the expected paths contain one, so it comes from
        // clsRegistry itself. The helper raw() spells out the same product and version; a change
        // here has to be made there too.
        reg.setProduct(QStringLiteral("Zel"));
        reg.setVersion(QStringLiteral("3.2"));
    }
    void TearDown() override
    {
        setHivePath(HKEY_CURRENT_USER, {});
        setHivePath(HKEY_LOCAL_MACHINE, {});
    }
    // A value written below the version key behind the object's back.
    void raw(const QString &key, const QString &name, const RegValue &value)
    {
        // The path is a literal and not built with GetKeyPath, so a wrong path in the object shows
        // up as a missing value instead of cancelling itself out. A failed ASSERT leaves only this
        // helper; the test that called it goes on.
        ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Vorlan\\Zel\\3.2\\") + key, name,
                                value));
    }

    QString folder;
    clsRegistry reg;
};

TEST_F(RegistryTest, KeyPathsFollowTheModeAndIgnoreEmptyNames)
{
    const QString tf = QStringLiteral("TemporaryFiles");
    // The last argument chooses the path: 0 puts in the version that was set, 1 puts
    // "CurrentVersion" in its place, and 2 gives the name back with nothing before it.
    EXPECT_EQ(reg.GetKeyPath(tf, 0), QStringLiteral("Software\\Vorlan\\Zel\\3.2\\TemporaryFiles"));
    EXPECT_EQ(reg.GetKeyPath(tf, 1), QStringLiteral("Software\\Vorlan\\Zel\\CurrentVersion\\TemporaryFiles"));
    EXPECT_EQ(reg.GetKeyPath(tf, 2), tf);

    // Empty texts must not reach the path, where they would leave doubled backslashes; company,
    // product and version keep their former values. Section, by contrast, may be empty.
    reg.setCompany(QString());
    reg.setProduct(QString());
    reg.setVersion(QString());
    reg.setSection(QString());
    EXPECT_EQ(reg.GetKeyPath(tf, 0), QStringLiteral("Software\\Vorlan\\Zel\\3.2\\TemporaryFiles"));
    EXPECT_EQ(reg.Section(), QString());
}

// Catches a reader that hands back data of a type it does not understand, or
// the default where an empty text is stored.
TEST_F(RegistryTest, GetRegStringReadsTextAndNumbersAndGivesTheDefaultOtherwise)
{
    raw(QStringLiteral("K"), QStringLiteral("sz"), RegValue::string(QStringLiteral("値")));
    raw(QStringLiteral("K"), QStringLiteral("empty"), RegValue::string(QString()));
    // The stored text has five characters with a NUL in the middle. Reading stops at the NUL, so
    // "ab" comes back and "cd" is dropped.
    raw(QStringLiteral("K"), QStringLiteral("nul"),
        RegValue::string(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")));
    // All 32 bits are set in this number. It has to read as the signed "-1" and not as
    // "4294967295".
    raw(QStringLiteral("K"), QStringLiteral("minus"), RegValue::dword(-1));
    raw(QStringLiteral("K"), QStringLiteral("expand"),
        RegValue::string(QStringLiteral("%X%"), REG_EXPAND_SZ));
    raw(QStringLiteral("K"), QStringLiteral("multi"), RegValue::string(QStringLiteral("a"), REG_MULTI_SZ));
    raw(QStringLiteral("K"), QStringLiteral("bin"), RegValue::binary("ab"));
    // A default that is not empty lets the checks tell a stored empty text from a value that could
    // not be read.
    const QString d = QStringLiteral("default");
    const auto read = [&](const char *name) {
        return reg.GetRegString(HKEY_CURRENT_USER, QStringLiteral("K"), QString::fromLatin1(name), d, 0);
    };
    EXPECT_EQ(read("sz"), QStringLiteral("値"));
    EXPECT_EQ(read("empty"), QString());
    EXPECT_EQ(read("nul"), QStringLiteral("ab"));
    EXPECT_EQ(read("minus"), QStringLiteral("-1"));
    // This value and the next two exist, but are neither plain text nor a number, so the reader
    // treats them like a missing one: "%X%" is neither expanded nor returned raw.
    EXPECT_EQ(read("expand"), d);
    EXPECT_EQ(read("multi"), d);
    EXPECT_EQ(read("bin"), d);
    EXPECT_EQ(read("missing"), d);
    // A missing key counts the same as a missing value below an existing key: the default, and no
    // error.
    EXPECT_EQ(reg.GetRegString(HKEY_CURRENT_USER, QStringLiteral("NoKey"), QStringLiteral("sz"), d, 0), d);
}

TEST_F(RegistryTest, GetRegLongReadsTheLeadingNumberOfTextValues)
{
    raw(QStringLiteral("K"), QStringLiteral("twelve"), RegValue::string(QStringLiteral("12")));
    raw(QStringLiteral("K"), QStringLiteral("half"), RegValue::string(QStringLiteral("2.5")));
    raw(QStringLiteral("K"), QStringLiteral("word"), RegValue::string(QStringLiteral("abc")));
    raw(QStringLiteral("K"), QStringLiteral("huge"), RegValue::string(QStringLiteral("99999999999")));
    const QString k = QStringLiteral("K");
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("twelve"), 7, 0), 12);
    // Both dropping the fraction and rounding half to even turn 2.5 into 2; a result of 3 would be
    // wrong.
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("half"), 7, 0), 2);
    // The default 7 is for a missing value only. Text that is there but does not start with a
    // number reads as 0.
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("word"), 7, 0), 0);
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("missing"), 7, 0), 7);
    // 99999999999 lies beyond the 32-bit limit of 2147483647. It raises an error rather than
    // wrapping round or quietly giving the default.
    EXPECT_THROW(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("huge"), 7, 0), VbError);
}

TEST_F(RegistryTest, WritesCreateTheKeyPathAndRoundTrip)
{
    // None of the three levels exists yet, so the first write has to create the whole path before
    // it can store its value.
    const QString k = QStringLiteral("A\\B\\C");
    EXPECT_TRUE(reg.SaveRegString(HKEY_CURRENT_USER, k, QStringLiteral("s"), QString(), 0));
    EXPECT_TRUE(reg.SaveRegLong(HKEY_CURRENT_USER, k, QStringLiteral("n"), -42, 0));
    EXPECT_TRUE(reg.SaveRegBinary(HKEY_CURRENT_USER, k, QStringLiteral("b"), QStringLiteral("漢a"), 0));
    // The default "x" differs from what was stored, so an empty result can only come from the
    // registry.
    EXPECT_EQ(reg.GetRegString(HKEY_CURRENT_USER, k, QStringLiteral("s"), QStringLiteral("x"), 0), QString());
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("n"), 0, 0), -42);
    EXPECT_EQ(reg.GetRegBinary(HKEY_CURRENT_USER, k, QStringLiteral("b"), {}, 0), QStringLiteral("漢a"));
    // The binary value holds Shift-JIS bytes, not UTF-16: the kanji takes the two bytes 8A BF and
    // the letter takes one. The literal is split because "\xbfa" would be read as a single hex
    // escape.
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, reg.GetKeyPath(k, 0), QStringLiteral("b"))->data,
              QByteArray("\x8a\xbf"
                         "a"));
    EXPECT_TRUE(reg.DeleteRegValue(HKEY_CURRENT_USER, k, QStringLiteral("s"), 0));
    // The second removal finds nothing and reports false, so callers can tell "removed" from "was
    // not there".
    EXPECT_FALSE(reg.DeleteRegValue(HKEY_CURRENT_USER, k, QStringLiteral("s"), 0));
}

TEST_F(RegistryTest, DeleteRegKeyRemovesAWholeTreeAndFailsOnAMissingKey)
{
    // T has subkeys that have subkeys of their own, so the removal must go down more than one
    // level before T itself can go.
    raw(QStringLiteral("T\\1\\x"), QStringLiteral("v"), RegValue::dword(1));
    raw(QStringLiteral("T\\1\\y"), QStringLiteral("v"), RegValue::dword(1));
    raw(QStringLiteral("T\\2"), QStringLiteral("v"), RegValue::dword(1));
    EXPECT_TRUE(reg.DeleteRegKey(HKEY_CURRENT_USER, QStringLiteral("T"), 0));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, reg.GetKeyPath(QStringLiteral("T"), 0)));
    EXPECT_FALSE(reg.DeleteRegKey(HKEY_CURRENT_USER, QStringLiteral("T"), 0));
}

// Without this, removing the version's key could take the product's other
// versions with it, or removing the product's key the company's other
// products; each removes its own level and fails when that is gone.
TEST_F(RegistryTest, DeletingTheCompanyProductOrVersionKeyRemovesThatLevelOnly)
{
    const QString company = QStringLiteral("Software\\Vorlan");
    const QString product = company + QStringLiteral("\\Zel");
    const QString version = product + QStringLiteral("\\3.2");
    const QString otherVersion = product + QStringLiteral("\\3.1");
    const QString otherProduct = company + QStringLiteral("\\Other");
    // Each row pairs a removal method with the neighbours that must survive it. The methods take
    // only the root key, since company, product and version come from the object.
    const struct
    {
        const char *name;
        bool (clsRegistry::*remove)(uint32_t);
        bool otherVersionStays;
        bool otherProductStays;
    } cases[] = {
        {"version", &clsRegistry::DeleteVersionKey, true, true},
        {"product", &clsRegistry::DeleteProductKey, false, true},
        {"company", &clsRegistry::DeleteCompanyKey, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are written again for each row, because the row before has removed some or all
        // of them. The version key is made through its subkey "Main", so it is never without a
        // child when it is removed.
        for (const QString &key : {version + QStringLiteral("\\Main"), otherVersion, otherProduct})
            ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("v"), RegValue::dword(1)));
        EXPECT_TRUE((reg.*c.remove)(HKEY_CURRENT_USER));
        // The version key lies below all three levels, so it is gone whichever method ran; only
        // the two neighbours tell the rows apart.
        EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, version));
        EXPECT_EQ(RegKeyExists(HKEY_CURRENT_USER, otherVersion), c.otherVersionStays);
        EXPECT_EQ(RegKeyExists(HKEY_CURRENT_USER, otherProduct), c.otherProductStays);
        EXPECT_FALSE((reg.*c.remove)(HKEY_CURRENT_USER)) << "the key is gone";
    }
}

// Without this, a window's flag or byte string could come back changed: a
// flag is kept as the number 1 or 0, read true when not 0, and a missing
// one gives the default; a byte string keeps its Japanese characters.
TEST_F(RegistryTest, AWindowsFlagsAndByteStringsRoundTripWithTheirDefaults)
{
    QDialog window;
    window.setObjectName(QStringLiteral("frmTest"));
    const QString key = QStringLiteral("Test");
    // With nothing stored, the same flag is asked for with both defaults. A reader that gave a
    // fixed answer would pass only one of the two.
    EXPECT_TRUE(reg.GetFormSettingBool(&window, QStringLiteral("Flag"), true, true, key));
    EXPECT_FALSE(reg.GetFormSettingBool(&window, QStringLiteral("Flag"), false, true, key));
    EXPECT_EQ(reg.GetFormSettingBinary(&window, QStringLiteral("Bytes"), QStringLiteral("既定"), true, key),
              QStringLiteral("既定"));

    reg.SaveFormSettingBool(&window, QStringLiteral("Flag"), true, true, key);
    reg.SaveFormSettingBinary(&window, QStringLiteral("Bytes"), QStringLiteral("漢a"), true, key);
    // From here on the default is the opposite of the stored flag, so falling back to the default
    // cannot look like a successful read.
    EXPECT_TRUE(reg.GetFormSettingBool(&window, QStringLiteral("Flag"), false, true, key));
    // Reading the flag as a number shows its stored form: true is 1, not the -1 that Visual Basic
    // uses for True.
    EXPECT_EQ(reg.GetFormSettingLong(&window, QStringLiteral("Flag"), 7, true, key), 1);
    EXPECT_EQ(reg.GetFormSettingBinary(&window, QStringLiteral("Bytes"), QString(), true, key),
              QStringLiteral("漢a"));

    reg.SaveFormSettingBool(&window, QStringLiteral("Flag"), false, true, key);
    EXPECT_FALSE(reg.GetFormSettingBool(&window, QStringLiteral("Flag"), true, true, key));
    // Any number but 0 counts as true, so a stored -3 must read as true even against a default of
    // false.
    reg.SaveFormSettingLong(&window, QStringLiteral("Flag"), -3, true, key);
    EXPECT_TRUE(reg.GetFormSettingBool(&window, QStringLiteral("Flag"), false, true, key));
}

TEST_F(RegistryTest, EnumRegSubKeyWalksOnceAndStaysEmptyAfterTheEnd)
{
    raw(QStringLiteral("E\\1"), QStringLiteral("v"), RegValue::dword(1));
    raw(QStringLiteral("E\\2"), QStringLiteral("v"), RegValue::dword(1));
    QStringList names;
    // The first call names the key and starts the walk; the calls with an empty key continue it
    // from a position the object keeps between calls. An empty name marks the end.
    for (QString n = reg.EnumRegSubKey(HKEY_CURRENT_USER, QStringLiteral("E"), 0); !n.isEmpty();
         n = reg.EnumRegSubKey(HKEY_CURRENT_USER, {}, 0))
        names.append(n);
    EXPECT_EQ(names, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Asking again after the end must neither start over nor fail; a caller that did not stop at
    // the first empty name would otherwise see the subkeys twice.
    EXPECT_EQ(reg.EnumRegSubKey(HKEY_CURRENT_USER, {}, 0), QString());
    EXPECT_EQ(reg.EnumRegSubKey(HKEY_CURRENT_USER, QStringLiteral("Missing"), 0), QString());
}

TEST_F(RegistryTest, FileHistryIsKeptWithoutGaps)
{
    reg.SaveFileHistry(
        {QStringLiteral("/a.zel"), QStringLiteral("/b.zel"), QString(), QStringLiteral("/c.zel")}, 4);
    QStringList list;
    // Loading ends at the first empty entry. The third of the four is empty, so the count is 2 and
    // "/c.zel" behind the gap does not come back.
    EXPECT_EQ(reg.LoadFileHistry(list), 2);
    EXPECT_EQ(list, (QStringList{QStringLiteral("/a.zel"), QStringLiteral("/b.zel")}));
    reg.SaveFileHistry({QStringLiteral("/z.zel")}, 1);
    // One entry is saved over a longer history. If the old second entry "/b.zel" stayed in the
    // registry, loading would run on into it and return 2.
    EXPECT_EQ(reg.LoadFileHistry(list), 1);
}

// A window's placement in the registry under the window's name.
class RegistryPlacement : public RegistryTest
{
protected:
    // The setting is read through the plain text reader and not the form functions, which shows
    // where they store it: below "System", under the window's name without its "frm".
    QString stored(const QString &key, const QString &value)
    {
        return reg.GetRegString(HKEY_CURRENT_USER, QStringLiteral("System\\") + key, value);
    }
};

// Without this, a dialog crept by its frame at every opening, or a
// placement stored on a screen that has gone kept the window out of reach.
TEST_F(RegistryPlacement, APlacementRoundTripsWithoutDriftAndComesBackOntoTheScreen)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmKeitou"));
    dialog.resize(400, 300);
    dialog.move(130, 100);
    dialog.show();
    QCoreApplication::processEvents();
    // pos() is the corner of the frame while size() leaves the frame out. Mixing up the two kinds
    // of coordinates while saving or loading would move the window by the frame's width.
    const QRect start(dialog.pos(), dialog.size());
    // Ten openings add up a shift of even one pixel, and the comparison afterwards is exact.
    for (int opening = 0; opening < 10; ++opening) {
        reg.SaveFormPlacement(&dialog, QString(), false);
        dialog.hide();
        // The hidden dialog gets a wrong place and size, so the starting placement can only come
        // back through LoadFormPlacement.
        dialog.setGeometry(0, 0, 100, 100);
        // The cast gives the absent owner the type of a widget pointer, which a bare nullptr does
        // not carry.
        reg.LoadFormPlacement(&dialog, QString(), static_cast<QWidget *>(nullptr), false);
        dialog.show();
        // Pending window events are handled before the next round saves, so that the position it
        // reads is the one after showing.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QRect(dialog.pos(), dialog.size()), start);
    EXPECT_FALSE(stored(QStringLiteral("Keitou"), QStringLiteral("Window")).isEmpty());

    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored text holds left, top, width, height and window state. This one lies far beyond
    // the left and top edges, the next one beyond the right and bottom.
    reg.SaveFormSetting(&dialog, QStringLiteral("Window"), QStringLiteral("-5000,-4000,400,300,0"), true, {});
    reg.LoadFormPlacement(&dialog, QString(), static_cast<QWidget *>(nullptr), false);
    // The frame is checked and not just the inner area, so the title bar has to be on the screen
    // too. availableGeometry leaves out panels and task bars.
    EXPECT_TRUE(work.contains(dialog.frameGeometry())) << "off every screen";
    reg.SaveFormSetting(&dialog, QStringLiteral("Window"), QStringLiteral("90000,70000,400,300,0"), true, {});
    reg.LoadFormPlacement(&dialog, QString(), static_cast<QWidget *>(nullptr), false);
    EXPECT_TRUE(work.contains(dialog.frameGeometry())) << "beyond the right and bottom";
}

// With nothing stored the window opens centred on its owner; a fixed-size
// window takes only the stored position; the key name wins over the
// window's name; a stored minimised state restores normal where asked.
TEST_F(RegistryPlacement, NothingStoredCentresOnTheOwnerAndFixedWindowsAreOnlyMoved)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(work.left() + 100, work.top() + 80, 600, 500);
    // The owner is shown before the load, so it already has its place on the screen when the
    // dialog is centred on it.
    owner.show();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmKikiEdit"));
    dialog.setFixedSize(300, 200);
    reg.LoadFormPlacement(&dialog, QString(), &owner, false);
    dialog.show();
    QCoreApplication::processEvents();
    const QPoint off = dialog.frameGeometry().center() - owner.frameGeometry().center();
    // The centre of a rectangle is rounded to whole pixels, so a distance of up to 2 in each
    // direction still counts as centred.
    EXPECT_LE(std::abs(off.x()), 2);
    EXPECT_LE(std::abs(off.y()), 2);

    // A placement no window can have (a damaged value, which stopped the
    // dialog with an overflow) counts as none stored.
    reg.SaveFormSetting(&dialog, QStringLiteral("Window"), QStringLiteral("1e999,99999999999,300,200,0"), true, {});
    // The dialog is first moved to the corner. Otherwise it would still sit centred from the first
    // load, and a load that did nothing would pass.
    dialog.move(work.topLeft());
    reg.LoadFormPlacement(&dialog, QString(), &owner, false);
    const QPoint damagedOff = dialog.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(std::abs(damagedOff.x()), 2);
    EXPECT_LE(std::abs(damagedOff.y()), 2);

    // The damaged value is still stored under the window's own name, so these numbers can only be
    // found through the key "Other". The size of 900 by 700 and the maximised state 2 must have no
    // effect on a window fixed at 300 by 200.
    reg.SaveFormSetting(&dialog, QStringLiteral("Window"), QStringLiteral("150,120,900,700,2"), true,
                        QStringLiteral("Other"));
    reg.LoadFormPlacement(&dialog, QStringLiteral("Other"), &owner, false);
    EXPECT_EQ(dialog.geometry(), QRect(150, 120, 300, 200));
    EXPECT_FALSE(dialog.isMaximized());

    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMain"));
    reg.SaveFormSetting(&main, QStringLiteral("Window"), QStringLiteral("150,120,500,400,1"), true, {});
    // The stored state 1 means minimised, and the last argument asks for a normal window instead.
    // The size is still taken over, since this window can be resized.
    reg.LoadFormPlacement(&main, QString(), static_cast<QWidget *>(nullptr), true);
    EXPECT_EQ(main.geometry().size(), QSize(500, 400));
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
}

// A grid's column widths come back as stored; a shorter stored list leaves
// the later columns as they are.
TEST_F(RegistryPlacement, ColumnWidthsRoundTripInTheirOrder)
{
    // These members are what the grid offers for saving and loading widths. Columns count from 1
    // to MaxCols, so the vector has one slot more; slot 0 has the width 0 and takes no part in the
    // stored text.
    struct Grid
    {
        std::vector<int32_t> widths{0, 1000, 2000, 3000};
        int32_t MaxCols() const { return 3; }
        // This is the upper limit for a stored width. The limit itself is accepted: 24000 is taken
        // below, 24001 is not.
        int32_t WidestColWidth() const { return 24000; }
        int32_t ColWidth(int32_t col) const { return widths[size_t(col)]; }
        void setColWidth(int32_t col, int32_t twips) { widths[size_t(col)] = twips; }
    };
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmKeitou"));
    Grid grid;
    grid.widths = {0, 1500, 2500, 700};
    reg.SaveColumnWidths(&dialog, QStringLiteral("ssKeitou"), &grid, QString());
    // The text is a list of pairs, width first and then column number: "1500,1" sets column 1 to
    // 1500. Column 0 is not written.
    EXPECT_EQ(stored(QStringLiteral("Keitou"), QStringLiteral("ssKeitou")), QStringLiteral("1500,1,2500,2,700,3"));
    Grid fresh;
    reg.LoadColumnWidths(&dialog, QStringLiteral("ssKeitou"), &fresh, QString());
    EXPECT_EQ(fresh.widths, grid.widths);

    // Blanks around the text do no harm. Its single pair changes column 1, so columns 2 and 3 keep
    // 2000 and 3000.
    reg.SaveFormSetting(&dialog, QStringLiteral("ssKeitou"), QStringLiteral(" 1200,1 "), true, {});
    Grid partial;
    reg.LoadColumnWidths(&dialog, QStringLiteral("ssKeitou"), &partial, QString());
    EXPECT_EQ(partial.widths, (std::vector<int32_t>{0, 1200, 2000, 3000}));

    // Widths no column can have (a damaged value) leave their columns as
    // they are, and convert nothing beyond 32 bits; so does a width wider
    // than a column may be on the screen, which cut to the screen hid the
    // other columns' headings.
    reg.SaveFormSetting(&dialog, QStringLiteral("ssKeitou"), QStringLiteral("99999999999,1,1e999,2,1800,3"), true,
                        {});
    // The pairs for columns 1 and 2 are dropped, leaving 1000 and 2000, but the good pair behind
    // them still sets column 3 to 1800: one bad pair does not end the reading.
    Grid damaged;
    reg.LoadColumnWidths(&dialog, QStringLiteral("ssKeitou"), &damaged, QString());
    EXPECT_EQ(damaged.widths, (std::vector<int32_t>{0, 1000, 2000, 1800}));
    reg.SaveFormSetting(&dialog, QStringLiteral("ssKeitou"), QStringLiteral("24001,1,24000,2,2147483647,3"),
                        true, {});
    // 24001 is one above the limit, so column 1 stays at 1000, while 24000 is just allowed.
    // 2147483647 still fits in 32 bits, so only the limit keeps it from column 3.
    Grid wide;
    reg.LoadColumnWidths(&dialog, QStringLiteral("ssKeitou"), &wide, QString());
    EXPECT_EQ(wide.widths, (std::vector<int32_t>{0, 1000, 24000, 3000}));
}

TEST(RegistryFolders, AddBackslashAndCreateFolderPath)
{
    EXPECT_EQ(clsRegistry::AddBackslash(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    EXPECT_EQ(clsRegistry::AddBackslash(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    // An empty path becomes "/", so a name appended to it would start at the root. In spite of its
    // name the method adds a forward slash, and only where none stands yet.
    EXPECT_EQ(clsRegistry::AddBackslash(QString()), QStringLiteral("/"));

    const QString base = testsupport::makeTempFolder(QStringLiteral("mk"));
    // Three levels are missing and the path ends with a slash; both must be accepted. The second
    // call, without the slash, meets a folder that already exists and has to leave it there.
    clsRegistry::CreateFolderPath(base + QStringLiteral("x/y/z/"));
    EXPECT_TRUE(FolderExists(base + QStringLiteral("x/y/z")));
    clsRegistry::CreateFolderPath(base + QStringLiteral("x/y/z"));
    EXPECT_TRUE(FolderExists(base + QStringLiteral("x/y/z")));

    clsRegistry reg;
    EXPECT_TRUE(reg.RefreshTempFolder().endsWith(QLatin1Char('/')));
    // The refreshed folder is returned and also kept in the object, where TempPath gives the same
    // text.
    EXPECT_EQ(reg.RefreshTempFolder(), reg.TempPath());
    // A folder number the method does not know gives an empty path and no error, so a caller has
    // to check for that before appending a name.
    EXPECT_EQ(reg.GetSpecialFolderPath(12345), QString());
}

} // namespace
