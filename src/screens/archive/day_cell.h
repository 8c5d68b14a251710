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
    // How opaque the cell draws itself, 0-1, within whatever fade its grid is drawn at.
    double drawnOpacity() const { return m_drawnOpacity; }
    void setDrawnOpacity(double opacity);

    // Draws a cell of that day and state into rect; a ring marks the keyboard's focus.
    static void paintCell(QPainter &painter, const QRectF &rect, const core::Day &day,
        const DayState &state, const ui::Theme &theme, bool focusRing = false);

protected:
    // Return and Enter open the day as Space does.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    core::Day m_day;
    DayState m_state;
    bool m_keyboardFocus = false; // focused by Tab or the arrows, not by a click
    double m_drawnOpacity = 1;
};

} // namespace archive
