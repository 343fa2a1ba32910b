// The checks of one detail row that the data check runs.
//
// Each check looks at row (K, M) of the project as stored (never at a
// dialog's boxes) under the type number No and gives "" when the row passes
// or the complete problem text shown to the user. The fitting dialog's data
// check runs them in the order of CheckMeisai and reports the first text.
#pragma once

#include <QString>

#include <cstdint>

class clsBukkenData;

namespace DataCheck {

// 1: every input entered, in range and, without an explicit range, not 0;
// for a blank row or a user kind the resistance and the air volume.
QString Check_NyuuryokuChi(clsBukkenData &b, int32_t K, int32_t M, int32_t No);
// 2: the type's rules between inputs (入力条件), e.g. "0+1>=2;".
QString Check_Kankei(clsBukkenData &b, int32_t K, int32_t M, int32_t No);
// 3: the aspect ratio of each width and height pair.
QString Check_Sunpou(clsBukkenData &b, int32_t K, int32_t M, int32_t No);
// 4: air volume and sizes taken over from the nearest previous row with a
// type.
QString Check_MaeMeisai(clsBukkenData &b, int32_t K, int32_t M, int32_t No);
// 5: a round part joined to a rectangular one, or the reverse.
QString Check_Katachi(clsBukkenData &b, int32_t K, int32_t M, int32_t No);
// 6: the velocity: invalid, above the permitted one, or too wide.
QString Check_Fuusoku(clsBukkenData &b, int32_t K, int32_t M, int32_t No);
// 7: dynamic pressure, coefficient, unit resistance and resistance.
QString Check_Kekka(clsBukkenData &b, int32_t K, int32_t M, int32_t No);

// Checks 1 to 7 in order on the row's stored type; the first text that is
// not "" (the later checks are not run), "" for a missing row and for a row
// without a type, which is no part of the air path.
QString CheckMeisai(clsBukkenData &b, int32_t K, int32_t M);

// Whether a type is one of the boxes 60 to 63, which pass on no width and
// height of their own.
bool IsBoxKyokubuTeikou(int32_t No);

} // namespace DataCheck
