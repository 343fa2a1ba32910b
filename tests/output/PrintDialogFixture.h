// The print dialog over a project of the print tests, with a PDF printer as
// the only printer and the shell's "open" caught, as its tests and the
// window tests use it.
#pragma once

#include "PrintProject.h"

#include "common/GridUser.h"

#include "output/OutputRunFiles.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/win32/Shell.h"

#include <QApplication>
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
        xlsx::printing::printerList = [] { return QStringList{QStringLiteral("PDF")}; };
        win32::setShellOpenHook([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        form.reset();
        xlsx::printing::printerList = nullptr;
        xlsx::printing::printJob = nullptr;
        xlsx::printing::previewShow = nullptr;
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
