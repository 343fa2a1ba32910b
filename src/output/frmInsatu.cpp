/*
 * Runs the dialog where the user chooses which documents and duct systems to output, sets cover,
 * date, margin and printer options, and edits each system's air flow ratio and safety factor. The
 * constructor builds both pages, applies the stored ratios to the project's calculations, then
 * fills the list and the option fields from gBukkenData. Edits, pastes and deletions in the list
 * all end in storeListCell, which writes to the project and refreshes the rows. The ratios count
 * in the totals only while the dialog is open: Unload, the common end of every way out, takes them
 * back and saves the option fields in the same store.
 */
#include "output/frmInsatu.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "fitting/modPublic_Saikeisan.h"
#include "foundation/clsINIFile.h"
#include "foundation/clsSortEx.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "grid/modUtilityForm.h"
#include "output/frmPrinting.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/Vb.h"
#include "platform/spread/Spread.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextEntry.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Columns count from 1 because column 0 is the row header. colCount equals the last column, so
// arrays that include the header need colCount + 1 entries and loops run up to and including
// colCount.
enum ListCol : int32_t { colName = 1, colProcess, colYoyuu, colRatio, colTeikouKei, colZenTeikou, colCount = colZenTeikou };

// These formats do more than display: storeListCell rounds typed values through the first two, and
// buildList derives column widths and edit lengths from them. Changing the decimals here therefore
// changes what gets stored.
const QString kRatioFormat = QStringLiteral("0.00");
const QString kYoyuuFormat = QStringLiteral("0.0");
const QString kPressureFormat = QStringLiteral("#####0.00");

// A text box whose text the project file keeps: it takes what the file can
// hold, up to maxBytes bytes, and says what it could not take.
QLineEdit *lineEdit(QWidget *parent, const QString &name, int32_t maxBytes)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    ui::attachTextEntry(edit, maxBytes);
    return edit;
}

} // namespace

