// The isometric editor shows the project the main window shows, and writes
// into that project alone. Whatever closes or replaces the shown project
// while the editor is open (a working database of a killed run taken over,
// 開く, 新規作成, a recent file, a file handed over by a second start, the
// program's end) closes the editor first, as its own 閉じる closes it: its
// drawing goes into the project it belongs to, and the project shown next is
// left as it was found. When the user keeps the editor at its close's
// question, the command stops and the project stays shown with its editor,
// as it was. (A file dropped on the main window opens the same way; while
// the editor is open the main window is disabled and takes no drop.)
#include "shell/DrawingEditorFixture.h"
#include "shell/StartedProgram.h"

#include "common/TestSupport.h"
#include "drawing/editor/EditorCanvasHost.h"
#include "foundation/WorkingCopyRecords.h"
#include "foundation/modPublic.h"
#include "platform/dao/Database.h"
#include "platform/ui/MsgBox.h"
#include "project/AisomeZuRecord.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

using namespace shelltest;
using ui::Answer;

// What a user finds of a project: each system's drawing records and its rows
// (number, type, air volume).
QString wholeProject(clsBukkenData &b)
{
    QStringList systems;
    for (int32_t K = 1; K <= b.KeitouSuu(); ++K) {
        QVector<AisomeZuRecord> records;
        b.ReadAisomeZu(K, records);
        QStringList drawing;
        for (const AisomeZuRecord &r : records)
            drawing << QStringLiteral("%1/%2/%3/%4").arg(r.種類).arg(r.ObjectID).arg(r.明細番号).arg(r.Data);
        QStringList rows;
        for (int32_t M : b.AllMeisaiBangou(K))
            rows << QStringLiteral("%1:%2:%3").arg(M).arg(b.KyokubuTeikouBangou(K, M)).arg(b.Fuuryou(K, M));
        systems << QStringLiteral("[%1] drawing %2\nrows %3")
                       .arg(K)
                       .arg(drawing.join(QLatin1Char(' ')), rows.join(QLatin1Char(' ')));
    }
    return systems.join(QLatin1Char('\n'));
}

// The drawing records of system K as stored.
QVector<AisomeZuRecord> storedDrawing(clsBukkenData &b, int32_t K)
{
    QVector<AisomeZuRecord> records;
    b.ReadAisomeZu(K, records);
    return records;
}

// The drawing objects among drawing records, as "kind/number/row", sorted.
QStringList objectsOf(const QVector<AisomeZuRecord> &records)
{
    QStringList objects;
    for (const AisomeZuRecord &r : records)
        if (r.種類 >= 1 && r.種類 <= 15)
            objects << QStringLiteral("%1/%2/%3").arg(r.種類).arg(r.ObjectID).arg(r.明細番号);
    objects.sort();
    return objects;
}

// The same of a project file that no window has open.
QString wholeProjectFile(const QString &path)
{
    clsBukkenData stored;
    const QString folder =
        std::exchange(modPublic::DocumentFolder, QFileInfo(path).absolutePath() + QLatin1Char('/'));
    const bool failed = stored.FileOpen(QFileInfo(path).fileName(), true, QString());
    modPublic::DocumentFolder = folder;
    if (failed)
        return QStringLiteral("(not opened)");
    const QString whole = wholeProject(stored);
    bool saved = false;
    stored.FileClose(false, true, true, QString(), saved);
    return whole;
}

class EditorOfTheShownProject : public DrawingEditor
{
protected:
    void SetUp() override
    {
        DrawingEditor::SetUp();
        // The program's drawing host, as its start installs it.
        InstallEditorCanvasHost();
    }

    // A drawing-type project of one system drawn in the editor, which opens
    // by itself on a drawn system without rows; with its route calculated
    // the system has rows. The editor closed again, the project saved as
    // docs + name and left shown.
    QString drawnProject(const QString &name, bool route)
    {
        openProject(1, 1);
        if (!shownEditor()) {
            ADD_FAILURE() << "the editor did not open by itself";
            return {};
        }
        drawSystem();
        if (route) {
            calcRoute();
        } else {
            script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("経路が計算されていません。")));
        }
        editor->mnuFileClose->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frmCanvasMain::loaded());
        EXPECT_EQ(gBukkenData->MeisaiSuu(1) > 0, route);
        const QString path = docs + name;
        script->expect(Answer::save(path));
        form->mnuFileSaveAs_Click();
        return path;
    }

    // The shown project's editor opened again and one more duct drawn in it,
    // apart from the system: a change the project file does not hold yet.
    void editAgain()
    {
        form->mnuToolAisomeZu->trigger();
        ASSERT_NE(shownEditor(), nullptr);
        tool(6);
        drag(10, 10, 14, 14);
    }

    // The window active again, as after the user's click into it.
    void activate()
    {
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
    }

    // A hand-over channel of the test's own, so that parallel test processes
    // never meet.
    QString channel() const
    {
        return modMain::HandOverServerName(QStringLiteral("test|") + QDir(docs).dirName());
    }
};

