// The real program started as a user starts it, with a settings file that
// holds what the program never writes, and with a command-line file whose
// name ends with a blank or holds blanks the shell split it at, handed to it
// by a later start.
#include "StartedProgram.h"
#include "ShellFixture.h"

#include "platform/win32/Profile.h"

#include "common/FileSizeLimit.h"

#include <QProcessEnvironment>

namespace {

using shelltest::StartedProgram;

class StartedProgramTest : public ShellFixture
{
};

// Without this, `[Main] Window=0,0,20000,20000,0` (a size Qt takes, far
// beyond the screen) kept the start at the splash while the program's memory
// grew by about 90 MB a second (the sanitized build ended in the allocation
// of the window's image). The program shows its window, painted, and opens
// the command line's project, in the memory of a window of its screen's
// size.
TEST_F(StartedProgramTest, AStoredSizeFarBeyondTheScreenStartsAWindowOfTheScreensSize)
{
    const QString project = makeSavedProject(QStringLiteral("large.zel"), 100);
    frmMain::unload();
    ini().setLastOpenFile_FullPath(QString());
    ASSERT_TRUE(win32::WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("Window"),
                                                 QStringLiteral("0,0,20000,20000,0"),
                                                 modPublic::IniFilePath));
    StartedProgram program(programFolder, {project});
    // The project opens once the window is shown and painted.
    const auto opened = [this] { return ini().LastOpenFile_FullPath(); };
    ASSERT_EQ(StartedProgram::eventually(opened, project), project) << program.output().toStdString();
    EXPECT_LT(program.peakMemoryMiB(), 1024);
}

// Without this, a project whose file name ends with a blank, given on the
// command line, was neither opened by the start nor handed over by a later
// start to the running program: its name lost the blank on the way.
TEST_F(StartedProgramTest, AFileNameEndingWithABlankIsOpenedAndHandedOver)
{
    QStringList projects;
    for (const char *name : {"first.zel", "second.zel"}) {
        const QString saved = makeSavedProject(QString::fromLatin1(name), 100);
        projects << saved + QStringLiteral(" ");
        ASSERT_TRUE(QFile::rename(saved, projects.back()));
    }
    frmMain::unload();
    const auto opened = [this] { return ini().LastOpenFile_FullPath(); };

    StartedProgram program(programFolder, {projects[0]});
    EXPECT_EQ(StartedProgram::eventually(opened, projects[0]), projects[0]) << program.output().toStdString();
    EXPECT_FALSE(modMain::Main({projects[1]}, programFolder, StartedProgram::channel()));
    EXPECT_EQ(StartedProgram::eventually(opened, projects[1]), projects[1]) << program.output().toStdString();
}

// Without this, a name given without quotes, which the shell splits at its
// blanks into several arguments, and that then named no file was dropped by
// the running window without a word, where a first start says it is not
// found. A second start joins the arguments again: the running window opens
// the file they name, and when the split lost what the name held (two
// blanks in a row) it says that the joined name is not found.
TEST_F(StartedProgramTest, ANameTheShellSplitAtItsBlanksIsOpenedByTheRunningWindowOrSaidNotFound)
{
    const QString first = makeSavedProject(QStringLiteral("first.zel"), 100);
    const QString blank = makeSavedProject(QStringLiteral("with a blank.zel"), 100);
    const QString twoBlanks = makeSavedProject(QStringLiteral("two  blanks.zel"), 100);
    frmMain::unload();
    const auto opened = [this] { return ini().LastOpenFile_FullPath(); };
    StartedProgram running(programFolder, {first});
    ASSERT_EQ(StartedProgram::eventually(opened, first), first) << running.output().toStdString();
    // A shell splits an unquoted name at every run of blanks.
    const auto split = [](const QString &name) { return name.split(u' ', Qt::SkipEmptyParts); };

    {
        StartedProgram second(programFolder, split(blank));
        EXPECT_EQ(StartedProgram::eventually(opened, blank).toStdString(), blank.toStdString())
            << running.output().toStdString();
        EXPECT_TRUE(second.ends()) << second.output().toStdString();
        EXPECT_EQ(second.state().toStdString(), "ended (with 0)");
    }

    QString told;
    const QString notFound =
        QStringLiteral("'") + docs + QStringLiteral("two blanks.zel' が見つかりません。");
    StartedProgram second(programFolder, split(twoBlanks));
    const auto said = [&] {
        told += running.output();
        return told.contains(notFound);
    };
    EXPECT_TRUE(StartedProgram::eventually(said, true)) << told.toStdString();
    EXPECT_TRUE(second.ends()) << second.output().toStdString();
    EXPECT_EQ(second.state().toStdString(), "ended (with 0)");
    EXPECT_EQ(opened().toStdString(), blank.toStdString());
    EXPECT_EQ(running.state().toStdString(), "running");
}

