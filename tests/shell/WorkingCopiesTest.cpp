// The working databases of several windows of the program: each window
// records its own, a close clears only its own, a start offers every recorded
// one that no running window holds, and nothing another window may still
// need is removed. The running program is the real one, started as a user
// starts it and killed as a crash ends it.
#include "ShellFixture.h"
#include "StartedProgram.h"

#include "common/OrdinaryUser.h"
#include "common/ProcessOutput.h"
#include "common/ScopedEnv.h"
#include "common/StoredRecords.h"
#include "common/TestSupport.h"
#include "foundation/WorkingCopyRecords.h"
#include "platform/dao/Database.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ui::Answer;

// The program, with what the working-copy tests ask of it.
class RunningProgram : public shelltest::StartedProgram
{
public:
    using StartedProgram::StartedProgram;

    // The working database the program holds in `folder` once it has opened
    // its project and recorded both in the settings file (another than
    // `other`); "" when it ended or none came within a minute.
    QString workingDatabase(const QString &folder, const QString &other = {})
    {
        for (int step = 0; step < 1200 && m_process.state() == QProcess::Running; ++step) {
            for (const QString &name : QDir(folder).entryList({QStringLiteral("ZEL*.tmp")}, QDir::Files)) {
                const QString path = QDir(folder).filePath(name);
                if (path == other || !dao::Database::IsHeld(path))
                    continue;
                // Recorded with its project: the working database is
                // recorded as soon as it is made, the project once it is open.
                for (const WorkingCopyRecords::Record &record : WorkingCopyRecords().List())
                    if (QFileInfo(record.working) == QFileInfo(path) && !record.project.isEmpty())
                        return path;
            }
            QThread::msleep(50);
        }
        return {};
    }

    // The working database the program holds in `folder` once the open that
    // made it has ended (it answers a second start on `channel` after it
    // holds it), whether or not it could record it; "" when it ended or none
    // came within a minute.
    QString openedWorkingDatabase(const QString &folder, const QString &channel)
    {
        for (int step = 0; step < 600 && m_process.state() == QProcess::Running; ++step) {
            for (const QString &name : QDir(folder).entryList({QStringLiteral("ZEL*.tmp")}, QDir::Files)) {
                const QString path = QDir(folder).filePath(name);
                if (dao::Database::IsHeld(path) &&
                    modMain::HandOver(channel, QString()) == modMain::HandOverResult::Taken)
                    return path;
            }
            QThread::msleep(100);
        }
        return {};
    }

    // Stops the program as SIGSTOP does: it answers nothing, and holds what
    // it holds. Not in the middle of a write of the settings file `ini`,
    // whose locks (the lock and the turn in its queue) it would hold while
    // it is stopped, so that no other window could write its settings: they
    // must be free once it is stopped.
    void stop(const QString &ini)
    {
        const pid_t pid = pid_t(m_process.processId());
        const int lock = ::open(QFile::encodeName(ini + QStringLiteral(".lock")).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const int queue = ::open(QFile::encodeName(ini + QStringLiteral(".queue")).constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const auto stopped = [pid] { return isStopped(pid); };
        for (int attempt = 0; attempt < 100; ++attempt) {
            ::kill(pid, SIGSTOP);
            for (int wait = 0; wait < 100 && !stopped(); ++wait)
                QThread::msleep(5);
            if (::flock(lock, LOCK_EX | LOCK_NB) == 0 && ::flock(queue, LOCK_EX | LOCK_NB) == 0)
                break;
            ::flock(lock, LOCK_UN);
            ::kill(pid, SIGCONT);
            QThread::msleep(10);
        }
        ::close(lock);
        ::close(queue);
    }
};

class WorkingCopies : public ShellFixture
{
protected:
    // The hand-over channel the program itself uses.
    static QString programChannel() { return shelltest::StartedProgram::channel(); }

    // Leftovers are removed however new they are: the start removes a
    // working database that is not recorded at once.
    const int32_t settle = std::exchange(clsBukkenData::LeftoverSettleSeconds, 0);
    // The boxes shown so far, for a failure's message.
    std::string shownPrompts() const
    {
        QStringList prompts;
        for (const ui::Shown &box : script->shown())
            prompts << box.prompt;
        return prompts.join(QStringLiteral("\n---\n")).toStdString();
    }

    void TearDown() override
    {
        clsBukkenData::LeftoverSettleSeconds = settle;
        ShellFixture::TearDown();
    }
};

// Without this (a mend), a window opened beside a running one that did not
// answer (stopped, here with SIGSTOP) recorded its working database over the
// running one's, and its quit cleared the record: when the running window was
// killed afterwards, the next start offered nothing, and its unsaved work was
// removed as a leftover.
TEST_F(WorkingCopies, AKilledWindowsWorkAfterAnotherWindowQuitIsOfferedAtTheNextStart)
{
    const QString first = makeSavedProject(QStringLiteral("first.zel"), 600);
    const QString second = makeSavedProject(QStringLiteral("second.zel"), 700);
    frmMain::unload();
    const QString temp = modPublic::TempFolder;
    const size_t shownBefore = script->shown().size();

    RunningProgram running(programFolder, {first});
    const QString working = running.openedWorkingDatabase(temp, programChannel());
    ASSERT_FALSE(working.isEmpty()) << running.output().toStdString();
    running.stop(modPublic::IniFilePath);

    // The second start gets no answer and opens a window of its own.
    {
        const int patience = std::exchange(modMain::HandOverAnswerMilliseconds, 300);
        script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("起動中のZELが応答しない")));
        const bool shown = modMain::Main({second}, programFolder, programChannel());
        modMain::HandOverAnswerMilliseconds = patience;
        ASSERT_TRUE(shown);
    }
    ASSERT_EQ(frmMain::instance()->windowTitle(), QStringLiteral("second.zel - ZEL"));
    const QString own = gBukkenData->Database()->Name();
    EXPECT_EQ(ini().DocumentTempFileName(1), working);
    EXPECT_EQ(ini().DocumentTempFileName(2), own);