// The working database that `program` made of `project` once it has opened
// the project, recorded both and answers a second start; "" when none came.
QString recordedWorkingCopy(StartedProgram &program, const QString &project)
{
    const QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && program.isRunning()) {
        for (const WorkingCopyRecords::Record &record : WorkingCopyRecords().List())
            if (QFileInfo(record.project) == QFileInfo(project) && dao::Database::IsHeld(record.working) &&
                modMain::HandOver(StartedProgram::channel(), QString()) == modMain::HandOverResult::Taken)
                return record.working;
        QThread::msleep(50);
    }
    return {};
}

// Without this (a mend), the editor that opened by itself on the project of
// the command line stayed open when the user took over a killed run's
// working database: it still showed the closed project's drawing, and its
// next action stored that drawing's changes into the recovered project,
// over the recovered system's objects. Kept open at its question, the
// editor keeps its project shown, and the working database waits for the
// next start.
TEST_F(EditorOfTheShownProject, AnAcceptedRecoveryOfferClosesTheEditorOfTheCommandLinesProjectFirst)
{
    const QString recovered = drawnProject(QStringLiteral("recovered.zel"), true);
    const QString shown = drawnProject(QStringLiteral("shown.zel"), false);
    bool saved = false;
    gBukkenData->FileClose(false, true, true, QString(), saved);
    const QString recoveredWhole = wholeProjectFile(recovered);
    const QString shownWhole = wholeProjectFile(shown);
    ASSERT_TRUE(recoveredWhole.contains(QStringLiteral("rows 1:"))) << recoveredWhole.toStdString();
    ASSERT_FALSE(shownWhole.contains(QStringLiteral("rows 1:"))) << shownWhole.toStdString();
    frmMain::unload();

    // The real program opens the other project and is killed, as a crash
    // ends it: its working database stays recorded.
    QString working;
    {
        StartedProgram killed(programFolder, {recovered});
        working = recordedWorkingCopy(killed, recovered);
        ASSERT_FALSE(working.isEmpty()) << killed.output().toStdString();
    }
    const auto stillRecorded = [&working] {
        for (const WorkingCopyRecords::Record &record : WorkingCopyRecords().List())
            if (QFileInfo(record.working) == QFileInfo(working))
                return QFileInfo::exists(working);
        return false;
    };

    const auto servers = qApp->findChildren<QLocalServer *>(Qt::FindDirectChildrenOnly);
    const auto closeNewServers = [&servers] {
        for (QLocalServer *server : qApp->findChildren<QLocalServer *>(Qt::FindDirectChildrenOnly))
            if (!servers.contains(server))
                delete server;
    };
    const auto closeServers = qScopeGuard(closeNewServers);

    // A start with the drawn project, whose editor opens by itself; the
    // offer is accepted, and the user keeps the editor at its question: the
    // take-over stops, the project stays shown with its editor as it was,
    // and the working database stays, to be offered at the next start.
    script->expect(
        Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    script->expect(Answer::msgBox(ui::vbNo, QStringLiteral("経路が計算されていません。")));
    ASSERT_TRUE(modMain::Main({shown}, programFolder, channel()));
    form = frmMain::instance();
    EXPECT_TRUE(script->remaining().empty());
    ASSERT_TRUE(frmCanvasMain::loaded()) << "the editor the user kept was closed";
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->HyoujiFileName(false), QFileInfo(shown).fileName());
    EXPECT_EQ(wholeProject(*gBukkenData), shownWhole);
    EXPECT_TRUE(stillRecorded());
    script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("経路が計算されていません。")));
    frmCanvasMain::instance()->mnuFileClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gBukkenData->FileClose(false, true, true, QString(), saved);
    frmMain::unload();
    closeNewServers();

    // The next start: the offer comes again and is accepted, and the editor
    // closes as its 閉じる closes it (with that close's question) before the
    // project does.
    script->expect(
        Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("経路が計算されていません。")));
    ASSERT_TRUE(modMain::Main({shown}, programFolder, channel()));
    form = frmMain::instance();
    EXPECT_TRUE(script->remaining().empty()) << "the editor was not closed with the project it showed";

    // The user's next action in an editor still open.
    if (shownEditor()) {
        ADD_FAILURE() << "the editor stayed open over the recovered project";
        tool(6);
        drag(10, 10, 14, 14);
    }
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(wholeProject(*gBukkenData), recoveredWhole);
    EXPECT_EQ(wholeProjectFile(shown), shownWhole);
    EXPECT_TRUE(form->isEnabled());

    // The editor opened on the recovered project shows its drawing, with its
    // palette, and closing it unedited changes nothing.
    activate();
    form->mnuToolAisomeZu->trigger();
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(editor->CurrentKeitou(), 1);
    EXPECT_EQ(objectsOf(modCanvas::MakeAisomeZuRecordsWithoutView(gBukkenData->AisomeZuDataSize())),
              objectsOf(storedDrawing(*gBukkenData, 1)));
    editor->activateWindow();
    QApplication::setActiveWindow(editor);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->Palette()->isVisible());
    editor->mnuFileClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wholeProject(*gBukkenData), recoveredWhole);
    gBukkenData->FileClose(false, true, true, QString(), saved);
}

