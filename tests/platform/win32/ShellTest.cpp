#include "platform/win32/Shell.h"

#include "platform/win32/Files.h"

#include "common/OrdinaryUser.h"
#include "common/ScopedEnv.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace win32;

namespace {

QString home()
{
    return QDir::homePath();
}

} // namespace

// The per-user folder is built on the application-data folder; it must
// follow XDG_CONFIG_HOME (each test runs with a private one) and fall back
// to ~/.config, without a closing "/" as the shell gives it.
TEST(Shell, ApplicationDataFollowsXdgConfigHomeOrDefaultsBelowHome)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> value;
        QString expected;
    };
    const Case cases[] = {
        {"absolute variable", QFile::encodeName(home() + QStringLiteral("/cfg")),
         home() + QStringLiteral("/cfg")},
        {"variable with closing slash", QFile::encodeName(home() + QStringLiteral("/cfg/")),
         home() + QStringLiteral("/cfg")},
        {"unset variable", std::nullopt, home() + QStringLiteral("/.config")},
        {"relative variable is ignored", QByteArray("relative/cfg"), home() + QStringLiteral("/.config")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv env("XDG_CONFIG_HOME", c.value ? &*c.value : nullptr);
        EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA), c.expected);
    }
}

// The documents folder is the default of the project folder: home until
// the user has a documents folder, then that folder.
TEST(Shell, DocumentsFolderIsHomeUntilADocumentsFolderExists)
{
    // A home of the test's own: the documents folder it makes must not be
    // there for the next test of the process (or for this one repeated).
    const QByteArray ownHome =
        QFile::encodeName(testsupport::makeTempFolder(QStringLiteral("home")).chopped(1));
    const ScopedEnv env("HOME", &ownHome);
    ASSERT_EQ(home(), QFile::decodeName(ownHome));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), home());
    ASSERT_TRUE(CreateFolder(home() + QStringLiteral("/Documents")));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), home() + QStringLiteral("/Documents"));
    EXPECT_EQ(GetSpecialFolderPath(12345), QString());
}

// Working databases go into the user's own temporary folder, whose path
// ends with "/" so that a file name can be appended directly. A TMPDIR that
// is the user's own is that folder; one that others can write (as /tmp)
// holds a folder of the user's own, made for the user alone and checked at
// every call, whatever squats its name. Without this, every user without a
// TMPDIR worked in the shared /tmp, where another user read the working
// copies as they were made and put logs beside them.
TEST(Shell, TempPathIsAFolderOfTheUsersOwn)
{
    const QString base = testsupport::makeTempFolder(QStringLiteral("temp"));
    const QString own = base + QStringLiteral("own");
    const QString shared = base + QStringLiteral("shared");
    ASSERT_TRUE(QDir().mkpath(own) && QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString mine = shared + QStringLiteral("/zel-") + QString::number(::geteuid());
    const QByteArray mineName = QFile::encodeName(mine);
    const auto modeOf = [](const QString &path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const struct
    {
        const char *name;
        QString tmpdir;
        std::function<bool()> squat; // what lies at the name before
        QString expected;
    } cases[] = {
        {"the user's own TMPDIR, with or without its slash", own, [] { return true; },
         own + QLatin1Char('/')},
        {"", own + QLatin1Char('/'), [] { return true; }, own + QLatin1Char('/')},
        {"a TMPDIR others can write", shared, [] { return true; }, mine + QLatin1Char('/')},
        {"the folder made before, found again", shared, [] { return true; }, mine + QLatin1Char('/')},
        {"a folder of the user's own that others may write", shared,
         [&] { return ::chmod(mineName.constData(), 0777) == 0; }, mine + QStringLiteral(".1/")},
        {"a link to a folder of the user's own", shared,
         [&] {
             return QDir(mine).removeRecursively() && QDir(mine + QStringLiteral(".1")).removeRecursively() &&
                    ::symlink(QFile::encodeName(own).constData(), mineName.constData()) == 0;
         },
         mine + QStringLiteral(".1/")},
        {"a file", shared,
         [&] {
             return QDir(mine + QStringLiteral(".1")).removeRecursively() &&
                    ::unlink(mineName.constData()) == 0 && QFile(mine).open(QIODevice::WriteOnly);
         },
         mine + QStringLiteral(".1/")},
        {"a missing TMPDIR", base + QStringLiteral("missing"), [] { return true; }, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.squat());
        const QByteArray tmpdir = QFile::encodeName(c.tmpdir);
        const ScopedEnv env("TMPDIR", &tmpdir);
        EXPECT_EQ(GetTempPath(), c.expected);
        if (c.expected.startsWith(mine)) {
            EXPECT_EQ(modeOf(c.expected), 0700);
        }
    }
    // Unset, it is /tmp's.
    const ScopedEnv env("TMPDIR", nullptr);
    EXPECT_EQ(GetTempPath(), OwnTemporaryFolder(QStringLiteral("/tmp")));
    EXPECT_TRUE(GetTempPath().startsWith(QStringLiteral("/tmp/")));
    EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));

    // A folder of another user at the name is passed over, never used.
    if (::geteuid() != 0)
        return;
    ASSERT_TRUE(QDir(mine + QStringLiteral(".1")).removeRecursively() && ::unlink(mineName.constData()) == 0);
    ASSERT_EQ(::mkdir(mineName.constData(), 0700), 0);
    ASSERT_EQ(::chown(mineName.constData(), testsupport::kOrdinaryUser, testsupport::kOrdinaryUser), 0);
    const QByteArray tmpdir = QFile::encodeName(shared);
    const ScopedEnv sharedEnv("TMPDIR", &tmpdir);
    EXPECT_EQ(GetTempPath(), mine + QStringLiteral(".1/"));
}

// The saved workbook is opened through the desktop; tests replace the
// opener so that no program is started.
TEST(Shell, OpenDocumentGoesThroughTheInstalledOpener)
{
    QStringList opened;
    setShellOpenHook([&](const QUrl &url) {
        EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        opened.append(url.toLocalFile());
        return url.toLocalFile().endsWith(QStringLiteral(".xls"));
    });
    EXPECT_TRUE(ShellOpenDocument(QStringLiteral("/tmp/物件 抵抗計算書.xls")));
    EXPECT_FALSE(ShellOpenDocument(QStringLiteral("/tmp/other")));
    setShellOpenHook({});
    EXPECT_EQ(opened,
              (QStringList{QStringLiteral("/tmp/物件 抵抗計算書.xls"), QStringLiteral("/tmp/other")}));
}

// Without this, a web address handed to the desktop as a file name opens
// nothing (the browser is never started).
TEST(Shell, OpenUrlHandsTheBrowserAWebAddressAndRefusesFileNames)
{
    QList<QUrl> opened;
    setShellOpenHook([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(ShellOpenUrl(QStringLiteral("https://www.vorlan.example/")));
    EXPECT_FALSE(ShellOpenUrl(QStringLiteral("/tmp/index.html")));
    EXPECT_FALSE(ShellOpenUrl(QStringLiteral("file:///tmp/index.html")));
    setShellOpenHook({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[0].host(), QStringLiteral("www.vorlan.example"));
}
