// A shown grid under the offscreen platform, and helpers that click and type
// into it the way a user would.
#pragma once

#include "common/GridUser.h"
#include "platform/spread/Spread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace spreadtest {

class ShownGrid : public ::testing::Test, public gridtest::GridUser
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(640, 420);
        grid = new spread::Spread(window.get());
        grid->setGeometry(0, 0, 640, 420);
        grid->setMaxCols(5);
        grid->setMaxRows(10);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        grid->setFocus();
        QCoreApplication::processEvents();
    }

    // The centre of any cell (headers included), in the grid's coordinates.
    QPoint gridPoint(int32_t col, int32_t row) const
    {
        int32_t x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(grid->GetCellPos(col, row, x, y, w, h)) << col << "," << row;
        return QPoint(x + w / 2, y + h / 2);
    }

    // Clicks a header cell (row 0 or column 0) or the corner.
    void clickHeader(int32_t col, int32_t row, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint point = gridPoint(col, row);
        QWidget *target = grid->childAt(point);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, modifiers, target->mapFrom(grid, point));
    }

    std::unique_ptr<QWidget> window;
};

} // namespace spreadtest
