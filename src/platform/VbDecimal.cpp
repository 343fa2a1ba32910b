#include "platform/VbDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace vb::detail {
namespace {

void normalise(Decimal &d)
{
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    if (lead > 0) {
        d.digits.erase(0, lead);
        d.pointPos -= static_cast<int>(lead);
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.pointPos = 0;
        d.negative = false;
    }
}

} // namespace

Decimal toDecimal(double value, int significant)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    // A whole number of no more digits than kept is its own decimal: its
    // digits are written exactly, without the rounding of the general form.
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    if (significant >= 1 && significant < int(std::size(powers)) && std::fabs(value) < powers[significant] &&
        value == std::trunc(value))
        return toDecimal(static_cast<int64_t>(value));
    d.negative = value < 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific,
                                   significant - 1);
    *res.ptr = '\0';
    const std::string_view text(buf, size_t(res.ptr - buf));
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    }
    d.pointPos = std::atoi(buf + e + 1) + 1;
    normalise(d);
    return d;
}

Decimal toDecimal(int64_t value)
{
    Decimal d;
    if (value == 0)
        return d;
    d.negative = value < 0;
    // Through unsigned so that the most negative value has a magnitude too.
    uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.pointPos = static_cast<int>(d.digits.size());
    normalise(d);
    return d;
}

void roundHalfAwayFromZero(Decimal &d, int decimals)
{
    const int keep = d.pointPos + decimals; // digits that stay
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        normalise(d);
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    // A value that rounds to nothing keeps its sign: the original writes
    // -0.001 under "0.00" as "-0.00".
    const bool negative = d.negative;
    normalise(d);
    if (d.digits.empty())
        d.negative = negative;
}

std::string integerDigits(const Decimal &d)
{
    if (d.pointPos <= 0)
        return {};
    std::string s = d.digits.substr(0, std::min<size_t>(d.pointPos, d.digits.size()));
    s.append(d.pointPos - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal &d)
{
    if (d.pointPos >= static_cast<int>(d.digits.size()))
        return {};
    if (d.pointPos >= 0)
        return d.digits.substr(d.pointPos);
    return std::string(-d.pointPos, '0') + d.digits;
}

} // namespace vb::detail
