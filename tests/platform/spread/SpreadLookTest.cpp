// What the grid looks like: a grid with locks, colours, a combo cell and
// two-line headers is rendered to an image and checked at known cells, so a
// change in the painting of cells or headers shows up here.
#include "SpreadTestSupport.h"

#include "platform/spread/SpreadView.h"

#include <QImage>

using namespace spread;
using spreadtest::ShownGrid;

namespace {

class SpreadLook : public ShownGrid
{
protected:
    void SetUp() override
    {
        ShownGrid::SetUp();
        grid->setMaxCols(4);
        grid->setMaxRows(5);
        grid->SetText(1, 0, QStringLiteral("区\r間"));
        grid->SetText(2, 0, QStringLiteral("ダクト\r\n材質"));
        grid->SetText(3, 0, QStringLiteral("風量"));
        grid->SetText(0, 0, QStringLiteral("No"));
        // As the windows prepare their grids: lock colour for every cell.
        grid->setCol(kAll);
        grid->setRow(kAll);
        grid->setLockBackColor(rgb(255, 255, 179));
        grid->setCol(3);
        grid->setLock(true);
        grid->setBackColor(rgb(255, 255, 255)); // the lock colour still wins
        grid->setCol(1);
        grid->setRow(2);
        grid->setBackColor(rgb(255, 0, 0));
        grid->setCol(2);
        grid->setRow(kAll);
        grid->setCellType(CellType::ComboBox);
        grid->setTypeComboBoxList(QStringLiteral("SUS\tGI\t"));
        grid->setRow(2);
        grid->setTypeComboBoxCurSel(0);
        grid->setColWidth(2, 1500);
        // Keep the active cell's frame away from the cells looked at.
        grid->setCol(4);
        grid->setRow(5);
        grid->setAction(Action::ActiveCell);
        QCoreApplication::processEvents();
        image = grid->grab().toImage();
        if (qEnvironmentVariableIsSet("ZEL_SPREAD_SHOT"))
            image.save(qEnvironmentVariable("ZEL_SPREAD_SHOT"));
    }

    QRect cellRect(int32_t col, int32_t row) const
    {
        int32_t x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(grid->GetCellPos(col, row, x, y, w, h));
        return QRect(x, y, w, h);
    }

    QColor at(const QPoint &point) const { return image.pixelColor(point); }

    // Whether any pixel of the rectangle is dark (text drawn there).
    bool hasInk(const QRect &rect) const
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixelColor(x, y).lightness() < 100)
                    return true;
        return false;
    }

    QImage image;
};

TEST_F(SpreadLook, CellsShowTheirBackColourAndLockedCellsTheLockColour)
{
    EXPECT_EQ(at(cellRect(3, 2).center()), QColor(255, 255, 179));
    EXPECT_EQ(at(cellRect(3, 4).center()), QColor(255, 255, 179));
    EXPECT_EQ(at(cellRect(1, 2).center()), QColor(255, 0, 0));
    EXPECT_EQ(at(cellRect(1, 3).center()), QColor(255, 255, 255));
    EXPECT_EQ(at(cellRect(4, 1).center()), QColor(255, 255, 255));
}

TEST_F(SpreadLook, AComboCellShowsItsEntryAndItsDropDownButton)
{
    const QRect combo = cellRect(2, 2);
    // Button face at the right edge, with the dark arrow in its middle.
    EXPECT_EQ(at(QPoint(combo.right() - 3, combo.top() + 3)), QColor(240, 240, 240));
    EXPECT_TRUE(hasInk(QRect(combo.right() - 10, combo.center().y() - 2, 8, 5)));
    // The entry's text on the left, on the cell's white.
    EXPECT_TRUE(hasInk(QRect(combo.left() + 2, combo.top() + 2, 30, combo.height() - 4)));
    EXPECT_EQ(at(QPoint(combo.center().x(), combo.top() + 2)), QColor(255, 255, 255));
    // An empty combo cell shows no text.
    const QRect empty = cellRect(2, 3);
    EXPECT_FALSE(hasInk(QRect(empty.left() + 2, empty.top() + 2, 30, empty.height() - 4)));
}

TEST_F(SpreadLook, TwoLineCaptionsShowOnTwoLinesInATallerHeader)
{
    const QRect header = cellRect(1, 0);
    const int lineHeight = QFontMetrics(grid->font()).height();
    EXPECT_GE(header.height(), 2 * lineHeight);
    EXPECT_EQ(at(QPoint(header.left() + 2, header.top() + 2)), QColor(240, 240, 240));
    const QRect upper(header.left(), header.top(), header.width() - 1, header.height() / 2);
    const QRect lower(header.left(), header.top() + header.height() / 2, header.width() - 1,
                      header.height() / 2 - 1);
    EXPECT_TRUE(hasInk(upper));
    EXPECT_TRUE(hasInk(lower));
    // The one-line caption sits in the middle: nothing near the top edge.
    const QRect single = cellRect(3, 0);
    EXPECT_FALSE(hasInk(QRect(single.left() + 2, single.top() + 1, single.width() - 4, 3)));
    EXPECT_TRUE(hasInk(cellRect(0, 0).adjusted(1, 1, -2, -2))); // the corner's "No"
}

} // namespace

