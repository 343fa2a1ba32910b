// The output pipeline of the print dialog: a working copy of the template in
// the output runs' temporary folder, filled by the chosen print items, given
// the page settings and handed to the workbook's output step (print,
// preview, save, or save and print), with the progress window, every failure
// reported and every file of the run removed at its end.
#include "output/frmInsatu.h"

#include "foundation/clsRegistry.h"
#include "foundation/clsTemporaryFiles.h"
#include "foundation/modPublic.h"
#include "grid/modUtilityForm.h"
#include "output/OutputFile.h"
#include "output/OutputRunFiles.h"
#include "output/PrintPreviewRun.h"
#include "output/frmPrinting.h"
#include "platform/VbError.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MsgBox.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

void showRunError(const VbError &error, const QString &place)
{
    ui::MsgBox(error.description() + QStringLiteral(" (") + QString::number(error.number())
                   + QStringLiteral(")\n\n発生場所: ") + place,
               ui::vbOKOnly | ui::vbCritical);
}

// Copies the finished working copy to the file the user chose, which may
// exist (the save dialog asked before it is replaced): whole or not at all.
void copyToDestination(const QString &workCopy, const QString &destination)
{
    const int in = ::open(QFile::encodeName(workCopy).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        win32::SetLastErrorFromErrno(errno);
        const VbError reason = win32::LastErrorAsVbError();
        throw VbError(reason.number(), QStringLiteral("'%1' を '%2' にコピーできません。\n(%3)")
                                           .arg(workCopy, destination, reason.description()));
    }
    const auto closeIn = qScopeGuard([in] { ::close(in); });
    OutputFile::Write(destination, [in](int out) { return win32::CopyBetween(in, out, false); });
}

// Copies the template into the working copy, the file made for it (its
// owner's alone), through a descriptor of that file: the copy never gets
// the template's permissions, not even for a moment.
void copyIntoWorkCopy(const QString &source, const QString &workCopy)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1
                           : ::open(QFile::encodeName(workCopy).constData(),
                                    O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (out < 0)
        win32::SetLastErrorFromErrno(errno);
    // A working copy lost with the machine is made again by the next run.
    const bool copied = out >= 0 && win32::CopyBetween(in, out, false);
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    if (!copied) {
        const VbError reason = win32::LastErrorAsVbError();
        throw VbError(reason.number(), QStringLiteral("'%1' を '%2' にコピーできません。\n(%3)")
                                           .arg(source, workCopy, reason.description()));
    }
}

QString baseNameOf(const QString &displayName)
{
    return QFileInfo(displayName).completeBaseName();
}

} // namespace

// ---- buttons -------------------------------------------------------------------

void frmInsatu::cmdPrint_Click()
{
    runOutput(1);
}

void frmInsatu::cmdExcelOut_Click()
{
    runOutput(2);
}

void frmInsatu::cmdPrintAndExcelOut_Click()
{
    runOutput(3);
}

void frmInsatu::cmdPreview_Click()
{
    runOutput(4);
}

void frmInsatu::runOutput(int32_t mode)
{
    // The items read the cover texts, the date and the margins from the
    // project. No output is made with settings the project does not keep:
    // when the disk refuses them, the box says they were not stored, and the
    // dialog stays open with what the user chose, to try again or to close.
    if (!storeSettings(false))
        return;
    QString destination;
    if (mode == 2 || mode == 3) {
        destination = GetOutputPath();
        if (destination.isEmpty())
            return;
    }
    const QString templatePath = GetTemplatePath();
    if (templatePath.isEmpty())
        return;
    const bool result = PrintAndExcelOut(mode, templatePath, destination);
    if (result && !destination.isEmpty())
        LastOutputFolder = QFileInfo(destination).absolutePath() + QLatin1Char('/');
    // After an item failed the file is kept, but not offered as a finished
    // output.
    if ((mode == 2 || mode == 3) && result && !m_itemFailed
        && ui::MsgBox(QStringLiteral("出力したExcelファイルを表示しますか?"), ui::vbYesNo | ui::vbInformation)
               == ui::vbYes)
        OpenDocument(destination);
    if (mode == 4) {
        m_reshow = true;
        return;
    }
    Unload();
}

// ---- paths -----------------------------------------------------------------------

