/*
 * Paints a pill with a flame and a count, and animates a change of the count. setState keeps the
 * old count beside the new one and starts two animations, whose callbacks write m_bounce and
 * m_roll. paintEvent turns the first into the flame's scale and the second into the offsets and
 * opacities of the two numbers.
 */
#include "screens/today/streak_badge.h"

#include "screens/today/today_texts.h"
#include "ui/kit/animation.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace today {

namespace {

constexpr double flameSize = 17;
constexpr double spacing = 5;
constexpr double paddingX = 12;
constexpr double paddingY = 7;

QFont countFont(const ui::Theme &theme)
{
    return theme.clockFont(17, QFont::DemiBold);
}

// Scale of the flame along a bounce: up to 1.22 and back.
double bounceScale(double t)
{
    // The sine rises from 0 to 1 and falls back as t runs from 0 to 1: a t of 0.25 gives about
    // 1.16, 0.5 gives 1.22, and both ends give 1.
    return 1 + 0.22 * std::sin(M_PI * std::clamp(t, 0.0, 1.0));
}

} // namespace

StreakBadge::StreakBadge(qint64 count, bool doneToday, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
    , m_previousCount(count)
    , m_doneToday(doneToday)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(streakLabel(count));
}

QString StreakBadge::symbolName(bool doneToday)
{
    return doneToday ? QStringLiteral("flame.fill") : QStringLiteral("flame");
}

// Returns a pointer to a palette member, not a colour, so the choice needs no theme; paintEvent
// applies it to the current palette.
QColor ui::Palette::*StreakBadge::flameRole(qint64 count)
{
    return count > 0 ? &ui::Palette::accent : &ui::Palette::inkFaint;
}

void StreakBadge::setState(qint64 count, bool doneToday)
{
    // The flag is handled before the early return below, so a change of the flag alone redraws the
    // flame without starting an animation.
    if (doneToday != m_doneToday) {
        m_doneToday = doneToday;
        update();
    }
    if (count == m_count)
        return;
    // The old count must be saved before it is overwritten, as the roll draws it on its way out.
    m_previousCount = m_count;
    m_count = count;
    setAccessibleName(streakLabel(count));
    updateGeometry();
    if (!isVisible()) {
        // Nobody sees the change happen (the count read at start, or changed off screen).
        m_previousCount = count;
        return;
    }
    // Earlier animations are stopped first, so that two callbacks do not write the same member in
    // turn.
    for (QPointer<QVariantAnimation> *running : { &m_bounceAnimation, &m_rollAnimation }) {
        if (*running)
            (*running)->stop();
    }
    m_bounceAnimation = ui::animate(this, ui::Ease::easeOut(0.45), [this](double t) {
        // The scale is 1 at both ends of the bounce, so resetting to 0 at the end causes no
        // visible jump.
        m_bounce = t >= 1 ? 0 : t;
        update();
    });
    m_rollAnimation = ui::animate(this, ui::Ease::easeOut(0.3), [this](double t) {
        m_roll = t;
        update();
    });
}

QSize StreakBadge::sizeHint() const
{
    const ui::Theme &theme = ui::themeOf(this);
    const QFont font = countFont(theme);
    const double text = ui::TabularText::width(font, QString::number(m_count));
    // A font 18 high is raised to the minimum of 20, which gives a badge 34 high; a font 24 high
    // gives 38.
    const double height = std::max(flameSize + 3, QFontMetricsF(font).height());
    return QSize(int(std::ceil(2 * paddingX + flameSize + spacing + text)),
        int(std::ceil(2 * paddingY + height)));
}

double StreakBadge::baseline(double height) const
{
    const QFontMetricsF metrics(countFont(ui::themeOf(this)));
    // The baseline is measured down from the top. For a height of 34, an ascent of 16 and a
    // descent of 4 it is 17 + 6 = 23, so the text spans 7 to 27, centred on 17.
    return height / 2 + (metrics.ascent() - metrics.descent()) / 2;
}

void StreakBadge::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    const ui::Palette &palette = theme.palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The inset is half the pen's width, so the whole outline falls inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    const double radius = bounds.height() / 2;
    painter.setPen(QPen(palette.hairline, 0.5));
    painter.setBrush(palette.surface);
    painter.drawRoundedRect(bounds, radius, radius);

    const QRectF content = QRectF(rect()).adjusted(paddingX, paddingY, -paddingX, -paddingY);
    const QRectF flame(content.left(), content.center().y() - flameSize / 2, flameSize, flameSize);
    const QColor flameColor = palette.*flameRole(m_count);
    // Saving and restoring confines the scaling to the flame; the numbers below are placed in
    // unscaled coordinates.
    painter.save();
    const double scale = bounceScale(m_bounce);
    painter.translate(flame.center());
    painter.scale(scale, scale);
    painter.translate(-flame.center());
    ui::Symbols::paint(painter, flame, symbolName(m_doneToday), flameColor, flameSize);
    painter.restore();

    // The count rolls: the old value slides up and out as the new one rises into place.
    const QRectF text(flame.right() + spacing, rect().top(), content.right() - flame.right() - spacing,
        height());
    painter.setFont(countFont(theme));
    // The clip cuts the sliding numbers at a band inside the pill: at height 34 it runs from 5 to
    // 29.
    painter.setClipRect(QRectF(text.left() - 1, paddingY - 2, width(), height() - 2 * paddingY + 4));
    // At height 34 the travel is 15.3. Halfway through, the new number is 7.65 below its place and
    // the old one 7.65 above, each at half opacity; at 1 the new one is in place and the old one
    // is not drawn.
    const double shift = (1 - m_roll) * text.height() * 0.45;
    QColor ink = palette.ink;
    if (m_roll < 1) {
        QColor old = ink;
        old.setAlphaF(ink.alphaF() * (1 - m_roll));
        painter.setPen(old);
        ui::TabularText::draw(painter, text.translated(0, shift - text.height() * 0.45),
            Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_previousCount));
        ink.setAlphaF(ink.alphaF() * m_roll);
    }
    painter.setPen(ink);
    ui::TabularText::draw(painter, text.translated(0, shift), Qt::AlignLeft | Qt::AlignVCenter,
        QString::number(m_count));
}

} // namespace today
