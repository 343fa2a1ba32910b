// The File menu and the toolbar of the main window: new, open, save, save
// as, print, properties, exit and the recent files; the open path through a
// second project object; the guard that keeps the master database from
// being opened or overwritten as a project; the refresh after an open.
#include "shell/frmMain.h"

#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "grid/clsEditSpread.h"
#include "grid/KeitouMeisaiRules.h"
#include "grid/modPublic_Controls.h"
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/spread/Spread.h"
#include "platform/spread/SpreadColor.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusBar.h"
#include "project/clsBukkenData.h"
#include "dialogs/FilePropertiesDialog.h"
#include "drawing/editor/frmCanvasMain.h"
#include "output/frmInsatu.h"
#include "output/workbook/WorkbookPrinter.h"
#include "shell/modHelp.h"
#include "shell/modMain.h"
#include "grid/modUtilityForm.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {

// The longest wait for a shown window to be exposed before it is painted.
constexpr int kExposeWaitMilliseconds = 2000;

// Calls back when the watched window is exposed.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow *window, std::function<void()> exposed) : m_exposed(std::move(exposed))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window paints in the handling of this event, which ends before
        // the wait does.
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            m_exposed();
        return false;
    }

private:
    std::function<void()> m_exposed;
};

const QString kMasterName = QStringLiteral("ZelMaster.mdb");

// The flags of the three file dialogs.
constexpr int32_t kOpenFlags = 0x201804;
constexpr int32_t kSaveAsFlags = 0x208006;
constexpr int32_t kNewPathFlags = 0x200006;

QString projectFilter()
{
    return modMain::AppTitle() + QStringLiteral("ファイル (*.zel)|*.zel");
}

// A chosen path whose last four characters are not ".zel" (single-byte
// letters compared in upper case) gets ".zel" appended.
QString withZelExtension(const QString &path)
{
    if (modPublic::UCaseHankaku(path.right(4)) != QStringLiteral(".ZEL"))
        return path + QStringLiteral(".zel");
    return path;
}

bool isMasterPath(const QString &path)
{
    return modPublic::UCaseHankaku(path) == modPublic::UCaseHankaku(modPublic::MasterFolder + kMasterName);
}

} // namespace

void frmMain::RefreshCaption()
{
    if (m_bukkenData && m_bukkenData->IsOpen())
        setWindowTitle(m_bukkenData->HyoujiFileName(true) + QStringLiteral(" - ") + modMain::AppTitle());
    else
        setWindowTitle(modMain::AppTitle());
}

bool frmMain::closeDrawingEditor()
{
    // An editor loaded unseen for a printout writes nothing.
    frmCanvasMain *editor = frmCanvasMain::instance();
    if (!editor || !editor->NoInsatuFlag)
        return true;
    editor->close();
    return !frmCanvasMain::loaded();
}

bool frmMain::keepDocumentForDialog()
{
    // A new or opened project replaces the shown one: the editor of the
    // shown one closes first, before the save question.
    if (!closeDrawingEditor())
        return true;
    CommitPendingEdits();
    if (!m_bukkenData->IsOpen())
        return false;
    // An unchanged project has no question to answer and nothing to write:
    // it stays open as it is.
    if (!m_bukkenData->Changed())
        return false;
    // Closed with the save question and reopened at once on its working
    // database (the one the close kept: it may have moved the work into a
    // new file), so the project stays shown behind the next dialog.
    const auto reopen = [&] {
        if (!m_bukkenData->IsOpen())
            m_bukkenData->FileOpen(m_bukkenData->HyoujiFileName(false), true,
                                   m_bukkenData->WorkingDatabaseName());
    };
    bool saved = false;
    bool refused = false;
    try {
        refused = m_bukkenData->FileClose(true, false, false, QString(), saved);
    } catch (const VbError &) {
        // A close without saving whose database did not close whole: what
        // it held is still in the working database, and the command stops
        // with the error, the project shown as before.
        reopen();
        showIfDocumentLost();
        throw;
    }
    if (refused) {
        showIfDocumentLost();
        return true;
    }
    reopen();
    // One that could not be opened again is not shown; the command goes on.
    showIfDocumentLost();
    if (saved)
        RefreshCaption();
    return false;
}

void frmMain::showIfDocumentLost()
{
    // A save that failed leaves the project open again on its working
    // database; when not even that could be opened, no project is open and
    // the window shows none.
    if (!m_bukkenData->IsOpen())
        resetAfterFailedOpen();
}

