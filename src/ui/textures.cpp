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

// Moves the painter's origin onto the device pixel nearest it, so the graph's lines fall on the
// pixel grid alike wherever a page lies. Under a transform that does more than move and scale alike
// both ways it stays. The lines' ends round on a grid of 64ths of a device pixel, where a hair
// below a whole pixel rounds into the one before: the device's offset is made whole exactly, or
// where no offset of the world's gives that, a hair above, which rounds alike.
void anchorToDevicePixel(QPainter &painter)
{
    const std::optional<double> scale = uniformDeviceScale(painter);
    if (!scale)
        return;
    const QTransform before = painter.deviceTransform();
    const QPointF whole(std::round(before.dx()), std::round(before.dy()));
    painter.translate((whole.x() - before.dx()) / *scale, (whole.y() - before.dy()) / *scale);
    for (const bool across : { true, false }) {
        const QTransform world = painter.worldTransform();
        // The device's offset with the world's offset along this axis at offset.
        const auto deviceOffset = [&](double offset) {
            painter.setWorldTransform(QTransform(world.m11(), world.m12(), world.m13(), world.m21(),
                world.m22(), world.m23(), across ? offset : world.dx(),
                across ? world.dy() : offset, world.m33()));
            const QTransform device = painter.deviceTransform();
            return across ? device.dx() : device.dy();
        };
        const double target = across ? whole.x() : whole.y();
        // The least offset whose device offset is not below the whole pixel, a step at a time.
        double offset = across ? world.dx() : world.dy();
        for (int step = 0; step < 64 && deviceOffset(offset) < target; ++step)
            offset = std::nextafter(offset, HUGE_VAL);
        for (int step = 0; step < 64; ++step) {
            const double lower = std::nextafter(offset, -HUGE_VAL);
            if (deviceOffset(lower) < target)
                break;
            offset = lower;
        }
        deviceOffset(offset);
    }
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
    anchorToDevicePixel(painter);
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

// The device pixels region of a page of size (in points), counted from where its lines start,
// filled and stroked as a page alone, so it looks the same to the device pixel. It is drawn with
// a border of pad device pixels about it (under a clip the lines blend a step fainter, and a line
// along the picture's edge ends otherwise than one through it), which the picture keeps.
GraphPaperPage::Drawn drawnPart(QRect region, QSizeF size, double scale, const QColor &background,
    const QColor &line, int pad, bool opaque)
{
    if (region.isEmpty())
        return {};
    const QRect padded = region.adjusted(-pad, -pad, pad, pad);
    // Without an alpha channel the picture is copied onto the page, not blended.
    QImage image(
        padded.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? background : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.translate(-QPointF(padded.topLeft()));
    painter.scale(scale, scale);
    const QRectF points(QPointF(padded.topLeft()) / scale, QSizeF(padded.size()) / scale);
    strokeGraphLinesNear(painter, size, points, graphStep / 4 + pad / scale, line);
    painter.end();
    return { image, -padded.topLeft() };
}

} // namespace

// A larger page than those that take it, over the device pixels from (-1, -1) up to room.
struct GraphPaperPage::Sheet
{
    Key key;
    QPoint room;
    Drawn drawn;
};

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
    const bool opaque = !painter.hasClipping() && background.alpha() == 255;
    const Key key { background.rgba64(), line.rgba64(), *scale, opaque };
    if (!opaque)
        painter.fillRect(page, background);
    painter.save();
    painter.setClipRect(page, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Pictures are copied onto whole device pixels, from the one the lines start on.
    anchorToDevicePixel(painter);
    paintPictures(painter, key, size);
    painter.restore();
}

void GraphPaperPage::keepOnlyFor(const QColor &background, const QColor &line)
{
    const auto other = [&](const Key &key) {
        return key.background != background.rgba64() || key.line != line.rgba64();
    };
    if (other(m_key)) {
        m_key = {};
        m_tile = {};
    }
    if (m_sheet && other(m_sheet->key))
        m_sheet.reset();
    if (other(m_rightKey)) {
        m_rightKey = {};
        m_right = {};
    }
    if (other(m_bottomKey)) {
        m_bottomKey = {};
        m_bottom = {};
    }
}

namespace {

// The sheets pages hold, so pages of the same colours and scale share one: a sheet goes with the
// last page that lets go of it. Pages are painted on the GUI thread alone.
struct HeldSheets
{
    std::vector<std::weak_ptr<const GraphPaperPage::Sheet>> sheets;
    int drawn = 0;
};

HeldSheets &heldSheets()
{
    static HeldSheets held;
    std::erase_if(held.sheets, [](const auto &sheet) { return sheet.expired(); });
    return held;
}

} // namespace

int GraphPaperPage::sheetsDrawn()
{
    return heldSheets().drawn;
}

qsizetype GraphPaperPage::keptSheetBytes()
{
    qsizetype bytes = 0;
    for (const auto &weak : heldSheets().sheets)
        if (const std::shared_ptr<const Sheet> sheet = weak.lock())
            bytes += sheet->drawn.image.sizeInBytes();
    return bytes;
}

std::shared_ptr<const GraphPaperPage::Sheet> GraphPaperPage::sheetFor(const Key &key, QPoint body)
{
    // The largest sheet of the key that covers body, of this page's or another's, so the smaller
    // ones go once no page takes them.
    HeldSheets &held = heldSheets();
    std::shared_ptr<const Sheet> found;
    QPoint had; // the most room any sheet of the key gives, across and down
    for (const auto &weak : held.sheets) {
        const std::shared_ptr<const Sheet> sheet = weak.lock();
        if (!sheet || !(sheet->key == key))
            continue;
        had = QPoint(std::max(had.x(), sheet->room.x()), std::max(had.y(), sheet->room.y()));
        const auto area = [](const Sheet &each) { return qint64(each.room.x()) * each.room.y(); };
        if (body.x() <= sheet->room.x() && body.y() <= sheet->room.y()
            && (!found || area(*sheet) > area(*found)))
            found = sheet;
    }
    if (found)
        return found;
    // Let go first, so a sheet that this page outgrows and shares with none goes before the next
    // is drawn.
    m_sheet.reset();
    // A page that grows (a window resized, a sheet rising) is given room to grow on by a quarter
    // along the way it grows before its sheet is drawn again; a page's first sheet is only as
    // large as it needs.
    const auto grown = [](int needed, int room) {
        return needed > room ? std::max(needed, room * 5 / 4) : room;
    };
    const QPoint room(grown(body.x(), had.x()), grown(body.y(), had.y()));
    const double scale = key.scale;
    const int margin = int(std::ceil(scale)) + 3;
    // Its lines run on past room, so those there look as through a larger page.
    const QSizeF roomSize((room.x() + margin) / scale, (room.y() + margin) / scale);
    auto sheet = std::make_shared<const Sheet>(Sheet { key, room,
        drawnPart(QRect(QPoint(-1, -1), QPoint(room.x() - 1, room.y() - 1)), roomSize, scale,
            QColor::fromRgba64(QRgba64::fromRgba64(key.background)),
            QColor::fromRgba64(QRgba64::fromRgba64(key.line)), margin, key.opaque) });
    held.sheets.push_back(sheet);
    ++held.drawn;
    return sheet;
}

void GraphPaperPage::paintPictures(QPainter &painter, const Key &key, QSizeF size)
{
    const double scale = key.scale;
    // The page's device pixels lie within half a pixel of its lines' span, from the one before
    // the lines' origin where the page starts past the middle of a pixel.
    const QPointF far(size.width() * scale, size.height() * scale);
    const QPoint end(int(std::ceil(far.x() + 0.5)), int(std::ceil(far.y() + 0.5)));
    // Device pixels this far in from the page's far edges look the same on any larger page: the
    // lines' ends and those beyond the page reach less than a pixel past half a line's width.
    const int margin = int(std::ceil(scale)) + 3;
    const QPoint body(std::max(0, int(std::floor(far.x())) - margin),
        std::max(0, int(std::floor(far.y())) - margin));
    const auto place = [&](const Drawn &drawn, const QRect &at) {
        if (!at.isEmpty())
            painter.drawImage(QRectF(QPointF(at.topLeft()) / scale, QSizeF(at.size()) / scale),
                drawn.image, QRectF(at.translated(drawn.origin)));
    };
    // All before the far edges comes from the tile or the sheet.
    const QRect before(QPoint(-1, -1), QPoint(body.x() - 1, body.y() - 1));
    if (const int period = graphPeriod(scale)) {
        const Drawn &tile = this->tile(key, period);
        const int side = tile.image.width();
        // From the copy before the lines' origin, which holds the pixel before it.
        for (int row = -1; row * side <= before.bottom(); ++row)
            for (int column = -1; column * side <= before.right(); ++column) {
                const QPoint corner(column * side, row * side);
                place({ tile.image, -corner }, QRect(corner, QSize(side, side)) & before);
            }
    } else {
        m_sheet = sheetFor(key, body);
        place(m_sheet->drawn, before);
    }
    // The page's own far edges: down its right edge, drawn anew for each width and as far down
    // as pages of that width have reached, and along its bottom, drawn anew for each size, so a
    // page that only changes its height (a sheet rising) draws a strip a few pixels high.
    const QColor background = QColor::fromRgba64(QRgba64::fromRgba64(key.background));
    const QColor line = QColor::fromRgba64(QRgba64::fromRgba64(key.line));
    if (size.width() != m_rightWidth || !(key == m_rightKey) || body.y() > m_rightRoom) {
        m_rightRoom = body.y() > m_rightRoom && m_rightWidth == size.width() && key == m_rightKey
            ? std::max(body.y(), m_rightRoom * 5 / 4)
            : body.y();
        // Its lines run on past the rows it keeps, so those look as through a taller page.
        const QSizeF taller(size.width(), (m_rightRoom + margin) / scale);
        m_right = drawnPart(QRect(QPoint(body.x(), -1), QPoint(end.x() - 1, m_rightRoom - 1)),
            taller, scale, background, line, margin, key.opaque);
        m_rightWidth = size.width();
        m_rightKey = key;
    }
    const QRect right(QPoint(body.x(), -1), QPoint(end.x() - 1, body.y() - 1));
    const QRect bottom(QPoint(-1, body.y()), QPoint(end.x() - 1, end.y() - 1));
    if (size != m_bottomSize || !(key == m_bottomKey)) {
        m_bottom = drawnPart(bottom, size, scale, background, line, margin, key.opaque);
        m_bottomSize = size;
        m_bottomKey = key;
    }
    place(m_right, right);
    place(m_bottom, bottom);
}

const GraphPaperPage::Drawn &GraphPaperPage::tile(const Key &key, int period)
{
    if (key == m_key && !m_tile.image.isNull())
        return m_tile;
    // One period of the page's lines, those through it and a step beyond, in the page's points.
    QImage cell(period, period, QImage::Format_ARGB32_Premultiplied);
    cell.fill(key.opaque ? QColor::fromRgba64(QRgba64::fromRgba64(key.background))
                         : QColor(Qt::transparent));
    QPainter painter(&cell);
    painter.scale(key.scale, key.scale);
    // From a period before, a whole number of steps that starts on a whole device pixel.
    const double before = period / key.scale;
    painter.translate(-before, -before);
    const double reach = 2 * before + graphStep;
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
    m_tile = { image, QPoint() };
    m_key = key;
    return m_tile;
}

} // namespace ui
