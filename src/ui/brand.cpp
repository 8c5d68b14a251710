/*
 * Turns small character grids into painter paths and paints them as marks of flat pixels and
 * raised cubes. A flat cell adds one square; a cube cell adds a front square, plus a top or side
 * face where no other cube adjoins it. VoxelPaths gathers the shapes and its fill() lays the
 * colours down. The widgets build the paths afresh in their paint events, and the wordmark takes
 * its cell size from wordmarkMetrics() both for its size hint and for painting, so the two must
 * keep using the same numbers.
 */
#include "ui/brand.h"

#include "ui/color.h"
#include "ui/theme_scope.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

// The order matters: flat squares cover the parts of faces that lean over them, and the fronts
// come last so that the widened flat squares beside them cannot eat into their edges. The
// painter's state is put back afterwards.
void VoxelPaths::fill(QPainter &painter, const VoxelColors &colors, const QColor &ink) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(top, colors.top);
    painter.fillPath(side, colors.side);
    painter.fillPath(flat, ink);
    painter.fillPath(front, colors.front);
    painter.restore();
}

namespace Brand {

namespace {

// Neighbouring squares overlap in initialPaths(). Qt's default odd-even rule would leave the twice
// covered strips unfilled, hence the winding rule.
QPainterPath windingPath()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

VoxelPaths emptyPaths()
{
    return { windingPath(), windingPath(), windingPath(), windingPath() };
}

// The face slants up and right by h from the cell's upper edge: x = 0, y = 0, s = 10 and h = 3
// give the corners (0, 0), (10, 0), (13, -3) and (3, -3). addSide() shares the edge from (10, 0)
// to (13, -3).
void addTop(QPainterPath &path, double x, double y, double s, double h)
{
    path.moveTo(x, y);
    path.lineTo(x + s, y);
    path.lineTo(x + s + h, y - h);
    path.lineTo(x + h, y - h);
    path.closeSubpath();
}

void addSide(QPainterPath &path, double x, double y, double s, double h)
{
    path.moveTo(x + s, y);
    path.lineTo(x + s + h, y - h);
    path.lineTo(x + s + h, y + s - h);
    path.lineTo(x + s, y + s);
    path.closeSubpath();
}

// Cells outside the grid read as empty, so callers can ask about row - 1 or column + 1 at the
// border without a check of their own.
QChar cell(const QStringList &grid, int row, int column)
{
    if (row < 0 || row >= grid.size() || column < 0 || column >= grid[row].size())
        return u'.';
    return grid[row][column];
}

} // namespace

const QStringList &initialGrid()
{
    static const QStringList grid {
        QStringLiteral("#####"),
        QStringLiteral("#####"),
        QStringLiteral("..#.."),
        QStringLiteral("..#.."),
        QStringLiteral("..#.."),
        QStringLiteral("..#.."),
    };
    return grid;
}

// Each point must lie on a '#' of initialGrid(), because initialPaths() passes over empty cells
// before it asks about cubes.
const QList<QPoint> &initialCubes()
{
    static const QList<QPoint> cubes { QPoint(3, 0), QPoint(4, 0), QPoint(4, 1) };
    return cubes;
}

const QStringList &nameGrid()
{
    // T, A, V and O, five columns each, joined by one empty column.
    static const QStringList grid = [] {
        const QStringList letters[] = {
            { QStringLiteral("*****"), QStringLiteral("..#.."), QStringLiteral("..#.."),
                QStringLiteral("..#.."), QStringLiteral("..#.."), QStringLiteral("..#..") },
            { QStringLiteral(".###."), QStringLiteral("#...#"), QStringLiteral("#...#"),
                QStringLiteral("#####"), QStringLiteral("#...#"), QStringLiteral("#...#") },
            { QStringLiteral("#...#"), QStringLiteral("#...#"), QStringLiteral("#...#"),
                QStringLiteral(".#.#."), QStringLiteral(".#.#."), QStringLiteral("..*..") },
            { QStringLiteral(".###."), QStringLiteral("#...#"), QStringLiteral("#...#"),
                QStringLiteral("#...#"), QStringLiteral("#...#"), QStringLiteral(".###.") },
        };
        QStringList rows;
        // Each letter needs six strings, one per row. Four letters of five columns and three joins
        // give 23 columns, and the '*' at the foot of V lands in column 2 × 6 + 2 = 14.
        for (int row = 0; row < 6; ++row) {
            QStringList parts;
            for (const QStringList &letter : letters)
                parts.append(letter[row]);
            rows.append(parts.join(u'.'));
        }
        return rows;
    }();
    return grid;
}

VoxelPaths initialPaths(const QRectF &rect)
{
    const QStringList &grid = initialGrid();
    const QList<QPoint> &cubes = initialCubes();
    const int rows = int(grid.size());
    const int columns = int(grid.front().size());
    // The width is shared among five cells and one cube depth: a rect of 53.15 by 60 gives s =
    // min(10, 10) = 10 and h = 3.15.
    const double s = std::min(rect.height() / rows, rect.width() / (columns + 0.315));
    const double h = 0.315 * s;
    const double x0 = rect.left() + (rect.width() - (columns * s + 0.35 * h)) / 2;
    const double y0 = rect.top() + (rect.height() - rows * s) / 2;
    // A row of -1 or a column past the end is just not in the list, so edge cells need no bounds
    // check.
    const auto isCube
        = [&cubes](int row, int column) { return cubes.contains(QPoint(column, row)); };

    VoxelPaths paths = emptyPaths();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            if (grid[i][j] != u'#')
                continue;
            const double x = x0 + j * s;
            const double y = y0 + i * s;
            // The half-point overlap closes hairline gaps between neighbours.
            const QRectF square(x - 0.25, y - 0.25, s + 0.5, s + 0.5);
            if (!isCube(i, j)) {
                paths.flat.addRect(square);
                continue;
            }
            paths.front.addRect(square);
            // Faces go only on the outside of the group: the two cubes in row 0 get tops, and the
            // two in column 4 get sides.
            if (!isCube(i - 1, j))
                addTop(paths.top, x, y, s, h);
            if (!isCube(i, j + 1))
                addSide(paths.side, x, y, s, h);
        }
    }
    return paths;
}

