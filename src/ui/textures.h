#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace ui {

// The paper texture of the book style: fine specks and a few fibres from a fixed seed, so the
// same size and darkness always give the same grain.
struct PaperGrain
{
    struct Speck
    {
        QRectF bounds; // the circle's square
        double opacity;
    };

    QList<Speck> specks; // W × H ÷ 90 of them
    QList<QLineF> fibres; // one per 60 specks, none below 60 specks
    QColor color; // white on dark, #5A4A32 on light
    double fibreOpacity = 0;

    static PaperGrain make(QSizeF size, bool dark);
    void paint(QPainter &painter) const;
};

// The graph texture of the pixel style: lines every 8 points from 0 while within the size.
QList<QLineF> graphPaperLines(QSizeF size);
void paintGraphPaper(QPainter &painter, QSizeF size, const QColor &color);

// The pixel style's page: a background colour under graph paper, the same to the device pixel as
// filling it and painting the lines (within a step of a colour channel under a clip with soft
// edges). Under a plain scale, at full opacity and blending over what lies below, it copies a
// picture drawn once per colours, scale and place of the page within a device pixel: stroking
// the lines of a whole page each time costs hundreds of times the copy. Where some whole number
// of steps spans whole device pixels the picture is a tile of the pattern; elsewhere (most scales
// between whole ones, as Qt keeps a screen's ratio to 1/65536) the lines never repeat on the
// pixel grid, and it is a page somewhat larger, of which the page takes all but the strips along
// its far edges, drawn anew for each size. Otherwise it draws the lines.
class GraphPaperPage
{
public:
    // size in points, from the painter's origin.
    void paint(QPainter &painter, QSizeF size, const QColor &background, const QColor &line);

private:
    struct Key
    {
        quint64 background = 0; // QRgba64
        quint64 line = 0;
        double scale = 0;
        QPointF offset;
        bool opaque = true; // the background in the tile too
        bool operator==(const Key &) const = default;
    };

    const QPixmap &tile(const Key &key, int period);
    void paintSheet(QPainter &painter, const Key &key, QSizeF size);

    Key m_key;
    QPixmap m_tile;
    Key m_stripsKey;
    QSizeF m_stripsSize;
    QImage m_right; // the page's last device pixels across and down, for m_stripsSize
    QImage m_bottom;
};

} // namespace ui