    // The stopped window is killed, the second one quits.
    running.kill();
    frmMain::unload();
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_EQ(ini().DocumentTempFileName(1), working);
    EXPECT_EQ(ini().DocumentTempFileName(2), QString());
    ASSERT_TRUE(QFile::exists(working));

    script->expect(
        Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    ASSERT_EQ(script->shown().size(), shownBefore + 2) << shownPrompts();
    EXPECT_TRUE(script->shown().back().prompt.contains(first)) << script->shown().back().prompt.toStdString();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 600);
}

// A working database left by a killed run, with its log: a copy taken of an
// open one.
class LeftWorkingDatabase
{
public:
    LeftWorkingDatabase(const QString &systemName, const QString &fileName)
    {
        clsBukkenData doc;
        EXPECT_FALSE(doc.FileNew(QString(), QStringLiteral("残った物件"), QString(), 2, QString()));
        doc.setKeitouMei(1, systemName);
        const QString open = doc.Database()->Name();
        m_path = QFileInfo(open).path() + QLatin1Char('/') + fileName;
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            EXPECT_TRUE(QFile::copy(open + suffix, m_path + suffix));
        bool saved = false;
        doc.FileClose(false, true, true, QString(), saved);
    }
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Without this, only one working database was ever recorded and offered:
// the others of killed windows were never offered, and were removed as
// leftovers. Each recorded one that no window holds is offered in turn; once
// one is restored, the rest stay recorded and on disk for a later start.
TEST_F(WorkingCopies, EveryRecordedWorkingDatabaseThatNoWindowHoldsIsOffered)
{
    window();
    frmMain::unload();
    const LeftWorkingDatabase refused(QStringLiteral("断る系統"), QStringLiteral("ZELDEAD1.tmp"));
    const LeftWorkingDatabase restored(QStringLiteral("戻す系統"), QStringLiteral("ZELDEAD2.tmp"));
    const LeftWorkingDatabase later(QStringLiteral("後の系統"), QStringLiteral("ZELDEAD3.tmp"));
    clsBukkenData running;
    ASSERT_FALSE(running.FileNew(QString(), QStringLiteral("開いている物件"), QString(), 2, QString()));
    const QString held = running.Database()->Name();
    const struct
    {
        QString working;
        QString project;
    } records[] = {{refused.path(), QStringLiteral("/data/断る.zel")},
                   {held, QStringLiteral("/data/開いている.zel")},
                   {QStringLiteral("/nowhere/ZELGONE.tmp"), QStringLiteral("/data/消えた.zel")},
                   {restored.path(), QStringLiteral("/data/戻す.zel")},
                   {later.path(), QStringLiteral("/data/後.zel")}};
    std::vector<WorkingCopyRecords::Record> stored;
    for (const auto &record : records)
        stored.push_back({record.working, record.project});
    ASSERT_TRUE(testsupport::storeRecords(stored));

    script->expect(
        Answer::msgBox(ui::vbNo, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    script->expect(
        Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    ASSERT_EQ(script->shown().size(), 2u) << shownPrompts();
    // Each question names the project of its own record.
    EXPECT_TRUE(script->shown().at(0).prompt.contains(QStringLiteral("'/data/断る.zel'")));
    EXPECT_TRUE(script->shown().at(1).prompt.contains(QStringLiteral("'/data/戻す.zel'")));
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->KeitouMei(1), QStringLiteral("戻す系統"));

    EXPECT_FALSE(QFile::exists(refused.path()));
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_TRUE(QFile::exists(later.path()));
    EXPECT_TRUE(QFile::exists(later.path() + QStringLiteral("-wal")));
    const QString expected[] = {QString(), held, QString(), restored.path(), later.path()};
    for (int32_t n = 1; n <= 5; ++n)
        EXPECT_EQ(ini().DocumentTempFileName(n), expected[n - 1]) << n;

    // The window keeps the restored one's record for its next project, and
    // its quit clears that one only.
    frmMain *w = window();
    script->expect(Answer::msgBox(ui::vbNo, QStringLiteral("は変更されています")));
    answerNewProjectDialog();
    w->mnuFileNew_Click();
    EXPECT_EQ(ini().DocumentTempFileName(4), gBukkenData->Database()->Name());
    frmMain::unload();
    const QString after[] = {QString(), held, QString(), QString(), later.path()};
    for (int32_t n = 1; n <= 5; ++n)
        EXPECT_EQ(ini().DocumentTempFileName(n), after[n - 1]) << n;
    bool saved = false;
    running.FileClose(false, true, true, QString(), saved);
}

// Without this, a working database in a temporary folder whose name the
// settings file's code page cannot hold ("tmp_é") was recorded as "tmp_?":
// after a crash nothing was offered, and the work was removed as a leftover.
TEST_F(WorkingCopies, AWorkingDatabaseInAFolderTheSettingsCodePageCannotNameIsOffered)
{
    const QString project = makeSavedProject(QStringLiteral("accent.zel"), 800);
    frmMain::unload();
    const size_t shownBefore = script->shown().size();
    const QString accented = testsupport::makeTempFolder(QStringLiteral("tmp_é"));
    const QByteArray accentedName = QFile::encodeName(accented);
    const ScopedEnv tempEnv("TMPDIR", &accentedName);

    RunningProgram running(programFolder, {project});
    const QString working = running.openedWorkingDatabase(accented, programChannel());
    ASSERT_FALSE(working.isEmpty()) << running.output().toStdString();
    running.kill();

    script->expect(
        Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    ASSERT_EQ(script->shown().size(), shownBefore + 1) << shownPrompts();
    EXPECT_TRUE(script->shown().back().prompt.contains(project)) << shownPrompts();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(QFileInfo(gBukkenData->Database()->Name()).fileName(), QFileInfo(working).fileName());
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 800);
}

// The records of the settings file that name `path`.
int32_t recordsNaming(const QString &path)
{
    int32_t count = 0;
    for (const WorkingCopyRecords::Record &record : WorkingCopyRecords().List())
        count += QFileInfo(record.working) == QFileInfo(path) ? 1 : 0;
    return count;
}

// Without this (a mend), a working database whose record the settings file
// did not keep was removed unoffered at the next start: a read-only settings
// file took no record and nothing was said; a temporary folder of some 250
// bytes gave a record that read back cut, which the window's own start then
// cleared. The working database carries its project's path, and a start
// finds it in the working folder whatever the settings file holds. A window
// that cannot record its working database says so, once.
TEST_F(WorkingCopies, AKilledWindowsWorkIsOfferedWhateverBecameOfItsRecord)
{
    const QString project = makeSavedProject(QStringLiteral("lost.zel"), 900);
    frmMain::unload();
    const QString base = testsupport::makeTempFolder(QStringLiteral("t"));
    const QString deep = base + QString(250 - base.size(), QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QByteArray deepName = QFile::encodeName(deep);
    ASSERT_EQ(::chmod(deepName.constData(), 0700), 0);
    const QByteArray ownTemp = qgetenv("TMPDIR");
    const struct
    {
        const char *name;
        bool readOnlySettings;
        const QByteArray *temp;
    } cases[] = {
        {"a read-only settings file", true, &ownTemp},
        {"a temporary folder of 250 bytes", false, &deepName},
    };
    const QString settingsFile = modPublic::IniFilePath;
    const QFileDevice::Permissions writable = QFile::permissions(settingsFile);
    const auto writableAgain = qScopeGuard([&] { QFile::setPermissions(settingsFile, writable); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv tempEnv("TMPDIR", c.temp);
        if (c.readOnlySettings) {
            ASSERT_TRUE(QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const size_t shownBefore = script->shown().size();

        RunningProgram running(programFolder, {project});
        const QString working = running.openedWorkingDatabase(QFile::decodeName(*c.temp), programChannel());
        ASSERT_FALSE(working.isEmpty()) << running.output().toStdString();
        if (c.readOnlySettings) {
            EXPECT_EQ(recordsNaming(working), 0);
        }
        running.kill();

        script->expect(
            Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
        if (c.readOnlySettings)
            script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("に書き込めないため")));
        frmMain *w = window();
        QCoreApplication::processEvents();
        ASSERT_EQ(script->shown().size(), shownBefore + (c.readOnlySettings ? 2 : 1)) << shownPrompts();
        EXPECT_TRUE(script->shown().at(shownBefore).prompt.contains(project)) << shownPrompts();
        ASSERT_TRUE(gBukkenData->IsOpen());
        EXPECT_EQ(QFileInfo(gBukkenData->Database()->Name()).absoluteFilePath(),
                  QFileInfo(working).absoluteFilePath());
        EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 900);

        // The window's next working database is not told of again.
        script->expect(Answer::msgBox(ui::vbNo, QStringLiteral("は変更されています")));
        answerNewProjectDialog();
        w->mnuFileNew_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(script->shown().size(), shownBefore + (c.readOnlySettings ? 3 : 2)) << shownPrompts();
        QFile::setPermissions(settingsFile, writable);
        frmMain::unload();
    }
}

// Without this (a mend), a working database left while the temporary folder
// was another was offered, and はい said 「'無題' にアクセスできません。」,
// opened nothing and recorded a working database that does not exist; the
// same question came at every start. It is moved into the working folder and
// opened from there.
TEST_F(WorkingCopies, AWorkingDatabaseLeftInAnotherTemporaryFolderIsTakenOverIntoTheWorkingFolder)
{
    const QString project = makeSavedProject(QStringLiteral("moved.zel"), 1100);
    frmMain::unload();
    const size_t shownBefore = script->shown().size();
    const QString before = testsupport::makeTempFolder(QStringLiteral("before"));
    QString working;
    {
        const QByteArray beforeName = QFile::encodeName(before);
        const ScopedEnv tempEnv("TMPDIR", &beforeName);
        RunningProgram running(programFolder, {project});
        working = running.openedWorkingDatabase(before, programChannel());
        ASSERT_FALSE(working.isEmpty()) << running.output().toStdString();
    }

    script->expect(
        Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    ASSERT_EQ(script->shown().size(), shownBefore + 1) << shownPrompts();
    EXPECT_TRUE(script->shown().back().prompt.contains(project)) << shownPrompts();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 1100);
    const QString own = gBukkenData->Database()->Name();
    EXPECT_EQ(QFileInfo(own).absolutePath() + QLatin1Char('/'), modPublic::TempFolder);
    EXPECT_FALSE(QFile::exists(working));
    // No record names a file that is not there; the window's names its own.
    EXPECT_EQ(recordsNaming(own), 1);
    for (const WorkingCopyRecords::Record &record : WorkingCopyRecords().List()) {
        const QString recorded = record.working;
        EXPECT_TRUE(recorded.isEmpty() || QFile::exists(recorded)) << recorded.toStdString();
    }

    // Closed, nothing is left to offer.
    frmMain::unload();
    window();
    EXPECT_EQ(script->shown().size(), shownBefore + 1) << shownPrompts();
}

// Without this (a mend), a window that opened another project while a second
// window started lost the second window's record: the first deleted its
// working database at once but cleared its record only once the next
// project had loaded; the second took that record as free meanwhile, and the
// first's late clear wiped it. With the second window killed, its work was
// removed unoffered at the next start. The first window is held in that
// interval: the test holds the settings file's lock, which the clear of its
// record waits for, and stops it there.
TEST_F(WorkingCopies, TheWorkOfAWindowStartedWhileAnotherOpensAProjectIsOffered)
{
    const QString first = makeSavedProject(QStringLiteral("first.zel"), 100);
    const QString second = makeSavedProject(QStringLiteral("second.zel"), 300);
    const QString next = makeSavedProject(QStringLiteral("next.zel"), 500);
    frmMain::unload();
    const QString temp = modPublic::TempFolder;
    const size_t shownBefore = script->shown().size();

    RunningProgram opening(programFolder, {first});
    const QString old = opening.workingDatabase(temp);
    ASSERT_FALSE(old.isEmpty()) << opening.output().toStdString();
    // Done with the open and its settings writes: it answers a start.
    ASSERT_EQ(modMain::HandOver(programChannel(), QString()), modMain::HandOverResult::Taken);
    // It opens the next project: it deletes its working database, waits for
    // the lock to clear its record, and is stopped there.
    {
        const int lock =
            ::open(QFile::encodeName(modPublic::IniFilePath + QStringLiteral(".lock")).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        const auto unlock = qScopeGuard([lock] { ::close(lock); });
        ASSERT_EQ(modMain::HandOver(programChannel(), next), modMain::HandOverResult::Taken);
        ASSERT_FALSE(RunningProgram::eventually([&] { return QFile::exists(old); }, false));
        ASSERT_TRUE(opening.stopHere());
        EXPECT_EQ(recordsNaming(old), 1);
    }

    // A second window, with a hand-over channel of its own.
    std::optional<RunningProgram> started;
    {
        const QString runtime = testsupport::makeTempFolder(QStringLiteral("runtime"));
        ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray runtimeName = QFile::encodeName(runtime);
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", &runtimeName);
        started.emplace(programFolder, QStringList{second});
    }
    const QString secondWorking = started->workingDatabase(temp);
    ASSERT_FALSE(secondWorking.isEmpty()) << started->output().toStdString();

    opening.resume();
    ASSERT_FALSE(opening.workingDatabase(temp, secondWorking).isEmpty()) << opening.output().toStdString();
    EXPECT_EQ(recordsNaming(old), 0);
    EXPECT_EQ(recordsNaming(secondWorking), 1);
    started->kill();

    script->expect(
        Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    ASSERT_EQ(script->shown().size(), shownBefore + 1) << shownPrompts();
    EXPECT_TRUE(script->shown().back().prompt.contains(second)) << shownPrompts();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 300);
}

// The working databases of the working folder: their paths.
QStringList workingCopiesIn(const QString &folder)
{
    QStringList paths;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("ZEL*.tmp")}, QDir::Files))
        paths << QDir(folder).filePath(name);
    return paths;
}

// Without this (a mend), a save closed the working database and opened it
// again only after the save and its failure box: in between nothing held it,
// and a window started then (another session of the user, or one started
// while the first was stopped) offered it as a crash's; いいえ deleted it, and
// the first window's unsaved work was gone. The first window is this test
// again, a process of its own, whose save fails (its folder does not exist)
// and which waits in the failure box, or is stopped there.
TEST_F(WorkingCopies, AWindowsWorkIsNeitherOfferedNorDeletedWhileItsSaveFails)
{
    const QByteArray role = qgetenv("ZEL_TEST_FAILING_SAVE");
    if (!role.isEmpty()) {
        window();
        frmMain::unload();
        modPublic::TempFolder = qEnvironmentVariable("ZEL_TEST_WORKING_FOLDER");
        clsBukkenData doc;
        if (doc.FileNew(QString(), QStringLiteral("保存できない物件"), QString(), 2, QString()))
            std::_Exit(2);
        doc.setKeitouMei(1, QStringLiteral("系統A"));
        doc.EnsureMeisai(1, 1, QString(), QString());
        doc.setKyokubuTeikouBangou(1, 1, 1);
        doc.setFuuryou(1, 1, 4321);
        // The failure box is not answered: it says so to the test, and waits
        // (for input that never comes), or stops.
        ui::script::setFailureHandler([role](const QString &message) {
            if (!message.contains(QStringLiteral("に書き込めません")))
                return;
            std::printf("in the failure box\n");
            std::fflush(stdout);
            if (role == "stopped") {
                ::raise(SIGSTOP);
            } else {
                char input = 0;
                while (::read(STDIN_FILENO, &input, 1) != 0) {
                }
            }
        });
        bool saved = false;
        doc.FileClose(true, false, true, docs + QStringLiteral("missing/保存できない物件.zel"), saved);
        std::_Exit(3);
    }

    const QString working = QFile::decodeName(qgetenv("TMPDIR")) + QLatin1Char('/');
    const struct
    {
        const char *name;
        const char *role;
    } cases[] = {{"its window shows the failure box", "waiting"},
                 {"its window is stopped in that box", "stopped"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZEL_TEST_FAILING_SAVE"), QString::fromLatin1(c.role));
        environment.insert(QStringLiteral("ZEL_TEST_WORKING_FOLDER"), working);
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        first.setProcessEnvironment(environment);
        first.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral(
                "--gtest_filter=WorkingCopies.AWindowsWorkIsNeitherOfferedNorDeletedWhileItsSaveFails")});
        const auto killed = qScopeGuard([&first] {
            first.kill();
            first.waitForFinished(30000);
        });
        ASSERT_TRUE(first.waitForStarted(30000));
        ASSERT_TRUE(testsupport::waitForLine(first, "in the failure box")) << first.readAll().toStdString();
        if (qstrcmp(c.role, "stopped") == 0) {
            ASSERT_TRUE(RunningProgram::eventually(
                [&] { return RunningProgram::isStopped(pid_t(first.processId())); }, true));
        }
        const QStringList copies = workingCopiesIn(working);
        ASSERT_EQ(copies.size(), 1) << copies.join(QLatin1Char(' ')).toStdString();

        const size_t shownBefore = script->shown().size();
        window();
        EXPECT_EQ(script->shown().size(), shownBefore) << shownPrompts();
        EXPECT_TRUE(QFile::exists(copies.front()));
        frmMain::unload();

        // Once the window is gone, its work is offered, whole.
        first.kill();
        first.waitForFinished(30000);
        script->expect(
            Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
        window();
        ASSERT_EQ(script->shown().size(), shownBefore + 1) << shownPrompts();
        ASSERT_TRUE(gBukkenData->IsOpen());
        EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 4321);
        bool saved = false;
        gBukkenData->FileClose(false, true, true, QString(), saved);
        frmMain::unload();
        EXPECT_TRUE(workingCopiesIn(working).isEmpty());
    }
}

// Makes `folder` shared as /tmp is: writable by all, with the sticky bit,
// and the folders up to it open to others.
void makeSharedLikeTmp(const QString &folder)
{
    for (QString up = QFileInfo(folder).absolutePath(); up.size() > 1; up = QFileInfo(up).absolutePath()) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(up).constData(), &st), 0);
        ::chmod(QFile::encodeName(up).constData(), st.st_mode | 0005);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
}

