// Every window of the program, opened one after another the way the program
// opens it and handed, while it is shown, to a callback: the main window and
// its dialogs on a small table-type project (three duct rows), then the
// isometric editor, its palette and its dialogs on a drawing-type project.
// A test that checks something of every window (texts that fit, typing into
// its boxes) derives from WindowWalk and calls walk().
//
// A modal dialog is handed over from inside its own event loop and
// cancelled afterwards as Escape cancels it; a question it asks then must be
// scripted by the callback. Every message box must be scripted.
#pragma once

#include "shell/MainWindowFixture.h"

#include "drawing/editor/EditorCanvasHost.h"
#include "drawing/editor/frmCanvasMain.h"
#include "drawing/editor/frmCanvasTool.h"
#include "drawing/editor/frmCanvasZaishituDlg.h"
#include "drawing/render/frmCanvasDuctSizeDspOption.h"
#include "drawing/render/frmCanvasOption.h"
#include "fitting/frmCanvasChamberDataEdit.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "grid/modUtilityForm.h"
#include "output/frmInsatu.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace testsupport {

class WindowWalk : public shelltest::MainWindowTest
{
public:
    // The window's name as the walk knows it ("main window", "fitting
    // dialog" …) and the window itself, shown.
    using Visit = std::function<void(const QString &name, QWidget *window)>;

    // The names in the order of the walk.
    static QStringList windowNames()
    {
        return {QStringLiteral("main window"),       QStringLiteral("file properties"),
                QStringLiteral("fitting dialog"),    QStringLiteral("batch change"),
                QStringLiteral("options"),           QStringLiteral("system registration"),
                QStringLiteral("user kinds"),        QStringLiteral("chamber dialog"),
                QStringLiteral("print dialog"),      QStringLiteral("editor"),
                QStringLiteral("palette"),           QStringLiteral("drawing options"),
                QStringLiteral("dimension options"), QStringLiteral("material dialog"),
                QStringLiteral("text editor")};
    }

protected:
    void TearDown() override
    {
        if (frmCanvasMain::loaded())
            frmCanvasMain::unload();
        frmCanvasChamberDataEdit::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }

    // Opens every window in turn (only those named in `only`, when given)
    // and calls visit on each while it is shown.
    void walk(const Visit &visit, const QStringList &only = {})
    {
        const auto wanted = [&](const QString &name) { return only.isEmpty() || only.contains(name); };
        prepareTableProject();

        if (wanted(QStringLiteral("main window")))
            visit(QStringLiteral("main window"), form);
        const auto modal = [&](const QString &name, const std::function<void()> &open) {
            if (wanted(name))
                visitModal(name, visit, open);
        };
        modal(QStringLiteral("file properties"), [&] { form->mnuFileProperty_Click(); });
        modal(QStringLiteral("fitting dialog"), [&] {
            clickCell(shelltest::C::Type, 1);
            form->mnuEditKyokubuTeikou_Click();
        });
        modal(QStringLiteral("batch change"), [&] {
            clickCell(shelltest::C::Name, 1);
            grid->SetSelection(-1, 1, -1, 3);
            form->mnuEdit風量_サイズ_ダクト材質の一括変更_Click();
        });
        modal(QStringLiteral("options"), [&] { form->mnuToolオプション_Click(); });
        modal(QStringLiteral("system registration"), [&] { form->mnuToolKeitouTouroku_Click(); });
        modal(QStringLiteral("user kinds"), [&] { form->mnuToolSettingUserMaterial_Click(); });
        modal(QStringLiteral("chamber dialog"), [&] {
            // As the editor's data-edit tool opens it on a chamber's three rows.
            frmCanvasChamberDataEdit *dialog = frmCanvasChamberDataEdit::instance();
            dialog->setWindowTitle(QStringLiteral("チャンバーの設定"));
            dialog->KeitouNum = 1;
            dialog->MeisaiNum1 = 1;
            dialog->MeisaiNum2 = 2;
            dialog->MeisaiNum3 = 3;
            dialog->Box2DirectionFlg = true;
            dialog->BoxCalcProcessID = 1;
            dialog->InnerChamberThicknessID = 1;
            dialog->SetChamberData();
            modUtilityForm::PlaceDialog(dialog, form);
            dialog->exec();
            frmCanvasChamberDataEdit::unload();
        });
        modal(QStringLiteral("print dialog"), [&] { frmInsatu::ShowModal(form); });

        const QStringList editorWindows = windowNames().mid(windowNames().indexOf(QStringLiteral("editor")));
        if (!std::any_of(editorWindows.begin(), editorWindows.end(), wanted))
            return;
        frmCanvasMain *editor = openEditorOnNewDrawing();
        ASSERT_NE(editor, nullptr);
        if (wanted(QStringLiteral("editor")))
            visit(QStringLiteral("editor"), editor);
        if (wanted(QStringLiteral("palette")))
            visit(QStringLiteral("palette"), editor->Palette());
        modal(QStringLiteral("drawing options"), [&] { editor->mnuToolOption_Click(); });
        modal(QStringLiteral("dimension options"), [&] { editor->mnuToolBuzaiDisp_Click(); });
        modal(QStringLiteral("material dialog"), [&] {
            // As the material tool opens it on a duct.
            frmCanvasZaishituDlg dialog(editor);
            dialog.KeitouNum = 1;
            dialog.MeisaiNum = 0;
            dialog.SetZaishituList();
            dialog.lblObjectSyurui->setText(QStringLiteral("ダクト"));
            dialog.exec();
        });
        modal(QStringLiteral("text editor"),
              [&] { InstallEditorCanvasHost().AskText(QStringLiteral("送風機室")); });
    }

