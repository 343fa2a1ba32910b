// The real program started as a user starts it, with a settings file that
// holds what the program never writes, and with a command-line file whose
// name ends with a blank, handed to it by a later start.
#include "StartedProgram.h"
#include "ShellFixture.h"

#include "platform/win32/Profile.h"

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

} // namespace
