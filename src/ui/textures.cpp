#include "ui/textures.h"

#include "ui/color.h"
#include "ui/device_scale.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace ui {

namespace {

// A 64-bit linear congruential generator giving numbers in [0, 1).
class GrainRandom
{
public:
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ULL;
};

} // namespace

PaperGrain PaperGrain::make(QSizeF size, bool dark)
{
    PaperGrain grain;
    grain.color = dark ? QColor(Qt::white) : colorFromHex(0x5A4A32);
    grain.fibreOpacity = dark ? 0.02 : 0.035;
    const double w = size.width();
    const double h = size.height();
    const auto n = static_cast<long long>(std::max(0.0, w * h / 90));
    const double strength = dark ? 0.025 : 0.05;
    GrainRandom random;
    grain.specks.reserve(n);
    for (long long i = 0; i < n; ++i) {
        const double x = random.next() * w;
        const double y = random.next() * h;
        const double d = random.next() * 0.9 + 0.35;
        const double opacity = (random.next() + 0.4) * strength;
        grain.specks.append({ QRectF(x, y, d, d), opacity });
    }
    if (n >= 60) {
        for (long long i = 0; i < n / 60; ++i) {
            const double x = random.next() * w;
            const double y = random.next() * h;
            const double angle = random.next() * std::numbers::pi;
            const double length = random.next() * 18 + 6;
            grain.fibres.append(
                QLineF(x, y, x + std::cos(angle) * length, y + std::sin(angle) * length));
        }
    }
    return grain;
}

void PaperGrain::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Speck &speck : specks) {
        QColor c = color;
        c.setAlphaF(float(speck.opacity));
        painter.setBrush(c);
        painter.drawEllipse(speck.bounds);
    }
    QColor fibre = color;
    fibre.setAlphaF(float(fibreOpacity));
    painter.setPen(QPen(fibre, 0.5));
    painter.drawLines(fibres);
    painter.restore();
}

namespace {

constexpr double graphStep = 8;

// The graph's period in device pixels at scale device pixels a point: the fewest steps that span
// whole pixels; 0 when no count of steps up to 64 does, as the pattern then never repeats on the
// pixel grid.
int graphPeriod(double scale)
{
    for (int steps = 1; steps <= 64; ++steps) {
        const double pixels = steps * graphStep * scale;
        if (pixels >= 1 && std::abs(pixels - std::round(pixels)) < 1e-6)
            return int(std::lround(pixels));
    }
    return 0;
}

} // namespace

QList<QLineF> graphPaperLines(QSizeF size)
{
    QList<QLineF> lines;
    for (double x = 0; x <= size.width(); x += graphStep)
        lines.append(QLineF(x, 0, x, size.height()));
    for (double y = 0; y <= size.height(); y += graphStep)
        lines.append(QLineF(0, y, size.width(), y));
    return lines;
}

void paintGraphPaper(QPainter &painter, QSizeF size, const QColor &color)
{
    QPainterPath path;
    for (const QLineF &line : graphPaperLines(size)) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(color, 0.5));
    painter.restore();
}

void GraphPaperPage::paint(
    QPainter &painter, QSizeF size, const QColor &background, const QColor &line)
{
    const QRectF page(QPointF(0, 0), size);
    const std::optional<double> scale = uniformDeviceScale(painter);
    const int period = scale ? graphPeriod(*scale) : 0;
    if (period == 0) {
        painter.fillRect(page, background);
        paintGraphPaper(painter, size, line);
        return;
    }
    // Under a clip with soft edges (a sheet's rounded corners) the lines must blend over the
    // background as separate layers, as drawing them does; elsewhere the tile holds both.
    const bool opaque = !painter.hasClipping();
    // Tiles start on whole device pixels; the page's origin lies offset into the first.
    const QTransform device = painter.deviceTransform();
    const QPointF offset(
        device.dx() - std::floor(device.dx()), device.dy() - std::floor(device.dy()));
    const QPixmap &tile
        = this->tile({ background.rgba64(), line.rgba64(), *scale, offset, opaque }, period);
    if (!opaque)
        painter.fillRect(page, background);
    painter.save();
    painter.setClipRect(page, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QPointF first = -offset / *scale;
    const double step = tile.width() / *scale;
    for (int row = 0; first.y() + row * step < size.height(); ++row)
        for (int column = 0; first.x() + column * step < size.width(); ++column)
            painter.drawPixmap(first + QPointF(column * step, row * step), tile);
    painter.restore();
}

const QPixmap &GraphPaperPage::tile(const Key &key, int period)
{
    if (key == m_key && !m_tile.isNull())
        return m_tile;
    // One period of the page's lines, those through it and a step beyond, in the page's points.
    QImage cell(period, period, QImage::Format_ARGB32_Premultiplied);
    cell.fill(key.opaque ? QColor::fromRgba64(QRgba64::fromRgba64(key.background))
                         : QColor(Qt::transparent));
    QPainter painter(&cell);
    painter.translate(key.offset);
    painter.scale(key.scale, key.scale);
    painter.translate(-graphStep, -graphStep);
    const double reach = period / key.scale + 2 * graphStep;
    paintGraphPaper(
        painter, QSizeF(reach, reach), QColor::fromRgba64(QRgba64::fromRgba64(key.line)));
    painter.end();
    // Copies of it about 256 pixels across, so a page takes a few copies of the tile.
    const int side = period * std::max(1, 256 / period);
    // Without an alpha channel the tile is copied onto the page, not blended.
    QImage image(
        side, side, key.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    painter.begin(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int y = 0; y < side; y += period)
        for (int x = 0; x < side; x += period)
            painter.drawImage(x, y, cell);
    painter.end();
    m_tile = QPixmap::fromImage(image);
    m_tile.setDevicePixelRatio(key.scale);
    m_key = key;
    return m_tile;
}

} // namespace ui
