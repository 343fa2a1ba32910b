// Which of a detail row's stored values stand for something, decided from
// the row as stored: the detail grid shows, and the calculation sheet, the
// input check list and the workbook print, only these, and leave the others
// blank whatever the row holds.
//
// A row's stored results are not always those of its inputs: a file saved by
// an earlier program may hold a velocity computed from an opening ratio that
// was never entered (-1 %, a negative velocity) and the dynamic pressure of
// that velocity; a row that a drawing object was given and that no one ever
// filled in holds the zeros a new row is made with, which read as a
// calculated row without loss. Nothing here writes the row: it stays as
// stored until it is calculated again.
#pragma once

#include <cstdint>

class clsBukkenData;

namespace RowResults {

struct Shown
{
    // An input of the row was entered: false for a fitting row whose input
    // items all stand not entered (-1), whose air volume, sizes and length
    // are then no one's.
    bool entered = true;
    // The velocity: a speed above 0 of a row with inputs. A velocity not
    // computable is stored as -1, and one of an earlier program below 0.
    bool velocity = false;
    // The dynamic pressure: only beside the velocity it is computed from.
    bool dynamicPressure = false;
    // The coefficient, the unit resistance and the resistance, each of them
    // still blank where it is -1 itself: only for a row with inputs.
    bool resistance = true;
    // The duct material: only for a type that asks for one. A row of
    // another type may still hold the number of a material it was given
    // (a drawing gives every row of an object the object's material).
    bool material = false;
};

// What row M of system K shows of its stored values. A row without a type
// (one that holds only section marks) shows none of them.
Shown Of(clsBukkenData &B, int32_t K, int32_t M);

// Whether a row of type T asks for a duct material, and so shows one.
bool AsksMaterial(clsBukkenData &B, int32_t T);

} // namespace RowResults
