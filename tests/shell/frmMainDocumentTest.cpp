// Document commands through the real main window: new, save, reopen, the
// recent files, the save question on close, the master guard, failed opens.
#include "ShellFixture.h"

#include "common/FailingCommits.h"
#include "common/FileSizeLimit.h"
#include "platform/dao/Database.h"
#include "platform/spread/Spread.h"
#include "platform/spread/SpreadData.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"
#include "shell/HelpContents.h"
#include "shell/frmHelp.h"
#include "shell/modHelp.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

#include <functional>
#include <memory>

#include <sys/resource.h>

namespace {

using ui::Answer;

class DocumentCommands : public ShellFixture
{
protected:
    // Opens a file that is not a project, its error message answered.
    void openAFileThatIsNotAProject()
    {
        const QString notAProject = docs + QStringLiteral("note.zel");
        QFile file(notAProject);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a project");
        file.close();
        script->expect(Answer::msgBox(ui::vbOK));
        frmMain::instance()->OpenFileByPath(notAProject, true);
    }
};

// Without this, a save that loses rows, or a reopen through the recent-file
// menu that opens something else, goes unnoticed.
// Without the check, a title holding a NUL made 名前を付けて保存 propose
// "AB<NUL>CD.zel", and the save wrote a file named "AB" over an existing
// one without asking; the project then could not be opened by its name. A
// name with a character no file name of the program may hold is never
// proposed and is refused, with a message, before anything is written.
TEST_F(DocumentCommands, ANameWithAControlCharacterIsRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        const char *name;
        QChar character;
    } cases[] = {{"NUL", QChar(0)}, {"vertical tab", QChar(u'\v')}, {"line break", QChar(u'\n')}};
    ini().setBukkenEditTypeID(2);
    frmMain *w = window();
    answerNewProjectDialog();
    w->mnuFileNew_Click();
    ASSERT_TRUE(gBukkenData && gBukkenData->IsOpen());
    QFile existing(docs + QStringLiteral("AB"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("AB") + c.character + QStringLiteral("CD");
        gBukkenData->setBukkenName(name);
        const size_t before = script->shown().size();
        script->expect(Answer::save(docs + name + QStringLiteral(".zel")));
        script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("ファイル名に使用できない文字")));
        w->mnuFileSaveAs_Click();
        const ui::Shown asked = script->shown().at(before);
        EXPECT_FALSE(asked.file.fileName.contains(c.character))
            << "the dialog proposed a name it cannot write: "
            << asked.file.fileName.toUtf8().toPercentEncoding().toStdString();
        EXPECT_EQ(QDir(docs).entryList(QDir::Files), QStringList{QStringLiteral("AB")});
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), QByteArray("kept"));
        existing.close();
        EXPECT_TRUE(gBukkenData->IsOpen());
    }
}

// A project file whose name holds a control character (made by another
// program) is a file like any other: File > Open opens it, with its values,
// and the recent files and the working-copy record keep its name whole.
// Without this, the open dialog refused it as a name no file may hold.
TEST_F(DocumentCommands, TheOpenDialogOpensAnExistingFileWhoseNameHoldsAControlCharacter)
{
    const struct
    {
        const char *name;
        QChar character;
    } cases[] = {{"tab", QChar(u'\t')}, {"line break", QChar(u'\n')}, {"escape", QChar(0x1B)}};
    const QString saved = makeSavedProject(QStringLiteral("ctl.zel"), 321);
    frmMain::unload();
    QString path = saved;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString named = docs + QStringLiteral("ctl") + c.character + QStringLiteral("x.zel");
        ASSERT_TRUE(QFile::rename(path, named));
        path = named;
        frmMain *w = window();
        script->expect(Answer::open(path));
        w->mnuFileOpen_Click();
        ASSERT_TRUE(gBukkenData && gBukkenData->IsOpen());
        EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 321);
        EXPECT_EQ(ini().LastOpenFile_FullPath(), path);
        EXPECT_EQ(ini().FileHistry(1), path);
        frmMain::unload();
    }
}

