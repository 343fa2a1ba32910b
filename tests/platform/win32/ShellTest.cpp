#include "platform/win32/Shell.h"

#include "platform/win32/Files.h"

#include "common/ScopedEnv.h"
#include "common/TestSupport.h"

#include <QDir>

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

// Working databases go into the temporary folder; its path ends with "/" so
// that a file name can be appended directly.
TEST(Shell, TempPathFollowsTmpdirAndEndsWithSlash)
{
    const QByteArray withSlash = "/var/tmp/zel/";
    const QByteArray withoutSlash = "/var/tmp/zel";
    {
        ScopedEnv env("TMPDIR", &withSlash);
        EXPECT_EQ(GetTempPath(), QStringLiteral("/var/tmp/zel/"));
    }
    {
        ScopedEnv env("TMPDIR", &withoutSlash);
        EXPECT_EQ(GetTempPath(), QStringLiteral("/var/tmp/zel/"));
    }
    {
        ScopedEnv env("TMPDIR", nullptr);
        EXPECT_EQ(GetTempPath(), QStringLiteral("/tmp/"));
    }
    EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));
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
