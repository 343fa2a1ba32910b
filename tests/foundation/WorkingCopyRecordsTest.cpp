// The working-database records shared by the windows of the program, each a
// process of its own: which record a window takes, and that a window changes
// only the record that still names its own working database.
#include "foundation/WorkingCopyRecords.h"
#include "foundation/clsINIFile.h"

#include "common/LockRequests.h"
#include "common/ProcessOutput.h"
#include "common/StoredRecords.h"
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class WorkingCopyRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = testsupport::makeTempFolder(QStringLiteral("records")) + QStringLiteral("Zel.ini");
    }

    // Writes the records as the file holds them before a case.
    void given(const std::vector<WorkingCopyRecords::Record> &records) const
    {
        ASSERT_TRUE(testsupport::storeRecords(records, path));
    }

    QString path;
};

// Without this, a window took a record by its own rules: one naming a file
// that is gone (its window between deleting it and clearing the record) was
// taken as free, or a record of another window was written over.
TEST_F(WorkingCopyRecordsTest, AWindowTakesItsOwnRecordElseThePreferredFreeOneElseTheFirstFreeElseANewOne)
{
    const QString mine = QStringLiteral("/tmp/ZELMINE.tmp");
    const struct
    {
        const char *name;
        std::vector<WorkingCopyRecords::Record> records;
        int32_t preferred;
        int32_t expected;
    } cases[] = {
        {"no records yet", {}, 0, 1},
        {"the record that names it already", {{QStringLiteral("/tmp/A.tmp"), {}}, {mine, {}}}, 1, 2},
        {"the preferred one while free", {{{}, {}}, {QStringLiteral("/tmp/A.tmp"), {}}, {{}, {}}}, 3, 3},
        {"the first free one when the preferred is taken",
         {{QStringLiteral("/tmp/A.tmp"), {}}, {{}, {}}, {QStringLiteral("/tmp/B.tmp"), {}}},
         3,
         2},
        {"a new one when every record names a file, gone or not",
         {{QStringLiteral("/nowhere/GONE.tmp"), QStringLiteral("/p.zel")},
          {QStringLiteral("/tmp/A.tmp"), {}}},
         1,
         3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        given(c.records);
        const WorkingCopyRecords::Picked picked = WorkingCopyRecords(path).Pick(mine, c.preferred);
        EXPECT_TRUE(picked.stored);
        EXPECT_EQ(picked.record, c.expected);
        const std::vector<WorkingCopyRecords::Record> after = WorkingCopyRecords(path).List();
        ASSERT_GE(after.size(), size_t(c.expected));
        EXPECT_EQ(after[size_t(c.expected - 1)].working, mine);
        // The others are as they were.
        for (size_t n = 0; n < c.records.size(); ++n) {
            if (int32_t(n + 1) != c.expected) {
                EXPECT_EQ(after[n].working, c.records[n].working) << n + 1;
            }
        }
    }
}

// Without this, a window's late clear or project write hit a record that
// another window had taken meanwhile.
TEST_F(WorkingCopyRecordsTest, AWindowChangesItsRecordOnlyWhileItNamesItsWorkingDatabase)
{
    const QString mine = QStringLiteral("/tmp/ZELMINE.tmp");
    const QString other = QStringLiteral("/tmp/ZELOTHER.tmp");
    given({{mine, QStringLiteral("/p/mine.zel")}, {other, QStringLiteral("/p/other.zel")}});
    const WorkingCopyRecords records(path);
    records.SetProject(1, mine, QStringLiteral("/p/新しい.zel"));
    records.SetProject(2, mine, QStringLiteral("/p/wrong.zel"));
    records.Forget(2, mine);
    EXPECT_EQ(records.List()[0].project, QStringLiteral("/p/新しい.zel"));
    EXPECT_EQ(records.List()[1].working, other);
    EXPECT_EQ(records.List()[1].project, QStringLiteral("/p/other.zel"));
    EXPECT_TRUE(records.Owns(1, mine));
    EXPECT_FALSE(records.Owns(2, mine));
    records.Forget(1, mine);
    EXPECT_EQ(records.List()[0].working, QString());
    EXPECT_EQ(records.List()[0].project, QString());
    EXPECT_EQ(records.List().size(), 2u);
}

// A record above the first holds its paths as the first does: a letter
// outside the code page (an accent in the temporary folder, a name of the
// documents) comes back as it was written.
TEST_F(WorkingCopyRecordsTest, ARecordAboveTheFirstKeepsEveryPathAsWritten)
{
    given({{QStringLiteral("/tmp/ZEL1.tmp"), {}}});
    const QString working = QStringLiteral("/tmp/tmp_é/ZEL2.tmp");
    const QString project = QStringLiteral("/home/Müller/設計 ダクト.zel");
    const WorkingCopyRecords records(path);
    ASSERT_EQ(records.Pick(working, 2).record, 2);
    records.SetProject(2, working, project);
    EXPECT_EQ(clsINIFile(path).DocumentTempFileName(2), working);
    EXPECT_EQ(clsINIFile(path).DocumentFileName(2), project);
}

// Without this, each window read which record was free and wrote its working
// database there in two steps: windows of two sessions that opened projects
// at once took the same record, and one working database went unrecorded.
// The pickers are this test again, each a new process of the test program
// (not a fork of this one, whose other threads may hold a lock of the
// allocator). The test holds the settings file's lock while they start, so
// that each of them has read the records before any may write.
TEST_F(WorkingCopyRecordsTest, WindowsPickingAtOnceTakeRecordsOfTheirOwn)
{
    constexpr int kPickers = 3;
    const auto workingOf = [](int picker) { return QStringLiteral("/tmp/ZELPICK%1.tmp").arg(picker); };
    if (const int picker = qEnvironmentVariableIntValue("ZEL_TEST_PICKER")) {
        std::printf("picking\n");
        std::fflush(stdout);
        const WorkingCopyRecords::Picked picked =
            WorkingCopyRecords(qEnvironmentVariable("ZEL_TEST_PICKER_INI")).Pick(workingOf(picker), 0);
        ASSERT_TRUE(picked.stored);
        return;
    }
    // A record taken by a window that quit: free for the first picker.
    given({{QString(), QString()}});
    const int lock = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::vector<std::unique_ptr<QProcess>> pickers;
    for (int picker = 1; picker <= kPickers; ++picker) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZEL_TEST_PICKER"), QString::number(picker));
        environment.insert(QStringLiteral("ZEL_TEST_PICKER_INI"), path);
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        auto &process = pickers.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(environment);
        process->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral(
                "--gtest_filter=WorkingCopyRecordsTest.WindowsPickingAtOnceTakeRecordsOfTheirOwn")});
        ASSERT_TRUE(process->waitForStarted()) << picker;
    }
    for (auto &process : pickers)
        ASSERT_TRUE(testsupport::waitForLine(*process, "picking")) << process->readAll().toStdString();
    // Each picker waits for the lock (or for its turn behind the one that
    // waits for it) before it may read; one that read without the lock would
    // not be seen waiting, and would have read by the time the guard ends.
    const auto waiting = [&] {
        return testsupport::waitingLockRequests(path + QStringLiteral(".lock")) +
               testsupport::waitingLockRequests(path + QStringLiteral(".queue"));
    };
    for (int wait = 0; wait < 60000 && waiting() < kPickers; ++wait)
        QThread::msleep(1);
    EXPECT_EQ(waiting(), kPickers);
    ::close(lock);
    for (auto &process : pickers) {
        process->waitForFinished(120000);
        EXPECT_TRUE(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
            << process->readAll().toStdString();
    }

    const std::vector<WorkingCopyRecords::Record> records = WorkingCopyRecords(path).List();
    std::set<QString> recorded;
    for (const WorkingCopyRecords::Record &record : records)
        recorded.insert(record.working);
    for (int picker = 1; picker <= kPickers; ++picker)
        EXPECT_EQ(recorded.count(workingOf(picker)), 1u) << picker;
    EXPECT_EQ(records.size(), size_t(kPickers));
}

} // namespace
