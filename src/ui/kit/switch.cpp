/*
 * Paints a two-state switch whose knob position is kept apart from the checked state, so that it
 * can lag behind while it slides. A click flips the state, and the toggled signal starts the
 * slide; a state set from code places the knob at once. Painting reads only the position, for both
 * the knob and the track colour.
 */
#include "ui/kit/switch.h"

#include "ui/color.h"
#include "ui/kit/animation.h"
#include "ui/theme_scope.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>

namespace ui {

namespace {

// Of the off track against the card the switch sits on.
constexpr double offTrackContrast = 1.3;

} // namespace

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this] { slide(); });
}

// Qt calls this before it emits toggled, so the slide that follows starts and ends at the same
// position and nothing moves. A click does not come through here, which leaves the old position
// for slide to start from.
void Switch::checkStateSet()
{
    // Set from code: jump, no animation.
    QAbstractButton::checkStateSet();
    m_position = isChecked() ? 1 : 0;
    update();
}

void Switch::nextCheckState()
{
    QAbstractButton::nextCheckState();
}

void Switch::slide()
{
    if (m_animation)
        m_animation->stop();
    // Starts from where the knob is drawn now, so a second click midway turns it around without a
    // jump.
    const double from = m_position;
    const double to = isChecked() ? 1 : 0;
    if (reduceMotionOf(this) || !isVisible()) {
        m_position = to;
        update();
        return;
    }
    QPointer<Switch> self(this);
    m_animation = animate(this, Spring { 0.3, 0.8 }, [self, from, to](double progress) {
        if (!self)
            return;
        self->m_position = from + (to - from) * progress;
        self->update();
    });
}

void Switch::paintEvent(QPaintEvent *)
{
    const Theme &theme = themeOf(this);
    const Palette &p = theme.palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF track(44, 26);
    const QRectF bounds(
        QPointF((width() - track.width()) / 2, (height() - track.height()) / 2), track);
    const double radius = theme.isPixel() ? 3 : bounds.height() / 2;
    // Clamped for the colour mix only; the knob below follows the raw position, so a spring that
    // overshoots carries it slightly past its end.
    const double on = std::clamp(m_position, 0.0, 1.0);
    // The raised surface barely differs from the card in the dark looks: an off track moves
    // towards the ink until it shows.
    const QColor off = standingOut(p.surfaceHigh, p.surface, p.ink, offTrackContrast);
    QColor fill = mix(off, p.accent, on);
    if (!isEnabled())
        fill.setAlphaF(0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, radius, radius);
    const double knob = bounds.height() - 4;
    // The knob is 22 wide and travels 44 - 22 - 4 = 18: it starts 2 from the left edge and ends 2
    // from the right.
    const double x = bounds.left() + 2 + (bounds.width() - knob - 4) * m_position;
    const QRectF knobRect(x, bounds.top() + 2, knob, knob);
    painter.setBrush(QColor(0, 0, 0, 30));
    painter.drawRoundedRect(knobRect.translated(0, 1), radius - 2, radius - 2);
    painter.setBrush(theme.isDark() ? p.ink : p.surface);
    painter.drawRoundedRect(
        knobRect, theme.isPixel() ? 2 : knob / 2, theme.isPixel() ? 2 : knob / 2);
}

} // namespace ui
