// The settings file shared by several processes (each window of the program
// is one) and writes that the file refuses: no process loses the keys of
// another, a process killed while writing leaves the file whole and nothing
// that stops the next write, a reader sees what others wrote, and the setters
// of the working-database records say when a record was not stored.
#include "foundation/WorkingCopyRecords.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "platform/ScopedHook.h"
#include "platform/Waiting.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Profile.h"

#include "common/FileSizeLimit.h"
#include "common/LockRequests.h"
#include "common/OrdinaryUser.h"
#include "common/ProcessOutput.h"
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString workingDatabase(int record, int round)
{
    return QStringLiteral("/tmp/ZEL%1_%2.tmp").arg(record).arg(round);
}

// Sets a working-database record's path with one write of the settings file,
// as a window's record is changed; false when it was not stored.
bool setRecord(int record, const QString &working)
{
    return win32::WritePrivateProfileString(
        QStringLiteral("Main"), clsINIFile::RecordKey(QStringLiteral("DocumentTempFileName"), record),
        working, modPublic::IniFilePath);
}

// Set in the runs of a test that the test starts (startThisTest): they work
// on the settings file of the test that started them.
const QString kStartedByATest = QStringLiteral("ZEL_TEST_STARTED_BY_A_TEST");

// Runs this test binary again as a new process (not a fork: a fork of a
// process whose other threads allocate may inherit a held allocator lock)
// with the one test `test` and the variables `environment`.
std::unique_ptr<QProcess> startThisTest(const char *test, const QList<std::pair<QString, QString>> &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kStartedByATest, QStringLiteral("1"));
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    // The child runs this one test whatever shard of the binary the test
    // itself runs in: a shard's variables would leave it none.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=SharedSettingsTest.") + QLatin1String(test)});
    return process;
}

// What another program can do to the lock file while a window holds the
// lock on it: delete it, or put a new file in its place.
struct LockFileChange
{
    const char *name;
    std::function<void()> change;
};

std::vector<LockFileChange> lockFileChanges(const QByteArray &lock)
{
    return {
        {"deleted", [lock] { ::unlink(lock.constData()); }},
        {"replaced",
         [lock] {
             const QByteArray made = lock + ".new";
             ::close(::open(made.constData(), O_RDWR | O_CREAT | O_TRUNC, 0644));
             ::rename(made.constData(), lock.constData());
         }},
    };
}

class SharedSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A run that a test started makes no folder of its own: one that the
        // test kills would leave it behind.
        if (qEnvironmentVariableIsSet(qPrintable(kStartedByATest)))
            return;
        // A folder an ordinary user owns, so that the cases of what a user
        // may not do run as one (the superuser may do anything).
        folder = testsupport::makeOrdinaryUsersFolder(QStringLiteral("shared-ini"));
        ASSERT_FALSE(folder.isEmpty());
        path = folder + QStringLiteral("Zel.ini");
        modPublic::IniFilePath = path;
        clsINIFile().setMakerName(QStringLiteral("設計部"));
    }
    void TearDown() override
    {
        if (folder.isEmpty())
            return;
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QDir(folder).removeRecursively();
    }

    QString folder;
    QString path;
};

// Each process read the file, changed its key and replaced the file with no
// lock: three processes setting their own record 200 times lost one or two
// of the three last values in every run. Then, with the lock, a writer now
// and then waited 5 s and gave up while the others went on writing: the
// lock went to whichever process asked at the right moment, most often the
// one that had just let it go. Eight writers, each writing its record 100
// times without a pause: every write is made. A reader between the writes
// must find every key (never a half-written file).
TEST_F(SharedSettingsTest, ProcessesWritingAtOnceKeepEachOthersKeys)
{
    constexpr int kProcesses = 8;
    constexpr int kRounds = 100;
    if (const int record = qEnvironmentVariableIntValue("ZEL_TEST_WRITER_RECORD")) {
        modPublic::IniFilePath = qEnvironmentVariable("ZEL_TEST_WRITER_INI");
        for (int round = 0; round < kRounds; ++round)
            ASSERT_TRUE(setRecord(record, workingDatabase(record, round)))
                << round << ": error " << win32::GetLastError();
        return;
    }
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int record = 1; record <= kProcesses; ++record) {
        auto &writer = writers.emplace_back(
            startThisTest("ProcessesWritingAtOnceKeepEachOthersKeys",
                          {{QStringLiteral("ZEL_TEST_WRITER_RECORD"), QString::number(record)},
                           {QStringLiteral("ZEL_TEST_WRITER_INI"), path}}));
        ASSERT_TRUE(writer->waitForStarted()) << record;
    }
    const auto running = [&writers] {
        return std::any_of(writers.begin(), writers.end(), [](const auto &writer) {
            writer->waitForFinished(0);
            return writer->state() != QProcess::NotRunning;
        });
    };
    int reads = 0;
    bool whole = true;
    while (whole && running()) {
        whole = win32::GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("MakerName"), {}, 256,
                                               path) == QStringLiteral("設計部");
        ++reads;
    }
    EXPECT_TRUE(whole) << "a key missing at read " << reads;
    const clsINIFile ini;
    for (int record = 1; record <= kProcesses; ++record) {
        QProcess &writer = *writers[size_t(record - 1)];
        writer.waitForFinished(600000);
        ASSERT_EQ(writer.state(), QProcess::NotRunning) << record;
        EXPECT_TRUE(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0)
            << record << ": " << writer.readAll().toStdString();
        EXPECT_EQ(ini.DocumentTempFileName(record), workingDatabase(record, kRounds - 1)) << record;
    }
    EXPECT_EQ(ini.MakerName(), QStringLiteral("設計部"));
}

