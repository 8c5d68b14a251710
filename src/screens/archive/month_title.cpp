/*
 * Paints a one-line title that rolls from its old text to its new one. setText keeps both texts
 * and starts an animation whose callback stores the progress and asks for a repaint; painting
 * works from that shared state.
 */
#include "screens/archive/month_title.h"

#include "screens/archive/archive_rules.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace archive {

namespace {

QFont titleFont(const ui::Theme &theme)
{
    return theme.uiFont(20, QFont::DemiBold);
}

} // namespace

MonthTitle::MonthTitle(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MonthTitle::setText(const QString &text, bool animated)
{
    if (text == m_text)
        return;
    // Stopped first, so the old roll's callback no longer writes m_progress. A change in mid-roll
    // turns the incoming title into the outgoing one and drops the older text.
    if (m_animation)
        m_animation->stop();
    m_previous = m_text;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    if (!animated || m_previous.isEmpty() || ui::reduceMotionOf(this)) {
        m_progress = 1;
        update();
        return;
    }
    m_progress = 0;
    m_animation = ui::animate(this, monthSpring, [this](double t) {
        m_progress = t;
        update();
    });
}

QSize MonthTitle::sizeHint() const
{
    const QFontMetricsF metrics(titleFont(ui::themeOf(this)));
    // The wider of the two texts counts, so the outgoing title still has its room while it fades.
    const double width
        = std::max(metrics.horizontalAdvance(m_text), metrics.horizontalAdvance(m_previous));
    return QSize(int(std::ceil(width)) + 2, int(std::ceil(metrics.height())));
}

void MonthTitle::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(titleFont(theme));
    painter.setPen(theme.palette.ink);
    // Clamped because a spring may overshoot. At t = 0.25 the old title has opacity 0.75 and sits
    // 0.15 of the height up; the new one has 0.25 and sits 0.45 down.
    const double t = std::clamp(m_progress, 0.0, 1.0);
    const double rise = height() * 0.6;
    const QRectF box(rect());
    if (t < 1 && !m_previous.isEmpty()) {
        painter.setOpacity(1 - t);
        painter.drawText(
            box.translated(0, -rise * t), Qt::AlignLeft | Qt::AlignVCenter, m_previous);
    }
    painter.setOpacity(t);
    painter.drawText(box.translated(0, rise * (1 - t)), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace archive
