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
// mode when they are made; one left from before is narrowed as well, through
// a descriptor of its own: never through a link, never another user's file.
void narrowCompanions(const QString &path)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QByteArray companion = QFile::encodeName(path + QLatin1String(suffix));
        const int fd =
            ::open(companion.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 077) != 0)
            ::fchmod(fd, st.st_mode & 0700);
        ::close(fd);
    }
}

// The file open at fd (read-only) opened again for reading and writing, as
// the same file: through the process's own view of the descriptor, so that
// no other file that took the name meanwhile is opened for writing. -1 when
// it cannot be.
int reopenForWriting(int fd)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const int writable = ::open(self.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (writable < 0)
        return -1;
    struct stat was;
    struct stat is;
    if (::fstat(fd, &was) != 0 || ::fstat(writable, &is) != 0 || was.st_dev != is.st_dev ||
        was.st_ino != is.st_ino) {
        ::close(writable);
        return -1;
    }
    return writable;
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
    // Opened for reading first, without following a link and without
    // blocking on a special file that took the name, and looked at: only a
    // regular file of the user's own is opened for writing, so that not even
    // the superuser opens another user's file so.
    int fd = ::open(QFile::encodeName(path).constData(),
                    O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return hold;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return hold;
    }
    // A file the user may not write is held for reading.
    if (const int writable = reopenForWriting(fd); writable >= 0) {
        ::close(fd);
        fd = writable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
