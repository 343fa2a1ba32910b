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
// only the user can list is that folder; one that others can list or write
// (as /tmp) holds a folder of the user's own, made for the user alone and
// checked at every call, whatever squats its name. A TMPDIR whose entries
// others can rename or delete (writable by others without the sticky bit,
// itself or a folder above it up to a sticky one) is passed over for /tmp's,
// as if unset. Without this, every user without a TMPDIR worked in the
// shared /tmp, where another user read the working copies as they were made
// and put logs beside them; a TMPDIR of the user's own open to reading
// (0755) let others copy the output runs' workbooks; and in a TMPDIR open
// to writing without the sticky bit another user renamed the user's folder
// away while the program ran and put their own in its place.
TEST(Shell, TempPathIsAFolderOfTheUsersOwn)
{
    const QString base = testsupport::makeTempFolder(QStringLiteral("temp"));
    const QString own = base + QStringLiteral("own");
    const QString privateOwn = base + QStringLiteral("private");
    const QString shared = base + QStringLiteral("shared");
    const QString open = base + QStringLiteral("open");
    ASSERT_TRUE(QDir().mkpath(own) && QDir().mkpath(shared) && QDir().mkpath(privateOwn) &&
                QDir().mkpath(open + QStringLiteral("/inner")) &&
                QDir().mkpath(shared + QStringLiteral("/inner")));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(privateOwn).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    for (const QString &inner : {open + QStringLiteral("/inner"), shared + QStringLiteral("/inner")})
        ASSERT_EQ(::chmod(QFile::encodeName(inner).constData(), 0700), 0);
    const QString uid = QString::number(::geteuid());
    const QString mine = shared + QStringLiteral("/zel-") + uid;
    const QByteArray mineName = QFile::encodeName(mine);
    const QString systems = OwnTemporaryFolder(QStringLiteral("/tmp"));
    ASSERT_TRUE(systems.startsWith(QStringLiteral("/tmp/")));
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
        {"a TMPDIR only the user can list, with or without its slash", privateOwn, [] { return true; },
         privateOwn + QLatin1Char('/')},
        {"", privateOwn + QLatin1Char('/'), [] { return true; }, privateOwn + QLatin1Char('/')},
        {"the user's own TMPDIR that others can list", own, [] { return true; },
         own + QStringLiteral("/zel-") + uid + QLatin1Char('/')},
        {"a TMPDIR others can write, with the sticky bit", shared, [] { return true; },
         mine + QLatin1Char('/')},
        {"a folder only the user can list in a sticky one", shared + QStringLiteral("/inner"),
         [] { return true; }, shared + QStringLiteral("/inner/")},
        {"a TMPDIR others can write without the sticky bit", open, [] { return true; }, systems},
        {"a folder only the user can list in one others can write without the sticky bit",
         open + QStringLiteral("/inner"), [] { return true; }, systems},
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
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(modeOf(c.expected), 0700);
            EXPECT_TRUE(IsPrivateFolder(c.expected));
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

    // A TMPDIR of another user, or in a folder of another user, is theirs
    // to change: /tmp's serves.
    ASSERT_EQ(::chown(QFile::encodeName(privateOwn).constData(), testsupport::kOrdinaryUser,
                      testsupport::kOrdinaryUser),
              0);
    ASSERT_EQ(::mkdir(QFile::encodeName(privateOwn + QStringLiteral("/inner")).constData(), 0700), 0);
    for (const QString &folder : {privateOwn, privateOwn + QStringLiteral("/inner")}) {
        SCOPED_TRACE(folder.toStdString());
        const QByteArray othersDir = QFile::encodeName(folder);
        const ScopedEnv othersEnv("TMPDIR", &othersDir);
        EXPECT_EQ(GetTempPath(), systems);
    }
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
