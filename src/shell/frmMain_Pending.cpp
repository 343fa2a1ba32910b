// Temporary bodies of procedures that are still being written in their own
// files; each is removed here when its real body lands.
#include "shell/frmMain.h"

#include "platform/spread/Spread.h"

#include <QComboBox>

// ---- Grid display, edit commit, keys, header fields ----
void frmMain::ZentaiKoushin() {}

void frmMain::FillSystemCombo() {}

void frmMain::SetDuctMaterialList() {}

void frmMain::Hyouji_TaniMidasi(bool FromMaster) {}

void frmMain::Hyouji_KeitouJouken(int32_t K) {}

void frmMain::CommitPendingEdits() {}

void frmMain::UpdateCommandStates(int32_t Col, int32_t Row, bool Editing) {}

void frmMain::pctMain_Resize()
{
    const int top = ssKeitouMeisai->y();
    ssKeitouMeisai->resize(pctMain->width(), std::max(0, pctMain->height() - top));
}

void frmMain::pctMain_GotFocus() {}

void frmMain::cmdMaeKeitou_Click() {}

void frmMain::cmdTugiKeitou_Click() {}

// ---- Edit and tool commands ----
void frmMain::mnuEdit_Click() {}

void frmMain::mnuEditCut_Click() {}

void frmMain::mnuEditCopy_Click() {}

void frmMain::mnuEditPaste_Click() {}

void frmMain::mnuEditRowCopy_Click() {}

void frmMain::mnuEditInsert_Click() {}

void frmMain::mnuEditDelete_Click() {}

void frmMain::mnuEditKyokubuTeikou_Click() {}

void frmMain::mnuEditCellEdit_Click() {}

void frmMain::mnuEdit風量_サイズ_ダクト材質の一括変更_Click() {}

void frmMain::mnuEditデータのチェック_Click() {}

void frmMain::mnuToolKeitouTouroku_Click() {}

void frmMain::mnuToolAisomeZu_Click() {}

void frmMain::mnuToolReCalc_Click() {}

void frmMain::mnuToolSettingUserMaterial_Click() {}

void frmMain::mnuToolオプション_Click() {}

void frmMain::cmbKeitou_Click() {}

void frmMain::cmbKeitou_GotFocus() {}

void frmMain::cmbKeitou_KeyDown(int16_t &KeyCode, int16_t Shift) {}

void frmMain::cmdMaeKeitou_GotFocus() {}

void frmMain::cmdTugiKeitou_GotFocus() {}