// Without this (a mend), every command of the table below closed or
// replaced the shown project under the open editor (the end refused to end
// while it was open): the editor kept the closed project's drawing, and its
// next action wrote into the project shown after. Each command is given
// first with the editor's question answered いいえ: the editor stays open
// and the project stays shown as it was (without a mend, a file handed over
// by a second start was then dropped without a word; it is said not
// opened, naming the editor), then answered はい.
TEST_F(EditorOfTheShownProject, EveryWayOfClosingOrReplacingTheShownProjectClosesItsEditorFirst)
{
    const QString other = drawnProject(QStringLiteral("other.zel"), true);
    const QString otherWhole = wholeProject(*gBukkenData);
    const struct
    {
        const char *way;
        // Closes or replaces the shown project.
        std::function<void()> run;
        // Answers the dialog the command shows once the editor has closed.
        std::function<void()> answerDialog;
        // Whether the project file `other` is shown after.
        bool opensOther;
        // What the command says when the user keeps the editor; none when
        // the user saw the command stop.
        QString keptSays;
    } cases[] = {
        {"開く", [&] { form->mnuFileOpen_Click(); }, [&] { script->expect(Answer::open(other)); }, true, {}},
        {"新規作成", [&] { form->mnuFileNew_Click(); }, [&] { answerNewProjectDialog(); }, false, {}},
        {"a recent file",
         [&] {
             for (int16_t n = 1; n <= 5; ++n)
                 if (ini().FileHistry(n) == other) {
                     form->mnuFileHistry_Click(n);
                     return;
                 }
             ADD_FAILURE() << "not among the recent files";
         },
         {},
         true,
         {}},
        {"a second start's hand-over while no window of the program is active",
         [&] {
             QApplication::setActiveWindow(nullptr);
             form->pokeDDEItem(form->lblDDEFileName, other);
         },
         {},
         true,
         QStringLiteral("'") + other +
             QStringLiteral("' を開けませんでした。\r\n開いている「アイソメ図作成」ウィンドウを閉じてから")},
        {"the end",
         [&] {
             form->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         {},
         false,
         {}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        form = window();
        activate();
        const QString drawn = drawnProject(QStringLiteral("drawn%1.zel").arg(++n), false);
        ASSERT_NO_FATAL_FAILURE(editAgain());
        const QString edited = wholeProject(*gBukkenData);

        // The editor kept: its own close's question answered いいえ, and
        // nothing else asked.
        script->expect(Answer::msgBox(ui::vbNo, QStringLiteral("経路が計算されていません。")));
        if (!c.keptSays.isEmpty())
            script->expect(Answer::msgBox(ui::vbOK, c.keptSays));
        {
            // A dialog of a command that went on is closed, so that it
            // fails rather than waits.
            QTimer pastTheEditor;
            QObject::connect(&pastTheEditor, &QTimer::timeout, [] {
                if (QWidget *dialog = QApplication::activeModalWidget()) {
                    ADD_FAILURE() << "a dialog opened past the kept editor";
                    dialog->close();
                }
            });
            pastTheEditor.start(50);
            c.run();
        }
        EXPECT_TRUE(script->remaining().empty()) << "the command went on past the kept editor";
        ASSERT_TRUE(frmMain::isLoaded());
        ASSERT_TRUE(frmCanvasMain::loaded()) << "the editor the user kept was closed";
        EXPECT_EQ(gBukkenData->HyoujiFileName(false), QFileInfo(drawn).fileName());
        EXPECT_EQ(wholeProject(*gBukkenData), edited);

        // Its own close's question, then the save question of the project.
        script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("経路が計算されていません。")));
        script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("は変更されています。保存しますか?")));
        if (c.answerDialog)
            c.answerDialog();
        c.run();
        EXPECT_TRUE(script->remaining().empty()) << "the editor was not closed as its 閉じる closes it";
        // The user's next action in an editor still open.
        if (frmCanvasMain::loaded()) {
            ADD_FAILURE() << "the editor stayed open";
            shownEditor();
            tool(6);
            drag(16, 10, 20, 14);
            frmCanvasMain::unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The drawing as the editor left it is in its project's file.
        if (c.opensOther) {
            ASSERT_TRUE(frmMain::isLoaded());
            EXPECT_EQ(gBukkenData->HyoujiFileName(false), QFileInfo(other).fileName());
            EXPECT_EQ(wholeProject(*gBukkenData), otherWhole);
            EXPECT_TRUE(form->isEnabled());
        }
        if (frmMain::isLoaded() && gBukkenData->IsOpen()) {
            bool saved = false;
            gBukkenData->FileClose(false, true, true, QString(), saved);
        }
        EXPECT_EQ(wholeProjectFile(drawn), edited);
        EXPECT_EQ(wholeProjectFile(other), otherWhole);
    }
}

