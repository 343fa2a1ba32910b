// The main window's answers to the project object's events: the status
// texts while a file is opened or saved, the recent-file list, and the
// settings record that names the open project and its working database.
#include "shell/frmMain.h"

#include "foundation/WorkingCopyRecords.h"
#include "foundation/clsINIFile.h"
#include "foundation/modStartup.h"
#include "grid/modPublic_Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "shell/modMain.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTimer>

namespace {

constexpr int kTwipsPerPixel = 15;

float textWidth(const QWidget *frm, const QString &text)
{
    return static_cast<float>(QFontMetrics(frm->font()).horizontalAdvance(text) * kTwipsPerPixel);
}

} // namespace

void frmMain::showFileStatus(const QString &FileName, const QString &Suffix)
{
    const float available =
        static_cast<float>(stsbarMain->panelRect(QStringLiteral("Message")).width() * kTwipsPerPixel) -
        textWidth(this, Suffix) - static_cast<float>(prgMain->width() * kTwipsPerPixel) - 180;
    modPublic::StatusMessage(GetAbridgePathName(FileName, this, available) + Suffix, this, stsbarMain,
                             prgMain);
    prgMain->show();
    prgMain->setValue(prgMain->minimum());
}

void frmMain::clearFileStatus()
{
    prgMain->hide();
    modPublic::StatusMessage(QString(), this, stsbarMain);
}

// Several windows of the program may run at a time, each recording its own
// working database (WorkingCopyRecords). A window keeps the record it took
// while that record is free; when it is not (another window took it
// meanwhile, or the window's earlier working database was not deleted), the
// window takes the first free one, so that what is recorded there stays for
// its window or for a later start to offer.
void frmMain::BukkenData_CreateTempFile(const QString &DocumentTempFileName)
{
    const WorkingCopyRecords::Picked picked =
        WorkingCopyRecords().Pick(DocumentTempFileName, m_workingDatabaseRecord);
    m_workingDatabaseRecord = picked.record;
    m_workingDatabasePath = DocumentTempFileName;
    // A settings folder that cannot be written was told of at the start.
    if (picked.stored || m_toldRecordNotStored || modStartup::SettingsNotKept)
        return;
    // Once for the window: every later working database meets the same
    // settings file. Told when the operation that made the working database
    // has ended, so that the message does not stop it half-way.
    m_toldRecordNotStored = true;
    const QString reason = clsINIFile::NotWrittenReason(modMain::AppTitle());
    QTimer::singleShot(0, this, [path = DocumentTempFileName, reason] {
        ui::MsgBox(QStringLiteral("設定ファイル '") + clsINIFile().IniFilePath() + reason +
                       QStringLiteral("、作業中のデータを保持するテンポラリファイルの場所を"
                                      "記録できません。\r\n") +
                       modMain::AppTitle() +
                       QStringLiteral("が異常終了した場合、次回の起動時には、そのときのワークフォルダにある"
                                      "テンポラリファイルだけを確認します。\r\n\r\nテンポラリファイル: ") +
                       path,
                   ui::vbOKOnly | ui::vbExclamation);
    });
}

void frmMain::BukkenData_KillTempFile()
{
    // Only this window's own record, and only while it names this window's
    // working database: the others name working databases of other windows,
    // or ones left for recovery.
    WorkingCopyRecords().Forget(m_workingDatabaseRecord, m_workingDatabasePath);
    m_workingDatabasePath.clear();
}

void frmMain::BukkenData_BeforeOpen(const QString &FileName)
{
    showFileStatus(FileName, QStringLiteral(" を開いています..."));
}

void frmMain::BukkenData_AfterOpen(const QString &FullPath)
{
    const clsINIFile::WriteGroup settings;
    AddFileHistory(FullPath);
    const clsINIFile ini;
    WorkingCopyRecords().SetProject(m_workingDatabaseRecord, m_workingDatabasePath, FullPath);
    const QString name = QFileInfo(FullPath).fileName();
    ini.setDocumentFileFolder(FullPath.left(FullPath.size() - name.size()));
    clearFileStatus();
}

void frmMain::BukkenData_OpenError()
{
    clearFileStatus();
}

