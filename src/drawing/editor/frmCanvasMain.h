// The isometric editor window: the drawing of one system of the open project
// on a canvas at four zoom levels with scroll bars, the system selector with
// renaming, the menus and toolbar, the status bar, and the floating tool
// palette. The main window opens it for its selected system and stays
// disabled until it closes; closing saves the drawing and hands the system
// back to the main window.
//
// It also loads unseen, in print mode, as the drawing surface of the system
// diagrams: then it is never shown, saves nothing and leaves the main window
// alone (PrintKeitouPicture).
#pragma once

#include "drawing/editor/CanvasView.h"
#include "drawing/model/modCanvas.h"

#include <QImage>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CanvasTool;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPainter;
class QScrollBar;
class QToolBar;
class QToolButton;
class frmCanvasTool;
namespace ui {
class ProgressBar;
class StatusBar;
} // namespace ui

class frmCanvasMain : public QMainWindow
{
    Q_OBJECT
public:
    // ---- life cycle -----------------------------------------------------------
    // Loads the editor owned by `owner` (the main window). Interactive use
    // opens on the drawing of the main window's selected system; print mode
    // loads no drawing until the printout selects its system, and is never
    // shown. Only one editor is loaded at a time.
    static frmCanvasMain *Load(QWidget *owner, bool interactive);
    static frmCanvasMain *instance() { return s_instance; }
    static bool loaded() { return s_instance != nullptr; }
    // Unloads without the closing question (print mode, errors).
    static void unload();
    ~frmCanvasMain() override;

    // Hooks the main window installs: its home-page and about commands, the
    // system handed back when the editor closes, and a renamed system's new
    // title for the entry at the same position of the main window's selector.
    inline static std::function<void()> HelpHomePage;
    inline static std::function<void(QWidget *owner)> HelpAbout;
    inline static std::function<void(int16_t K)> KeitouReturned;
    inline static std::function<void(int position, const QString &title)> KeitouRenamed;

    // True: interactive editing; false: print mode. Set by whoever loads
    // the window (the main window's opener, the print items).
    bool NoInsatuFlag = true;

    // The system diagram of print mode: system K's drawing painted with or
    // without the lattice, the page fitted into `size` pixels (an empty
    // size: the page at one pixel per drawing unit). Loads the editor unseen
    // when it is not loaded (and then unloads it again, unless a
    // PrintSession keeps it). An error while
    // loading or drawing unloads the editor and is passed on.
    // With a pixel ratio above 1 the picture has that many pixels for each
    // one of `size`, the same drawing in finer detail. `reuse`, a picture of
    // an earlier call that the caller is done with, lends its pixels to this
    // one when it is of the same size (a printout of many diagrams then
    // allocates one picture, not one per diagram).
    static QImage PrintKeitouPicture(QWidget *owner, int16_t K, QSize size, bool grid, int pixelRatio = 1,
                                     QImage reuse = QImage());
    // While one lives, the editor that PrintKeitouPicture loads unseen stays
    // loaded for the pictures after it: a printout of many diagrams builds
    // the window, its palette and its canvas once, not for each picture.
    // An error still unloads it (the next picture loads it afresh). When
    // the last one goes, an editor loaded unseen is unloaded; one open for
    // editing is left as it is.
    class PrintSession
    {
    public:
        PrintSession() { ++s_printSessions; }
        ~PrintSession();
        PrintSession(const PrintSession &) = delete;
        PrintSession &operator=(const PrintSession &) = delete;
    };

