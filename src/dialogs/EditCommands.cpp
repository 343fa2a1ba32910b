/*
 * Creates one set of edit actions as menu items, pop-up items and toolbar buttons, and passes
 * every trigger to the single callback given by the window. The three action arrays are indexed by
 * the EditCommand value, with null where a command has no such action. The menu item is the master
 * of the enabled state: setEnabled changes it together with the button, and showPopup copies it to
 * the pop-up just before opening. bindGrid ties a grid and its editing object to these actions,
 * and PreparePaste sets the paste switches of that object.
 */
#include "dialogs/EditCommands.h"

#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/spread/Spread.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace dialogs {

namespace {

// The names and captions of one command. The shortcut may be empty, and a null buttonKey leaves
// tip and buttonText unused.
struct CommandText
{
    const char *menuName;
    const char *popupName;
    QString caption;
    QKeySequence shortcut;
    const char *buttonKey; // nullptr: no button
    QString tip;
    QString buttonText;
};

const CommandText &textOf(EditCommand c)
{
    // The entries must stand in the order of the enum, because the command's value is the index:
    // RowCopy is 3 and picks the fourth entry. The table is built on the first call and lives
    // until the program ends, so the returned reference stays valid.
    static const CommandText texts[kEditCommandCount] = {
        {"mnuEditCut", "mnuPopupCut", QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X")),
         "EditCut", QStringLiteral("切り取り"), QStringLiteral("切取")},
        {"mnuEditCopy", "mnuPopupCopy", QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
         "EditCopy", QStringLiteral("コピー"), QStringLiteral("コピー")},
        {"mnuEditPaste", "mnuPopupPaste", QStringLiteral("貼り付け(&P)"), QKeySequence(QStringLiteral("Ctrl+V")),
         "EditPaste", QStringLiteral("貼り付け"), QStringLiteral("貼付")},
        {"mnuEditRowCopy", "mnuPopupRowCopy", QStringLiteral("系統（行）のコピー(&K)"), QKeySequence(),
         "EditRowCopy", QStringLiteral("系統（行）のコピー"), QStringLiteral("系統コピー")},
        {"mnuEditInsert", "mnuPopupInsert", QStringLiteral("行挿入(&I)"), QKeySequence(QStringLiteral("Shift+Ins")),
         "EditInsert", QStringLiteral("行挿入"), QStringLiteral("行挿入")},
        {"mnuEditDelete", "mnuPopupDelete", QStringLiteral("削除(&D)"), QKeySequence(QStringLiteral("Del")),
         "EditDelete", QStringLiteral("削除"), QStringLiteral("削除")},
        {"mnuEditCellEdit", "mnuPopupCellEdit", QStringLiteral("セルの編集(&M)"), QKeySequence(QStringLiteral("F2")),
         nullptr, {}, {}},
    };
    return texts[int(c)];
}

} // namespace

EditCommands::EditCommands(QWidget *window, bool withRowCopy, std::function<void(EditCommand)> run)
    : QObject(window), m_run(std::move(run))
{
    tbrToolbar = new QToolBar(window);
    tbrToolbar->setObjectName(QStringLiteral("tbrToolbar"));
    tbrToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mnuEdit = new QMenu(QStringLiteral("編集(&E)"), window);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuPopup = new QMenu(QStringLiteral("Popup"), window);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));

    const EditCommand order[] = {EditCommand::Cut,    EditCommand::Copy,   EditCommand::Paste,
                                 EditCommand::RowCopy, EditCommand::Insert, EditCommand::Delete,
                                 EditCommand::CellEdit};
    for (EditCommand c : order) {
        // The skipped command leaves null in all three arrays, which is why the methods below test
        // an entry before using it.
        if (c == EditCommand::RowCopy && !withRowCopy)
            continue;
        const CommandText &t = textOf(c);
        QAction *item = mnuEdit->addAction(t.caption);
        item->setObjectName(QString::fromUtf8(t.menuName));
        // F2 is the grid's own key: the caption shows it, the grid acts on it.
        if (c == EditCommand::CellEdit)
            item->setText(t.caption + QLatin1Char('\t') + t.shortcut.toString(QKeySequence::NativeText));
        else if (!t.shortcut.isEmpty())
            item->setShortcut(t.shortcut);
        // The pop-up item gets no shortcut: two enabled actions with the same key in one window
        // are ambiguous to Qt, and neither would be triggered by it.
        QAction *popup = mnuPopup->addAction(t.caption);
        popup->setObjectName(QString::fromUtf8(t.popupName));
        m_menu[size_t(c)] = item;
        m_popup[size_t(c)] = popup;
        // The command is captured by value, since the loop variable is gone by the time the action
        // is triggered.
        connect(item, &QAction::triggered, this, ui::guarded([this, c] { m_run(c); }));
        connect(popup, &QAction::triggered, this, ui::guarded([this, c] { m_run(c); }));
        if (t.buttonKey) {
            QAction *button = tbrToolbar->addAction(t.buttonText);
            // The key is stored as the object name, which is what button() searches for.
            button->setObjectName(QString::fromUtf8(t.buttonKey));
            button->setToolTip(t.tip);
            m_button[size_t(c)] = button;
            connect(button, &QAction::triggered, this, ui::guarded([this, c] { m_run(c); }));
        }
        if (c == EditCommand::Paste || c == EditCommand::RowCopy || c == EditCommand::Delete) {
            // The first separator closes the clipboard commands, so it follows Paste when there is
            // no row copy and RowCopy when there is. The second follows Delete in both cases and
            // sets CellEdit apart.
            if (c != EditCommand::Paste || !withRowCopy) {
                mnuEdit->addSeparator();
                mnuPopup->addSeparator();
            }
        }
    }
}