// Without this, under a file-size limit of 1, 4 or 8 KiB (ulimit -f) the
// program opened the master database for the grid's unit headings as a
// writer: its log could not grow, the start said 「'ZelMaster.mdb' を開けま
// せん。」 and the program ended, before the command line's project was even
// tried. As at 12 KiB, opening the project says that the file grew beyond
// what the program may write (not that the disk is full: it has room), and
// the program still runs after saying so. (Without a screen the message box
// gets no answer: its question comes again, which shows the program alive.)
TEST_F(StartedProgramTest, UnderASmallFileSizeLimitOpeningAProjectSaysSoAndTheProgramGoesOn)
{
    const QString project = makeSavedProject(QStringLiteral("limited.zel"), 100);
    frmMain::unload();
    const QString beyondLimit =
        QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。");
    for (const rlim_t kib : {1, 4, 8}) {
        SCOPED_TRACE(kib);
        StartedProgram program(programFolder, {project}, [kib](QProcess &process) {
            process.setChildProcessModifier([kib] { testsupport::limitFileSize(kib * 1024); });
        });
        QString seen;
        const auto toldTwice = [&] {
            seen += program.output();
            return seen.count(beyondLimit) >= 2;
        };
        EXPECT_TRUE(StartedProgram::eventually(toldTwice, true)) << seen.toStdString();
        EXPECT_EQ(program.state().toStdString(), "running") << seen.toStdString();
        EXPECT_FALSE(seen.contains(QStringLiteral("'ZelMaster.mdb' を開けません"))) << seen.toStdString();
    }
}

// Without this, a start under a locale of another language said
// 「コントロールパネルの地域を「日本語」に設定してから再起動してください。」, a
// setting this platform does not have. The program names the environment
// variable that gave it its language, with a Japanese value, and ends.
TEST_F(StartedProgramTest, AStartUnderAnotherLanguageNamesTheSettingOfAJapaneseLocaleAndEnds)
{
    frmMain::unload();
    const struct
    {
        const char *name;
        QStringList environment;
        QString setting;
    } cases[] = {
        {"no locale set", {}, QStringLiteral("LANG=ja_JP.UTF-8")},
        {"LANG=C", {QStringLiteral("LANG=C")}, QStringLiteral("LANG=ja_JP.UTF-8")},
        {"an English LANG", {QStringLiteral("LANG=en_US.UTF-8")}, QStringLiteral("LANG=ja_JP.UTF-8")},
        {"LC_ALL=C over a Japanese LANG",
         {QStringLiteral("LANG=ja_JP.UTF-8"), QStringLiteral("LC_ALL=C")},
         QStringLiteral("LC_ALL=ja_JP.UTF-8")},
        {"an English LC_MESSAGES over a Japanese LANG",
         {QStringLiteral("LANG=ja_JP.UTF-8"), QStringLiteral("LC_MESSAGES=en_US.UTF-8")},
         QStringLiteral("LC_MESSAGES=ja_JP.UTF-8")},
        {"LANGUAGE=en over a Japanese LANG",
         {QStringLiteral("LANG=ja_JP.UTF-8"), QStringLiteral("LANGUAGE=en")},
         QStringLiteral("LANGUAGE=ja")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartedProgram program(programFolder, {}, [&c](QProcess &process) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
                environment.remove(QString::fromLatin1(name));
            for (const QString &setting : c.environment)
                environment.insert(setting.section(QLatin1Char('='), 0, 0),
                                   setting.section(QLatin1Char('='), 1));
            process.setProcessEnvironment(environment);
        });
        EXPECT_TRUE(program.ends());
        const QString output = program.output();
        EXPECT_TRUE(output.contains(QStringLiteral("ロケールを日本語 (例: ") + c.setting +
                                    QStringLiteral(") に設定してから再起動してください。")))
            << output.toStdString();
        EXPECT_EQ(program.state().toStdString(), "ended (with 0)");
    }
}

} // namespace
