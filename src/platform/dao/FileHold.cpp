#include "platform/dao/FileHold.h"

#include "platform/dao/Database.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

// The companions the engine makes beside a database take the database's
// mode when they are made; one left from before is narrowed as well.
void narrowCompanions(const QString &path)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QByteArray companion = QFile::encodeName(path + QLatin1String(suffix));
        struct stat st;
        if (::lstat(companion.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 077) != 0)
            ::chmod(companion.constData(), st.st_mode & 0700);
    }
}

} // namespace

FileHold::~FileHold()
{
    Release();
}

FileHold::FileHold(FileHold &&other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1))
{
}

FileHold &FileHold::operator=(FileHold &&other) noexcept
{
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileHold FileHold::Take(const QString &path)
{
    FileHold hold;
    const QByteArray name = QFile::encodeName(path);
    // Without following a link, and without blocking on a special file that
    // took the name.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(name.constData(), O_RDWR | flags);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(name.constData(), O_RDONLY | flags);
    if (fd < 0)
        return hold;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return hold;
    }
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd, st.st_mode & 0700);
    narrowCompanions(path);
    hold.m_path = path;
    hold.m_fd = fd;
    return hold;
}

bool FileHold::NamesHeldFile() const
{
    if (m_fd < 0)
        return false;
    struct stat held;
    struct stat named;
    return ::fstat(m_fd, &held) == 0 && ::lstat(QFile::encodeName(m_path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool FileHold::DeleteFiles() const
{
    return NamesHeldFile() && Database::DeleteFiles(m_path);
}

void FileHold::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

} // namespace dao
