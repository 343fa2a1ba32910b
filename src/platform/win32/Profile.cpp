#include "platform/win32/Profile.h"

#include "platform/Cp932.h"
#include "platform/Waiting.h"
#include "platform/win32/Files.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only blanks and tabs count: an ideographic space belongs to the value.
QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

QString trimTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.left(end);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the file: its bytes without the line end, and what it means.
struct Line
{
    enum Kind { Other, Section, Key };
    QByteArray bytes;
    Kind kind = Other;
    QString name;  // section name or key
    QString value; // key's value as written (blanks around it removed)
};

struct ProfileText
{
    std::vector<Line> lines;
    QByteArray lineEnd = "\r\n";
    bool endsWithLineEnd = true;
};

Line parseLine(const QByteArray &bytes)
{
    Line line;
    line.bytes = bytes;
    const QString text = trimBlanks(cp932::decode(bytes));
    if (text.startsWith(QLatin1Char('['))) {
        line.kind = Line::Section;
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        line.name = trimBlanks(QStringView(text).mid(1, close < 0 ? -1 : close - 1));
        return line;
    }
    if (text.startsWith(QLatin1Char(';')))
        return line;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return line;
    line.kind = Line::Key;
    line.name = trimBlanks(QStringView(text).left(equals));
    line.value = trimBlanks(QStringView(text).mid(equals + 1));
    return line;
}

ProfileText parseProfile(const QByteArray &bytes)
{
    ProfileText profile;
    if (bytes.isEmpty())
        return profile;
    const qsizetype firstEnd = bytes.indexOf('\n');
    if (firstEnd >= 0 && (firstEnd == 0 || bytes[firstEnd - 1] != '\r'))
        profile.lineEnd = "\n";
    profile.endsWithLineEnd = bytes.endsWith('\n');
    // Code page 932 never uses CR or LF as the second byte of a character,
    // so splitting the bytes at LF splits the text at its line ends.
    QList<QByteArray> raw = bytes.split('\n');
    if (profile.endsWithLineEnd)
        raw.removeLast();
    for (QByteArray &r : raw) {
        if (r.endsWith('\r'))
            r.chop(1);
        profile.lines.push_back(parseLine(r));
    }
    return profile;
}

enum class ReadResult { Read, Missing, Unreadable };

ProfileSnapshot::Stamp stampOf(const struct stat &st)
{
    ProfileSnapshot::Stamp stamp;
    stamp.exists = true;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = int64_t(st.st_size);
    stamp.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
    stamp.changedSeconds = int64_t(st.st_ctim.tv_sec);
    stamp.changedNanoseconds = int64_t(st.st_ctim.tv_nsec);
    return stamp;
}

// The file's bytes, and the identity of the very file they were read from.
// One look-up of the path: a test for the file's existence made apart from
// its opening found it missing now and then while another process replaced
// it.
ReadResult readFile(const QString &path, QByteArray &bytes, ProfileSnapshot::Stamp *stamp = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat st;
    QFile file;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (stamp)
        *stamp = stampOf(st);
    bytes = file.readAll();
    return ReadResult::Read;
}

// The number of writes this process has made to any settings file: a
// snapshot read before the last of them may be out of date.
std::atomic<uint64_t> gWrites{0};

// The lines [begin, end) of the first section of that name; begin is the
// section's own line. begin == -1 when there is none.
struct SectionRange
{
    qsizetype begin = -1;
    qsizetype end = -1;
};

SectionRange findSection(const ProfileText &profile, const QString &section)
{
    SectionRange range;
    const qsizetype count = qsizetype(profile.lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Line &line = profile.lines[size_t(i)];
        if (line.kind != Line::Section)
            continue;
        if (range.begin >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(line.name, section))
            range.begin = i;
    }
    if (range.begin >= 0)
        range.end = count;
    return range;
}

