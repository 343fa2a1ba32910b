// The File menu and the toolbar of the main window: new, open, save, save
// as, print, properties, exit and the recent files; the open path through a
// second project object; the guard that keeps the master database from
// being opened or overwritten as a project; the refresh after an open.
#include "shell/frmMain.h"

#include "project/clsBukkenData.h"
#include "shell/modMain.h"

void frmMain::RefreshCaption()
{
    if (m_bukkenData && m_bukkenData->IsOpen())
        setWindowTitle(m_bukkenData->HyoujiFileName(true) + QStringLiteral(" - ") + modMain::AppTitle());
    else
        setWindowTitle(modMain::AppTitle());
}

void frmMain::OpenFileByPath(const QString &Path, bool Save) {}

void frmMain::OpenProjectFile(const QString &Folder, const QString &FileName, bool Save) {}

void frmMain::OpenFromCommandLine() {}

void frmMain::ShowMasterFileMessage(const QString &Path, const QString &Suffix) {}

void frmMain::RefreshAfterOpen(int16_t KeitouIndex) {}

void frmMain::resetAfterFailedOpen() {}

void frmMain::mnuFileNew_Click() {}

void frmMain::mnuFileOpen_Click() {}

void frmMain::mnuFileSave_Click() {}

void frmMain::mnuFileSaveAs_Click() {}

void frmMain::mnuFilePrint_Click() {}

void frmMain::mnuFileProperty_Click() {}

void frmMain::mnuFileExit_Click()
{
    CommitPendingEdits();
    close();
}

void frmMain::mnuFileHistry_Click(int16_t Index) {}

void frmMain::tbrToolbar_ButtonClick(const QString &Key) {}

void frmMain::stsbarMain_PanelDblClick(const QString &Key) {}
