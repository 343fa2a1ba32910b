/*
 * Edits the user kind names in a one-column grid and keeps a working copy of them, with the record
 * of which kinds are in use, in m_kinds. Edits stay in the grid until readNames copies them out,
 * while inserted and deleted rows are reported to m_kinds at once, so that the in-use check still
 * looks at the right rows. Single-cell changes pass through commitCell, which compares against the
 * text saved in mHenkouMaeText beforehand. Closing commits the open cell, removes blank rows and
 * stores the result, unless reject has cleared mKakuteiFlg first.
 */
#include "dialogs/frmKikiEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "dialogs/DialogControls.h"
#include "dialogs/EditCommands.h"
#include "dialogs/MainRedisplay.h"
#include "foundation/modHelp.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/spread/Spread.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using dialogs::EditCommand;
using KikiTouroku::kRows;

frmKikiEdit::frmKikiEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmKikiEdit"));
    setWindowTitle(QStringLiteral("ユーザー種類名の登録"));
    ui::setFixedDialogFrame(this);
    modHelp::SetHelpContextID(this, 16);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edit = new dialogs::EditCommands(this, false, [this](EditCommand c) { runCommand(int(c)); });
    layout->addWidget(edit->tbrToolbar);

    ssKikiSeiatuSonshitu = new spread::Spread(this);
    spread::Spread *grid = ssKikiSeiatuSonshitu;
    grid->setObjectName(QStringLiteral("ssKikiSeiatuSonshitu"));
    grid->setMaxCols(1);
    grid->setMaxRows(kRows);
    // Grid row 1 is shown as 201, which matches the 200 + row used in the in-use message.
    grid->setStartingRowNumber(201);
    grid->setSelectBlockOptions(spread::BlockOptions::Rows | spread::BlockOptions::Blocks);
    grid->setColWidth(0, 600);
    grid->setColWidth(1, 5200);
    grid->setCol(1);
    grid->setRow(-1);
    grid->setCellType(spread::CellType::Edit);
    grid->setTypeMaxEditLen(50);
    grid->SetText(1, 0, QStringLiteral("局部抵抗種類名"));
    // The two column widths add up to 600 + 5200 = 5800; integer division by 15 gives 386, and the
    // extra 24 makes a minimum width of 410.
    grid->setMinimumSize(5800 / 15 + 24, 320);
    layout->addWidget(grid);

    clsesKikiSeiatuSonshitu = new clsEditSpread(this);
    clsEditSpread *e = clsesKikiSeiatuSonshitu;
    edit->bindGrid(grid, e, QStringLiteral("No"), [this] { UpdateCommandStates(); }, true, true);
    dialogs::RestoreColumnWidths(this, grid);

    layout->addLayout(dialogs::MasterButtonRow(this, cmdMasterUpdate, cmdClose, cmdCancel));
    connect(cmdMasterUpdate, &QPushButton::clicked, this, ui::guarded([this] { cmdMasterUpdate_Click(); }));

    connect(grid, spread::Spread::editModeSignal(), this,
            ui::guarded([this](int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade) {
                grid_EditMode(Col, Row, Mode, ChangeMade);
            }));
    // Deleting or pasting a single cell does not rely on edit mode to save the old text, so it is
    // saved here; commitCell needs it to compare with and to fall back on.
    connect(e, &clsEditSpread::BeforeDeleteCell, this, [this, grid, e](int32_t Col, int32_t Row, bool &) {
        if (e->SelType() == 0)
            mHenkouMaeText = grid->GetText(Col, Row);
    });
    connect(e, &clsEditSpread::AfterDeleteCell, this, [this, e](int32_t, int32_t Row) {
        if (e->SelType() == 0)
            commitCell(Row);
    });
    connect(e, &clsEditSpread::BeforePasteCell, this,
            [this, grid, e](int32_t Col, int32_t Row, int32_t, int32_t, bool &) {
                if (e->BufType() == 0)
                    mHenkouMaeText = grid->GetText(Col, Row);
            });
    connect(e, &clsEditSpread::AfterPasteCell, this, [this, e](int32_t, int32_t Row) {
        if (e->BufType() == 0)
            commitCell(Row);
    });
    // The in-use record must shift together with the grid rows, or later checks would protect the
    // wrong kinds.
    connect(e, &clsEditSpread::AfterInsert, this, [this](int32_t Index) { m_kinds.Inserted(Index); });
    // Only a whole-row delete moves rows; clearing a cell leaves the row where it is, so m_kinds
    // is not told.
    connect(e, &clsEditSpread::AfterDelete, this, [this, e](int32_t Index) {
        if (e->SelType() != 0)
            m_kinds.Deleted(Index);
    });
    connect(e, &clsEditSpread::PasteItemData, this, [](int32_t, int32_t, bool &Cancel) { Cancel = true; });

    // gBukkenData is dereferenced without a test, so a project must be open before the dialog is
    // constructed.
    m_kinds = KikiTouroku::Read(*gBukkenData);
    grid->setReDraw(false);
    // Grid rows count from 1 and Names from 0, so row 1 shows Names[0].
    for (int32_t r = 1; r <= kRows; ++r)
        grid->SetText(1, r, m_kinds.Names[size_t(r - 1)]);
    grid->setReDraw(true);
    UpdateCommandStates();
}

