// The one host of the drawing model in the program: the renderer's label
// texts and the editing code's row services (inherited), and the editor's
// display: its system, busy pointer, status text, progress bar and palette,
// the highlight of the objects a question or dialog is about, the placement
// of the editing code's dialogs and the text editor for free texts.
// While no editor is loaded the display calls do nothing and the system is
// the one the base host names.
#pragma once

#include "drawing/edit/EditCanvasHost.h"

class EditorCanvasHost : public modEditObject::EditCanvasHost
{
public:
    int16_t CurrentKeitou() override;
    void BusyPointer(bool busy) override;
    void StatusMessage(const QString &text, bool besideProgress) override;
    void ProgressShow(int32_t max) override;
    void ProgressStep() override;
    void ProgressHide() override;
    void RefreshToolButton() override;
    void InitTool(int16_t keitou) override;
    void ShowCurrentTool() override;
    void HighlightSelected() override;
    void EndHighlight(bool changed) override;
    void Redraw() override;
    void PlaceDialog(QWidget *dialog) override;
    std::optional<QString> AskText(const QString &text) override;
};

// Installs the editor's host as the model's host (once; later calls only
// return it).
EditorCanvasHost &InstallEditorCanvasHost();
