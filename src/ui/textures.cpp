#include "ui/textures.h"

#include "ui/color.h"
#include "ui/device_scale.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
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

namespace {

// Strokes the lines of a page of size that can reach region (in the page's points), each as
// paintGraphPaper strokes it from within reach before region, or from the page's edge, to the
// page's far edge: a line looks the same away from its ends however long it is, so region then
// looks as under all the page's lines.
void strokeGraphLinesNear(
    QPainter &painter, QSizeF size, const QRectF &region, double reach, const QColor &color)
{
    QPainterPath path;
    const double top = std::max(0.0, region.top() - reach);
    for (double x = 0; x <= size.width(); x += graphStep)
        if (x >= region.left() - reach && x <= region.right() + reach) {
            path.moveTo(x, top);
            path.lineTo(x, size.height());
        }
    const double left = std::max(0.0, region.left() - reach);
    for (double y = 0; y <= size.height(); y += graphStep)
        if (y >= region.top() - reach && y <= region.bottom() + reach) {
            path.moveTo(left, y);
            path.lineTo(size.width(), y);
        }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(color, 0.5));
    painter.restore();
}

} // namespace

void GraphPaperPage::paint(
    QPainter &painter, QSizeF size, const QColor &background, const QColor &line)
{
    const QRectF page(QPointF(0, 0), size);
    const std::optional<double> scale = uniformDeviceScale(painter);
    // A kept picture blended at another opacity or composition would differ from the lines.
    if (!scale || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        painter.fillRect(page, background);
        paintGraphPaper(painter, size, line);
        return;
    }
    // Under a clip with soft edges (a sheet's rounded corners) the lines must blend over the
    // background as separate layers, as drawing them does; elsewhere the picture holds both.
    const bool opaque = !painter.hasClipping();
    // Pictures start on whole device pixels; the page's origin lies offset into the first.
    const QTransform device = painter.deviceTransform();
    const QPointF offset(
        device.dx() - std::floor(device.dx()), device.dy() - std::floor(device.dy()));
    const Key key { background.rgba64(), line.rgba64(), *scale, offset, opaque };
    if (!opaque)
        painter.fillRect(page, background);
    painter.save();
    painter.setClipRect(page, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QPointF first = -offset / *scale;
    if (const int period = graphPeriod(*scale)) {
        const QPixmap &tile = this->tile(key, period);
        const double step = tile.width() / *scale;
        for (int row = 0; first.y() + row * step < size.height(); ++row)
            for (int column = 0; first.x() + column * step < size.width(); ++column)
                painter.drawPixmap(first + QPointF(column * step, row * step), tile);
    } else {
        paintSheet(painter, key, size);
    }
    painter.restore();
}

namespace {

// The device pixels region of a page of size (in points) whose origin lies offset into its first
// device pixel, filled and stroked as a page alone, so it looks the same to the device pixel. It
// is drawn apart with a border of pad device pixels about it (under a clip the lines blend a step
// fainter, and a line along the picture's edge ends otherwise than one through it).
QImage drawnPart(QRect region, QSizeF size, QPointF offset, double scale, const QColor &background,
    const QColor &line, int pad, bool opaque)
{
    if (region.isEmpty())
        return {};
    const QRect padded = region.adjusted(-pad, -pad, pad, pad);
    QImage part(padded.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(opaque ? background : QColor(Qt::transparent));
    QPainter painter(&part);
    painter.translate(offset - QPointF(padded.topLeft()));
    painter.scale(scale, scale);
    const QRectF points(
        (QPointF(padded.topLeft()) - offset) / scale, QSizeF(padded.size()) / scale);
    strokeGraphLinesNear(painter, size, points, graphStep / 4 + pad / scale, line);
    painter.end();
    // Without an alpha channel the part is copied, not blended.
    return part.copy(QRect(QPoint(pad, pad), region.size()))
        .convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

} // namespace

void GraphPaperPage::paintSheet(QPainter &painter, const Key &key, QSizeF size)
{
    const double scale = key.scale;
    const QPointF far = key.offset + QPointF(size.width(), size.height()) * scale;
    const QSize extent(int(std::ceil(far.x())), int(std::ceil(far.y())));
    // Device pixels this far in from the page's far edges look the same on any larger page: the
    // lines' ends and those beyond the page reach less than a pixel past half a line's width.
    const int margin = int(std::ceil(scale)) + 3;
    const QPoint body(std::max(0, int(std::floor(far.x())) - margin),
        std::max(0, int(std::floor(far.y())) - margin));
    const QColor background = QColor::fromRgba64(QRgba64::fromRgba64(key.background));
    const QColor line = QColor::fromRgba64(QRgba64::fromRgba64(key.line));
    // The pages of a window share their sheet where they share colours and place within a device
    // pixel, as most do: each holds a picture about the size of the window.
    struct Sheet
    {
        Key key;
        QImage image; // a larger page, in device pixels from the one its origin lies in
    };
    // The most recently drawn first; pages are painted on the GUI thread alone.
    static QList<Sheet> sheets;
    auto found = std::find_if(sheets.begin(), sheets.end(), [&](const Sheet &sheet) {
        return sheet.key == key && extent.width() <= sheet.image.width()
            && extent.height() <= sheet.image.height();
    });
    if (found == sheets.end()) {
        // Room for a page somewhat larger, so a window growing does not draw it all each time.
        const auto roomFor = [](int pixels) { return (pixels + 255) / 256 * 256; };
        const QRect room(0, 0, roomFor(extent.width()), roomFor(extent.height()));
        const QSizeF roomSize(
            (room.width() - key.offset.x()) / scale, (room.height() - key.offset.y()) / scale);
        sheets.removeIf([&](const Sheet &sheet) { return sheet.key == key; });
        sheets.prepend({ key,
            drawnPart(room, roomSize, key.offset, scale, background, line, margin, key.opaque) });
        while (sheets.size() > 3)
            sheets.removeLast();
    } else if (found != sheets.begin()) {
        std::rotate(sheets.begin(), found, found + 1);
    }
    const QImage sheet = sheets.front().image;
    // The page's own far edges, drawn anew for each size; all before them comes from the sheet.
    const QRect right(body.x(), 0, extent.width() - body.x(), extent.height());
    const QRect bottom(0, body.y(), body.x(), extent.height() - body.y());
    if (size != m_stripsSize || !(key == m_stripsKey)) {
        m_right = drawnPart(right, size, key.offset, scale, background, line, margin, key.opaque);
        m_bottom = drawnPart(bottom, size, key.offset, scale, background, line, margin, key.opaque);
        m_stripsSize = size;
        m_stripsKey = key;
    }
    const auto place = [&](const QImage &image, const QRect &at, const QRect &from) {
        if (!at.isEmpty())
            painter.drawImage(
                QRectF((QPointF(at.topLeft()) - key.offset) / scale, QSizeF(at.size()) / scale),
                image, QRectF(from));
    };
    place(sheet, QRect(QPoint(0, 0), QSize(body.x(), body.y())),
        QRect(QPoint(0, 0), QSize(body.x(), body.y())));
    place(m_right, right, m_right.rect());
    place(m_bottom, bottom, m_bottom.rect());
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