TEST_F(DocumentCommands, ASavedProjectReopensFromTheRecentFilesWithItsValues)
{
    const QString path = makeSavedProject(QStringLiteral("ダクト.zel"), 1234);
    frmMain *w = frmMain::instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ダクト.zel - ZEL"));
    EXPECT_EQ(ini().LastOpenFile_FullPath(), path);
    EXPECT_EQ(ini().DocumentFileFolder(), docs);
    EXPECT_EQ(ini().FileHistry(1), path);
    EXPECT_TRUE(w->mnuFileHistry[1]->isVisible());
    EXPECT_TRUE(w->mnuFileSep3->isVisible());
    EXPECT_FALSE(gBukkenData->Changed());
    // The document goes on on the same working database after the save.
    const QString workingDatabase = ini().DocumentTempFileName();
    EXPECT_TRUE(win32::FileExists(workingDatabase));

    // A change, then File > New with "No" to the save question: the change is dropped.
    gBukkenData->setFuuryou(1, 1, 999);
    script->expect(Answer::msgBox(ui::vbNo, QStringLiteral("は変更されています")));
    answerNewProjectDialog();
    w->mnuFileNew_Click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("無題 - ZEL"));
    EXPECT_FALSE(win32::FileExists(workingDatabase));

    w->mnuFileHistry[1]->trigger();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ダクト.zel - ZEL"));
    EXPECT_EQ(gBukkenData->KeitouMei(1), QStringLiteral("系統A"));
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 1234);
    EXPECT_EQ(w->stsbarMain->panelText(QStringLiteral("EditType")), QStringLiteral("表タイプ"));
}

// Without this, File > Save writes somewhere else than the open file, or a
// reopened document forgets that it was saved.
TEST_F(DocumentCommands, SaveWritesTheOpenFileAndTheReopenedProjectIsUnchanged)
{
    const QString path = makeSavedProject(QStringLiteral("a.zel"), 100);
    frmMain *w = frmMain::instance();
    gBukkenData->setFuuryou(1, 1, 200);
    EXPECT_TRUE(gBukkenData->Changed());
    w->mnuFileSave_Click();
    EXPECT_FALSE(gBukkenData->Changed());

    // The window holds the file; once it lets go, the file has the new value.
    frmMain::unload();
    EXPECT_EQ(storedAirVolume(QFileInfo(path).fileName()), 200);
}

// Without this, closing the window with Cancel in the save question would
// still close the project or the window.
TEST_F(DocumentCommands, CancelInTheSaveQuestionAtClosingKeepsTheWindowAndTheProject)
{
    makeSavedProject(QStringLiteral("b.zel"), 100);
    frmMain *w = frmMain::instance();
    gBukkenData->setFuuryou(1, 1, 300);
    script->expect(Answer::msgBox(ui::vbCancel, QStringLiteral("は変更されています")));
    EXPECT_FALSE(w->close());
    ASSERT_TRUE(frmMain::isLoaded());
    EXPECT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 300);

    script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("は変更されています")));
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(frmMain::isLoaded());
    // Saved on the way out, and the recovery key cleared with the working database.
    EXPECT_EQ(ini().DocumentTempFileName(), QString());
    EXPECT_EQ(storedAirVolume(QStringLiteral("b.zel")), 300);
}

// Without this, the quit is refused only after the project was closed, and
// the user is left with a window that shows no project.
TEST_F(DocumentCommands, QuittingWithAnotherWindowOpenIsRefusedBeforeTheProjectIsClosed)
{
    makeSavedProject(QStringLiteral("c.zel"), 100);
    frmMain *w = frmMain::instance();
    gBukkenData->setFuuryou(1, 1, 400);
    QDialog other;
    other.setObjectName(QStringLiteral("frmOther"));
    other.show();
    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("ZELを終了できません。")));
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(frmMain::isLoaded());
    EXPECT_TRUE(gBukkenData->IsOpen());
    EXPECT_TRUE(gBukkenData->Changed());
}

