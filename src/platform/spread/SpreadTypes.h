// Codes and small value types shared by the grid control's model, its Qt
// adapter and its widget: cell types, alignments, action numbers, operation
// modes, selection options and border edges. Rows and columns are numbered
// from 1; row 0 holds the column headers and column 0 the row headers; -1
// stands for all rows or all columns.
#pragma once

#include <cstdint>

namespace spread {

// A colour as the program writes it: &H00BBGGRR, or a system colour
// &H800000nn (see SpreadColor.h).
using OleColor = uint32_t;

// "No colour": a lock colour that is not set shows the cell's own colour.
inline constexpr OleColor kNoColor = 0xFFFFFFFFu;

// Col or Row -1: every column or every row.
inline constexpr int32_t kAll = -1;

namespace CellType {
inline constexpr int16_t Edit = 1;
inline constexpr int16_t Float = 2;   // numeric, digits with point and sign
inline constexpr int16_t Integer = 3; // numeric, digits and sign
inline constexpr int16_t StaticText = 5;
inline constexpr int16_t Button = 7;
inline constexpr int16_t ComboBox = 8;
inline constexpr int16_t CheckBox = 10;
} // namespace CellType

namespace HAlign {
inline constexpr int16_t Left = 0;
inline constexpr int16_t Right = 1;
inline constexpr int16_t Center = 2;
} // namespace HAlign

// Values of the Action property. Setting Action performs the operation on the
// property cursor (Col, Row, Col2, Row2).
namespace Action {
inline constexpr int16_t ActiveCell = 0;     // (Col, Row) becomes the active cell, selection removed
inline constexpr int16_t GotoCell = 1;       // scroll so that (Col, Row) is visible
inline constexpr int16_t SelectBlock = 2;    // select Col..Col2 x Row..Row2 (-1: whole lines)
inline constexpr int16_t Clear = 3;          // clear texts and settings of the cursor cells
inline constexpr int16_t DeleteCol = 4;      // remove column Col, the later ones move left, MaxCols kept
inline constexpr int16_t DeleteRow = 5;      // remove row Row, the later ones move up, MaxRows kept
inline constexpr int16_t InsertCol = 6;      // empty column at Col, the last one dropped
inline constexpr int16_t InsertRow = 7;      // empty row at Row, the last one dropped
inline constexpr int16_t DeselectBlock = 8;  // remove the selection
inline constexpr int16_t ClearText = 9;      // clear the texts of the cursor cells only
inline constexpr int16_t ClipboardCopy = 10; // selection as TAB / CR LF text onto the clipboard
inline constexpr int16_t ClipboardCut = 11;  // copy, then clear the unlocked selected cells
inline constexpr int16_t ClipboardPaste =
    12;                                  // clipboard text into unlocked cells from the selection's corner
inline constexpr int16_t SetBorder = 13; // CellBorderType/Style/Color onto the cursor cells
} // namespace Action

// Values of the grid's OperationMode.
namespace OperationMode {
inline constexpr int16_t Normal = 0;
inline constexpr int16_t ReadOnly = 1; // no editing, no active cell shown
} // namespace OperationMode

// Bits of SelectBlockOptions: which kinds of block the user may select.
namespace BlockOptions {
inline constexpr int16_t Cols = 1;
inline constexpr int16_t Rows = 2;
inline constexpr int16_t Blocks = 4;
inline constexpr int16_t All = 8;
inline constexpr int16_t Everything = Cols | Rows | Blocks | All;
} // namespace BlockOptions

// Edges of CellBorderType.
namespace Border {
inline constexpr int16_t None = 0;
inline constexpr int16_t Left = 1;
inline constexpr int16_t Right = 2;
inline constexpr int16_t Top = 4;
inline constexpr int16_t Bottom = 8;
inline constexpr int16_t Outline = 16; // every edge of the block's outline
} // namespace Border

// Line styles of CellBorderStyle.
namespace BorderStyle {
inline constexpr int16_t Default = 0;
inline constexpr int16_t Solid = 1;
inline constexpr int16_t Dash = 2;
inline constexpr int16_t Dot = 3;
} // namespace BorderStyle

// RightClick's ClickType.
namespace ClickType {
inline constexpr int16_t Press = 1;
inline constexpr int16_t Release = 2; // the notification on which pop-up menus open
} // namespace ClickType

// Key codes of KeyDown (the program's virtual key numbers) and Shift bits.
namespace Key {
inline constexpr int16_t Back = 8;
inline constexpr int16_t Tab = 9;
inline constexpr int16_t Return = 13;
inline constexpr int16_t Shift = 16;
inline constexpr int16_t Control = 17;
inline constexpr int16_t Menu = 18;
inline constexpr int16_t Escape = 27;
inline constexpr int16_t Space = 32;
inline constexpr int16_t PageUp = 33;
inline constexpr int16_t PageDown = 34;
inline constexpr int16_t End = 35;
inline constexpr int16_t Home = 36;
inline constexpr int16_t Left = 37;
inline constexpr int16_t Up = 38;
inline constexpr int16_t Right = 39;
inline constexpr int16_t Down = 40;
inline constexpr int16_t Insert = 45;
inline constexpr int16_t Delete = 46;
inline constexpr int16_t F1 = 112;
inline constexpr int16_t F2 = 113;
inline constexpr int16_t ShiftMask = 1;
inline constexpr int16_t CtrlMask = 2;
inline constexpr int16_t AltMask = 4;
} // namespace Key

} // namespace spread
