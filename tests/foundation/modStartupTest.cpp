// Start-up: the version keys, the per-user folder, and the refresh of the
// user's copy of the master database.
#include "foundation/modStartup.h"
#include "foundation/clsRegistry.h"
#include "foundation/modPublic.h"
#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Shell.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The two keys part ways at a one-digit minor version: 5 gives 3.5 for the registry but 3.0 for
// the folder, as if the folder key first wrote the minor as 05. With 21 both come out as 3.2.
TEST(VersionKeys, UseTheFirstCharacterOfTheMinorVersion)
{
    EXPECT_EQ(modStartup::RegistryVersionKey(3, 21), QStringLiteral("3.2"));
    EXPECT_EQ(modStartup::RegistryVersionKey(3, 5), QStringLiteral("3.5"));
    EXPECT_EQ(modStartup::FolderVersionKey(3, 21), QStringLiteral("3.2"));
    EXPECT_EQ(modStartup::FolderVersionKey(3, 5), QStringLiteral("3.0"));
    // The program's own minor version has to begin with 2 here, and the Start test below expects
    // the same 3.2 as registry version and in the folder path.
    EXPECT_EQ(modStartup::RegistryVersionKey(modStartup::ProgramMajor(), modStartup::ProgramMinor()),
              QStringLiteral("3.2"));
}

// The build passes each part of the version as the project writes it: a
// revision "0010" read as an integer literal was 8, and "0008" no number at
// all.
TEST(VersionKeys, aVersionPartWithLeadingZerosReadsAsItsDecimalNumber)
{
    const struct
    {
        const char *written;
        int32_t number;
    } cases[] = {{"3", 3}, {"20", 20}, {"0002", 2}, {"0010", 10}, {"0008", 8}, {"08", 8}, {"0100", 100}};
    for (const auto &c : cases)
        EXPECT_EQ(modStartup::VersionPart(c.written), c.number) << c.written;
}

// Each test gets its own folder with an installed master under program and an empty user folder.
// It runs RefreshMasterCopy on the three paths, then looks at the copy, at the stamp kept in the
// settings file or at the names left in the user folder.
class MasterRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The paths below are joined without a separator, so the folder has to end in a slash.
        folder = testsupport::makeTempFolder(QStringLiteral("master"));
        installed = folder + QStringLiteral("program/ZelMaster.mdb");
        user = folder + QStringLiteral("user/ZelMaster.mdb");
        ini = folder + QStringLiteral("user/Zel.ini");
        QDir().mkpath(folder + QStringLiteral("program"));
        QDir().mkpath(folder + QStringLiteral("user"));
        write(installed, "installed");
        QFile file(installed);
        // The time is set after the bytes, since writing would move it to the present. setFileTime
        // needs an open file, and ReadWrite keeps the content where WriteOnly alone would truncate
        // it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime(QDate(2026, 4, 1), QTime(9, 30)), QFileDevice::FileModificationTime));
    }
    // A failed ASSERT leaves just this helper, and the calling test runs on. The file closes when
    // f goes out of scope, before the refresh reads it.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A missing key and an empty stamp look alike here, since the default is empty.
    QString stamp() const
    {
        return win32::GetPrivateProfileString(QStringLiteral("Main"),
                                              QStringLiteral("ZelMaster.mdb_FileDate"), {}, 260, ini);
    }
    void setStamp(const QString &value)
    {
        win32::WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("ZelMaster.mdb_FileDate"),
                                         value, ini);
    }
    QStringList filesIn(const QString &dir) const { return QDir(dir).entryList(QDir::Files, QDir::Name); }
    // The copy, the settings file and the lock files its writes take.
    const QStringList userFiles = {QStringLiteral("Zel.ini"), QStringLiteral("Zel.ini.lock"),
                                   QStringLiteral("Zel.ini.queue"), QStringLiteral("ZelMaster.mdb")};

    QString folder, installed, user, ini;
};