QString frmInsatu::ShowSaveDialog()
{
    ui::FileDialogOptions options;
    options.title = QStringLiteral("Excelファイルの保存");
    options.fileName = baseNameOf(gBukkenData->HyoujiFileName(false)) + QStringLiteral(" 抵抗計算書");
    options.defaultExt = QStringLiteral(".xlsx");
    options.initialFolder = modPublic::DocumentFolder;
    options.filter = QApplication::applicationName() + QStringLiteral("ファイル (*.xlsx)|*.xlsx");
    options.filterIndex = 0;
    options.flags = ui::cdlOFNOverwritePrompt | ui::cdlOFNHideReadOnly | ui::cdlOFNPathMustExist;
    return ui::ShowSave(options).value_or(QString());
}

QString frmInsatu::GetOutputPath()
{
    const QString path = ShowSaveDialog();
    if (path.isEmpty() || !QFile::exists(path) || IsFileFree(path))
        return path;
    ui::MsgBox(QStringLiteral("'") + path + QStringLiteral("' は既に開いていますので出力できません。"),
               ui::vbOKOnly | ui::vbExclamation);
    return {};
}

QString frmInsatu::GetTemplatePath()
{
    const QString folder = TemplateFolder.isEmpty() ? win32::ProgramFolder() : TemplateFolder;
    const QString path = clsRegistry::AddBackslash(folder) + TemplateFileName;
    if (!QFile::exists(path)) {
        ui::MsgBox(QStringLiteral("'") + path + QStringLiteral("' が存在しません。\n\nファイルを確認して下さい。"),
                   ui::vbOKOnly | ui::vbExclamation);
        return {};
    }
    if (!IsFileFree(path)) {
        ui::MsgBox(QStringLiteral("'") + path + QStringLiteral("' は既に開いていますので出力できません。"),
                   ui::vbOKOnly | ui::vbExclamation);
        return {};
    }
    return path;
}

QString frmInsatu::GetWorkCopyName()
{
    return OutputRunFiles::Folder() + baseNameOf(gBukkenData->HyoujiFileName(false)) +
           QStringLiteral(" 抵抗計算書.xlsx");
}

QString frmInsatu::PdfSuggestion()
{
    const QString folder = LastOutputFolder.isEmpty() ? modPublic::DocumentFolder : LastOutputFolder;
    return clsRegistry::AddBackslash(folder) + baseNameOf(gBukkenData->HyoujiFileName(false)) + QStringLiteral(".pdf");
}

void frmInsatu::OpenDocument(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = win32::ShellOpenDocument(path);
    QApplication::restoreOverrideCursor();
    // Without a program for the file type the shell does nothing visible;
    // the user is told where the file is, to open it some other way.
    if (!opened)
        ui::MsgBox(QStringLiteral("'") + QFileInfo(path).fileName()
                       + QStringLiteral("' を開くプログラムが見つかりませんでした。\n\nファイルは次の場所に保存されています。\n")
                       + QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
                   ui::vbOKOnly | ui::vbExclamation);
}

// ---- the run ---------------------------------------------------------------------

void frmInsatu::SetPrintItems(clsPrintItems &items)
{
    items.Clear();
    const int32_t kinds[4] = {PrintItemKind表紙, PrintItemKind抵抗計算書, PrintItemKind系統図, PrintItemKind入力チェック};
    for (int i = 0; i < 4; ++i)
        if (chkPrintItem[size_t(i)]->isChecked())
            items.Add(kinds[i]);
}

void frmInsatu::SetPageSettings(clsPelmoExBook &book)
{
    for (clsPelmoExBookSheet *sheet : book.Sheets()->ItemEnum())
        SetPageSettings(*sheet);
}

void frmInsatu::SetPageSettings(clsPelmoExBookSheet &sheet)
{
    clsBukkenData &b = *gBukkenData;
    if (chkBukkenNameOutput->isChecked() && sheet.Name() != u"表紙")
        sheet.SetHeader(2, QStringLiteral("&08 ") + b.BukkenName());
    sheet.SetMargin(0, b.Margin(3));
    sheet.SetMargin(1, b.Margin(4));
    sheet.SetMargin(2, b.Margin(1));
    sheet.SetMargin(3, b.Margin(2));
}

bool frmInsatu::PreviewWhileWriting()
{
    if (!mPrintItems->Start(*mExBook))
        return false;
    PrintPreviewRun run(*mPrintItems, *mExBook, [this](clsPelmoExBookSheet &sheet) { SetPageSettings(sheet); });
    return run.Run(CurrentPrinter(), m_owner, m_printing);
}