namespace {

// Writes one print default of the settings file into a new project. A
// default the project cannot hold (a hand-edited or foreign settings file
// may carry a date part longer than its field) is left out: the field
// keeps the master database's value.
template <typename Write> void takePrintDefault(Write &&write)
{
    try {
        write();
    } catch (const VbError &error) {
        if (error.number() != VbErr::DbFieldTooSmall)
            throw;
    }
}

// The new-project dialog's options and the print defaults of the settings
// file into a new project.
void takeNewProjectSettings(clsBukkenData &document, const frmファイルのプロパティ &dialog)
{
    const auto selected = &frmファイルのプロパティ::selected;
    document.setFuusokuSansyutuHouhouBangou(selected(dialog.optFuusokuSansyutuHouhou));
    document.setKancyouTaniBangou(selected(dialog.optKancyouTani));
    document.setAturyokuTaniBangou(selected(dialog.optAturyokuTani));
    document.setSyukusyouCalcFuusokuKubun(selected(dialog.optSyukusyouFuusoku));

    const clsINIFile ini;
    takePrintDefault([&] { document.setPaperSizeID(ini.PaperSizeID()); });
    takePrintDefault([&] { document.setOrientationID(ini.OrientationID()); });
    for (int16_t i = 1; i <= 4; ++i)
        takePrintDefault([&] { document.setMargin(i, ini.Margin(i)); });
    takePrintDefault([&] { document.setDateClassID(ini.DateClassID()); });
    for (int16_t i = 1; i <= 3; ++i)
        takePrintDefault([&] { document.setInsatuDate(i, ini.PrintDate(i)); });
    takePrintDefault([&] { document.setFontName(ini.PrintFontName()); });
    takePrintDefault([&] { document.setGrid(ini.PrintGrid()); });
    takePrintDefault([&] { document.setPrintPage(ini.PrintPage()); });
    document.setChanged(!document.BukkenName().isEmpty());
}

} // namespace

void frmMain::mnuFileNew_Click()
{
    if (keepDocumentForDialog())
        return;

    frmファイルのプロパティ dialog(this);
    modUtilityForm::PlaceDialog(&dialog, this);
    dialog.setMode(2);
    // A new project starts with the first option of each group, whatever
    // the master database holds.
    dialog.selectFirstOptions();
    dialog.exec();
    if (!dialog.ReturnValue())
        return;

    modUtilityForm::SetBusyPointer(true);
    // The new project is made whole, options and print defaults included,
    // before the shown one is closed: when it cannot be made (no room in
    // the working folder, a file-size limit, no name left there), the
    // window stays as it was and says why. Its events reach the window once
    // it is the window's document: until then the records of the settings
    // file name the shown project's working database.
    auto made = std::make_unique<clsBukkenData>();
    QString failure;
    if (made->FileNew(QString(), dialog.txtTitle->text(), dialog.txtMaker->text(),
                      dialog.optEditType[1]->isChecked() ? 2 : 1, QString())) {
        failure = made->NewFailure();
    } else {
        try {
            takeNewProjectSettings(*made, dialog);
        } catch (const VbError &error) {
            failure = error.description();
            bool saved = false;
            made->FileClose(false, true, false, QString(), saved);
        }
    }
    if (!failure.isEmpty() || !made->IsOpen()) {
        modUtilityForm::SetBusyPointer(false);
        ui::MsgBox(QStringLiteral("新しい物件を作成できません。\r\n") + failure,
                   ui::vbOKOnly | ui::vbExclamation);
        return;
    }

    if (m_bukkenData->IsOpen()) {
        bool saved = false;
        m_bukkenData->FileClose(false, true, false, QString(), saved);
    }
    m_bukkenData = std::move(made);
    gBukkenData = m_bukkenData.get();
    connectDocument(m_bukkenData.get());
    BukkenData_CreateTempFile(m_bukkenData->Database()->Name());
    RefreshAfterOpen(1);
    modUtilityForm::SetBusyPointer(false);
    modHelp::SetHelpContextID(this, 13);
}

void frmMain::mnuFileOpen_Click()
{
    if (keepDocumentForDialog())
        return;
    modUtilityForm::SetBusyPointer(false);
    ui::FileDialogOptions options;
    options.filter = projectFilter() + QStringLiteral("|すべてのファイル (*.*)|*.*");
    options.filterIndex = 1;
    options.initialFolder = modPublic::DocumentFolder;
    options.defaultExt = QStringLiteral(".zel");
    options.flags = kOpenFlags;
    if (const auto path = ui::ShowOpen(options)) {
        // The save question was asked when the document was kept above.
        OpenFileByPath(*path, false);
        modHelp::SetHelpContextID(this, 13);
    }
    activateWindow();
}

