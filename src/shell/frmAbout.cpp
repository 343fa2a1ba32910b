#include "shell/frmAbout.h"
#include "foundation/modStartup.h"
#include "platform/ui/WindowFrame.h"

#include "platform/ui/MsgBox.h"
#include "platform/win32/Files.h"
#include "shell/modHelp.h"
#include "shell/modMain.h"
#include "grid/modUtilityForm.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>

namespace {

constexpr int px(int twips)
{
    return twips / 15;
}

const QString kNoSystemInfo = QStringLiteral("現時点ではシステム情報を使用できません");

QPixmap sidePicture(int width, int height)
{
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    gradient.setColorAt(1, QColor(0x9D, 0xC3, 0xE6));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

} // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    ui::setFixedDialogFrame(this);
    setFixedSize(px(6000), px(4710));

    imgBack = new QLabel(this);
    imgBack->setGeometry(px(120), px(120), px(900), px(3450));
    imgBack->setPixmap(sidePicture(px(900), px(3450)));
    imgIcon = new QLabel(this);
    imgIcon->setGeometry(px(330), px(330), px(480), px(480));
    imgIcon->setPixmap(windowIcon().pixmap(px(480), px(480)));

    lblAppName = new QLabel(this);
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    lblAppName->setGeometry(px(1140), px(300), px(4635), px(495));
    lblAppName->setWordWrap(true);
    QFont titleFont = lblAppName->font();
    titleFont.setPointSizeF(11.25);
    titleFont.setBold(true);
    lblAppName->setFont(titleFont);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->move(px(1200), px(840));
    QFont versionFont = lblVersion->font();
    versionFont.setPointSize(9);
    versionFont.setBold(true);
    lblVersion->setFont(versionFont);

    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setGeometry(px(1200), px(2280), px(4635), px(1300));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // An etched separator: a shadow line with a highlight line under it.
    lin0 = new QFrame(this);
    lin0->setGeometry(px(120), px(3660), px(5880 - 120), 1);
    lin0->setStyleSheet(QStringLiteral("background-color: #808080;"));
    lin1 = new QFrame(this);
    lin1->setGeometry(px(120), px(3660) + 1, px(5880 - 120), 1);
    lin1->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(4200), px(3840), px(1635), px(315));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("システム情報(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(px(4200), px(4260), px(1635), px(315));
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    // Load.
    modHelp::SetHelpContextID(this, 50);
    modUtilityForm::CenterForm(this, parent, false);
    modUtilityForm::FitFormToScreen(this);
    SetAboutText();
}

QString frmAbout::VersionText(int32_t major, int32_t minor, int32_t revision)
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 4, 10, QLatin1Char('0'));
}

void frmAbout::SetAboutText()
{
    lblAppName->setText(modMain::AppTitle());
    lblVersion->setText(
        VersionText(modStartup::ProgramMajor(), modStartup::ProgramMinor(), modStartup::ProgramRevision()));
    lblVersion->adjustSize();
    lblDisclaimer->setText(QStringLiteral("ダクト抵抗計算プログラム\n"
                                          "このプログラムは著作権法および国際条約により保護されています。"));
}

void frmAbout::cmdOK_Click()
{
    accept();
}

void frmAbout::cmdSysInfo_Click()
{
    ShowSystemInfo();
}

bool frmAbout::ReadRegistryValue(win32::HKEY KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                                 QString &KeyVal)
{
    const auto value = win32::RegQueryValue(KeyRoot, KeyName, SubKeyRef);
    if (!value)
        return false;
    KeyVal.clear();
    if (win32::RegValue::isTextType(value->type)) {
        KeyVal = value->text.left(1024);
        const qsizetype nul = KeyVal.indexOf(QChar());
        if (nul >= 0)
            KeyVal.truncate(nul);
    }
    return true;
}

void frmAbout::ShowSystemInfo()
{
    QString command;
    if (!ReadRegistryValue(win32::HKEY_LOCAL_MACHINE,
                           QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                           QStringLiteral("PATH"), command)) {
        QString folder;
        if (!ReadRegistryValue(win32::HKEY_LOCAL_MACHINE,
                               QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                               QStringLiteral("MSINFO"), folder)) {
            ui::MsgBox(kNoSystemInfo, ui::vbOKOnly);
            return;
        }
        command = folder + QStringLiteral("/MSINFO32.EXE");
        if (!win32::FileExists(command)) {
            ui::MsgBox(kNoSystemInfo, ui::vbOKOnly);
            return;
        }
    }
    if (command.isEmpty() || !QProcess::startDetached(command, {}))
        ui::MsgBox(kNoSystemInfo, ui::vbOKOnly);
}