// Without this (a mend), the working folder of every user without TMPDIR is
// the shared /tmp, where working databases were made readable by all; a
// start offered every marked one whoever owned it (いいえ deleted nothing,
// and the question came back at every start; はい failed and recorded the
// other user's file), and a start as root deleted other users' files. The
// other user is the real program started as "nobody", with a home of its
// own and the same temporary folder; the test, as root, starts after it.
TEST_F(WorkingCopies, AnotherUsersWorkInASharedTemporaryFolderIsNeitherOfferedNorTouchedNorReadable)
{
    constexpr uid_t kOther = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as another user takes root";
    const QString shared = testsupport::makeTempFolder(QStringLiteral("shared"));
    const QString otherHome = testsupport::makeTempFolder(QStringLiteral("otherhome"));
    const QString otherRuntime = testsupport::makeTempFolder(QStringLiteral("otherrun"));
    ASSERT_NO_FATAL_FAILURE(makeSharedLikeTmp(shared));
    for (const QString &own : {otherHome, otherRuntime}) {
        ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kOther, kOther), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
    }
    const QString project = shared + QStringLiteral("others.zel");
    ASSERT_TRUE(QFile::copy(makeSavedProject(QStringLiteral("others.zel"), 2200), project));
    ASSERT_EQ(::chmod(QFile::encodeName(project).constData(), 0644), 0);
    frmMain::unload();
    const QString otherIni =
        otherHome + QStringLiteral(".config/") +
        QDir(QFile::decodeName(qgetenv("XDG_CONFIG_HOME"))).relativeFilePath(modPublic::IniFilePath);

    QString copy;
    {
        RunningProgram other(programFolder, {project}, [&](QProcess &process) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), otherHome);
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), otherHome + QStringLiteral(".config"));
            environment.insert(QStringLiteral("XDG_DATA_HOME"), otherHome + QStringLiteral(".local/share"));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime);
            environment.insert(QStringLiteral("TMPDIR"), shared);
            process.setProcessEnvironment(environment);
            process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)
                    ::_exit(97);
            });
        });
        // Open, with its working database recorded in its own settings.
        const auto recorded = [&] {
            for (const WorkingCopyRecords::Record &record : WorkingCopyRecords(otherIni).List())
                if (record.project == project)
                    return record.working;
            return QString();
        };
        const QDeadlineTimer deadline(60000);
        while ((copy = recorded()).isEmpty() && !deadline.hasExpired() && other.isRunning())
            QThread::msleep(100);
        ASSERT_FALSE(copy.isEmpty()) << other.output().toStdString();
        other.kill();
    }
    // Its files are its user's alone.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        struct stat st;
        if (::stat(QFile::encodeName(copy + suffix).constData(), &st) != 0)
            continue;
        EXPECT_EQ(st.st_uid, kOther) << suffix.toStdString();
        EXPECT_EQ(st.st_mode & 077, 0u) << suffix.toStdString() << " " << std::oct << st.st_mode;
    }

    // This user's start in the same folder: nothing asked, nothing touched,
    // nothing recorded.
    const QByteArray sharedName = QFile::encodeName(shared);
    const ScopedEnv tempEnv("TMPDIR", &sharedName);
    const size_t shownBefore = script->shown().size();
    window();
    EXPECT_EQ(script->shown().size(), shownBefore) << shownPrompts();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(recordsNaming(copy), 0);
    frmMain::unload();
}

