// The working folder reached through a symbolic link: it is judged by the
// path the program uses, not by the folder the link leads to.
#include "foundation/modPublic.h"

#include "common/OrdinaryUser.h"
#include "common/ScopedEnv.h"
#include "common/TestSupport.h"
#include "platform/win32/Files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool link(const QString &target, const QString &at)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

} // namespace

// Without this, a working folder named through a link counted as the
// user's alone when the folder it leads to was: whoever can change the link
// (or the folder it lies in) would send the working copies into a folder of
// their choosing between two looks. A working folder named through a link,
// at its end or above it, is never used; the one the user's TMPDIR gives is
// made in its place. A TMPDIR that is itself a link is taken for the folder
// it leads to, named without the link, when that folder is the user's alone;
// one that leads to another user's folder gives the user's folder in /tmp.
TEST(modPublicTempFolder, AWorkingFolderReachedThroughALinkIsJudgedByThePathNotWhereItLeads)
{
    const QString base = testsupport::makeTempFolder(QStringLiteral("linked"));
    const QString own = base + QStringLiteral("own");
    ASSERT_TRUE(QDir().mkpath(own + QStringLiteral("/inner")));
    for (const QString &folder : {own, own + QStringLiteral("/inner")})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_TRUE(link(own, base + QStringLiteral("toOwn")));
    ASSERT_TRUE(win32::IsPrivateFolder(own + QLatin1Char('/')));
    ASSERT_TRUE(win32::IsPrivateFolder(own + QStringLiteral("/inner/")));

    // The folder the user's TMPDIR gives when a working folder is made anew.
    const QString fallback = testsupport::makeTempFolder(QStringLiteral("fallback"));
    const QByteArray fallbackName = QFile::encodeName(fallback);
    const ScopedEnv env("TMPDIR", &fallbackName);
    const struct
    {
        const char *name;
        QString working;
    } cases[] = {
        {"a link to a folder of the user's alone", base + QStringLiteral("toOwn/")},
        {"a folder of the user's alone below a link", base + QStringLiteral("toOwn/inner/")},
        {"the folder itself", own + QLatin1Char('/')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool linked = c.working.contains(QStringLiteral("toOwn"));
        EXPECT_EQ(win32::IsPrivateFolder(c.working), !linked);
        modPublic::TempFolder = c.working;
        EXPECT_EQ(modPublic::CheckedTempFolder(), linked ? fallback : c.working);
    }

    // A TMPDIR that is a link: the folder it leads to, by its own name.
    const QByteArray linkedTmpdir = QFile::encodeName(base + QStringLiteral("toOwn"));
    {
        const ScopedEnv linkedEnv("TMPDIR", &linkedTmpdir);
        modPublic::TempFolder.clear();
        EXPECT_EQ(modPublic::CheckedTempFolder(), own + QLatin1Char('/'));
    }
    if (::geteuid() != 0)
        return;
    // One that leads to another user's folder: theirs to change.
    const QString others = testsupport::makeOrdinaryUsersFolder(QStringLiteral("others-temp"));
    ASSERT_FALSE(others.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(others).constData(), 0700), 0);
    ASSERT_TRUE(link(others, base + QStringLiteral("toOthers")));
    const QByteArray othersTmpdir = QFile::encodeName(base + QStringLiteral("toOthers"));
    {
        const ScopedEnv othersEnv("TMPDIR", &othersTmpdir);
        modPublic::TempFolder.clear();
        EXPECT_EQ(modPublic::CheckedTempFolder(), win32::OwnTemporaryFolder(QStringLiteral("/tmp")));
    }
    QDir(others).removeRecursively();
    modPublic::TempFolder.clear();
}