qsizetype findKey(const ProfileText &profile, const SectionRange &range, const QString &key)
{
    for (qsizetype i = range.begin + 1; i < range.end; ++i) {
        const Line &line = profile.lines[size_t(i)];
        if (line.kind == Line::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

// The stored value as it is read back: matching quotes around it removed.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The longest run of whole characters of text that takes at most maxBytes
// bytes in code page 932.
QString cutToBytes(const QString &text, int32_t maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (cp932::byteLength(text) <= maxBytes)
        return text;
    int32_t used = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const int width = cp932::charByteLength(text[i]);
        if (used + width > maxBytes)
            break;
        used += width;
    }
    return text.left(i);
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QByteArray keyLine(const QString &key, const QString &value)
{
    return cp932::encode(key + QLatin1Char('=') + value);
}

QByteArray joinLines(const ProfileText &profile)
{
    QByteArray out;
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        out += profile.lines[i].bytes;
        if (i + 1 < profile.lines.size() || profile.endsWithLineEnd)
            out += profile.lineEnd;
    }
    return out;
}

// The key of a value in a snapshot: its section and key without regard to
// letter case (neither holds a line break).
QString snapshotKey(const QString &section, const QString &key)
{
    return section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
}

} // namespace

ProfileSnapshot ProfileSnapshot::Read(const QString &path)
{
    ProfileSnapshot snapshot;
    snapshot.m_path = path;
    snapshot.m_writes = gWrites.load();
    QByteArray bytes;
    if (readFile(path, bytes, &snapshot.m_stamp) != ReadResult::Read)
        return snapshot;
    const ProfileText profile = parseProfile(bytes);
    // Only the first section of a name counts, and in it the first key of a
    // name, as a search from the top of the file finds them.
    QSet<QString> sections;
    bool counts = false;
    QString section;
    for (const Line &line : profile.lines) {
        if (line.kind == Line::Section) {
            section = line.name;
            counts = !sections.contains(section.toCaseFolded());
            sections.insert(section.toCaseFolded());
        } else if (line.kind == Line::Key && counts) {
            const QString key = snapshotKey(section, line.name);
            if (!snapshot.m_values.contains(key))
                snapshot.m_values.insert(key, unquoted(line.value));
        }
    }
    return snapshot;
}

std::optional<QString> ProfileSnapshot::Value(const QString &section, const QString &key) const
{
    const auto found = m_values.constFind(snapshotKey(trimBlanks(section), trimBlanks(key)));
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

QString ProfileSnapshot::String(const QString &section, const QString &key, const QString &defaultValue,
                                int32_t bufferSize) const
{
    const std::optional<QString> value = Value(section, key);
    return cutToBytes(value ? *value : trimTrailingBlanks(defaultValue), bufferSize - 1);
}

int32_t ProfileSnapshot::Int(const QString &section, const QString &key, int32_t defaultValue) const
{
    const std::optional<QString> value = Value(section, key);
    if (!value || value->isEmpty())
        return defaultValue;
    qsizetype i = 0;
    while (i < value->size() && isBlank(value->at(i)))
        ++i;
    bool negative = false;
    if (i < value->size() && (value->at(i) == QLatin1Char('-') || value->at(i) == QLatin1Char('+')))
        negative = value->at(i++) == QLatin1Char('-');
    uint32_t number = 0;
    for (; i < value->size(); ++i) {
        const char16_t c = value->at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        number = number * 10u + uint32_t(c - u'0');
    }
    return int32_t(negative ? 0u - number : number);
}

bool ProfileSnapshot::IsCurrent() const
{
    if (m_writes != gWrites.load())
        return false;
    struct stat st;
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return errno == ENOENT && !m_stamp.exists;
    return stampOf(st) == m_stamp;
}

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                int32_t bufferSize, const QString &path)
{
    return ProfileSnapshot::Read(path).String(section, key, defaultValue, bufferSize);
}

int32_t GetPrivateProfileInt(const QString &section, const QString &key, int32_t defaultValue,
                             const QString &path)
{
    return ProfileSnapshot::Read(path).Int(section, key, defaultValue);
}

namespace {

// Applies one write to the parsed file; false (and nothing changed) for
// names or a value that cannot be stored as one line.
bool applyWrite(ProfileText &profile, const ProfileWrite &write)
{
    const QString sectionName = trimBlanks(write.section);
    const std::optional<QString> &key = write.key;
    const std::optional<QString> &value = write.value;
    const QString keyName = key ? trimBlanks(*key) : QString();
    if (sectionName.isEmpty() || hasLineBreak(sectionName) || sectionName.contains(QLatin1Char(']')) ||
        (key && (keyName.isEmpty() || hasLineBreak(keyName) || keyName.contains(QLatin1Char('=')) ||
                 keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';')))) ||
        (value && hasLineBreak(*value)))
        return false;

    const SectionRange range = findSection(profile, sectionName);
    auto &lines = profile.lines;
    if (!key) {
        if (range.begin >= 0)
            lines.erase(lines.begin() + range.begin, lines.begin() + range.end);
        return true;
    }
    const qsizetype index = range.begin < 0 ? -1 : findKey(profile, range, keyName);
    if (!value) {
        if (index >= 0)
            lines.erase(lines.begin() + index);
    } else if (index >= 0) {
        Line &line = lines[size_t(index)];
        // The key keeps the spelling it has in the file.
        line.bytes = keyLine(line.name, *value);
        line.value = *value;
    } else if (range.begin >= 0) {
        // After the section's last line that is not blank.
        qsizetype at = range.end;
        while (at > range.begin + 1 && lines[size_t(at - 1)].bytes.trimmed().isEmpty())
            --at;
        lines.insert(lines.begin() + at, Line{keyLine(keyName, *value), Line::Key, keyName, *value});
    } else {
        profile.endsWithLineEnd = true;
        lines.push_back(Line{cp932::encode(QLatin1Char('[') + sectionName + QLatin1Char(']')),
                             Line::Section, sectionName, QString()});
        lines.push_back(Line{keyLine(keyName, *value), Line::Key, keyName, *value});
    }
    return true;
}

} // namespace