// A process of another user that watches a folder: it opens every entry
// made there the moment it appears (inotify) and reads what it can, as a
// reader of other users' unsaved work would, and puts a log and its index of
// its own (writable by all) beside each, for the engine to take up.
class Watcher
{
public:
    explicit Watcher(const QString &folder)
    {
        int ready[2];
        int report[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(m_stop, O_CLOEXEC) != 0 ||
            ::pipe2(report, O_CLOEXEC) != 0)
            return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Its own ends only: the stop is the test's end closing.
            ::close(ready[0]);
            ::close(m_stop[1]);
            ::close(report[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(testsupport::kOrdinaryUser) != 0 ||
                ::setuid(testsupport::kOrdinaryUser) != 0)
                ::_exit(99);
            ::_exit(watch(QFile::encodeName(folder), ready[1], m_stop[0], report[1]));
        }
        ::close(ready[1]);
        ::close(m_stop[0]);
        ::close(report[1]);
        char answer = 0;
        m_ready = ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
        m_report = report[0];
    }
    ~Watcher() { stop(); }
    bool ready() const { return m_ready; }

    // Stops it; what it could read: the paths it opened, with the bytes read.
    QString stop()
    {
        if (m_pid <= 0)
            return m_read;
        ::close(m_stop[1]);
        QByteArray text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_report, buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        ::close(m_report);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_read = QString::fromUtf8(text);
        return m_read;
    }

private:
    static int watch(const QByteArray &folder, int ready, int stop, int report)
    {
        const int events = ::inotify_init1(IN_CLOEXEC);
        if (events < 0 || ::inotify_add_watch(events, folder.constData(), IN_CREATE | IN_MOVED_TO) < 0)
            return 98;
        ::write(ready, "r", 1);
        QByteArray read;
        for (;;) {
            pollfd fds[2] = {{events, POLLIN, 0}, {stop, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents != 0 && (fds[0].revents & POLLIN) == 0)
                break;
            alignas(inotify_event) char buffer[16384];
            const ssize_t n = ::read(events, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                const QByteArray path = folder + event->name;
                if (path.endsWith("-wal") || path.endsWith("-shm"))
                    continue;
                for (const char *suffix : {"-wal", "-shm"}) {
                    const int planted = ::open(path + suffix, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                    if (planted >= 0) {
                        ::fchmod(planted, 0666);
                        ::close(planted);
                    }
                }
                const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0)
                    continue;
                // The file as it grows: read until the watch ends.
                char bytes[65536];
                qint64 total = 0;
                for (ssize_t got; (got = ::read(fd, bytes, sizeof bytes)) > 0;)
                    total += got;
                read += path + " " + QByteArray::number(total) + "\n";
                ::close(fd);
            }
        }
        ::write(report, read.constData(), size_t(read.size()));
        return 0;
    }

    pid_t m_pid = -1;
    int m_stop[2] = {-1, -1};
    int m_report = -1;
    bool m_ready = false;
    QString m_read;
};

// The entries of a folder that belong to the user `uid`.
int32_t entriesOf(const QString &folder, uid_t uid)
{
    int32_t count = 0;
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st;
        if (::lstat(QFile::encodeName(folder + name).constData(), &st) == 0 && st.st_uid == uid)
            ++count;
    }
    return count;
}

