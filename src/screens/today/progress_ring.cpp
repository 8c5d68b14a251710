/*
 * Turns a progress value into a ring with an arc over it, both for a caller's own painter and as a
 * widget that animates. paintProgressRing takes its angles from ringArc, and the widget hands it
 * m_shown, which trails m_progress while an animation runs.
 */
#include "screens/today/progress_ring.h"

#include "ui/kit/animation.h"
#include "ui/theme_scope.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace today {

RingArc ringArc(double progress)
{
    // NaN and infinities count as 0, because clamp would let NaN through. A progress of 0.25 gives
    // a span of -1440, a quarter turn; 0 is raised to 0.02 and gives -115, a short stub.
    const double sweep = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.02, 1.0);
    return { 90 * 16, -int(std::lround(sweep * 360 * 16)) };
}

void paintProgressRing(
    QPainter &painter, const QRectF &rect, double progress, double lineWidth, const QColor &color)
{
    const double side = std::min(rect.width(), rect.height());
    const QRectF circle(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // Saving the state keeps the pen, brush and render hint set here from leaking into the
    // caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QColor track = color;
    track.setAlphaF(color.alphaF() * 0.22);
    painter.setPen(QPen(track, lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap));
    const RingArc arc = ringArc(progress);
    painter.drawArc(circle, arc.start, arc.span);
    painter.restore();
}

ProgressRing::ProgressRing(
    double progress, double lineWidth, std::optional<QColor> tint, QWidget *parent)
    : QWidget(parent)
    , m_progress(progress)
    , m_shown(progress)
    , m_lineWidth(lineWidth)
    , m_tint(std::move(tint))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProgressRing::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    // A change in mid-animation continues from the value on screen, while m_progress takes the new
    // target at once.
    const double from = m_shown;
    m_progress = progress;
    if (m_animation)
        m_animation->stop();
    m_animation = ui::animate(this, ui::Ease::easeOut(0.4), [this, from, progress](double t) {
        m_shown = from + (progress - from) * t;
        update();
    });
}

QColor ProgressRing::ringColor() const
{
    return m_tint.value_or(ui::themeOf(this).palette.accent);
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintProgressRing(painter, QRectF(rect()), m_shown, m_lineWidth, ringColor());
}

} // namespace today