bool WritePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &path)
{
    return WritePrivateProfileStrings({ProfileWrite{section, key, value}}, path);
}

namespace {

using Clock = std::chrono::steady_clock;

// How long a write waits for a holder of the lock that is stopped (SIGSTOP,
// a debugger) or cannot be seen, and for a queue that does not move: a
// window stopped while it writes would otherwise stop every other window.
// Waiting behind other writes does not count against it: a write queued
// behind many others waits as long as the queue moves. The wait for the
// turn and the wait for the lock are one wait, and share this limit.
constexpr auto kLockWait = kStoppedHolderWait;
// How long a write waits for a holder that runs (not stopped): it is
// writing, which takes milliseconds, or seconds while a flooded disk syncs,
// and is waited for until it lets go, up to this bound for a process hung
// with the lock held. The windows are painted while a write waits
// (zel::Waiting), and nothing else of the program runs inside it.
constexpr auto kBusyWait = kWorkingHolderWait;
// How often a waiting write looks whether its turn has come.
constexpr auto kLockPoll = std::chrono::microseconds(500);
// How often a write waiting for its turn looks whether the queue is held by
// stopped processes alone. It reads the kernel's list of locks, which stops
// every lock operation of the machine while it is read (tens of
// milliseconds on a busy machine): eight writes that looked every 50 ms kept
// the queue from moving.
constexpr auto kStoppedLook = std::chrono::milliseconds(500);

// The settings file's identity and times at this moment (all zero when it
// is missing): every write that changes the file replaces it.
ProfileSnapshot::Stamp stampOfPath(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 ? stampOf(st) : ProfileSnapshot::Stamp();
}

// The lock files that another process held through a whole wait in the
// action that runs now (the event procedure, and all it calls, up to the
// event loop's next wait for events outside a ProfileAction), each with the
// settings file as it was when the wait gave up. A later write of the action that finds the file
// unchanged and the lock still not given to the wait it left gives up at
// once instead of waiting again; one that finds the file written since (the
// holder has let go) waits its turn, and one that finds the lock given
// writes. The next action waits once more. Only the program's thread writes
// settings.
QHash<QByteArray, ProfileSnapshot::Stamp> gGivenUp;
QPointer<QAbstractEventDispatcher> gClearsGivenUp;
// The ProfileAction objects alive: while one is, an event loop's wait does
// not end the action.
int gActionScopes = 0;

void giveUpForThisAction(const QByteArray &lockPath, const QByteArray &settingsPath)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Without an event loop there are no actions to tell apart: every
    // write waits.
    if (!dispatcher)
        return;
    if (gClearsGivenUp != dispatcher) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] {
            if (gActionScopes == 0)
                gGivenUp.clear();
        });
        gClearsGivenUp = dispatcher;
    }
    gGivenUp.insert(lockPath, stampOfPath(settingsPath));
}

