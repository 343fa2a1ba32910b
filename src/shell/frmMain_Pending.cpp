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
void frmMain::mnuEditCut_Click() {}

void frmMain::mnuEditDelete_Click() {}

void frmMain::mnuEditInsert_Click() {}

void frmMain::mnuEditPaste_Click() {}

void frmMain::mnuEditKyokubuTeikou_Click() {}
