// Decimal digits of a number, as the conversions to text and Format see it:
// the original first writes a double with 15 significant digits (a single
// with 7) and then works on those decimal digits, so 12.345, stored in binary
// as 12.34499999..., still formats as 12.35.
#pragma once

#include <cstdint>
#include <string>

namespace vb::detail {

struct Decimal
{
    bool negative = false;
    // Significant digits without leading or trailing zeros; empty for zero.
    std::string digits;
    // Position of the decimal point counted from the left of digits: the
    // value is 0.digits x 10^pointPos (pointPos may be <= 0 or beyond the
    // digits: 0.05 is "5" at -1, 1200 is "12" at 4).
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }
};

// The value with at most `significant` significant digits (rounded to nearest).
// Negative zero gives zero without sign.
Decimal toDecimal(double value, int significant);
Decimal toDecimal(int64_t value);

// Rounds to `decimals` places after the point, an exact half away from zero
// (on the decimal digits, not on the binary value). A value that rounds to
// zero keeps its sign.
void roundHalfAwayFromZero(Decimal &d, int decimals);

// The digits before the point ("" when there are none) and after it (without
// trailing zeros).
std::string integerDigits(const Decimal &d);
std::string fractionDigits(const Decimal &d);

} // namespace vb::detail