void frmMain::mnuFileSave_Click()
{
    CommitPendingEdits();
    if (!m_bukkenData->IsOpen())
        return;
    if (m_bukkenData->ReadOnly()) {
        ui::MsgBox(QStringLiteral("'") + modPublic::DocumentFolder + m_bukkenData->HyoujiFileName(false) +
                       QStringLiteral(
                           "' は読み取り専用です。\r\n[名前を付けて保存]で新しい名前で保存してください。"),
                   ui::vbOKOnly | ui::vbExclamation);
        mnuFileSaveAs_Click();
        return;
    }
    modUtilityForm::SetBusyPointer(true);
    bool saved = false;
    // Reopened on the working database the save kept (the work may have
    // moved into a new file); a project that could not be opened again is
    // not shown.
    if (!m_bukkenData->FileClose(true, false, true, QString(), saved)) {
        m_bukkenData->FileOpen(m_bukkenData->HyoujiFileName(false), true,
                               m_bukkenData->WorkingDatabaseName());
        RefreshCaption();
    }
    showIfDocumentLost();
    modUtilityForm::SetBusyPointer(false);
}

void frmMain::mnuFileSaveAs_Click()
{
    CommitPendingEdits();
    if (!m_bukkenData->IsOpen())
        return;
    ui::FileDialogOptions options;
    options.filter = projectFilter();
    options.filterIndex = 1;
    options.initialFolder = modPublic::DocumentFolder;
    options.fileName = m_bukkenData->HyoujiFileName(false);
    options.defaultExt = QStringLiteral(".zel");
    options.flags = kSaveAsFlags;
    if (const auto chosen = ui::ShowSave(options)) {
        const QString path = withZelExtension(*chosen);
        if (isMasterPath(path)) {
            ShowMasterFileMessage(path, QStringLiteral("上書き保存することはできません。"));
        } else {
            modUtilityForm::SetBusyPointer(true);
            bool saved = false;
            if (!m_bukkenData->FileClose(true, false, true, path, saved)) {
                m_bukkenData->FileOpen(QFileInfo(path).fileName(), true, m_bukkenData->WorkingDatabaseName());
                RefreshCaption();
            }
            showIfDocumentLost();
            modUtilityForm::SetBusyPointer(false);
        }
    }
    activateWindow();
}

void frmMain::BukkenData_GetNewFullPath(bool &Cancel, QString &NewFullPath)
{
    ui::FileDialogOptions options;
    options.filter = projectFilter();
    options.filterIndex = 1;
    options.initialFolder = modPublic::DocumentFolder;
    options.fileName = gBukkenData ? gBukkenData->HyoujiFileName(false) : QString();
    options.defaultExt = QStringLiteral(".zel");
    options.flags = kNewPathFlags;
    for (;;) {
        const auto chosen = ui::ShowSave(options);
        if (!chosen) {
            Cancel = true;
            return;
        }
        const QString path = withZelExtension(*chosen);
        if (!isMasterPath(path)) {
            NewFullPath = path;
            return;
        }
        ShowMasterFileMessage(path, QStringLiteral("上書き保存することはできません。"));
    }
}

void frmMain::mnuFilePrint_Click()
{
    if (xlsx::availablePrinters().isEmpty()) {
        ui::MsgBox(QStringLiteral("プリンタが設定されていません。"), ui::vbOKOnly | ui::vbCritical);
        return;
    }
    frmInsatu::ShowModal(this);
    stsbarMain->setPanelText(QStringLiteral("Title"), m_bukkenData->BukkenName());
    modUtilityForm::SetBusyPointer(false);
}

void frmMain::mnuFileProperty_Click()
{
    bool accepted = false;
    {
        frmファイルのプロパティ dialog(this);
        modUtilityForm::PlaceDialog(&dialog, this);
        dialog.setMode(1);
        dialog.exec();
        accepted = dialog.ReturnValue();
    }
    if (accepted)
        stsbarMain->setPanelText(QStringLiteral("Title"), m_bukkenData->BukkenName());
    RefreshCaption();
}

void frmMain::mnuFileExit_Click()
{
    CommitPendingEdits();
    close();
}

void frmMain::mnuFileHistry_Click(int16_t Index)
{
    CommitPendingEdits();
    // The stored path, not the caption, which may be shortened.
    OpenFileByPath(clsINIFile().FileHistry(Index), true);
}

