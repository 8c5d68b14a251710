#pragma once

#include "core/choices.h"
#include "ui/theme.h"

#include <QPainterPath>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPainter;

namespace ui {

// The four layers of a voxel mark, filled in this order: top faces, side faces, flat pixels,
// cube fronts.
struct VoxelPaths
{
    QPainterPath top;
    QPainterPath side;
    QPainterPath flat;
    QPainterPath front;

    void fill(QPainter &painter, const VoxelColors &colors, const QColor &ink) const;
};

namespace Brand {

// The initial: 6 rows of 5 cells ('#' filled), and its three raised cube cells (row, column).
const QStringList &initialGrid();
const QList<QPoint> &initialCubes(); // x = column, y = row
// The name: 6 rows, '#' flat pixel, '*' cube pixel, '.' empty; letters one column apart.
const QStringList &nameGrid();

// The initial drawn in rect with cells of side min(H ÷ 6, W ÷ 5.315) and cube depth 0.315 of that.
VoxelPaths initialPaths(const QRectF &rect);
// The name with pixels of side pixel and cube depth depth, from (0, 0).
VoxelPaths namePaths(double pixel, double depth);

// A wordmark of height points on a display of scale device pixels per point: its pixel is a
// whole number of device pixels (at least one), its depth rounded to device pixels.
struct WordmarkMetrics
{
    double pixel;
    double depth;
};
WordmarkMetrics wordmarkMetrics(double height, double scale);

// Ink of the initial's flat pixels: #F7F1E6 on a dark ground, #26262B on a light one.
QColor initialInk(bool onDark);

} // namespace Brand

// The product's initial in pixels with three raised cubes; size × size·6÷5.315 points.
class VoxelT : public QWidget
{
    Q_OBJECT
public:
    // tint absent: the theme's tint.
    VoxelT(double size, bool onDark, std::optional<core::Tint> tint = std::nullopt,
        QWidget *parent = nullptr);

    static QSizeF markSize(double size) { return { size, size * 6 / 5.315 }; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_size;
    bool m_onDark;
    std::optional<core::Tint> m_tint;
};

// The product's name in the same pixel-and-cube style, snapped to device pixels, in the theme's
// tint with flat pixels in ink. Accessible as "Tavo".
class TavoWordmark : public QWidget
{
    Q_OBJECT
public:
    explicit TavoWordmark(double height, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_height;
};

// The application icon: a dark rounded tile with the initial in a tint.
class AppIconTile : public QWidget
{
    Q_OBJECT
public:
    AppIconTile(core::Tint tint, double size, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRectF &rect, core::Tint tint);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    core::Tint m_tint;
    double m_size;
};

} // namespace ui
