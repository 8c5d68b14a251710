/*
 * Builds one month's page of day cells from the weeks the calendar yields and lays them out in
 * seven columns. The constructor creates the cells and fills two parallel lists, the cells and
 * their row numbers, which lookup, fading and state refresh then walk. A press on a cell leaves as
 * the chosen signal with that cell's day.
 */
#include "screens/archive/month_grid.h"

#include "screens/archive/day_cell.h"

#include <QGridLayout>

namespace archive {

namespace {

constexpr int columnSpacing = 4;
constexpr int rowSpacing = 6;

} // namespace

MonthGrid::MonthGrid(const core::Month &month, const core::Calendar &calendar,
    const StateOf &stateOf, QWidget *parent)
    : QWidget(parent)
    , m_month(month)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(columnSpacing);
    layout->setVerticalSpacing(rowSpacing);
    const auto weeks = month.weeks(calendar);
    m_rows = int(weeks.size());
    for (int column = 0; column < 7; ++column) {
        layout->setColumnStretch(column, 1);
        layout->setColumnMinimumWidth(column, 10);
    }
    for (int row = 0; row < m_rows; ++row) {
        layout->setRowMinimumHeight(row, DayCell::height);
        for (int column = 0; column < 7 && column < weeks[row].size(); ++column) {
            const std::optional<core::Day> &day = weeks[row][column];
            if (!day)
                continue;
            auto *cell = new DayCell(*day, stateOf(*day));
            // Copied by value, because weeks ends with the constructor while the connection lives
            // on.
            const core::Day chosenDay = *day;
            connect(cell, &QAbstractButton::clicked, this,
                [this, chosenDay] { Q_EMIT chosen(chosenDay); });
            layout->addWidget(cell, row, column);
            m_cells.append(cell);
            m_cellRows.append(row);
        }
    }
    setFixedHeight(heightFor(m_rows));
}

DayCell *MonthGrid::cell(const core::Day &day) const
{
    for (DayCell *cell : m_cells)
        if (cell->day() == day)
            return cell;
    return nullptr;
}

// MonthPager passes the shorter month's row count as firstRow: with 5, rows 0 to 4 go back to full
// opacity and row 5 fades.
void MonthGrid::setRowsOpacity(int firstRow, double opacity)
{
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setDrawnOpacity(m_cellRows[i] >= firstRow ? opacity : 1);
}

int MonthGrid::heightFor(int rows)
{
    // Gaps lie only between rows, so 5 rows take 5 cell heights plus 4 * 6 = 24.
    return rows <= 0 ? 0 : rows * DayCell::height + (rows - 1) * rowSpacing;
}

void MonthGrid::refresh(const StateOf &stateOf)
{
    for (DayCell *cell : m_cells)
        cell->setState(stateOf(cell->day()));
}

} // namespace archive
