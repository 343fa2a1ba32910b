// Helpers shared by every part of the program: texts measured and cut by
// their code page 932 bytes, numbers right-aligned in the width of a number
// format, the key filter of numeric entry boxes, and the reading of input-item
// labels. The process-wide folders live here too.
//
// The functions are split by topic over modPublic_Text.cpp (byte widths),
// modPublic_Format.cpp (formatting and numeric entry) and modPublic_Label.cpp
// (input-item labels, see also foundation/LabelProject.h).
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <utility>


namespace modPublic {

// ---- Process-wide folders. Every folder text ends with "/". ----------------

// The per-user folder (settings file, the user's copy of the master
// database); set at start-up.
inline QString UserDataFolder;
// UserDataFolder followed by "Zel.ini"; set at start-up.
inline QString IniFilePath;
// The folder of the user's copy of the master database (= UserDataFolder).
inline QString MasterFolder;
// The folder of project files; follows the last project opened or saved.
inline QString DocumentFolder;
// The folder for text-file output.
inline QString TextFolder;
// Where working databases and output working files are made: a folder only
// the user can list (win32::IsPrivateFolder). Paths are built from it only
// through CheckedTempFolder, which looks at it again first.
inline QString TempFolder;
// Fitting figure bitmaps / drawing symbol bitmaps.
inline QString Picture1Folder;
inline QString Picture2Folder;

// TempFolder, looked at before each use: a working folder that is no longer
// the user's alone (another user renamed it away and put their own in its
// place, or the folders above it were opened to others) is never used; the
// user's own temporary folder is made anew in its place, as at the start
// (win32::GetTempPath, else in the program folder). "" when the user has
// none. The first call at the start sets it.
QString CheckedTempFolder();

// True while the isometric editor is loaded (also unseen, for printing):
// the editor sets it when it loads and clears it when it unloads.
inline bool CanvasMainOpenFlg = false;

// ---- Byte widths (code page 932) ------------------------------------------
// A character of the single-byte range takes one byte, every other two.
// Positions count from 1. A negative count or a position below 1 raises
// error 5.

int32_t AnsiLenB(const QString &text);
// The first n bytes, converted back to characters (a double-byte character
// cut in half becomes "?").
QString AnsiLeftB(const QString &text, int32_t n);
// The bytes from start on: length of them, or all the rest.
QString AnsiMidB(const QString &text, int32_t start, std::optional<int32_t> length = std::nullopt);
// The last n bytes.
QString AnsiRightB(const QString &text, int32_t n);
// Overwrites the bytes of text from start on with the bytes of insert; the
// text keeps its byte length (bytes that do not fit are dropped). A start
// beyond the last byte raises error 5.
void AnsiMidStmtB(QString &text, int32_t start, const QString &insert);
// The text cut to at most n bytes at a character boundary; a double-byte
// character that the cut would split becomes one blank, so a text longer
// than n bytes always comes back exactly n bytes long. Never pads.
QString CutStringB(const QString &text, int32_t n);
// Upper-cases the single-byte letters a..z only (full-width letters stay).
QString UCaseHankaku(const QString &text);
// Splits a path at its last "/" (or "\"): folder including the separator, and
// the file name after it. True when the path holds no separator (folder "",
// file name the whole path).
bool SplitPathName(const QString &path, QString &folder, QString &fileName);
// Whether delimiter + value + delimiter occurs in delimiter + list + delimiter;
// an empty list holds nothing. Nothing is trimmed.
bool IsInList(const QString &list, const QString &delimiter, int32_t value);
template <typename T> void SwapVariant(T &a, T &b)
{
    std::swap(a, b);
}
// The common logarithm; error 5 for x <= 0.
double Log10(double x);

// ---- Number formatting and numeric entry ----------------------------------

// The value written with the number (or date) format, right-aligned in the
// format's byte width: blanks in front until it takes exactly that many
// bytes, or the width in "<" when it takes more (the overflow mark).
QString FormatRight(const QVariant &value, const QString &format);
QString FormatRight(double value, const QString &format);
// As FormatRight, but as many blanks as the format's width when the value,
// written as text and read back by its leading number, is 0.
QString FormatRightZeroBlank(const QVariant &value, const QString &format);
QString FormatRightZeroBlank(double value, const QString &format);

// What the key filter reads of an entry box (a line edit, or a grid cell in
// edit mode). Positions count characters from 0.
struct EntryState
{
    QString text;
    int32_t selStart = 0;
    int32_t selLength = 0;
    QString selText() const { return text.mid(selStart, selLength); }
};
// The state of a line edit (a template over the box's type, so that this
// library needs no widgets).
template <typename LineEdit> EntryState entryStateOf(const LineEdit *box)
{
    EntryState state;
    state.text = box->text();
    if (box->hasSelectedText()) {
        state.selStart = box->selectionStart();
        state.selLength = int32_t(box->selectedText().size());
    } else {
        state.selStart = box->cursorPosition();
        state.selLength = 0;
    }
    return state;
}

// The key a typed double-byte character (a negative code of vb::Asc) stands
// for: the code of its half-width form when that is a single-byte character
// ("５" gives "5", "－" "-"), else the code itself; 0 when the conversion
// fails. Other codes are returned as they are.
int16_t HalfWidthKey(int16_t keyAscii);

// The key filter of numeric entry boxes, given the key code of the typed
// character as vb::Asc gives it (a double-byte character negative): sets keyAscii to 0 when the key is
// refused, and turns a full-width digit, "－" or "．" into its half-width key.
// Digits are refused (with checkRange) when the would-be text reads as a
// number other than 0 outside minimum..maximum, or as too long a number to
// read at all; "." only where the format has
// decimals and no other point stands; "-" only where negatives are allowed
// and at the start; Enter and every printable character otherwise. Control
// keys (backspace, the clipboard shortcuts) pass.
void NumKeyPress(const EntryState &box, int16_t &keyAscii, const QString &format, double minimum,
                 double maximum, bool checkRange);
template <typename LineEdit>
void NumKeyPress(const LineEdit *box, int16_t &keyAscii, const QString &format, double minimum, double maximum,
                 bool checkRange)
{
    NumKeyPress(entryStateOf(box), keyAscii, format, minimum, maximum, checkRange);
}

// The leading number of a text typed with full-width or half-width digits,
// minus sign and point; blanks (also the full-width blank) are ignored.
double ValZenkaku(const QString &text);

// Tells the user that an entered number lies outside minimum..maximum, with
// the warning icon: 「入力値が範囲外です。0～999.999の範囲で入力してください。」,
// each bound a plain decimal number in its shortest form. Every number entry
// that refuses a value out of its range says it with these words.
void TellOutOfRange(double minimum, double maximum);
// The words of that message, for a message that says more after them (the
// bounds in either order).
QString RangeMessage(double minimum, double maximum);

// ---- Input-item labels (the open project is read through LabelProject) ----

// The label's first symbol character; error 5 when it has none.
QString GetKigou(const QString &label);
// The item's caption.
QString GetKoumokuMei(const QString &label);
// The item's unit ("" for none); lengthInMM is the project's
// KancyouTaniBangou != 0; inParentheses wraps a unit in "(" and ")".
QString GetTani(const QString &label, bool lengthInMM, bool inParentheses);
// The item's number format.
QString GetKoumokuFormat(const QString &label, bool thousandsSeparators);
// The item's input range; true when it is written in the label or taken from
// the type's coefficient table. Errors of the database pass to the caller.
bool Get_NyuuryokuHani(const QString &label, int32_t typeNumber, double &minimum, double &maximum);
// The text of the option chosen in row (K, M) for the selection-list item
// (j, i); a single line feed when none is chosen.
QString GetSentakuText(int32_t K, int32_t M, int32_t j, int32_t i, const QString &label);
// Whether the row's type has an item that stands for the row's duct length
// ("管"), diameter, width or height ("D", "W", "H") or air volume ("Q").
bool HasLinkedItem(int32_t K, int32_t M, const QString &symbol);
// False when the type has an angle item and the row's angle is not above 0.
bool Check_Kakudo(int32_t K, int32_t M, int32_t typeNumber);
// The aspect-ratio warning of a rectangular duct, or "".
QString Check_AspectHi(int32_t width, int32_t height);

} // namespace modPublic
