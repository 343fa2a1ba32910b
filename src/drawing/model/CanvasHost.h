// What the drawing model needs of the layers above it: the system the editor
// shows, its status and progress display, the tool palette, and the label
// texts and row work of the editing code. The editor and the editing code
// install one host at start-up; until they do, the default host stands in.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;
class clsBukkenData;

namespace modCanvas {

class CanvasHost
{
public:
    virtual ~CanvasHost();

    // The project whose rows the drawing owns.
    virtual clsBukkenData &Bukken() = 0;
    // The system whose drawing the store holds (the editor's system list).
    virtual int16_t CurrentKeitou() = 0;

    // The editor's busy pointer, status text and progress bar.
    virtual void BusyPointer(bool busy) {}
    // Writes the status text; with besideProgress the progress bar is placed
    // after it (its visibility does not change).
    virtual void StatusMessage(const QString &text, bool besideProgress) {}
    // Shows the progress bar from 0 to max at 0.
    virtual void ProgressShow(int32_t max) {}
    virtual void ProgressStep() {}
    virtual void ProgressHide() {}

    // The tool palette: which tools the drawing allows now.
    virtual void RefreshToolButton() {}
    // Readies the palette for a system that is being loaded and chooses its
    // starting tool (CurrentToolType and ZoomLevel follow).
    virtual void InitTool(int16_t keitou) {}
    // Shows the tool CurrentToolType chosen: its button pressed and its name
    // in the status bar.
    virtual void ShowCurrentTool() {}

    // The editor's canvas while the user is asked about the objects whose
    // Selected flag is set: the picture is kept and those objects are shown
    // highlighted over it. EndHighlight redraws the whole drawing when it
    // changed, or else puts the kept picture back.
    virtual void HighlightSelected() {}
    virtual void EndHighlight(bool changed) {}
    // Redraws the editor's canvas.
    virtual void Redraw() {}
    // Places a dialog opened from the editor before it is shown: centred on
    // the editor, its saved placement, inside the work area.
    virtual void PlaceDialog(QWidget *dialog) {}
    // The editor's one-line text editor at the pointer on `text`: the entry
    // after Enter, or nothing after Escape (no editor: nothing).
    virtual std::optional<QString> AskText(const QString &text) { return std::nullopt; }

    // Services of the label texts and of the editing code. The default
    // implementations handle the cases in which there is nothing to do and
    // treat every other call as a programmer error: the layer that owns the
    // service has not installed its host.
    virtual void MakeSunpouText(int16_t kind, int16_t objectID);
    virtual void ChangeMeisaiHaichi();
    virtual void CenterDuctSunpou(int16_t ductIndex);
    virtual int16_t DeleteObjectSunpou(int16_t kind, int16_t objectID);
    virtual void ResetChamberMeisai(int16_t chamberIndex, int16_t oldCount, int16_t newCount);
    virtual void SetObjectMeisaiSyurui(int16_t kind, int16_t index);
    virtual void SetKukanMeisai(int16_t keitou);
};

// The host used until a layer installs its own: the project is gBukkenData
// unless one is set, the system is the one set here, and there is no status,
// progress or palette.
class DefaultCanvasHost : public CanvasHost
{
public:
    clsBukkenData &Bukken() override;
    int16_t CurrentKeitou() override { return Keitou; }

    clsBukkenData *Project = nullptr;
    int16_t Keitou = 0;
};

// The installed host; the default host when none is installed.
CanvasHost &Host();
// Installs a host (nullptr: the default host again). The caller keeps it
// alive while it is installed.
void SetHost(CanvasHost *host);
// The default host, for a caller that only sets the project and the system.
DefaultCanvasHost &DefaultHost();

} // namespace modCanvas
