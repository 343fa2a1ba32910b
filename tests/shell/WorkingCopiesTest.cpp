// The working databases of several windows of the program: each window
// records its own, a close clears only its own, a start offers every recorded
// one that no running window holds, and nothing another window may still
// need is removed. The running program is the real one, started as a user
// starts it and killed as a crash ends it.
#include "ShellFixture.h"

#include "platform/dao/Database.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using ui::Answer;

// The program (build/src/app/zel) running in the test's home, with the
// test's settings file and temporary folder.
class RunningProgram
{
public:
    RunningProgram(const QString &programFolder, const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(programFolder + QStringLiteral("zel"), arguments);
        m_process.waitForStarted(30000);
    }
    ~RunningProgram() { kill(); }
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // The working database the program holds in `folder` once it has opened
    // its project and recorded both in the settings file; "" when it ended or
    // none came within a minute.
    QString workingDatabase(const QString &folder)
    {
        const clsINIFile ini;
        for (int step = 0; step < 1200 && m_process.state() == QProcess::Running; ++step) {
            for (const QString &name : QDir(folder).entryList({QStringLiteral("ZEL*.tmp")}, QDir::Files)) {
                const QString path = QDir(folder).filePath(name);
                if (!dao::Database::IsHeld(path))
                    continue;
                // Recorded with its project: the working database is
                // recorded as soon as it is made, the project once it is open.
                for (int32_t n = ini.DocumentTempFileRecords(); n >= 1; --n)
                    if (QFileInfo(ini.DocumentTempFileName(n)) == QFileInfo(path) &&
                        !ini.DocumentFileName(n).isEmpty())
                        return path;
            }
            QThread::msleep(50);
        }
        return {};
    }

    // Stops the program as SIGSTOP does: it answers nothing, and holds what
    // it holds. Not in the middle of a write of the settings file `ini`,
    // whose lock it would hold while it is stopped, so that no other window
    // could write its settings: the lock must be free once it is stopped.
    void stop(const QString &ini)
    {
        const pid_t pid = pid_t(m_process.processId());
        const int lock = ::open(QFile::encodeName(ini + QStringLiteral(".lock")).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // The state letter of /proc/<pid>/stat, after the name in brackets.
        const auto stopped = [pid] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray text = stat.readAll();
            const qsizetype name = text.lastIndexOf(')');
            return name >= 0 && text.mid(name + 2, 1) == "T";
        };
        for (int attempt = 0; attempt < 100; ++attempt) {
            ::kill(pid, SIGSTOP);
            for (int wait = 0; wait < 100 && !stopped(); ++wait)
                QThread::msleep(5);
            if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
                break;
            ::kill(pid, SIGCONT);
            QThread::msleep(10);
        }
        ::close(lock);
    }

    // Kills it, as a crash ends it.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(30000);
    }

    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QProcess m_process;
};

class WorkingCopies : public ShellFixture
{
protected:
    // The hand-over channel the program itself uses.
    static QString programChannel()
    {
        return modMain::HandOverServerName(modMain::AppTitle() + QStringLiteral("|frmMain"));
    }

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
    const QString working = running.workingDatabase(temp);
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
    for (int32_t n = 1; n <= 5; ++n) {
        ini().setDocumentTempFileName(n, records[n - 1].working);
        ini().setDocumentFileName(n, records[n - 1].project);
    }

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
    const QString working = running.workingDatabase(accented);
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

} // namespace
