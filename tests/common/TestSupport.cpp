/*
 * Makes folders with chosen modes below the process's home, uses up temporary file names, and
 * turns raised errors and soft asserts into values a test can compare. makeTempFolder looks the
 * home up at each call, so HOME must already point to the private one. Soft asserts go to one
 * handler at a time: SoftAsserts swaps in a collector, and its end puts the failing handler back.
 */
#include "common/TestSupport.h"

#include "platform/VbError.h"
#include "platform/ZelAssert.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

QString sourceDir()
{
    return QStringLiteral(ZEL_SOURCE_DIR);
}

QString binaryDir()
{
    return QStringLiteral(ZEL_BINARY_DIR);
}

QString makeTempFolder(const QString &name)
{
    const QString path = QDir::homePath() + QStringLiteral("/work/") + name + QLatin1Char('-') +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + QLatin1Char('/');
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return path;
}

std::vector<FolderNotTheUsersAlone> foldersNotTheUsersAlone()
{
    const QString listed = makeTempFolder(QStringLiteral("listed"));
    ::chmod(QFile::encodeName(listed).constData(), 0755);
    const QString open = makeTempFolder(QStringLiteral("open"));
    ::chmod(QFile::encodeName(open).constData(), 0777);
    const QString inner = open + QStringLiteral("inner/");
    QDir().mkpath(inner);
    ::chmod(QFile::encodeName(inner).constData(), 0700);
    return {{"a folder others can list", listed}, {"a folder in one others can write", inner}};
}

OccupiedTempFileNames::OccupiedTempFileNames(const QString &folder, const QString &prefix,
                                             const QString &free)
{
    // Hard links of a few empty files (a file takes at most some 65,000
    // links): 65,535 names in a moment.
    QByteArray original;
    for (uint32_t number = 1; number <= 0xFFFF; ++number) {
        // True at 1, 30001 and 60001, so three files carry 30,000, 30,000 and 5,535 numbers, each
        // below the link limit.
        if (number % 30000 == 1) {
            const QString path = folder + QStringLiteral("occupied-names-%1").arg(number);
            QFile(path).open(QIODevice::WriteOnly);
            m_paths << path;
            original = QFile::encodeName(path);
        }
        const QString name = prefix + QString::number(number, 16).toUpper() + QStringLiteral(".tmp");
        // A name that already exists makes link fail and is not recorded, so the destructor leaves
        // that file alone.
        if (name != free && ::link(original.constData(), QFile::encodeName(folder + name).constData()) == 0)
            m_paths << folder + name;
    }
}

OccupiedTempFileNames::~OccupiedTempFileNames()
{
    for (const QString &path : m_paths)
        QFile::remove(path);
}

int32_t errorOf(const std::function<void()> &call)
{
    try {
        // Exceptions other than VbError pass through to the caller.
        call();
    } catch (const VbError &e) {
        return e.number();
    }
    return 0;
}

void failTestOnSoftAssert(const char *condition, const char *file, int line)
{
    ADD_FAILURE_AT(file, line) << "soft assert failed: " << condition;
}

namespace {

// Shared by all SoftAsserts objects, as the handler is a plain function: a second object would
// empty the first one's list.
QStringList collected;

void collect(const char *condition, const char *, int)
{
    collected.append(QString::fromUtf8(condition));
}

} // namespace

SoftAsserts::SoftAsserts()
{
    collected.clear();
    zel::setAssertHandler(&collect);
}

SoftAsserts::~SoftAsserts()
{
    // Installs this handler whatever was set before the object.
    zel::setAssertHandler(&failTestOnSoftAssert);
    collected.clear();
}

const QStringList &SoftAsserts::conditions() const
{
    return collected;
}

} // namespace testsupport