VoxelPaths namePaths(double p, double d)
{
    const QStringList &grid = nameGrid();
    VoxelPaths paths = emptyPaths();
    for (int e = 0; e < grid.size(); ++e) {
        for (int m = 0; m < grid[e].size(); ++m) {
            const QChar c = grid[e][m];
            // No overlap is added here: with sizes from wordmarkMetrics() and an origin on a
            // device pixel, the squares' edges fall on whole device pixels.
            const QRectF square(m * p, e * p, p, p);
            if (c == u'#') {
                paths.flat.addRect(square);
            } else if (c == u'*') {
                paths.front.addRect(square);
                // The bar of T gets five tops but a single side, at its right end. Its tops reach
                // up to y = -d, so the caller must leave that room above the origin.
                if (cell(grid, e - 1, m) != u'*')
                    addTop(paths.top, m * p, e * p, p, d);
                if (cell(grid, e, m + 1) != u'*')
                    addSide(paths.side, m * p, e * p, p, d);
            }
        }
    }
    return paths;
}

WordmarkMetrics wordmarkMetrics(double height, double scale)
{
    // Height 20 at scale 2 gives floor(40 ÷ 6) = 6 device pixels, so pixel is 3 points; the depth
    // is round(1.89) = 2 device pixels, or 1 point. With a pixel of one device pixel the depth
    // rounds to 0 and the faces vanish. scale must be above zero.
    const double pixel = std::max(1.0, std::floor(scale * height / 6)) / scale;
    const double depth = std::round(scale * 0.315 * pixel) / scale;
    return { pixel, depth };
}

QColor initialInk(bool onDark)
{
    return colorFromHex(onDark ? 0xF7F1E6 : 0x26262B);
}

} // namespace Brand

VoxelT::VoxelT(double size, bool onDark, std::optional<core::Tint> tint, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_onDark(onDark)
    , m_tint(tint)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize VoxelT::sizeHint() const
{
    return markSize(m_size).toSize();
}

void VoxelT::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const core::Tint tint = m_tint.value_or(themeOf(this).tint);
    const QSizeF mark = markSize(m_size);
    const QRectF frame(QPointF((width() - mark.width()) / 2, (height() - mark.height()) / 2), mark);
    Brand::initialPaths(frame).fill(painter, voxelColors(tint), Brand::initialInk(m_onDark));
}

TavoWordmark::TavoWordmark(double height, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
{
    setAccessibleName(QStringLiteral("Tavo"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TavoWordmark::sizeHint() const
{
    const auto metrics = Brand::wordmarkMetrics(m_height, devicePixelRatioF());
    const int columns = int(Brand::nameGrid().front().size());
    // Room for the depth of the cubes' faces above and to the right.
    return { int(std::ceil(columns * metrics.pixel + metrics.depth)),
        int(std::ceil(6 * metrics.pixel + metrics.depth)) };
}

void TavoWordmark::paintEvent(QPaintEvent *)
{
    const Theme &theme = themeOf(this);
    const auto metrics = Brand::wordmarkMetrics(m_height, devicePixelRatioF());
    const int columns = int(Brand::nameGrid().front().size());
    const double w = columns * metrics.pixel;
    const double h = 6 * metrics.pixel;
    QPainter painter(this);
    const double scale = devicePixelRatioF();
    // Centred, on whole device pixels.
    const double x = std::round((width() - w - metrics.depth) / 2 * scale) / scale;
    // The faces stick out above and to the right, so the depth moves y down and x left. In a
    // widget 19 high with h = 18 and depth 1, y is 1 and the top faces end at 0.
    const double y = std::round((height() - h + metrics.depth) / 2 * scale) / scale;
    painter.translate(x, y);
    Brand::namePaths(metrics.pixel, metrics.depth)
        .fill(painter, voxelColors(theme.tint), theme.palette.ink);
}

AppIconTile::AppIconTile(core::Tint tint, double size, QWidget *parent)
    : QWidget(parent)
    , m_tint(tint)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AppIconTile::sizeHint() const
{
    return QSizeF(m_size, m_size).toSize();
}

void AppIconTile::paint(QPainter &painter, const QRectF &rect, core::Tint tint)
{
    // The corner radius and the mark's size follow the width alone; the height affects only the
    // gradient's end and the centre.
    const double size = rect.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(
        rect.topLeft(), QPointF(rect.left() + 0.3 * rect.width(), rect.top() + rect.height()));
    gradient.setColorAt(0, colorFromHex(0x26272C));
    gradient.setColorAt(1, colorFromHex(0x0B0B0D));
    QPainterPath tile;
    tile.addRoundedRect(rect, 0.225 * size, 0.225 * size);
    painter.fillPath(tile, gradient);
    const QSizeF mark = VoxelT::markSize(0.5 * size);
    const QRectF frame(QPointF(rect.center().x() - mark.width() / 2,
                           rect.center().y() - mark.height() / 2 + 0.01 * size),
        mark);
    // The tile is dark under any theme, hence the fixed true.
    Brand::initialPaths(frame).fill(painter, voxelColors(tint), Brand::initialInk(true));
    painter.restore();
}

void AppIconTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter,
        QRectF(QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size)),
        m_tint);
}

} // namespace ui
