// The commit of one detail row: what the fitting dialog holds for a row (the
// chosen type, the texts of its input cells, the choices of its lists, the
// boxes of a user kind) turned into the row's stored inputs, air volume,
// sizes, velocity, length, remark and material, and the row calculated.
//
// Plain code over a project object, so that every path that makes or
// changes rows (the grid, recalculate-all, the batch change, the chamber
// dialog, the data check, the drawing) commits a row the same way, with or
// without the dialog.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class clsBukkenData;

namespace RowCommit {

// One of the 16 input cells (item j = index / 4, i = index % 4 of the type).
struct Cell
{
    // The entry box's text as shown or typed ("1,200", "１２", "" when empty).
    QString text;
    // For an item with a choice list: the chosen entry (-1 none) and its text.
    int32_t listIndex = -1;
    QString listText;

    bool operator==(const Cell &) const = default;
};

// The input of one row.
struct RowInput
{
    // Whether a type is chosen; without one nothing is committed.
    bool typeChosen = false;
    // The chosen type's number and its name as listed.
    int32_t No = 0;
    QString Meisyou;
    // The type number as typed: from 201 on the row is a user kind, which
    // takes its air volume and resistance from the two boxes below.
    QString BangouText;
    QString FuuryouText;
    QString TeikouText;
    std::array<Cell, 16> cells;

    bool operator==(const RowInput &) const = default;
};

// The number an entry box shows: digit grouping removed ("1,200" is 1200),
// full-width digits read as the ordinary ones.
double EntryNumber(QString text);

// The value the row before M gives an item of the label ("…-" items take
// the previous row's outlet): its air volume after a user kind, its input of
// the outlet item ("+") whose symbol the label names after a standard type;
// -1 without a row before or such an item.
double PreviousRowValue(clsBukkenData &B, int32_t K, int32_t M, const QString &label);

// The value of read-only cell `index` of type No that the other cells give:
// the cells whose symbol the label names, those marked "-" or "=" against
// the others, kept within the label's range; -1 when one of them is empty.
// `texts` are the 16 cells' texts.
double DerivedValue(clsBukkenData &B, int32_t No, int index, const QString &label,
                    const std::array<QString, 16> &texts);

// The value an entry cell without a stored value starts with: the label's
// default ("#n"), a copy of cell n when it is not empty ("$n"), or from the
// second row on the previous row's outlet ("-", `carried` set); -1 without
// one. `texts` are the 16 cells' texts.
double StartingValue(clsBukkenData &B, int32_t K, int32_t M, const QString &label,
                     const std::array<QString, 16> &texts, bool &carried);

// The text an entry cell shows for the stored value v of its label: a
// resistance in the project's pressure unit, a length in the unit its format
// gives, with digit grouping, right-aligned.
QString ShownText(clsBukkenData &B, const QString &label, double v);

// While one lives, the texts entry cells show for stored values and the
// numbers read back from entry texts are remembered: for a pass over many
// rows of one project during which its units do not change
// (recalculate-all), where the same values come again and again.
class PassScope
{
public:
    PassScope();
    ~PassScope();
    PassScope(const PassScope &) = delete;
    PassScope &operator=(const PassScope &) = delete;
};

// The input stored row M of system K gives when it is loaded with its own
// type: the texts, list choices and user-kind boxes the fitting dialog
// shows for it, without the dialog. A type the project does not list gives
// an input without a type.
RowInput StoredInput(clsBukkenData &B, int32_t K, int32_t M);

// Commits the input to row M of system K of the project (the row is made
// when it does not exist) and calculates the row; the system's totals are
// the caller's.
void Commit(clsBukkenData &B, int32_t K, int32_t M, const RowInput &input);

} // namespace RowCommit
