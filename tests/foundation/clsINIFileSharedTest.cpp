// The settings file shared by several processes (each window of the program
// is one) and writes that the file refuses: no process loses the keys of
// another, a process killed while writing leaves the file whole and nothing
// that stops the next write, a reader sees what others wrote, and the setters
// of the working-database records say when a record was not stored.
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Profile.h"

#include "common/FileSizeLimit.h"
#include "common/OrdinaryUser.h"
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString workingDatabase(int record, int round)
{
    return QStringLiteral("/tmp/ZEL%1_%2.tmp").arg(record).arg(round);
}

class SharedSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QDir(folder).removeRecursively();
    }

    QString folder;
    QString path;
};

// Each process read the file, changed its key and replaced the file with no
// lock: three processes setting their own record 200 times lost one or two
// of the three last values in every run. A reader between the writes must
// find every key (never a half-written file). The writers are this test
// again, each run by a new process of the test program with the record it
// writes in its environment (a new program, not a fork: a fork of a process
// whose other threads allocate may inherit a held allocator lock).
TEST_F(SharedSettingsTest, ProcessesWritingAtOnceKeepEachOthersKeys)
{
    constexpr int kProcesses = 3;
    constexpr int kRounds = 200;
    if (const int record = qEnvironmentVariableIntValue("ZEL_TEST_WRITER_RECORD")) {
        modPublic::IniFilePath = qEnvironmentVariable("ZEL_TEST_WRITER_INI");
        for (int round = 0; round < kRounds; ++round)
            ASSERT_TRUE(clsINIFile().setDocumentTempFileName(record, workingDatabase(record, round)))
                << round;
        return;
    }
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int record = 1; record <= kProcesses; ++record) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZEL_TEST_WRITER_RECORD"), QString::number(record));
        environment.insert(QStringLiteral("ZEL_TEST_WRITER_INI"), path);
        // The writer runs this one test whatever shard of the binary the
        // test itself runs in: a shard's variables would leave it none.
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        auto &writer = writers.emplace_back(std::make_unique<QProcess>());
        writer->setProcessEnvironment(environment);
        writer->setProcessChannelMode(QProcess::MergedChannels);
        writer->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=SharedSettingsTest.ProcessesWritingAtOnceKeepEachOthersKeys")});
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
        writer.waitForFinished(120000);
        ASSERT_EQ(writer.state(), QProcess::NotRunning) << record;
        EXPECT_TRUE(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0)
            << record << ": " << writer.readAll().toStdString();
        EXPECT_EQ(ini.DocumentTempFileName(record), workingDatabase(record, kRounds - 1)) << record;
    }
    EXPECT_EQ(ini.MakerName(), QStringLiteral("設計部"));
}

// A lock that outlived its killed process would stop every later write; a
// file replaced in place would be left half-written. The writer is ended by
// a signal at a moment its timer picks, as kill -9 ends it: without any
// clean-up, most likely in the middle of a write.
TEST_F(SharedSettingsTest, AWriterKilledAtAnyMomentLeavesTheFileWholeAndWritable)
{
    for (int kill = 1; kill <= 5; ++kill) {
        SCOPED_TRACE(kill);
        const int answer = testsupport::inChildProcess([kill] {
            if (!clsINIFile().setDocumentTempFileName(2, workingDatabase(2, 0)))
                return 1;
            std::signal(SIGALRM, SIG_DFL);
            ::ualarm(useconds_t(20000 + 15000 * kill), 0);
            for (int round = 1;; ++round)
                clsINIFile().setDocumentTempFileName(2, workingDatabase(2, round));
            return 0;
        });
        EXPECT_EQ(answer, 128 + SIGALRM);

        const clsINIFile ini;
        EXPECT_TRUE(ini.setDocumentTempFileName(1, workingDatabase(1, kill)));
        EXPECT_EQ(ini.DocumentTempFileName(1), workingDatabase(1, kill));
        EXPECT_TRUE(ini.DocumentTempFileName(2).startsWith(QStringLiteral("/tmp/ZEL2_")));
        EXPECT_EQ(ini.MakerName(), QStringLiteral("設計部"));
    }
}