void frmMain::BukkenData_BeforeUpdate(const QString &FileName)
{
    showFileStatus(FileName, QStringLiteral(" を保存しています..."));
}

void frmMain::BukkenData_AfterUpdate(const QString &FullPath)
{
    BukkenData_AfterOpen(FullPath);
}

void frmMain::BukkenData_UpdateError()
{
    clearFileStatus();
}

void frmMain::BukkenData_CloseFile()
{
    WorkingCopyRecords().SetProject(m_workingDatabaseRecord, m_workingDatabasePath, QString());
}

void frmMain::AddFileHistory(const QString &Path)
{
    const clsINIFile ini;
    // Entry j takes over entry j - 1: its shortened path (not shortened
    // again), its visibility and its stored path.
    auto takeOver = [&](int16_t j) {
        mnuFileHistry[j]->setText(QStringLiteral("&%1 ").arg(j) + mnuFileHistry[j - 1]->text().mid(3));
        mnuFileHistry[j]->setVisible(mnuFileHistry[j - 1]->isVisible());
        ini.setFileHistry(j, ini.FileHistry(j - 1));
    };
    auto setFirst = [&] {
        mnuFileHistry[1]->setText(FileHistoryCaption(1, Path));
        ini.setFileHistry(1, Path);
    };

    for (int16_t i = 2; i <= 5; ++i) {
        if (Path == ini.FileHistry(i)) {
            for (int16_t j = i; j >= 2; --j)
                takeOver(j);
            setFirst();
            return;
        }
    }
    if (Path == ini.FileHistry(1))
        return;
    for (int16_t j = 5; j >= 2; --j)
        takeOver(j);
    setFirst();
    mnuFileHistry[1]->setVisible(true);
    mnuFileSep3->setVisible(true);
}

QString frmMain::FileHistoryCaption(int16_t Index, const QString &Path) const
{
    // A menu takes "&" as the mark of the access key that follows: an "&"
    // of the path is doubled to be shown as it is.
    return QStringLiteral("&%1 ").arg(Index) +
           GetAbridgePathName(Path, this, 4000).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString frmMain::GetAbridgePathName(const QString &PathName, const QWidget *frm, float MaxTextWidth)
{
    auto fits = [&](const QString &text) { return textWidth(frm, text) <= MaxTextWidth; };
    if (fits(PathName))
        return PathName;

    // Drive: a drive letter with its colon, or the server and share of a
    // network path; paths of this system have none.
    QString drive;
    if (PathName.size() >= 2 && PathName[1] == QLatin1Char(':') && PathName[0].isLetter()) {
        drive = PathName.left(2);
    } else if (PathName.startsWith(QStringLiteral("\\\\")) || PathName.startsWith(QStringLiteral("//"))) {
        int separators = 0;
        qsizetype end = 2;
        for (; end < PathName.size(); ++end) {
            if (PathName[end] == QLatin1Char('\\') || PathName[end] == QLatin1Char('/')) {
                if (++separators == 2)
                    break;
            }
        }
        drive = PathName.left(end);
    }
    const QString rest = PathName.mid(drive.size());
    const qsizetype lastSeparator =
        std::max(rest.lastIndexOf(QLatin1Char('/')), rest.lastIndexOf(QLatin1Char('\\')));
    const QString parent = rest.left(lastSeparator + 1);
    const QString name = rest.mid(lastSeparator + 1);
    const QChar separator = lastSeparator >= 0 ? rest[lastSeparator] : QLatin1Char('/');
    const QString folder = parent.size() < 2 ? parent : separator + QStringLiteral("...") + separator;
    if (!fits(drive))
        drive.clear();

    const QString candidate = drive + folder + name;
    if (fits(candidate))
        return candidate;

    QString base = name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        base = name.left(dot);
        extension = name.mid(dot + 1);
        if (extension.size() > 5) {
            base += extension;
            extension.clear();
        }
    }
    if (base.isEmpty())
        return candidate;
    QString shortened;
    for (qsizetype n = base.size(); n >= 1; --n) {
        shortened = drive + folder + base.left(n) + QStringLiteral("...") + extension;
        if (fits(shortened))
            return shortened;
    }
    return shortened;
}
