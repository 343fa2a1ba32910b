// The print and workbook output dialog "印刷・Excelファイル出力": what to print
// (the items and the systems), the cover texts, the printed date, the
// printer, the margins and two print options. While it is open every system
// is calculated with its stored air-volume ratio; closing takes the ratios
// back. Its four output buttons run one pipeline (frmInsatu_Output.cpp):
// print, preview, save a workbook, or save and print.
#pragma once

#include "output/clsPelmoExBook.h"
#include "output/clsPrintItems.h"
#include "output/frmPrinting.h"
#include "output/workbook/XlsCreator.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class clsEditSpread;
class clsTemporaryFile;
class clsTemporaryFiles;


namespace spread {
class Spread;
}

class frmInsatu : public QDialog
{
    Q_OBJECT

public:
    explicit frmInsatu(QWidget *owner = nullptr);
    ~frmInsatu() override;

    // Loads the dialog over the owner, centres it on the owner, puts it
    // where it was last (inside the screen) and shows it modally until it is
    // closed; after a preview it is shown again.
    static void ShowModal(QWidget *owner);

    // The largest safety factor and air-volume ratio the system list
    // accepts; both go down to 0.
    static constexpr double kYoyuuMaximum = 9.9;
    static constexpr double kRatioMaximum = 9.99;

    // ---- controls ----------------------------------------------------------
    QTabBar *tabSheet = nullptr;
    QStackedWidget *fraSheets = nullptr;
    std::array<QCheckBox *, 4> chkPrintItem{};
    QGroupBox *framInsatuHani = nullptr;
    spread::Spread *ss系統リスト = nullptr;
    QLabel *lblTitle = nullptr;
    QPushButton *cmdPrintItemAllSelect = nullptr;
    QPushButton *cmdPrintItemAllDeSelect = nullptr;
    QComboBox *cboPrinter = nullptr;
    QLineEdit *txt件名 = nullptr;
    QLineEdit *txt提出先 = nullptr;
    QLineEdit *txt自社名 = nullptr;
    QComboBox *cboDateClass = nullptr;
    std::array<QLineEdit *, 3> txtDate{};
    QCheckBox *chkGrid = nullptr;
    QCheckBox *chkBukkenNameOutput = nullptr;
    QCheckBox *chkPrintPage = nullptr;
    // The margin boxes with their up-down arrows, 0..99 mm.
    std::array<QSpinBox *, 4> txtMargin{};
    QPushButton *cmdSavePage = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *cmdPrintAndExcelOut = nullptr;
    QPushButton *cmdExcelOut = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    clsEditSpread *clses系統リスト = nullptr;

    // ---- operations ----------------------------------------------------------
    void SetKeitouList();
    void UpdateButtons();
    void LoadInsatuSettings();
    void SaveInsatuSettings();
    // Writes the page settings into the settings file's defaults of new
    // projects; false when the file could not take them (none was written).
    bool SaveDefaultSettings();
    void SetDateClassList();
    void SetPrinterList();
    void SetPrinter();
    // The printer output goes to (the one chosen in the printer box).
    PrinterChoice CurrentPrinter() const { return {m_currentPrinter, QString()}; }
    // The systems of the rows selected as whole rows, top to bottom.
    std::vector<int32_t> SelectedSystems() const;
    // Takes the ratios back, stores the settings and the placement, and
    // closes the dialog; once.
    void Unload();
    bool Unloaded() const { return m_unloaded; }

    void cmdPrintItemAllSelect_Click();
    void cmdPrintItemAllDeSelect_Click();
    void cmdSavePage_Click();

    // ---- output (frmInsatu_Output.cpp) ------------------------------------------
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdExcelOut_Click();
    void cmdPrintAndExcelOut_Click();
    // Runs one output: 1 print, 2 save, 3 save and print, 4 preview. True when
    // the workbook's output step succeeded and a destination got its copy.
    bool PrintAndExcelOut(int32_t mode, const QString &templatePath, QString destination);
    QString GetOutputPath();
    QString ShowSaveDialog();
    QString GetTemplatePath();
    QString GetWorkCopyName();
    // True when no other program has the file open: it can be read, and no
    // LibreOffice marks it as open (frmInsatu_FileInUse.cpp).
    static bool IsFileFree(const QString &path);
    static void OpenDocument(const QString &path);
    void SetPrintItems(clsPrintItems &items);
    void SetPageSettings(clsPelmoExBook &book);
    void SetPageSettings(clsPelmoExBookSheet &sheet);
    // The items of the last run (kept until the next run).
    clsPrintItems *PrintItems() const { return mPrintItems.get(); }
    // The progress window while a run is under way.
    frmPrinting *Printing() const { return m_printing; }
    // Set after a preview: the dialog is to be shown again.
    bool ReshowAfterRun() const { return m_reshow; }

    // The folder of the last file an output wrote (a saved workbook or PDF),
    // where the PDF printer's save dialog starts; empty: the documents folder.
    static inline QString LastOutputFolder;
    // The file the PDF printer offers: the project's name with ".pdf", in
    // the folder of the last output.
    static QString PdfSuggestion();

    // The folder the template is looked for in; empty: the program's folder.
    static inline QString TemplateFolder;
    static inline const QString TemplateFileName = QStringLiteral("Zel PrintBook.xlsx");

Q_SIGNALS:
    // A run has made its items, before they fill the workbook.
    void RunStarted();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildItemsPage();
    QWidget *buildOptionsPage();
    void buildList();
    void applyRatios();
    void takeRatiosBack();
    // Stores the settings in the project, after the ratios are taken back
    // when asked, as one change: all of it, or, on a full or failing disk,
    // none of it, which a box then says. False when nothing was stored.
    bool storeSettings(bool takingRatiosBack);
    void selectTab(int index);
    void dateClassChanged();
    bool wholeRowsSelected() const;
    void listKeyDown(int16_t &KeyCode, int16_t Shift);
    // Runs a cut, paste or delete of the system list as one change.
    void storeListCommand(const QString &what, const std::function<void()> &command);
    // Stores an edited ratio or safety factor of the system list; after an
    // error the list shows what is stored.
    void storeListCell(int32_t Col, int32_t Row);
    // After a change of the list that was rolled back: the systems' ratios
    // applied as stored, and the list filled again.
    void showStoredList();
    void runOutput(int32_t mode);
    // The preview of the run, shown while its items still write the pages
    // after the first sheet; false when it was cancelled or failed.
    bool PreviewWhileWriting();
    void cleanUp(std::unique_ptr<clsTemporaryFiles> &files, clsTemporaryFile *&workCopy);

    QWidget *m_owner = nullptr;
    bool m_firstActivation = true;
    int m_currentTab = -1;
    QString m_tabFocusMarker;
    QString m_henkouMaeText;
    QString m_currentPrinter;
    bool m_unloaded = false;
    bool m_reshow = false;
    bool m_itemFailed = false;

    XlsCreator xlscGeneral;
    std::unique_ptr<clsPelmoExBook> mExBook;
    std::unique_ptr<clsPrintItems> mPrintItems;
    QPointer<frmPrinting> m_printing;
};