frmKikiEdit::~frmKikiEdit() = default;

void frmKikiEdit::UpdateCommandStates()
{
    for (EditCommand c :
         {EditCommand::Cut, EditCommand::Copy, EditCommand::Delete, EditCommand::Insert, EditCommand::CellEdit})
        edit->setEnabled(c, true);
    // The switches follow the clipboard as a paste would set them, so that
    // text copied elsewhere is offered whatever was pasted last.
    dialogs::PreparePaste(*clsesKikiSeiatuSonshitu);
    edit->setEnabled(EditCommand::Paste, clsesKikiSeiatuSonshitu->IsPaste());
}

bool frmKikiEdit::selectedRows(int32_t &first, int32_t &last) const
{
    const spread::Spread *grid = ssKikiSeiatuSonshitu;
    // Without a block the bounds fall below 1 and the active row stands in, so first and last name
    // a row even when a single cell is selected.
    first = grid->SelBlockRow() < 1 ? grid->ActiveRow() : grid->SelBlockRow();
    last = grid->SelBlockRow2() < 1 ? grid->ActiveRow() : grid->SelBlockRow2();
    return clsesKikiSeiatuSonshitu->SelType() != 0;
}

bool frmKikiEdit::CheckKikiNotInUse(int32_t first, int32_t last, const QString &action)
{
    // FirstInUse yields a grid row, 0 meaning that none is in use; row 3, for example, is reported
    // to the user as kind 203.
    const int32_t row = m_kinds.Shiyou.FirstInUse(first, last);
    if (row == 0)
        return true;
    ui::MsgBox(SekkeiJouken::ShiyouChuuMessage(200 + row, action), ui::vbOKOnly | ui::vbExclamation);
    return false;
}

void frmKikiEdit::grid_EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade)
{
    clsesKikiSeiatuSonshitu->EditMode(Mode, Col, Row);
    for (EditCommand c :
         {EditCommand::Cut, EditCommand::Copy, EditCommand::Paste, EditCommand::Insert, EditCommand::Delete})
        edit->setEnabled(c, Mode == 0);
    // Entering edit mode saves the text as it was; leaving it commits only if something changed.
    if (Mode != 0) {
        mHenkouMaeText = ssKikiSeiatuSonshitu->GetText(Col, Row);
        return;
    }
    // The loop above has just enabled Paste regardless of the clipboard, so the states are worked
    // out again here.
    UpdateCommandStates();
    if (ChangeMade)
        commitCell(Row);
}

void frmKikiEdit::commitCell(int32_t Row)
{
    // A name can be changed but not emptied.
    bool beep = false;
    // CellText decides between the new and the previous text, so mHenkouMaeText must hold this
    // row's old name by now.
    const QString text = SekkeiJouken::CellText(SekkeiJouken::Table::Zaishitu, 1,
                                                ssKikiSeiatuSonshitu->GetText(1, Row), mHenkouMaeText, beep);
    if (beep)
        ui::Beep();
    ssKikiSeiatuSonshitu->SetText(1, Row, text);
    if (text != mHenkouMaeText)
        UpdateCommandStates();
}

