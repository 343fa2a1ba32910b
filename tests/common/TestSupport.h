// Small helpers shared by the test binaries.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// The source tree's root (for shipped data files that a test reads).
QString sourceDir();
// The build tree's root (for files the build generates, such as the master database).
QString binaryDir();
// A fresh folder under the test's private HOME, for the test's user alone
// (0700, as a working folder must be); ends with "/".
QString makeTempFolder(const QString &name);
// A folder whose names may be anyone's, made and given its mode: one others
// can list (0755, as older versions left the working folder) and one of the
// user's own below a folder others can write without the sticky bit.
struct FolderNotTheUsersAlone
{
    const char *name;
    QString folder;
};
std::vector<FolderNotTheUsersAlone> foldersNotTheUsersAlone();

// Takes, while it lives, every unique name that win32::GetTempFileName can
// make in folder with prefix (a hexadecimal number 1..FFFF and ".tmp") but
// `free`, with empty files, so that the next unique name made there is `free`.
class OccupiedTempFileNames
{
public:
    OccupiedTempFileNames(const QString &folder, const QString &prefix, const QString &free);
    ~OccupiedTempFileNames();
    OccupiedTempFileNames(const OccupiedTempFileNames &) = delete;
    OccupiedTempFileNames &operator=(const OccupiedTempFileNames &) = delete;

private:
    QStringList m_paths;
};

// The number of the VbError a call raises, 0 when it raises none.
int32_t errorOf(const std::function<void()> &call);

// Fails the running test on every soft assert (the test main installs it).
void failTestOnSoftAssert(const char *condition, const char *file, int line);

// While it lives, soft asserts are collected instead of failing the test: for
// the tests that show a programmer error is caught and recovered from.
class SoftAsserts
{
public:
    SoftAsserts();
    ~SoftAsserts();
    SoftAsserts(const SoftAsserts &) = delete;
    SoftAsserts &operator=(const SoftAsserts &) = delete;

    // The conditions that failed, in order.
    const QStringList &conditions() const;
};

} // namespace testsupport
