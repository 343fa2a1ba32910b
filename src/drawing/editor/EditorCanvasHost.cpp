#include "drawing/editor/EditorCanvasHost.h"

#include "drawing/editor/CanvasView.h"
#include "drawing/editor/frmCanvasMain.h"
#include "drawing/editor/frmCanvasTextEdit.h"
#include "drawing/editor/frmCanvasTool.h"
#include "grid/modPublic_Controls.h"
#include "grid/modUtilityForm.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"

#include <QLineEdit>

namespace {

frmCanvasMain *editor()
{
    return frmCanvasMain::instance();
}

} // namespace

int16_t EditorCanvasHost::CurrentKeitou()
{
    if (frmCanvasMain *form = editor()) {
        const int16_t K = form->CurrentKeitou();
        if (K > 0)
            return K;
    }
    return EditCanvasHost::CurrentKeitou();
}

void EditorCanvasHost::BusyPointer(bool busy)
{
    if (editor())
        modUtilityForm::SetBusyPointer(busy);
}

void EditorCanvasHost::StatusMessage(const QString &text, bool besideProgress)
{
    if (frmCanvasMain *form = editor())
        modPublic::StatusMessage(text, form, form->StBarMain, besideProgress ? form->prgCanvasMain : nullptr);
}

void EditorCanvasHost::ProgressShow(int32_t max)
{
    if (frmCanvasMain *form = editor()) {
        form->prgCanvasMain->setMin(0);
        form->prgCanvasMain->setMax(max);
        form->prgCanvasMain->setValue(0);
        if (form->isVisible())
            form->prgCanvasMain->show();
    }
}

void EditorCanvasHost::ProgressStep()
{
    if (frmCanvasMain *form = editor())
        form->prgCanvasMain->setValue(form->prgCanvasMain->Value() + 1);
}

void EditorCanvasHost::ProgressHide()
{
    if (frmCanvasMain *form = editor())
        form->prgCanvasMain->hide();
}

void EditorCanvasHost::RefreshToolButton()
{
    if (frmCanvasMain *form = editor(); form && form->Palette())
        form->Palette()->RefreshToolButton();
}

void EditorCanvasHost::InitTool(int16_t keitou)
{
    if (frmCanvasMain *form = editor(); form && form->Palette())
        form->Palette()->InitTool(true, keitou);
}

void EditorCanvasHost::ShowCurrentTool()
{
    if (frmCanvasMain *form = editor()) {
        if (form->Palette())
            form->Palette()->ShowCurrentTool();
        form->DispToolName();
    }
}

void EditorCanvasHost::HighlightSelected()
{
    if (frmCanvasMain *form = editor())
        form->HighlightSelected();
}

void EditorCanvasHost::EndHighlight(bool changed)
{
    if (frmCanvasMain *form = editor())
        form->EndHighlight(changed);
}

void EditorCanvasHost::Redraw()
{
    if (frmCanvasMain *form = editor())
        form->Redraw(true);
}

void EditorCanvasHost::PlaceDialog(QWidget *dialog)
{
    if (frmCanvasMain *form = editor())
        modUtilityForm::PlaceDialog(dialog, form);
}

std::optional<QString> EditorCanvasHost::AskText(const QString &text)
{
    frmCanvasMain *form = editor();
    if (!form)
        return std::nullopt;
    // At the click, over the text being edited, in the drawing's font.
    const QPoint at = form->picMain->EventScreenPos();
    frmCanvasTextEdit dialog(form);
    dialog.setBoxSize(form->FitTextBox(dialog.txtTextEdit));
    dialog.move(at);
    modUtilityForm::FitFormToScreen(&dialog);
    dialog.txtTextEdit->setText(text);
    dialog.ReturnValue = false;
    dialog.exec();
    if (!dialog.ReturnValue)
        return std::nullopt;
    return dialog.txtTextEdit->text();
}

EditorCanvasHost &InstallEditorCanvasHost()
{
    static EditorCanvasHost host;
    modCanvas::SetHost(&host);
    return host;
}