// The lock went to whichever process asked at the right moment: a write
// that polled for it lost, poll after poll, to processes that let it go and
// took it again at once, and gave up after 5 s though no holder was stuck.
// Three writers here write without a pause, each holding the lock for a
// tenth of a second; a write of this process is served in its turn, again
// and again. The writers end when a file beside the settings file tells
// them to: killed, each left its temporary folders behind.
TEST_F(SharedSettingsTest, AWriteIsServedInItsTurnWhileOthersWriteWithoutAPause)
{
    constexpr int kBusyWriters = 3;
    if (const int busy = qEnvironmentVariableIntValue("ZEL_TEST_BUSY_WRITER")) {
        const QString ini = qEnvironmentVariable("ZEL_TEST_BUSY_INI");
        // The bound is a guard against a test that died.
        for (int round = 0; round < 3000 && !QFile::exists(ini + QStringLiteral(".stop")); ++round) {
            const bool written = win32::ChangePrivateProfile(ini, [&](const win32::ProfileSnapshot &) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return std::vector<win32::ProfileWrite>{
                    {QStringLiteral("Busy"), QStringLiteral("Writer%1").arg(busy), QString::number(round)}};
            });
            if (round == 0) {
                std::printf("writing %d\n", written ? 1 : 0);
                std::fflush(stdout);
            }
        }
        return;
    }
    std::vector<std::unique_ptr<QProcess>> busyWriters;
    for (int busy = 1; busy <= kBusyWriters; ++busy) {
        busyWriters.push_back(startThisTest("AWriteIsServedInItsTurnWhileOthersWriteWithoutAPause",
                                            {{QStringLiteral("ZEL_TEST_BUSY_WRITER"), QString::number(busy)},
                                             {QStringLiteral("ZEL_TEST_BUSY_INI"), path}}));
        ASSERT_TRUE(busyWriters.back()->waitForStarted()) << busy;
        ASSERT_TRUE(testsupport::waitForLine(*busyWriters.back(), "writing 1")) << busy;
    }
    for (int round = 0; round < 5; ++round)
        EXPECT_TRUE(setRecord(1, workingDatabase(1, round))) << round << ": error " << win32::GetLastError();
    EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, 4));
    ASSERT_TRUE(QFile(path + QStringLiteral(".stop")).open(QIODevice::WriteOnly));
    for (const auto &busy : busyWriters) {
        EXPECT_TRUE(busy->waitForFinished(60000));
        EXPECT_EQ(busy->exitCode(), 0) << busy->readAll().toStdString();
    }
}

