#pragma once

#include "screens/archive/archive_rules.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace archive {

class DayCell;

// The days of one month in seven columns that start on the calendar's first weekday, blank
// slots before the 1st and after the last day.
class MonthGrid : public QWidget
{
    Q_OBJECT
public:
    using StateOf = std::function<DayState(const core::Day &)>;

    MonthGrid(const core::Month &month, const core::Calendar &calendar, const StateOf &stateOf,
        QWidget *parent = nullptr);

    const core::Month &month() const { return m_month; }
    const QList<DayCell *> &cells() const { return m_cells; }
    // The cell of a day of this month; null for another month's day.
    DayCell *cell(const core::Day &day) const;
    int rows() const { return m_rows; }
    // Draws the cells of rows from firstRow on at opacity, the others whole.
    void setRowsOpacity(int firstRow, double opacity);
    // Points a grid of that many week rows takes.
    static int heightFor(int rows);
    // Gives every cell its state afresh.
    void refresh(const StateOf &stateOf);

Q_SIGNALS:
    void chosen(const core::Day &day);

private:
    core::Month m_month;
    QList<DayCell *> m_cells;
    QList<int> m_cellRows; // the row of each cell, in the order of m_cells
    int m_rows = 0;
};

} // namespace archive
