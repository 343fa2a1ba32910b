// The print dialog over a project of the print tests, with the shell's
// "open" caught, as its tests and the window tests use it. No print queue is
// there unless a test starts one: the printer list holds "PDF に保存" alone.
#pragma once

#include "PrintProject.h"

#include "common/GridUser.h"

#include "output/OutputRunFiles.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/win32/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>

namespace outputtest {

class PrintDialog : public PrintProject, public gridtest::GridUser
{
protected:
    std::unique_ptr<frmInsatu> form;
    QString destination;
    QStringList opened;

    void SetUp() override
    {
        PrintProject::SetUp();
        destination = modPublic::DocumentFolder + QStringLiteral("出力.xlsx");
        win32::setShellOpenHook([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        form.reset();
        win32::setShellOpenHook(nullptr);
        PrintProject::TearDown();
    }
    void openDialog()
    {
        form = std::make_unique<frmInsatu>();
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        grid = form->ss系統リスト;
    }
    void makeSystems(int32_t count, int32_t rowsEach = 3)
    {
        for (int32_t K = 1; K <= count; ++K)
            makeSystem(K, QStringLiteral("系統%1").arg(K), rows(rowsEach));
    }
    // The typical request: six systems, the second long enough for two
    // pages of calculation sheet.
    void makeTypicalRequest()
    {
        for (int32_t K = 1; K <= 6; ++K)
            makeSystem(K, QStringLiteral("系統%1").arg(K), rows(K == 2 ? 30 : 4));
    }
    // Opens the dialog, selects every item and system and chooses the
    // printer, as the user does before an output.
    void openDialogForEverything(const QString &printer)
    {
        openDialog();
        form->cmdPrintItemAllSelect_Click();
        const int index = form->cboPrinter->findText(printer);
        ASSERT_GE(index, 0) << printer.toStdString();
        form->cboPrinter->setCurrentIndex(index);
    }
    // The program's own PDF of every item and system: 印刷 on the PDF
    // printer, which asks for the file.
    void printOwnPdf(const QString &path)
    {
        openDialogForEverything(xlsx::pdfPrinterName());
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(path));
        form->cmdPrint->click();
        ASSERT_TRUE(QFile::exists(path));
    }
    static QStringList sheetsOf(const QString &path)
    {
        QStringList names;
        for (const xlsx::Sheet &s : xlsx::readWorkbook(path).sheets)
            names << s.name;
        return names;
    }
    // The project's display name without its extension.
    QString workName() const { return QFileInfo(b->HyoujiFileName(false)).completeBaseName(); }
    static QStringList runFilesLeft()
    {
        return QDir(OutputRunFiles::Folder()).entryList(QDir::Files);
    }
    // Types the text into a cell of the list as the user would.
    void typeIntoList(int32_t col, int32_t row, const QString &text)
    {
        clickCell(col, row);
        type(text);
        key(Qt::Key_Return);
    }
};

} // namespace outputtest
