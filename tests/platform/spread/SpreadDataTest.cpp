// The plain data model on its own: line moves keep the grid's size and carry
// everything that belongs to a line.
#include "platform/spread/SpreadData.h"

#include <gtest/gtest.h>

using namespace spread;

namespace {

class SpreadDataLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int32_t c = 0; c <= 4; ++c)
            for (int32_t r = 0; r <= 3; ++r)
                data.cellForWrite(c, r).text = QStringLiteral("%1/%2").arg(c).arg(r);
        for (int32_t c = 1; c <= 4; ++c)
            data.setColItemData(c, c * 10);
        data.columnTemplateForWrite(2).lock = true;
        data.sheetTemplateForWrite().hAlign = HAlign::Right;
    }

    QString texts(bool row, int32_t index) const
    {
        QStringList parts;
        const int32_t count = row ? data.maxCols() : data.maxRows();
        for (int32_t i = 0; i <= count; ++i)
            parts << (row ? data.cell(i, index).text : data.cell(index, i).text);
        return parts.join(QLatin1Char(' '));
    }

    SpreadData data{4, 3};
};

TEST_F(SpreadDataLines, DeletingAColumnMovesTheLaterOnesLeftAndLeavesAnEmptyLastColumn)
{
    data.deleteCol(2);
    EXPECT_EQ(data.maxCols(), 4);
    EXPECT_EQ(texts(true, 1), QStringLiteral("0/1 1/1 3/1 4/1 "));
    EXPECT_EQ(texts(true, 0), QStringLiteral("0/0 1/0 3/0 4/0 ")); // the header goes with its column
    EXPECT_EQ(data.col(2).itemData, 30);
    EXPECT_EQ(data.col(4).itemData, 0);
    // The new last column takes the sheet's formatting; column 2's template left with it.
    EXPECT_EQ(data.cell(4, 1).hAlign, HAlign::Right);
    EXPECT_FALSE(data.columnTemplate(2).lock);
}

TEST_F(SpreadDataLines, InsertingAColumnDropsTheLastOne)
{
    data.insertCol(2);
    EXPECT_EQ(data.maxCols(), 4);
    EXPECT_EQ(texts(true, 3), QStringLiteral("0/3 1/3  2/3 3/3"));
    EXPECT_EQ(data.col(3).itemData, 20);
    EXPECT_TRUE(data.columnTemplate(3).lock);
}

TEST_F(SpreadDataLines, RowsAddedByGrowingTakeTheirColumnsTemplates)
{
    data.setMaxRows(5);
    EXPECT_TRUE(data.cell(2, 5).lock);
    EXPECT_FALSE(data.cell(1, 5).lock);
    EXPECT_EQ(data.cell(2, 3).text, QStringLiteral("2/3"));
    data.setMaxRows(2);
    EXPECT_EQ(data.maxRows(), 2);
    EXPECT_EQ(data.cell(2, 3).text, QString()); // outside: a default cell
}

} // namespace
