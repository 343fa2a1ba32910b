/*
 * Turns a project's design conditions into the text that boxes and grids show, tests edited text
 * against ranges, and writes the result back. ReadTables and NyuuryokuSettei::Read fill plain
 * structures, which are edited apart from the project until Store. CheckTableData has to run
 * before Store, because storing numbers the records by grid row and expects no gaps. Store calls
 * SaveSettei and then SaikeisanZenKeitou, which relies on the settings and materials already being
 * saved. The usage map in Tables ties the two halves together: it moves with the material rows, so
 * detail rows can be given the new number of their material.
 */
#include "dialogs/SekkeiJouken.h"

#include "calc/modKeisan.h"
#include "foundation/modPublic.h"
#include "platform/VbConvert.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/dao/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

namespace SekkeiJouken {

namespace {

const QString kNoNumberFormat = QStringLiteral("##0.0");

// Formats of the grid columns: materials (abbreviation, name, roughness)
// and air (temperature, density, viscosity).
const std::array<QString, 3> kKuukiFormat = {QStringLiteral("##0.0"), QStringLiteral("0.0000"),
                                             QStringLiteral("0.000")};
const QString kSodoFormat = QStringLiteral("0.00");

// trimmed() also strips the full-width space, so a cell holding nothing but such spaces counts as
// empty.
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool rowBlank(const std::array<QString, 3> &row)
{
    return blank(row[0]) && blank(row[1]) && blank(row[2]);
}

// Removes grid row r (1-based); the rows below move up and an empty row
// closes the grid.
void removeRow(GridRows &rows, int32_t r)
{
    // Erasing and appending together keep the grid at its fixed row count, which the loops up to
    // kGridRows index without a further check.
    rows.erase(rows.begin() + (r - 1));
    rows.push_back({});
}

void removeRow(Tables &t, Table table, int32_t r)
{
    // Only materials are referred to by number from detail rows, so only their removal has to
    // shift the usage map as well. Without that shift the recalculation would take the materials
    // below r for unmoved.
    if (table == Table::Zaishitu) {
        removeRow(t.Zaishitu, r);
        t.Shiyou.Deleted(r);
    } else {
        removeRow(t.Kuuki, r);
    }
}

QString columnName(Table table, int32_t col)
{
    // Columns 1 and 2 of the materials share one name in messages; just the roughness has its own.
    if (table == Table::Zaishitu)
        return col == 3 ? QStringLiteral("絶対粗度") : QStringLiteral("ダクト材質");
    static const std::array<QString, 3> names = {QStringLiteral("温度"), QStringLiteral("密度"),
                                                 QStringLiteral("動粘度")};
    // col must be 1 to 3 here; the names are indexed without a check.
    return names[col - 1];
}

QString discardQuestion(const QString &problem, int32_t r)
{
    return problem + QStringLiteral("終了していいですか?\r\n（終了する場合、No ") + vb::Str(r) +
           QStringLiteral(" の現在の設定内容は破棄されます。）");
}

// One table of the check; true when the dialog must stay open.
bool checkTable(Tables &t, Table table, const TableCheckUi &ui)
{
    // Works directly on the caller's tables: rows dropped before the user refuses a later question
    // stay dropped, although the result then keeps the dialog open.
    GridRows &rows = table == Table::Zaishitu ? t.Zaishitu : t.Kuuki;
    const QString name = TableName(table);

    // Entirely blank rows go without a question. r stands still after a removal because the next
    // row has moved into its place, and the limit is read anew each time. With rows A, blank, B
    // the removal at 2 brings B to row 2 and the limit falls from 3 to 2. The numbers in the later
    // questions are those after this closing up.
    for (int32_t r = 1; r <= LastDataRow(rows);) {
        if (rowBlank(rows[r - 1]))
            removeRow(t, table, r);
        else
            ++r;
    }

    // Asks about row r; false when the user keeps the dialog open.
    const auto discard = [&](int32_t r, int32_t col, const QString &problem) {
        TableProblem p{table, r, col, discardQuestion(problem, r)};
        // True from the callback means that the user gives up the row; only then is it removed.
        if (!ui.Discard(p))
            return false;
        removeRow(t, table, r);
        return true;
    };

    // Partly filled rows remain. The scan stops at the first empty column, so a row with an
    // abbreviation, no name and a roughness is reported with column 2. Discarding it leaves r in
    // place to test the row that moved up.
    for (int32_t r = 1; r <= LastDataRow(rows);) {
        int32_t empty = 0;
        for (int32_t c = 1; c <= 3 && empty == 0; ++c)
            if (blank(rows[r - 1][c - 1]))
                empty = c;
        if (empty == 0) {
            ++r;
            continue;
        }
        const QString problem = name + QStringLiteral("のNo ") + vb::Str(r) + QStringLiteral("の") +
                                columnName(table, empty) + QStringLiteral("の入力値が適当ではありません。");
        if (!discard(r, empty, problem))
            return true;
    }

    // Temperatures are compared as text, which works because CellText and ReadTables write them in
    // the same format. Rows before r are already known to be unique, so a match lies further down,
    // as the message says. With 10.0, 20.0, 10.0 the question concerns row 1, and discarding it
    // keeps the later 10.0. Unused rows cannot match, since the pass above left no blank
    // temperature among the data.
    if (table == Table::Kuuki) {
        for (int32_t r = 1; r <= LastDataRow(rows);) {
            bool repeated = false;
            for (int32_t other = 1; other <= kGridRows && !repeated; ++other)
                repeated = other != r && rows[other - 1][0] == rows[r - 1][0];
            if (!repeated) {
                ++r;
                continue;
            }
            const QString problem = name + QStringLiteral("のNo ") + vb::Str(r) +
                                    QStringLiteral(" の温度は、後方にも同じ入力値があります。");
            if (!discard(r, 1, problem))
                return true;
        }
    }

    // Tested last, because the passes above may have removed the only rows there were.
    if (LastDataRow(rows) == 0) {
        ui.Empty(table, name + QStringLiteral("は必ず１つ以上設定してください。"));
        return true;
    }
    return false;
}

// A number typed into a box of the first tab: formatted when inside the
// range, otherwise the text the box had before.
QString boxText(const QString &typed, const QString &before, const QString &format, double minimum,
                double maximum)
{
    // The range is tested on the number as typed and the format rounds it afterwards, the reverse
    // of the order in CellText.
    const double v = modPublic::ValZenkaku(typed);
    if (v < minimum || v > maximum)
        return before;
    return vb::Format(v, format);
}

} // namespace

GridRows EmptyGrid()
{
    return GridRows(size_t(kGridRows));
}

int32_t LastDataRow(const GridRows &rows)
{
    // Searches from the bottom, so gaps count: with data in rows 1 and 4 the result is 4. An empty
    // grid gives 0.
    for (int32_t r = int32_t(rows.size()); r >= 1; --r)
        if (!rowBlank(rows[r - 1]))
            return r;
    return 0;
}

QString ShiyouChuuMessage(int32_t number, const QString &action)
{
    return QStringLiteral("No ") + QString::number(number) + QStringLiteral(" ") + action +
           QStringLiteral("は、できません。");
}

// ---------------------------------------------------------------- ShiyouMap

ShiyouMap ShiyouMap::Zaishitu(clsBukkenData &b)
{
    // Entry n holds n itself when some detail row uses material n, and 0 otherwise. The entry is
    // the original number and its position the current row, so the two differ once rows are
    // inserted or deleted. Detail rows whose KyokubuTeikouBangou is 0 are passed over, as they are
    // in the recalculation.
    ShiyouMap map;
    for (int32_t K = 1; K <= b.KeitouSuu(); ++K) {
        for (int32_t M : b.AllMeisaiBangou(K)) {
            if (b.KyokubuTeikouBangou(K, M) == 0)
                continue;
            const int32_t n = b.DakutoZaishituBangou(K, M);
            if (n >= 1 && n <= kGridRows)
                map.m_entry[n] = n;
        }
    }
    return map;
}

ShiyouMap ShiyouMap::Kiki(clsBukkenData &b)
{
    ShiyouMap map;
    for (int32_t K = 1; K <= b.KeitouSuu(); ++K) {
        for (int32_t M : b.AllMeisaiBangou(K)) {
            // Here row and number differ from the start: 203 is entered at row 3 and kept there as
            // 203, so RowOf must be asked for the full number.
            const int32_t k = b.KyokubuTeikouBangou(K, M);
            if (k > 200 && k <= 200 + kGridRows)
                map.m_entry[k - 200] = k;
        }
    }
    return map;
}

void ShiyouMap::Inserted(int32_t row)
{
    if (row < 1 || row > kGridRows)
        return;
    // Runs from the bottom up so that each entry is read before it is overwritten. With 3 in row
    // 3, an insertion at row 2 puts that 3 in row 4. The entry of the last row drops out, and
    // RowOf no longer finds its number.
    for (int32_t r = kGridRows; r > row; --r)
        m_entry[r] = m_entry[r - 1];
    m_entry[row] = 0;
}

void ShiyouMap::Deleted(int32_t row)
{
    if (row < 1 || row > kGridRows)
        return;
    // Runs from the top down for the same reason. The deleted row's own number disappears from the
    // map, which is how the recalculation recognises a material that is gone.
    for (int32_t r = row; r < kGridRows; ++r)
        m_entry[r] = m_entry[r + 1];
    m_entry[kGridRows] = 0;
}

int32_t ShiyouMap::FirstInUse(int32_t first, int32_t last) const
{
    // The rows may come in either order, as with a selection dragged upwards, and are then limited
    // to the grid. The result is the row, not the number stored in it; 0 means that none is in
    // use.
    if (first > last)
        std::swap(first, last);
    for (int32_t r = std::max(first, 1); r <= std::min(last, kGridRows); ++r)
        if (m_entry[r] != 0)
            return r;
    return 0;
}

// number must not be 0, because 0 marks the unused rows and would match the first of them.
int32_t ShiyouMap::RowOf(int32_t number) const
{
    for (int32_t r = 1; r <= kGridRows; ++r)
        if (m_entry[r] == number)
            return r;
    return 0;
}

// ---------------------------------------------------------------- tables

namespace {

// Fills grid row n with record number n of a table of `count` records. A
// number the table lacks (a table with gaps, which this program never
// writes) leaves its row empty and the records go on after it, until all
// `count` are shown. Each stays on the row of its number (the number detail
// rows name a material by), and the storing closes the gap as for a deleted
// row: nothing is lost, so the user is not troubled with a message. Any
// other error of the reading is raised, since a row left empty for it would
// be deleted by the storing.
template <typename Read> void readRows(GridRows &grid, int32_t count, Read read)
{
    int32_t found = 0;
    // found counts only records that were read, so a gap does not end the loop early. With 3
    // records numbered 1, 3 and 4, row 2 stays empty and the loop stops after row 4.
    for (int32_t n = 1; n <= kGridRows && found < count; ++n) {
        try {
            grid[size_t(n - 1)] = read(n);
            ++found;
        } catch (const VbError &e) {
            if (e.number() != VbErr::InputPastEndOfFile)
                throw;
        }
    }
}

} // namespace

Tables ReadTables(clsBukkenData &b)
{
    Tables t;
    // Taken while grid rows and stored numbers still agree; every later insertion or deletion of a
    // material row must be applied to this map too.
    t.Shiyou = ShiyouMap::Zaishitu(b);
    readRows(t.Zaishitu, b.DakutoZaishituSuu(), [&b](int32_t n) -> std::array<QString, 3> {
        return {b.ZaishituSyouryakumei(n), b.ZaishituMeisyou(n), vb::Format(b.ZettaiSodo(n), kSodoFormat)};
    });
    readRows(t.Kuuki, b.MitudoDounendoSuu(), [&b](int32_t n) -> std::array<QString, 3> {
        return {vb::Format(b.Ondo(n), kKuukiFormat[0]),
                vb::Format(b.Mitudo(n, QStringLiteral("SubKey")), kKuukiFormat[1]),
                vb::Format(b.Dounendo(n, QStringLiteral("SubKey")), kKuukiFormat[2])};
    });
    return t;
}

QString TableName(Table table)
{
    return table == Table::Zaishitu ? QStringLiteral("ダクト材質") : QStringLiteral("空気の密度・動粘度");
}

QString CellText(Table table, int32_t col, const QString &typed, const QString &before, bool &beep)
{
    beep = false;
    if (typed == before)
        return typed;
    // Text columns lose trailing half-width and full-width spaces. Text that is empty after that
    // is refused in favour of the old text, with a beep only if there was something to lose.
    if (table == Table::Zaishitu && col <= 2) {
        QString text = typed;
        while (text.endsWith(QLatin1Char(' ')) || text.endsWith(QChar(0x3000)))
            text.chop(1);
        if (!text.isEmpty())
            return text;
        beep = !blank(before);
        return before;
    }
    KeyRule range;
    CellNumbers(table, col, range);
    // The value is rounded to the column's format before the range test, so that what is judged is
    // what will be shown. For a roughness with the limit 9.99, 9.994 becomes 9.99 and is accepted,
    // while 9.996 becomes 10.00 and the old text returns.
    const QString shown = vb::Format(modPublic::ValZenkaku(typed), range.format);
    const double v = modPublic::ValZenkaku(shown);
    return v < range.minimum || v > range.maximum ? before : shown;
}

bool CellNumbers(Table table, int32_t col, KeyRule &numbers)
{
    // For materials the rule is filled in even when the result is false for a text column. For the
    // air table a column outside 1 to 3 leaves numbers untouched.
    if (table == Table::Zaishitu) {
        numbers = {kSodoFormat, 0, 9.99};
        return col == 3;
    }
    if (col < 1 || col > 3)
        return false;
    const KeyRule kuuki[3] = {{kKuukiFormat[0], -99.9, 99.9}, {kKuukiFormat[1], 0, 9.9999},
                              {kKuukiFormat[2], 0, 9.999}};
    numbers = kuuki[col - 1];
    return true;
}

bool CellKeyRule(Table table, int32_t col, KeyRule &rule)
{
    // The keys a column takes are those of its range; the air temperature
    // also takes a minus sign.
    if (!CellNumbers(table, col, rule))
        return false;
    // This format serves key filtering alone; CellText formats with the one from CellNumbers.
    if (table == Table::Kuuki && col == 1)
        rule.format = QStringLiteral("-#0.0");
    return true;
}

bool CheckTableData(Tables &t, const TableCheckUi &ui)
{
    // The air table is not looked at until the materials have passed, so the user deals with one
    // table at a time.
    return checkTable(t, Table::Zaishitu, ui) || checkTable(t, Table::Kuuki, ui);
}

// ---------------------------------------------------------------- first tab

NyuuryokuSettei NyuuryokuSettei::Read(clsBukkenData &b)
{
    NyuuryokuSettei s;
    s.AsupekutoHi = vb::Format(b.AsupekutoHi(), kNoNumberFormat);
    s.FuusokuKyoyouHani = vb::Format(b.FuusokuKyoyouHani(), QStringLiteral("##0.00"));
    // Each of these options is a pair of buttons, so any stored code other than 0 selects the
    // second.
    s.FuusokuSansyutuHouhou = b.FuusokuSansyutuHouhouBangou() == 0 ? 0 : 1;
    s.SyukusyouFuusoku = b.SyukusyouCalcFuusokuKubun() == 0 ? 0 : 1;
    s.KancyouTani = b.KancyouTaniBangou() == 0 ? 0 : 1;
    s.AturyokuTani = b.AturyokuTaniBangou() == 0 ? 0 : 1;
    s.BoxCalcProcessChamber = b.BoxCalcProcessChamber();
    s.BoxCalcProcessSilentBox = b.BoxCalcProcessSilentBox();
    return s;
}

bool NyuuryokuSetteiHenkou(clsBukkenData &b, const NyuuryokuSettei &s)
{
    // The boxes show fewer decimals than the project may hold (1.26 shows as
    // 1.3): the shown value is what the user confirms, so such a project
    // counts as changed.
    const auto code = [](int32_t stored) { return stored == 0 ? 0 : 1; };
    // Stored codes are reduced to 0 or 1 in the same way as on reading; otherwise a stored 2, read
    // as 1, would count as a change nobody made.
    return modPublic::ValZenkaku(s.AsupekutoHi) != b.AsupekutoHi() ||
           modPublic::ValZenkaku(s.FuusokuKyoyouHani) != b.FuusokuKyoyouHani() ||
           s.FuusokuSansyutuHouhou != code(b.FuusokuSansyutuHouhouBangou()) ||
           s.SyukusyouFuusoku != code(b.SyukusyouCalcFuusokuKubun()) ||
           s.KancyouTani != code(b.KancyouTaniBangou()) || s.AturyokuTani != code(b.AturyokuTaniBangou()) ||
           s.BoxCalcProcessChamber != b.BoxCalcProcessChamber() ||
           s.BoxCalcProcessSilentBox != b.BoxCalcProcessSilentBox();
}

QString AsupekutoHiText(const QString &typed, const QString &before)
{
    return boxText(typed, before, kNoNumberFormat, kAsupekutoHiMinimum, kAsupekutoHiMaximum);
}

QString FuusokuKyoyouHaniText(const QString &typed, const QString &before)
{
    return boxText(typed, before, QStringLiteral("##0.00"), kFuusokuKyoyouHaniMinimum,
                   kFuusokuKyoyouHaniMaximum);
}

// ---------------------------------------------------------------- storing

QString ReadOnlyMessage()
{
    return QStringLiteral("現在このファイルは、読み取り専用に変更されています。\r\n内容の保存はできません。");
}

bool SaveSettei(clsBukkenData &b, const NyuuryokuSettei &s, const Tables &t, bool kuukiSave)
{
    if (b.ReadOnly()) {
        ui::MsgBox(ReadOnlyMessage(), ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    b.setAsupekutoHi(modPublic::ValZenkaku(s.AsupekutoHi));
    b.setFuusokuKyoyouHani(modPublic::ValZenkaku(s.FuusokuKyoyouHani));
    b.setFuusokuSansyutuHouhouBangou(s.FuusokuSansyutuHouhou);
    b.setSyukusyouCalcFuusokuKubun(s.SyukusyouFuusoku);
    b.setKancyouTaniBangou(s.KancyouTani);
    b.setAturyokuTaniBangou(s.AturyokuTani);
    b.setBoxCalcProcessChamber(s.BoxCalcProcessChamber);
    b.setBoxCalcProcessSilentBox(s.BoxCalcProcessSilentBox);

    // Row n becomes record n, and the numbers after the last data row are deleted. A blank row
    // between data rows would be written as a record, hence the need for CheckTableData
    // beforehand.
    const int32_t last = LastDataRow(t.Zaishitu);
    for (int32_t n = 1; n <= last; ++n) {
        const auto &row = t.Zaishitu[n - 1];
        b.setZaishituSyouryakumei(n, row[0]);
        b.setZaishituMeisyou(n, row[1]);
        b.setZettaiSodo(n, modPublic::ValZenkaku(row[2]));
    }
    for (int32_t n = last + 1; n <= kGridRows; ++n)
        b.DeleteZaishitu(n);

    if (kuukiSave) {
        // The old temperatures are collected before the first deletion, since they are read by
        // number while the records are deleted by temperature. The new rows are added only when
        // the old ones are gone, so a temperature present in both is not stored beside its old
        // record.
        std::vector<double> temperatures;
        const int32_t stored = b.MitudoDounendoSuu();
        for (int32_t n = 1; n <= stored; ++n)
            temperatures.push_back(b.Ondo(n));
        for (double ondo : temperatures)
            b.DeleteOndo(ondo);
        const int32_t rows = LastDataRow(t.Kuuki);
        for (int32_t n = 1; n <= rows; ++n) {
            const auto &row = t.Kuuki[n - 1];
            b.AddOndo(n, modPublic::ValZenkaku(row[0]));
            b.setMitudoBySubKey(n, modPublic::ValZenkaku(row[1]));
            b.setDounendoBySubKey(n, modPublic::ValZenkaku(row[2]));
        }
    }
    return true;
}

void SaikeisanZenKeitou(clsBukkenData &b, const OpeningCodes &opening, const Tables *renumber,
                        const SystemCommit &commit, ui::Progress *progress)
{
    if (progress) {
        // Starts at 1 so that the range is not empty for a project without detail rows; the
        // closing setValue fills the remainder.
        int32_t total = 1;
        for (int32_t K = 1; K <= b.KeitouSuu(); ++K)
            total += b.MeisaiSuu(K);
        progress->setProgress(0, total, 0);
    }
    // Compares the options now in the project with those at opening, so the new settings must be
    // saved before this call. If both are unchanged, rows are calculated singly here; if not,
    // commit handles each system and must be callable.
    const bool alone = b.SyukusyouCalcFuusokuKubun() == opening.SyukusyouFuusoku &&
                       b.FuusokuSansyutuHouhouBangou() == opening.FuusokuSansyutuHouhou;
    const int32_t materials = b.DakutoZaishituSuu();
    // Read after the saving, so the index is the new material number; element 0 is unused.
    std::vector<QString> names(size_t(materials) + 1);
    for (int32_t n = 1; n <= materials; ++n)
        names[size_t(n)] = b.ZaishituMeisyou(n);

    for (int32_t K = 1; K <= b.KeitouSuu(); ++K) {
        for (int32_t M : b.AllMeisaiBangou(K)) {
            const bool visible = M <= clsBukkenData::MaxMeisai;
            if (visible && alone && progress)
                progress->step();
            const int32_t T = b.KyokubuTeikouBangou(K, M);
            if (T == 0)
                continue;
            // A row whose material moved is calculated by the material's
            // setter already.
            bool calculated = false;
            if (renumber) {
                int32_t n = b.DakutoZaishituBangou(K, M);
                if (n > 0) {
                    // An entry equal to n means that the material kept its row. After row 2 is
                    // deleted, a detail row with material 3 finds something else at 3, and
                    // RowOf(3) gives 2. One that used the deleted 2 gets 0 from RowOf and falls
                    // back to material 1.
                    if (renumber->Shiyou.at(n) != n) {
                        const int32_t moved = renumber->Shiyou.RowOf(n);
                        n = moved == 0 ? 1 : moved;
                        b.setDakutoZaishituBangou(K, M, n);
                        calculated = true;
                        b.setDakutoZaishituMeisyou(K, M, renumber->Zaishitu[n - 1][1]);
                    }
                    // Detail rows carry their own copy of the material name. This brings it up to
                    // date when a material was renamed without changing its number.
                    if (n <= materials && b.DakutoZaishituMeisyou(K, M) != names[size_t(n)])
                        b.setDakutoZaishituMeisyou(K, M, names[size_t(n)]);
                }
            }
            // Rows parked by a drawing are off the flow path: they keep
            // their material right and are calculated when they come back.
            if (visible && alone && !calculated)
                modKeisan::Keisan_Meisai(K, M);
        }
        // With a velocity option changed every row is committed again, as
        // the row calculator commits it.
        if (!alone)
            commit(K, progress);
        // Runs once the rows of the system are finished, whichever of the two ways calculated
        // them.
        modKeisan::Keisan_TeikouKei(K);
    }
    if (progress)
        progress->setValue(progress->Max());
}

bool Store(clsBukkenData &b, const NyuuryokuSettei &s, const Tables &t, bool kuukiSave,
           const OpeningCodes &opening, const SystemCommit &commit, ui::Progress *progress)
{
    // Has to be tested here, because the result of SaveSettei is not looked at inside the group
    // and the recalculation would go ahead.
    if (b.ReadOnly()) {
        ui::MsgBox(ReadOnlyMessage(), ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    return AllOrNothing(b, QStringLiteral("設計条件の保存"), [&] {
        SaveSettei(b, s, t, kuukiSave);
        SaikeisanZenKeitou(b, opening, &t, commit, progress);
    });
}

QString MasterUpdateQuestion()
{
    return QStringLiteral("マスターデータを変更しますか?\r\n\nこの変更は今後作成されるすべての新しい物件データに影響します。");
}

bool UpdateMaster(const std::function<bool(clsBukkenData &master)> &store)
{
    clsBukkenData master;
    // FileOpen returns true on failure.
    if (master.FileOpen(QString(), false, QString())) {
        ui::MsgBox(QStringLiteral("マスターデータを開くことができませんでした。\r\nマスターデータは更新されていません。"),
                   ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    // Set only when the callback returns, so one that ends in an error leaves it false.
    bool stored = false;
    AllOrNothing(master, QStringLiteral("マスターデータの更新"), [&] { stored = store(master); });
    bool saved = false;
    master.FileClose(true, true, false, QString(), saved);
    return stored;
}

} // namespace SekkeiJouken