// Without this, the master database could be opened as a project, whatever
// the letter case of the path names it with.
TEST_F(DocumentCommands, TheMasterDatabaseIsNotOpenedAsAProject)
{
    makeSavedProject(QStringLiteral("d.zel"), 100);
    frmMain *w = frmMain::instance();
    const QString master = modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb");

    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("開くことはできません。")));
    w->OpenFileByPath(master, true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("d.zel - ZEL"));

    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("このファイルはマスターデータファイルです。")));
    w->OpenProjectFile(modPublic::MasterFolder, QStringLiteral("ZELMASTER.MDB"), true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("d.zel - ZEL"));
}

// Without this, a missing recent file closes the current project, and a
// file that is not a project leaves the grid editable on a closed document.
TEST_F(DocumentCommands, AFailedOpenLeavesTheRightState)
{
    makeSavedProject(QStringLiteral("e.zel"), 100);
    frmMain *w = frmMain::instance();

    const QString missing = docs + QStringLiteral("missing.zel");
    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("' が見つかりません。")));
    w->OpenFileByPath(missing, true);
    EXPECT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("e.zel - ZEL"));

    // Opened from its file, the project shows its system and type in the
    // header until the failed open.
    w->OpenFileByPath(docs + QStringLiteral("e.zel"), false);
    const auto header = [w] {
        return QStringList{w->txtKeisanHouhou->text(), w->txtOndo->text(),      w->txtMitsudo->text(),
                           w->txtDounendo->text(),     w->txtTeikouKei->text(),
                           w->stsbarMain->panelText(QStringLiteral("EditType"))};
    };
    EXPECT_FALSE(header().contains(QString())) << header().join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(openAFileThatIsNotAProject());
    EXPECT_FALSE(gBukkenData->IsOpen());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ZEL"));
    EXPECT_FALSE(w->ssKeitouMeisai->isEnabled());
    EXPECT_EQ(w->stsbarMain->panelText(QStringLiteral("Title")), QString());
    EXPECT_EQ(w->HyoujiKeitouIndex, -1);
    // Nothing of the closed project is left in the header.
    EXPECT_EQ(header(), QStringList(6, QString()));
}

// How the detail grid looks: each column's width and heading, and each
// cell's text, colours and lock.
QStringList gridLook(const spread::Spread &grid)
{
    const spread::SpreadData &data = grid.data();
    QStringList look;
    for (int32_t col = 0; col <= data.maxCols(); ++col)
        look.append(QStringLiteral("column %1: width %2, heading %3")
                        .arg(col)
                        .arg(grid.ColWidth(col))
                        .arg(data.cell(col, 0).text));
    for (int32_t row = 1; row <= data.maxRows(); ++row)
        for (int32_t col = 1; col <= data.maxCols(); ++col) {
            const spread::SpreadCell &cell = data.cell(col, row);
            look.append(QStringLiteral("(%1, %2): '%3' back %4 fore %5%6")
                            .arg(col)
                            .arg(row)
                            .arg(cell.text)
                            .arg(spread::shownBackColor(cell), 0, 16)
                            .arg(spread::shownForeColor(cell), 0, 16)
                            .arg(cell.lock ? QStringLiteral(" locked") : QString()));
        }
    return look;
}

// The lines of two looks that differ, the first few.
QStringList lookDifferences(const QStringList &expected, const QStringList &actual)
{
    QStringList differences;
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()) && differences.size() < 8; ++i)
        if (expected[i] != actual[i])
            differences.append(expected[i] + QStringLiteral("  now  ") + actual[i]);
    if (expected.size() != actual.size())
        differences.append(QStringLiteral("%1 lines now %2").arg(expected.size()).arg(actual.size()));
    return differences;
}