// Without this (a mend), a file handed over by a second start while the
// editor was the window in front was refused with 「開いているダイアログボックス
// を閉じてから…」, though no dialog was open. The refusal names the editor by
// its caption while it or its palette is in front, and a dialog while one
// is; the editor and its project stay as they were, unasked.
TEST_F(EditorOfTheShownProject, AFileHandedOverWhileTheEditorIsInFrontIsRefusedNamingWhatToClose)
{
    const QString other = drawnProject(QStringLiteral("other.zel"), true);
    const QString drawn = drawnProject(QStringLiteral("drawn.zel"), false);
    ASSERT_NO_FATAL_FAILURE(editAgain());
    const QString edited = wholeProject(*gBukkenData);
    const QString refused =
        QStringLiteral("'") + other + QStringLiteral("' を開けませんでした。\r\n開いている");
    QDialog dialog(editor);
    dialog.setModal(true);
    const struct
    {
        const char *inFront;
        QWidget *window;
        QString says;
    } cases[] = {
        {"the editor", editor, QStringLiteral("「アイソメ図作成」ウィンドウを閉じてから")},
        {"its palette", editor->Palette(), QStringLiteral("「アイソメ図作成」ウィンドウを閉じてから")},
        {"a dialog of the editor", &dialog, QStringLiteral("ダイアログボックスを閉じてから")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inFront);
        c.window->show();
        c.window->activateWindow();
        QApplication::setActiveWindow(c.window);
        QCoreApplication::processEvents();
        script->expect(Answer::msgBox(ui::vbOK, refused + c.says));
        form->pokeDDEItem(form->lblDDEFileName, other);
        EXPECT_TRUE(script->remaining().empty());
        ASSERT_TRUE(frmCanvasMain::loaded());
        EXPECT_EQ(gBukkenData->HyoujiFileName(false), QFileInfo(drawn).fileName());
        EXPECT_EQ(wholeProject(*gBukkenData), edited);
    }
    dialog.hide();
}

// Without this (a mend), an editor whose project had been replaced under it
// stored the changes of its next action, counted from the drawing of the
// project it had loaded, into the project open now; a new system name typed
// in it before went to the system of the same number there.
TEST_F(EditorOfTheShownProject, AnEditorWritesIntoNoProjectButTheOneItLoaded)
{
    const QString other = drawnProject(QStringLiteral("other.zel"), true);
    const QString otherWhole = wholeProject(*gBukkenData);
    const QString otherName = gBukkenData->KeitouMei(1);
    drawnProject(QStringLiteral("drawn.zel"), false);
    ASSERT_NO_FATAL_FAILURE(editAgain());

    // The user renames the system in the editor (F2 on its selector) and
    // has typed the new name.
    editor->activateWindow();
    QApplication::setActiveWindow(editor);
    editor->cmbKeitou->setFocus();
    editor->mnuEditKeitouName->trigger();
    ASSERT_TRUE(editor->txtKeitouName->isVisible());
    editor->txtKeitouName->setText(QStringLiteral("改名した系統"));

    // The other project opened into the shown document under the editor,
    // past every command of the window.
    clsBukkenData &document = *gBukkenData;
    bool saved = false;
    document.FileClose(false, true, true, QString(), saved);
    modPublic::DocumentFolder = docs;
    ASSERT_FALSE(document.FileOpen(QFileInfo(other).fileName(), true, QString()));

    testsupport::SoftAsserts asserts;
    QTest::keyClick(editor->txtKeitouName, Qt::Key_Return);
    EXPECT_FALSE(editor->txtKeitouName->isVisible());
    EXPECT_EQ(document.KeitouMei(1), otherName);
    tool(6);
    drag(16, 10, 20, 14);
    script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("経路が計算されていません。")));
    script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("アイソメ図を保存せずに閉じますか？")));
    editor->mnuFileClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmCanvasMain::loaded());
    EXPECT_FALSE(asserts.conditions().isEmpty());
    EXPECT_EQ(wholeProject(document), otherWhole);
    document.FileClose(false, true, true, QString(), saved);
}

} // namespace
