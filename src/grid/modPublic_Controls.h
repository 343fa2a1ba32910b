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
class QLabel;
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

// What a text put into a number entry at once (a paste, a dropped text, a
// cell of a pasted block) means: the number it writes, in the half-width
// keys the numeric key filter (NumKeyPress) types for it, or none. The whole
// text but the blanks at its ends must be one number of the entry: a sign
// first where the range has negatives, digits in half or full width, a point
// where the format has decimals. A comma is the number's only where it
// groups the digits before the point by three ("1,200", "１，２００",
// "12,345.5"), and is left out. Anything else, a tab or a line break inside
// among it ("12⏎34"), makes the text no number of the entry, and no other
// number may take its place. An empty or blank text gives "". Whether the
// number lies in the range is left to the entry's commit, as for a typed
// number that is committed. Takes time in proportion to the text.
std::optional<QString> NumKeyText(const QString &text, const QString &format, double minimum, double maximum);
// The same reading for a text that goes in at the selection of an entry
// that already holds text (a paste into an open editor): the sign and the
// point meet the entry's text as their typed keys would (no second point,
// a sign only at the start). The characters that go in at the selection.
std::optional<QString> NumKeyText(const EntryState &box, const QString &text, const QString &format,
                                  double minimum, double maximum);

// A refused paste as the list of refused cells names it: where (a cell's
// "1 行 7 列: ") and the text, cut to its first 20 characters, its tabs and
// line breaks shown as marks.
QString RefusedNumber(const QString &where, const QString &text);
// Tells the user that the pasted texts listed (RefusedNumber) were not
// pasted, being no numbers the cells take; nothing for no text.
void TellRefusedNumbers(const QStringList &refused);

// The range of a number cell as the list of refused cells notes it after
// the text: "（0～99999）".
QString RangeNote(double minimum, double maximum);
// Tells the user that the pasted numbers listed (RefusedNumber with
// RangeNote) were not pasted, lying outside the cells' ranges; nothing for
// no number.
void TellOutOfRangeNumbers(const QStringList &refused);

// A paste into an open cell editor of a number cell at its selection: the
// characters that go in, read by NumKeyText as a paste of cells is. None,
// after the message that lists the text under `where` (the cell's
// "1 行 7 列: "), when the text gives no number of the cell or would make
// the entry longer than room characters (0: no limit), or after the range
// message when typing could not give the number (TypedInRange); the entry
// then keeps what it held.
std::optional<QString> PastedNumber(const EntryState &box, const QString &text, const QString &format,
                                    double minimum, double maximum, int32_t room, const QString &where);
// The same for a paste into a number box, whose character limit is its
// maxLength; the message names the box by its caption ("風速"). Without
// checkRange (a box whose key filter leaves the range to its commit) a
// number out of the range is taken.
std::optional<QString> PastedNumber(const QLineEdit *box, const QString &text, const QString &format,
                                    double minimum, double maximum, const QString &caption,
                                    bool checkRange = true);

// Whether typing could give the entry the number of `typed` (the keys
// NumKeyText read) put in at its selection: the numeric key filter with
// range check takes the number whole (0, or a number within the range).
bool TypedInRange(const EntryState &box, const QString &typed, const QString &format, double minimum,
                  double maximum);

// A label's text as a message names the box it captions: blanks collapsed,
// without a closing colon ("風量:" gives "風量").
QString CaptionOf(const QLabel *label);

// Makes `box` a numeric entry box: every typed character goes through the
// numeric key filter (modPublic::NumKeyPress) with format and range, a
// full-width digit arriving as its half-width key, and Enter moves the focus
// to the next control as Tab does. A paste goes through PastedNumber, whose
// message names the box by its caption. The box's focus and value handling
// stay its window's. A second call changes the format and the range.
// `smallest` is the box's own lowest value where the key filter's minimum
// lies below it so that the first digits of a number can be typed (the 1 of
// 15 in a box of 2 to 30): a paste, a whole number, is held to and told the
// range smallest..maximum.
void AttachNumKeyPress(QLineEdit *box, const QString &format, double minimum, double maximum, bool checkRange,
                       const QString &caption, std::optional<double> smallest = std::nullopt);

// The lock flag of a cell; kActiveCell for col or row means the active
// column or row. The grid's property cursor is left where it was.
bool IsCellLocked(spread::Spread *grid, int32_t col, int32_t row);

} // namespace modPublic
