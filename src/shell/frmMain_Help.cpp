// The Help menu of the main window: the help's contents and keywords, the
// maker's home page and the about box.
#include "shell/frmMain.h"

#include "platform/win32/Shell.h"
#include "shell/frmAbout.h"
#include "shell/modHelp.h"

namespace {
// The maker's site. A reserved domain: it can never lead the user to a site
// run by somebody else.
const QString kHomePage = QStringLiteral("https://www.vorlan.example/");
} // namespace

void frmMain::mnuHelpFindTopic_Click()
{
    const int32_t own = modHelp::HelpContextID(this);
    modHelp::SetHelpContextID(this, 3);
    const modHelp::HelpTarget target = modHelp::HelpTargetOf(this);
    modHelp::ShowHelp(target.HelpContextID, target.windowClass);
    modHelp::SetHelpContextID(this, own);
}

void frmMain::mnuHelpHomepage_Click()
{
    win32::ShellOpenUrl(kHomePage);
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout about(this);
    about.exec();
}