// Without this, after a failed open the grid shows no project but keeps the
// closed one's layout: its unit columns widened for [mmH2O] and its locked
// cells yellow, where the start-up shows them at their widths and white.
TEST_F(DocumentCommands, AFailedOpenShowsTheGridAsAtStartUp)
{
    frmMain *w = window();
    const QStringList startUp = gridLook(*w->ssKeitouMeisai);

    const QString path = makeSavedProject(QStringLiteral("g.zel"), 100);
    gBukkenData->setAturyokuTaniBangou(1);
    w->mnuFileSave_Click();
    w->OpenFileByPath(path, false);
    ASSERT_TRUE(gBukkenData->IsOpen());
    // The project's own look differs, or the test shows nothing.
    ASSERT_FALSE(lookDifferences(startUp, gridLook(*w->ssKeitouMeisai)).isEmpty());

    ASSERT_NO_FATAL_FAILURE(openAFileThatIsNotAProject());
    ASSERT_FALSE(gBukkenData->IsOpen());
    EXPECT_EQ(lookDifferences(startUp, gridLook(*w->ssKeitouMeisai)), QStringList());
}

// Without this, File > New goes on writing options into a document that
// was never created when the new project cannot be made. Without the master
// database nothing is made: the user is told which file could not be read,
// and the shown project stays.
TEST_F(DocumentCommands, FileNewStopsWhenTheProjectCannotBeCreated)
{
    makeSavedProject(QStringLiteral("f.zel"), 100);
    frmMain *w = frmMain::instance();
    const QString masterFolder = modPublic::MasterFolder;
    modPublic::MasterFolder = docs + QStringLiteral("nowhere/");
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("新しい物件を作成できません。\r\n'") +
                                                    modPublic::MasterFolder +
                                                    QStringLiteral("ZelMaster.mdb' を読めません。")));
    answerNewProjectDialog();
    w->mnuFileNew_Click();
    modPublic::MasterFolder = masterFolder;
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("f.zel - ZEL"));
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 100);
}

// Without this, a print default in the settings file longer than its field
// (a hand-edited or foreign settings file: [Insatu] with Date2=123) made
// every File > New fail with error 3163, and left a hidden untitled working
// database open behind a window that showed no project. Such a default is
// left out, its field keeping the master's value; the others are taken.
TEST_F(DocumentCommands, FileNewLeavesOutAPrintDefaultTheProjectCannotHold)
{
    const struct
    {
        const char *name;
        QString key;
        QString value;
    } cases[] = {
        {"a month of three digits", QStringLiteral("Date2"), QStringLiteral("123")},
        {"a year of five digits", QStringLiteral("Date1"), QStringLiteral("20245")},
        {"a day of three digits", QStringLiteral("Date3"), QStringLiteral("031")},
    };
    // The text defaults, each with a value that fits its field.
    const struct
    {
        QString key;
        QString value;
        std::function<void(const clsINIFile &, const QString &)> write;
        std::function<QString(clsBukkenData &)> read;
    } texts[] = {
        {QStringLiteral("Date1"), QStringLiteral("2024"),
         [](const clsINIFile &f, const QString &v) { f.setPrintDate(1, v); },
         [](clsBukkenData &b) { return b.InsatuDate(1); }},
        {QStringLiteral("Date2"), QStringLiteral("5"),
         [](const clsINIFile &f, const QString &v) { f.setPrintDate(2, v); },
         [](clsBukkenData &b) { return b.InsatuDate(2); }},
        {QStringLiteral("Date3"), QStringLiteral("6"),
         [](const clsINIFile &f, const QString &v) { f.setPrintDate(3, v); },
         [](clsBukkenData &b) { return b.InsatuDate(3); }},
        {QStringLiteral("FontName"), QStringLiteral("Noto Sans"),
         [](const clsINIFile &f, const QString &v) { f.setPrintFontName(v); },
         [](clsBukkenData &b) { return b.FontName(); }},
    };
    frmMain *w = window();
    clsBukkenData master;
    ASSERT_FALSE(master.FileOpen(QString(), false, QString()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const clsINIFile file;
        file.setDateClassID(1);
        file.setMargin(1, 30);
        for (const auto &t : texts)
            t.write(file, t.key == c.key ? c.value : t.value);
        answerNewProjectDialog();
        w->mnuFileNew_Click();
        ASSERT_TRUE(gBukkenData->IsOpen());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("無題 - ZEL"));
        for (const auto &t : texts)
            EXPECT_EQ(t.read(*gBukkenData), t.key == c.key ? t.read(master) : t.value) << t.key.toStdString();
        EXPECT_EQ(gBukkenData->DateClassID(), 1);
        EXPECT_EQ(gBukkenData->Margin(1), 30);
    }
}

