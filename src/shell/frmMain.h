// The main window: the open project, one of its duct systems at a time in
// the detail grid, the system header above it, the menus, the toolbar and
// the status bar.
//
// The window's code is split by area over several source files:
//   frmMain.cpp                 creation, load, first activation, resizing,
//                               closing, dropped files, the hand-over items
//   frmMain_Document.cpp        the File menu, the toolbar, opening and saving
//   frmMain_ProjectEvents.cpp   the project object's events, status texts,
//                               recent files
//   frmMain_Help.cpp            the Help menu
// and the grid, header and command files named in their sections below.
#pragma once

#include "platform/dao/FileHold.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class clsBukkenData;
class clsEditSpread;

namespace spread {
class Spread;
}
namespace ui {
class StatusBar;
class ProgressBar;
} // namespace ui

class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    // The one main window: created (and loaded) on first use, destroyed by unload().
    static frmMain *instance();
    static bool isLoaded();
    static void unload();

    ~frmMain() override;

    // ---- Controls ----------------------------------------------------------
    // File menu.
    QMenu *mnuFile = nullptr;
    QAction *mnuFileNew = nullptr;
    QAction *mnuFileOpen = nullptr;
    QAction *mnuFileSave = nullptr;
    QAction *mnuFileSaveAs = nullptr;
    QAction *mnuFilePrint = nullptr;
    QAction *mnuFileProperty = nullptr;
    // Recent files 1..5 (index 0 unused), the separator above them.
    std::array<QAction *, 6> mnuFileHistry{};
    QAction *mnuFileSep3 = nullptr;
    QAction *mnuFileExit = nullptr;

    // Edit menu.
    QMenu *mnuEdit = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
    QAction *mnuEditRowCopy = nullptr;
    QAction *mnuEditInsert = nullptr;
    QAction *mnuEditDelete = nullptr;
    QAction *mnuEditKyokubuTeikou = nullptr;
    QAction *mnuEditCellEdit = nullptr;
    QAction *mnuEdit風量_サイズ_ダクト材質の一括変更 = nullptr;
    QAction *mnuEditデータのチェック = nullptr;

    // Tool menu.
    QMenu *mnuTool = nullptr;
    QAction *mnuToolKeitouTouroku = nullptr;
    QAction *mnuToolAisomeZu = nullptr;
    QAction *mnuToolReCalc = nullptr;
    QAction *mnuToolSettingUserMaterial = nullptr;
    QAction *mnuToolオプション = nullptr;

    // Help menu.
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpFindTopic = nullptr;
    QAction *mnuHelpHomepage = nullptr;
    QAction *mnuHelpAbout = nullptr;

    // The grid's pop-up menu: the Edit items, then the isometric drawing.
    QMenu *mnuPopup = nullptr;
    QAction *mnuPopupCut = nullptr;
    QAction *mnuPopupCopy = nullptr;
    QAction *mnuPopupPaste = nullptr;
    QAction *mnuPopupRowCopy = nullptr;
    QAction *mnuPopupInsert = nullptr;
    QAction *mnuPopupDelete = nullptr;
    QAction *mnuPopupKyokubuTeikou = nullptr;
    QAction *mnuPopupCellEdit = nullptr;
    QAction *mnuPopup風量_サイズ_ダクト材質の一括変更 = nullptr;
    QAction *mnuPopupデータのチェック = nullptr;
    QAction *mnuPopupAisomeZu = nullptr;

    // The system selector's pop-up menu.
    QMenu *mnuPopup2 = nullptr;
    QAction *mnuPopup2NameEdit = nullptr;
    QAction *mnuPopup2KeitouTouroku = nullptr;

    // Toolbar; its buttons are actions whose object name is the button's key
    // ("FileNew", "EditCut" …).
    QToolBar *tbrToolbar = nullptr;
    QAction *tbrButton(const QString &key) const;

    // The picture area with the system header and the grid.
    QWidget *pctMain = nullptr;
    QLabel *lblKeitou = nullptr;
    QComboBox *cmbKeitou = nullptr;
    QLineEdit *txtKeitouName = nullptr;
    QToolButton *cmdMaeKeitou = nullptr;
    QToolButton *cmdTugiKeitou = nullptr;
    QLabel *lblKeisanHouhou = nullptr;
    QLineEdit *txtKeisanHouhou = nullptr;
    QLabel *lblOndoMidashi = nullptr;
    QLineEdit *txtOndo = nullptr;
    QLabel *lblOndoTani = nullptr;
    QLabel *lblMitsudoMidashi = nullptr;
    QLineEdit *txtMitsudo = nullptr;
    QLabel *lblMitsudoTani = nullptr;
    QLabel *lblDounendoMidashi = nullptr;
    QLineEdit *txtDounendo = nullptr;
    QLabel *lblDounendoTani = nullptr;
    QLabel *lblTeikouKeiMidashi = nullptr;
    QLineEdit *txtTeikouKei = nullptr;
    QLabel *lblTeikouKeiTani = nullptr;
    QFrame *linKeitouMeisaiSep = nullptr;
    spread::Spread *ssKeitouMeisai = nullptr;

    // Status bar with the panels "Message", "EditType" and "Title", and the
    // progress bar shown in "Message" during long operations.
    ui::StatusBar *stsbarMain = nullptr;
    ui::ProgressBar *prgMain = nullptr;

    // Hidden items that a second instance pokes (see modMain).
    QLabel *lblDDEActive = nullptr;
    QLabel *lblDDEFileName = nullptr;

    // ---- The document ------------------------------------------------------
    // The open document, also gBukkenData; replaced only by a successful open.
    clsBukkenData *BukkenData() const { return m_bukkenData.get(); }
    // The project being opened; exists only during an open.
    clsBukkenData *NewBukkenData() const { return m_newBukkenData.get(); }
    // The grid editing object over ssKeitouMeisai.
    clsEditSpread *clsesKeitouMeisai = nullptr;

    // The selector position whose rows the grid shows; -1 and -2 make the
    // next selector click redisplay even the same position.
    int16_t HyoujiKeitouIndex = -1;

    // ---- Lifecycle (frmMain.cpp) -------------------------------------------
    // The file named by the command line; set by the start-up before the
    // window's first activation.
    void setCommandLine(const QString &value) { m_commandLine = value; }
    QString CommandLine() const { return m_commandLine; }
    // True = failed (the user gave up on a usable work folder).
    bool CheckFolders();
    QString BrowseForFolder();
    // Runs the checks of the first activation once (also called by the
    // activation event; later calls do nothing).
    void Form_FirstActivate();
    bool FirstActivated() const { return m_activated; }
    // The text-change events of the two hand-over items.
    void lblDDEActive_Change();
    void lblDDEFileName_Change();
    // Sets an item's text and raises its change event, as a poke does.
    void pokeDDEItem(QLabel *item, const QString &text);
    // After an error escaped a command: the default pointer, no status text
    // or progress bar, the grid drawing again, the window enabled.
    void RestoreAfterError();

    // ---- Document commands (frmMain_Document.cpp) --------------------------
    void OpenFileByPath(const QString &Path, bool Save);
    void OpenProjectFile(const QString &Folder, const QString &FileName, bool Save);
    void OpenFromCommandLine();
    void ShowMasterFileMessage(const QString &Path, const QString &Suffix);
    void RefreshAfterOpen(int16_t KeitouIndex);
    // The caption: the document's name, " - " and the program title, or the
    // title alone without a project.
    void RefreshCaption();

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuFileProperty_Click();
    void mnuFileExit_Click();
    void mnuFileHistry_Click(int16_t Index);
    void tbrToolbar_ButtonClick(const QString &Key);
    void stsbarMain_PanelDblClick(const QString &Key);

    // ---- Project events, status texts, recent files (frmMain_ProjectEvents.cpp)
    void BukkenData_GetNewFullPath(bool &Cancel, QString &NewFullPath);
    void BukkenData_CreateTempFile(const QString &DocumentTempFileName);
    void BukkenData_KillTempFile();
    void BukkenData_BeforeOpen(const QString &FileName);
    void BukkenData_AfterOpen(const QString &FullPath);
    void BukkenData_OpenError();
    void BukkenData_BeforeUpdate(const QString &FileName);
    void BukkenData_AfterUpdate(const QString &FullPath);
    void BukkenData_UpdateError();
    void BukkenData_CloseFile();

    void AddFileHistory(const QString &Path);
    QString FileHistoryCaption(int16_t Index, const QString &Path) const;
    // The path shortened to MaxTextWidth twips in frm's font.
    static QString GetAbridgePathName(const QString &PathName, const QWidget *frm, float MaxTextWidth);

    // ---- Help (frmMain_Help.cpp) -------------------------------------------
    void mnuHelpFindTopic_Click();
    void mnuHelpHomepage_Click();
    void mnuHelpAbout_Click();

    // ---- Grid display, edit commit, keys, header fields (maingrid) ----
    // Detail grid display (frmMain_Grid.cpp). K is a system, M a row number.
    // The grid's designed column settings and fixed headings; once, at load.
    void SetupMeisaiGrid();
    // Every column at its designed width, widened where the installed font
    // needs it to show every number of the column whole; a column the user
    // has dragged to a width keeps that width.
    void SetDesignedColumnWidths();
    // One column at that width (whether or not the user dragged it).
    void SetDesignedColWidth(int32_t col);
    // The text columns (type name, remarks) at least at their designed (or
    // dragged) widths, the remarks taking whatever room the grid has right
    // of the last column; after any column or the grid changed its width.
    void FitTextColumns();
    void ZentaiKoushin();
    void BubunKoushin(int32_t K, int32_t M);
    void KeitouMeisai_SetLock(int32_t K, int32_t M);
    void Hyouji_Kukan(int32_t FromRow);
    void Kukan_Hikitugi(int32_t K, int32_t M);
    void Hyouji_Meisai_TeikouKei();
    void FillSystemCombo();
    void cmdMaeKeitou_Click();
    void cmdTugiKeitou_Click();

    // Edit commit (frmMain_GridEdit.cpp).
    void ssKeitouMeisai_EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade);

    // Keys, pop-ups, row editing and command states (frmMain_GridKeys.cpp).
    void ssKeitouMeisai_DblClick(int32_t Col, int32_t Row);
    void ssKeitouMeisai_LeaveCell(int32_t Col, int32_t Row, int32_t NewCol, int32_t NewRow, bool &Cancel);
    void ssKeitouMeisai_KeyDown(int16_t &KeyCode, int16_t Shift);
    void ssKeitouMeisai_KeyPress(int16_t &KeyAscii);
    void ssKeitouMeisai_RightClick(int16_t ClickType, int32_t Col, int32_t Row, int32_t MouseX,
                                   int32_t MouseY);
    void ssKeitouMeisai_ColWidthChange(int32_t Col1, int32_t Col2);
    void ssKeitouMeisai_GotFocus();
    void ShowKyokubuTeikouSettei();
    // The user kind names dialog over owner (the fitting dialog when it is
    // shown, else the main window); rows of system SaibyougaKeitouBangou are redisplayed when
    // their kinds were renumbered.
    static void ShowKikiEdit(QWidget *owner, int32_t SaibyougaKeitouBangou);
    void DeleteMeisaiRows(bool Cut, int32_t ActiveRow, bool NoCheckFlg);
    // Col or Row modPublic::kActiveCell: the active cell; -1, -1: no cell.
    void UpdateCommandStates(int32_t Col, int32_t Row, bool Editing = false);
    // Sets the paste switches for what the clipboard holds and says whether
    // the grid's selection takes that paste; the paste command's state and
    // the paste itself both ask it.
    bool SelectionTakesPaste();
    void clsesKeitouMeisai_BeforeDeleteCell(int32_t Col, int32_t Row, bool &Cancel);
    void clsesKeitouMeisai_AfterDeleteCell(int32_t Col, int32_t Row);
    void clsesKeitouMeisai_BeforePasteCell(int32_t Col, int32_t Row, int32_t BufX, int32_t BufY,
                                           bool &Cancel);
    void clsesKeitouMeisai_AfterPasteCell(int32_t Col, int32_t Row);
    void clsesKeitouMeisai_CopyExtData(int32_t Index, QString &ExtData);
    void clsesKeitouMeisai_PasteExtData(int32_t Index, const QString &ExtData);
    void clsesKeitouMeisai_PasteItemData(int32_t Index, int32_t ItemData, bool &Cancel);
    void clsesKeitouMeisai_AfterInsert(int32_t Index);

    // Header fields, headings, pending edits (frmMain_Header.cpp).
    void CommitPendingEdits();
    // Runs a row command of the grid so that its writes are stored together
    // or not at all: a failure is told as a change not stored, and the grid
    // then shows what the project holds.
    void storeRowCommand(const QString &what, const std::function<void()> &command);
    void pasteIntoGrid();
    // Shows the unit headings of the open project or, FromMaster, of the
    // master database; false when the master cannot be opened (the open has
    // said why), without which the program cannot go on.
    bool Hyouji_TaniMidasi(bool FromMaster);
    void Hyouji_KeitouJouken(int32_t K);
    void SetDuctMaterialList();
    int32_t 新規明細に対する種類番号選定処理(int32_t K, int32_t M);
    void txtKeitouName_GotFocus();
    void txtKeitouName_KeyDown(int16_t &KeyCode, int16_t Shift);
    void txtKeitouName_Validate();
    void txtKeitouName_LostFocus();
    void pctMain_Resize();
    void pctMain_GotFocus();

    // The text a grid cell had when its editing began, or just before it
    // was cleared or pasted over.
    QString HenshuuMaeText;
    // A double click on the active cell has just opened the fitting dialog.
    bool DblClickFlg = false;
    // True while Enter hands a type number typed into column 4 to the
    // fitting dialog: the edit ends without committing the number.
    bool TypedTypeToDialog = false;

    // Connects the grid's, the editing object's and the name editor's events
    // and installs the window as the fitting dialog's link; once, at load.
    void connectGridEvents();

    // ---- Edit and tool commands (commands) ----
    void mnuEdit_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditRowCopy_Click();
    void mnuEditInsert_Click();
    void mnuEditDelete_Click();
    void mnuEditKyokubuTeikou_Click();
    void mnuEditCellEdit_Click();
    void mnuEdit風量_サイズ_ダクト材質の一括変更_Click();
    void mnuEditデータのチェック_Click();
    void mnuToolKeitouTouroku_Click();
    void mnuToolAisomeZu_Click();
    void mnuToolReCalc_Click();
    void mnuToolSettingUserMaterial_Click();
    void mnuToolオプション_Click();
    void cmbKeitou_Click();
    // The drawing editor closed on system K: the selector is emptied and
    // set to K again, which shows K's rows as the drawing left them.
    void ReselectKeitou(int16_t K);
    void cmbKeitou_GotFocus();
    void cmbKeitou_KeyDown(int16_t &KeyCode, int16_t Shift);
    void cmdMaeKeitou_GotFocus();
    void cmdTugiKeitou_GotFocus();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMain();

    // Creation of the controls, one place per group (frmMain.cpp).
    void createMenus();
    void createToolbar();
    // A toolbar button or pop-up item that takes its enabled state from its
    // menu item, now and on every change.
    void followEnabledState(QAction *twin, QAction *item);
    void createHeader();
    void createStatusBar();
    void connectControls();
    void connectDocument(clsBukkenData *document);

    void Form_Load();
    // True = the close is refused.
    bool Form_QueryUnload();
    void Form_Unload();

    // Closes the document with the save question and reopens it at once on
    // its working database; true = the user cancelled or the save failed.
    bool keepDocumentForDialog();
    // The drawing editor shows the open project: before that project is
    // closed or replaced, the editor closes as its own 閉じる closes it (the
    // drawing stored into the project, with the question that close may
    // ask). False when it stays open (the user kept it): the project must
    // stay then as well.
    bool closeDrawingEditor();
    // The status text of a file being opened or saved, with the progress bar.
    void showFileStatus(const QString &FileName, const QString &Suffix);
    void clearFileStatus();
    // Paints the shown window at once, first waiting until the window system
    // has exposed it.
    void paintOnceShown();
    // Grid helpers (maingrid): the commit of an ended edit with a change,
    // the question that offers the isometric drawing, the header's events.
    void CommitCell(int32_t K, int32_t M, int32_t Col);
    void AskAisomeZu();
    void connectHeaderEvents();
    void installFittingLink();
    // Whether type T asks for a duct material; while ZentaiKoushin shows
    // every row, each type's flag is looked up once.
    bool asksMaterial(int32_t T);
    // Whether the grid has cells for row M of system K: M is one of its
    // rows (not a row the drawing parked above them) and K the selected
    // system.
    bool showsRow(int32_t K, int32_t M) const;

    // Reset of the window after a failed open.
    void resetAfterFailedOpen();
    // After a close that was refused: the reset when the document is no
    // longer open (a failed save whose working database could not be
    // opened again either).
    void showIfDocumentLost();
    // The system total box as wide as its text, never narrower than designed.
    void FitTeikouKeiBox();
    int m_teikouKeiDesignWidth = 0;
    // The crash-recovery questions of the first activation, over the
    // working-database records of the settings file and the working copies
    // the temporary folders hold.
    void recoverWorkingDatabases();
    // Takes over a working database left by a killed run, which `hold`
    // holds; true when the window shows it.
    bool takeOverWorkingDatabase(dao::FileHold hold);
    // Closing: the program's other windows.
    void unloadHiddenWindows();
    int otherVisibleWindows() const;
    // Unloads the window from inside one of its own events.
    void unloadSelf();
    // Ends the program from inside one of the window's events: the window
    // unloads and the event loop ends.
    void endProgram();

    // The record of the settings file that names this window's working
    // database (WorkingCopyRecords), and that database; 0 and "" before it
    // made one. Declared before the documents, whose destruction deletes the
    // working database and clears the record.
    int32_t m_workingDatabaseRecord = 0;
    QString m_workingDatabasePath;
    // The user was told that this window's working database cannot be
    // recorded in the settings file.
    bool m_toldRecordNotStored = false;
    std::unique_ptr<clsBukkenData> m_bukkenData;
    std::unique_ptr<clsBukkenData> m_newBukkenData;
    QString m_commandLine;
    bool m_activated = false;
    bool m_unloaded = false;
    // A grouped write, or the commit of an edited cell, failed since the
    // last error was shown: the recovery shows the project as stored.
    bool m_showStoredAfterError = false;
    // Widths (twips) the user gave the grid's columns by dragging, by
    // column; kept for the session, over unit changes and other projects.
    std::map<int32_t, int32_t> m_draggedColWidths;
    // The flags of types 1..200 already looked up by this redisplay (-1: not
    // yet); none outside ZentaiKoushin.
    std::optional<std::array<int8_t, 201>> m_materialFlags;
};