// A lock that outlived its killed process would stop every later write; a
// file replaced in place would be left half-written; the new file of a write
// killed in its middle stayed for good. The writer is ended by
// a signal at a moment its timer picks, as kill -9 ends it: without any
// clean-up, most likely in the middle of a write.
TEST_F(SharedSettingsTest, AWriterKilledAtAnyMomentLeavesTheFileWholeAndWritable)
{
    for (int kill = 1; kill <= 5; ++kill) {
        SCOPED_TRACE(kill);
        const int answer = testsupport::inChildProcess([kill] {
            if (!setRecord(2, workingDatabase(2, 0)))
                return 1;
            std::signal(SIGALRM, SIG_DFL);
            ::ualarm(useconds_t(20000 + 15000 * kill), 0);
            for (int round = 1;; ++round)
                setRecord(2, workingDatabase(2, round));
            return 0;
        });
        EXPECT_EQ(answer, 128 + SIGALRM);

        const clsINIFile ini;
        EXPECT_TRUE(setRecord(1, workingDatabase(1, kill)));
        EXPECT_EQ(ini.DocumentTempFileName(1), workingDatabase(1, kill));
        EXPECT_TRUE(ini.DocumentTempFileName(2).startsWith(QStringLiteral("/tmp/ZEL2_")));
        EXPECT_EQ(ini.MakerName(), QStringLiteral("設計部"));
        // Nothing the killed write left beside the file stays after the next.
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".Zel.ini.new-*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// One object reads the file once for many keys; it must still see a change
// made since by another process, another object or an editor.
TEST_F(SharedSettingsTest, AnObjectSeesWhatWasWrittenSinceItsLastRead)
{
    const clsINIFile ini;
    ASSERT_EQ(ini.MakerName(), QStringLiteral("設計部"));

    ASSERT_EQ(
        testsupport::inChildProcess([] { return setRecord(3, QStringLiteral("/tmp/ZELB.tmp")) ? 0 : 1; }), 0);
    EXPECT_EQ(ini.DocumentTempFileName(3), QStringLiteral("/tmp/ZELB.tmp"));

    clsINIFile().setMakerName(QStringLiteral("施工部"));
    EXPECT_EQ(ini.MakerName(), QStringLiteral("施工部"));

    // Rewritten in place, as a text editor may save it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    file.write("[Main]\r\nMakerName=X\r\n");
    file.close();
    EXPECT_EQ(ini.MakerName(), QStringLiteral("X"));
    EXPECT_EQ(ini.DocumentTempFileName(3), QString());
}

// A record the file could not take was lost without a word: after a crash
// nothing was offered and the unsaved work was deleted.
TEST_F(SharedSettingsTest, ARecordTheFileCannotTakeIsReportedAndTheOldOneKept)
{
    const WorkingCopyRecords records;
    ASSERT_EQ(records.Pick(workingDatabase(1, 0), 1).record, 1);
    records.SetProject(1, workingDatabase(1, 0), QStringLiteral("/p/a.zel"));
    // Each write makes the file longer, beyond a limit of a few bytes.
    const QString longFolder = QStringLiteral("/tmp/") + QString(300, QChar(u'b'));
    const auto refused = [&] {
        return !WorkingCopyRecords().Pick(longFolder + QStringLiteral("/ZEL2.tmp"), 2).stored &&
               !setRecord(1, longFolder + QStringLiteral("/ZEL1.tmp"));
    };
    const struct
    {
        const char *name;
        std::function<bool()> refusedWrites; // true when every write was refused
    } cases[] = {
        {"a read-only settings file",
         [&] {
             ::chmod(QFile::encodeName(path).constData(), 0444);
             const bool answer = refused();
             ::chmod(QFile::encodeName(path).constData(), 0644);
             return answer;
         }},
        {"a full disk (a file-size limit)",
         [&] {
             return testsupport::inChildProcess([&] {
                        return testsupport::limitFileSize(QFile(path).size() + 8) && refused() ? 0 : 1;
                    }) == 0;
         }},
        {"a read-only folder",
         [&] {
             // Written by an ordinary user: the superuser writes into any
             // folder, and the case passed without a refusal.
             ::chmod(QFile::encodeName(folder).constData(), 0555);
             const int answer =
                 testsupport::inChildProcessAsOrdinaryUser([&] { return refused() ? 0 : 1; });
             ::chmod(QFile::encodeName(folder).constData(), 0755);
             return answer == 0;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.refusedWrites());
        const clsINIFile ini;
        EXPECT_EQ(ini.DocumentTempFileName(1), workingDatabase(1, 0));
        EXPECT_EQ(ini.DocumentFileName(1), QStringLiteral("/p/a.zel"));
        EXPECT_EQ(records.List().size(), 1u);
    }
}

// A process that holds the settings lock (or the queue's), as a window of
// the program does while it writes, until it is told to let go ('U'), and
// says when it has let go; told to take it again ('L'), it says when it
// holds it. It is a fork that runs nothing but system calls.
// It runs, as a window busy writing does, unless it is stopped (SIGSTOP), as
// a stopped window is; told to let go, it is continued. It can also be made
// to let go as soon as one more request waits for the lock (or for another
// lock file: the queue's) than when it was asked (a write that waits for
// it): a thread of the test watches the kernel's list of locks for it.
class LockHolder
{
public:
    explicit LockHolder(const QString &lockPath) : m_lockPath(lockPath)
    {
        const QByteArray native = QFile::encodeName(lockPath);
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(native.constData(), O_RDWR | O_CREAT, 0644);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            const char answer = held ? 'k' : 'x';
            (void)!::write(fromChild[1], &answer, 1);
            char command = 0;
            while (::read(toChild[0], &command, 1) == 1) {
                if (command == 'L') {
                    const char taken = ::flock(fd, LOCK_EX) == 0 ? 'k' : 'x';
                    (void)!::write(fromChild[1], &taken, 1);
                    continue;
                }
                ::flock(fd, LOCK_UN);
                (void)!::write(fromChild[1], "u", 1);
            }
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_commands = toChild[1];
        char answer = 0;
        m_answers = fromChild[0];
        m_holding = m_pid > 0 && ::read(m_answers, &answer, 1) == 1 && answer == 'k';
    }
    ~LockHolder()
    {
        stopWatching();
        if (m_commands >= 0)
            ::close(m_commands);
        if (m_answers >= 0)
            ::close(m_answers);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool holding() const { return m_holding; }
    // Stops it (SIGSTOP) where it holds the lock; true once it is stopped.
    bool stop()
    {
        ::kill(m_pid, SIGSTOP);
        siginfo_t info{};
        return ::waitid(P_PID, id_t(m_pid), &info, WSTOPPED | WNOWAIT) == 0;
    }
    void releaseWhenWaitedFor()
    {
        const int before = testsupport::waitingLockRequests(m_lockPath);
        m_watcher = std::thread([this, before] {
            while (!m_stop && testsupport::waitingLockRequests(m_lockPath) <= before)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!m_stop)
                tellToLetGo();
        });
    }
    // Lets go once a write has come to wait for the lock (or for the lock
    // file `waitedOn`) and then `hold` has passed (a hold longer than the
    // write's wait for a stopped holder).
    void releaseWhenWaitedForAfter(std::chrono::milliseconds hold, const QString &waitedOn = {})
    {
        const QString watched = waitedOn.isEmpty() ? m_lockPath : waitedOn;
        const int before = testsupport::waitingLockRequests(watched);
        m_watcher = std::thread([this, watched, before, hold] {
            while (!m_stop && testsupport::waitingLockRequests(watched) <= before)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (auto held = std::chrono::milliseconds(0); !m_stop && held < hold; held += hold / 100)
                std::this_thread::sleep_for(hold / 100);
            if (!m_stop)
                tellToLetGo();
        });
    }
    // Lets go now, unless it has let go already.
    void releaseNow()
    {
        stopWatching();
        tellToLetGo();
    }
    // Waits until the holder has let go.
    bool released()
    {
        char answer = 0;
        return ::read(m_answers, &answer, 1) == 1 && answer == 'u';
    }
    // Takes the lock again once it has let go; true once it holds it.
    bool takeAgain()
    {
        char answer = 0;
        return ::write(m_commands, "L", 1) == 1 && ::read(m_answers, &answer, 1) == 1 && answer == 'k';
    }

private:
    void tellToLetGo()
    {
        (void)!::write(m_commands, "U", 1);
        ::kill(m_pid, SIGCONT);
    }
    void stopWatching()
    {
        m_stop = true;
        if (m_watcher.joinable())
            m_watcher.join();
    }

    QString m_lockPath;
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_answers = -1;
    bool m_holding = false;
    std::thread m_watcher;
    std::atomic<bool> m_stop{false};
};

// Lets the event loop wait once, as it does when an action of the window
// has ended.
void endAction()
{
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each write waited 10 seconds on the window thread for a lock another
// window held (新規作成 froze 30 s, a start 40 s) and then said the file
// could not be written. The first write of an action waits once and says
// the lock is held; the action's next writes give up at once while the file
// stays unwritten and the lock held (one that waited would be seen waiting:
// the holder then lets go and it succeeds). Once another window has written
// the file, the holder has let go: the action's next write waits its turn
// again. It failed at once, so that in a process whose event loop never
// ran, one give-up failed every later write behind other windows' writes.
// The next action writes again.
TEST_F(SharedSettingsTest, ALockAnotherWindowHoldsIsWaitedForOncePerAction)
{
    const QString lock = path + QStringLiteral(".lock");
    const clsINIFile ini;
    {
        LockHolder holder(lock);
        ASSERT_TRUE(holder.holding());
        ASSERT_TRUE(holder.stop());
        EXPECT_FALSE(setRecord(1, workingDatabase(1, 1)));
        EXPECT_EQ(win32::GetLastError(), win32::ERROR_SHARING_VIOLATION);

        holder.releaseWhenWaitedFor();
        EXPECT_FALSE(setRecord(1, workingDatabase(1, 2)));
        EXPECT_EQ(win32::GetLastError(), win32::ERROR_SHARING_VIOLATION);
        ini.setMakerName(QStringLiteral("施工部"));
        EXPECT_EQ(ini.MakerName(), QStringLiteral("設計部"));

        holder.releaseNow();
        ASSERT_TRUE(holder.released());
    }
    ASSERT_EQ(testsupport::inChildProcess([] { return setRecord(2, workingDatabase(2, 1)) ? 0 : 1; }), 0);
    {
        // Another window writing now.
        LockHolder writing(lock);
        ASSERT_TRUE(writing.holding());
        writing.releaseWhenWaitedFor();
        EXPECT_TRUE(setRecord(1, workingDatabase(1, 3))) << win32::GetLastError();
        writing.releaseNow();
        ASSERT_TRUE(writing.released());
    }
    endAction();
    EXPECT_TRUE(setRecord(1, workingDatabase(1, 4)));
    ini.setMakerName(QStringLiteral("施工部"));
    EXPECT_EQ(ini.MakerName(), QStringLiteral("施工部"));
}

// A lock file the user cannot use stopped every settings write of the user
// for good, silently for most keys: one run as the superuser in the user's
// home left it made 0600. The user's writes go on; a lock file this version
// makes can be used by every run.
TEST_F(SharedSettingsTest, ALockFileTheUserCannotUseDoesNotStopTheUsersWrites)
{
    const QByteArray lock = QFile::encodeName(path + QStringLiteral(".lock"));
    struct Case
    {
        const char *name;
        std::function<void()> makeLock;
    };
    std::vector<Case> cases;
    if (::geteuid() == 0) {
        cases.push_back({"made 0600 by another user", [&] {
                             const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
                             ::fchmod(fd, 0600);
                             ::close(fd);
                         }});
        cases.push_back({"made by a write of the superuser",
                         [&] { ASSERT_TRUE(setRecord(2, QStringLiteral("/tmp/ZELROOT.tmp"))); }});
    } else {
        cases.push_back({"made unreadable for its owner", [&] {
                             const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0600);
                             ::fchmod(fd, 0);
                             ::close(fd);
                         }});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(lock.constData());
        c.makeLock();
        const int answer = testsupport::inChildProcessAsOrdinaryUser(
            [] { return setRecord(1, workingDatabase(1, 7)) ? 0 : 1; });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, 7));
        EXPECT_EQ(clsINIFile().MakerName(), QStringLiteral("設計部"));
    }
}

// A lock file another user may not read stops that user's writes (above).
// The lock files were made as the umask allowed: 0600 under umask 077. One
// an earlier run left so is opened up by the next write.
TEST_F(SharedSettingsTest, TheLockFilesAreReadableByAllWhateverTheUmask)
{
    for (const bool leftNarrow : {false, true}) {
        SCOPED_TRACE(leftNarrow ? "left 0600 by an earlier run" : "made by the write");
        for (const char *suffix : {".lock", ".queue"}) {
            const QByteArray lockFile = QFile::encodeName(path + QLatin1String(suffix));
            ::unlink(lockFile.constData());
            if (leftNarrow)
                ::close(::open(lockFile.constData(), O_RDWR | O_CREAT | O_EXCL, 0600));
        }
        ASSERT_EQ(testsupport::inChildProcess([] {
                      ::umask(077);
                      return setRecord(1, workingDatabase(1, 1)) ? 0 : 1;
                  }),
                  0);
        for (const char *suffix : {".lock", ".queue"}) {
            struct stat st;
            ASSERT_EQ(::stat(QFile::encodeName(path + QLatin1String(suffix)).constData(), &st), 0) << suffix;
            EXPECT_EQ(st.st_mode & 07777, 0644u) << suffix;
        }
    }
}

// A lock file the user cannot open is replaced by one of the user's; it was
// replaced also while another user's write held it, and the two writes went
// on side by side. The user's write waits for that holder as for any.
TEST_F(SharedSettingsTest, ALockFileOfAnotherUserIsNotReplacedWhileItIsHeld)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    const QString lock = path + QStringLiteral(".lock");
    ::unlink(QFile::encodeName(lock).constData());
    const int made = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(made, 0);
    ::fchmod(made, 0600);
    ::close(made);
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &before), 0);
    const auto usersWrite = [](int round) {
        return testsupport::inChildProcessAsOrdinaryUser([round] {
            if (setRecord(1, workingDatabase(1, round)))
                return 0;
            return win32::GetLastError() == win32::ERROR_SHARING_VIOLATION ? 2 : 1;
        });
    };
    {
        LockHolder holder(lock);
        ASSERT_TRUE(holder.holding());
        ASSERT_TRUE(holder.stop());
        EXPECT_EQ(usersWrite(1), 2) << "2: refused as held";
        struct stat during;
        ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &during), 0);
        EXPECT_EQ(during.st_ino, before.st_ino);
    }
    EXPECT_EQ(usersWrite(2), 0);
    EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, 2));
}

