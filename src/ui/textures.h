#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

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

// The graph texture of the pixel style: lines every 8 points from 0 while within the size. Under a
// painter that only moves and scales alike both ways, the lines' origin is anchored to the device
// pixel nearest the painter's, so a page looks the same wherever it lies on the pixel grid.
QList<QLineF> graphPaperLines(QSizeF size);
void paintGraphPaper(QPainter &painter, QSizeF size, const QColor &color);

// The pixel style's page: a background colour under graph paper, the same to the device pixel as
// filling it and painting the lines (within a step of a colour channel under a clip with soft
// edges). Under a plain scale, at full opacity and blending over what lies below, it copies a
// picture drawn once per colours and scale, wherever the page lies: stroking the lines of a whole
// page each time costs hundreds of times the copy. Where some whole number of steps spans whole
// device pixels the picture is a tile of the pattern; elsewhere (most scales between whole ones,
// as Qt keeps a screen's ratio to 1/65536) the lines never repeat on the pixel grid, and it is a
// sheet about the size of the page, shared by the pages that use it while any of them holds it,
// of which a page takes all but the strips along its far edges, drawn anew for each size.
// Otherwise it draws the lines.
class GraphPaperPage
{
public:
    // size in points, from the painter's origin.
    void paint(QPainter &painter, QSizeF size, const QColor &background, const QColor &line);
    // Lets go of the pictures kept unless they are of these colours (the page's look changed).
    void keepOnlyFor(const QColor &background, const QColor &line);
    // The sheets drawn so far, and the bytes of those some page holds now.
    static int sheetsDrawn();
    static qsizetype keptSheetBytes();

    // A picture in device pixels: the page's pixel (0, 0), where its lines start, lies at origin.
    struct Drawn
    {
        QImage image;
        QPoint origin;
    };
    struct Sheet;

private:
    struct Key
    {
        quint64 background = 0; // QRgba64
        quint64 line = 0;
        double scale = 0;
        bool opaque = true; // the background in the picture too
        bool operator==(const Key &) const = default;
    };

    const Drawn &tile(const Key &key, int period);
    // size in points; the painter's origin lies where the lines start, on a whole device pixel.
    void paintPictures(QPainter &painter, const Key &key, QSizeF size);
    // A sheet of key's that covers body, the one this page holds or another page's if it does,
    // else one drawn anew.
    std::shared_ptr<const Sheet> sheetFor(const Key &key, QPoint body);

    Key m_key;
    Drawn m_tile;
    std::shared_ptr<const Sheet> m_sheet;
    // The page's last device pixels across, for its width, down to row m_rightRoom, and its
    // last ones down, for its size.
    Key m_rightKey;
    double m_rightWidth = -1;
    int m_rightRoom = 0;
    Drawn m_right;
    Key m_bottomKey;
    QSizeF m_bottomSize;
    Drawn m_bottom;
};

} // namespace ui
