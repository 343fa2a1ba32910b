// What the fitting dialog and the recalculation driver ask of the main window.
//
// The main window lives in a library above this one. It derives from
// MainWindowLink and installs itself with setMainWindowLink when it loads.
// The base class itself is the link of a run without a main window (tests,
// benchmarks): every call does nothing and answers "no window". A call with
// no link installed at all is a programmer error (soft assert). The methods
// keep the names of the main window's procedures.
#pragma once

#include "platform/ScopedInstall.h"

#include <QString>

#include <cstdint>

class QWidget;
class clsEditSpread;

namespace spread {
class Spread;
}
namespace ui {
class StatusBar;
class ProgressBar;
} // namespace ui

namespace fitting {

class MainWindowLink
{
public:
    virtual ~MainWindowLink() = default;

    // ---- redisplay of the detail grid ----
    // Redraws row M of system K from the project data.
    virtual void BubunKoushin(int32_t K, int32_t M) {}
    // Sets the cell locks of row M of system K.
    virtual void KeitouMeisai_SetLock(int32_t K, int32_t M) {}
    // Redraws the section labels from row M down.
    virtual void Hyouji_Kukan(int32_t M) {}
    // Carries the section marks down to row M and the following rows that have none.
    virtual void Kukan_Hikitugi(int32_t K, int32_t M) {}
    // Shows the section subtotals and the system total.
    virtual void Hyouji_Meisai_TeikouKei() {}
    // Redisplays every row of the selected system.
    virtual void ZentaiKoushin() {}
    // The type offered for row M of system K that has none yet (0: none).
    virtual int32_t 新規明細に対する種類番号選定処理(int32_t K, int32_t M) { return 0; }
    // Writes the unit-dependent column headings (from the open project
    // unless FromMaster).
    virtual void Hyouji_TaniMidasi(bool FromMaster) {}
    // Shows the method, air temperature, density and viscosity of system K
    // above the detail grid.
    virtual void Hyouji_KeitouJouken(int32_t K) {}

    // ---- the main window's controls ----
    // Whether the main window is shown (the drawing editor only disables it).
    virtual bool Visible() { return false; }
    virtual QWidget *Form() { return nullptr; }
    virtual ui::StatusBar *stsbarMain() { return nullptr; }
    virtual ui::ProgressBar *prgMain() { return nullptr; }
    // The detail grid and its editing object.
    virtual spread::Spread *ssKeitouMeisai() { return nullptr; }
    virtual clsEditSpread *clsesKeitouMeisai() { return nullptr; }
    // The list index of the system selector (position p stands for system
    // p + 1), -1 when nothing is selected.
    virtual int32_t cmbKeitouListIndex() { return -1; }
    // The text of the system selector's selected entry.
    virtual QString cmbKeitouText() { return QString(); }

    // ---- dialogs of the main window ----
    // Opens the user kind names dialog modally over owner; the detail grid
    // is redisplayed when rows of system SaibyougaKeitouBangou (0: none)
    // were renumbered.
    virtual void ShowKikiEdit(QWidget *owner, int32_t SaibyougaKeitouBangou) {}

    // ---- the isometric editor window ----
    // True while the drawing editor is open.
    virtual bool CanvasMainOpenFlg() { return false; }
    virtual QWidget *CanvasForm() { return nullptr; }
    virtual ui::StatusBar *StBarMain() { return nullptr; }
    virtual ui::ProgressBar *prgCanvasMain() { return nullptr; }
};

// The installed link; never null (a link that does nothing stands in, after a
// soft assert, when none is installed).
MainWindowLink &mainWindow();
// Installs the main window's link (nullptr removes it); returns the one it
// replaces.
MainWindowLink *setMainWindowLink(MainWindowLink *link);

// A link installed for as long as the object lives; the one it replaced
// comes back when it ends (a run without the main window: a test, a
// benchmark).
using ScopedMainWindowLink = zel::ScopedInstall<MainWindowLink, setMainWindowLink>;

} // namespace fitting