// A window stopped (SIGSTOP, a debugger) while it waits for its turn holds
// the queue of the writes; the other windows' writes pass it by and are
// made once the lock is free. Without the second case, a write that a busy
// machine let run only now and then gave up before it had looked whether
// the queue's holder was stopped: it looked every so many polls, not every
// so long.
TEST_F(SharedSettingsTest, AWindowStoppedWhileItWaitsForItsTurnStopsNoOtherWrite)
{
    if (qEnvironmentVariableIsSet("ZEL_TEST_STOPPED_WRITER")) {
        modPublic::IniFilePath = qEnvironmentVariable("ZEL_TEST_STOPPED_WRITER");
        ASSERT_TRUE(setRecord(2, workingDatabase(2, 1)));
        return;
    }
    if (qEnvironmentVariableIsSet("ZEL_TEST_STARVED_WRITER")) {
        modPublic::IniFilePath = qEnvironmentVariable("ZEL_TEST_STARVED_WRITER");
        ASSERT_TRUE(setRecord(1, workingDatabase(1, 2))) << win32::GetLastError();
        return;
    }
    for (const bool starved : {false, true}) {
        const int round = starved ? 2 : 1;
        SCOPED_TRACE(starved ? "the other write starved of the processor" : "the other write runs");
        LockHolder holder(path + QStringLiteral(".lock"));
        ASSERT_TRUE(holder.holding());
        const std::unique_ptr<QProcess> stopped =
            startThisTest("AWindowStoppedWhileItWaitsForItsTurnStopsNoOtherWrite",
                          {{QStringLiteral("ZEL_TEST_STOPPED_WRITER"), path}});
        ASSERT_TRUE(stopped->waitForStarted());
        for (int wait = 0;
             wait < 60000 && testsupport::waitingLockRequests(path + QStringLiteral(".lock")) < 1; ++wait)
            QThread::msleep(1);
        ASSERT_EQ(testsupport::waitingLockRequests(path + QStringLiteral(".lock")), 1);
        const pid_t pid = pid_t(stopped->processId());
        ::kill(pid, SIGSTOP);
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_PID, id_t(pid), &info, WSTOPPED | WNOWAIT), 0);

        holder.releaseNow();
        ASSERT_TRUE(holder.released());
        if (!starved) {
            EXPECT_TRUE(setRecord(1, workingDatabase(1, 1))) << win32::GetLastError();
        } else {
            // Once the write waits for its turn, it runs a millisecond in
            // every 200, as on a machine far too busy for it, until it has
            // written or a minute has passed.
            const std::unique_ptr<QProcess> writer =
                startThisTest("AWindowStoppedWhileItWaitsForItsTurnStopsNoOtherWrite",
                              {{QStringLiteral("ZEL_TEST_STARVED_WRITER"), path}});
            ASSERT_TRUE(writer->waitForStarted());
            const QString queue = path + QStringLiteral(".queue");
            for (int wait = 0; wait < 60000 && testsupport::waitingLockRequests(queue) < 1; ++wait)
                QThread::msleep(1);
            ASSERT_EQ(testsupport::waitingLockRequests(queue), 1);
            const pid_t starving = pid_t(writer->processId());
            const auto written = [] { return clsINIFile().DocumentTempFileName(1) == workingDatabase(1, 2); };
            QElapsedTimer starvedFor;
            starvedFor.start();
            while (!written() && starvedFor.elapsed() < 60000) {
                ::kill(starving, SIGSTOP);
                ASSERT_EQ(::waitid(P_PID, id_t(starving), &info, WSTOPPED | WNOWAIT), 0);
                QThread::msleep(200);
                ::kill(starving, SIGCONT);
                QThread::msleep(1);
            }
            ::kill(starving, SIGCONT);
            ASSERT_TRUE(writer->waitForFinished(60000));
            EXPECT_EQ(writer->exitCode(), 0) << writer->readAll().toStdString();
        }
        ::kill(pid, SIGCONT);
        ASSERT_TRUE(stopped->waitForFinished(60000));
        EXPECT_EQ(stopped->exitCode(), 0) << stopped->readAll().toStdString();
        EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, round));
        EXPECT_EQ(clsINIFile().DocumentTempFileName(2), workingDatabase(2, 1));
    }
}