// Without this (a mend), with TMPDIR unset the working copies were made in
// the shared /tmp: the master's copy was made readable by all before it was
// renamed into place, and a user who opened every new file there read the
// unsaved rows through it; the engine wrote into logs that user put beside
// it, and a save then failed naming the project; with every working-database
// name taken by another user a start took half a minute and 新規作成 did
// nothing. Each user now works in a folder of their own inside the shared
// one. The test (the superuser) works in a shared folder (writable by all,
// with the sticky bit, as /tmp), where another user ("nobody") watches.
TEST_F(WorkingCopies, AnotherUserOfASharedTemporaryFolderCanNeitherReadNorPlantNorBlockTheWork)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user takes root";
    const struct
    {
        const char *name;
        bool everyNameTaken;
    } cases[] = {{"another user watches the folder", false},
                 {"another user took every working-database name and put logs beside them", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmMain::unload();
        const QString shared = testsupport::makeTempFolder(QStringLiteral("shared"));
        ASSERT_NO_FATAL_FAILURE(makeSharedLikeTmp(shared));
        if (c.everyNameTaken) {
            ASSERT_EQ(testsupport::inChildProcessAsOrdinaryUser([&] {
                          // Left in place: the child ends without its clean-up.
                          new testsupport::OccupiedTempFileNames(shared, QStringLiteral("ZEL"), QString());
                          for (int n = 1; n <= 16; ++n)
                              QFile(shared +
                                    QStringLiteral("ZEL%1.tmp-wal").arg(QString::number(n, 16).toUpper()))
                                  .open(QIODevice::WriteOnly);
                          return 0;
                      }),
                      0);
        }
        const int32_t othersBefore = entriesOf(shared, testsupport::kOrdinaryUser);
        Watcher watcher(shared);
        ASSERT_TRUE(watcher.ready());

        const QByteArray sharedName = QFile::encodeName(shared);
        const ScopedEnv tempEnv("TMPDIR", &sharedName);
        const size_t shownBefore = script->shown().size();
        frmMain *w = window();
        answerNewProjectDialog();
        w->mnuFileNew_Click();
        EXPECT_EQ(script->shown().size(), shownBefore) << shownPrompts();
        ASSERT_TRUE(gBukkenData->IsOpen());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("無題 - ZEL"));
        gBukkenData->setKeitouMei(1, QStringLiteral("秘密の系統"));
        gBukkenData->EnsureMeisai(1, 1, QString(), QString());
        gBukkenData->setKyokubuTeikouBangou(1, 1, 1);
        gBukkenData->setFuuryou(1, 1, 4321);
        const QString working = gBukkenData->Database()->Name();
        const QString own = shared + QStringLiteral("zel-0/");
        EXPECT_EQ(QFileInfo(working).absolutePath() + QLatin1Char('/'), own);
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, 0u);

        // Saved into the user's own folder, whole.
        bool saved = false;
        ASSERT_FALSE(gBukkenData->FileClose(true, false, true, docs + QStringLiteral("own.zel"), saved))
            << shownPrompts();
        EXPECT_TRUE(saved);
        ASSERT_FALSE(gBukkenData->FileOpen(QStringLiteral("own.zel"), true, QFileInfo(working).fileName()));
        EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 4321);
        frmMain::unload();

        // The other user read nothing, and kept every file of theirs.
        EXPECT_EQ(watcher.stop(), QString());
        EXPECT_GE(entriesOf(shared, testsupport::kOrdinaryUser), othersBefore);
        EXPECT_EQ(entriesOf(shared, 0), 1); // the user's own folder alone
    }
}

