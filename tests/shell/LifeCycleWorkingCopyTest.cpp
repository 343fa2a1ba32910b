// The save commands of the real main window when the working copy the window
// edits on went away while the program ran (a cleaner of temporary files
// removed it or its folder, another program put a file in its place): the
// save writes what the window shows, and the window goes on with the project
// open and editable, on a working copy that exists.
#include "MainWindowFixture.h"

#include "common/FileSizeLimit.h"
#include "common/ScopedTmpdir.h"
#include "foundation/modPublic.h"
#include "platform/dao/Database.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

namespace {

using namespace shelltest;
using ui::Answer;

class LifeCycleWorkingCopy : public MainWindowTest
{
protected:
    // The window loaded anew, as MainWindowTest sets it up.
    void reloadWindow()
    {
        frmMain::unload();
        showWindow();
    }

    // A table project typed into the grid (two duct rows of 100 and 200
    // m3/h), saved as docs + "m.zel", then the second row's air volume typed
    // anew as 250 and left unsaved.
    void editSavedProject()
    {
        ASSERT_NO_FATAL_FAILURE(openProject());
        typeDuctRow(1, QStringLiteral("100"), QStringLiteral("400"), QStringLiteral("300"),
                    QStringLiteral("5"));
        typeDuctRow(2, QStringLiteral("200"), QStringLiteral("400"), QStringLiteral("300"),
                    QStringLiteral("5"));
        script->expect(Answer::save(docs + QStringLiteral("m.zel")));
        form->mnuFileSaveAs->trigger();
        ASSERT_EQ(form->windowTitle(), QStringLiteral("m.zel - ZEL"));
        enter(C::Fuuryou, 2, QStringLiteral("250"));
        ASSERT_TRUE(gBukkenData->Changed());
    }

    // The air volumes of rows 1 and 2 of system 1 stored in the project file
    // docs + name, "a/b"; "-" when it cannot be opened.
    QString storedVolumes(const QString &name)
    {
        clsBukkenData stored;
        modPublic::DocumentFolder = docs;
        if (stored.FileOpen(name, true, QString()))
            return QStringLiteral("-");
        const QString volumes = QStringLiteral("%1/%2").arg(stored.Fuuryou(1, 1)).arg(stored.Fuuryou(1, 2));
        bool saved = false;
        stored.FileClose(false, true, true, QString(), saved);
        return volumes;
    }