// The thread of another process that waits in flock, blocked in the kernel
// for a lock, stopped alone as a debugger stops it (ptrace); the process's
// other threads go on. Let go when the object ends.
class StoppedWaitingThread
{
public:
    explicit StoppedWaitingThread(pid_t pid)
    {
        // The thread is looked for until it is seen in flock: a signal that
        // interrupts its wait (which flock then restarts) shows it running
        // for a moment.
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (int look = 0; look < 10000 && m_thread <= 0; ++look) {
            for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile syscall(tasks.filePath(task) + QStringLiteral("/syscall"));
                if (syscall.open(QIODevice::ReadOnly) &&
                    syscall.readAll().split(' ').value(0).trimmed().toLong() == SYS_flock)
                    m_thread = pid_t(task.toInt());
            }
            if (m_thread <= 0)
                QThread::msleep(1);
        }
        if (m_thread <= 0 || ::ptrace(PTRACE_SEIZE, m_thread, nullptr, nullptr) != 0) {
            m_thread = -1;
            return;
        }
        int status = 0;
        m_stopped = ::ptrace(PTRACE_INTERRUPT, m_thread, nullptr, nullptr) == 0 &&
                    ::waitpid(m_thread, &status, __WALL) == m_thread && WIFSTOPPED(status);
    }
    ~StoppedWaitingThread()
    {
        // A thread that ended with its process is reaped here, its tracer.
        if (m_thread > 0 && ::ptrace(PTRACE_DETACH, m_thread, nullptr, nullptr) != 0)
            ::waitpid(m_thread, nullptr, __WALL);
    }
    StoppedWaitingThread(const StoppedWaitingThread &) = delete;
    StoppedWaitingThread &operator=(const StoppedWaitingThread &) = delete;

    bool stopped() const { return m_stopped; }

private:
    pid_t m_thread = -1;
    bool m_stopped = false;
};

// What a write run in a process of its own (startThisTest) says of itself:
// "result <1 when written, else 0> <error>" and how long the write took,
// then it waits for a line of input before it ends, so that the test lets
// its stopped thread go first.
void writeAndSay(const QString &ini)
{
    modPublic::IniFilePath = ini;
    QElapsedTimer took;
    took.start();
    const bool written = setRecord(1, workingDatabase(1, 1));
    std::printf("the write took %lld ms\n", static_cast<long long>(took.elapsed()));
    std::printf("result %d %u\n", written ? 1 : 0, written ? 0u : win32::GetLastError());
    std::fflush(stdout);
    (void)std::getchar();
}

// What the write said of its result, and all it printed before, to show
// when the result is not the one expected.
struct WriteResult
{
    std::string result;
    std::string output;
};

WriteResult resultOf(QProcess &writer)
{
    QByteArray output;
    while (writer.canReadLine() || writer.waitForReadyRead(120000)) {
        const QByteArray line = writer.readLine();
        output += line;
        if (line.startsWith("result "))
            return {line.mid(7).trimmed().toStdString(), output.toStdString()};
    }
    output += writer.readAll();
    return {"none", output.toStdString()};
}

// Whether `requests` requests have come to wait for the lock on the file;
// false when none came in a minute. The count seen is the one to trust: a
// second reading of the kernel's list could differ on a loaded machine.
bool waitForRequests(const QString &lockFile, int requests)
{
    for (int wait = 0; wait < 60000; ++wait) {
        if (testsupport::waitingLockRequests(lockFile) == requests)
            return true;
        QThread::msleep(1);
    }
    return false;
}

