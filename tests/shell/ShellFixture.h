// A main window over the real project services, in a fresh per-user folder
// with the built master database, and an answer script for its questions.
#pragma once

#include "common/ScopedEnv.h"
#include "common/TestSupport.h"
#include "dialogs/FilePropertiesDialog.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "foundation/modStartup.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/win32/Registry.h"
#include "project/clsBukkenData.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The contents of some files taken when it is made and put back when it
// ends (a file that did not exist is removed again): the settings files a
// test changes, so that the next test of the same process finds them as a
// fresh process would.
class FileSnapshot
{
public:
    explicit FileSnapshot(const QStringList &paths)
    {
        for (const QString &path : paths) {
            Taken taken{path, QFile::exists(path), {}};
            if (QFile file(path); taken.existed && file.open(QIODevice::ReadOnly))
                taken.bytes = file.readAll();
            m_files.push_back(std::move(taken));
        }
    }
    ~FileSnapshot()
    {
        for (const Taken &taken : m_files) {
            if (!taken.existed) {
                QFile::remove(taken.path);
                continue;
            }
            QFile file(taken.path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(taken.bytes);
        }
    }
    FileSnapshot(const FileSnapshot &) = delete;
    FileSnapshot &operator=(const FileSnapshot &) = delete;

private:
    struct Taken
    {
        QString path;
        bool existed = false;
        QByteArray bytes;
    };
    std::vector<Taken> m_files;
};

class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool installed = [] {
            modMain::InstallProjectServices();
            return true;
        }();
        (void)installed;
        // A temporary folder of the test's own: the working databases it
        // leaves (a crash is what some tests make) are never found by the
        // next test of the process, whose start-up would offer or remove them.
        const QByteArray ownTemp = QFile::encodeName(testsupport::makeTempFolder(QStringLiteral("tmp")));
        tmpdir.emplace("TMPDIR", &ownTemp);
        programFolder = testsupport::binaryDir() + QStringLiteral("/src/app/");
        win32::setHivePath(win32::HKEY_LOCAL_MACHINE, programFolder + QStringLiteral("machine.reg"));
        modStartup::Start(programFolder);
        // The settings the program keeps for the user (recent files, window
        // places, proposals for new projects) go back to what the start-up
        // left when the test ends, so that each test starts as in a fresh
        // process.
        settings.emplace(QStringList{modPublic::IniFilePath, win32::hivePath(win32::HKEY_CURRENT_USER)});
        docs = testsupport::makeTempFolder(QStringLiteral("docs"));
        script = std::make_unique<ui::ScriptGuard>(
            [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    }

    void TearDown() override
    {
        frmMain::unload();
        script.reset();
        settings.reset();
        tmpdir.reset();
    }

    // The window loaded, shown and through its first activation.
    frmMain *window()
    {
        frmMain *w = frmMain::instance();
        w->show();
        w->Form_FirstActivate();
        return w;
    }

    // Answers the new-project dialog of the next File > New: fill sets its
    // fields, then 新規作成(&N) confirms (or キャンセル cancels).
    static void answerNewProjectDialog(std::function<void(frmファイルのプロパティ &)> fill = {}, bool cancel = false)
    {
        QTimer::singleShot(0, [fill, cancel] {
            auto *dialog = dynamic_cast<frmファイルのプロパティ *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the new-project dialog is not shown";
                return;
            }
            if (fill)
                fill(*dialog);
            (cancel ? dialog->cmdCancel : dialog->cmdClose)->click();
        });
    }

    // A new project with one named system and one row, saved as docs + name.
    QString makeSavedProject(const QString &name, int32_t airVolume)
    {
        ini().setBukkenEditTypeID(2);
        frmMain *w = window();
        answerNewProjectDialog();
        w->mnuFileNew_Click();
        clsBukkenData &doc = *gBukkenData;
        doc.setKeitouMei(1, QStringLiteral("系統A"));
        doc.EnsureMeisai(1, 1, QString(), QString());
        doc.setKyokubuTeikouBangou(1, 1, 1);
        doc.setFuuryou(1, 1, airVolume);
        const QString path = docs + name;
        script->expect(ui::Answer::save(path));
        w->mnuFileSaveAs_Click();
        return path;
    }

    clsINIFile ini() const { return clsINIFile(); }

    // The air volume of row (1, 1) as stored in the project file.
    int32_t storedAirVolume(const QString &name)
    {
        clsBukkenData stored;
        modPublic::DocumentFolder = docs;
        if (stored.FileOpen(name, true, QString()))
            return -1;
        const int32_t value = stored.Fuuryou(1, 1);
        bool saved = false;
        stored.FileClose(false, true, true, QString(), saved);
        return value;
    }

    std::optional<ScopedEnv> tmpdir;
    QString programFolder;
    QString docs;
    std::unique_ptr<ui::ScriptGuard> script;
    std::optional<FileSnapshot> settings;
};
