/*
 * Draws one calendar day as a button and keeps what it shows in step with its state. setState()
 * sets the enabled flag, cursor and accessible name together and asks for a repaint; the painter
 * installed by the constructor then hands the stored day and state to the static paintCell(). The
 * focus events remember how the focus arrived, which decides whether the ring is drawn. The drawn
 * opacity fades the whole cell at paint time and leaves its state alone.
 */
#include "screens/archive/day_cell.h"

#include "ui/tabular_text.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace archive {

namespace {

constexpr double dotSize = 4.5;
constexpr double dotSpacing = 2.5;
constexpr double numberToDots = 5;

void paintBackground(
    QPainter &painter, const QRectF &rect, const DayState &state, const ui::Theme &theme)
{
    const double radius = cellRadius(theme);
    switch (cellBackground(state)) {
    case CellBackground::fill:
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.accent);
        painter.drawRoundedRect(rect, radius, radius);
        break;
    case CellBackground::outline: {
        // Drawn inside the shape: the stroke's outer edge lies on the cell's edge.
        const double width = 1.5;
        painter.setPen(QPen(theme.palette.accent, width));
        painter.setBrush(Qt::NoBrush);
        // Half the stroke, 0.75, comes off each side and off the radius, which keeps the corners
        // parallel to those of a filled cell. A theme radius below 0.75 gives square corners
        // instead of a negative radius.
        const QRectF inner = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.drawRoundedRect(
            inner, std::max(0.0, radius - width / 2), std::max(0.0, radius - width / 2));
        break;
    }
    case CellBackground::none:
        break;
    case CellBackground::lightFill: {
        QColor fill = theme.palette.accent;
        fill.setAlphaF(fill.alphaF() * 0.14f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
        break;
    }
    }
}

} // namespace

DayCell::DayCell(const core::Day &day, const DayState &state, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.9), parent)
    , m_day(day)
{
    // The layout shares out the width, down to 10 points a cell, while the height stays fixed.
    setMinimumWidth(10);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPreferredSize(QSize(44, height));
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        if (m_drawnOpacity <= 0)
            return;
        // Multiplied with the opacity already on the painter, so a cell at 0.5 in a grid drawn at
        // 0.5 comes out at 0.25.
        painter.setOpacity(painter.opacity() * m_drawnOpacity);
        paintCell(painter, rect, m_day, m_state, theme, m_keyboardFocus && hasFocus());
    });
    setState(state);
}

void DayCell::setState(const DayState &state)
{
    // The empty name marks the first call, from the constructor. Without that test a cell whose
    // first state equals a default DayState would return here and never get its name, cursor or
    // enabled flag.
    if (state == m_state && !accessibleName().isEmpty())
        return;
    m_state = state;
    setEnabled(state.enabled);
    setCursor(state.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(dayCellAccessibleName(m_day, int(state.solved.size())));
    update();
}

void DayCell::setDrawnOpacity(double opacity)
{
    // Clamping comes before the comparison, so an animation that overshoots to 1.1 and then 1.2
    // asks for no repaint once the cell is at 1.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_drawnOpacity)
        return;
    m_drawnOpacity = opacity;
    update();
}

void DayCell::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter comes with the keypad modifier.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // click() emits clicked as a tap does, and does nothing on a disabled cell.
        click();
        return;
    }
    ui::PressButton::keyPressEvent(event);
}

void DayCell::focusInEvent(QFocusEvent *event)
{
    // Worked out anew on each focus-in, so a click on a cell shows no ring even if Tab reached it
    // before.
    m_keyboardFocus
        = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    ui::PressButton::focusInEvent(event);
    update();
}

void DayCell::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    ui::PressButton::focusOutEvent(event);
    update();
}

// Takes all it draws from its parameters, so it needs no widget; save() and restore() give the
// caller's painter back unchanged.
void DayCell::paintCell(QPainter &painter, const QRectF &rect, const core::Day &day,
    const DayState &state, const ui::Theme &theme, bool focusRing)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter, rect, state, theme);
    if (focusRing) {
        painter.setPen(QPen(theme.palette.inkSoft, 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        const double radius = cellRadius(theme) + 1;
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    }

    const QFont font = theme.clockFont(15, state.isToday ? QFont::DemiBold : QFont::Normal);
    const QFontMetricsF metrics(font);
    const double numberHeight = metrics.ascent() + metrics.descent();
    // Centres number, gap and dots as one block. With a number 18 high the block is 18 + 5 + 4.5 =
    // 27.5, so in a 52 point cell it starts 12.25 from the top.
    const double top = rect.top() + (rect.height() - numberHeight - numberToDots - dotSize) / 2;
    // A full set is tested first, so its ink wins over the enabled and disabled colours.
    const QColor ink = state.isFullSet() ? theme.palette.accentInk
        : state.enabled                  ? theme.palette.ink
                                         : theme.palette.inkFaint;
    painter.setFont(font);
    painter.setPen(ink);
    ui::TabularText::draw(painter, QRectF(rect.left(), top, rect.width(), numberHeight),
        Qt::AlignCenter, QLocale().toString(day.day));

    // The dots keep their room on a disabled day but are not drawn.
    if (state.enabled) {
        // Three dots and two gaps make 18.5 points, so the row starts 9.25 left of the centre.
        const double rowWidth = 3 * dotSize + 2 * dotSpacing;
        double x = rect.center().x() - rowWidth / 2;
        const double y = top + numberHeight + numberToDots;
        painter.setPen(Qt::NoPen);
        for (engine::Difficulty difficulty : engine::Difficulty::allCases()) {
            painter.setBrush(dotColor(theme, dotFill(state, difficulty)));
            painter.drawEllipse(QRectF(x, y, dotSize, dotSize));
            x += dotSize + dotSpacing;
        }
    }
    painter.restore();
}

} // namespace archive