    // ---- controls -------------------------------------------------------------
    QToolBar *ToolbarMain = nullptr;
    QAction *tbrClose = nullptr;
    QAction *tbrBuzaiDisp = nullptr;
    QAction *tbrDisplay = nullptr;
    QComboBox *cmbKeitou = nullptr;
    QToolButton *cmdKeitouArrowPrevious = nullptr;
    QToolButton *cmdKeitouArrowNext = nullptr;
    QLineEdit *txtKeitouName = nullptr;
    CanvasView *picMain = nullptr;
    QScrollBar *sclhMain = nullptr;
    QScrollBar *sclvMain = nullptr;
    QLineEdit *txtTemp = nullptr;
    ui::StatusBar *StBarMain = nullptr;
    ui::ProgressBar *prgCanvasMain = nullptr;
    // A black line and, one pixel below it, a white one across the window
    // just above the status bar.
    QWidget *linStatusBlack = nullptr;
    QWidget *linStatusWhite = nullptr;
    frmCanvasTool *Palette() const { return m_palette; }

    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuCalc = nullptr;
    QMenu *mnuTool = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuPopup2 = nullptr;
    QAction *mnuFileClose = nullptr;
    QAction *mnuEditKeitouName = nullptr;
    QAction *mnuViewKigou = nullptr;
    QAction *mnuViewTool = nullptr;
    QAction *mnuCalcRoute = nullptr;
    QAction *mnuToolBuzaiDisp = nullptr;
    QAction *mnuToolOption = nullptr;
    QAction *mnuHelpHomePage = nullptr;
    QAction *mnuHelpAbout = nullptr;
    QAction *mnuPopupKeitouName = nullptr;

    // ---- systems ------------------------------------------------------------
    void SetKeitouList();
    // Selects the first entry of system K; nothing when there is none.
    void SetKeitou(int16_t K);
    // The system whose drawing the canvas shows (0: none).
    int16_t CurrentKeitou() const;
    void cmbKeitou_Click();
    // Saves the shown drawing as system K's unless it is as stored; false
    // when the save could not run (it said why).
    bool SaveDrawing(int16_t K);
    // Runs one action of the user on the drawing shown (a press or release
    // of a tool, the route calculation, a command that changes the drawing).
    // The rows it writes and the drawing as it leaves it are stored in one
    // transaction: a crash at any moment leaves the working database with
    // the rows and the drawing of the last completed action, in step. When
    // the action or its store fails, neither is stored, the drawing of the
    // last completed action is shown again and the error goes on, telling
    // the user that the change was not stored. Print mode runs it as it is.
    void Act(const std::function<void()> &action);
    // After a failed load: back to the system shown before, or to none.
    void KeitouLoadFailed(int16_t previous);
    // Selects a list entry without loading it (-1: none).
    void ShowKeitouIndex(int16_t position);
    void cmdKeitouArrowPrevious_Click();
    void cmdKeitouArrowNext_Click();
    void StartKeitouRename();
    void CommitKeitouName();
    void RefreshEditMenu();

    // ---- commands -----------------------------------------------------------
    void mnuViewKigou_Click();
    void mnuViewTool_Click();
    void mnuToolOption_Click();
    void mnuToolBuzaiDisp_Click();
    void RouteCalc();

    // ---- canvas -------------------------------------------------------------
    void ResizeCanvas();
    void Redraw(bool busyPointer = true);
    // The one mouse dispatch: the coordinate display, a pending full
    // repaint, then the current tool.
    void picMain_Mouse(int16_t Button, float X, float Y, int16_t Phase);
    // Ends a gesture under way as Escape does (the canvas lost the mouse).
    void EndGesture();
    void DispToolName();
    // The mouse over the editor while the palette is the active window
    // makes the editor active again (the palette does the reverse), so
    // that the keyboard follows the mouse between the two.
    void TakeActivationFromPalette();
    bool SelectModeFlg() const { return m_selectMode; }
    void setSelectModeFlg(bool value);
    // The back buffer: the canvas picture kept while a selection shows.
    void SaveCanvas();
    void RestoreCanvas();
    // The objects whose Selected field is set shown highlighted over the
    // picture, which is kept in the back buffer meanwhile. Ending it clears
    // every Selected field and redraws the drawing when it changed, or else
    // puts the kept picture back.
    void HighlightSelected();
    void EndHighlight(bool changed);
    const QImage &picSave() const { return m_picSave; }
    bool DragFlg = false;
    bool RedrawPendingFlg = false;
    // Pointer codes: 0 default, 5 four-way, 6 NE-SW, 7 N-S, 8 NW-SE,
    // 10 up arrow, 11 hourglass.
    void setMousePointer(int16_t code);
    int16_t MousePointer() const { return m_pointer; }
    // The status text of the "Message" panel (the progress bar hidden).
    void StatusText(const QString &text);

