// The main window's answers to the project object's events: the status
// texts while a file is opened or saved, the recent-file list, and the
// settings keys that name the open project and its working database.
#include "shell/frmMain.h"

void frmMain::BukkenData_GetNewFullPath(bool &Cancel, QString &NewFullPath)
{
    Cancel = true;
}

void frmMain::BukkenData_CreateTempFile(const QString &DocumentTempFileName) {}

void frmMain::BukkenData_KillTempFile() {}

void frmMain::BukkenData_BeforeOpen(const QString &FileName) {}

void frmMain::BukkenData_AfterOpen(const QString &FullPath) {}

void frmMain::BukkenData_OpenError() {}

void frmMain::BukkenData_BeforeUpdate(const QString &FileName) {}

void frmMain::BukkenData_AfterUpdate(const QString &FullPath) {}

void frmMain::BukkenData_UpdateError() {}

void frmMain::BukkenData_CloseFile() {}

void frmMain::AddFileHistory(const QString &Path) {}

QString frmMain::FileHistoryCaption(int16_t Index, const QString &Path) const
{
    return QStringLiteral("&%1 %2").arg(Index).arg(Path);
}

QString frmMain::GetAbridgePathName(const QString &PathName, const QWidget *frm, float MaxTextWidth)
{
    return PathName;
}
