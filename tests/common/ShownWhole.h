// Whether a grid shows numbers whole: each text written into its column
// must come back from ShownText unchanged, not as "#" marks or without its
// padding cut into digits.
#pragma once

#include "platform/spread/Spread.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

namespace gridtest {

struct ShownNumber
{
    const char *what;
    int32_t col;
    QString text;
};

// Writes each text into row `row` of its column and expects it shown whole.
inline void expectShownWhole(spread::Spread *grid, int32_t row, std::initializer_list<ShownNumber> numbers)
{
    for (const ShownNumber &n : numbers) {
        grid->SetText(n.col, row, n.text);
        EXPECT_EQ(grid->ShownText(n.col, row).toStdString(), n.text.toStdString())
            << n.what << " in column " << n.col << ", " << grid->ColWidth(n.col) << " twips";
    }
}

} // namespace gridtest
