// A shown grid under the offscreen platform, and helpers that click and type
// into it the way a user would.
#pragma once

#include "platform/spread/Spread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace spreadtest {

class ShownGrid : public ::testing::Test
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

    QWidget *viewport() const { return grid->view()->viewport(); }

    // The centre of a data cell, in viewport coordinates.
    QPoint cellCentre(int32_t col, int32_t row) const
    {
        int32_t x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(grid->GetCellPos(col, row, x, y, w, h)) << col << "," << row;
        return viewport()->mapFrom(grid, QPoint(x + w / 2, y + h / 2));
    }

    // The centre of any cell (headers included), in the grid's coordinates.
    QPoint gridPoint(int32_t col, int32_t row) const
    {
        int32_t x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(grid->GetCellPos(col, row, x, y, w, h)) << col << "," << row;
        return QPoint(x + w / 2, y + h / 2);
    }

    void clickCell(int32_t col, int32_t row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, cellCentre(col, row));
    }

    // Clicks a header cell (row 0 or column 0) or the corner.
    void clickHeader(int32_t col, int32_t row, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint point = gridPoint(col, row);
        QWidget *target = grid->childAt(point);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, modifiers, target->mapFrom(grid, point));
    }

    QWidget *focused() const
    {
        QWidget *widget = QApplication::focusWidget();
        return widget ? widget : grid->view();
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(focused(), k, modifiers); }
    // One key at a time, each to whatever has the focus then (the cell editor
    // takes over after the first key).
    void type(const QString &text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClicks(focused(), QString(ch));
                continue;
            }
            // Characters without a key of their own (full-width digits from an
            // input method) arrive as key events that carry only their text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focused(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focused(), &release);
        }
    }

    std::unique_ptr<QWidget> window;
    spread::Spread *grid = nullptr;
};

} // namespace spreadtest