// One object reads the file once for many keys; it must still see a change
// made since by another process, another object or an editor.
TEST_F(SharedSettingsTest, AnObjectSeesWhatWasWrittenSinceItsLastRead)
{
    const clsINIFile ini;
    ASSERT_EQ(ini.MakerName(), QStringLiteral("設計部"));

    ASSERT_EQ(testsupport::inChildProcess(
                  [] { return clsINIFile().setDocumentFileName(3, QStringLiteral("/p/b.zel")) ? 0 : 1; }),
              0);
    EXPECT_EQ(ini.DocumentFileName(3), QStringLiteral("/p/b.zel"));

    clsINIFile().setMakerName(QStringLiteral("施工部"));
    EXPECT_EQ(ini.MakerName(), QStringLiteral("施工部"));

    // Rewritten in place, as a text editor may save it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    file.write("[Main]\r\nMakerName=X\r\n");
    file.close();
    EXPECT_EQ(ini.MakerName(), QStringLiteral("X"));
    EXPECT_EQ(ini.DocumentFileName(3), QString());
}

// A record the file could not take was lost without a word: after a crash
// nothing was offered and the unsaved work was deleted.
TEST_F(SharedSettingsTest, ARecordTheFileCannotTakeIsReportedAndTheOldOneKept)
{
    ASSERT_TRUE(clsINIFile().setDocumentTempFileName(1, workingDatabase(1, 0)));
    ASSERT_TRUE(clsINIFile().setDocumentFileName(1, QStringLiteral("/p/a.zel")));
    // Each write makes the file longer, beyond a limit of a few bytes.
    const QString longFolder = QStringLiteral("/tmp/") + QString(300, QChar(u'b'));
    const auto refused = [&] {
        const clsINIFile ini;
        return !ini.setDocumentTempFileName(1, longFolder + QStringLiteral("/ZEL1.tmp")) &&
               !ini.setDocumentFileName(1, longFolder + QStringLiteral("/a.zel")) &&
               !ini.setDocumentTempFileName(2, longFolder + QStringLiteral("/ZEL2.tmp"));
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
        EXPECT_EQ(ini.DocumentTempFileRecords(), 1);
    }
}

// A process that holds the settings lock, as a stopped or hung window of the
// program does, until it is told to let go: 'R' lets go after a third of a
// second and says so. It is a fork that runs nothing but system calls.
class LockHolder
{
public:
    explicit LockHolder(const QString &lockPath)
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
                if (command == 'R') {
                    ::usleep(300000);
                    ::flock(fd, LOCK_UN);
                    (void)!::write(fromChild[1], "u", 1);
                }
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
    void releaseSoon() { (void)!::write(m_commands, "R", 1); }
    // Waits until the holder has let go after releaseSoon.
    bool released()
    {
        char answer = 0;
        return ::read(m_answers, &answer, 1) == 1 && answer == 'u';
    }

private:
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_answers = -1;
    bool m_holding = false;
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
// the lock is held; the action's next write gives up at once, even though
// the holder lets go a moment later (a write that waited again would then
// succeed); the next action writes again.
TEST_F(SharedSettingsTest, ALockAnotherWindowHoldsIsWaitedForOncePerAction)
{
    LockHolder holder(path + QStringLiteral(".lock"));
    ASSERT_TRUE(holder.holding());
    const clsINIFile ini;
    EXPECT_FALSE(ini.setDocumentTempFileName(1, workingDatabase(1, 1)));
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_SHARING_VIOLATION);

    holder.releaseSoon();
    EXPECT_FALSE(ini.setDocumentTempFileName(1, workingDatabase(1, 2)));
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_SHARING_VIOLATION);
    ini.setMakerName(QStringLiteral("施工部"));
    EXPECT_EQ(ini.MakerName(), QStringLiteral("設計部"));

    ASSERT_TRUE(holder.released());
    endAction();
    EXPECT_TRUE(ini.setDocumentTempFileName(1, workingDatabase(1, 3)));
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
                         [&] { ASSERT_TRUE(clsINIFile().setDocumentFileName(2, QStringLiteral("/p/root.zel"))); }});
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
        const int answer = testsupport::inChildProcessAsOrdinaryUser([] {
            return clsINIFile().setDocumentTempFileName(1, workingDatabase(1, 7)) ? 0 : 1;
        });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(clsINIFile().DocumentTempFileName(1), workingDatabase(1, 7));
        EXPECT_EQ(clsINIFile().MakerName(), QStringLiteral("設計部"));
    }
}

} // namespace