void frmKikiEdit::commitEditingCell()
{
    spread::Spread *grid = ssKikiSeiatuSonshitu;
    if (!grid->EditMode())
        return;
    // The row is read before edit mode ends, so that the commit goes to the cell that was being
    // edited.
    const int32_t row = grid->ActiveRow();
    grid->setEditMode(false);
    commitCell(row);
}

void frmKikiEdit::runCommand(int command)
{
    clsEditSpread *e = clsesKikiSeiatuSonshitu;
    int32_t first = 0;
    int32_t last = 0;
    const bool rows = selectedRows(first, last);
    switch (EditCommand(command)) {
    case EditCommand::Cut:
        // Cut is checked for a single cell as well, whereas Paste and Delete are checked only when
        // whole rows are selected; there commitCell handles the single cell.
        if (!CheckKikiNotInUse(first, last, QStringLiteral("の切り取り")))
            return;
        e->Cut();
        UpdateCommandStates();
        break;
    case EditCommand::Copy:
        e->Copy();
        UpdateCommandStates();
        break;
    case EditCommand::Paste:
        // The paste switches are set from the current clipboard first, as it may have changed
        // since the command states were last updated.
        dialogs::PreparePaste(*e);
        if (rows && !CheckKikiNotInUse(first, last, QStringLiteral("への貼り付け")))
            return;
        e->Paste();
        UpdateCommandStates();
        break;
    case EditCommand::Insert:
        ssKikiSeiatuSonshitu->setReDraw(false);
        e->Insert();
        ssKikiSeiatuSonshitu->setReDraw(true);
        UpdateCommandStates();
        break;
    case EditCommand::Delete:
        if (rows && !CheckKikiNotInUse(first, last, QStringLiteral("の行削除")))
            return;
        e->Delete(false);
        break;
    case EditCommand::CellEdit:
        e->Edit();
        break;
    case EditCommand::RowCopy:
        break;
    }
}

void frmKikiEdit::readNames()
{
    for (int32_t r = 1; r <= kRows; ++r)
        m_kinds.Names[size_t(r - 1)] = ssKikiSeiatuSonshitu->GetText(1, r);
}

void frmKikiEdit::DeleteBlankRows()
{
    // The grid holds the latest names, so they are read before compacting; otherwise the rewrite
    // below would bring back old text.
    readNames();
    KikiTouroku::DeleteBlankRows(m_kinds);
    spread::Spread *grid = ssKikiSeiatuSonshitu;
    grid->setReDraw(false);
    clsesKikiSeiatuSonshitu->HideIndicator();
    for (int32_t r = 1; r <= kRows; ++r)
        grid->SetText(1, r, m_kinds.Names[size_t(r - 1)]);
    grid->setReDraw(true);
    clsesKikiSeiatuSonshitu->SetActiveTitle(grid->ActiveCol(), grid->ActiveRow());
}

void frmKikiEdit::cmdMasterUpdate_Click()
{
    // Blank rows go before the question is asked, so the grid stays compacted even if the user
    // answers No. This also refreshes m_kinds, which UpdateMaster takes its names from.
    DeleteBlankRows();
    if (ui::MsgBox(SekkeiJouken::MasterUpdateQuestion(), ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) !=
        ui::vbYes)
        return;
    KikiTouroku::UpdateMaster(m_kinds);
}

void frmKikiEdit::reject()
{
    // The flag must be cleared before close(), because closeEvent reads it to decide whether to
    // store. A close that does not come through here leaves it true and therefore saves.
    mKakuteiFlg = false;
    close();
}

void frmKikiEdit::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        // m_closed lets the storing and the saving of the placement run once, even if a further
        // close event arrives.
        if (!m_closed && mKakuteiFlg) {
            // The order matters: text still being typed must reach the grid before DeleteBlankRows
            // reads it, and Store needs the compacted names.
            commitEditingCell();
            DeleteBlankRows();
            bool renumbered = false;
            // Store reports through renumbered whether detail rows changed, and the main grid is
            // redrawn only then.
            KikiTouroku::Store(*gBukkenData, m_kinds, SaibyougaKeitouBangou, renumbered);
            if (renumbered)
                dialogs::RedrawMainGrid();
        }
        if (!m_closed)
            dialogs::SavePlacement(this, ssKikiSeiatuSonshitu);
        m_closed = true;
        event->accept();
        done(mKakuteiFlg ? QDialog::Accepted : QDialog::Rejected);
    });
}
