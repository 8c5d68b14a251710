/*
 * Draws a small mark for a puzzle's status: nothing, a progress ring or a check. statusMarkSize
 * gives the size to both sizeHint and paintStatusMark, so layout and drawing agree. The widget
 * just holds the status and the colour choice and passes them on when it paints.
 */
#include "screens/today/status_mark.h"

#include "screens/today/progress_ring.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QPainter>

#include <cmath>

namespace today {

using State = game::PuzzleStatus::State;

QColor statusMarkColor(const ui::Theme &theme, bool onAccent)
{
    return onAccent ? theme.palette.accentInk : theme.palette.accent;
}

QSizeF statusMarkSize(const game::PuzzleStatus &status)
{
    switch (status.state) {
    case State::fresh:
        return { 0, 0 };
    case State::playing:
        return { 12, 12 };
    case State::solved:
        return { 14, 14 };
    }
    // Reached only if the state holds a value outside the enumerators above.
    return { 0, 0 };
}

void paintStatusMark(QPainter &painter, const QRectF &rect, const game::PuzzleStatus &status,
    const QColor &color)
{
    const QSizeF size = statusMarkSize(status);
    const QRectF mark(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2,
        size.width(), size.height());
    // A fresh puzzle matches neither branch, so nothing is drawn.
    if (status.state == State::playing)
        paintProgressRing(painter, mark, status.progress, 2, color);
    else if (status.state == State::solved)
        ui::Symbols::paint(painter, mark, u"checkmark.circle.fill", color, 13);
}

StatusMark::StatusMark(const game::PuzzleStatus &status, bool onAccent, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
    , m_onAccent(onAccent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void StatusMark::setStatus(const game::PuzzleStatus &status)
{
    if (status == m_status)
        return;
    // The sizes must be compared before m_status is overwritten. Going from playing to solved
    // grows the mark from 12 to 14 and needs a new layout; progress within a game needs just the
    // repaint.
    const bool resized = statusMarkSize(status) != statusMarkSize(m_status);
    m_status = status;
    if (resized)
        updateGeometry();
    update();
}

void StatusMark::setOnAccent(bool onAccent)
{
    m_onAccent = onAccent;
    update();
}

QSize StatusMark::sizeHint() const
{
    return statusMarkSize(m_status).toSize();
}

void StatusMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStatusMark(painter, QRectF(rect()), m_status, statusMarkColor(ui::themeOf(this), m_onAccent));
}

} // namespace today