using testsupport::ScopedFileSizeLimit;

// Without this (a mend), a new project that could not be made (no room in
// the working folder, a file-size limit, or an error while it took the
// dialog's options) closed the dialog and the shown project, and said
// nothing: the title said 「ZEL」 and nothing else. The user is told why,
// with the working folder named, and the window keeps the project it
// showed, with its working database and its record; nothing of the new one
// is left.
TEST_F(DocumentCommands, ANewProjectThatCannotBeMadeSaysWhyAndLeavesTheWindowAsItWas)
{
    frmMain *w = window();
    const QString master = modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb");
    const auto masterSize = rlim_t(QFileInfo(master).size());
    ASSERT_GT(masterSize, rlim_t(16384));
    const struct
    {
        const char *name;
        std::function<std::shared_ptr<void>()> fault;
        QString reason;
    } cases[] = {
        {"a file-size limit below the master's size",
         [&] { return std::make_shared<ScopedFileSizeLimit>(masterSize / 2); },
         QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。")},
        {"a working database whose disk refuses every write",
         [] {
             auto disk = std::make_shared<ScopedFailingCommits>();
             disk->setFailing(true);
             return disk;
         },
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answerNewProjectDialog(
            [](frmファイルのプロパティ &dialog) { dialog.txtTitle->setText(QStringLiteral("前の物件")); });
        w->mnuFileNew_Click();
        ASSERT_TRUE(gBukkenData->IsOpen());
        gBukkenData->setKeitouMei(1, QStringLiteral("前の系統"));
        const QString title = w->windowTitle();
        const QString working = gBukkenData->Database()->Name();
        const QStringList copies =
            QDir(modPublic::TempFolder).entryList({QStringLiteral("ZEL*.tmp")}, QDir::Files);
        {
            // The fault comes once the dialog is shown: the shown project has
            // been closed and opened again by then.
            std::shared_ptr<void> fault;
            script->expect(Answer::msgBox(ui::vbNo, QStringLiteral("は変更されています")));
            answerNewProjectDialog([&](frmファイルのプロパティ &dialog) {
                dialog.txtTitle->setText(QStringLiteral("新しい物件"));
                fault = c.fault();
            });
            script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("新しい物件を作成できません。")));
            w->mnuFileNew_Click();
        }
        const QString told = script->shown().back().prompt;
        EXPECT_TRUE(
            told.contains(QStringLiteral("ワークフォルダ '") + modPublic::TempFolder + QLatin1Char('\'')))
            << told.toStdString();
        EXPECT_TRUE(told.contains(c.reason)) << told.toStdString();
        EXPECT_EQ(w->windowTitle(), title);
        ASSERT_TRUE(gBukkenData->IsOpen());
        EXPECT_EQ(gBukkenData->Database()->Name(), working);
        EXPECT_EQ(gBukkenData->KeitouMei(1), QStringLiteral("前の系統"));
        EXPECT_EQ(ini().DocumentTempFileName(), working);
        EXPECT_EQ(QDir(modPublic::TempFolder).entryList({QStringLiteral("ZEL*.tmp")}, QDir::Files), copies);
        bool saved = false;
        gBukkenData->FileClose(false, true, false, QString(), saved);
    }
}

