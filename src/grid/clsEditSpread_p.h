// Helpers shared by the source files of the grid editing object: scopes that
// put the grid's property cursor, its redrawing and the mouse pointer back,
// the clipboard, and the object's messages.
#pragma once

#include "platform/spread/Spread.h"

#include <QApplication>
#include <QString>

namespace editspread {

inline const QString kNoSpreadMessage = QStringLiteral("スプレッドが登録されていません。");
inline const QString kDeleteQuestion = QStringLiteral("選択された範囲を削除してもよろしいですか?");
inline const QString kCannotInsertMessage = QStringLiteral("これ以上挿入することはできません。");
inline const QString kCannotAddMessage = QStringLiteral("これ以上追加できません。");
inline const QString kShapeMessage = QStringLiteral("コピー先の内容と形式が異なるため貼り付けできません。");
inline const QString kPositionMessage = QStringLiteral("その位置に貼り付けることはできません。");
inline const QString kNotTextMessage = QStringLiteral("クリップボードのデータ形式がテキストではありません。");

// Pale yellow of locked cells (red 255, green 255, blue 179).
inline constexpr spread::OleColor kLockedCellBackColor = spread::rgb(255, 255, 179);

bool clipboardHasText();
QString clipboardText();
// An exclamation box captioned with the application's title.
void warn(const QString &message);

// Puts the grid's property cursor (Col, Row, Col2, Row2, BlockMode) back
// at the end of a scope.
class CursorKeeper
{
public:
    explicit CursorKeeper(spread::Spread &grid)
        : m_grid(grid), m_col(grid.Col()), m_row(grid.Row()), m_col2(grid.Col2()), m_row2(grid.Row2()),
          m_blockMode(grid.BlockMode())
    {
    }
    ~CursorKeeper()
    {
        m_grid.setCol(m_col);
        m_grid.setRow(m_row);
        m_grid.setCol2(m_col2);
        m_grid.setRow2(m_row2);
        m_grid.setBlockMode(m_blockMode);
    }
    CursorKeeper(const CursorKeeper &) = delete;
    CursorKeeper &operator=(const CursorKeeper &) = delete;

private:
    spread::Spread &m_grid;
    int32_t m_col, m_row, m_col2, m_row2;
    bool m_blockMode;
};

// Switches the grid's redrawing off for a scope and back to what it was.
class RedrawOff
{
public:
    explicit RedrawOff(spread::Spread &grid) : m_grid(grid), m_was(grid.ReDraw()) { grid.setReDraw(false); }
    ~RedrawOff() { m_grid.setReDraw(m_was); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    spread::Spread &m_grid;
    bool m_was;
};

// The hourglass pointer for a scope; the previous pointer returns after it.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Runs a function at the end of a scope.
template <typename F> class AtScopeEnd
{
public:
    explicit AtScopeEnd(F f) : m_f(std::move(f)) {}
    ~AtScopeEnd() { m_f(); }
    AtScopeEnd(const AtScopeEnd &) = delete;
    AtScopeEnd &operator=(const AtScopeEnd &) = delete;

private:
    F m_f;
};

// Border edges on one header cell; the cursor is moved.
inline void setHeaderBorder(spread::Spread &grid, int32_t col, int32_t row, int16_t edges,
                            spread::OleColor color)
{
    grid.setCol(col);
    grid.setRow(row);
    grid.setCellBorderColor(color);
    grid.setCellBorderType(edges);
    grid.setAction(spread::Action::SetBorder);
}

} // namespace editspread
