// Helpers that the windows share for their controls: the status message of
// long operations with the progress bar behind it, combo boxes and lists
// addressed by the item data of their entries, tab strips stepped with the
// keyboard, controls enabled together with their look, and three operations
// on the grid control (hit test at a point, next unlocked cell, lock test).
//
// Item data of an entry is the entry's Qt::UserRole value (kItemDataRole),
// a 32-bit integer: addItem(text, QVariant(int32_t(...))).
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>
#include <limits>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTabBar;
class QWidget;
class clsEditSpread;

namespace spread {
class Spread;
}
namespace ui {
class StatusBar;
}

namespace modPublic {

struct EntryState;

inline constexpr int kItemDataRole = Qt::UserRole;

// &H80000000: the active column or row, where a helper takes a cell.
inline constexpr int32_t kActiveCell = std::numeric_limits<int32_t>::min();

// Shows text in the status bar's panel "Message" at once. With a progress
// bar, places it right after the text; its visibility and value stay the
// caller's.
void StatusMessage(const QString &text, QWidget *form, ui::StatusBar *statusBar,
                   QProgressBar *progressBar = nullptr);

// Makes the combo box's drop-down list rows items high.
void SetComboDropDownHeight(QComboBox *combo, int32_t rows);

// The item data of the selected entry; 0 when none is selected.
int32_t GetComboItemData(const QComboBox *combo);

// The index (from 0) of the first entry carrying itemData; -1 when none does.
int32_t FindItemData(const QComboBox *combo, int32_t itemData);
int32_t FindItemData(const QListWidget *list, int32_t itemData);

// Selects the next (forward) or previous tab, wrapping at either end.
void SelectNextTab(QTabBar *tabs, bool forward);

// Enables or disables a control and gives it the matching look: a grid's
// cells and headers in the window or greyed colours, the background of
// lists, text boxes and combo boxes in the window or button-face colour, a
// toolbar's buttons with it. Nothing happens when the state is already so.
void SetControlEnabled(QWidget *control, bool enabled);

// The right click over a grid, before its pop-up menu: True when a cell
// (not a column header) lies under (X, Y) in the grid's coordinates. A row
// header outside a selection of several rows selects that row; a cell
// outside the selection becomes the active cell; inside the selection
// nothing changes.
bool SelectCellAtPoint(spread::Spread *grid, clsEditSpread &editSpread, float X, float Y);

// Makes the next unlocked cell after the active one (along the row, then the
// following rows from column 1) the active cell; stays when there is none.
void MoveNextUnlockCell(spread::Spread *grid);

// The numeric key filter (modPublic::NumKeyPress) on a grid's KeyPress: the
// text and selection of the open cell editor, or outside edit mode an empty
// text that the typed key replaces. KeyAscii is the grid's UTF-16 code and
// is set to 0 when the key is refused.
void GridNumKeyPress(spread::Spread *grid, int16_t &KeyAscii, const QString &format, double minimum,
                     double maximum, bool checkRange);

// A text put into a number cell at once (a paste), read as its characters
// typed one by one through the numeric key filter (NumKeyPress with format
// and range): full-width digits, signs and point give their half-width keys.
// Blanks around the number and digit grouping (",") are left out. None when
// the filter would drop any other character (a letter, a second point, a
// point or a sign that the format or the range has no room for): the text is
// then no number of the cell, and no other number may take its place.
// Whether the number lies in the range is left to the cell's commit, as for
// a typed number that is committed.
std::optional<QString> NumKeyText(const QString &text, const QString &format, double minimum, double maximum);
// The same reading for a text that goes in at the selection of an entry
// that already holds text (a paste into an open editor): each character is
// typed through the filter against the entry's text as it grows. The
// characters that go in at the selection, or none.
std::optional<QString> NumKeyText(const EntryState &box, const QString &text, const QString &format,
                                  double minimum, double maximum);

// A refused paste as the list below names it: where (a cell's "1 行 7 列: ",
// or nothing for a box) and the text, cut to its first 20 characters.
QString RefusedNumber(const QString &where, const QString &text);
// Tells the user that the pasted texts listed (RefusedNumber) were not
// pasted, being no numbers the cells or boxes take; nothing for no text.
void TellRefusedNumbers(const QStringList &refused);

// A paste into an open number entry (a grid's cell editor or an entry box)
// at its selection: the characters that go in, read as NumKeyText reads
// them, as a paste of cells does. None, after the message that lists the
// text under `where`, when the text gives no number of the entry or would
// make the entry longer than room characters (0: no limit); the entry then
// keeps what it held.
std::optional<QString> PastedNumber(const EntryState &box, const QString &text, const QString &format,
                                    double minimum, double maximum, int32_t room, const QString &where);

// Makes `box` a numeric entry box: every typed character goes through the
// numeric key filter (modPublic::NumKeyPress) with format and range, a
// full-width digit arriving as its half-width key, and Enter moves the focus
// to the next control as Tab does. The box's focus and value handling stay
// its window's. A second call changes the format and the range.
void AttachNumKeyPress(QLineEdit *box, const QString &format, double minimum, double maximum, bool checkRange);

// The lock flag of a cell; kActiveCell for col or row means the active
// column or row. The grid's property cursor is left where it was.
bool IsCellLocked(spread::Spread *grid, int32_t col, int32_t row);

} // namespace modPublic
