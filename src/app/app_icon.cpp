/*
 * Draws the brand tile at eight sizes, each painted afresh at its own size instead of scaled from
 * one bitmap, and gathers them into one icon.
 */
#include "app/app_icon.h"

#include "ui/brand.h"

#include <QPainter>

namespace app {

QImage appIconImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the margin must be cleared.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A little air around the tile, as desktop icons have.
    const double margin = side * 0.06;
    ui::AppIconTile::paint(painter, QRectF(margin, margin, side - 2 * margin, side - 2 * margin),
        core::Tint::tangerine);
    return image;
}

QIcon appIcon()
{
    QIcon icon;
    for (int side : { 16, 24, 32, 48, 64, 128, 256, 512 })
        icon.addPixmap(QPixmap::fromImage(appIconImage(side)));
    return icon;
}

} // namespace app
