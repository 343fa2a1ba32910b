// The Help menu of the main window: the help file's contents, the maker's
// home page and the about box.
#include "shell/frmMain.h"

#include "platform/win32/Shell.h"
#include "shell/frmAbout.h"
#include "shell/modHelp.h"

namespace {
const QString kHomePage = QStringLiteral("https://www.vorlan.co.jp/");
}

void frmMain::mnuHelpFindTopic_Click()
{
    const int32_t own = modHelp::HelpContextID(this);
    modHelp::SetHelpContextID(this, 3);
    modHelp::ShowHelp(modHelp::HelpContextID(this));
    modHelp::SetHelpContextID(this, own);
}

void frmMain::mnuHelpHomepage_Click()
{
    win32::ShellOpenDocument(kHomePage);
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout about(this);
    about.exec();
}
