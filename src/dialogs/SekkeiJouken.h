// What the design conditions dialog does with its content, apart from the
// window: the two reference tables as their grids hold them, the map of the
// materials that detail rows use, the checks before storing, the storing
// into a project (the open one or the master database) and the
// recalculation of every system with the renumbering of the rows' materials.
//
// The window reads its grids into a Tables value, runs these functions and
// writes the tables back; tests run them on a project without a window.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class clsBukkenData;

namespace ui {
class Progress;
}

namespace SekkeiJouken {

// Rows of each table grid.
inline constexpr int32_t kGridRows = 100;

// One table as its grid holds it: the texts of the three columns of grid
// rows 1..100 (element 0 is grid row 1).
using GridRows = std::vector<std::array<QString, 3>>;
GridRows EmptyGrid();

// The last grid row (1-based) with a cell that is not blank after trimming;
// 0 when there is none.
int32_t LastDataRow(const GridRows &rows);

// The refusal of an operation on a row that the project still uses: "No ",
// the number, a blank, the action ("の行削除" …) and "は、できません。".
QString ShiyouChuuMessage(int32_t number, const QString &action);

// Grid row r (1..100) of a numbered table holds the number that row's entry
// had when the dialog opened while detail rows use it, else 0. Entries move
// with their rows, so after insertions and deletions the map still tells
// which entry became which row.
class ShiyouMap
{
public:
    // The map of a table whose numbers are first..first + 99 (materials 1..,
    // user kinds 201..): every row of every system is looked at, the rows
    // parked by a drawing too, since they come back when the drawing's
    // route changes and must not name a deleted or moved entry.
    static ShiyouMap Zaishitu(clsBukkenData &b);
    static ShiyouMap Kiki(clsBukkenData &b);

    int32_t at(int32_t row) const { return row >= 1 && row <= kGridRows ? m_entry[row] : 0; }
    // An empty row was inserted at row: the entries from there move down,
    // the last one is lost.
    void Inserted(int32_t row);
    // Row was removed: the entries below move up, the last becomes 0.
    void Deleted(int32_t row);
    // The first row of first..last (either order) whose entry is in use; 0
    // when none is.
    int32_t FirstInUse(int32_t first, int32_t last) const;
    // The grid row that now holds the entry that had the number at opening;
    // 0 when no row holds it any more.
    int32_t RowOf(int32_t number) const;

private:
    std::array<int32_t, kGridRows + 1> m_entry{};
};

// The two tables of the dialog and the material map.
struct Tables
{
    GridRows Zaishitu = EmptyGrid();
    GridRows Kuuki = EmptyGrid();
    ShiyouMap Shiyou;
};

// Fills the tables from the project: the materials 1..DakutoZaishituSuu and
// the air rows 1..MitudoDounendoSuu in the grid formats, and the map. A
// number missing from a table leaves its row empty and the rows after it
// keep their numbers; other errors of the reading are raised.
Tables ReadTables(clsBukkenData &b);

enum class Table { Zaishitu, Kuuki };
QString TableName(Table table);

// The text a cell of a table keeps when its editing ends with typed (also
// a cell cleared or pasted over): a name loses its trailing blanks and
// cannot be emptied (before comes back, with beep set when before was not
// blank); a number is shown in its column's format, an empty or unreadable
// entry as 0, and a value outside the column's range gives before back.
QString CellText(Table table, int32_t col, const QString &typed, const QString &before, bool &beep);

// The key filter of a cell: format and range, or false for a name column.
struct KeyRule
{
    QString format;
    double minimum = 0;
    double maximum = 0;
};
bool CellKeyRule(Table table, int32_t col, KeyRule &rule);
// The format a number column shows its values in and the range it
// accepts, or false for a name column.
bool CellNumbers(Table table, int32_t col, KeyRule &numbers);

// A row the table check stops at.
struct TableProblem
{
    Table table = Table::Zaishitu;
    int32_t row = 0; // grid row, 1-based
    int32_t col = 0; // the cell to put the user on
    QString question; // the whole Yes/No question
};

// What the check asks of the window. Discard: select the row, ask the
// question; true (Yes) deletes the row and goes on, false (No) puts the user
// on the cell and keeps the dialog open. Empty: the table holds no row; the
// window shows the message (text given) on the table's tab.
struct TableCheckUi
{
    std::function<bool(const TableProblem &)> Discard;
    std::function<void(Table, const QString &)> Empty;
};

// The checks before storing, materials first: blank rows removed, rows with
// an empty cell and (air table) repeated temperatures questioned, an empty
// table refused. True when the dialog must stay open. The rows it removes
// stay removed (the material map moves with them).
bool CheckTableData(Tables &t, const TableCheckUi &ui);

// The first tab as the dialog holds it.
struct NyuuryokuSettei
{
    QString AsupekutoHi;      // text of the aspect-ratio box
    QString FuusokuKyoyouHani; // text of the velocity-limit box
    int32_t FuusokuSansyutuHouhou = 0;
    int32_t SyukusyouFuusoku = 0;
    int32_t KancyouTani = 0;
    int32_t AturyokuTani = 0;
    int16_t BoxCalcProcessChamber = 0;
    int16_t BoxCalcProcessSilentBox = 0;