bool frmInsatu::PrintAndExcelOut(int32_t mode, const QString &templatePath, QString destination)
{
    if (mode == 1 || mode == 4)
        destination.clear();
    const bool save = mode == 2 || mode == 3, print = mode == 1 || mode == 3, preview = mode == 4;
    bool result = false;
    m_itemFailed = false;
    mExBook.reset();
    std::unique_ptr<clsTemporaryFiles> files;
    clsTemporaryFile *workCopy = nullptr;
    try {
        hide();
        if (m_owner) {
            m_owner->show();
            m_owner->raise();
        }
        m_printing = new frmPrinting(m_owner);
        m_printing->setAttribute(Qt::WA_DeleteOnClose, false);
        m_printing->SetPrintTitle(QStringLiteral("処理中..."));
        m_printing->SetPrintPage(QString());
        modUtilityForm::CenterForm(m_printing, nullptr, true);
        m_printing->show();
        m_printing->repaint();

        if (!m_printing->CancelFlg()) {
            files = std::make_unique<clsTemporaryFiles>();
            OutputRunFiles::Init(*files, AppRegistry.get());
            mExBook = std::make_unique<clsPelmoExBook>();
            mExBook->Init(&xlscGeneral, files.get());
            mPrintItems = std::make_unique<clsPrintItems>();
            mPrintItems->Init(gBukkenData, SelectedSystems());
            connect(mPrintItems.get(), &clsPrintItems::CancelStatus, this, [this](bool &cancel) {
                if (!m_printing)
                    return;
                QApplication::processEvents();
                cancel = m_printing->CancelFlg();
            });
            connect(mPrintItems.get(), &clsPrintItems::ProgressStart, this, [this](const QString &title, int32_t) {
                if (!m_printing)
                    return;
                m_printing->SetPrintTitle(title);
                m_printing->SetPrintPage(QString());
            });
            connect(mPrintItems.get(), &clsPrintItems::Progress, this, [this](const QString &message, int32_t) {
                if (m_printing)
                    m_printing->SetPrintPage(message);
            });

            workCopy = files->Add(QString(), GetWorkCopyName(), QString(), 0);
            copyIntoWorkCopy(templatePath, workCopy->Name());
            if (!mExBook->OpenBook(workCopy->Name())) {
                // The working copy is the template's copy: a copy that is no
                // workbook is the template's fault, which the user can mend.
                if (mExBook->OpenError() == VbErr::BadFileFormat)
                    ui::MsgBox(QStringLiteral("'") + templatePath
                                   + QStringLiteral("' はExcelブック(.xlsx)ではないか、壊れているため読み込めません。"
                                                    "\n\nファイルを確認して下さい。"),
                               ui::vbOKOnly | ui::vbCritical);
                else
                    ui::MsgBox(QStringLiteral("'") + workCopy->Name() + QStringLiteral("' が開けませんでした。"),
                               ui::vbOKOnly | ui::vbCritical);
            } else {
                SetPrintItems(*mPrintItems);
                Q_EMIT RunStarted();
                if (preview) {
                    result = PreviewWhileWriting();
                } else if (mPrintItems->SetData(*mExBook)) {
                    m_itemFailed = mPrintItems->FailedCount() > 0;
                    SetPageSettings(*mExBook);
                    mExBook->setPdfSuggestion(PdfSuggestion());
                    result = mExBook->OutputBook(CurrentPrinter(), save, print, preview);
                    if (!mExBook->SavedPdf().isEmpty())
                        LastOutputFolder = QFileInfo(mExBook->SavedPdf()).absolutePath() + QLatin1Char('/');
                }
                mExBook->CloseBook();
                if (result && !destination.isEmpty())
                    copyToDestination(workCopy->Name(), destination);
            }
        }
    } catch (const VbError &error) {
        showRunError(error, QStringLiteral("frm印刷.PrintAndExcelOut(1)"));
        result = false;
    }
    try {
        cleanUp(files, workCopy);
    } catch (const VbError &error) {
        showRunError(error, QStringLiteral("frm印刷.PrintAndExcelOut(2)"));
        result = false;
    }
    return result;
}

void frmInsatu::cleanUp(std::unique_ptr<clsTemporaryFiles> &files, clsTemporaryFile *&workCopy)
{
    if (m_printing) {
        delete m_printing.data();
        m_printing = nullptr;
    }
    if (workCopy && files) {
        files->Remove(workCopy->Key());
        workCopy = nullptr;
    }
    if (files) {
        files->Term();
        files.reset();
    }
    if (mExBook) {
        mExBook->Term();
        mExBook.reset();
    }
}