// The state letter of the process and the time it started, in clock ticks
// after the machine's start (/proc/<pid>/stat, after the name in brackets:
// the first field and the twentieth); state 0 when it cannot be read (the
// process is gone).
struct ProcessStat
{
    char state = 0;
    quint64 started = 0;
};

ProcessStat processStat(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');
    if (name < 0 || name + 2 >= text.size())
        return {};
    const QList<QByteArray> fields = text.mid(name + 2).split(' ');
    return {fields[0].isEmpty() ? char(0) : fields[0][0], fields.value(19).toULongLong()};
}

Clock::time_point clockNow()
{
    return LockWaitClock.installed() ? LockWaitClock() : Clock::now();
}

} // namespace

ProfileAction::ProfileAction()
{
    ++gActionScopes;
}

ProfileAction::~ProfileAction()
{
    --gActionScopes;
}

namespace {

// Whether the process is stopped (SIGSTOP, a debugger).
bool isStopped(qint64 pid)
{
    const char state = processStat(pid).state;
    return state == 'T' || state == 't';
}

// A process that holds the lock on a lock file: by its number and its start
// (a later process may get the number of one that ended), and the lock
// file's device and inode.
struct Holder
{
    qint64 pid = 0;
    quint64 started = 0;
    uint64_t device = 0, inode = 0;
    bool operator==(const Holder &) const = default;
};

// Another process that is alive and not stopped and holds the lock on the
// file at path: it is busy writing, not stuck, however long a loaded disk
// makes the write take. A hold of this process itself (a wait that gave up
// and got the lock later, to let it go at once) does not count. The kernel
// gives its list of locks a page at a time, each as it stands when it is
// read: a list longer than a page that changes meanwhile may lack the
// holder's line. A list that shows no holder of a lock the write still waits
// for is read again, a few times.
std::optional<Holder> workingHolder(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    for (int reading = 0; reading < 3; ++reading) {
        const auto entries = LocksOn(st);
        if (!entries)
            return std::nullopt;
        bool held = false;
        for (const FileLock &entry : *entries) {
            if (!entry.granted)
                continue;
            held = true;
            if (entry.pid <= 0 || entry.pid == ::getpid())
                continue;
            const ProcessStat process = processStat(entry.pid);
            const char state = process.state;
            if (state != 0 && state != 'T' && state != 't' && state != 'Z' && state != 'X')
                return Holder{entry.pid, process.started, uint64_t(st.st_dev), uint64_t(st.st_ino)};
        }
        if (held)
            return std::nullopt;
    }
    return std::nullopt;
}

// The running holder that a wait of this process waited for until kBusyWait
// was over, by lock file, with the settings file as it was then. A process
// asleep or hung with the lock held would otherwise cost every later action
// of the program a wait of kBusyWait: the next waits behind the same holder
// wait kLockWait, as behind a stopped one. A holder that has let go since
// is waited for in full again: one that wrote the file meanwhile, or that
// the wait left behind in the kernel's queue got the lock from (lockWaiting),
// and so is another holder, or another lock file at the path. Only the
// program's thread writes settings.
struct OutlastedHolder
{
    Holder holder;
    ProfileSnapshot::Stamp settings;
};
QHash<QByteArray, OutlastedHolder> gOutlasted;

// How long a write waits, for its turn and then for the lock, as one wait:
// kLockWait from its start, moved on each time the writes queued ahead
// move (the file is written), and, as it is about to run out, by kLockWait
// while the lock's holder is a process at work (it runs), up to kBusyWait
// after the start or the last move of the queue; a holder that the waits of
// earlier actions have outlasted (gOutlasted) moves it no more. The holder
// is looked at only then: the kernel's list of locks is costly to read
// (kStoppedLook). A write whose action gave up already waits for nothing:
// it only tries.
class WaitLimit
{
public:
    WaitLimit(const QByteArray &settingsPath, const QByteArray &lockPath, bool waits)
        : m_settingsPath(settingsPath), m_lockPath(lockPath), m_waits(waits),
          m_seen(stampOfPath(settingsPath))
    {
        const Clock::time_point now = clockNow();
        m_deadline = waits ? now + kLockWait : now;
        m_bound = now + kBusyWait;
    }

