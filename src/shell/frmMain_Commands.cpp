// The Edit and Tool commands of the main window (menus, pop-up menus and
// toolbar all run these handlers), the system selector with its previous and
// next buttons, the data check, the recalculation of all systems and the
// launchers of the Tool menu's dialogs.
#include "shell/frmMain.h"

#include "calc/modKeisan.h"
#include "dialogs/EditCommands.h"
#include "dialogs/frmKeitou.h"
#include "dialogs/frmKikiEdit.h"
#include "dialogs/OptionsDialog.h"
#include "drawing/editor/frmCanvasMain.h"
#include "fitting/InputPanel.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "fitting/modPublic_Saikeisan.h"
#include "foundation/modPublic.h"
#include "foundation/clsINIFile.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/Progress.h"
#include "platform/VbError.h"
#include "platform/spread/Spread.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"
#include "shell/BatchChangeDialog.h"
#include "shell/modHelp.h"
#include "grid/modUtilityForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t kActive = modPublic::kActiveCell;

// The hourglass pointer for a scope.
class BusyPointer
{
public:
    BusyPointer() { modUtilityForm::SetBusyPointer(true); }
    ~BusyPointer() { modUtilityForm::SetBusyPointer(false); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// Reports an error that stopped a long command, after the pointer, the
// status text and the progress bar were put back.
void reportStoppedCommand(const QString &what, const VbError &error)
{
    ui::MsgBox(what + QStringLiteral("中にエラーが発生しました。\r\n") + error.description(),
               ui::vbOKOnly | ui::vbCritical);
}

// Places a dialog of the main window: centred on it, its saved placement
// restored, pulled into the work area.
void placeDialog(QWidget *dialog, QWidget *owner)
{
    modUtilityForm::PlaceDialog(dialog, owner);
}

// The first row of the grid's selection, wherever its active row lies:
// rows picked upwards keep the active row at their end. Whole columns and
// the whole grid begin at row 1.
int32_t firstSelectedRow(const spread::Spread &grid)
{
    return std::max(1, grid.SelBlockRow());
}

} // namespace

// ---------------------------------------------------------------- selector

void frmMain::cmbKeitou_Click()
{
    const int16_t position = int16_t(cmbKeitou->currentIndex());
    if (position == HyoujiKeitouIndex)
        return;
    HyoujiKeitouIndex = position;
    BusyPointer busy;
    cmdMaeKeitou->setEnabled(position > 0);
    cmdTugiKeitou->setEnabled(position < cmbKeitou->count() - 1);
    ZentaiKoushin();
    Hyouji_KeitouJouken(position + 1);
    UpdateCommandStates(kActive, kActive);
    if (ssKeitouMeisai->isEnabled() && ssKeitouMeisai->isVisible())
        ssKeitouMeisai->setFocus();
    // A drawing-type system without rows is made in the isometric editor.
    if (position >= 0 && QApplication::activeWindow() == this && !modPublic::CanvasMainOpenFlg &&
        gBukkenData && gBukkenData->EditTypeID() == 1 && gBukkenData->MeisaiSuu(position + 1) == 0)
        mnuToolAisomeZu_Click();
}

void frmMain::ReselectKeitou(int16_t K)
{
    HyoujiKeitouIndex = -1;
    {
        const QSignalBlocker block(cmbKeitou);
        cmbKeitou->setCurrentIndex(K - 1);
    }
    cmbKeitou_Click();
}

void frmMain::cmbKeitou_GotFocus()
{
    UpdateCommandStates(kActive, kActive);
}

void frmMain::cmbKeitou_KeyDown(int16_t &KeyCode, int16_t Shift)
{
    if (KeyCode == 13) {
        KeyCode = 0;
        focusNextChild();
    }
}

void frmMain::cmdMaeKeitou_GotFocus()
{
    UpdateCommandStates(kActive, kActive);
}

void frmMain::cmdTugiKeitou_GotFocus()
{
    UpdateCommandStates(kActive, kActive);
}

// ---------------------------------------------------------------- Edit menu

void frmMain::mnuEdit_Click()
{
    UpdateCommandStates(kActive, kActive, ssKeitouMeisai->EditMode());
}

void frmMain::mnuEditCellEdit_Click()
{
    if (QApplication::focusWidget() == cmbKeitou) {
        txtKeitouName->setGeometry(cmbKeitou->geometry());
        txtKeitouName->setText(gBukkenData->KeitouMei(cmbKeitou->currentIndex() + 1));
        txtKeitouName->show();
        txtKeitouName->setFocus();
        cmbKeitou->hide();
    } else {
        clsesKeitouMeisai->Edit();
    }
}

void frmMain::mnuEditCopy_Click()
{
    CommitPendingEdits();
    clsesKeitouMeisai->Copy();
    UpdateCommandStates(kActive, kActive);
}

void frmMain::storeRowCommand(const QString &what, const std::function<void()> &command)
{
    StoreAllOrNothing(*gBukkenData, what, command, [this] { m_showStoredAfterError = true; });
}

// Whole rows are cut or deleted from the first selected row: the row that
// moves up into its place takes the marks of the row above it.
void frmMain::mnuEditCut_Click()
{
    CommitPendingEdits();
    storeRowCommand(QStringLiteral("切り取り"), [this] {
        if (clsesKeitouMeisai->SelType() != 0)
            DeleteMeisaiRows(true, firstSelectedRow(*ssKeitouMeisai), false);
        else
            clsesKeitouMeisai->Cut();
    });
}

void frmMain::mnuEditDelete_Click()
{
    storeRowCommand(QStringLiteral("削除"), [this] {
        if (clsesKeitouMeisai->SelType() != 0)
            DeleteMeisaiRows(false, firstSelectedRow(*ssKeitouMeisai), false);
        else
            clsesKeitouMeisai->Delete(false);
    });
}

void frmMain::mnuEditInsert_Click()
{
    // The rows of a drawing-type project are numbered by the drawing: an
    // inserted row would move every later row away from its object.
    if (gBukkenData->EditTypeID() == 1) {
        ui::Beep();
        return;
    }
    storeRowCommand(QStringLiteral("行挿入"), [this] {
        const int32_t r = ssKeitouMeisai->ActiveRow();
        if (!clsesKeitouMeisai->Insert())
            return;
        const int32_t K = cmbKeitou->currentIndex() + 1;
        UpdateCommandStates(kActive, kActive);
        Hyouji_Kukan(r);
        modKeisan::Keisan_TeikouKei(K);
        Hyouji_Meisai_TeikouKei();
    });
}

void frmMain::mnuEditPaste_Click()
{
    // What the paste has to say comes in one message, once it is stored.
    const ui::OneEntryMessage oneMessage;
    storeRowCommand(QStringLiteral("貼り付け"), [this] { pasteIntoGrid(); });
}

void frmMain::pasteIntoGrid()
{
    const int32_t K = cmbKeitou->currentIndex() + 1;
    clsEditSpread &es = *clsesKeitouMeisai;
    // Refused as the command's state says, however the command was reached
    // (a key, a button, a menu, or after the selection or the clipboard
    // changed).
    if (!SelectionTakesPaste()) {
        ui::Beep();
        return;
    }
    const bool ownRows = dialogs::PreparePaste(es);

    // Whole rows pasted over as many selected whole rows replace them. Only
    // the grid's own copy carries the rows' data: after the clipboard
    // changed, the paste writes foreign text and no row may go first.
    int32_t first = 0;
    int32_t last = 0;
    std::vector<QString> replaced;
    if (ownRows && es.SelType() == 1 && es.BufType() == 1) {
        first = ssKeitouMeisai->SelBlockRow();
        last = ssKeitouMeisai->SelBlockRow2();
        if (last - first + 1 == es.Count) {
            for (int32_t M = first; M <= last; ++M)
                replaced.push_back(gBukkenData->MeisaiUmu(K, M) ? gBukkenData->MeisaiToText(K, M)
                                                                : QString());
            gBukkenData->DeleteMeisai(K, first, last);
        } else {
            first = last = 0;
        }
    }

    const bool pasted = es.Paste();
    if (!pasted) {
        // The grid refused the paste: the project gets its rows back.
        if (!replaced.empty()) {
            for (int32_t M = first; M <= last; ++M)
                gBukkenData->InsertMeisai(K, M);
            for (int32_t M = first; M <= last; ++M)
                if (!replaced[size_t(M - first)].isEmpty())
                    gBukkenData->TextToMeisai(K, M, replaced[size_t(M - first)]);
        }
        return;
    }
    if (es.SelType() == 1) {
        const int32_t r = ssKeitouMeisai->ActiveRow();
        UpdateCommandStates(kActive, kActive);
        Kukan_Hikitugi(K, r);
        Hyouji_Kukan(r);
        modKeisan::Keisan_TeikouKei(K);
        Hyouji_Meisai_TeikouKei();
    }
    // A table-type project keeps its section columns open to typing.
    if (gBukkenData->EditTypeID() != 1 && modPublic::IsCellLocked(ssKeitouMeisai, 1, kActive)) {
        ssKeitouMeisai->setReDraw(false);
        ssKeitouMeisai->setBlockMode(true);
        ssKeitouMeisai->setCol(1);
        ssKeitouMeisai->setCol2(3);
        ssKeitouMeisai->setRow(-1);
        ssKeitouMeisai->setRow2(-1);
        ssKeitouMeisai->setLock(false);
        ssKeitouMeisai->setBackColor(0xFFFFFF);
        ssKeitouMeisai->setBlockMode(false);
        ssKeitouMeisai->setReDraw(true);
    }
}

void frmMain::mnuEditKyokubuTeikou_Click()
{
    const int32_t row = ssKeitouMeisai->ActiveRow();
    clsesKeitouMeisai->SetActiveCell(5, row);
    ssKeitouMeisai_DblClick(5, row);
}

void frmMain::mnuEditRowCopy_Click()
{
    int32_t col = 0;
    int32_t row = 0;
    int32_t col2 = 0;
    int32_t row2 = 0;
    if (!ssKeitouMeisai->GetSelection(0, col, row, col2, row2)) {
        row = row2 = ssKeitouMeisai->ActiveRow();
    }
    ssKeitouMeisai->SetSelection(-1, row, -1, row2);
    mnuEditCopy_Click();
}

void frmMain::mnuEdit風量_サイズ_ダクト材質の一括変更_Click()
{
    ssKeitouMeisai->setFocus();
    frm風量_サイズ_ダクト材質の一括変更 *dialog = nullptr;
    {
        BusyPointer busy;
        dialog = frm風量_サイズ_ダクト材質の一括変更::instance();
        placeDialog(dialog, this);
    }
    dialog->exec();
    frm風量_サイズ_ダクト材質の一括変更::unload();
}

void frmMain::mnuEditデータのチェック_Click()
{
    if (ui::MsgBox(QStringLiteral("データをチェックしますか?\r\n\n"),
                   ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) != ui::vbYes)
        return;
    const int32_t K = cmbKeitou->currentIndex() + 1;
    // The walk starts at the first row that exists, wherever it stands: a
    // system typed into the table may have gaps before its first row.
    int32_t first = 0;
    for (int32_t M = 1; M <= clsBukkenData::MaxMeisai && first == 0; ++M)
        if (gBukkenData->MeisaiUmu(K, M))
            first = M;

    int32_t faults = 0;
    if (first != 0) {
        modPublic::StatusMessage(QStringLiteral("データのチェックをしています..."), this, stsbarMain,
                                 prgMain);
        prgMain->setMin(0);
        prgMain->setMax(gBukkenData->MeisaiSuu(K));
        prgMain->setValue(0);
        prgMain->setVisible(true);

        frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
        dialog.SetMeisai(K, first, gBukkenData->KyokubuTeikouBangou(K, first), gBukkenData->EditTypeID() != 1,
                         QString());
        modUtilityForm::SetOwner(&dialog, this);
        modUtilityForm::CenterForm(&dialog, this, false);
        clsINIFile().LoadWindowPosition(&dialog, false);
        // The fault label goes under the buttons, and the dialog grows by it
        // (and by the lines of a long fault); both get their size back after.
        const int baseHeight = dialog.height();
        const int labelHeight = dialog.lblMessage->height();
        const auto restoreSize = [&] {
            dialog.lblMessage->resize(dialog.lblMessage->width(), labelHeight);
            dialog.setFixedHeight(baseHeight);
        };
        const QWidget *panel = dialog.pctKyokubuTeikouSettei;
        const int gap = 120 / 15;
        dialog.lblMessage->setGeometry(panel->x(), dialog.cmdClose->geometry().bottom() + 1 + gap,
                                       panel->width(), dialog.lblMessage->height());
        dialog.lblMessage->setVisible(true);
        const int extra = gap + dialog.lblMessage->height();
        dialog.setFixedHeight(dialog.height() + extra);
        modUtilityForm::FitFormToScreen(&dialog);

        try {
            dialog.setDataCheckMode(true);
            dialog.DataCheckMeisaiSuu = 0;
            dialog.cmdClose_Click();
        } catch (const VbError &error) {
            restoreSize();
            prgMain->setVisible(false);
            modPublic::StatusMessage(QString(), this, stsbarMain);
            reportStoppedCommand(QStringLiteral("データのチェック"), error);
            return;
        }
        faults = dialog.DataCheckMeisaiSuu;

        restoreSize();
        if (dialog.DataCheckMode() && !dialog.ReturnValue()) {
            // Stopped with 中止: the row the check stopped at becomes the
            // active row and stays selected, ready to be looked at.
            const int32_t stopped = dialog.MeisaiNum();
            clsesKeitouMeisai->SetActiveCell(5, stopped);
            ssKeitouMeisai->SetSelection(1, stopped, ssKeitouMeisai->MaxCols(), stopped);
        } else {
            clsesKeitouMeisai->SetActiveCell(5, ssKeitouMeisai->ActiveRow());
        }
        prgMain->setVisible(false);
        modPublic::StatusMessage(QString(), this, stsbarMain);
    }
    if (faults == 0)
        ui::MsgBox(QStringLiteral("データに問題点は見つかりませんでした。"),
                   ui::vbOKOnly | ui::vbInformation);
}

// ---------------------------------------------------------------- Tool menu

void frmMain::mnuToolReCalc_Click()
{
    if (ui::MsgBox(QStringLiteral("すべての系統を再計算します。よろしいですか?"),
                   ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) != ui::vbYes)
        return;
    BusyPointer busy;
    clsBukkenData &b = *gBukkenData;
    modPublic::StatusMessage(QStringLiteral("再計算中です..."), this, stsbarMain, prgMain);
    const int32_t systems = b.KeitouSuu();
    int32_t total = 1;
    for (int32_t K = 1; K <= systems; ++K)
        total += b.MeisaiSuu(K);
    prgMain->setMin(0);
    prgMain->setMax(total);
    prgMain->setValue(0);
    prgMain->setVisible(true);

    int32_t K = 0;
    int32_t M = 0;
    try {
        modPublic::SaikeisanPass pass(b);
        // The bar moves by what it can show, not by every row.
        ui::CoarseProgress steps(*prgMain);
        for (K = 1; K <= systems; ++K)
            modPublic::SaikeisanKeitou(K, &steps, M, true);
        K = 0;
        pass.Commit();
    } catch (const VbError &error) {
        prgMain->setVisible(false);
        modPublic::StatusMessage(QString(), this, stsbarMain);
        reportStoppedCommand(K == 0   ? QStringLiteral("再計算の結果の保存")
                             : M != 0 ? QStringLiteral("系統No.%1 明細行No.%2 の再計算").arg(K).arg(M)
                                      : QStringLiteral("系統No.%1 の再計算").arg(K),
                             error);
        ZentaiKoushin();
        // The grid shows what is stored again: a later error of another
        // command has no reason to reload the project.
        m_showStoredAfterError = false;
        return;
    }

    prgMain->setValue(prgMain->Max());
    prgMain->setVisible(false);
    modPublic::StatusMessage(QStringLiteral("再描画中です..."), this, stsbarMain);
    ssKeitouMeisai->setReDraw(false);
    const int32_t top = ssKeitouMeisai->TopRow();
    const int32_t active = ssKeitouMeisai->ActiveRow();
    ZentaiKoushin();
    ssKeitouMeisai->setTopRow(top);
    clsesKeitouMeisai->SetActiveCell(5, active);
    ssKeitouMeisai->setReDraw(true);
    modPublic::StatusMessage(QString(), this, stsbarMain);
}

void frmMain::ShowKikiEdit(QWidget *owner, int32_t SaibyougaKeitouBangou)
{
    // From the Tool menu the owner is the hidden fitting dialog, which stands
    // nowhere on the screen: the dialog then belongs to the main window.
    if ((!owner || !owner->isVisible()) && instance())
        owner = instance();
    frmKikiEdit dialog(owner);
    dialog.SaibyougaKeitouBangou = SaibyougaKeitouBangou;
    placeDialog(&dialog, owner);
    dialog.exec();
}

void frmMain::mnuToolSettingUserMaterial_Click()
{
    {
        BusyPointer busy;
        CommitPendingEdits();
        clsesKeitouMeisai->Clear();
        UpdateCommandStates(kActive, kActive);
    }
    frmKyokubuTeikouSettei::instance().ShowSyuruiMeiTouroku();
}

void frmMain::mnuToolオプション_Click()
{
    std::unique_ptr<QDialog> dialog;
    {
        BusyPointer busy;
        CommitPendingEdits();
        clsesKeitouMeisai->Clear();
        UpdateCommandStates(kActive, kActive);
        dialog = std::make_unique<frmオプション>(this);
        placeDialog(dialog.get(), this);
    }
    dialog->exec();
}

void frmMain::mnuToolAisomeZu_Click()
{
    BusyPointer busy;
    CommitPendingEdits();
    HyoujiKeitouIndex = -1;
    setEnabled(false);
    // The editor shows itself modeless for the selected system; closing it
    // enables this window again and hands the system back (KeitouReturned).
    QWidget *editor = frmCanvasMain::Load(this, true);
    if (!editor) {
        setEnabled(true);
        return;
    }
    editor->show();
}

void frmMain::mnuToolKeitouTouroku_Click()
{
    int32_t p = 0;
    {
        BusyPointer busy;
        CommitPendingEdits();
        p = cmbKeitou->currentIndex();
        auto dialog = std::make_unique<frmKeitou>(this);
        placeDialog(dialog.get(), this);
        modUtilityForm::SetBusyPointer(false);
        dialog->exec();
    }
    RefreshAfterOpen(0);
    if (p < 0)
        p = 0;
    if (p >= cmbKeitou->count())
        p = cmbKeitou->count() - 1;
    HyoujiKeitouIndex = -2;
    if (p >= 0)
        cmbKeitou->setCurrentIndex(p);
    // A selection made by code raises no Click of its own.
    cmbKeitou_Click();
}
