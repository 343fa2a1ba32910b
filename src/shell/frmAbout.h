// The about box: the program's title, version and legal notice, and a button
// that starts the system information program when one is registered.
#pragma once

#include "platform/win32/Registry.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *imgBack = nullptr;
    QLabel *imgIcon = nullptr;
    QLabel *lblAppName = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QFrame *lin0 = nullptr;
    QFrame *lin1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;

    void SetAboutText();
    void ShowSystemInfo();

    // "Version " and the version as major.minor("00").revision("0000").
    static QString VersionText(int32_t major, int32_t minor, int32_t revision);
    // A value of a key; true when found. A value that is not text counts as
    // found with an empty text, so that starting it fails.
    static bool ReadRegistryValue(win32::HKEY KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                                  QString &KeyVal);

    void cmdOK_Click();
    void cmdSysInfo_Click();
};