    // Whether the wait is over, decided with one reading of the clock: the
    // holder is looked at and the limit compared at the same moment. A
    // second reading after the look, on a machine so busy that the limit
    // passed in between, gave up behind a running holder without looking
    // at it.
    bool over()
    {
        if (!m_waits)
            return true;
        const Clock::time_point now = clockNow();
        const ProfileSnapshot::Stamp stamp = stampOfPath(m_settingsPath);
        if (!(stamp == m_seen)) {
            m_seen = stamp;
            m_deadline = now + kLockWait;
            m_bound = now + kBusyWait;
            m_holder.reset();
        } else if (now >= m_deadline && now < m_bound) {
            m_holder = workingHolder(m_lockPath);
            if (m_holder && !outlastedBefore(*m_holder))
                m_deadline = std::min(now + kLockWait, m_bound);
        }
        return now >= m_deadline;
    }

    // Notes, as the wait gives up, the running holder it waited for last.
    void givenUp() const
    {
        if (m_holder)
            gOutlasted.insert(m_lockPath, {*m_holder, m_seen});
    }

private:
    bool outlastedBefore(const Holder &holder) const
    {
        const auto outlasted = gOutlasted.constFind(m_lockPath);
        return outlasted != gOutlasted.constEnd() && outlasted->holder == holder &&
               outlasted->settings == m_seen;
    }

    QByteArray m_settingsPath;
    QByteArray m_lockPath;
    bool m_waits;
    ProfileSnapshot::Stamp m_seen;
    Clock::time_point m_deadline;
    Clock::time_point m_bound;
    std::optional<Holder> m_holder; // running, when last looked at
};

// Whether the lock on fd's file is held by stopped processes alone: a
// process stopped while it waited for its turn holds the queue, and would
// stop every other write behind it.
bool heldByStoppedProcesses(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    const auto entries = LocksOn(st);
    if (!entries)
        return false;
    bool held = false;
    for (const FileLock &entry : *entries) {
        if (entry.granted && (entry.pid <= 0 || !isStopped(entry.pid)))
            return false;
        held = held || entry.granted;
    }
    return held;
}

// Replaces a lock file this user may not even read (one made 0600 by another
// user, the superuser's run in this home) with one of this user's. A lock
// file another process holds at the moment is left alone (EWOULDBLOCK): the
// old file's holder would go on writing beside the holder of the new one.
// `replaced` receives the old file, for the caller to wait until a process
// that took its lock meanwhile has let it go.
bool replaceLockFile(const QByteArray &lockPath, struct stat &replaced)
{
    if (::stat(lockPath.constData(), &replaced) != 0)
        return false;
    if (IsLocked(replaced)) {
        errno = EWOULDBLOCK;
        return false;
    }
    QByteArray pattern = lockPath + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    const bool made = ::fchmod(fd, 0644) == 0 && ::rename(pattern.constData(), lockPath.constData()) == 0;
    ::close(fd);
    if (!made)
        ::unlink(pattern.constData());
    return made;
}

// A descriptor of the lock file, made when missing. flock takes its lock
// through a descriptor open for reading alone, so a lock file this user may
// read but not write still serves; the lock file is made readable by all for
// that, whatever the umask. `replaced` (when given) is set when a lock file
// of another user was replaced.
int openLockFile(const QByteArray &lockPath, std::optional<struct stat> *replaced = nullptr)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644);
            return fd;
        }
        if (errno == EEXIST)
            fd = ::open(lockPath.constData(), O_RDWR | O_CLOEXEC);
        // One of this user's that an earlier run made under a narrow umask.
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0644)
            ::fchmod(fd, 0644);
        // Gone between the two openings (replaced): once more.
        if (fd < 0 && errno == ENOENT)
            continue;
        if (fd < 0 && errno == EACCES)
            fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
        struct stat old;
        if (fd < 0 && errno == EACCES && replaceLockFile(lockPath, old)) {
            if (replaced)
                *replaced = old;
            fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
        }
        return fd;
    }
    return -1;
}

// Whether fd is still the file at lockPath: a lock taken on a file that was
// replaced meanwhile excludes nobody.
bool isLockFileOf(int fd, const QByteArray &lockPath)
{
    struct stat held, current;
    return ::fstat(fd, &held) == 0 && ::stat(lockPath.constData(), &current) == 0 &&
           held.st_dev == current.st_dev && held.st_ino == current.st_ino;
}

