#include "platform/win32/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace win32 {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool parentFolderExists(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : p.left(slash);
    struct stat st;
    return ::stat(native(parent).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Translates errno into the platform's error code; path tells a missing
// file from a missing folder on the way to it.
uint32_t fromErrno(int err, const QString &path = {})
{
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return path.isEmpty() || parentFolderExists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
    case ENOTEMPTY:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG: // beyond the file-size limit of the process
        return ERROR_FILE_TOO_LARGE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

bool fail(uint32_t code)
{
    SetLastError(code);
    return false;
}

bool failErrno(const QString &path = {})
{
    return fail(fromErrno(errno, path));
}

bool statPath(const QString &path, struct stat &st)
{
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0;
}

bool modeIsReadOnly(mode_t mode)
{
    return (mode & S_IWUSR) == 0;
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("./") : path.left(slash + 1);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The start of the names of target's siblings.
QString siblingStem(const QString &target)
{
    return QLatin1Char('.') + nameOf(target) + QStringLiteral(".new-");
}

// Creates a new, empty, exclusively created file next to target, named after
// it, for a write that is renamed over target at the end. The writer holds
// flock's lock on it until then, so that a later write tells a sibling that
// a killed writer left (no lock) from one that is being written.
int openSibling(const QString &target, mode_t mode, QString &siblingPath)
{
    const QString folder = folderOf(target);
    const QString stem = siblingStem(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        siblingPath = folder + stem + QString::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(native(siblingPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return fd;
        if (fd < 0)
            continue;
        // A later write may have found it unlocked between its making and
        // this lock, and removed it: then another name. A file system
        // without flock leaves it unlocked, and the later writes cannot lock
        // it either.
        struct stat st;
        if (::flock(fd, LOCK_EX) != 0 || (::fstat(fd, &st) == 0 && st.st_nlink > 0))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes the siblings of target that writes killed in their middle left:
// no process holds their lock. A sibling a live writer fills is locked and
// stays. Only this user's files are removed.
void removeLeftSiblings(const QString &target)
{
    const QByteArray stem = native(siblingStem(target));
    DIR *dir = ::opendir(native(folderOf(target)).constData());
    if (!dir)
        return;
    const int folderFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, stem.constData(), size_t(stem.size())) != 0)
            continue;
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Removed only while locked here and still under its name: a writer
        // that renamed it over the target meanwhile let its lock go after.
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(folderFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The permissions a file the process creates gets: 0666 narrowed by the
// umask, read without setting it (umask() would change it for every thread
// for a moment).
mode_t newFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool read = false;
                const uint value = line.mid(6).trimmed().toUInt(&read, 8);
                if (read)
                    mask = mode_t(value);
            }
    return 0666 & ~mask;
}

// Fills a new sibling of target from the callback and renames it over target.
// The sibling is its owner's alone (0600) while it is filled, so that no
// other user opens it and reads what the target will hold before the target
// would let them; it takes mode (-1: the permissions of a new file) once
// whole, just before the rename.
template <typename Fill> bool replaceThroughSibling(const QString &target, int mode, Fill fill)
{
    QString sibling;
    const int fd = openSibling(target, 0600, sibling);
    if (fd < 0)
        return failErrno(target);
    // Keeps the sibling's lock past the closing of fd (whose error counts)
    // until it is renamed or removed.
    const int locked = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    bool ok = fill(fd);
    int err = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // A file system without permissions (a memory stick's) refuses them;
    // the file is whole all the same.
    if (ok)
        ::fchmod(fd, mode < 0 ? newFileMode() : mode_t(mode));
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(native(sibling).constData(), native(target).constData()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok)
        ::unlink(native(sibling).constData());
    if (locked >= 0)
        ::close(locked);
    if (!ok)
        return fail(fromErrno(err, target));
    syncFolder(folderOf(target));
    removeLeftSiblings(target);
    return true;
}

// Where a write to path really goes: the end of a chain of symbolic links.
QString resolveLinks(const QString &path)
{
    QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

bool removeTree(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0;
    // A read-only folder would refuse the deletion of its entries.
    ::chmod(path.constData(), (st.st_mode & 07777) | S_IRWXU);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return false;
    bool ok = true;
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        ok = removeTree(path + '/' + name) && ok;
    }
    ::closedir(dir);
    return ::rmdir(path.constData()) == 0 && ok;
}

} // namespace

bool FileExists(const QString &path)
{
    struct stat st;
    return statPath(path, st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const QString &path)
{
    struct stat st;
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

uint32_t GetFileAttributes(const QString &path)
{
    struct stat st;
    if (!statPath(path, st)) {
        failErrno(path);
        return INVALID_FILE_ATTRIBUTES;
    }
    uint32_t attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (modeIsReadOnly(st.st_mode))
        attributes |= FILE_ATTRIBUTE_READONLY;
    QString name = path;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = nameOf(name);
    if (name.startsWith(QLatin1Char('.')) && name != QStringLiteral(".") && name != QStringLiteral(".."))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

bool SetFileAttributes(const QString &path, uint32_t attributes)
{
    struct stat st;
    if (!statPath(path, st))
        return failErrno(path);
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(native(path).constData(), mode) != 0)
        return failErrno(path);
    return true;
}

bool IsReadOnly(const QString &path)
{
    const uint32_t attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

QDateTime FileDateTime(const QString &path)
{
    struct stat st;
    if (!statPath(path, st)) {
        failErrno(path);
        return {};
    }
    return QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
}

bool CopyFile(const QString &source, const QString &destination, bool failIfExists)
{
    struct stat srcStat;
    if (!statPath(source, srcStat))
        return failErrno(source);
    if (S_ISDIR(srcStat.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    const QString target = resolveLinks(destination);
    struct stat dstStat;
    if (statPath(target, dstStat)) {
        if (failIfExists)
            return fail(ERROR_FILE_EXISTS);
        if (S_ISDIR(dstStat.st_mode) || modeIsReadOnly(dstStat.st_mode))
            return fail(ERROR_ACCESS_DENIED);
    }
    const int in = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failErrno(source);
    const bool ok = replaceThroughSibling(target, int(srcStat.st_mode & 07777), [&](int out) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (!writeAll(out, buffer, n))
                return false;
        }
        const timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
        ::futimens(out, times);
        return true;
    });
    ::close(in);
    return ok;
}

bool MoveFile(const QString &source, const QString &destination, bool replaceExisting)
{
    struct stat srcStat;
    if (::lstat(native(source).constData(), &srcStat) != 0)
        return failErrno(source);
    struct stat dstStat;
    if (::lstat(native(destination).constData(), &dstStat) == 0) {
        const bool same = dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino;
        if (!same && !replaceExisting)
            return fail(ERROR_ALREADY_EXISTS);
        if (!same &&
            (S_ISDIR(dstStat.st_mode) || S_ISDIR(srcStat.st_mode) || modeIsReadOnly(dstStat.st_mode)))
            return fail(ERROR_ACCESS_DENIED);
    }
    if (::rename(native(source).constData(), native(destination).constData()) == 0)
        return true;
    if (errno != EXDEV || S_ISDIR(srcStat.st_mode))
        return failErrno(destination);
    if (!CopyFile(source, destination, !replaceExisting))
        return false;
    if (::unlink(native(source).constData()) != 0)
        return failErrno(source);
    return true;
}

bool DeleteFile(const QString &path)
{
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return failErrno(path);
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && modeIsReadOnly(st.st_mode)))
        return fail(ERROR_ACCESS_DENIED);
    if (::unlink(native(path).constData()) != 0)
        return failErrno(path);
    return true;
}

bool CreateFolder(const QString &path)
{
    if (path.isEmpty())
        return fail(ERROR_PATH_NOT_FOUND);
    if (FolderExists(path))
        return true;
    struct stat st;
    if (statPath(path, st))
        return fail(ERROR_ALREADY_EXISTS);
    if (!QDir().mkpath(path) || !FolderExists(path))
        return fail(ERROR_ACCESS_DENIED);
    return true;
}

bool DeleteFolder(const QString &path)
{
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return failErrno(path);
    if (!S_ISDIR(st.st_mode))
        return fail(ERROR_DIRECTORY);
    QByteArray p = native(path);
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    if (!removeTree(p))
        return failErrno(path);
    return true;
}

bool WriteFileAtomically(const QString &path, const std::function<bool(int)> &fill)
{
    const QString target = resolveLinks(path);
    struct stat st;
    int mode = -1;
    if (statPath(target, st)) {
        if (S_ISDIR(st.st_mode) || modeIsReadOnly(st.st_mode))
            return fail(ERROR_ACCESS_DENIED);
        mode = int(st.st_mode & 07777);
    }
    return replaceThroughSibling(target, mode, fill);
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    return WriteFileAtomically(path,
                               [&bytes](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

bool IsOwnFolder(const QString &folder)
{
    struct stat st;
    return statPath(folder, st) && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

bool IsSafeParent(const QString &folder)
{
    QString at = QFileInfo(folder).canonicalFilePath();
    if (at.isEmpty())
        return false;
    for (;;) {
        struct stat st;
        if (::lstat(native(at).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        // Another owner may give itself every right in its folder.
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return false;
        const bool sticky = (st.st_mode & S_ISVTX) != 0;
        if ((st.st_mode & 022) != 0 && !sticky)
            return false;
        // In a sticky folder only an entry's owner (the user or the
        // superuser, as looked at one step below) renames it.
        if (sticky || at == QStringLiteral("/"))
            return true;
        at = QFileInfo(at).path();
    }
}

bool IsPrivateFolder(const QString &folder)
{
    QString name = QDir::cleanPath(folder);
    if (!QDir::isAbsolutePath(name) || QFileInfo(name).canonicalFilePath() != name)
        return false;
    struct stat st;
    return ::lstat(native(name).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0 && IsSafeParent(QFileInfo(name).path());
}

QString OwnTemporaryFolder(const QString &base)
{
    // Named without links, so that what IsPrivateFolder looks at later is
    // the very folder the name leads to.
    const QString real = QFileInfo(base).canonicalFilePath();
    if (real.isEmpty()) {
        fail(ERROR_PATH_NOT_FOUND);
        return {};
    }
    // Where others can rename the user's folder away and put their own in
    // its place, no folder of the user's stays the user's.
    if (!IsSafeParent(real)) {
        fail(ERROR_ACCESS_DENIED);
        return {};
    }
    const QString folder = withSlash(real);
    if (IsPrivateFolder(folder))
        return folder;
    const QString stem = folder + QStringLiteral("zel-") + QString::number(::geteuid());
    for (int n = 0; n < 100; ++n) {
        const QString candidate = n == 0 ? stem : stem + QLatin1Char('.') + QString::number(n);
        if (MakePrivateFolder(candidate))
            return candidate + QLatin1Char('/');
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    fail(ERROR_ACCESS_DENIED);
    return {};
}

bool MakePrivateFolder(const QString &path, bool narrow)
{
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QByteArray name = native(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return failErrno(folder);
    // Checked through a descriptor of the folder itself, whether it was made
    // now or found: a link, or anything but a folder, is not opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(ERROR_ALREADY_EXISTS);
    struct stat st;
    bool own = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (narrow || (st.st_mode & 077) == 0);
    // A umask that takes the owner's own rights leaves a folder nobody else
    // can enter either: it gets them.
    if (own && (st.st_mode & 07777) != 0700)
        own = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return own || fail(ERROR_ALREADY_EXISTS);
}

void SetLastErrorFromErrno(int err)
{
    SetLastError(fromErrno(err));
}

bool CopyBetween(int from, int to, bool sync)
{
    if (::ftruncate(to, 0) != 0)
        return failErrno();
    off_t at = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, at);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno();
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t written = ::pwrite(to, buffer + done, size_t(n - done), at + done);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return failErrno();
            }
            done += written;
        }
        at += n;
    }
    return !sync || ::fsync(to) == 0 || failErrno();
}

uint32_t GetTempFileName(const QString &pathName, const QString &prefix, uint32_t unique,
                         QString &tempFileName)
{
    const QString folder = withSlash(pathName.isEmpty() ? QDir::currentPath() : pathName);
    const QString stem = prefix.left(3);
    if (stem.contains(QLatin1Char('/')) || stem.contains(QChar(0))) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto nameFor = [&](uint32_t number) {
        return folder + stem + QString::number(number, 16).toUpper() + QStringLiteral(".tmp");
    };
    unique &= 0xFFFF;
    if (unique != 0) {
        tempFileName = nameFor(unique);
        return unique;
    }
    if (!FolderExists(folder)) {
        fail(FileExists(folder.chopped(1)) ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
        return 0;
    }
    uint32_t number = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (uint32_t attempt = 0; attempt < 0xFFFF; ++attempt) {
        const QString candidate = nameFor(number);
        const int fd =
            ::open(native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            tempFileName = candidate;
            return number;
        }
        if (errno != EEXIST) {
            failErrno(candidate);
            return 0;
        }
        number = number == 0xFFFF ? 1 : number + 1;
    }
    fail(ERROR_FILE_EXISTS);
    return 0;
}

bool MatchesWildcard(const QString &name, const QString &pattern)
{
    // Iterative matching with one back-tracking point per "*".
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') ||
                                          QStringView(pattern).mid(p, 1).compare(QStringView(name).mid(n, 1),
                                                                                 Qt::CaseInsensitive) == 0)) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

QStringList FindFiles(const QString &folder, const QString &namePattern)
{
    QStringList names;
    const QDir dir(folder);
    if (!FolderExists(folder)) {
        fail(ERROR_PATH_NOT_FOUND);
        return names;
    }
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (MatchesWildcard(entry, namePattern))
            names.append(entry);
    }
    return names;
}

std::optional<std::vector<FileLock>> LocksOn(const struct stat &file)
{
    char key[64];
    std::snprintf(key, sizeof key, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A line: "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF", with "->"
    // after the number for a lock waited for; the process stands before the
    // file.
    std::vector<FileLock> entries;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype at = fields.indexOf(QByteArray(key));
        if (at > 0)
            entries.push_back({!fields.contains("->"), fields[at - 1].toLongLong()});
    }
    return entries;
}

bool IsLocked(const struct stat &file)
{
    const auto entries = LocksOn(file);
    return !entries || !entries->empty();
}

QString GetBaseName(const QString &path)
{
    QString name = path;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = nameOf(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString GetExtensionName(const QString &path)
{
    QString name = path;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = nameOf(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString BuildPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    QString n = name;
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return withSlash(folder) + n;
}

} // namespace win32