// Without this (a mend), 開く with the working folder full said
// 「ディスクの空き容量が不足しています。(61)」 over the project's path, as
// if the project's disk had no room. The message names the working folder,
// where the expansion writes. (Here the working folder's file is stopped by
// a file-size limit, which is told as such.)
TEST_F(DocumentCommands, AnOpenThatTheWorkingFolderHasNoRoomForNamesTheWorkingFolder)
{
    frmMain *w = window();
    const QString project = makeSavedProject(QStringLiteral("full.zel"), 500);
    bool saved = false;
    gBukkenData->FileClose(false, true, false, QString(), saved);
    {
        const ScopedFileSizeLimit limit(8192);
        script->expect(Answer::msgBox(
            ui::vbCancel,
            QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。(61)")));
        w->OpenFileByPath(project, false);
    }
    const QString told = script->shown().back().prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("ワークフォルダ '") + modPublic::TempFolder + QLatin1Char('\'')))
        << told.toStdString();
    EXPECT_TRUE(told.contains(project)) << told.toStdString();
    EXPECT_FALSE(gBukkenData->IsOpen());
}

// Without this, quitting with 保存 on a working folder whose disk no longer
// answered told first that the file could not be written (true), then that
// '無題' was not a ZEL file (false), and left the window showing a project
// that was no longer open. The user learns that the working copy could not
// be opened again, where the unsaved work is kept, and that the last edits
// may not be in it; the window shows no project, and the working copy stays
// recorded for the next start.
TEST_F(DocumentCommands, QuittingWithSaveOnADiskThatNoLongerAnswersSaysWhereTheWorkIsKept)
{
    ScopedFailingCommits disk;
    frmMain *w = window();
    answerNewProjectDialog();
    w->mnuFileNew_Click();
    gBukkenData->setKeitouMei(1, QStringLiteral("系統A"));
    const QString working = ini().DocumentTempFileName();
    ASSERT_TRUE(QFile::exists(working));

    script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("無題 は変更されています。保存しますか?")));
    script->expect(Answer::save(docs + QStringLiteral("a.zel")));
    script->expect(Answer::msgBox(
        ui::vbOK, QStringLiteral("a.zel を保存できません。\n作業中のデータを保持するテンポラリファイル ")));
    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("作業中のデータを開き直せませんでした。")));
    disk.setStatementsFailing(true, modPublic::TempFolder);
    // The last edit is lost with the write the disk refused.
    EXPECT_THROW(gBukkenData->setKeitouMei(1, QStringLiteral("系統B")), VbError);
    EXPECT_FALSE(w->close());
    disk.setStatementsFailing(false);
    ASSERT_TRUE(frmMain::isLoaded());
    const QString told = script->shown().back().prompt;
    EXPECT_TRUE(told.contains(working)) << told.toStdString();
    // Without this, the box said that the unsaved changes were all kept in
    // the working copy, which lacks the last edit.
    EXPECT_FALSE(told.contains(QStringLiteral("残っています"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("最後に行った変更などが含まれていない可能性があります。")))
        << told.toStdString();
    EXPECT_FALSE(gBukkenData->IsOpen());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ZEL"));
    EXPECT_FALSE(w->ssKeitouMeisai->isEnabled());
    EXPECT_FALSE(QFile::exists(docs + QStringLiteral("a.zel")));
    EXPECT_EQ(ini().DocumentTempFileName(), working);
    EXPECT_TRUE(QFile::exists(working));
    // Nothing is open now: the next quit goes through and keeps the copy.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(QFile::exists(working));
}

