// The register of temporary files: names, creation, registry entries, the
// take-over of a crashed run's entries, and the limits of what it deletes.
#include "foundation/clsTemporaryFiles.h"
#include "foundation/clsRegistry.h"
#include "platform/VbError.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"

#include "common/ScopedEnv.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

using namespace win32;

namespace {

// The entries lie below this key as numbered subkeys, each with a "Name" and a "Type" value.
// Product and version in the path must match those given to reg in SetUp.
const QString kKey = QStringLiteral("Software\\Vorlan\\Zel\\3.2\\TemporaryFiles");

class TemporaryFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("tf"));
        setHivePath(HKEY_CURRENT_USER, folder + QStringLiteral("user.reg"));
        reg.setProduct(QStringLiteral("Zel"));
        reg.setVersion(QStringLiteral("3.2"));
        // A temporary folder of the test's own: the names a test takes there
        // must not be taken for the next test of the process.
        QDir().mkpath(folder + QStringLiteral("tmp"));
        // TMPDIR needs the path as bytes in the encoding of file names, not as UTF-16.
        const QByteArray ownTemp = QFile::encodeName(folder + QStringLiteral("tmp"));
        ::chmod(ownTemp.constData(), 0700);
        tmpdir.emplace("TMPDIR", &ownTemp);
        // This is read only after TMPDIR is set, since the result depends on it.
        temp = GetTempPath();
        // Without this check a test could go on to create and delete files in the real temporary
        // folder. It also pins the closing slash, which the tests rely on when they append names
        // to temp.
        ASSERT_EQ(temp, folder + QStringLiteral("tmp/"));
    }
    void TearDown() override
    {
        tmpdir.reset();
        setHivePath(HKEY_CURRENT_USER, {});
    }

    // An entry as a crashed run leaves it.
    void leftover(int number, const QString &path, int type)
    {
        // The number becomes the name of the subkey. Type 0 stands for a file and 1 for a folder.
        const QString key = kKey + QLatin1Char('\\') + QString::number(number);
        ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("Name"), RegValue::string(path)));
        ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("Type"), RegValue::dword(type)));
    }
    static void touch(const QString &path)
    {
        // The one byte written makes a file recognisable: if something created it anew, it would
        // be empty.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The names come from the registry itself, so they can be compared with what the object
    // believes it holds.
    QStringList registered() { return RegEnumKeys(HKEY_CURRENT_USER, kKey); }

    QString folder;
    QString temp;
    // The variable can only be set once the folder is known, so the object is made in SetUp and
    // ended in TearDown.
    std::optional<ScopedEnv> tmpdir;
    clsRegistry reg;
};

TEST_F(TemporaryFilesTest, AStartWithoutLeftoversIsEmptyAndItsTermWritesNothing)
{
    clsTemporaryFiles files;
    files.Init(&reg);
    EXPECT_EQ(files.Count(), 0);
    files.Term();
    // With no entries there is nothing to save or remove, so not even the hive file may appear.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("user.reg")));
}

// Catches a register that numbers past the leftovers (or over them), and one
// that forgets to delete what it took over.
TEST_F(TemporaryFilesTest, ACrashedRunsEntriesAreTakenOverAndTheGapsReused)
{
    const QString one = temp + QStringLiteral("crashed1.xls");
    const QString three = temp + QStringLiteral("crashed3");
    touch(one);
    QDir().mkpath(three + QStringLiteral("/inner"));
    // The left-over folder holds a folder with a file in it, so removing it has to work through
    // its whole content.
    touch(three + QStringLiteral("/inner/pic.bmp"));
    leftover(1, one, 0);
    leftover(3, three, 1);

    clsTemporaryFiles files;
    files.Init(&reg);
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.Item(1)->Name(), one);
    // Item takes the entry's number, not its position: number 3 is the second of two entries here.
    EXPECT_EQ(files.Item(3)->FileType(), 1);
    // New entries take the lowest free number: 2 fills the gap between the leftovers, and the next
    // one gets 4 because 3 is in use.
    EXPECT_EQ(files.Add(QStringLiteral("PIC"))->Key(), 2);
    EXPECT_EQ(files.Add(QStringLiteral("PIC"))->Key(), 4);
    EXPECT_EQ(registered().size(), 4);

    files.Term();
    EXPECT_FALSE(QFile::exists(one));
    EXPECT_FALSE(QFileInfo::exists(three));
    // The parent key goes together with the last entry, so the next start finds nothing to take
    // over.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kKey));
}