// A write stopped while it waited for the lock (SIGSTOP, a debugger, a
// machine too busy to run it) and let go on once its wait had run out gave
// up, though the holder had let go meanwhile: the thread blocked in the
// kernel for the lock had not run since, and the write's own thread did not
// try the lock before it gave up. Here that blocked thread alone is stopped;
// the holder lets go, and the write takes the free lock when its wait runs
// out.
TEST_F(SharedSettingsTest, AWriteTakesTheLockFreedWhileItsWaitingThreadCouldNotRun)
{
    if (qEnvironmentVariableIsSet("ZEL_TEST_WRITE_AND_SAY")) {
        writeAndSay(qEnvironmentVariable("ZEL_TEST_WRITE_AND_SAY"));
        return;
    }
    const QString lock = path + QStringLiteral(".lock");
    LockHolder holder(lock);
    ASSERT_TRUE(holder.holding());
    const std::unique_ptr<QProcess> writer =
        startThisTest("AWriteTakesTheLockFreedWhileItsWaitingThreadCouldNotRun",
                      {{QStringLiteral("ZEL_TEST_WRITE_AND_SAY"), path}});
    ASSERT_TRUE(writer->waitForStarted());
    ASSERT_TRUE(waitForRequests(lock, 1)) << "the write does not wait for the lock";
    {
        const StoppedWaitingThread blocked(pid_t(writer->processId()));
        if (!blocked.stopped())
            GTEST_SKIP() << "a thread of another process cannot be stopped by ptrace here";
        holder.releaseNow();
        ASSERT_TRUE(holder.released());
        const WriteResult written = resultOf(*writer);
        EXPECT_EQ(written.result, "1 0") << written.output;
    }
    writer->closeWriteChannel();
    ASSERT_TRUE(writer->waitForFinished(60000));
    EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, 1));
}

// A write waited for its turn and then once more for the lock: behind a
// stopped window, one write waited twice the time of a stopped holder. The
// wait for the turn and the wait for the lock are one wait. Here the write
// gets its turn as its wait runs out (the thread blocked for the turn is
// stopped, and the turn comes free); the lock's holder is stopped by then.
// A write that waited for the lock after that would be seen waiting, and
// the holder would let go to it.
TEST_F(SharedSettingsTest, AWriteWaitsForItsTurnAndForTheLockAsOneWait)
{
    if (qEnvironmentVariableIsSet("ZEL_TEST_WRITE_AND_SAY")) {
        writeAndSay(qEnvironmentVariable("ZEL_TEST_WRITE_AND_SAY"));
        return;
    }
    const QString lock = path + QStringLiteral(".lock");
    const QString queue = path + QStringLiteral(".queue");
    LockHolder lockHolder(lock);
    LockHolder turnHolder(queue);
    ASSERT_TRUE(lockHolder.holding());
    ASSERT_TRUE(turnHolder.holding());
    const std::unique_ptr<QProcess> writer = startThisTest(
        "AWriteWaitsForItsTurnAndForTheLockAsOneWait", {{QStringLiteral("ZEL_TEST_WRITE_AND_SAY"), path}});
    ASSERT_TRUE(writer->waitForStarted());
    ASSERT_TRUE(waitForRequests(queue, 1)) << "the write does not wait for its turn";
    {
        const StoppedWaitingThread blocked(pid_t(writer->processId()));
        if (!blocked.stopped())
            GTEST_SKIP() << "a thread of another process cannot be stopped by ptrace here";
        turnHolder.releaseNow();
        ASSERT_TRUE(turnHolder.released());
        ASSERT_TRUE(lockHolder.stop());
        lockHolder.releaseWhenWaitedFor();
        const WriteResult written = resultOf(*writer);
        EXPECT_EQ(written.result, "0 32") << "32: given up as held\n" << written.output;
    }
    writer->closeWriteChannel();
    ASSERT_TRUE(writer->waitForFinished(60000));
}

// A window busy writing (a sync of a flooded disk takes seconds) holds the
// lock for longer than a stopped one is waited for, and a write behind it
// gave up. A holder that runs is waited for until it lets go.
TEST_F(SharedSettingsTest, AHolderThatRunsIsWaitedForUntilItLetsGo)
{
    LockHolder busy(path + QStringLiteral(".lock"));
    ASSERT_TRUE(busy.holding());
    busy.releaseWhenWaitedForAfter(std::chrono::milliseconds(win32::kStoppedHolderWait) +
                                   std::chrono::seconds(1));
    EXPECT_TRUE(setRecord(1, workingDatabase(1, 1))) << win32::GetLastError();
    EXPECT_TRUE(busy.released());
    EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, 1));
}

// A write that gave up took its earlier wait over without looking whether
// that wait was for the file at the lock's path: once the lock file was
// deleted or replaced while a hung window held the old one, every later
// write of the window waited and failed, while other windows wrote at once.
TEST_F(SharedSettingsTest, AWaitForALockFileNoLongerThereIsNotTakenOver)
{
    const QByteArray lock = QFile::encodeName(path + QStringLiteral(".lock"));
    const std::vector<LockFileChange> cases = lockFileChanges(lock);
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LockHolder hung(QFile::decodeName(lock));
        ASSERT_TRUE(hung.holding());
        ASSERT_TRUE(hung.stop());
        EXPECT_FALSE(setRecord(1, workingDatabase(1, ++round)));
        c.change();
        endAction();
        EXPECT_TRUE(setRecord(1, workingDatabase(1, ++round))) << win32::GetLastError();
        EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, round));
    }
}

// A write that gave up leaves its thread waiting in the kernel's queue for
// the lock, and the next write takes it over: it keeps its place there.
// Without that, each action behind a stopped window left one more thread
// waiting, with an open file, for as long as the window stayed stopped.
TEST_F(SharedSettingsTest, AWaitThatGaveUpIsTakenOverByTheNextWrite)
{
    const QString lock = path + QStringLiteral(".lock");
    LockHolder stopped(lock);
    ASSERT_TRUE(stopped.holding());
    ASSERT_TRUE(stopped.stop());
    for (int action = 1; action <= 2; ++action) {
        EXPECT_FALSE(setRecord(1, workingDatabase(1, action))) << action;
        endAction();
    }
    EXPECT_EQ(testsupport::waitingLockRequests(lock), 1);
    stopped.releaseNow();
    ASSERT_TRUE(stopped.released());
    EXPECT_TRUE(setRecord(1, workingDatabase(1, 3))) << win32::GetLastError();
}