// Without this, the options chosen in the new-project dialog are lost, or a
// named project starts as unchanged and closes without the save question.
TEST_F(DocumentCommands, FileNewTakesTheDialogsChoices)
{
    answerNewProjectDialog([](frmファイルのプロパティ &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ファイルの新規作成"));
        dialog.txtTitle->setText(QStringLiteral("ビルA"));
        dialog.txtMaker->setText(QStringLiteral("設計室"));
        dialog.optEditType[1]->setChecked(true);
        dialog.optKancyouTani[1]->setChecked(true);
        dialog.optAturyokuTani[1]->setChecked(true);
    });
    frmMain *w = window();
    w->mnuFileNew_Click();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->BukkenName(), QStringLiteral("ビルA"));
    EXPECT_EQ(gBukkenData->Maker(), QStringLiteral("設計室"));
    EXPECT_EQ(gBukkenData->EditTypeID(), 2);
    EXPECT_EQ(gBukkenData->KancyouTaniBangou(), 1);
    EXPECT_EQ(gBukkenData->AturyokuTaniBangou(), 1);
    EXPECT_EQ(gBukkenData->FuusokuSansyutuHouhouBangou(), 0);
    EXPECT_TRUE(gBukkenData->Changed());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ビルA - ZEL"));
    EXPECT_EQ(w->stsbarMain->panelText(QStringLiteral("Title")), QStringLiteral("ビルA"));
    // The author and the input type are the next new project's proposal.
    EXPECT_EQ(ini().MakerName(), QStringLiteral("設計室"));
    EXPECT_EQ(ini().BukkenEditTypeID(), 2);

    // Cancelled dialog: the project stays.
    script->expect(Answer::msgBox(ui::vbNo, QStringLiteral("は変更されています")));
    answerNewProjectDialog({}, true);
    w->mnuFileNew_Click();
    EXPECT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->BukkenName(), QStringLiteral("ビルA"));
}

} // namespace

namespace {

// Without this, a typed name without ".zel" (or with another extension)
// would be saved under a name the open dialog does not list.
TEST_F(DocumentCommands, SaveAsAppendsTheProjectExtensionWhenItIsMissing)
{
    makeSavedProject(QStringLiteral("g.zel"), 100);
    frmMain *w = frmMain::instance();
    const struct
    {
        const char *name;
        QString typed;
        QString saved;
    } cases[] = {
        {"no extension", QStringLiteral("h"), QStringLiteral("h.zel")},
        {"another extension", QStringLiteral("i.txt"), QStringLiteral("i.txt.zel")},
        {"upper-case extension kept", QStringLiteral("J.ZEL"), QStringLiteral("J.ZEL")},
    };
    for (const auto &c : cases) {
        script->expect(ui::Answer::save(docs + c.typed));
        w->mnuFileSaveAs_Click();
        EXPECT_TRUE(win32::FileExists(docs + c.saved)) << c.name;
        EXPECT_EQ(w->windowTitle(), c.saved + QStringLiteral(" - ZEL")) << c.name;
    }
}

// Without this, File > Save on a read-only project would try to overwrite
// it instead of asking for a new name.
TEST_F(DocumentCommands, SavingAReadOnlyProjectAsksForANewName)
{
    const QString path = makeSavedProject(QStringLiteral("ro.zel"), 100);
    frmMain *w = frmMain::instance();
    script->expect(ui::Answer::cancel(ui::DialogKind::Open));
    w->mnuFileOpen_Click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ro.zel - ZEL")) << "a cancelled open keeps the project";

    frmMain::unload();
    ASSERT_TRUE(win32::SetFileAttributes(path, win32::FILE_ATTRIBUTE_READONLY));
    w = window();
    w->OpenFileByPath(path, true);
    ASSERT_EQ(w->windowTitle(), QStringLiteral("ro.zel [読み取り専用] - ZEL"));
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("' は読み取り専用です。")));
    script->expect(ui::Answer::save(docs + QStringLiteral("copy")));
    w->mnuFileSave_Click();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("copy.zel")));
    frmMain::unload();
    EXPECT_EQ(storedAirVolume(QStringLiteral("copy.zel")), 100);
    win32::SetFileAttributes(path, 0);
}