// Whether the two descriptors are of one file.
bool sameFile(int a, int b)
{
    struct stat first, second;
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

enum class Locked { Yes, Held, Failed, Passed };

// A thread blocked in flock for a waiting write, and what it tells it.
struct BlockedLock
{
    std::mutex mutex;
    int fd = -1;            // the descriptor the thread locks through
    bool done = false;      // flock has returned
    bool locked = false;    // ... with the lock, for the write that waits
    int error = 0;          // ... with this error
    bool abandoned = false; // no write waits for it: let the lock go once it comes
    bool kept = false;      // ... unless a write took it on the same open file
    pid_t process = ::getpid();
};

// The waits of this process that gave up while their thread still waits in
// the kernel's queue, by lock file: the next wait for the same lock takes
// the thread over, so that it keeps the place in the queue, and a lock the
// thread has not got is one that another process holds still. Only the
// program's thread writes settings.
std::map<QByteArray, std::shared_ptr<BlockedLock>> gPendingWaits;

// Whether the wait for the lock file that this process gave up last has got
// the lock since (and let it go): its holder let go meanwhile.
bool pendingWaitGotLock(const QByteArray &lockPath)
{
    const auto pending = gPendingWaits.find(lockPath);
    if (pending == gPendingWaits.end() || pending->second->process != ::getpid())
        return false;
    const std::lock_guard<std::mutex> guard(pending->second->mutex);
    return pending->second->done && pending->second->locked;
}

// flock's exclusive lock on fd (a descriptor of the lock file `lockPath`),
// waited for until `limit` is over; `passes` (when given) ends the wait when
// it says the lock need not be waited for (Locked::Passed). It is asked once
// more as the wait is about to give up (its argument true), so that a wait
// on a busy machine, whose looks come late, does not give up without having
// looked. The wait blocks in the kernel, so that the lock goes to a waiter
// when its holder lets go (polling lost, time after time, to a process that
// let go and took the lock again at once); it blocks in a thread of its
// own, on a descriptor of the same open file, so that the windows are
// painted meanwhile. The lock is tried once more before the wait gives up:
// a lock let go while the process was stopped or not let run is free by
// then, and the blocked thread may not have run since. On Locked::Yes, fd
// is the descriptor that holds the lock: the thread's, when it got it.
Locked lockWaiting(const QByteArray &lockPath, int &fd, WaitLimit &limit,
                   const std::function<bool(bool last)> &passes, zel::Waiting &waiting)
{
    std::shared_ptr<BlockedLock> blocked;
    if (const auto pending = gPendingWaits.find(lockPath); pending != gPendingWaits.end()) {
        blocked = pending->second;
        gPendingWaits.erase(pending);
        // The thread of the parent of a forked process does not exist here
        // (and its mutex may have been held by it at the fork).
        if (blocked->process != ::getpid())
            blocked.reset();
    }
    if (blocked) {
        const std::lock_guard<std::mutex> guard(blocked->mutex);
        // A thread that has let the lock go has ended. One that waits for a
        // file no longer at the lock's path (deleted or replaced since, while
        // a hung process holds it) waits for a lock that excludes nobody: it
        // is left to end by itself, and the write waits afresh. A thread
        // taken over shares its open file with fd.
        const int own =
            !blocked->done && sameFile(blocked->fd, fd) ? ::fcntl(blocked->fd, F_DUPFD_CLOEXEC, 0) : -1;
        if (own >= 0) {
            blocked->abandoned = false;
            ::close(fd);
            fd = own;
        } else {
            blocked.reset();
        }
    }
    if (!blocked) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Locked::Yes;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Locked::Failed;
        if (limit.over())
            return Locked::Held;
        blocked = std::make_shared<BlockedLock>();
        blocked->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (blocked->fd < 0)
            return Locked::Failed;
        try {
            std::thread([blocked] {
                int result = 0;
                do
                    result = ::flock(blocked->fd, LOCK_EX);
                while (result != 0 && errno == EINTR);
                const int error = result == 0 ? 0 : errno != 0 ? errno : EIO;
                const std::lock_guard<std::mutex> guard(blocked->mutex);
                blocked->done = true;
                blocked->locked = result == 0;
                blocked->error = error;
                if (blocked->abandoned) {
                    if (result == 0 && !blocked->kept)
                        ::flock(blocked->fd, LOCK_UN);
                    ::close(blocked->fd);
                }
            }).detach();
        } catch (const std::system_error &) {
            ::close(blocked->fd);
            return Locked::Failed;
        }
    }
    for (;;) {
        const bool late = limit.over();
        const bool passed = passes && passes(late);
        {
            const std::lock_guard<std::mutex> guard(blocked->mutex);
            if (blocked->done) {
                ::close(fd);
                fd = blocked->fd;
                return blocked->locked ? Locked::Yes : Locked::Failed;
            }
            if (late || passed) {
                blocked->abandoned = true;
                // On the thread's open file: taken also when the thread has
                // just got it. The thread then only closes its descriptor.
                if (!passed && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    blocked->kept = true;
                    return Locked::Yes;
                }
                gPendingWaits[lockPath] = blocked;
                return passed ? Locked::Passed : Locked::Held;
            }
        }
        waiting.pause(kLockPoll);
    }
}

