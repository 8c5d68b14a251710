/*
 * Paints a profile card's background in two layers: a gradient from the player's colour or fixed
 * hues into the theme's surface, then, for the grid, dots and stripes banners, a pattern in
 * translucent accent. The static paint() works from its arguments alone, so other widgets can draw
 * a banner into any rectangle; the widget itself only keeps a banner and a colour and hands them
 * to paint() with its current theme. Stops, lines and dots come from the geometry functions, which
 * lay patterns out from a top-left origin.
 */
#include "screens/me/profile_banner_backdrop.h"

#include "screens/me/avatar_geometry.h"
#include "screens/me/profile_banner_geometry.h"

#include "ui/theme_scope.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace me {

namespace {

QPen patternPen(const QColor &color, double width)
{
    // Flat caps end a line exactly at its endpoints; QPen's default square cap would add half the
    // pen's width, 2.5 points on a 5-point stripe.
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void drawGrid(QPainter &painter, QSizeF size, const QColor &accent, bool light)
{
    const BannerGrid grid = bannerGrid(size);
    painter.setPen(patternPen(faded(accent, BannerInk::gridMinor(light)), 0.5));
    painter.drawLines(grid.minor);
    painter.setPen(patternPen(faded(accent, BannerInk::gridMajor(light)), 1.2));
    painter.drawLines(grid.major);
}

void drawDots(QPainter &painter, QSizeF size, const QColor &accent, bool light)
{
    painter.setPen(Qt::NoPen);
    for (const BannerDot &dot : bannerDots(size)) {
        painter.setBrush(faded(accent, BannerInk::dots(light) * dot.fade));
        painter.drawEllipse(dot.rect);
    }
}

void drawStripes(QPainter &painter, QSizeF size, const QColor &accent, bool light)
{
    // One path, so crossings of neighbouring lines do not darken.
    QPainterPath path;
    for (const QLineF &line : bannerStripes(size)) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    painter.setPen(patternPen(faded(accent, BannerInk::stripes(light)), 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

ProfileBannerBackdrop::ProfileBannerBackdrop(
    core::ProfileBanner banner, core::Tint color, QWidget *parent)
    : QWidget(parent)
    , m_banner(banner)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProfileBannerBackdrop::setBanner(core::ProfileBanner banner, core::Tint color)
{
    if (banner == m_banner && color == m_color)
        return;
    m_banner = banner;
    m_color = color;
    update();
}

void ProfileBannerBackdrop::paint(QPainter &painter, const QRectF &rect, core::ProfileBanner banner,
    core::Tint color, const ui::Theme &theme)
{
    const bool light = theme.tone == ui::Tone::light;
    const QColor accent = tintAccent(color, theme.tone);
    const BannerGradient fill = bannerGradient(banner, accent, theme.palette.surface, light);
    QLinearGradient gradient(
        rect.topLeft(), fill.diagonal ? rect.bottomRight() : rect.bottomLeft());
    // Stops sit at i / (n - 1), so three land on 0, 0.5 and 1. A single stop goes to 0, since the
    // formula would divide by zero.
    for (qsizetype i = 0; i < fill.stops.size(); ++i)
        gradient.setColorAt(
            fill.stops.size() == 1 ? 0 : double(i) / double(fill.stops.size() - 1), fill.stops[i]);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, gradient);
    // The patterns are laid out from (0, 0), so the origin moves to rect's corner. The gradient is
    // filled before this because it uses rect's own coordinates.
    painter.translate(rect.topLeft());
    switch (banner) {
    case core::ProfileBanner::grid:
        drawGrid(painter, rect.size(), accent, light);
        break;
    case core::ProfileBanner::dots:
        drawDots(painter, rect.size(), accent, light);
        break;
    case core::ProfileBanner::stripes:
        drawStripes(painter, rect.size(), accent, light);
        break;
    default:
        break;
    }
    painter.restore();
}

void ProfileBannerBackdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    paint(painter, QRectF(rect()), m_banner, m_color, ui::themeOf(this));
}

} // namespace me
