// Temporary bodies of procedures that are still being written in their own
// files; each is removed here when its real body lands.
#include "shell/frmMain.h"

#include "platform/spread/Spread.h"

#include <QComboBox>

// ---- Edit and tool commands ----
void frmMain::mnuEditCut_Click() {}

void frmMain::mnuEditDelete_Click() {}

void frmMain::mnuEditInsert_Click() {}

void frmMain::mnuEditPaste_Click() {}

void frmMain::mnuEditKyokubuTeikou_Click() {}