TEST_F(MasterRefreshTest, AMissingCopyIsMadeAndStamped)
{
    EXPECT_TRUE(modStartup::RefreshMasterCopy(installed, user, ini));
    EXPECT_EQ(read(user), QByteArray("installed"));
    // The stamp is the installed file's modification time to the minute, not the time of the
    // copying.
    EXPECT_EQ(stamp(), QStringLiteral("2026/04/01 09:30"));
    EXPECT_EQ(filesIn(folder + QStringLiteral("user")), userFiles) << "no scratch file left";
}

// Catches a refresh that throws away the user's edited defaults on every
// start, or one that never brings a newer installation in.
TEST_F(MasterRefreshTest, TheCopyIsReplacedOnlyWhenTheInstalledOneIsNewerOrTheStampEmpty)
{
    struct Case
    {
        const char *name;
        QString stamp;
        bool refreshed;
    };
    // Stamps count in minutes, so 09:29 against an installed 09:30 is the smallest step that
    // brings a refresh. An equal or later stamp keeps the user's edits.
    const Case cases[] = {
        {"same time", QStringLiteral("2026/04/01 09:30"), false},
        {"stamp later", QStringLiteral("2026/05/01 00:00"), false},
        {"installed newer", QStringLiteral("2026/04/01 09:29"), true},
        {"empty stamp", QString(), true},
    };
    for (const Case &c : cases) {
        // A refresh changes both the copy and the stamp, so both are put back for each case.
        write(user, "edited by the user");
        setStamp(c.stamp);
        EXPECT_EQ(modStartup::RefreshMasterCopy(installed, user, ini), c.refreshed) << c.name;
        EXPECT_EQ(read(user), c.refreshed ? QByteArray("installed") : QByteArray("edited by the user"))
            << c.name;
        EXPECT_EQ(stamp(), c.refreshed ? QStringLiteral("2026/04/01 09:30") : c.stamp) << c.name;
    }
}

// Catches the copy deleted before its replacement is complete.
TEST_F(MasterRefreshTest, AFailedCopyLeavesTheUsersCopyAndTheStampAlone)
{
    write(user, "edited by the user");
    // An empty stamp makes a refresh due, so the false result below comes from the missing source
    // and not from a copy that is up to date.
    setStamp(QString());
    QFile::remove(installed);
    EXPECT_FALSE(modStartup::RefreshMasterCopy(installed, user, ini));
    EXPECT_EQ(read(user), QByteArray("edited by the user"));

    EXPECT_EQ(filesIn(folder + QStringLiteral("user")), userFiles) << "no scratch file left";
    EXPECT_EQ(stamp(), QString());
}

TEST_F(MasterRefreshTest, AReadOnlyInstalledMasterGivesAWritableCopy)
{
    // A file copy can carry the read-only mark along, and the user could then not save edited
    // defaults.
    QFile::setPermissions(installed, QFileDevice::ReadOwner);
    EXPECT_TRUE(modStartup::RefreshMasterCopy(installed, user, ini));
    EXPECT_FALSE(win32::IsReadOnly(user));
}

TEST(Start, MakesTheRegistryThePerUserFolderAndTheSettingsPath)
{
    const QString program = testsupport::makeTempFolder(QStringLiteral("program"));
    QFile master(program + QStringLiteral("ZelMaster.mdb"));
    ASSERT_TRUE(master.open(QIODevice::WriteOnly));
    master.write("m");
    master.close();

    modStartup::Start(program);
    ASSERT_TRUE(AppRegistry);
    EXPECT_EQ(AppRegistry->Product(), QStringLiteral("Zel"));
    EXPECT_EQ(AppRegistry->Version(), QStringLiteral("3.2"));
    EXPECT_EQ(AppRegistry->Company(), QStringLiteral("Vorlan"));
    // The folder's first part is not the company name checked above. UserDataFolder ends in a
    // slash, so file names are appended to it directly.
    const QString expected =
        win32::GetSpecialFolderPath(win32::CSIDL_APPDATA) + QStringLiteral("/Pelmo/Zel/3.2/");
    EXPECT_EQ(modPublic::UserDataFolder, expected);
    EXPECT_TRUE(win32::FolderExists(expected));
    EXPECT_EQ(modPublic::IniFilePath, expected + QStringLiteral("Zel.ini"));
    EXPECT_TRUE(win32::FileExists(expected + QStringLiteral("ZelMaster.mdb")));
}

} // namespace
