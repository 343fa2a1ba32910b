// The editor tests: the real editor window on a fresh project made from the
// shipped master, with the program's one drawing host installed, a main
// window stand-in that has system 1 selected, and helpers that press, move
// and release the mouse on the canvas at lattice points, as a user does.
#pragma once

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "common/TestSupport.h"
#include "drawing/edit/EditFixture.h"
#include "drawing/editor/EditorCanvasHost.h"
#include "drawing/editor/frmCanvasMain.h"
#include "drawing/editor/frmCanvasTool.h"
#include "drawing/render/clsCanvas.h"
#include "fitting/MainWindowLink.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/ui/StatusBar.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace editortest {

using edittest::gx;
using edittest::gy;

// The main window as the editor sees it: its selected system.
class MainStandIn : public fitting::MainWindowLink
{
public:
    int32_t cmbKeitouListIndex() override { return selected; }
    int32_t selected = 0;
};

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modCanvas::ResetCanvasState();
        symbolFolderBefore = modPublic::Picture2Folder;
        modPublic::Picture2Folder = QString::fromUtf8(ZEL_SYMBOL_FOLDER);
        const QString path = testsupport::makeTempFolder(QStringLiteral("editor")) + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        project = std::make_unique<clsBukkenData>();
        project->OpenDatabase(path);
        project->RebuildCaches();
        for (int16_t K = 1; K <= 2; ++K) {
            project->EnsureKeitou(K);
            project->setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        }
        project->setChanged(false);
        EditorCanvasHost &host = InstallEditorCanvasHost();
        host.Project = project.get();
        host.Keitou = 1;
        // The data-edit dialogs work on the open project.
        gBukkenData = project.get();
        keisan = std::make_unique<modKeisan::KeisanBukkenData>(*project);
        keisanScope.emplace(keisan.get());
        // A row whose type changes is calculated, as in the program.
        modKeisan::InstallKeisan();
        fitting::setMainWindowLink(&main);
        script.emplace([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        cursorBefore = QCursor::pos();
    }
    void TearDown() override
    {
        // A button left held makes every later QTest::mouseMove a drag that
        // leaves the pointer where it was, so the next test's dialogs and
        // window activation follow a stale pointer.
        EXPECT_TRUE(QTestPrivate::qtestMouseButtons == Qt::NoButton) << "a test left a mouse button held";
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        QCursor::setPos(cursorBefore);
        frmCanvasMain::KeitouReturned = nullptr;
        frmCanvasMain::KeitouRenamed = nullptr;
        if (frmCanvasMain::loaded())
            frmCanvasMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.reset();
        fitting::setMainWindowLink(nullptr);
        clsBukkenData::Keisan_Meisai.install(nullptr);
        keisanScope.reset();
        gBukkenData = nullptr;
        InstallEditorCanvasHost().Project = nullptr;
        modCanvas::SetHost(nullptr);
        modCanvas::ResetCanvasState();
        modPublic::Picture2Folder = symbolFolderBefore;
    }

    // Opens the editor interactively on the selected system and shows it,
    // then gives it `size` (shown, a window is first fitted to the screen).
    frmCanvasMain *open(QSize size = QSize(900, 700))
    {
        form = frmCanvasMain::Load(nullptr, true);
        form->show();
        form->resize(size);
        QCoreApplication::processEvents();
        return form;
    }

    // Chooses a tool as the palette's button does.
    void tool(int16_t type)
    {
        if (type == 26)
            form->Palette()->tlbObjectEdit_ButtonClick();
        else
            form->Palette()->ToolbarTool_ButtonClick(type);
    }

    QPoint at(float x, float y) const { return form->picMain->Picture.toDevice({x, y}); }
    QPoint lattice(int16_t c, int16_t r) const { return at(gx(c), gy(r)); }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(form->picMain, b, {}, p); }
    void move(QPoint p) { QTest::mouseMove(form->picMain, p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(form->picMain, b, {}, p); }
    void drag(QPoint from, QPoint to)
    {
        move(from);
        press(from);
        move(to);
        release(to);
    }
    void click(QPoint p) { drag(p, p); }

    QString panel(const QString &key) const { return form->StBarMain->panelText(key); }

    std::unique_ptr<clsBukkenData> project;
    std::unique_ptr<modKeisan::KeisanBukkenData> keisan;
    std::optional<modKeisan::ProjectScope> keisanScope;
    MainStandIn main;
    std::optional<ui::ScriptGuard> script;
    frmCanvasMain *form = nullptr;
    QPoint cursorBefore;
    QString symbolFolderBefore;
};

// Runs `answer` on the next modal dialog once it is shown (the mouse events
// before it run the event loop too, so it is looked for until it appears);
// a test that expects one (mustShow) and finds none fails. One that expects
// none waits a little for it (QTest::qWait) so that a wrong one is answered.
inline void onNextDialog(std::function<void(QWidget *)> answer, int triesLeft = 500, bool mustShow = true)
{
    QTimer::singleShot(0, [answer = std::move(answer), triesLeft, mustShow]() mutable {
        if (QWidget *w = QApplication::activeModalWidget())
            answer(w);
        else if (triesLeft > 0)
            onNextDialog(std::move(answer), triesLeft - 1, mustShow);
        else if (mustShow)
            ADD_FAILURE() << "no dialog is shown";
    });
}

// The editor open on the editing tests' small system (edittest::drawSystem),
// with the dialogs of the data-edit tool able to run on it.
class EditorOnASystem : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        modPublic::setLabelProject(&labels);
        open();
        edittest::drawSystem();
        form->Palette()->RefreshToolButton();
        form->Redraw(false);
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        frmKyokubuTeikouSettei::unload();
        modPublic::setLabelProject(nullptr);
    }
    QImage picture() const { return form->picMain->Picture.image().copy(); }

    // The fitting dialog's input labels read from the open project.
    modPublic::LabelProjectOf<clsBukkenData> labels{gBukkenData};
};

} // namespace editortest