// Catches an entry whose key name is not its plain number ("01") staying in
// the registry for ever, to be taken over again at every start.
TEST_F(TemporaryFilesTest, ALeftoverUnderAnUnusualKeyNameIsRemovedWithItsKey)
{
    const QString file = temp + QStringLiteral("odd.tmp");
    touch(file);
    leftover(1, temp + QStringLiteral("one.tmp"), 0);
    const QString key = kKey + QStringLiteral("\\01");
    // Only the name is stored for this entry. A missing "Type" must not keep its file from being
    // deleted.
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("Name"), RegValue::string(file)));
    clsTemporaryFiles files;
    files.Init(&reg);
    EXPECT_EQ(files.Count(), 1) << "01 and 1 are one number; one entry takes it";
    EXPECT_EQ(files.Add(QStringLiteral("PIC"))->Key(), 2);
    files.Term();
    // The parent key being gone proves that the subkey "01" went as well, although the number 1
    // alone would lead to the subkey "1".
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(TemporaryFilesTest, AWantedNameIsCreatedEmptyInTheTemporaryFolderAndRegistered)
{
    clsTemporaryFiles files;
    files.Init(&reg);
    // The first argument is the prefix for names the system makes up, the second the wanted name.
    // Blanks and Japanese characters in it are kept as they are.
    clsTemporaryFile *item = files.Add(QString(), QStringLiteral("物件 抵抗計算書.xls"));
    const QString expected = temp + QStringLiteral("物件 抵抗計算書.xls");
    EXPECT_EQ(item->Name(), expected);
    // The empty file exists as soon as Add returns, so the name is already taken when the next one
    // is looked for.
    EXPECT_TRUE(QFileInfo(expected).isFile());
    EXPECT_EQ(QFileInfo(expected).size(), 0);
    // Made for its owner alone, as the files the system names there.
    EXPECT_EQ(QFileInfo(expected).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    EXPECT_EQ(item->Parent(), &files);
    const QString key = kKey + QStringLiteral("\\1");
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, key, QStringLiteral("Name"))->text, expected);
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, key, QStringLiteral("Type"))->toDword(), 0);
}

// Catches a wanted name that writes over a file someone else owns.
TEST_F(TemporaryFilesTest, AWantedNameNeverTakesAnExistingFile)
{
    touch(temp + QStringLiteral("book.xls"));
    touch(temp + QStringLiteral("plain"));
    clsTemporaryFiles files;
    files.Init(&reg);
    // The number goes before the extension, or at the end where there is none, as with "plain(2)".
    EXPECT_EQ(files.Add(QString(), QStringLiteral("book.xls"))->Name(), temp + QStringLiteral("book(2).xls"));
    // The folder part "sub/" is dropped, so this asks for "book.xls" again. The file itself and
    // "book(2).xls" exist by now, which leaves number 3.
    EXPECT_EQ(files.Add(QString(), QStringLiteral("sub/book.xls"))->Name(),
              temp + QStringLiteral("book(3).xls"));
    EXPECT_EQ(files.Add(QString(), QStringLiteral("plain"))->Name(), temp + QStringLiteral("plain(2)"));
    QFile original(temp + QStringLiteral("book.xls"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), QByteArray("x"));
}

TEST_F(TemporaryFilesTest, AWantedNameWithEveryNumberTakenGivesTheEmptyPath)
{
    const QString sub = folder + QStringLiteral("full/");
    QDir().mkpath(sub);
    touch(sub + QStringLiteral("a.txt"));
    // Together with "a.txt" this takes all the names the search tries, which ends at 999.
    for (int n = 2; n <= 999; ++n)
        touch(sub + QStringLiteral("a(%1).txt").arg(n));
    clsTemporaryFiles files;
    files.Init(&reg);
    // An empty path is the only sign of failure here; no error is raised, so a caller has to check
    // for it.
    EXPECT_EQ(files.MakeTemporaryPath(QString(), sub, QStringLiteral("a.txt")), QString());
}

TEST_F(TemporaryFilesTest, WithoutAWantedNameTheSystemNamesANewEmptyFileOrFolder)
{
    clsTemporaryFiles files;
    files.Init(&reg);
    const QString file = files.Add(QStringLiteral("PIC"))->Name();
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("PIC")));
    EXPECT_EQ(QFileInfo(file).absolutePath() + QLatin1Char('/'), temp);

    // The fourth argument makes the entry a folder; left out, it is a file as in the call before.
    const QString dir = files.Add(QStringLiteral("DIR"), QString(), QString(), 1)->Name();
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(
        RegQueryValue(HKEY_CURRENT_USER, kKey + QStringLiteral("\\2"), QStringLiteral("Type"))->toDword(), 1);
}

TEST_F(TemporaryFilesTest, ANameTheSystemCannotGiveRaisesMinusOne)
{
    clsTemporaryFiles files;
    files.Init(&reg);
    try {
        // The folder in the third argument does not exist, so the system cannot create a file
        // there.
        files.Add(QStringLiteral("PIC"), QString(), folder + QStringLiteral("missing/"));
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), -1);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("GetTempFileName の Error ")));
    }
    // A failed Add leaves nothing behind, neither in the list nor in the registry.
    EXPECT_EQ(files.Count(), 0);
    EXPECT_TRUE(registered().isEmpty());
}

