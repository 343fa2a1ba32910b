// Results are rounded to 0.01 by formatting them with "###0.00" (velocities
// "##0.00") and reading the text back. The calculation does this without
// the general formatter: it must give the same double, bit for bit, for
// every value.
#include "calc/modKeisan_p.h"

#include "platform/Vb.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// The rounding through the general formatter, or the error it raises.
struct Expected
{
    double value = 0;
    int32_t error = 0;
};

Expected throughFormat(double v, const QString &pattern)
{
    Expected e;
    try {
        e.value = vb::Val(vb::Format(v, pattern));
    } catch (const VbError &error) {
        e.error = error.number();
    }
    return e;
}

// Values where the rounding is easy to get wrong: exact and binary-inexact
// halves, both signs, values just beside them, steps of 1e-9, values whose
// 15th digit decides, tiny, large and huge magnitudes, and a wide spread
// of random doubles.
std::vector<double> awkwardValues()
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.005,
                                  -0.005,
                                  0.015,
                                  1.005,
                                  2.675,
                                  -2.675,
                                  1.0049999999999999,
                                  0.0049999999999999,
                                  0.00499999999999999,
                                  -0.0049,
                                  -0.001,
                                  12.345,
                                  99.995,
                                  999.995,
                                  9999.995,
                                  -9999.995,
                                  123456789012.345,
                                  999999999999999.9,
                                  999999999999999.4,
                                  -999999999999999.9,
                                  1e15,
                                  -1e15,
                                  1e15 + 0.5,
                                  1e16,
                                  1e300,
                                  -1e300,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  DBL_MIN,
                                  std::numeric_limits<double>::denorm_min(),
                                  1e-9,
                                  -1e-9};
    for (int k = -200000; k <= 200000; ++k) {
        const double base = k / 1000.0;
        values.push_back(base);
        values.push_back(base + 1e-9);
        values.push_back(base - 1e-9);
        values.push_back(std::nextafter(base, HUGE_VAL));
        values.push_back(std::nextafter(base, -HUGE_VAL));
    }
    for (const double scale : {1.0, 1e3, 1e6, 1e9, 1e12, 1e14}) {
        for (int k = 0; k < 2000; ++k) {
            const double half = (k + 0.5) / 100.0 + scale;
            values.push_back(half);
            values.push_back(-half);
            values.push_back(std::nextafter(half, HUGE_VAL));
            values.push_back(std::nextafter(half, -HUGE_VAL));
        }
    }
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_real_distribution<double> exponent(-12, 17);
    for (int k = 0; k < 200000; ++k) {
        const double raw = std::bit_cast<double>(bits(random));
        if (std::isfinite(raw))
            values.push_back(raw);
        values.push_back((k % 2 ? -1 : 1) * std::pow(10.0, exponent(random)));
    }
    return values;
}

// A fault here changes a stored result in its last digit (or its sign).
TEST(Rounding, GivesTheSameDoubleAsFormattingAndReadingBack)
{
    const std::vector<double> values = awkwardValues();
    struct Rounder
    {
        const char *pattern;
        double (*round)(double);
    };
    const Rounder rounders[] = {{"###0.00", modKeisan::detail::Round00},
                                {"##0.00", modKeisan::detail::RoundFuusoku}};
    for (const Rounder &r : rounders) {
        const QString pattern = QString::fromLatin1(r.pattern);
        int failures = 0;
        for (const double v : values) {
            const Expected expected = throughFormat(v, pattern);
            double got = 0;
            int32_t error = 0;
            try {
                got = r.round(v);
            } catch (const VbError &e) {
                error = e.number();
            }
            if (error != expected.error ||
                std::bit_cast<uint64_t>(got) != std::bit_cast<uint64_t>(expected.value)) {
                ADD_FAILURE() << r.pattern << ": " << std::hexfloat << v << " gives " << got << " (error "
                              << error << "), the formatter " << expected.value << " (error "
                              << expected.error << ")";
                if (++failures == 10)
                    break;
            }
        }
    }
}

// What is not a number is stored as -1.
TEST(Rounding, GivesMinusOneForValuesThatAreNotFinite)
{
    for (const double v : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        EXPECT_EQ(modKeisan::detail::Round00(v), -1) << v;
        EXPECT_EQ(modKeisan::detail::RoundFuusoku(v), -1) << v;
    }
}

} // namespace
