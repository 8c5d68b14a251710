#pragma once

#include "screens/archive/archive_rules.h"
#include "ui/kit/press_button.h"

namespace archive {

// One day of the month grid: its number over three dots for the easy, medium and hard dailies,
// on a background that marks today and the days with solves. Disabled days (future ones and those
// before the archive began) show a faint number and no dots, and take no taps.
class DayCell : public ui::PressButton
{
    Q_OBJECT
public:
    static constexpr int height = 52;

    DayCell(const core::Day &day, const DayState &state, QWidget *parent = nullptr);

    const core::Day &day() const { return m_day; }
    const DayState &state() const { return m_state; }
    void setState(const DayState &state);

    // Draws a cell of that day and state into rect.
    static void paintCell(QPainter &painter, const QRectF &rect, const core::Day &day,
        const DayState &state, const ui::Theme &theme);

private:
    core::Day m_day;
    DayState m_state;
};

} // namespace archive