void frmMain::tbrToolbar_ButtonClick(const QString &Key)
{
    UpdateCommandStates(modPublic::kActiveCell, modPublic::kActiveCell, false);
    QAction *button = tbrButton(Key);
    if (!button || !button->isEnabled())
        return;
    tbrToolbar->repaint();
    using Handler = void (frmMain::*)();
    const struct
    {
        const char *key;
        Handler handler;
    } commands[] = {
        {"FileNew", &frmMain::mnuFileNew_Click},
        {"FileOpen", &frmMain::mnuFileOpen_Click},
        {"FileSave", &frmMain::mnuFileSave_Click},
        {"FilePrint", &frmMain::mnuFilePrint_Click},
        {"EditCut", &frmMain::mnuEditCut_Click},
        {"EditCopy", &frmMain::mnuEditCopy_Click},
        {"EditPaste", &frmMain::mnuEditPaste_Click},
        {"EditRowCopy", &frmMain::mnuEditRowCopy_Click},
        {"EditDelete", &frmMain::mnuEditDelete_Click},
        {"EditInsert", &frmMain::mnuEditInsert_Click},
        {"Edit一括変更", &frmMain::mnuEdit風量_サイズ_ダクト材質の一括変更_Click},
        {"Editデータのチェック", &frmMain::mnuEditデータのチェック_Click},
        {"ToolKeitouTouroku", &frmMain::mnuToolKeitouTouroku_Click},
        {"ToolAisomeZu", &frmMain::mnuToolAisomeZu_Click},
        {"ToolUserBuzaiSettei", &frmMain::mnuToolSettingUserMaterial_Click},
    };
    for (const auto &command : commands) {
        if (Key == QString::fromUtf8(command.key)) {
            (this->*command.handler)();
            return;
        }
    }
}

void frmMain::stsbarMain_PanelDblClick(const QString &Key)
{
    if (Key == QStringLiteral("Title") && mnuFileProperty->isEnabled())
        mnuFileProperty_Click();
}

void frmMain::OpenFromCommandLine()
{
    QString path = m_commandLine;
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    // The window has only just been shown, and reading a large project takes
    // a second or more: without a paint first, the window stood mapped but
    // blank all that time. It is painted, with the status text of the open,
    // before the file is read.
    const QFileInfo file(path);
    if (file.isFile()) {
        showFileStatus(file.fileName(), QStringLiteral(" を開いています..."));
        paintOnceShown();
    }
    OpenFileByPath(path, true);
    // An open refused before the file was read leaves no status text.
    if (!m_bukkenData->IsOpen())
        clearFileStatus();
}