// The lock that a write holds across its read, change and replacement of the
// file: flock's exclusive lock on the file beside it (its name followed by
// ".lock"), released when the lock is dropped or its process ends. The lock
// cannot be on the settings file itself, which every write replaces.
//
// Writers take it in their turn: a waiting write first takes the lock of a
// second file beside it (".queue"), then waits for the settings lock, then
// lets the queue go. A process that has just let the settings lock go and
// wants it again queues behind the write that waits for it, so no writer
// starves however many others write. A queue held by a stopped process
// (stopped while it waited) is passed by. The wait for the turn and for the
// lock is one wait (WaitLimit): it gives up when a stopped holder keeps the
// lock, or the queue does not move, for kLockWait; a holder that runs is
// waited for up to kBusyWait. A write that gives up leaves
// ERROR_SHARING_VIOLATION.
class WriteLock
{
public:
    explicit WriteLock(const QString &path)
    {
        const QByteArray settingsPath = QFile::encodeName(path);
        const QByteArray lockPath = settingsPath + ".lock";
        const QByteArray queuePath = settingsPath + ".queue";
        const auto givenUp = gGivenUp.constFind(lockPath);
        const bool waits = givenUp == gGivenUp.constEnd() || !(*givenUp == stampOfPath(settingsPath));
        if (pendingWaitGotLock(lockPath))
            gOutlasted.remove(lockPath);
        WaitLimit limit(settingsPath, lockPath, waits);
        zel::Waiting waiting;

        // A queue that cannot be used (its file not made or not locked)
        // leaves the writes unordered, but they are still made. A queue file
        // of another user that was replaced needs no wait for the old one's
        // holder: the settings lock still keeps the writes apart.
        int queue = openLockFile(queuePath);
        // A queue held by a stopped process (stopped while it waited for
        // its turn) is passed by; it is looked at now and then, not at each
        // poll, and always before the wait gives up.
        Clock::time_point looked = Clock::now();
        const auto queueStopped = [&](bool last) {
            if (!last && Clock::now() - looked < kStoppedLook)
                return false;
            looked = Clock::now();
            return heldByStoppedProcesses(queue);
        };
        if (queue >= 0 && lockWaiting(queuePath, queue, limit, queueStopped, waiting) == Locked::Held) {
            ::close(queue);
            giveUp(lockPath, settingsPath, limit);
            return;
        }
        const uint32_t error = lockFile(lockPath, limit, waiting);
        if (queue >= 0)
            ::close(queue);
        if (error == ERROR_SHARING_VIOLATION) {
            giveUp(lockPath, settingsPath, limit);
        } else if (error != ERROR_SUCCESS) {
            SetLastError(error);
        } else {
            gGivenUp.remove(lockPath);
            gOutlasted.remove(lockPath);
            m_lockPath = lockPath;
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    bool held() const { return m_fd >= 0; }
    // Whether the lock file held is still the one at the lock's path: one
    // deleted or replaced meanwhile (while this process was stopped) keeps
    // no other writer out, and others may have written the file since.
    bool stillAtItsPath() const { return held() && isLockFileOf(m_fd, m_lockPath); }

private:
    void giveUp(const QByteArray &lockPath, const QByteArray &settingsPath, const WaitLimit &limit)
    {
        limit.givenUp();
        giveUpForThisAction(lockPath, settingsPath);
        SetLastError(ERROR_SHARING_VIOLATION);
    }

    // Takes the settings lock into m_fd; the error when it cannot.
    uint32_t lockFile(const QByteArray &lockPath, WaitLimit &limit, zel::Waiting &waiting)
    {
        // A lock file replaced between its opening and its lock is opened
        // again; one replaced time after time (another user's run replacing
        // it) is given up on rather than held to no effect.
        std::optional<struct stat> replaced;
        for (int opening = 0; opening < 10; ++opening) {
            m_fd = openLockFile(lockPath, &replaced);
            if (m_fd < 0) {
                if (errno != EWOULDBLOCK)
                    return ERROR_ACCESS_DENIED;
                // Another user's lock file, held: wait until it is let go.
                if (limit.over())
                    return ERROR_SHARING_VIOLATION;
                waiting.pause(kLockPoll * 4);
                --opening;
                continue;
            }
            const Locked locked = lockWaiting(lockPath, m_fd, limit, nullptr, waiting);
            if (locked == Locked::Yes && isLockFileOf(m_fd, lockPath)) {
                // A process that took the replaced file's lock before the
                // replacement may be writing: wait until it has let go (one
                // that takes it later finds it replaced and lets go).
                while (replaced && IsLocked(*replaced)) {
                    if (limit.over()) {
                        release();
                        return ERROR_SHARING_VIOLATION;
                    }
                    waiting.pause(kLockPoll * 4);
                }
                return ERROR_SUCCESS;
            }
            release();
            if (locked != Locked::Yes)
                return locked == Locked::Held ? ERROR_SHARING_VIOLATION : ERROR_ACCESS_DENIED;
        }
        return ERROR_SHARING_VIOLATION;
    }
    void release()
    {
        ::close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
    QByteArray m_lockPath;
};

// The file's text after the writes; allStored is false when one of them
// could not be stored.
QByteArray afterWrites(const QByteArray &bytes, const std::vector<ProfileWrite> &writes, bool &allStored)
{
    ProfileText profile = parseProfile(bytes);
    allStored = true;
    for (const ProfileWrite &write : writes)
        allStored = applyWrite(profile, write) && allStored;
    return joinLines(profile);
}

bool finished(bool written, bool allStored)
{
    if (written && !allStored)
        SetLastError(ERROR_INVALID_PARAMETER);
    return written && allStored;
}

} // namespace

namespace {

// Writes what `writesFor` gives into the file under the settings lock: it is
// asked only once the lock is held, so that what it reads of the file stays
// true until the writes are in. A missing file reads as no bytes: it (and
// its folder) is made only when something is set.
bool writeLocked(const QString &path,
                 const std::function<std::vector<ProfileWrite>(bool fileExists)> &writesFor)
{
    bool allStored = true;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (path.isEmpty() || (slash > 0 && !FolderExists(path.left(slash)))) {
        if (afterWrites({}, writesFor(false), allStored).isEmpty())
            return finished(true, allStored);
        if (path.isEmpty()) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        if (!CreateFolder(path.left(slash)))
            return false;
    }
    // A lock file deleted or replaced while this process held it (stopped
    // between its read and its replacement of the file) let other writes
    // in: their keys would be lost under this write's copy of the file. The
    // lock is taken anew, and the writes are made on the file as it is then.
    // A lock file replaced each time is given up on.
    for (int taking = 0; taking < 10; ++taking) {
        const WriteLock lock(path);
        if (!lock.held())
            return false;
        QByteArray bytes;
        if (readFile(path, bytes) == ReadResult::Unreadable) {
            // Writing now would throw away settings that could not be read.
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        const QByteArray out = afterWrites(bytes, writesFor(true), allStored);
        if (out != bytes && !lock.stillAtItsPath())
            continue;
        const bool written = out == bytes || WriteFileAtomically(path, out);
        ++gWrites;
        return finished(written, allStored);
    }
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
}

} // namespace

bool WritePrivateProfileStrings(const std::vector<ProfileWrite> &writes, const QString &path)
{
    return writeLocked(path, [&](bool) { return writes; });
}

bool ChangePrivateProfile(const QString &path, const ProfileChange &change)
{
    if (path.isEmpty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    return writeLocked(path, [&](bool fileExists) {
        return change(fileExists ? ProfileSnapshot::Read(path) : ProfileSnapshot());
    });
}

} // namespace win32
