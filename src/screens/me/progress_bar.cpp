/*
 * Draws a capsule track with a fill over it and eases the fill between fractions. setFraction()
 * records the target in m_fraction, while painting reads m_shown alone, so the two differ only
 * while an animation runs.
 */
#include "screens/me/progress_bar.h"

#include "ui/kit/animation.h"
#include "ui/theme_scope.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace me {

std::optional<QRectF> progressFill(const QRectF &track, double fraction)
{
    // Written as a negation so that a fraction that is not a number, which fails every comparison,
    // also gives no fill.
    if (!(fraction > 0))
        return std::nullopt;
    // On a track 200 wide, 0.01 gives 2 and is raised to 6, while 1.5 gives 300 and is cut to 200.
    // The cap by the track comes last, so a track narrower than 6 is never overrun.
    const double width = std::min(track.width(), std::max(6.0, track.width() * fraction));
    return QRectF(track.left(), track.top(), width, track.height());
}

void paintProgressBar(
    QPainter &painter, const QRectF &track, double fraction, const ui::Theme &theme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = track.height() / 2;
    painter.setBrush(theme.palette.hairline);
    painter.drawRoundedRect(track, radius, radius);
    if (const auto fill = progressFill(track, fraction)) {
        painter.setBrush(theme.palette.accent);
        painter.drawRoundedRect(*fill, radius, radius);
    }
    painter.restore();
}

ProgressBar::ProgressBar(double fraction, double height, QWidget *parent)
    : QWidget(parent)
    , m_fraction(fraction)
    , m_shown(fraction)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::setFraction(double fraction)
{
    if (fraction == m_fraction)
        return;
    // Starting from the drawn value keeps an interrupted run free of jumps: stopped at 0.4 on its
    // way to 0.8, a new target of 0.2 runs from 0.4.
    const double from = m_shown;
    m_fraction = fraction;
    if (m_animation)
        m_animation->stop();
    if (!isVisible() || ui::reduceMotionOf(this) || !std::isfinite(from)
        || !std::isfinite(fraction)) {
        m_shown = fraction;
        update();
        return;
    }
    m_animation = ui::animate(this, ui::Ease::easeOut(0.45), [this, from, fraction](double t) {
        m_shown = from + (fraction - from) * t;
        update();
    });
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintProgressBar(painter, QRectF(rect()), m_shown, ui::themeOf(this));
}

} // namespace me