// Without this, a working database that two records named (a settings file
// written by hand, or by two windows of an older version) was asked about
// twice, and いいえ cleared only the first record.
TEST_F(WorkingCopies, AWorkingDatabaseRecordedTwiceIsAskedAboutOnce)
{
    window();
    frmMain::unload();
    const LeftWorkingDatabase left(QStringLiteral("二度の系統"), QStringLiteral("ZELTWICE.tmp"));
    ASSERT_TRUE(testsupport::storeRecords(
        {{left.path(), QStringLiteral("/data/二度.zel")}, {left.path(), QStringLiteral("/data/二度.zel")}}));
    const size_t shownBefore = script->shown().size();
    script->expect(
        Answer::msgBox(ui::vbNo, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    EXPECT_EQ(script->shown().size(), shownBefore + 1) << shownPrompts();
    EXPECT_FALSE(QFile::exists(left.path()));
    EXPECT_EQ(recordsNaming(left.path()), 0);
}

// A new project made while another window of ZEL holds the settings file's
// lock (a stopped or hung window): its working database cannot be recorded.
// The window waits for the lock once, then goes on and says so in one box
// that names the holder as another window, not a file that cannot be
// written; the action's later settings writes give up without a word.
TEST_F(WorkingCopies, ARecordTheSettingsLockKeepsOutIsToldAsHeldByAnotherWindowOnce)
{
    frmMain *w = window();
    const size_t shownBefore = script->shown().size();
    const int lock = ::open(QFile::encodeName(modPublic::IniFilePath + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    const auto unlock = qScopeGuard([lock] { ::close(lock); });
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("' を起動中の別のZELのウィンドウが使用中のため")));
    answerNewProjectDialog();
    w->mnuFileNew_Click();
    QCoreApplication::processEvents(); // the box comes once the action has ended

    ASSERT_EQ(script->shown().size(), shownBefore + 1) << shownPrompts();
    EXPECT_FALSE(script->shown().back().prompt.contains(QStringLiteral("書き込めない"))) << shownPrompts();
    EXPECT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(recordsNaming(gBukkenData->Database()->Name()), 0);
}

} // namespace