// The start paints its window (an event loop runs a moment) between the
// master copy's refresh and the open of the project on its command line,
// and behind a stopped window each of the two waited: the start told after
// twice the wait. Within a ProfileAction an event loop does not end the
// action: the write after one that gave up does not wait (and so paints
// nothing).
TEST_F(SharedSettingsTest, AnActionWaitsOnceThoughAnEventLoopRunsInIt)
{
    LockHolder stopped(path + QStringLiteral(".lock"));
    ASSERT_TRUE(stopped.holding());
    ASSERT_TRUE(stopped.stop());
    const win32::ProfileAction start;
    EXPECT_FALSE(setRecord(1, workingDatabase(1, 1)));
    endAction();
    int paints = 0;
    const zel::ScopedHook<void()> counting(zel::PaintWindows, [&paints] { ++paints; });
    EXPECT_FALSE(setRecord(1, workingDatabase(1, 2)));
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_SHARING_VIOLATION);
    EXPECT_EQ(paints, 0) << "the write waited again";
}

// The clock of the waits for the lock while the object lives: it moves on a
// second at each reading, as on a machine so busy that each step of a wait
// takes that long. `reading` (when given) is called at each reading with
// the time since the object was made.
class BusyClock
{
public:
    static constexpr std::chrono::seconds kStep{1};

    explicit BusyClock(std::function<void(std::chrono::seconds)> reading = {})
        : m_reading(std::move(reading)), m_clock(win32::LockWaitClock, [this] { return read(); })
    {
    }

    std::chrono::seconds elapsed() const { return m_elapsed; }

private:
    std::chrono::steady_clock::time_point read()
    {
        m_elapsed += kStep;
        if (m_reading)
            m_reading(m_elapsed);
        return m_start + m_elapsed;
    }

    std::function<void(std::chrono::seconds)> m_reading;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::chrono::seconds m_elapsed{0};
    const zel::ScopedHook<std::chrono::steady_clock::time_point()> m_clock;
};

// On a busy machine the time to give up came between the reading of the
// clock that the wait looked at the holder with and a second reading that
// it decided with: the wait gave up behind a running holder without
// looking at it (after 10 to 50 s instead of 60). Here each reading of the
// clock comes a second after the last, and the holder runs and lets go
// after half a minute.
TEST_F(SharedSettingsTest, AWriteOnABusyMachineWaitsForARunningHolderUntilItLetsGo)
{
    LockHolder busy(path + QStringLiteral(".lock"));
    ASSERT_TRUE(busy.holding());
    bool letGo = false;
    const BusyClock clock([&](std::chrono::seconds elapsed) {
        if (!letGo && elapsed >= win32::kWorkingHolderWait / 2) {
            busy.releaseNow();
            letGo = busy.released();
        }
    });
    EXPECT_TRUE(setRecord(1, workingDatabase(1, 1)))
        << "error " << win32::GetLastError() << " after " << clock.elapsed().count() << " s";
    EXPECT_TRUE(letGo);
    EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, 1));
}