    static NyuuryokuSettei Read(clsBukkenData &b);
};

// Whether the first tab differs from what the project holds.
bool NyuuryokuSetteiHenkou(clsBukkenData &b, const NyuuryokuSettei &s);

// The text boxes of the first tab: the text a box shows for a value left
// with a text (inside the range: formatted; otherwise the text it had on
// getting the focus).
QString AsupekutoHiText(const QString &typed, const QString &before);
QString FuusokuKyoyouHaniText(const QString &typed, const QString &before);
// Their ranges.
inline constexpr double kAsupekutoHiMinimum = 0.1, kAsupekutoHiMaximum = 999.9;
inline constexpr double kFuusokuKyoyouHaniMinimum = 2, kFuusokuKyoyouHaniMaximum = 30;

// The codes the dialog remembered when it opened.
struct OpeningCodes
{
    int32_t FuusokuSansyutuHouhou = 0;
    int32_t KancyouTani = 0;
    int32_t SyukusyouFuusoku = 0;
};

// The message of a refused storing into a read-only project.
QString ReadOnlyMessage();

// Writes the dialog into b: the first tab, the material table (numbers
// 1..n, the rest deleted) and, with kuukiSave, the air table rebuilt as
// 1..n. Nothing is written to a read-only project (false, after the
// message). Errors of the database pass to the caller.
bool SaveSettei(clsBukkenData &b, const NyuuryokuSettei &s, const Tables &t, bool kuukiSave);

// Commits every row of system K through the row calculator, stepping
// progress (may be null) once per row it passes.
using SystemCommit = std::function<void(int32_t K, ui::Progress *progress)>;

// Recalculates every row of every system and the systems' totals. A row is
// calculated alone while the contraction velocity and the velocity method
// are as they were at opening, and re-committed through commit otherwise
// (after the renumbering of the system's rows).
// With renumber (the design conditions dialog) the rows' materials first
// follow their table rows: a moved material gets its new number and name.
// progress, when given, runs from 0 to 1 + the number of rows.
void SaikeisanZenKeitou(clsBukkenData &b, const OpeningCodes &opening, const Tables *renumber,
                        const SystemCommit &commit, ui::Progress *progress);

// Closing with 閉じる: stores the dialog into b and recalculates every
// system with the materials renumbered, as one transaction. A read-only
// project is refused before anything is written (the message shown); an
// error rolls everything back and is reported. True when stored.
bool Store(clsBukkenData &b, const NyuuryokuSettei &s, const Tables &t, bool kuukiSave,
           const OpeningCodes &opening, const SystemCommit &commit, ui::Progress *progress);

// Opens the master database on a private object, runs store on it as one
// transaction and closes it with the changes kept. A master that does not
// open or a failed write is reported and leaves the master as it was. True
// when stored.
bool UpdateMaster(const std::function<bool(clsBukkenData &master)> &store);

// The question before a master update (Yes stores).
QString MasterUpdateQuestion();

} // namespace SekkeiJouken