    // ---- shared steps of the tools -------------------------------------------
    struct Snapped
    {
        modCanvas::GridPoint Grid;
        float X = 0;
        float Y = 0;
    };
    // The lattice point of a mouse point.
    static Snapped SnapGridPoint(float X, float Y);
    // The route guard: true when the edit may go on.
    bool ConfirmKeiroClear(float X1, float Y1, float X2, float Y2, const QString &firstLine);
    // One screen pixel in drawing units.
    float PixelX() const;
    float PixelY() const;
    // The canvas's user scale, for the pixel-exact polygon test.
    modCanvas::PictureScale CanvasScale() const;
    // Text measures of the canvas font (the drawing font at the zoom).
    float TextWidth(const QString &text);
    float TextHeight(const QString &text);
    // Gives a one-line box the drawing font at the zoom and returns its size
    // in pixels: as wide as its longest text and two more "W", one "f" high.
    QSize FitTextBox(QLineEdit *box);

    // ---- hit tests over rectangles ---------------------------------------------
    void GetObjectInRect(float X1, float Y1, float X2, float Y2, modCanvas::VbArray<modCanvas::HitObject> &Hits);
    void SelectObjectInRect(float X1, float Y1, float X2, float Y2);

    // The tool of a tool number (nullptr for 19 and numbers without one).
    CanvasTool *Tool(int16_t type) const;

Q_SIGNALS:
    // Emitted after the editor has unloaded (interactive mode: the main
    // window has its system back).
    void Unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmCanvasMain(QWidget *owner);
    void buildMenus();
    void buildToolbar();
    void FormLoad();
    void FormActivate();
    // The canvas area changed its size: the window or its status bar did.
    void FormResize();
    bool QueryUnload();
    void FormUnload();
    // Whether the project open now is the one the editor loaded, whose
    // drawing and rows it shows; false (a programmer error: the project was
    // closed or replaced under the editor) and nothing may be written then.
    bool LoadedProjectOpen() const;
    void SaveCanvasSetting();
    // The per-action store of Act, inside its transaction: the drawing of
    // system K unless it is as stored.
    void storeShownDrawing(int16_t K);
    // After a rolled-back action: the drawing of system K as stored.
    void showStoredDrawing(int16_t K);
    void scrollChanged(QScrollBar *bar);
    void scrollMoved(QScrollBar *bar);
    // A scroll bar pressed or wheeled: an open free-text box ends.
    void sclMain_GotFocus();
    void placeDialog(QWidget *dialog);

    static frmCanvasMain *s_instance;
    inline static int s_printSessions = 0;
    QWidget *m_owner = nullptr;
    QWidget *m_canvasArea = nullptr;
    frmCanvasTool *m_palette = nullptr;
    std::array<std::unique_ptr<CanvasTool>, 27> m_tools;
    QImage m_picSave;
    bool m_selectMode = false;
    bool m_firstActivate = true;
    bool m_loading = false;
    bool m_unloading = false;
    bool m_dispatching = false;
    bool m_acting = false;
    bool m_layingOut = false;
    int16_t m_prevKeitouIndex = -1;
    // The working database of the project the editor loaded
    // (clsBukkenData::WorkingCopyId): the only one it writes into.
    uint64_t m_loadedCopy = 0;
    // The drawing of the shown system as stored, apart from what a paint
    // writes back; none until a load succeeds.
    std::optional<QVector<AisomeZuRecord>> m_storedRecords;
    // The records of the shown system as the working database holds them,
    // for the per-action store to write what changed; none: not known.
    std::optional<QVector<AisomeZuRecord>> m_writtenRecords;
    // The store as the last per-action store left it: an action that changed
    // nothing in it is found by one comparison, without making records.
    std::optional<modCanvas::CanvasState> m_storedState;
    bool m_loadFailed = false; // the first system could not be loaded
    bool m_closeSaved = false; // the user's close stored the drawing
    int16_t m_pointer = 0;
};