QAction *EditCommands::button(const QString &key) const
{
    for (QAction *b : m_button)
        if (b && b->objectName() == key)
            return b;
    return nullptr;
}

void EditCommands::setEnabled(EditCommand c, bool enabled)
{
    if (QAction *item = m_menu[size_t(c)])
        item->setEnabled(enabled);
    if (QAction *b = m_button[size_t(c)])
        b->setEnabled(enabled);
}

bool EditCommands::isEnabled(EditCommand c) const
{
    // A command that was left out counts as disabled.
    const QAction *item = m_menu[size_t(c)];
    return item && item->isEnabled();
}

void EditCommands::showPopup(const QPoint &globalPos)
{
    // A pop-up item is created together with its menu item, so testing the pop-up entry covers
    // both.
    for (int i = 0; i < kEditCommandCount; ++i)
        if (m_popup[size_t(i)])
            m_popup[size_t(i)]->setEnabled(m_menu[size_t(i)]->isEnabled());
    // popup() returns at once; the chosen command arrives later through the triggered signal.
    mnuPopup->popup(globalPos);
}

void EditCommands::attachKeys(QWidget *grid)
{
    // The default context would let the keys act anywhere in the window, so Del or Ctrl+V typed in
    // a text box could reach the grid's commands. Adding the action to the grid makes the grid one
    // of the widgets whose focus counts, and the method can be called for several grids. CellEdit
    // and RowCopy have no shortcut and are passed over.
    for (QAction *item : m_menu) {
        if (!item || item->shortcut().isEmpty())
            continue;
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grid->addAction(item);
    }
}

bool PreparePaste(clsEditSpread &edit)
{
    // Both conditions are needed: a buffer that still matches but has type 0 is pasted as text.
    // The two switches keep their values until the next call, so call this before each paste, as
    // the clipboard may have changed since.
    const bool wholeRows = edit.EqualBuffer() && edit.BufType() != 0;
    edit.PasteTextOnly = !wholeRows;
    edit.LockCellPasteCancel = !wholeRows;
    return wholeRows;
}

void EditCommands::bindGrid(spread::Spread *grid, clsEditSpread *edit, const QString &title,
                            std::function<void()> updateStates, bool enterMovesOn, bool readOnlyWithoutFocus)
{
    // The handlers connected below keep the plain pointers grid and edit, so the editing object
    // must live as long as the grid can still send signals to this object.
    edit->Connect(grid, title);
    edit->setOperationMode(0);
    edit->EditModeReplaceChangeCancel = true;
    edit->AllowDifferDestPos = true;
    // These are starting values; PreparePaste sets this switch and the next one anew.
    edit->PasteTextOnly = true;
    edit->LockCellPasteCancel = true;
    edit->LockCellDeleteCancel = true;
    // LeaveCell reports later moves, so the title for the cell that is active now is set here.
    edit->SetActiveTitle(grid->ActiveCol(), grid->ActiveRow());
    attachKeys(grid);

    // Cancel is passed by reference, and setting it keeps the active cell where it is. A move from
    // row 3 to row 4 updates the title, while a move within row 3 leaves it alone.
    connect(grid, &spread::Spread::LeaveCell, this,
            ui::guarded([edit](int32_t, int32_t Row, int32_t NewCol, int32_t NewRow, bool &Cancel) {
                if (NewCol == -1 || NewRow == -1)
                    Cancel = true;
                else if (NewRow != Row)
                    edit->SetActiveTitle(NewCol, NewRow);
            }));
    // The order matters: the cell under the mouse is selected first, updateStates then judges that
    // cell, and showPopup copies the resulting states. A click that selects no cell opens nothing.
    // The signal's coordinates are those handed to the grid's hit test, so the global position for
    // the menu is taken from the cursor.
    connect(grid, &spread::Spread::RightClick, this,
            ui::guarded([this, grid, edit, updateStates](int16_t ClickType, int32_t, int32_t, int32_t MouseX,
                                                         int32_t MouseY) {
                if (ClickType != spread::ClickType::Release)
                    return;
                if (!modPublic::SelectCellAtPoint(grid, *edit, float(MouseX), float(MouseY)))
                    return;
                updateStates();
                showPopup(QCursor::pos());
            }));
    if (enterMovesOn) {
        connect(grid, &spread::Spread::KeyDown, this, ui::guarded([grid, edit](int16_t &KeyCode, int16_t) {
                    if (KeyCode != spread::Key::Return)
                        return;
                    // The title is set from the active cell after the move, so these two steps
                    // cannot be swapped. Clearing KeyCode, which is passed by reference, marks the
                    // key as used up.
                    modPublic::MoveNextUnlockCell(grid);
                    edit->SetActiveTitle(grid->ActiveCol(), grid->ActiveRow());
                    KeyCode = 0;
                }));
    }
    if (readOnlyWithoutFocus) {
        connect(grid, &spread::Spread::GotFocus, this,
                ui::guarded([grid] { grid->setOperationMode(spread::OperationMode::Normal); }));
        connect(grid, &spread::Spread::LostFocus, this,
                ui::guarded([grid] { grid->setOperationMode(spread::OperationMode::ReadOnly); }));
    }
}

} // namespace dialogs