TEST_F(TemporaryFilesTest, RemoveDeletesTheFileOrFolderAndTheLastRemoveTheKey)
{
    clsTemporaryFiles files;
    files.Init(&reg);
    const QString file = files.Add(QStringLiteral("PIC"))->Name();
    clsTemporaryFile *dir = files.Add(QStringLiteral("DIR"), QString(), QString(), 1);
    // The path is copied first, because the entry must not be used any more once it has been
    // removed.
    const QString dirPath = dir->Name();
    touch(dirPath + QStringLiteral("/content.bmp"));

    // Removing an unknown number does nothing, whereas asking Item for one raises an error.
    files.Remove(99);
    EXPECT_EQ(files.Count(), 2);
    files.Remove(dir->Key());
    EXPECT_FALSE(QFileInfo::exists(dirPath));
    // One entry is still left, so the parent key has to stay until the next Remove.
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kKey));
    files.Remove(files.FindByName(file)->Key());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kKey));
}

// Catches a damaged or edited registry turning the clean-up into deleting
// the user's own files: only what lies inside the temporary folder goes.
TEST_F(TemporaryFilesTest, TakenOverEntriesOutsideTheTemporaryFolderAreNeverDeleted)
{
    const QString precious = folder + QStringLiteral("precious/");
    QDir().mkpath(precious);
    touch(precious + QStringLiteral("report.zel"));
    QFile::link(precious, temp + QStringLiteral("link-to-precious"));
    leftover(1, precious, 1);
    leftover(2, precious + QStringLiteral("report.zel"), 0);
    // This path starts with the temporary folder but leaves it through "..", so comparing the
    // beginnings of the texts would not be enough.
    leftover(3, temp + QDir(temp).relativeFilePath(precious), 1); // "<temp>/../…/precious"
    // The temporary folder itself does not count as lying inside it and must survive.
    leftover(4, temp, 1);
    leftover(5, temp + QStringLiteral("link-to-precious"), 1);
    leftover(6, QString(), 1);

    clsTemporaryFiles files;
    files.Init(&reg);
    // All six entries are taken over; where a path lies matters only when it comes to deleting.
    EXPECT_EQ(files.Count(), 6);
    files.Term();
    EXPECT_TRUE(QFile::exists(precious + QStringLiteral("report.zel")));
    EXPECT_TRUE(QFileInfo(temp).isDir());
    EXPECT_FALSE(QFileInfo(temp + QStringLiteral("link-to-precious")).isSymLink()) << "the link itself goes";
    // The entries disappear even where the file was left alone, otherwise they would come back at
    // every start.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kKey));
}

TEST_F(TemporaryFilesTest, FindByNameIsExactAndMoveItemReorders)
{
    clsTemporaryFiles files;
    files.Init(&reg);
    const QString a = files.Add(QString(), QStringLiteral("Alpha.txt"))->Name();
    files.Add(QString(), QStringLiteral("b.txt"));
    files.Add(QString(), QStringLiteral("c.txt"));
    EXPECT_NE(files.FindByName(a), nullptr);
    // Case counts, so the path in small letters finds nothing, and that gives a null pointer
    // instead of an error.
    EXPECT_EQ(files.FindByName(a.toLower()), nullptr);

    files.MoveItem(3, 3); // Before equal to Count: nothing
    EXPECT_EQ(files.ItemByIndex(3)->Key(), 3);
    // The entry at position 3 goes before the one at position 1, so the order becomes 3, 1, 2. The
    // numbers stay with their entries and only the positions change.
    files.MoveItem(3, 1);
    EXPECT_EQ(files.ItemByIndex(1)->Key(), 3);
    EXPECT_EQ(files.Item(1)->Index(), 2);
    // Positions start at 1, so 0 can stand for "not found". Item and ItemByIndex raise an error
    // instead.
    EXPECT_EQ(files.IndexOfKey(42), 0);
    EXPECT_THROW(files.Item(42), VbError);
    EXPECT_THROW(files.ItemByIndex(4), VbError);
    // Number 1 is in use, and a second entry under it is refused rather than replacing the first.
    EXPECT_THROW(files.AddItem(1, a, 0), VbError);
    files.Term();
}

// Without this, the walk over the entries could skip one or follow the
// numbers instead of the order the entries hold: after a move it gives them
// in their new order.
TEST_F(TemporaryFilesTest, ItemEnumWalksTheEntriesInTheirOrder)
{
    clsTemporaryFiles files;
    files.Init(&reg);
    for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")})
        files.Add(QString(), name);
    // The entries are walked afresh at each call, so each check sees the order of that moment.
    auto keys = [&files] {
        QList<int32_t> out;
        for (const clsTemporaryFile *entry : files.ItemEnum())
            out << entry->Key();
        return out;
    };
    EXPECT_EQ(keys(), (QList<int32_t>{1, 2, 3}));
    files.MoveItem(3, 1);
    EXPECT_EQ(keys(), (QList<int32_t>{3, 1, 2}));
    // Remove goes by number. Entry 1 stands second after the move, so taking the 1 for a position
    // would remove entry 3 instead.
    files.Remove(1);
    EXPECT_EQ(keys(), (QList<int32_t>{3, 2}));
    files.Term();
    EXPECT_TRUE(files.ItemEnum().empty());
}

} // namespace
