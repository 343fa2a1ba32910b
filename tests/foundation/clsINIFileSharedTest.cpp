// The settings file shared by several processes (each window of the program
// is one) and writes that the file refuses: no process loses the keys of
// another, a process killed while writing leaves the file whole and nothing
// that stops the next write, a reader sees what others wrote, and the setters
// of the working-database records say when a record was not stored.
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"

#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process of its own running body: the test's process forked, so that it
// runs the program's own code as it stands. Its exit status is body's answer
// (0 to 99), 100 for an exception out of body.
pid_t startProcess(const std::function<int()> &body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int answer = 100;
        try {
            answer = body();
        } catch (...) {
        }
        // Without the parent's clean-up: its files and windows are the
        // parent's.
        ::_exit(answer);
    }
    return child;
}

// The child's answer, 128 plus the number of the signal that ended it, or -1.
int answerOf(pid_t child, int options = 0)
{
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, options);
    if (ended == 0)
        return -2; // still running (WNOHANG)
    if (ended != child)
        return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

QString workingDatabase(int record, int round)
{
    return QStringLiteral("/tmp/ZEL%1_%2.tmp").arg(record).arg(round);
}

class SharedSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("shared-ini"));
        path = folder + QStringLiteral("Zel.ini");
        modPublic::IniFilePath = path;
        clsINIFile().setMakerName(QStringLiteral("設計部"));
    }
    void TearDown() override
    {
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ::chmod(QFile::encodeName(path).constData(), 0644);
    }

    QString folder;
    QString path;
};

// Each process read the file, changed its key and replaced the file with no
// lock: three processes setting their own record 200 times lost one or two
// of the three last values in every run. A reader between the writes must
// find every key (never a half-written file).
TEST_F(SharedSettingsTest, ProcessesWritingAtOnceKeepEachOthersKeys)
{
    constexpr int kProcesses = 3;
    constexpr int kRounds = 200;
    std::vector<pid_t> writers;
    for (int record = 1; record <= kProcesses; ++record) {
        writers.push_back(startProcess([record] {
            for (int round = 0; round < kRounds; ++round)
                if (!clsINIFile().setDocumentTempFileName(record, workingDatabase(record, round)))
                    return 1;
            return 0;
        }));
        ASSERT_GT(writers.back(), 0);
    }
    std::vector<int> answers(kProcesses, -2);
    int reads = 0;
    while (std::find(answers.begin(), answers.end(), -2) != answers.end()) {
        for (int n = 0; n < kProcesses; ++n)
            if (answers[size_t(n)] == -2)
                answers[size_t(n)] = answerOf(writers[size_t(n)], WNOHANG);
        ASSERT_EQ(win32::GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("MakerName"), {}, 256,
                                                 path),
                  QStringLiteral("設計部"))
            << "read " << reads;
        ++reads;
    }
    const clsINIFile ini;
    for (int record = 1; record <= kProcesses; ++record) {
        EXPECT_EQ(answers[size_t(record - 1)], 0) << record;
        EXPECT_EQ(ini.DocumentTempFileName(record), workingDatabase(record, kRounds - 1)) << record;
    }
    EXPECT_EQ(ini.MakerName(), QStringLiteral("設計部"));
}

// A lock that outlived its killed process would stop every later write; a
// file replaced in place would be left half-written.
TEST_F(SharedSettingsTest, AWriterKilledAtAnyMomentLeavesTheFileWholeAndWritable)
{
    for (int kill = 1; kill <= 5; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t writer = startProcess([] {
            for (int round = 0;; ++round)
                clsINIFile().setDocumentTempFileName(2, workingDatabase(2, round));
            return 0;
        });
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * kill));
        ::kill(writer, SIGKILL);
        EXPECT_EQ(answerOf(writer), 128 + SIGKILL);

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

    const pid_t other =
        startProcess([] { return clsINIFile().setDocumentFileName(3, QStringLiteral("/p/b.zel")) ? 0 : 1; });
    ASSERT_EQ(answerOf(other), 0);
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
             return answerOf(startProcess([&] {
                        return testsupport::limitFileSize(QFile(path).size() + 8) && refused() ? 0 : 1;
                    })) == 0;
         }},
        {"a read-only folder",
         [&] {
             // The superuser writes into any folder.
             if (::geteuid() == 0)
                 return true;
             ::chmod(QFile::encodeName(folder).constData(), 0555);
             const bool answer = refused();
             ::chmod(QFile::encodeName(folder).constData(), 0755);
             return answer;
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

} // namespace