    // What the working-copy record of the settings names is the open
    // document's working database, a file that exists.
    static void expectRecordNamesTheOpenCopy()
    {
        const QString recorded = clsINIFile().DocumentTempFileName();
        EXPECT_EQ(recorded, gBukkenData->Database()->Name());
        EXPECT_TRUE(QFileInfo(recorded).isFile()) << recorded.toStdString();
    }
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What happened to the working copy at `path` before the save.
struct Fault
{
    const char *name;
    std::function<bool(const QString &path)> make;
};

const Fault kFaults[] = {
    {"its folder removed",
     [](const QString &path) { return QDir(QFileInfo(path).absolutePath()).removeRecursively(); }},
    {"the copy removed",
     [](const QString &path) {
         bool removed = QFile::remove(path);
         for (const char *suffix : {"-wal", "-shm", "-journal"})
             QFile::remove(path + QLatin1String(suffix));
         return removed;
     }},
    {"the copy replaced by another file",
     [](const QString &path) {
         QFile other(path + QStringLiteral(".new"));
         return other.open(QIODevice::WriteOnly) && other.write("another program's file") == 22 &&
                other.flush() &&
                ::rename(QFile::encodeName(other.fileName()).constData(),
                         QFile::encodeName(path).constData()) == 0;
     }},
};

// Without this (a mend), 上書き保存 after the working copy went away wrote
// the file and then said 「'm.zel' を開けません。(ファイルが見つかりません
// でした。)」 and showed no project, or refused the save and said that the
// unsaved changes were in a file that no longer existed; 名前を付けて保存 and
// the save the window's close asks for went the same way. What the window
// edits is still held open: it is saved, and the project goes on in a new
// working copy, recorded for the next start. A file another program put in
// the copy's place is left as it was, also by a close that saves nothing.
TEST_F(LifeCycleWorkingCopy, ASaveWritesWhatIsShownWhenTheWorkingCopyWentAway)
{
    // The user's TMPDIR in /tmp: the working folder is zel-<uid> in it, as a
    // cleaner of /tmp may remove it.
    const ScopedTmpdir userTemp("workcopy", 0755);
    ASSERT_TRUE(userTemp.made());
    // The window's close, its save question answered.
    const auto closeAnswered = [this](int32_t answer) {
        return [this, answer] {
            script->expect(Answer::msgBox(answer, QStringLiteral("m.zel は変更されています。保存しますか?")));
            EXPECT_TRUE(form->close());
        };
    };
    const struct
    {
        const char *name;
        std::function<void()> command;
        QString savedAs; // the file the window goes on with; "" when it closes
        QString stored;  // the air volumes in m.zel after a close
    } commands[] = {
        {"上書き保存", [this] { form->mnuFileSave->trigger(); }, QStringLiteral("m.zel"), QString()},
        {"名前を付けて保存",
         [this] {
             script->expect(Answer::save(docs + QStringLiteral("n.zel")));
             form->mnuFileSaveAs->trigger();
         },
         QStringLiteral("n.zel"), QString()},
        {"the close, its save question answered はい", closeAnswered(ui::vbYes), QString(),
         QStringLiteral("100/250")},
        {"the close, its save question answered いいえ", closeAnswered(ui::vbNo), QString(),
         QStringLiteral("100/200")},
    };
    for (const auto &command : commands) {
        for (const Fault &fault : kFaults) {
            SCOPED_TRACE(std::string(command.name) + ", " + fault.name);
            reloadWindow();
            modPublic::TempFolder.clear();
            ASSERT_TRUE(modPublic::CheckedTempFolder().startsWith(userTemp.path()));
            ASSERT_NO_FATAL_FAILURE(editSavedProject());
            const QString working = gBukkenData->Database()->Name();
            ASSERT_TRUE(fault.make(working));
            const QByteArray othersFile = QFile::exists(working) ? bytesOf(working) : QByteArray();

            const size_t shown = script->shown().size();
            command.command();
            // Only the save dialog or the save question is shown.
            const size_t asked = command.savedAs == QStringLiteral("m.zel") ? 0 : 1;
            EXPECT_EQ(script->shown().size(), shown + asked) << "a message came";
            EXPECT_EQ(bytesOf(working), othersFile) << "the file at the copy's name";
            if (command.savedAs.isEmpty()) {
                EXPECT_FALSE(frmMain::isLoaded());
                EXPECT_EQ(storedVolumes(QStringLiteral("m.zel")), command.stored);
                continue;
            }
            ASSERT_TRUE(gBukkenData->IsOpen());
            EXPECT_EQ(form->windowTitle(), command.savedAs + QStringLiteral(" - ZEL"));
            EXPECT_FALSE(gBukkenData->Changed());
            EXPECT_EQ(cell(C::Fuuryou, 2), QStringLiteral("250"));
            expectRecordNamesTheOpenCopy();
            // Editable, and saved again.
            enter(C::Fuuryou, 1, QStringLiteral("150"));
            EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 150);
            form->mnuFileSave->trigger();
            EXPECT_FALSE(gBukkenData->Changed());
            frmMain::unload();
            EXPECT_EQ(storedVolumes(command.savedAs), QStringLiteral("150/250"));
        }
    }
}

// Without this (a mend), when the new working copy could not be made after
// the working copy went away (here beyond the file-size limit of the
// process), the save closed the project and left the window with its title
// and 上書き保存 enabled. The save says why it could not be done, the project
// stays open as it was, modified and editable, and once the limit is gone
// 上書き保存 writes it.
TEST_F(LifeCycleWorkingCopy, ASaveThatCannotMakeANewWorkingCopySaysWhyAndKeepsTheProjectOpen)
{
    ASSERT_NO_FATAL_FAILURE(editSavedProject());
    const QByteArray before = bytesOf(docs + QStringLiteral("m.zel"));
    const QString working = gBukkenData->Database()->Name();
    const qint64 size = QFileInfo(working).size();
    ASSERT_TRUE(kFaults[1].make(working));
    {
        const testsupport::ScopedFileSizeLimit limit(rlim_t(size / 2));
        script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("m.zel を保存できません。")));
        form->mnuFileSave->trigger();
    }
    const QString told = script->shown().back().prompt;
    EXPECT_TRUE(
        told.contains(QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。")))
        << told.toStdString();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_TRUE(gBukkenData->Changed());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("m.zel - ZEL"));
    EXPECT_TRUE(form->mnuFileSave->isEnabled());
    EXPECT_EQ(cell(C::Fuuryou, 2), QStringLiteral("250"));
    EXPECT_EQ(bytesOf(docs + QStringLiteral("m.zel")), before);

    enter(C::Fuuryou, 1, QStringLiteral("150"));
    form->mnuFileSave->trigger();
    EXPECT_FALSE(gBukkenData->Changed());
    expectRecordNamesTheOpenCopy();
    frmMain::unload();
    EXPECT_EQ(storedVolumes(QStringLiteral("m.zel")), QStringLiteral("150/250"));
}

} // namespace

namespace {

// Without this, nothing noticed a start that offered (and, answered いいえ,
// deleted) working copies that no record names, lying in a folder others
// can list (0755, as older versions left them) or in one below a folder
// others can write without the sticky bit: the names there may be anyone's.
// Only the copy a record names is asked about; the other is not even looked
// at.
TEST_F(LifeCycleWorkingCopy, AStartOffersOnlyTheRecordedCopyOfAFolderThatIsNotTheUsersAlone)
{
    for (const testsupport::FolderNotTheUsersAlone &c : testsupport::foldersNotTheUsersAlone()) {
        SCOPED_TRACE(c.name);
        frmMain::unload();
        // Two copies of a document's open working database, as a killed
        // window leaves them; a record names the first.
        const QString recorded = c.folder + QStringLiteral("ZELREC1.tmp");
        const QString unrecorded = c.folder + QStringLiteral("ZELLEFT1.tmp");
        {
            clsBukkenData running;
            ASSERT_FALSE(running.FileNew(QString(), QStringLiteral("落ちた物件"), QString(), 2, QString()));
            running.setKeitouMei(1, QStringLiteral("落ちた系統"));
            for (const QString &copy : {recorded, unrecorded})
                for (const QString &suffix : {QString(), QStringLiteral("-wal")})
                    ASSERT_TRUE(QFile::copy(running.Database()->Name() + suffix, copy + suffix));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(unrecorded).constData(), 0644), 0);
        const QByteArray bytes = bytesOf(unrecorded);
        ini().setDocumentTempFileName(recorded);
        const size_t shown = script->shown().size();
        script->expect(
            Answer::msgBox(ui::vbNo, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
        window();
        EXPECT_EQ(script->shown().size(), shown + 1);
        EXPECT_FALSE(QFile::exists(recorded));
        // Not even looked at: no hold narrowed its mode.
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(unrecorded).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_EQ(bytesOf(unrecorded), bytes);
        EXPECT_TRUE(QFile::exists(unrecorded + QStringLiteral("-wal")));
    }
}

} // namespace