void frmMain::paintOnceShown()
{
    QWindow *handle = windowHandle();
    if (!isVisible() || !handle)
        return;
    if (!handle->isExposed()) {
        // The window system maps the window and exposes it in events of its
        // own. They are handled here, and timers, but neither the user's
        // input nor a second start's hand-over, which would act on a window
        // that is still starting. A window that is never exposed (started
        // minimised) stops the wait after a while.
        QEventLoop wait;
        ExposeWatch watch(handle, [&wait] { wait.quit(); });
        QTimer::singleShot(kExposeWaitMilliseconds, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    }
    repaint();
}

void frmMain::OpenFileByPath(const QString &Path, bool Save)
{
    const QFileInfo file(Path);
    if (Path.isEmpty() || !file.isFile()) {
        ui::MsgBox(QStringLiteral("'") + Path + QStringLiteral("' が見つかりません。"),
                   ui::vbOKOnly | ui::vbCritical);
        return;
    }
    // The folder keeps its closing "/"; a relative path is taken from the
    // current folder, where the search found it.
    const QString fullPath = file.absoluteFilePath();
    const QString name = file.fileName();
    OpenProjectFile(fullPath.left(fullPath.size() - name.size()), name, Save);
}

void frmMain::OpenProjectFile(const QString &Folder, const QString &FileName, bool Save)
{
    if (isMasterPath(Folder + FileName)) {
        ShowMasterFileMessage(Folder + FileName, QStringLiteral("開くことはできません。"));
        return;
    }
    if (!closeDrawingEditor())
        return;
    modUtilityForm::SetBusyPointer(true);
    m_newBukkenData = std::make_unique<clsBukkenData>();
    connectDocument(m_newBukkenData.get());

    bool closeRefused = false;
    if (m_bukkenData->IsOpen()) {
        bool saved = false;
        {
            // The settings keys of the close are all written before the
            // open: the record of the deleted working database is cleared as
            // it is deleted (a record cleared only once the next project has
            // loaded could be taken by another window meanwhile, and then be
            // cleared under it), and a save's recent files go with one
            // rewrite of the settings file.
            const clsINIFile::WriteGroup settings;
            closeRefused = m_bukkenData->FileClose(Save, true, false, QString(), saved);
        }
        if (closeRefused)
            showIfDocumentLost();
    }
    if (!closeRefused) {
        const QString previousFolder = modPublic::DocumentFolder;
        modPublic::DocumentFolder = Folder;
        const bool failed = m_newBukkenData->FileOpen(FileName, true, QString());
        if (!failed) {
            m_bukkenData = std::move(m_newBukkenData);
            gBukkenData = m_bukkenData.get();
            RefreshCaption();
            RefreshAfterOpen(1);
        } else {
            // The previous project was closed above: the window shows none.
            modPublic::DocumentFolder = previousFolder;
            resetAfterFailedOpen();
        }
    }
    m_newBukkenData.reset();
    modUtilityForm::SetBusyPointer(false);
}

void frmMain::ShowMasterFileMessage(const QString &Path, const QString &Suffix)
{
    ui::MsgBox(Path + QStringLiteral("\r\nこのファイルはマスターデータファイルです。\r\n") + Suffix,
               ui::vbOKOnly | ui::vbExclamation);
}

void frmMain::resetAfterFailedOpen()
{
    setWindowTitle(modMain::AppTitle());
    HyoujiKeitouIndex = -1;
    cmbKeitou->clear();
    modPublic::SetControlEnabled(cmbKeitou, false);
    cmdMaeKeitou->setEnabled(false);
    cmdTugiKeitou->setEnabled(false);
    // Nothing of the closed project stays in the header: its system's
    // conditions, its total and its type.
    for (QLineEdit *box : {txtKeisanHouhou, txtOndo, txtMitsudo, txtDounendo, txtTeikouKei})
        box->clear();
    FitTeikouKeiBox();
    stsbarMain->setPanelText(QStringLiteral("EditType"), QString());
    // The grid looks as it does at start-up, when no project has been shown:
    // the closed project's units widened their columns, and its locks and
    // colours are no layout of a project that is not there.
    SetDesignedColumnWidths();
    if (!Hyouji_TaniMidasi(true)) {
        endProgram();
        return;
    }
    clsesKeitouMeisai->Clear();

    spread::Spread &grid = *ssKeitouMeisai;
    const bool redraw = grid.ReDraw();
    grid.setReDraw(false);
    grid.setBlockMode(true);
    grid.setCol(1);
    grid.setCol2(frmMainGrid::ColCount);
    grid.setRow(1);
    grid.setRow2(grid.MaxRows());
    grid.setAction(spread::Action::Clear);
    grid.setBlockMode(false);
    grid.setTopRow(1);
    grid.setLeftCol(1);
    grid.setShadowText(spread::SysColor::GrayText);
    grid.setOperationMode(spread::OperationMode::ReadOnly);
    grid.setEnabled(false);
    clsesKeitouMeisai->SetActiveCell(1, 1);
    grid.setReDraw(redraw);

    stsbarMain->setPanelText(QStringLiteral("Title"), QString());
    UpdateCommandStates(-1, -1, false);
}

void frmMain::RefreshAfterOpen(int16_t KeitouIndex)
{
    clsesKeitouMeisai->Clear();
    FillSystemCombo();
    SetDuctMaterialList();
    if (cmbKeitou->isEnabled()) {
        spread::Spread &grid = *ssKeitouMeisai;
        grid.setEnabled(true);
        if (grid.ShadowText() != spread::SysColor::ButtonText)
            grid.setShadowText(spread::SysColor::ButtonText);
        grid.setOperationMode(spread::OperationMode::Normal);
        grid.setSelectBlockOptions(spread::BlockOptions::Rows | spread::BlockOptions::Blocks);
        grid.setFocus();
        UpdateCommandStates(modPublic::kActiveCell, modPublic::kActiveCell, false);
    }
    if (KeitouIndex == 0)
        return;

    RefreshCaption();
    stsbarMain->setPanelText(QStringLiteral("EditType"), m_bukkenData->EditTypeID() == 1
                                                             ? QStringLiteral("アイソメ図タイプ")
                                                             : QStringLiteral("表タイプ"));
    stsbarMain->setPanelText(QStringLiteral("Title"), m_bukkenData->BukkenName());
    Hyouji_TaniMidasi(false);
    // Forces the selection below to redisplay even the same position.
    HyoujiKeitouIndex = -2;
    if (KeitouIndex <= cmbKeitou->count())
        cmbKeitou->setCurrentIndex(KeitouIndex - 1);
    cmbKeitou_Click();
}