    // A table-type project with one system of three duct rows.
    void prepareTableProject()
    {
        openProject(1);
        typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                    QStringLiteral("5"));
        typeDuctRow(2, QStringLiteral("800"), QStringLiteral("400"), QStringLiteral("250"),
                    QStringLiteral("4"));
        typeDuctRow(3, QStringLiteral("600"), QStringLiteral("300"), QStringLiteral("250"),
                    QStringLiteral("3"));
    }

    // Runs open, which shows a modal dialog and returns once it is closed;
    // visit sees the dialog while it is shown, then its close box closes it.
    void visitModal(const QString &name, const Visit &visit, const std::function<void()> &open)
    {
        // The state outlives this call: a poll still queued when no dialog
        // showed finds `done` and stops.
        struct Poll
        {
            bool visited = false;
            bool done = false;
            QPointer<QWidget> before;
            std::function<void()> onShown;
        };
        auto state = std::make_shared<Poll>();
        state->before = QApplication::activeModalWidget();
        state->onShown = [&name, &visit, state = state.get()] {
            state->visited = true;
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            visit(name, dialog);
            // Cancelled as Escape does; a dialog whose cancel keeps it open
            // is closed with its close box, and finally ended.
            if (auto *box = qobject_cast<QDialog *>(dialog.data()); box && box->isVisible())
                box->reject();
            if (dialog && dialog->isVisible())
                dialog->close();
            if (auto *box = qobject_cast<QDialog *>(dialog.data()); box && box->isVisible())
                box->QDialog::done(QDialog::Rejected);
        };
        pollForDialog(state, 500);
        open();
        state->done = true;
        EXPECT_TRUE(state->visited) << name.toStdString() << " was not shown";
    }

private:
    template <class State>
    static void pollForDialog(const std::shared_ptr<State> &state, int triesLeft)
    {
        QTimer::singleShot(0, [state, triesLeft] {
            if (state->done || state->visited)
                return;
            QWidget *shown = QApplication::activeModalWidget();
            if (shown && shown != state->before)
                state->onShown();
            else if (triesLeft > 0)
                pollForDialog(state, triesLeft - 1);
        });
    }

protected:
    // A new drawing-type project with one system: choosing the system, which
    // has no rows, opens the editor on it.
    frmCanvasMain *openEditorOnNewDrawing()
    {
        ini().setBukkenEditTypeID(1);
        if (gBukkenData && gBukkenData->Changed())
            script->expect(ui::Answer::msgBox(ui::vbNo));
        answerNewProjectDialog();
        form->mnuFileNew_Click();
        QApplication::setActiveWindow(form);
        b = gBukkenData;
        if (!b || b->EditTypeID() != 1)
            return nullptr;
        b->setKeitouMei(1, QStringLiteral("系統1"));
        form->FillSystemCombo();
        selectSystem(0);
        if (!frmCanvasMain::loaded())
            return nullptr;
        frmCanvasMain *editor = frmCanvasMain::instance();
        editor->resize(1000, 750);
        QCoreApplication::processEvents();
        return editor;
    }
};

} // namespace testsupport