// The order matters. The pages come first because the connections use their buttons and boxes, and
// the data is loaded last because it writes into the finished controls.
frmInsatu::frmInsatu(QWidget *owner) : QDialog(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("frmInsatu"));
    setWindowTitle(QStringLiteral("印刷・Excelファイル出力"));
    // A fixed dialog: a close box and no minimise or maximise box, and the
    // size its pages ask for.
    ui::setFixedDialogFrame(this);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    tabSheet = new QTabBar(this);
    tabSheet->setObjectName(QStringLiteral("tabSheet"));
    tabSheet->addTab(QStringLiteral("出力項目"));
    tabSheet->addTab(QStringLiteral("オプション"));
    layout->addWidget(tabSheet);
    fraSheets = new QStackedWidget(this);
    fraSheets->addWidget(buildItemsPage());
    fraSheets->addWidget(buildOptionsPage());
    layout->addWidget(fraSheets);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&b, const QString &name, const QString &caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could set off
        // an output or close the dialog from another control.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(cmdSavePage, QStringLiteral("cmdSavePage"), QStringLiteral("既定値として設定..."));
    buttons->addStretch();
    button(cmdPreview, QStringLiteral("cmdPreview"), QStringLiteral("印刷プレビュー"));
    button(cmdPrintAndExcelOut, QStringLiteral("cmdPrintAndExcelOut"), QStringLiteral("Excel出力＋印刷..."));
    button(cmdExcelOut, QStringLiteral("cmdExcelOut"), QStringLiteral("Excel出力..."));
    button(cmdPrint, QStringLiteral("cmdPrint"), QStringLiteral("印刷"));
    button(cmdClose, QStringLiteral("cmdClose"), QStringLiteral("閉じる"));
    layout->addLayout(buttons);

    // Connected only after both tabs were added: QTabBar already emits currentChanged for its
    // first tab, and selectTab needs pages that exist. The first page is chosen in showEvent
    // instead.
    connect(tabSheet, &QTabBar::currentChanged, this, ui::guarded([this](int index) { selectTab(index); }));
    connect(cmdPrintItemAllSelect, &QPushButton::clicked, this,
            ui::guarded([this] { cmdPrintItemAllSelect_Click(); }));
    connect(cmdPrintItemAllDeSelect, &QPushButton::clicked, this,
            ui::guarded([this] { cmdPrintItemAllDeSelect_Click(); }));
    connect(cmdSavePage, &QPushButton::clicked, this, ui::guarded([this] { cmdSavePage_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, ui::guarded([this] { Unload(); }));
    connect(cmdPrint, &QPushButton::clicked, this, ui::guarded([this] { cmdPrint_Click(); }));
    connect(cmdPreview, &QPushButton::clicked, this, ui::guarded([this] { cmdPreview_Click(); }));
    connect(cmdExcelOut, &QPushButton::clicked, this, ui::guarded([this] { cmdExcelOut_Click(); }));
    connect(cmdPrintAndExcelOut, &QPushButton::clicked, this,
            ui::guarded([this] { cmdPrintAndExcelOut_Click(); }));
    // clicked is emitted for the user's clicks and not for setChecked, so code that ticks boxes
    // itself has to call UpdateButtons afterwards.
    for (QCheckBox *box : chkPrintItem)
        connect(box, &QCheckBox::clicked, this, ui::guarded([this] { UpdateButtons(); }));

    // Loading: the list, the ratios, the settings and the printer.
    buildList();
    // Must run before SetKeitouList, which reads the totals that these recalculations produce.
    applyRatios();
    SetKeitouList();
    // Starts with nothing ticked and no row selected. It also sets the first state of the output
    // buttons, for which the list must already hold its rows.
    cmdPrintItemAllDeSelect_Click();
    // Also fills the printer box. It has to come before LoadInsatuSettings, which looks up the
    // stored date choice among the items added here.
    SetDateClassList();
    LoadInsatuSettings();
    SetPrinter();
    modHelp::SetHelpContextID(this, 45);
    // The window's keys come before its controls'.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

frmInsatu::~frmInsatu()
{
    mExBook.reset();
    mPrintItems.reset();
}

// Hiding a dialog ends its exec(), so the loop opens the same object again, with its state kept,
// whenever m_reshow was set meanwhile and the dialog was not unloaded. The closing Unload does
// nothing if the user's way out already ran it, and otherwise makes sure that the settings are
// stored and the ratios taken back.
void frmInsatu::ShowModal(QWidget *owner)
{
    frmInsatu dialog(owner);
    modUtilityForm::PlaceDialog(&dialog, owner);
    do {
        dialog.m_reshow = false;
        dialog.exec();
    } while (dialog.m_reshow && !dialog.m_unloaded);
    dialog.Unload();
}

QWidget *frmInsatu::buildItemsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraSheet0"));
    auto *layout = new QHBoxLayout(page);
    auto *items = new QVBoxLayout;
    const QString captions[4] = {QStringLiteral("表紙"), QStringLiteral("ダクト抵抗計算書"),
                                 QStringLiteral("ダクト系統図"), QStringLiteral("入力チェックリスト")};
    // The index is the item's identity elsewhere: SetKeitouList enables the boxes by number, and
    // UpdateButtons treats number 0, the cover, as the one item that needs no selected system.
    // Reordering the captions means changing both.
    for (int i = 0; i < 4; ++i) {
        chkPrintItem[size_t(i)] = new QCheckBox(captions[i], page);
        chkPrintItem[size_t(i)]->setObjectName(QStringLiteral("chkPrintItem%1").arg(i));
        items->addWidget(chkPrintItem[size_t(i)]);
    }
    items->addStretch();
    cmdPrintItemAllSelect = new QPushButton(QStringLiteral("全て選択"), page);
    cmdPrintItemAllDeSelect = new QPushButton(QStringLiteral("全て解除"), page);
    for (QPushButton *b : {cmdPrintItemAllSelect, cmdPrintItemAllDeSelect}) {
        b->setAutoDefault(false);
        items->addWidget(b);
    }
    layout->addLayout(items);

    framInsatuHani = new QGroupBox(QStringLiteral("印刷範囲"), page);
    auto *range = new QVBoxLayout(framInsatuHani);
    ss系統リスト = new spread::Spread(framInsatuHani);
    ss系統リスト->setObjectName(QStringLiteral("ss系統リスト"));
    range->addWidget(ss系統リスト, 1);
    lblTitle = new QLabel(QStringLiteral("※№欄をクリック選択して下さい。"), framInsatuHani);
    lblTitle->setStyleSheet(QStringLiteral("color: blue"));
    range->addWidget(lblTitle);
    layout->addWidget(framInsatuHani, 1);
    return page;
}

QWidget *frmInsatu::buildOptionsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraSheet1"));
    auto *layout = new QGridLayout(page);

    auto *printer = new QGroupBox(QStringLiteral("プリンタ"), page);
    auto *printerRow = new QHBoxLayout(printer);
    printerRow->addWidget(new QLabel(QStringLiteral("プリンタ名:"), printer));
    cboPrinter = new QComboBox(printer);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setEditable(false);
    printerRow->addWidget(cboPrinter, 1);
    layout->addWidget(printer, 0, 0, 1, 2);
    // Only a change made by the user should arrive here; SetPrinterList blocks the box's signals
    // while it refills it.
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, ui::guarded([this] { SetPrinter(); }));

    auto *cover = new QGroupBox(QStringLiteral("表紙設定"), page);
    auto *coverGrid = new QGridLayout(cover);
    txt件名 = lineEdit(cover, QStringLiteral("txt件名"), 40);
    txt提出先 = lineEdit(cover, QStringLiteral("txt提出先"), 40);
    txt自社名 = lineEdit(cover, QStringLiteral("txt自社名"), 40);
    coverGrid->addWidget(new QLabel(QStringLiteral("件　名:"), cover), 0, 0);
    coverGrid->addWidget(txt件名, 0, 1, 1, 7);
    coverGrid->addWidget(new QLabel(QStringLiteral("提出先:"), cover), 1, 0);
    coverGrid->addWidget(txt提出先, 1, 1, 1, 7);
    coverGrid->addWidget(new QLabel(QStringLiteral("自社名:"), cover), 2, 0);
    coverGrid->addWidget(txt自社名, 2, 1, 1, 7);
    coverGrid->addWidget(new QLabel(QStringLiteral("印刷日付:"), cover), 3, 0);
    // The date choice and the three date boxes side by side, each box
    // followed by its unit.
    auto *dateRow = new QHBoxLayout;
    cboDateClass = new QComboBox(cover);
    cboDateClass->setObjectName(QStringLiteral("cboDateClass"));
    dateRow->addWidget(cboDateClass);
    // Each number is both the byte limit of a date box and the base of its width: the year box
    // gets 4 + 3 = 7 digit widths, month and day 2 + 3 = 5 each.
    const int widths[3] = {4, 2, 2};
    const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    for (int i = 0; i < 3; ++i) {
        txtDate[size_t(i)] = lineEdit(cover, QStringLiteral("txtDate%1").arg(i), widths[i]);
        txtDate[size_t(i)]->setMaximumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("0")) * (widths[i] + 3));
        dateRow->addWidget(txtDate[size_t(i)]);
        dateRow->addWidget(new QLabel(units[i], cover));
    }
    dateRow->addStretch();
    coverGrid->addLayout(dateRow, 3, 1, 1, 7);
    layout->addWidget(cover, 1, 0, 1, 2);
    // activated fires for the user's choice only. LoadInsatuSettings can therefore set the index
    // without this handler running, and fills and enables the date boxes itself.
    connect(cboDateClass, &QComboBox::activated, this, ui::guarded([this] { dateClassChanged(); }));

    auto *options = new QGroupBox(QStringLiteral("各種印刷設定"), page);
    auto *optionRows = new QVBoxLayout(options);
    chkGrid = new QCheckBox(QStringLiteral("ダクト系統図にグリッドを印刷する"), options);
    chkBukkenNameOutput = new QCheckBox(QStringLiteral("件名を印刷する"), options);
    chkPrintPage = new QCheckBox(QStringLiteral("ページ番号を印刷する"), options);
    chkGrid->setObjectName(QStringLiteral("chkGrid"));
    chkBukkenNameOutput->setObjectName(QStringLiteral("chkBukkenNameOutput"));
    chkPrintPage->setObjectName(QStringLiteral("chkPrintPage"));
    chkPrintPage->setVisible(false);
    optionRows->addWidget(chkGrid);
    optionRows->addWidget(chkBukkenNameOutput);
    optionRows->addWidget(chkPrintPage);
    layout->addWidget(options, 2, 0);

    auto *margins = new QGroupBox(QStringLiteral("余白[mm]"), page);
    auto *marginGrid = new QGridLayout(margins);
    const QString sides[4] = {QStringLiteral("上:"), QStringLiteral("下:"), QStringLiteral("左:"), QStringLiteral("右:")};
    for (int i = 0; i < 4; ++i) {
        QSpinBox *box = new QSpinBox(margins);
        box->setObjectName(QStringLiteral("txtMargin%1").arg(i));
        // QSpinBox clamps to this range, so a stored margin above 99 shows as 99 and is saved as
        // 99 when the dialog closes.
        box->setRange(0, 99);
        box->setSingleStep(1);
        // The name a refused paste gives the box.
        box->setAccessibleName(sides[i].left(1) + QStringLiteral("余白"));
        txtMargin[size_t(i)] = box;
        // Lays the four sides out two by two, each label left of its box: i = 3 gives row 1, label
        // in column 2, box in column 3.
        marginGrid->addWidget(new QLabel(sides[i], margins), i / 2, (i % 2) * 2);
        marginGrid->addWidget(box, i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(margins, 2, 1);
    layout->setRowStretch(3, 1);
    return page;
}

// Sets up the list without any rows; SetKeitouList adds them. The grid shows and edits the cells,
// while the clsEditSpread object handles copy, cut, paste and delete and reports each cell through
// signals.
void frmInsatu::buildList()
{
    spread::Spread *grid = ss系統リスト;
    grid->setMaxCols(colCount);
    grid->setMaxRows(0);
    grid->setLockBackColor(0xB3FFFF);
    // Rows and cell blocks mean different things here: whole rows choose the systems to output,
    // and blocks are what the clipboard and delete commands work on.
    grid->setSelectBlockOptions(spread::BlockOptions::Rows | spread::BlockOptions::Blocks);
    // The widths are in units of which 15 make a pixel, which is why the minimum widths below
    // divide by 15. Entry 0 is the row header.
    const int32_t widths[colCount + 1] = {500, 2400, 1000, 700, 800, 1100, 1100};
    for (int32_t c = 0; c <= colCount; ++c)
        grid->setColWidth(c, widths[c]);
    // Every value of the numeric columns is shown whole in the installed
    // font: the typed ranges, and all that the totals' format holds.
    grid->FitColWidthToNumbers(colYoyuu, kYoyuuFormat, 0, kYoyuuMaximum);
    grid->FitColWidthToNumbers(colRatio, kRatioFormat, 0, kRatioMaximum);
    for (int32_t c : {colTeikouKei, colZenTeikou})
        grid->FitColWidthToNumbers(c, kPressureFormat, 0, spread::Spread::FormatMaximum(kPressureFormat));
    const QString headings[colCount] = {QStringLiteral("系統名"), QStringLiteral("計算方法"),
                                        QStringLiteral("余裕|係数"), QStringLiteral("風量比"),
                                        QStringLiteral("抵抗計"), QStringLiteral("全抵抗")};
    for (int32_t c = 1; c <= colCount; ++c) {
        grid->setCol(c);
        // There are no rows yet, so the settings go to row -1, the column as a whole, and hold for
        // the rows that SetKeitouList adds later.
        grid->setRow(-1);
        grid->setCellType(spread::CellType::Edit);
        // storeListCell handles exactly these two columns. Unlocking another one needs a branch
        // there, or its edits would stay on screen without being stored.
        const bool editable = c == colYoyuu || c == colRatio;
        grid->setLock(!editable);
        if (c != colName && c != colProcess)
            grid->setTypeHAlign(spread::HAlign::Right);
        // A cell takes its longest value also when it is typed in
        // full-width characters, two bytes each ("９．９９").
        if (c == colYoyuu)
            grid->setTypeMaxEditLen(int32_t(2 * vb::Format(kYoyuuMaximum, kYoyuuFormat).size()));
        else if (c == colRatio)
            grid->setTypeMaxEditLen(int32_t(2 * vb::Format(kRatioMaximum, kRatioFormat).size()));
        grid->SetText(c, 0, headings[c - 1]);
    }
    grid->setRowHeight(0, 480);

    clses系統リスト = new clsEditSpread(this);
    clses系統リスト->Connect(grid, QStringLiteral("No"));
    clses系統リスト->setOperationMode(0);
    clses系統リスト->EditModeReplaceChangeCancel = true;
    clses系統リスト->AllowDifferDestPos = true;
    clses系統リスト->PasteTextOnly = true;
    clses系統リスト->LockCellPasteCancel = true;
    clses系統リスト->LockCellDeleteCancel = true;
    clses系統リスト->SetActiveTitle(grid->ActiveCol(), grid->ActiveRow());
    // A value pasted into the factor or the ratio, as a cell block or into
    // the open cell, is read as a number of the column's format, or refused.
    clses系統リスト->NumberCell = [](int32_t Col, int32_t) -> std::optional<clsEditSpread::NumberEntry> {
        if (Col == colYoyuu)
            return clsEditSpread::NumberEntry{kYoyuuFormat, 0, kYoyuuMaximum};
        if (Col == colRatio)
            return clsEditSpread::NumberEntry{kRatioFormat, 0, kRatioMaximum};
        // The remaining columns are locked and have no number format to check a pasted value
        // against.
        return std::nullopt;
    };

    // Sized from the final column widths, after the fitting above may have changed them. With the
    // starting widths the sum is 7600, giving 7600 / 15 + 24 = 530 pixels for the grid and 16 more
    // for its frame.
    int32_t width = 0;
    for (int32_t c = 0; c <= colCount; ++c)
        width += grid->ColWidth(c);
    grid->setMinimumWidth(width / 15 + 24);
    framInsatuHani->setMinimumWidth(width / 15 + 24 + 240 / 15);

    // A cell edit has two halves. Opening the cell keeps its text in m_henkouMaeText, so that a
    // refused value can be put back; leaving it stores the cell only if something was changed.
    connect(grid, spread::Spread::editModeSignal(), this,
            ui::guarded([this](int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade) {
                clses系統リスト->EditMode(Mode, Col, Row);
                if (Mode != 0) {
                    m_henkouMaeText = ss系統リスト->GetText(Col, Row);
                    ss系統リスト->setEditModeReplace(true);
                } else if (ChangeMade) {
                    storeListCell(Col, Row);
                }
            }));
    connect(grid, &spread::Spread::KeyDown, this,
            ui::guarded([this](int16_t &KeyCode, int16_t Shift) { listKeyDown(KeyCode, Shift); }));
    connect(grid, &spread::Spread::LeaveCell, this,
            ui::guarded([this](int32_t, int32_t Row, int32_t NewCol, int32_t NewRow, bool &Cancel) {
                // A move that names no target cell is cancelled. Otherwise the row title is
                // updated only when the row changes, as moving sideways keeps it right.
                if (NewCol == -1 || NewRow == -1)
                    Cancel = true;
                else if (NewRow != Row)
                    clses系統リスト->SetActiveTitle(NewCol, NewRow);
            }));
    // Click and SelChange both refresh the buttons, because whether output is possible depends on
    // which rows are selected.
    connect(grid, &spread::Spread::Click, this, ui::guarded([this](int32_t, int32_t) { UpdateButtons(); }));
    connect(grid, &spread::Spread::SelChange, this,
            ui::guarded([this](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { UpdateButtons(); }));
    // Cell by cell storing applies only to selection type 0, the same condition listKeyDown sets
    // for its commands. Pasting checks the type of the copied buffer instead, since that decides
    // what arrives.
    const auto blockOnly = [this] { return clses系統リスト->SelType() == 0; };
    // The Before and After signals work as a pair: the first saves the old text, the second stores
    // the new one. m_henkouMaeText holds a single text, so a cell's After has to come before the
    // next cell's Before.
    connect(clses系統リスト, &clsEditSpread::BeforeDeleteCell, this, [this, blockOnly](int32_t Col, int32_t Row, bool &) {
        if (blockOnly())
            m_henkouMaeText = ss系統リスト->GetText(Col, Row);
    });
    connect(clses系統リスト, &clsEditSpread::AfterDeleteCell, this, [this, blockOnly](int32_t Col, int32_t Row) {
        if (blockOnly())
            storeListCell(Col, Row);
    });
    connect(clses系統リスト, &clsEditSpread::BeforePasteCell, this,
            [this](int32_t Col, int32_t Row, int32_t, int32_t, bool &) {
                if (clses系統リスト->BufType() == 0)
                    m_henkouMaeText = ss系統リスト->GetText(Col, Row);
            });
    connect(clses系統リスト, &clsEditSpread::AfterPasteCell, this, [this](int32_t Col, int32_t Row) {
        if (clses系統リスト->BufType() == 0)
            storeListCell(Col, Row);
    });
    // A row's item data is its system number, by which storeListCell and SelectedSystems find the
    // system. Pasted item data is refused so that a row cannot come to stand for another system.
    connect(clses系統リスト, &clsEditSpread::PasteItemData, this,
            [](int32_t, int32_t, bool &Cancel) { Cancel = true; });
}

// FuuryouHi is the ratio kept with the system, KeitouFuuryouHiritu the one the calculation uses. A
// stored 0.80 is copied over and its system recalculated; a stored 1.00 changes nothing and is
// skipped, which saves a recalculation. The changed flag is put back at the end, so opening the
// dialog does not count as editing the project.
void frmInsatu::applyRatios()
{
    clsBukkenData &b = *gBukkenData;
    const bool changed = b.Changed();
    for (int32_t K = 1; K <= b.KeitouSuu(); ++K) {
        const double ratio = b.FuuryouHi(K);
        if (ratio != 1.0) {
            b.setKeitouFuuryouHiritu(K, ratio);
            modPublic::Saikeisan(false, K);
        }
    }
    b.setChanged(changed);
}

// The reverse of applyRatios: systems calculated with a ratio other than 1.0 return to 1.0, while
// the stored FuuryouHi stays for the next opening. The changed flag is again left as it was.
void frmInsatu::takeRatiosBack()
{
    clsBukkenData &b = *gBukkenData;
    const bool changed = b.Changed();
    bool first = true;
    for (int32_t K = 1; K <= b.KeitouSuu(); ++K) {
        if (b.KeitouFuuryouHiritu(K) == 1.0)
            continue;
        b.setKeitouFuuryouHiritu(K, 1.0);
        // Before the first recalculation the dialog is hidden and the owner painted at once,
        // because repaint, unlike update, does not wait for the event loop, which is blocked
        // during this work. If no ratio has to go back, the dialog is not hidden here.
        if (first) {
            first = false;
            hide();
            if (m_owner)
                m_owner->repaint();
        }
        modPublic::Saikeisan(false, K);
    }
    b.setChanged(changed);
}

void frmInsatu::showStoredList()
{
    // While the dialog is open each system is calculated, and printed, with
    // its stored ratio: a ratio whose change was rolled back is not applied.
    clsBukkenData &b = *gBukkenData;
    for (int32_t K = 1; K <= b.KeitouSuu(); ++K)
        b.setKeitouFuuryouHiritu(K, b.FuuryouHi(K));
    SetKeitouList();
}

// Rebuilds the rows from the project. Only systems with at least one detail line get a row, so row
// and system numbers can differ: if only systems 1 and 3 have lines, row 2 stands for system 3.
// Read the number with GetRowItemData and never take the row for it.
void frmInsatu::SetKeitouList()
{
    clsBukkenData &b = *gBukkenData;
    spread::Spread *grid = ss系統リスト;
    const bool redraw = grid->ReDraw();
    grid->setReDraw(false);
    // Unit number 1 shows pressures in mmH2O, dividing the stored value by 9.81: 98.1 appears as
    // 10.00. Other unit numbers show the value undivided. Only the display is converted.
    const bool mmH2O = b.AturyokuTaniBangou() == 1;
    const auto pressure = [&](double pa) {
        return modPublic::FormatRight(mmH2O ? pa / 9.81 : pa, kPressureFormat);
    };
    int32_t row = 0;
    for (int32_t K = 1; K <= clsBukkenData::MaxKeitou; ++K) {
        if (b.MeisaiSuu(K) < 1)
            continue;
        ++row;
        // The first pass sets one row and so drops the rest of an earlier fill; later passes grow
        // the list again. The call after the loop covers the case of no system at all.
        grid->setMaxRows(row);
        grid->SetRowItemData(row, K);
        const int32_t process = b.KeitouProcess(K);
        grid->SetText(colName, row, b.KeitouMei(K));
        grid->SetText(colProcess, row,
                      process == 0   ? QStringLiteral("定圧法")
                      : process == 1 ? QStringLiteral("等速度法")
                                     : QString());
        // The safety factor typed here is stored with the system, but
        // nothing in the totals applies it: the column shows 1.0, the
        // factor the totals hold, whatever is stored.
        grid->SetText(colYoyuu, row, modPublic::FormatRight(1.0, kYoyuuFormat));
        grid->SetText(colRatio, row, modPublic::FormatRight(b.FuuryouHi(K), kRatioFormat));
        grid->SetText(colTeikouKei, row, pressure(b.KeitouTeikouKei(K)));
        grid->SetText(colZenTeikou, row, pressure(b.KeitouTeikouKei(K) + b.KuuchoukiTeikou(K)));
    }
    grid->setMaxRows(row);
    grid->setEnabled(row >= 1);
    grid->setReDraw(redraw);
    // The cover can be printed without any system. The other items need at least one row, and the
    // system diagram also needs edit type 1.
    chkPrintItem[0]->setEnabled(true);
    chkPrintItem[1]->setEnabled(row >= 1);
    chkPrintItem[2]->setEnabled(row >= 1 && b.EditTypeID() == 1);
    chkPrintItem[3]->setEnabled(row >= 1);
    // A box that can no longer be used must not stay ticked, because UpdateButtons counts ticks
    // without asking whether the box is enabled.
    for (QCheckBox *box : chkPrintItem)
        if (!box->isEnabled())
            box->setChecked(false);
}

// Tests the header cell in column 0, so a block of ordinary cells does not count as choosing a
// system.
bool frmInsatu::wholeRowsSelected() const
{
    const int32_t rows = ss系統リスト->MaxRows();
    for (int32_t r = 1; r <= rows; ++r)
        if (ss系統リスト->IsCellSelected(0, r))
            return true;
    return false;
}

// Gives system numbers, not row numbers, in ascending order because SetKeitouList fills the rows
// that way. The result is empty when no whole row is selected.
std::vector<int32_t> frmInsatu::SelectedSystems() const
{
    std::vector<int32_t> systems;
    const int32_t rows = ss系統リスト->MaxRows();
    for (int32_t r = 1; r <= rows; ++r)
        if (ss系統リスト->IsCellSelected(0, r))
            systems.push_back(ss系統リスト->GetRowItemData(r));
    return systems;
}

// Derives all button states from the ticks and the selected rows, so it has to run after every
// change to either. Disabled boxes do not stop the ticks from counting as complete.
void frmInsatu::UpdateButtons()
{
    bool allTicked = true, someTicked = false;
    for (QCheckBox *box : chkPrintItem) {
        if (box->isEnabled() && !box->isChecked())
            allTicked = false;
        someTicked = someTicked || box->isChecked();
    }
    const int32_t rows = ss系統リスト->MaxRows();
    const bool rowsSelected = wholeRowsSelected();
    bool allRows = rows >= 1;
    for (int32_t r = 1; r <= rows && allRows; ++r)
        allRows = ss系統リスト->IsCellSelected(0, r);
    cmdPrintItemAllSelect->setEnabled(!(allTicked && allRows));
    cmdPrintItemAllDeSelect->setEnabled(someTicked || rowsSelected);
    // The cover alone is enough for output. A tick on the resistance sheet with no row selected is
    // not, as there would be no system to put in it.
    const bool output = chkPrintItem[0]->isChecked() || (someTicked && rowsSelected);
    for (QPushButton *b : {cmdPrint, cmdPreview, cmdPrintAndExcelOut, cmdExcelOut})
        b->setEnabled(output);
}

void frmInsatu::cmdPrintItemAllSelect_Click()
{
    for (QCheckBox *box : chkPrintItem)
        if (box->isEnabled())
            box->setChecked(true);
    // Column -1 stands for whole rows, which is the kind of selection that UpdateButtons and
    // SelectedSystems look for in the header.
    if (ss系統リスト->MaxRows() >= 1)
        ss系統リスト->SetSelection(-1, 1, -1, ss系統リスト->MaxRows());
    UpdateButtons();
}

void frmInsatu::cmdPrintItemAllDeSelect_Click()
{
    for (QCheckBox *box : chkPrintItem)
        if (box->isEnabled())
            box->setChecked(false);
    ss系統リスト->setAction(spread::Action::DeselectBlock);
    UpdateButtons();
}

// Handles the clipboard and delete keys for a cell block. While a cell is open the keys belong to
// its editor, and for other selection types they are left alone as well. KeyCode is a reference:
// setting it to 0 marks the key as used.
void frmInsatu::listKeyDown(int16_t &KeyCode, int16_t Shift)
{
    if (ss系統リスト->EditMode() || clses系統リスト->SelType() != 0)
        return;
    const bool ctrl = (Shift & spread::Key::CtrlMask) != 0;
    // Copying changes nothing in the project, so it runs directly, without the store group the
    // other three commands need.
    if (ctrl && KeyCode == 'C') {
        KeyCode = 0;
        clses系統リスト->Copy();
        return;
    }
    QString what;
    std::function<void()> command;
    if (ctrl && KeyCode == 'X') {
        what = QStringLiteral("切り取り");
        command = [this] { clses系統リスト->Cut(); };
    } else if (ctrl && KeyCode == 'V') {
        what = QStringLiteral("貼り付け");
        command = [this] { clses系統リスト->Paste(); };
    } else if (!ctrl && KeyCode == spread::Key::Delete) {
        what = QStringLiteral("削除");
        command = [this] { clses系統リスト->Delete(false); };
    } else {
        return;
    }
    // The key is the list's, also when the command fails. What the command
    // has to say comes in one message, once it is stored.
    KeyCode = 0;
    // Has to be a named object: a temporary would be gone before storeListCommand starts, and its
    // cells could then report one by one.
    const ui::OneEntryMessage oneMessage;
    storeListCommand(what, command);
}

// Runs a command over a block of the list as one change of the project: the
// values of all its cells, and the recalculations they bring, are stored
// together or not at all, so that the error can say the change was not
// stored. When the disk refuses it, the list shows what the project holds
// again before the error is told.
void frmInsatu::storeListCommand(const QString &what, const std::function<void()> &command)
{
    // The command comes back through the After signals into storeListCell, whose own groups then
    // run inside this one. That nesting is what ties the single cells of a block together.
    StoreAllOrNothing(*gBukkenData, what, command, [this] { showStoredList(); });
}

// Takes one changed cell into the project. The caller must have put the cell's earlier text in
// m_henkouMaeText, which is written back when the value is out of range or the user declines.
// Columns other than the ratio and the factor are ignored.
void frmInsatu::storeListCell(int32_t Col, int32_t Row)
{
    clsBukkenData &b = *gBukkenData;
    const int32_t K = ss系統リスト->GetRowItemData(Row);
    const QString text = ss系統リスト->GetText(Col, Row);
    // A value and the recalculation it brings are stored together or not at
    // all, so that the error can say the edit was not stored. When the disk
    // refuses it, the list shows what the project holds before the error is
    // told, not what was typed.
    const auto storeAllOrNothing = [this, &b](const std::function<void()> &work) {
        StoreAllOrNothing(b, QStringLiteral("セルの内容の保存"), work, [this] { showStoredList(); });
    };
    if (Col == colRatio) {
        // Accepts full-width digits and rounds to what the column shows: 0.856 becomes the text
        // 0.86 and then the number 0.86. Range check, comparison and storing all use this rounded
        // value.
        const double v = vb::Val(vb::Format(modPublic::ValZenkaku(text), kRatioFormat));
        if (v < 0 || v > kRatioMaximum) {
            ss系統リスト->SetText(Col, Row, m_henkouMaeText);
            return;
        }
        // An entry equal to the stored ratio needs no recalculation and no question. Typing 0.8
        // over 0.80 only puts the cell back into its two-decimal form.
        if (v == b.FuuryouHi(K)) {
            ss系統リスト->SetText(Col, Row, modPublic::FormatRight(v, kRatioFormat));
            return;
        }
        // The second button, No, is the default, so a hasty Enter leaves the ratio as it was. In a
        // pasted block the question comes for each cell whose ratio differs.
        if (ui::MsgBox(QStringLiteral("この系統に対して、再計算処理を行ないます。\nよろしいですか?"),
                       ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2)
            != ui::vbYes) {
            ss系統リスト->SetText(Col, Row, m_henkouMaeText);
            return;
        }
        // Both ratios are set before Saikeisan runs: one is kept with the system, the other is
        // what the calculation uses. Setting only the first would leave the totals at the old
        // ratio until the dialog is opened again.
        storeAllOrNothing([&] {
            b.setFuuryouHi(K, v);
            b.setKeitouFuuryouHiritu(K, v);
            modPublic::Saikeisan(false, K);
        });
        SetKeitouList();
    } else if (Col == colYoyuu) {
        const double v = vb::Val(vb::Format(modPublic::ValZenkaku(text), kYoyuuFormat));
        if (v < 0 || v > kYoyuuMaximum) {
            ss系統リスト->SetText(Col, Row, m_henkouMaeText);
            return;
        }
        // Stored even if the text did not change, because the cell shows 1.0 whatever the project
        // holds, so equal text does not prove an equal value. When the text differs, the refill
        // brings the column back to 1.0.
        storeAllOrNothing([&] { b.setYoyuuKeisuu(K, v); });
        if (text != m_henkouMaeText)
            SetKeitouList();
    }
}

// The item data 0, 1 and 2 is what the project and the defaults store as the date choice.
// dateClassChanged goes by the position instead, so positions and numbers must stay the same.
void frmInsatu::SetDateClassList()
{
    cboDateClass->clear();
    cboDateClass->addItem(QStringLiteral("システム日付"), 0);
    cboDateClass->addItem(QStringLiteral("日付を入力する"), 1);
    cboDateClass->addItem(QStringLiteral("印刷しない"), 2);
    SetPrinterList();
}

void frmInsatu::SetPrinterList()
{
    // Clearing and adding items changes the current index, which would call SetPrinter and replace
    // the remembered printer with the first entry.
    const QSignalBlocker block(cboPrinter);
    cboPrinter->clear();
    QStringList printers = xlsx::availablePrinters();
    if (printers.isEmpty()) {
        cboPrinter->addItem(QStringLiteral("OSにプリンタがインストールされていません。"));
        cboPrinter->setCurrentIndex(0);
        cboPrinter->setEnabled(false);
        return;
    }
    // Sorted before the fallback below takes the front entry, so that entry is also the first one
    // the user sees.
    clsSortEx().SortArray(printers, false);
    const QIcon icon = QIcon::fromTheme(QStringLiteral("printer"));
    for (const QString &name : printers)
        cboPrinter->addItem(icon, name);
    // The system's default printer; without one the first of the list.
    if (m_currentPrinter.isEmpty()) {
        m_currentPrinter = QPrinterInfo::defaultPrinterName();
        if (!printers.contains(m_currentPrinter))
            m_currentPrinter = printers.front();
    }
    cboPrinter->setCurrentIndex(int(cboPrinter->findText(m_currentPrinter)));
    cboPrinter->setEnabled(true);
}

// The name is checked against the installed printers because the box may hold the notice that
// there are none, which must not be remembered as a printer.
void frmInsatu::SetPrinter()
{
    const QString name = cboPrinter->currentText();
    if (xlsx::availablePrinters().contains(name))
        m_currentPrinter = name;
}

// Choice 0 fills in today's date. The boxes open for typing only with choice 1 and keep their
// text, so switching from 0 to 1 starts from today's date.
void frmInsatu::dateClassChanged()
{
    const int index = cboDateClass->currentIndex();
    if (index == 0) {
        const QDateTime today = vb::Today();
        txtDate[0]->setText(vb::Format(today, QStringLiteral("yyyy")));
        txtDate[1]->setText(QString::number(today.date().month()));
        txtDate[2]->setText(QString::number(today.date().day()));
    }
    for (QLineEdit *box : txtDate)
        modPublic::SetControlEnabled(box, index == 1);
}

// Project margins and date parts are numbered from 1, the arrays from 0, hence i + 1. The date
// boxes show today for choice 0, the stored parts for choice 1, and nothing otherwise.
void frmInsatu::LoadInsatuSettings()
{
    clsBukkenData &b = *gBukkenData;
    for (int i = 0; i < 4; ++i)
        txtMargin[size_t(i)]->setValue(b.Margin(int16_t(i + 1)));
    chkGrid->setChecked(b.Grid());
    chkBukkenNameOutput->setChecked(b.PrintBukkenName());
    txt提出先->setText(b.Teisyutusaki());
    txt自社名->setText(b.Jisyamei());
    txt件名->setText(b.BukkenName());
    cboDateClass->setCurrentIndex(modPublic::FindItemData(cboDateClass, b.DateClassID()));
    const int32_t choice = modPublic::GetComboItemData(cboDateClass);
    if (choice == 0) {
        dateClassChanged();
    } else {
        for (int i = 0; i < 3; ++i)
            txtDate[size_t(i)]->setText(choice == 1 ? b.InsatuDate(int16_t(i + 1)) : QString());
        for (QLineEdit *box : txtDate)
            modPublic::SetControlEnabled(box, choice == 1);
    }
}

void frmInsatu::SaveInsatuSettings()
{
    clsBukkenData &b = *gBukkenData;
    // Text still being typed in a spin box may not have become its value yet; interpretText makes
    // the value() calls below return what the user sees.
    for (QSpinBox *box : txtMargin)
        box->interpretText();
    // This dialog has no controls for paper size, orientation and font name, so each save writes
    // the same fixed values for them.
    b.setPaperSizeID(0);
    b.setOrientationID(0);
    for (int i = 0; i < 4; ++i)
        b.setMargin(int16_t(i + 1), int16_t(txtMargin[size_t(i)]->value()));
    b.setFontName(QString());
    b.setGrid(chkGrid->isChecked());
    b.setTeisyutusaki(txt提出先->text());
    b.setJisyamei(txt自社名->text());
    b.setBukkenName(txt件名->text());
    const int32_t choice = modPublic::GetComboItemData(cboDateClass);
    b.setDateClassID(int16_t(choice));
    // The date is kept only when it was typed in. For the system date the boxes show today, but
    // storing that is pointless: the next load fills in the day it runs on.
    for (int i = 0; i < 3; ++i)
        b.setInsatuDate(int16_t(i + 1), choice == 1 ? txtDate[size_t(i)]->text() : QString());
    b.setPrintBukkenName(chkBukkenNameOutput->isChecked());
}

// Puts the recalculations back to ratio 1.0 and the option fields into one group, so the project
// cannot end up with only one of them. The result tells whether the group was stored.
bool frmInsatu::storeSettings(bool takingRatiosBack)
{
    return AllOrNothing(*gBukkenData, QStringLiteral("印刷設定の保存"), [this, takingRatiosBack] {
        if (takingRatiosBack)
            takeRatiosBack();
        SaveInsatuSettings();
    });
}

// Writes defaults to the settings file, not to the open project, and leaves out the title,
// recipient and company name, which belong to one project. The group object is created before the
// first setter so that it covers them all, and Commit reports whether the file was written.
bool frmInsatu::SaveDefaultSettings()
{
    // One rewrite of the settings file: all the defaults or none of them.
    clsINIFile::WriteGroup defaults;
    const clsINIFile ini;
    for (int i = 0; i < 4; ++i) {
        txtMargin[size_t(i)]->interpretText();
        ini.setMargin(int16_t(i + 1), int16_t(txtMargin[size_t(i)]->value()));
    }
    const int32_t choice = modPublic::GetComboItemData(cboDateClass);
    ini.setDateClassID(int16_t(choice));
    for (int i = 0; i < 3; ++i)
        ini.setPrintDate(int16_t(i + 1), choice == 1 ? txtDate[size_t(i)]->text() : QString());
    ini.setPrintGrid(chkGrid->isChecked());
    ini.setPrintPage(chkPrintPage->isChecked());
    return defaults.Commit();
}

void frmInsatu::cmdSavePage_Click()
{
    if (ui::MsgBox(
            QStringLiteral("ページ設定の既定値を登録します。\n(次からの新規作成ファイルに影響します。)"),
            ui::vbYesNo | ui::vbExclamation) != ui::vbYes)
        return;
    if (!SaveDefaultSettings())
        clsINIFile().TellNotWritten(
            QStringLiteral("ページ設定の既定値を登録できませんでした。\n既定値は元のままです。"));
}

// Shows the page for a tab. m_currentTab guards against doing it twice for the same tab.
void frmInsatu::selectTab(int index)
{
    if (index == m_currentTab)
        return;
    fraSheets->setCurrentIndex(index);
    // The marker is empty or 1 when the tab was changed from elsewhere or by mouse, and then the
    // first page may take the focus. With 2 the tab bar itself got the focus first, and it keeps
    // it, so the user can go on moving along the tabs.
    if (m_tabFocusMarker.isEmpty() || m_tabFocusMarker.toInt() <= 1) {
        if (index == 0) {
            modHelp::SetHelpContextID(this, 45);
            chkPrintItem[0]->setFocus();
        } else {
            modHelp::SetHelpContextID(this, 47);
        }
    }
    m_currentTab = index;
}

void frmInsatu::showEvent(QShowEvent *event)
{
    ui::guarded([&] {
        QDialog::showEvent(event);
        // Done once, at the first showing. Setting -1 gets past selectTab's check for an unchanged
        // tab, so the help topic and the focus are set; a dialog shown again keeps the page it
        // had.
        if (m_firstActivation) {
            m_firstActivation = false;
            m_currentTab = -1;
            selectTab(tabSheet->currentIndex());
        }
    })();
}

bool frmInsatu::eventFilter(QObject *watched, QEvent *event)
{
    return ui::guardedOr(true, [&] {
        // Notes what reached the tab bar first, a mouse press (1) or the focus (2), for selectTab
        // to read. Whichever comes first stays until the bar loses the focus.
        if (watched == tabSheet) {
            if (event->type() == QEvent::MouseButtonPress && m_tabFocusMarker.isEmpty())
                m_tabFocusMarker = QStringLiteral("1");
            else if (event->type() == QEvent::FocusIn && m_tabFocusMarker.isEmpty())
                m_tabFocusMarker = QStringLiteral("2");
            else if (event->type() == QEvent::FocusOut)
                m_tabFocusMarker.clear();
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool ctrl = key->modifiers() & Qt::ControlModifier;
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            // With Shift held, Tab usually arrives as Backtab, so both keys are tested. Only Tab
            // without Shift goes forward. Returning true keeps the key from the control that has
            // the focus.
            if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                modPublic::SelectNextTab(tabSheet, !shift && key->key() == Qt::Key_Tab);
                return true;
            }
            if (ctrl && !shift && (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp)) {
                modPublic::SelectNextTab(tabSheet, key->key() == Qt::Key_PageDown);
                return true;
            }
            // Enter moves on to the next control, like Tab, from the text boxes and the date
            // choice. Widgets inside the list are left out, as Enter there belongs to the cell
            // being edited.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                auto *widget = qobject_cast<QWidget *>(watched);
                if (widget && !ss系統リスト->isAncestorOf(widget)
                    && (widget == cboDateClass || qobject_cast<QLineEdit *>(widget))) {
                    focusNextChild();
                    return true;
                }
            }
        }
        return QDialog::eventFilter(watched, event);
    });
}

// The buttons, the title bar and Escape all lead here, and ShowModal calls it once more at the
// end. The flag is set before any work, so only the first call stores and closes, and clearing
// m_reshow stops ShowModal from opening the dialog again.
void frmInsatu::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_reshow = false;
    // The dialog closes whether or not the disk took the settings, as the
    // user asked.
    storeSettings(true);
    clsINIFile().SaveWindowPosition(this);
    done(QDialog::Rejected);
}

void frmInsatu::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        Unload();
        event->accept();
    });
}

// QDialog turns Escape into reject, so this override makes that key store the settings like the
// other ways out. Unload finishes through done, not reject, and so does not come back here.
void frmInsatu::reject()
{
    ui::guarded([&] {
        Unload();
    })();
}
