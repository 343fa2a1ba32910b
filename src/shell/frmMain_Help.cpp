// The Help menu of the main window.
#include "shell/frmMain.h"

void frmMain::mnuHelpFindTopic_Click() {}

void frmMain::mnuHelpHomepage_Click() {}

void frmMain::mnuHelpAbout_Click() {}
