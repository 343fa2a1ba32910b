// The Edit commands that the grid dialogs share: cut, copy, paste, copy of
// whole systems (only where asked), insert, delete and cell edit, each an
// item of the Edit menu, of the pop-up menu and (but cell edit) a toolbar
// button keyed "EditCut" …, and the keys of the Edit menu while a grid has
// the focus. The window says what each command does and when it is enabled;
// the menu items hold the states, and the pop-up items and buttons follow
// them.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class clsEditSpread;
class QMenu;
class QMenuBar;
class QPoint;
class QToolBar;
class QWidget;

namespace spread {
class Spread;
}

class clsEditSpread;

namespace dialogs {

// Sets the paste switches of a grid's editing object for what the clipboard
// holds (the main window's grid and the dialogs' grids alike): whole rows
// copied in this grid paste as whole rows; a cell block copied here, or text
// from elsewhere, pastes as text and leaves locked cells alone, so that text
// copied in another program afterwards still pastes. True when whole rows
// are pasted.
bool PreparePaste(clsEditSpread &edit);

enum class EditCommand { Cut, Copy, Paste, RowCopy, Insert, Delete, CellEdit };
inline constexpr int kEditCommandCount = 7;

class EditCommands : public QObject
{
public:
    // withRowCopy adds "系統（行）のコピー(&K)" after paste.
    EditCommands(QWidget *window, bool withRowCopy, std::function<void(EditCommand)> run);

    QToolBar *tbrToolbar = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuPopup = nullptr;

    QAction *menuItem(EditCommand c) const { return m_menu[size_t(c)]; }
    QAction *popupItem(EditCommand c) const { return m_popup[size_t(c)]; }
    // The toolbar button of a key ("EditCut" …); null when there is none.
    QAction *button(const QString &key) const;

    // Enables a command's menu item and its toolbar button.
    void setEnabled(EditCommand c, bool enabled);
    bool isEnabled(EditCommand c) const;
    // The pop-up items take the states of the menu items; the menu opens at
    // the global position.
    void showPopup(const QPoint &globalPos);
    // The Edit menu's keys (Ctrl+X, Ctrl+C, Ctrl+V, Shift+Insert, Delete)
    // work while grid has the focus and the item is enabled; F2 is the
    // grid's own.
    void attachKeys(QWidget *grid);

    // Binds a grid of the window: its editing object is connected with the
    // corner title and the switches every dialog grid uses; the Edit keys
    // work in it; leaving towards no cell is refused and the header
    // indicator follows the active row; a right click on a cell refreshes
    // the states (updateStates) and opens the pop-up menu. With
    // enterMovesOn, Enter goes on to the next unlocked cell; with
    // readOnlyWithoutFocus the grid is read-only while it has not the focus.
    void bindGrid(spread::Spread *grid, clsEditSpread *edit, const QString &title,
                  std::function<void()> updateStates, bool enterMovesOn, bool readOnlyWithoutFocus);

private:
    std::function<void(EditCommand)> m_run;
    std::array<QAction *, kEditCommandCount> m_menu{};
    std::array<QAction *, kEditCommandCount> m_popup{};
    std::array<QAction *, kEditCommandCount> m_button{};
};

} // namespace dialogs