// A window asleep (or hung) with the lock held cost every action of the
// other windows a wait of a minute. Once a wait behind a running holder has
// run out, the next actions wait for that holder as long as for a stopped
// one; another holder, or the same one once it has let go and taken the
// lock anew, is waited for in full again. Each reading of the clock comes a
// second after the last (BusyClock), so that a minute's wait passes at once.
TEST_F(SharedSettingsTest, ARunningHolderThatOutlastedAWaitIsWaitedForNoLongerThanAStoppedOne)
{
    const QString lock = path + QStringLiteral(".lock");
    const QString queue = path + QStringLiteral(".queue");
    const BusyClock clock;
    int round = 0;
    // How long the next action's write waits before it gives up.
    const auto waitOfAnAction = [&] {
        endAction();
        const std::chrono::seconds before = clock.elapsed();
        EXPECT_FALSE(setRecord(1, workingDatabase(1, ++round))) << round;
        EXPECT_EQ(win32::GetLastError(), win32::ERROR_SHARING_VIOLATION) << round;
        return clock.elapsed() - before;
    };
    const auto stoppedHoldersWait = win32::kStoppedHolderWait + BusyClock::kStep;
    const struct
    {
        const char *name;
        // Another window waits for its turn, holding the queue: this
        // process's waits give up in the queue, and none waits for the lock.
        bool queueHeld;
        std::function<std::unique_ptr<LockHolder>(std::unique_ptr<LockHolder>)> change;
    } cases[] = {
        {"another process took the lock", true,
         [&](std::unique_ptr<LockHolder> holder) {
             holder->releaseNow();
             EXPECT_TRUE(holder->released());
             return std::make_unique<LockHolder>(lock);
         }},
        {"the holder let go and took the lock anew", false,
         [&](std::unique_ptr<LockHolder> holder) {
             holder->releaseNow();
             EXPECT_TRUE(holder->released());
             // The wait left in the kernel's queue gets the lock (and lets
             // it go, closing its descriptor) before the holder takes it
             // again. A request the kernel has only woken is out of its
             // list of waiting requests already, and may still lose the lock
             // to the holder: the descriptor tells that the wait has ended.
             for (int wait = 0; wait < 60000 && testsupport::descriptorsOpenOn(lock) != 0; ++wait)
                 QThread::msleep(1);
             EXPECT_EQ(testsupport::descriptorsOpenOn(lock), 0);
             EXPECT_TRUE(holder->takeAgain());
             return holder;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LockHolder> turn;
        if (c.queueHeld) {
            turn.emplace(queue);
            ASSERT_TRUE(turn->holding());
        }
        auto holder = std::make_unique<LockHolder>(lock);
        ASSERT_TRUE(holder->holding());
        EXPECT_GE(waitOfAnAction(), win32::kWorkingHolderWait);
        EXPECT_LE(waitOfAnAction(), stoppedHoldersWait);
        EXPECT_LE(waitOfAnAction(), stoppedHoldersWait);

        holder = c.change(std::move(holder));
        ASSERT_TRUE(holder->holding());
        EXPECT_GE(waitOfAnAction(), win32::kWorkingHolderWait);
    }
}

// A write waiting for its turn behind another window's write, which waits
// for the lock of a third window that runs, is served however long that
// window holds the lock: only a queue that does not move because its holder
// or the lock's is stopped makes a write give up after the wait for a
// stopped holder. The lock is let go here once this process's write has
// waited for its turn longer than that.
TEST_F(SharedSettingsTest, AWriteWaitsForItsTurnBehindOtherWritesLongerThanForAStoppedHolder)
{
    if (qEnvironmentVariableIsSet("ZEL_TEST_WRITE_AND_SAY")) {
        writeAndSay(qEnvironmentVariable("ZEL_TEST_WRITE_AND_SAY"));
        return;
    }
    const QString lock = path + QStringLiteral(".lock");
    const QString queue = path + QStringLiteral(".queue");
    LockHolder busy(lock);
    ASSERT_TRUE(busy.holding());
    const std::unique_ptr<QProcess> ahead =
        startThisTest("AWriteWaitsForItsTurnBehindOtherWritesLongerThanForAStoppedHolder",
                      {{QStringLiteral("ZEL_TEST_WRITE_AND_SAY"), path}});
    ASSERT_TRUE(ahead->waitForStarted());
    ASSERT_TRUE(waitForRequests(lock, 1)) << "the write ahead does not wait for the lock";
    busy.releaseWhenWaitedForAfter(
        std::chrono::milliseconds(win32::kStoppedHolderWait) + std::chrono::seconds(1), queue);
    EXPECT_TRUE(setRecord(2, workingDatabase(2, 1))) << "error " << win32::GetLastError();
    EXPECT_TRUE(busy.released());
    const WriteResult written = resultOf(*ahead);
    EXPECT_EQ(written.result, "1 0") << written.output;
    ahead->closeWriteChannel();
    ASSERT_TRUE(ahead->waitForFinished(60000));
    const clsINIFile ini;
    EXPECT_EQ(ini.DocumentTempFileName(1), workingDatabase(1, 1));
    EXPECT_EQ(ini.DocumentTempFileName(2), workingDatabase(2, 1));
}

// A window stopped in the middle of its write (the file read, the new one
// not yet in place) held a lock file that was then deleted or replaced: the
// other windows took the new one and wrote, and the stopped window, once
// continued, put its copy of the file over theirs; all their keys were
// lost. A write whose lock file is no longer at the lock's path takes the
// lock anew and makes its writes on the file as it is then.
TEST_F(SharedSettingsTest, AWriteWhoseLockFileWasReplacedKeepsWhatOthersWroteMeanwhile)
{
    constexpr int kWriters = 3;
    constexpr int kKeys = 20;
    const auto valueOf = [](const QString &round, int writer, int key) {
        return QStringLiteral("%1-%2-%3").arg(round).arg(writer).arg(key);
    };
    if (const int writer = qEnvironmentVariableIntValue("ZEL_TEST_KEY_WRITER")) {
        const QString ini = qEnvironmentVariable("ZEL_TEST_KEY_INI");
        const QString round = qEnvironmentVariable("ZEL_TEST_KEY_ROUND");
        for (int key = 1; key <= kKeys; ++key)
            ASSERT_TRUE(win32::WritePrivateProfileString(QStringLiteral("Writer%1").arg(writer),
                                                         QStringLiteral("Key%1").arg(key),
                                                         valueOf(round, writer, key), ini))
                << key << ": error " << win32::GetLastError();
        return;
    }
    if (qEnvironmentVariableIsSet("ZEL_TEST_STOPPING_WRITER")) {
        bool stopped = false;
        const bool written =
            win32::ChangePrivateProfile(qEnvironmentVariable("ZEL_TEST_STOPPING_WRITER"), [&](const auto &) {
                // Once, with the lock held and the file read.
                if (!stopped) {
                    stopped = true;
                    std::printf("stopping\n");
                    std::fflush(stdout);
                    ::raise(SIGSTOP);
                }
                return std::vector<win32::ProfileWrite>{{QStringLiteral("Stopped"), QStringLiteral("Key"),
                                                         qEnvironmentVariable("ZEL_TEST_KEY_ROUND")}};
            });
        ASSERT_TRUE(written) << "error " << win32::GetLastError();
        return;
    }
    const QByteArray lock = QFile::encodeName(path + QStringLiteral(".lock"));
    const std::vector<LockFileChange> cases = lockFileChanges(lock);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString round = QLatin1String(c.name);
        const std::unique_ptr<QProcess> stopping =
            startThisTest("AWriteWhoseLockFileWasReplacedKeepsWhatOthersWroteMeanwhile",
                          {{QStringLiteral("ZEL_TEST_STOPPING_WRITER"), path},
                           {QStringLiteral("ZEL_TEST_KEY_ROUND"), round}});
        ASSERT_TRUE(stopping->waitForStarted());
        ASSERT_TRUE(testsupport::waitForLine(*stopping, "stopping")) << stopping->readAll().toStdString();
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_PID, id_t(stopping->processId()), &info, WSTOPPED | WNOWAIT), 0);

        c.change();
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int writer = 1; writer <= kWriters; ++writer)
            writers.push_back(startThisTest("AWriteWhoseLockFileWasReplacedKeepsWhatOthersWroteMeanwhile",
                                            {{QStringLiteral("ZEL_TEST_KEY_WRITER"), QString::number(writer)},
                                             {QStringLiteral("ZEL_TEST_KEY_INI"), path},
                                             {QStringLiteral("ZEL_TEST_KEY_ROUND"), round}}));
        for (const auto &writer : writers) {
            ASSERT_TRUE(writer->waitForFinished(120000));
            EXPECT_EQ(writer->exitCode(), 0) << writer->readAll().toStdString();
        }
        ::kill(pid_t(stopping->processId()), SIGCONT);
        ASSERT_TRUE(stopping->waitForFinished(120000));
        EXPECT_EQ(stopping->exitCode(), 0) << stopping->readAll().toStdString();

        const win32::ProfileSnapshot file = win32::ProfileSnapshot::Read(path);
        QStringList lost;
        for (int writer = 1; writer <= kWriters; ++writer)
            for (int key = 1; key <= kKeys; ++key)
                if (file.Value(QStringLiteral("Writer%1").arg(writer), QStringLiteral("Key%1").arg(key)) !=
                    valueOf(round, writer, key))
                    lost << QStringLiteral("Writer%1/Key%2").arg(writer).arg(key);
        EXPECT_EQ(lost.join(QLatin1Char(' ')), QString()) << lost.size() << " keys lost";
        EXPECT_EQ(file.Value(QStringLiteral("Stopped"), QStringLiteral("Key")), round);
        EXPECT_EQ(file.Value(QStringLiteral("Main"), QStringLiteral("MakerName")), QStringLiteral("設計部"));
    }
}

} // namespace
