/*
 * Edits the systems of the open project in a grid where row r stands for system r, storing each
 * change as it is made and not on closing. Menu and toolbar commands come in through runCommand;
 * clsesKeitou does the cell work, and its signals carry whole-row copies, insertions and pastes
 * over to gBukkenData. Cell edits end in commitCell, which needs the cell's earlier text in
 * mHenkouMaeText, so the handlers that run before a change must fill it. After a change or a
 * refused write the rows are read back from the project by Hyouji_Keitou. Closing goes through
 * CloseCheck, which can keep the dialog open.
 */
#include "dialogs/frmKeitou.h"

#include "dialogs/DialogControls.h"
#include "dialogs/EditCommands.h"
#include "dialogs/KeitouTouroku.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/spread/Spread.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenuBar>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

using namespace KeitouTouroku;
using dialogs::EditCommand;

namespace {

// The grid has as many rows as the project can hold systems, so a grid row number is passed to the
// project as a system number without conversion.
constexpr int32_t kRows = clsBukkenData::MaxKeitou;
constexpr int32_t kCols = 5;

// The hourglass for the length of a scope.
class Hourglass
{
public:
    // Qt keeps override cursors on a stack, so scopes may nest, but each set needs its restore.
    // Copying is deleted because a copy would restore once too often.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

// The grid rows of the selection when whole rows are selected.
bool selectedRows(spread::Spread *grid, clsEditSpread *edit, int32_t &first, int32_t &last)
{
    // A selection type of 0 means cells and not whole rows; callers then leave the system records
    // in place.
    if (edit->SelType() == 0)
        return false;
    first = grid->SelBlockRow();
    last = grid->SelBlockRow2();
    // A block selected upwards has its end above its start; sorted, last - first + 1 gives the
    // number of rows.
    if (first > last)
        std::swap(first, last);
    // Row 0 is the heading and -1 stands for all rows, so neither is accepted as a system number.
    return first >= 1;
}

} // namespace

frmKeitou::frmKeitou(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmKeitou"));
    setWindowTitle(QStringLiteral("系統の登録"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    modHelp::SetHelpContextID(this, 40);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit = new dialogs::EditCommands(this, true, [this](EditCommand c) { runCommand(int(c)); });
    menuBar = new QMenuBar(this);
    QMenu *mnuFile = menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction *mnuFileClose = mnuFile->addAction(QStringLiteral("閉じる(&C)"));
    mnuFileClose->setObjectName(QStringLiteral("mnuFileClose"));
    connect(mnuFileClose, &QAction::triggered, this, ui::guarded([this] { close(); }));
    menuBar->addMenu(edit->mnuEdit);
    layout->setMenuBar(menuBar);
    layout->addWidget(edit->tbrToolbar);

    ssKeitou = new spread::Spread(this);
    ssKeitou->setObjectName(QStringLiteral("ssKeitou"));
    layout->addWidget(ssKeitou, 1);
    ssKeitou->setMaxCols(kCols);
    ssKeitou->setMaxRows(kRows);
    ssKeitou->setSelectBlockOptions(spread::BlockOptions::Rows | spread::BlockOptions::Blocks);
    ssKeitou->setLockBackColor(0xB3FFFF);
    // Element 0 is the row heading column, so the grid's column number is the index. The same
    // holds for lengths, where the entry of the combo box column is not used.
    const int32_t widths[kCols + 1] = {500, 3600, 1300, 900, 1300, 1400};
    const int32_t lengths[kCols + 1] = {0, 255, 0, 5, 7, 9};
    for (int32_t c = 0; c <= kCols; ++c)
        ssKeitou->setColWidth(c, widths[c]);
    // Every value of the numeric columns is shown whole in the installed font.
    for (int32_t c = 1; c <= kCols; ++c)
        if (const auto numbers = NumbersOf(c))
            ssKeitou->FitColWidthToNumbers(c, numbers->format, numbers->minimum, numbers->maximum);
    // setCol and setRow choose the target of the property calls that follow, and row -1 applies
    // them to the whole column. They must therefore come first in each pass.
    for (int32_t c = 1; c <= kCols; ++c) {
        ssKeitou->setCol(c);
        ssKeitou->setRow(-1);
        ssKeitou->setCellType(c == KeisanHouhou ? spread::CellType::ComboBox : spread::CellType::Edit);
        if (c != KeisanHouhou)
            ssKeitou->setTypeMaxEditLen(lengths[c]);
        // Relies on the numeric columns standing at KazeOndo and to the right of it; a text column
        // added there would be right-aligned too.
        if (c >= KazeOndo)
            ssKeitou->setTypeHAlign(spread::HAlign::Right);
        // The resistance total is shown but not typed in; commitCell and the paste rule below
        // leave this column out as well.
        ssKeitou->setLock(c == TeikouKei);
    }
    ssKeitou->setRowHeight(0, 540);
    ssKeitou->SetText(KeitouMei, 0, QStringLiteral("系統名"));
    ssKeitou->SetText(KeisanHouhou, 0, QStringLiteral("計算方法"));
    ssKeitou->SetText(KazeOndo, 0, QStringLiteral("風温|℃"));

    clsesKeitou = new clsEditSpread(this);
    edit->bindGrid(ssKeitou, clsesKeitou, QString(), [this] { UpdateCommandStates(); }, true, false);

    int32_t width = 0;
    for (int32_t c = 0; c <= kCols; ++c)
        width += ssKeitou->ColWidth(c);
    // Read after the columns were fitted, so wider columns give a wider window. If the listed
    // widths stay as they are, their sum is 9000 and the window becomes 9000 / 15 + 40 = 640 wide.
    resize(width / 15 + 40, 420);

    connect(ssKeitou, spread::Spread::editModeSignal(), this,
            ui::guarded([this](int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade) {
                grid_EditMode(Col, Row, Mode, ChangeMade);
            }));
    connect(ssKeitou, &spread::Spread::KeyPress, this, ui::guarded([this](int16_t &KeyAscii) {
                if (ssKeitou->ActiveCol() == KazeOndo)
                    modPublic::GridNumKeyPress(ssKeitou, KeyAscii, QStringLiteral("-#0.0"), -99.9, 99.9,
                                               true);
            }));
    // A value pasted into the temperature or the resistance is read as a
    // number of the column's format and range.
    clsesKeitou->NumberCell = [](int32_t Col, int32_t) -> std::optional<clsEditSpread::NumberEntry> {
        const auto numbers = Col == TeikouKei ? std::nullopt : NumbersOf(Col);
        if (!numbers)
            return std::nullopt;
        return clsEditSpread::NumberEntry{numbers->format, numbers->minimum, numbers->maximum};
    };
    // For a cell deletion the old text is kept here and the emptied cell is committed afterwards,
    // as if it had been edited by hand. Whole rows are skipped, because Cut and DeleteRows remove
    // their systems themselves.
    connect(clsesKeitou, &clsEditSpread::BeforeDeleteCell, this, [this](int32_t Col, int32_t Row, bool &) {
        if (clsesKeitou->SelType() == 0)
            mHenkouMaeText = ssKeitou->GetText(Col, Row);
    });
    connect(clsesKeitou, &clsEditSpread::AfterDeleteCell, this, [this](int32_t Col, int32_t Row) {
        if (clsesKeitou->SelType() == 0)
            commitCell(Col, Row);
    });
    // The buffer type decides here, not the selection: a pasted cell needs its old text for
    // commitCell, while pasted rows bring their system through PasteExtData.
    connect(clsesKeitou, &clsEditSpread::BeforePasteCell, this,
            [this](int32_t Col, int32_t Row, int32_t, int32_t, bool &) {
                if (clsesKeitou->BufType() == 0)
                    mHenkouMaeText = ssKeitou->GetText(Col, Row);
            });
    connect(clsesKeitou, &clsEditSpread::AfterPasteCell, this, [this](int32_t Col, int32_t Row) {
        if (clsesKeitou->BufType() == 0)
            commitCell(Col, Row);
    });
    // A copied row carries its whole system as text, not just the visible cells. PasteExtData
    // turns that text back into a system at the row pasted to.
    connect(clsesKeitou, &clsEditSpread::CopyExtData, this, [this](int32_t Index, QString &ExtData) {
        if (clsesKeitou->SelType() != 0)
            ExtData = gBukkenData->KeitouToText(Index);
    });
    // Moves the system records along with the grid rows. Without it, every row below the inserted
    // one would show one system and edit another.
    connect(clsesKeitou, &clsEditSpread::AfterInsert, this,
            [](int32_t Index) { gBukkenData->InsertKeitou(Index); });
    connect(clsesKeitou, &clsEditSpread::PasteExtData, this, [this](int32_t Index, const QString &ExtData) {
        if (clsesKeitou->BufType() != 0)
            gBukkenData->TextToKeitou(Index, ExtData);
    });
    connect(clsesKeitou, &clsEditSpread::PasteItemData, this,
            [](int32_t, int32_t, bool &Cancel) { Cancel = true; });

    // Comes after the default and fitted widths are set, since those would otherwise overwrite the
    // restored ones.
    dialogs::RestoreColumnWidths(this, ssKeitou);
    Hyouji_Keitou(0);
    UpdateCommandStates();
}

frmKeitou::~frmKeitou() = default;

// Shows system K from the project, or all rows when K is 0. The two resistance headings are built
// again each time, since their text is taken from the project too.
void frmKeitou::Hyouji_Keitou(int32_t K)
{
    clsBukkenData &b = *gBukkenData;
    // The former redraw state is put back at the end instead of plain true, so a caller that has
    // switched drawing off keeps it off.
    const bool redraw = ssKeitou->ReDraw();
    ssKeitou->setReDraw(false);
    ssKeitou->setCol(KeisanHouhou);
    ssKeitou->setRow(-1);
    ssKeitou->setTypeComboBoxList(KeisanHouhouList());
    ssKeitou->SetText(KuuchoukiTeikou, 0, KuuchoukiTeikouHeading(b));
    ssKeitou->SetText(TeikouKei, 0, TeikouKeiHeading(b));
    const int32_t first = K == 0 ? 1 : K;
    const int32_t last = K == 0 ? kRows : K;
    for (int32_t r = first; r <= last; ++r) {
        // The combo box calls below act on the cell chosen here, whereas SetText names its own
        // cell.
        ssKeitou->setCol(KeisanHouhou);
        ssKeitou->setRow(r);
        // A position without a system record shows an empty row.
        if (b.KeitouRecNum(r) == 0) {
            for (int32_t c = 1; c <= kCols; ++c)
                if (c != KeisanHouhou)
                    ssKeitou->SetText(c, r, QString());
            ssKeitou->setTypeComboBoxCurSel(-1);
            continue;
        }
        const RowTexts t = Row(b, r);
        ssKeitou->SetText(KeitouMei, r, t.KeitouMei);
        ssKeitou->setTypeComboBoxCurSel(t.KeisanHouhou);
        ssKeitou->SetText(KazeOndo, r, t.KazeOndo);
        ssKeitou->SetText(KuuchoukiTeikou, r, t.KuuchoukiTeikou);
        ssKeitou->SetText(TeikouKei, r, t.TeikouKei);
    }
    ssKeitou->setReDraw(redraw);
}

void frmKeitou::UpdateCommandStates()
{
    for (EditCommand c : {EditCommand::Cut, EditCommand::Copy, EditCommand::Delete, EditCommand::Insert,
                          EditCommand::CellEdit, EditCommand::RowCopy})
        edit->setEnabled(c, true);
    // The switches follow the clipboard as a paste would set them, so that
    // text copied elsewhere is offered whatever was pasted last.
    dialogs::PreparePaste(*clsesKeitou);
    edit->setEnabled(EditCommand::Paste, clsesKeitou->IsPaste());
}

// Runs when a cell enters edit mode (Mode not 0) and when it leaves it. The row commands are off
// while a cell is being edited.
void frmKeitou::grid_EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade)
{
    clsesKeitou->EditMode(Mode, Col, Row);
    for (EditCommand c :
         {EditCommand::Cut, EditCommand::Copy, EditCommand::Paste, EditCommand::Insert, EditCommand::Delete})
        edit->setEnabled(c, Mode == 0);
    if (Mode != 0) {
        // Kept before anything is typed; commitCell hands it to CommitCell as the text from before
        // the change.
        mHenkouMaeText = ssKeitou->GetText(Col, Row);
        ssKeitou->setEditModeReplace(true);
        return;
    }
    // The loop above has just enabled Paste whatever the clipboard holds; this sets it by what can
    // be pasted.
    UpdateCommandStates();
    if (ChangeMade)
        commitCell(Col, Row);
}

// Stores one cell and shows its row again. The caller must have put the cell's former text into
// mHenkouMaeText, or the commit works with that of another cell.
void frmKeitou::commitCell(int32_t Col, int32_t Row)
{
    if (Col == TeikouKei)
        return;
    clsBukkenData &b = *gBukkenData;
    ssKeitou->setCol(KeisanHouhou);
    ssKeitou->setRow(Row);
    int16_t listIndex = ssKeitou->TypeComboBoxCurSel();
    // A method cell left without a choice, for instance after its content was deleted, takes the
    // first entry of the list.
    if (Col == KeisanHouhou && listIndex < 0) {
        listIndex = 0;
        ssKeitou->setTypeComboBoxCurSel(0);
    }
    bool beep = false;
    std::optional<std::pair<double, double>> outOfRange;
    QString text;
    // The value and the recalculation it brings are stored together or not
    // at all, so that the error can say the edit was not stored. When the
    // disk refuses it, the row shows what the project holds before the error
    // is told, not what was typed.
    StoreAllOrNothing(
        b, QStringLiteral("セルの内容の保存"),
        [&] {
            text = CommitCell(b, Row, Col, ssKeitou->GetText(Col, Row), listIndex, mHenkouMaeText, beep,
                              &outOfRange);
        },
        [this, Row] { Hyouji_Keitou(Row); });
    if (beep)
        ui::Beep();
    if (Col != KeisanHouhou)
        ssKeitou->SetText(Col, Row, text);
    // The whole row is read back, because the recalculation can change cells other than the edited
    // one, such as the total.
    Hyouji_Keitou(Row);
    // Said once the cell shows its value again, so that nothing refused is
    // left in it while the message is up.
    if (outOfRange)
        modPublic::TellOutOfRange(outOfRange->first, outOfRange->second);
    if (ssKeitou->GetText(Col, Row) != mHenkouMaeText)
        UpdateCommandStates();
}

// Finishes an open edit before a command or the closing check reads the grid. The position is
// taken before edit mode ends, so that the commit goes to the cell that was edited.
void frmKeitou::commitEditingCell()
{
    if (!ssKeitou->EditMode())
        return;
    const int32_t col = ssKeitou->ActiveCol();
    const int32_t row = ssKeitou->ActiveRow();
    ssKeitou->setEditMode(false);
    commitCell(col, row);
}

// Runs a command of the grid as one change of the project: its writes, those
// of every system it moves and every cell it clears or fills, are stored
// together or not at all, so that a full disk never leaves part of it (the
// systems a paste replaces deleted, the pasted ones missing). When the disk
// refuses it, the grid shows what the project holds again before the error,
// which says that the change was not stored, is told.
void frmKeitou::storeCommand(const QString &what, const std::function<void()> &command)
{
    StoreAllOrNothing(*gBukkenData, what, command, [this] {
        Hyouji_Keitou(0);
        UpdateCommandStates();
    });
}

// Removes the systems from the project and leaves the grid rows alone; the callers delete those
// through clsesKeitou.
void frmKeitou::deleteSystems(int32_t first, int32_t last)
{
    Hourglass hourglass;
    gBukkenData->DeleteKeitou(first, last);
}

// ------------------------------------------------------------------ commands

void frmKeitou::runCommand(int command)
{
    switch (EditCommand(command)) {
    case EditCommand::Cut:
        Cut();
        break;
    case EditCommand::Copy:
        Copy();
        break;
    case EditCommand::Paste:
        Paste();
        break;
    case EditCommand::RowCopy:
        RowCopy();
        break;
    case EditCommand::Insert:
        Insert();
        break;
    case EditCommand::Delete:
        DeleteRows();
        break;
    case EditCommand::CellEdit:
        CellEdit();
        break;
    }
}

void frmKeitou::Cut()
{
    commitEditingCell();
    int32_t first = 0;
    int32_t last = 0;
    // The rows are noted before the cut, which may change the selection. The systems are deleted
    // after it, because CopyExtData reads them from the project and they must still exist then.
    const bool rows = selectedRows(ssKeitou, clsesKeitou, first, last);
    storeCommand(QStringLiteral("切り取り"), [&] {
        if (clsesKeitou->Cut() && rows)
            deleteSystems(first, last);
    });
    UpdateCommandStates();
}

void frmKeitou::Copy()
{
    commitEditingCell();
    clsesKeitou->Copy();
    UpdateCommandStates();
}

void frmKeitou::RowCopy()
{
    int32_t col = 0, row = 0, col2 = 0, row2 = 0;
    // With no selection the active row is copied. Column -1 in the call below widens the selection
    // to whole rows, which makes Copy take the systems along.
    if (!ssKeitou->GetSelection(0, col, row, col2, row2)) {
        row = row2 = ssKeitou->ActiveRow();
    }
    ssKeitou->SetSelection(-1, std::min(row, row2), -1, std::max(row, row2));
    Copy();
}

void frmKeitou::Paste()
{
    const bool wholeRows = dialogs::PreparePaste(*clsesKeitou);
    int32_t first = 0;
    int32_t last = 0;
    // What the paste has to say comes in one message, once it is stored.
    const ui::OneEntryMessage oneMessage;
    // Systems are replaced only when the counts match: rows 3 to 5 selected are 5 - 3 + 1 = 3
    // rows, so three copied systems first delete systems 3 to 5. With any other count nothing is
    // deleted beforehand.
    storeCommand(QStringLiteral("貼り付け"), [&] {
        if (wholeRows && selectedRows(ssKeitou, clsesKeitou, first, last) &&
            last - first + 1 == clsesKeitou->Count) {
            // The pasted systems replace the selected ones, detail rows and
            // drawing included.
            Hourglass hourglass;
            gBukkenData->DeleteKeitou(first, last);
        }
        if (clsesKeitou->Paste()) {
            if (wholeRows)
                Hyouji_Keitou(0);
            UpdateCommandStates();
        }
    });
}

void frmKeitou::Insert()
{
    // The project's own insertion happens in the AfterInsert handler, inside this call, so it
    // belongs to the same all-or-nothing change.
    storeCommand(QStringLiteral("行挿入"), [&] { clsesKeitou->Insert(); });
    UpdateCommandStates();
}

void frmKeitou::DeleteRows()
{
    int32_t first = 0;
    int32_t last = 0;
    // Noted before the deletion for the same reason as in Cut. When cells and not rows are
    // selected, no system is deleted and the cells are committed one by one by AfterDeleteCell.
    const bool rows = selectedRows(ssKeitou, clsesKeitou, first, last);
    storeCommand(QStringLiteral("削除"), [&] {
        if (clsesKeitou->Delete(false) && rows) {
            deleteSystems(first, last);
            UpdateCommandStates();
        }
    });
}

void frmKeitou::CellEdit()
{
    clsesKeitou->Edit();
}

// ------------------------------------------------------------------ closing

void frmKeitou::DeleteBlankRows()
{
    {
        const bool redraw = ssKeitou->ReDraw();
        ssKeitou->setReDraw(false);
        // Also when a deletion is refused: the grid then shows what is stored.
        const auto redrawAgain = qScopeGuard([&] { ssKeitou->setReDraw(redraw); });
        clsesKeitou->HideIndicator();
        // The count is read again on each pass and i stays put after a deletion, because the next
        // system moves up into row i. With rows 2 and 3 of four blank, i = 2 is deleted twice,
        // then the former row 4 is looked at as row 2.
        for (int32_t i = 1; i <= gBukkenData->KeitouSuu();) {
            // Name and method alone decide; a row with just a temperature or a resistance counts
            // as blank and is removed without a question.
            if (ssKeitou->GetText(KeitouMei, i).trimmed().isEmpty() &&
                ssKeitou->GetText(KeisanHouhou, i).trimmed().isEmpty()) {
                storeCommand(QStringLiteral("系統の削除"), [&] {
                    gBukkenData->DeleteKeitou(i);
                    // Delete works on the selection, so the row has to be selected whole first.
                    ssKeitou->SetSelection(-1, i, -1, i);
                    clsesKeitou->Delete(true);
                });
            } else {
                ++i;
            }
        }
    }
    clsesKeitou->SetActiveTitle(ssKeitou->ActiveCol(), ssKeitou->ActiveRow());
    UpdateCommandStates();
}

// Returns true when the dialog may close. Blank rows go first, so that the user is asked only
// about rows that are partly filled.
bool frmKeitou::CloseCheck()
{
    commitEditingCell();
    {
        Hourglass hourglass;
        DeleteBlankRows();
    }
    int32_t n = gBukkenData->KeitouSuu();
    for (int32_t r = 1; r <= n;) {
        std::array<QString, 5> cells;
        for (int32_t c = 1; c <= kCols; ++c)
            cells[size_t(c - 1)] = ssKeitou->GetText(c, r);
        const int32_t missing = MissingColumn(cells);
        if (missing == 0) {
            ++r;
            continue;
        }
        ssKeitou->SetSelection(-1, r, -1, r);
        ui::Beep();
        if (ui::MsgBox(MissingValueQuestion(r, missing), ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2) !=
            ui::vbYes) {
            // On No the row selection is reduced to the active cell, then the cursor is put on the
            // first thing to fill in, the missing column of row r.
            ssKeitou->SetSelection(ssKeitou->ActiveCol(), ssKeitou->ActiveRow(), ssKeitou->ActiveCol(),
                                   ssKeitou->ActiveRow());
            clsesKeitou->SetActiveCell(missing, r);
            UpdateCommandStates();
            return false;
        }
        storeCommand(QStringLiteral("系統の削除"), [&] {
            clsesKeitou->Delete(true);
            deleteSystems(r, r);
        });
        // r is not advanced, since the next system now stands in row r. Discarding row 3 of 5
        // leaves n = 4 and goes on with the former row 4 as row 3.
        --n;
    }
    return true;
}

// Escape reaches a QDialog as reject, which would hide it without a close event; going through
// close makes the checks in closeEvent run.
void frmKeitou::reject()
{
    close();
}

void frmKeitou::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        if (!CloseCheck()) {
            event->ignore();
            return;
        }
        // Placement is saved only once the checks have passed and before done ends the dialog.
        // Each way of closing reports Accepted, as the changes are already stored by then.
        dialogs::SavePlacement(this, ssKeitou);
        event->accept();
        done(QDialog::Accepted);
    });
}
