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
    // The contents and keyword topic, with this window's own class.
    modHelp::ShowHelp(3, QString::fromUtf8(metaObject()->className()));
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
