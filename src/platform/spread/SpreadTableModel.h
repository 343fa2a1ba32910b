// The thin adapter between the grid's data (SpreadData) and Qt's item views:
// it translates data changes into QAbstractItemModel signals and answers the
// view's questions from the data. Model row r and column c are grid row r + 1
// and column c + 1; the headers are grid row 0 and column 0. While redrawing
// is suspended, changes are only noted and announced once when it resumes.
#pragma once

#include "platform/spread/SpreadData.h"

#include <QAbstractTableModel>

#include <functional>

namespace spread {

class SpreadTableModel : public QAbstractTableModel, public SpreadDataListener
{
    Q_OBJECT
public:
    explicit SpreadTableModel(SpreadData &data, QObject *parent = nullptr);
    ~SpreadTableModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows: header captions, row numbers and column letters
    // where a header has no caption, combo entries, check boxes' captions.
    QString displayText(int32_t col, int32_t row) const;

    // Row headers show startingNumber + row - 1 where they have no caption.
    void setStartingRowNumber(int32_t number) { m_startingRowNumber = number; }
    int32_t startingRowNumber() const { return m_startingRowNumber; }

    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

    // Called for line size changes (not suspended: the view needs them at once).
    void setLinesChangedHandler(std::function<void(bool, int32_t, int32_t)> handler)
    {
        m_linesChanged = std::move(handler);
    }

    // SpreadDataListener
    void cellsChanged(int32_t c1, int32_t r1, int32_t c2, int32_t r2) override;
    void shapeAboutToChange() override;
    void shapeChanged() override;
    void linesChanged(bool rows, int32_t first, int32_t last) override;

private:
    SpreadData &m_data;
    bool m_suspended = false;
    bool m_dirty = false;
    int32_t m_startingRowNumber = 1;
    std::function<void(bool, int32_t, int32_t)> m_linesChanged;
};

} // namespace spread