// Without this, File > Open would close and reopen an unchanged project
// behind its dialog for nothing, or skip the save question of a changed one.
TEST_F(DocumentCommands, TheOpenDialogAsksAboutAChangedProjectOnlyAndKeepsItOpen)
{
    const QString path = makeSavedProject(QStringLiteral("keep.zel"), 100);
    frmMain *w = frmMain::instance();
    int closed = 0;
    // The project outlives this test (the fixture's tear-down closes it):
    // the counter's connection ends with the test's own scope.
    QObject scope;
    QObject::connect(gBukkenData, &clsBukkenData::CloseFile, &scope, [&] { ++closed; });
    const QString workingDatabase = ini().DocumentTempFileName();
    script->expect(ui::Answer::cancel(ui::DialogKind::Open));
    w->mnuFileOpen_Click();
    EXPECT_EQ(closed, 0) << "an unchanged project is not closed";
    EXPECT_EQ(ini().LastOpenFile_FullPath(), path);
    EXPECT_EQ(ini().DocumentTempFileName(), workingDatabase);

    gBukkenData->setFuuryou(1, 1, 200);
    script->expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("は変更されています")));
    script->expect(ui::Answer::cancel(ui::DialogKind::Open));
    w->mnuFileOpen_Click();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("keep.zel - ZEL"));
    EXPECT_EQ(closed, 1) << "a changed project is closed with the question and reopened";
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 200) << "the project goes on on its working database";
    EXPECT_EQ(ini().DocumentTempFileName(), workingDatabase);
}

// Without this, dropping several files would open the first of them, or none.
TEST_F(DocumentCommands, DroppingFilesOpensTheLastOne)
{
    const QString first = makeSavedProject(QStringLiteral("drop1.zel"), 100);
    const QString last = makeSavedProject(QStringLiteral("drop2.zel"), 200);
    frmMain *w = frmMain::instance();
    w->OpenFileByPath(first, true);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(docs + QStringLiteral("other.txt")),
                  QUrl::fromLocalFile(last)});
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Delivered to the window itself: the application forwards drop events
    // only while a drag of the windowing system is under way.
    static_cast<QObject *>(w)->event(&drop);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("drop2.zel - ZEL"));
}

// Without this, the contents command would leave the window on the contents
// topic (F1 would then open the contents too), and a missing help would fail
// silently.
TEST_F(DocumentCommands, TheContentsCommandOpensTheContentsAndKeepsTheWindowsTopic)
{
    frmMain *w = window();
    EXPECT_EQ(modHelp::HelpContextID(w), 8);
    const QString installed = testsupport::binaryDir() + QStringLiteral("/data/help/contents.xml");
    HelpContents contents;
    ASSERT_TRUE(contents.load(testsupport::binaryDir() + QStringLiteral("/data/help/")));

    modHelp::HelpFile = installed;
    w->mnuHelpFindTopic->trigger();
    ASSERT_NE(frmHelp::existing(), nullptr);
    EXPECT_TRUE(frmHelp::existing()->isVisible());
    EXPECT_EQ(frmHelp::existing()->currentTopic(), contents.topicFor(3));
    EXPECT_EQ(modHelp::HelpContextID(w), 8);
    frmHelp::unload();

    modHelp::HelpFile = docs + QStringLiteral("help/contents.xml");
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("ヘルプがインストールされていません。")));
    w->mnuHelpFindTopic->trigger();
    EXPECT_EQ(modHelp::HelpContextID(w), 8);
    modHelp::HelpFile.clear();
}

// Without this, an open help window refused the quit with "ZELを終了でき
// ません。", as a window of the program with work in it would: the help is a
// viewer beside the program and closes with it.
TEST_F(DocumentCommands, AnOpenHelpWindowDoesNotStopTheQuit)
{
    frmMain *w = window();
    modHelp::HelpFile = testsupport::binaryDir() + QStringLiteral("/data/help/contents.xml");
    w->mnuHelpFindTopic->trigger();
    modHelp::HelpFile.clear();
    ASSERT_NE(frmHelp::existing(), nullptr);
    ASSERT_TRUE(frmHelp::existing()->isVisible());
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(frmMain::isLoaded());
    frmHelp::unload();
}

// Without this, the home page's address was handed on as a local file name,
// and no browser opened.
TEST_F(DocumentCommands, TheHomePageOpensItsAddressInTheWebBrowser)
{
    frmMain *w = window();
    QList<QUrl> opened;
    win32::setShellOpenHook([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    w->mnuHelpHomepage->trigger();
    win32::setShellOpenHook({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(opened[0].isLocalFile());
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_FALSE(opened[0].host().isEmpty());
}

} // namespace
