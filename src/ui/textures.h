#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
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

} // namespace ui
