/*
 * Draws a trophy's medal in layers: blurred shadow, filled shape, ring, then symbol.
 * MedallionLook::of turns the theme and the earned state into plain drawing values, and
 * paintMedallion draws them without knowing the theme. The widget keeps only symbol, state and
 * size and derives the look at each paint, so a repaint picks up the current theme. Shadows are
 * kept in a cache shared by all medals.
 */
#include "screens/me/medallion.h"

#include "screens/me/profile_banner_geometry.h"
#include "screens/play/blur.h"
#include "ui/color.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QCache>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace me {

namespace {

// The blurred silhouette of a medal, with a margin for the blur around it; cached by look.
QImage shadowImage(double side, bool square, const QColor &color, double scale)
{
    // Holds up to 64 images, each at the default cost of 1. The key names every input that changes
    // the pixels, the screen's scale included.
    static QCache<QString, QImage> cache(64);
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(side)
                            .arg(square)
                            .arg(color.name(QColor::HexArgb))
                            .arg(scale);
    if (const QImage *cached = cache.object(key))
        return *cached;
    // All sizes here are in device pixels. A 60-point medal at scale 2 gets a margin of 32 and an
    // image of 120 + 64 = 184 pixels a side.
    const int margin = int(std::ceil(medallionShadowRadius * 2 * scale));
    const int pixels = int(std::ceil(side * scale)) + 2 * margin;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is blurred and replaced.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const QRectF shape(margin, margin, side * scale, side * scale);
        if (square)
            painter.drawRect(shape);
        else
            painter.drawEllipse(shape);
    }
    image = screens::play::blurred(image, int(std::lround(medallionShadowRadius * scale)));
    image.setDevicePixelRatio(scale);
    // The cache owns this copy and may delete it later; the caller gets its own QImage, which
    // shares the pixels.
    cache.insert(key, new QImage(image));
    return image;
}

} // namespace

MedallionLook MedallionLook::of(const ui::Theme &theme, const QString &symbol, bool earned)
{
    const ui::Palette &palette = theme.palette;
    MedallionLook look;
    look.square = theme.isPixel();
    look.symbol = earned ? symbol : QStringLiteral("lock.fill");
    look.symbolScale = earned ? 0.38 : 0.28;
    look.symbolColor = earned ? palette.accentInk : palette.inkFaint;
    look.shadow = earned ? faded(palette.accent, 0.35) : QColor(Qt::transparent);
    // Locked medals have equal gradient ends, which gives a flat fill, and a transparent shadow,
    // which paintMedallion skips. The ring's inset stays at its default of 0.
    if (!earned) {
        look.fillTop = look.fillBottom = palette.background;
        look.ring = palette.hairline;
        look.ringWidth = look.square ? 3 : 1;
        return look;
    }
    if (look.square) {
        look.fillTop = look.fillBottom = palette.accent;
        look.ring = faded(palette.accentInk, 0.3);
        look.ringWidth = 3;
        return look;
    }
    look.fillTop = ui::mix(palette.accent, Qt::white, 0.25);
    look.fillBottom = palette.accent;
    look.ring = faded(Qt::white, 0.35);
    look.ringWidth = 2;
    look.ringInset = 3;
    return look;
}

void paintMedallion(QPainter &painter, const QRectF &rect, const MedallionLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.shadow.alpha() > 0) {
        const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QImage shadow = shadowImage(rect.width(), look.square, look.shadow, scale);
        // Recovers the margin in points from the image: 184 / 2 = 92, and (92 - 60) / 2 = 16 on
        // each side.
        const double margin = (shadow.width() / scale - rect.width()) / 2;
        painter.drawImage(
            QPointF(rect.left() - margin, rect.top() - margin + medallionShadowOffset), shadow);
    }

    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, look.fillTop);
    gradient.setColorAt(1, look.fillBottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    if (look.square)
        painter.drawRect(rect);
    else
        painter.drawEllipse(rect);

    // A pen strokes evenly on both sides of its line, so half the width is added. Inset 3 and
    // width 2 put the line at 4, covering 3 to 5 points from the edge.
    const double inset = look.ringInset + look.ringWidth / 2;
    const QRectF ring = rect.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(look.ring, look.ringWidth));
    painter.setBrush(Qt::NoBrush);
    if (look.square)
        painter.drawRect(ring);
    else
        painter.drawEllipse(ring);

    ui::Symbols::paint(
        painter, rect, look.symbol, look.symbolColor, rect.width() * look.symbolScale);
    painter.restore();
}

Medallion::Medallion(const QString &symbol, bool earned, double size, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_earned(earned)
    , m_size(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Room below and around for the shadow.
    const int margin = int(std::ceil(medallionShadowRadius + medallionShadowOffset));
    // The margin is ceil(8 + 3) = 11 on every side, so a 60-point medal sits in an 82-point
    // widget. It is equal all round to keep the medal centred.
    setFixedSize(int(std::ceil(size)) + 2 * margin, int(std::ceil(size)) + 2 * margin);
}

void Medallion::setEarned(bool earned)
{
    if (earned == m_earned)
        return;
    m_earned = earned;
    // A repaint is enough, as the size does not depend on the state.
    update();
}

QSize Medallion::sizeHint() const
{
    return size();
}

void Medallion::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF square((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    paintMedallion(painter, square, MedallionLook::of(ui::themeOf(this), m_symbol, m_earned));
}

} // namespace me