namespace {

// The editing framework marks the active row and column with a border on
// their header cells; without painting borders in the headers it is invisible.
TEST_F(SpreadLook, ABorderSetOnAHeaderCellShowsOnItsEdges)
{
    grid->setCellBorderType(Border::Top | Border::Bottom);
    grid->setCellBorderStyle(BorderStyle::Solid);
    grid->setCellBorderColor(rgb(255, 0, 0));
    grid->setCol(0);
    grid->setRow(3);
    grid->setAction(Action::SetBorder);
    QCoreApplication::processEvents();
    image = grid->grab().toImage();
    const QRect header = cellRect(0, 3);
    EXPECT_EQ(at(QPoint(header.left() + 3, header.top())), QColor(255, 0, 0));
    EXPECT_EQ(at(QPoint(header.left() + 3, header.bottom())), QColor(255, 0, 0));
    EXPECT_NE(at(QPoint(header.left() + 3, cellRect(0, 4).top())), QColor(255, 0, 0));

    grid->setCellBorderType(Border::None);
    grid->setAction(Action::SetBorder);
    QCoreApplication::processEvents();
    image = grid->grab().toImage();
    EXPECT_NE(at(QPoint(header.left() + 3, header.top())), QColor(255, 0, 0));
}

} // namespace

namespace {

TEST_F(SpreadLook, GridLinesTakeTheGridColour)
{
    grid->setGridColor(rgb(0, 128, 0));
    QCoreApplication::processEvents();
    image = grid->grab().toImage();
    const QRect cell = cellRect(4, 3);
    // A cell's last pixel column and row are the lines to its neighbours.
    EXPECT_EQ(at(QPoint(cell.right(), cell.center().y())), QColor(0, 128, 0));
    EXPECT_EQ(at(QPoint(cell.center().x(), cell.bottom())), QColor(0, 128, 0));
}

} // namespace

namespace {

// Without this, a number wider than its cell showed its last digits only:
// 67,651.20 read as "7651.20", 999,999 as "99,999", and nothing told the
// user that digits were missing.
TEST_F(SpreadLook, ANumberTooWideForItsCellShowsHashMarksNeverCutDigits)
{
    const QFontMetrics metrics(grid->font());
    const int32_t col = 4;
    const int32_t row = 2;
    // Column width in pixels whose text area is exactly `textWidth` wide.
    auto widthFor = [](int textWidth) { return textWidth + spread::kCellTextInset; };
    enum class Shown { Whole, Trimmed, Hashes, OverflowMarks };
    struct Case
    {
        const char *name;
        const char *text;
        int extraPixels; // the column's text area against the (trimmed) text's width
        Shown shown;
    };
    const Case cases[] = {
        {"a number that just fits", "67,651.20", 0, Shown::Whole},
        {"a grouped number one pixel too wide", "67,651.20", -1, Shown::Hashes},
        {"a negative decimal too wide", "-952.52", -3, Shown::Hashes},
        {"a whole number too wide", "999999", -1, Shown::Hashes},
        {"a number that fits without its padding", "   12.50", 0, Shown::Trimmed},
        {"text is clipped as text, not replaced", "長方形ダクト", -10, Shown::Whole},
        {"the format's overflow mark too wide keeps whole marks", "<<<<<<<", -10, Shown::OverflowMarks},
        {"the format's overflow mark that fits", "<<<<", 0, Shown::Whole},
        {"two points is not a number", "1.2.3", -4, Shown::Whole},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        grid->SetText(col, row, text);
        const int textWidth = metrics.horizontalAdvance(text.trimmed()) + c.extraPixels;
        grid->setColWidth(col, widthFor(textWidth) * 15);
        QCoreApplication::processEvents();
        int32_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(grid->GetCellPos(col, row, x, y, w, h));
        ASSERT_EQ(w, widthFor(textWidth)) << "the column takes the width asked for";
        const QString shown = grid->ShownText(col, row);
        switch (c.shown) {
        case Shown::Whole:
            EXPECT_EQ(shown, text);
            break;
        case Shown::Trimmed:
            EXPECT_EQ(shown, text.trimmed());
            break;
        case Shown::Hashes:
        case Shown::OverflowMarks: {
            const QChar mark = c.shown == Shown::Hashes ? QLatin1Char('#') : QLatin1Char('<');
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown, QString(shown.size(), mark));
            EXPECT_LE(metrics.horizontalAdvance(shown), textWidth) << "the marks fit the cell";
            EXPECT_GT(metrics.horizontalAdvance(shown + mark), textWidth) << "and fill it";
            break;
        }
        }
        EXPECT_EQ(grid->GetText(col, row), text) << "the cell keeps its value";
    }
}

// The painted cell is what ShownText says: a too-wide number paints exactly
// as its marks would.
TEST_F(SpreadLook, TheGridPaintsTheMarksOfATooWideNumber)
{
    const QFontMetrics metrics(grid->font());
    const QString number = QStringLiteral("67,651.20");
    grid->setColWidth(4, (metrics.horizontalAdvance(number) + spread::kCellTextInset - 1) * 15);
    grid->SetText(4, 1, number);
    grid->setCol(4);
    grid->setRow(kAll);
    grid->setTypeHAlign(HAlign::Right);
    grid->setCol(1);
    grid->setRow(1);
    grid->setAction(Action::ActiveCell);
    QCoreApplication::processEvents();
    const QString marks = grid->ShownText(4, 1);
    ASSERT_TRUE(marks.startsWith(QLatin1Char('#')));
    const QImage withNumber = grid->grab(cellRect(4, 1)).toImage();
    grid->SetText(4, 1, marks);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->grab(cellRect(4, 1)).toImage(), withNumber);
}

} // namespace
