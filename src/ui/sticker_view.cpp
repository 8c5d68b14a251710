/*
 * Draws a sticker badge and keeps its film moving. Showing the view starts a repaint timer for
 * stickers with a film, each tick leads to paintEvent, and that asks render for an upright image
 * at the current film angle and centre, then draws it turned about the widget's middle.
 * StickerLook::of settles what a locked sticker loses, so the later steps mostly read its numbers.
 * startFilm and stopFilm pair the retain and release of the tilt source, and the shadow repeats
 * the same rotation so that it stays under the badge.
 */
#include "ui/sticker_view.h"

#include "ui/color.h"
#include "ui/drop_shadow.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"
#include "ui/tilt_source.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace ui {

namespace {

// The standard named colours the film and the locked look use.
const QColor gray = colorFromHex(0x8E8E93);
// The last colour repeats the first, so the conical gradient closes its circle without a visible
// seam.
const std::array<std::uint32_t, 8> filmColors { 0xFF3B30, 0xFF9500, 0xFFCC00, 0x34C759, 0x32ADE6,
    0x007AFF, 0xAF52DE, 0xFF3B30 };

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// A black shadow of radius points, dropped drop points; Qt's blur radius is about twice a
// shadow's radius.
ShadowLook shadowLook(double radius, double drop, double opacity)
{
    return { 2 * radius, QPointF(0, drop), withOpacity(Qt::black, opacity) };
}

// The shadow of a sticker's die-cut outline as the view draws it (turned by rotation degrees
// about the centre of a widget of size points), kept for every sticker of that shape and size.
void paintStickerShadow(QPainter &painter, core::Sticker::Shape shape, double size, double rotation,
    const QSizeF &widget, double ratio, const ShadowLook &look)
{
    // QTransform applies the last call first: the outline, built in a square at the origin, is
    // moved so its middle is at the origin, turned there, then moved to the widget's centre.
    // Another order would swing it around a corner.
    QTransform turn;
    turn.translate(widget.width() / 2, widget.height() / 2);
    turn.rotate(rotation);
    turn.translate(-size / 2, -size / 2);
    // The key holds the values that place the outline, so stickers differing only in colours or
    // symbol share a key. A new input to the outline has to join it.
    const QPixmap shadow = cachedShadow(QStringLiteral("tavo.sticker-shadow|%1|%2|%3|%4|%5")
                                            .arg(int(shape))
                                            .arg(size)
                                            .arg(rotation)
                                            .arg(widget.width())
                                            .arg(widget.height()),
        (widget * ratio).toSize(), ratio, look,
        turn.map(stickerShape(shape, QRectF(0, 0, size, size))));
    paintCachedShadow(painter, shadow, look, ratio);
}

} // namespace

QPainterPath stickerShape(core::Sticker::Shape shape, const QRectF &rect, double inset)
{
    // A width of 100 with an inset of 7 leaves 86, and the radii below shrink with it.
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    const double w = r.width();
    const QPointF c = r.center();
    const double radius = 0.5 * w;
    QPainterPath path;
    switch (shape) {
    case core::Sticker::Shape::circle:
        path.addEllipse(r);
        break;
    case core::Sticker::Shape::squircle:
        path.addRoundedRect(r, 0.3 * w, 0.3 * w);
        break;
    case core::Sticker::Shape::hexagon:
        // Starts at the top point and goes clockwise. 0.866 is the sine of 60°, so at width 100
        // the hexagon is 100 high but only 86.6 wide.
        path.moveTo(c.x(), c.y() - radius);
        path.lineTo(c.x() + 0.866 * radius, c.y() - 0.5 * radius);
        path.lineTo(c.x() + 0.866 * radius, c.y() + 0.5 * radius);
        path.lineTo(c.x(), c.y() + radius);
        path.lineTo(c.x() - 0.866 * radius, c.y() + 0.5 * radius);
        path.lineTo(c.x() - 0.866 * radius, c.y() - 0.5 * radius);
        path.closeSubpath();
        break;
    case core::Sticker::Shape::seal:
        path.moveTo(c.x() + radius, c.y());
        // The cosine gives 12 bumps of 12 short segments each, with the radius swinging between
        // 0.86 and 1.00 of the full one. At k = 144 the path is back at its starting point.
        for (int k = 1; k <= 144; ++k) {
            const double theta = k / 144.0 * 2 * std::numbers::pi;
            const double rho = radius * (0.93 + 0.07 * std::cos(12 * theta));
            path.lineTo(c.x() + rho * std::cos(theta), c.y() + rho * std::sin(theta));
        }
        path.closeSubpath();
        break;
    }
    return path;
}

int stickerTilt(QStringView id)
{
    // A hash of 20 leaves 7, which gives a tilt of 1°. The same id gives the same tilt each time.
    return int(core::stickerHash(id) % 13) - 6;
}

StickerLook StickerLook::of(const core::Sticker &sticker, bool locked)
{
    StickerLook look;
    look.film = sticker.rarity == core::Sticker::Rarity::holo && !locked;
    look.symbol = locked ? QStringLiteral("lock.fill") : sticker.symbol;
    look.symbolScale = locked ? 0.26 : 0.4;
    // Zero also switches work off: the constructor then creates no drop shadow and render skips
    // the one under the symbol.
    look.shadowOpacity = locked ? 0 : 0.18;
    look.sheenOpacity = locked ? 0 : 0.35;
    look.accessibleName
        = locked ? QStringLiteral("Locked sticker") : sticker.name + QStringLiteral(" sticker");
    return look;
}

StickerView::StickerView(const core::Sticker &sticker, double size, bool locked, bool tilted,
    QWidget *parent, TiltSource *tilt)
    : QWidget(parent)
    , m_sticker(sticker)
    , m_size(size)
    , m_locked(locked)
    , m_tilted(tilted)
    , m_look(StickerLook::of(sticker, locked))
    , m_tilt(tilt ? *tilt : TiltSource::shared())
{
    setAccessibleName(m_look.accessibleName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_look.shadowOpacity > 0) {
        const ShadowLook look = shadowLook(0.06 * size, 0.04 * size, m_look.shadowOpacity);
        // At size 100 the shadow has radius 6 and drop 4, so a blur of 12. The callback reads the
        // shape, size and rotation from the view when it is called.
        new ShadowUnder(*this, look,
            [this](QPainter &painter, const QSizeF &widget, double ratio, const ShadowLook &now) {
                paintStickerShadow(
                    painter, m_sticker.shape, m_size, rotation(), widget, ratio, now);
            });
    }
}

StickerView::~StickerView()
{
    // Once the base destructor runs, this class's hideEvent can no longer be reached, so a tilt
    // source still retained has to be released here.
    stopFilm();
}

double StickerView::rotation() const
{
    return m_tilted ? stickerTilt(m_sticker.id) : 0;
}

bool StickerView::isAnimating() const
{
    return m_timer && m_timer->isActive();
}

QSize StickerView::sizeHint() const
{
    return QSizeF(m_size, m_size).toSize();
}

void StickerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_look.film && !reduceMotionOf(this))
        startFilm();
}

bool StickerView::event(QEvent *event)
{
    // A hidden view is not started here; showEvent checks the motion setting again when it
    // appears.
    if (event->type() == ThemeScope::motionChangeEvent() && m_look.film) {
        if (reduceMotionOf(this))
            stopFilm();
        else if (isVisible())
            startFilm();
        update(); // still at 35°, or turning from where the clock is now
    }
    return QWidget::event(event);
}

void StickerView::hideEvent(QHideEvent *event)
{
    stopFilm();
    QWidget::hideEvent(event);
}

void StickerView::startFilm()
{
    // Both showEvent and a motion change can come here while the film already runs. The flag keeps
    // it to one retain, which stopFilm matches with one release.
    if (!m_retained) {
        m_tilt.retain();
        m_retained = true;
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        // Integer division gives 33 ms, about 30 ticks a second.
        m_timer->setInterval(1000 / 30);
        connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    }
    m_timer->start();
}

void StickerView::stopFilm()
{
    if (m_timer)
        m_timer->stop();
    // Stopping twice is harmless, as when the destructor follows a hide: the flag is already false
    // and nothing is released again.
    if (m_retained) {
        m_tilt.release();
        m_retained = false;
    }
}

FilmMotion StickerView::filmMotion() const
{
    // Reduced motion is asked first, so it wins even when a tilt sensor is available.
    if (reduceMotionOf(this))
        return FilmMotion::still;
    return m_tilt.isAvailable() ? FilmMotion::tilt : FilmMotion::clock;
}

double StickerView::filmAngle() const
{
    switch (filmMotion()) {
    case FilmMotion::still:
        return 35;
    case FilmMotion::tilt:
        return m_tilt.roll() * 120;
    case FilmMotion::clock:
        break;
    }
    // One turn every 8 seconds, the same for every film at the same moment.
    const double t = double(QDateTime::currentMSecsSinceEpoch() % 8000) / 1000;
    // 2,000 ms into the cycle t is 2, which gives 90°. The jump from just under 360 back to 0 is
    // not seen, since both are the same direction.
    return t * 0.125 * 360;
}

QPointF StickerView::filmCentre() const
{
    if (reduceMotionOf(this))
        return { 0.5, 0.5 };
    // A roll of 1 moves the centre to 0.8 of the width. The values are not clamped here.
    return { 0.5 + 0.3 * m_tilt.roll(), 0.5 + 0.3 * m_tilt.pitch() };
}

QImage StickerView::render(double scale, double angle, QPointF centre) const
{
    const double s = m_size;
    const double inset = 0.07 * s;
    // Rounding up keeps a fractional edge: 45 points at scale 1.5 need 67.5 pixels and get 68.
    QImage image(QSize(int(std::ceil(s * scale)), int(std::ceil(s * scale))),
        QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so all drawing below is in points rather than pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, s, s);
    const auto shape = m_sticker.shape;

    // The full shape goes down first, and the smaller body over it leaves a rim of 7% of the size.
    painter.fillPath(
        stickerShape(shape, square), m_locked ? withOpacity(gray, 0.18) : QColor(Qt::white));

    const QPainterPath body = stickerShape(shape, square, inset);
    if (m_locked) {
        painter.fillPath(body, withOpacity(gray, 0.28));
    } else {
        QLinearGradient gradient(square.topLeft(), square.bottomRight());
        const auto &colors = m_sticker.colors;
        // Three colours land at 0, 0.5 and 1. A single colour is put at 0 directly, as the
        // division would be 0 by 0.
        for (int i = 0; i < colors.size(); ++i)
            gradient.setColorAt(
                colors.size() == 1 ? 0 : double(i) / (colors.size() - 1), colorFromHex(colors[i]));
        if (colors.size() == 1)
            gradient.setColorAt(1, colorFromHex(colors[0]));
        painter.fillPath(body, gradient);
    }

    if (m_look.film) {
        // The centre is relative to the body's bounding box, which for a hexagon is narrower than
        // it is high. Qt counts conical angles counter-clockwise, so the minus sign makes a
        // growing angle turn the film clockwise.
        const QRectF frame = body.boundingRect();
        QConicalGradient film(frame.left() + centre.x() * frame.width(),
            frame.top() + centre.y() * frame.height(), -angle);
        for (std::size_t i = 0; i < filmColors.size(); ++i)
            film.setColorAt(double(i) / (filmColors.size() - 1), colorFromHex(filmColors[i], 0.55));
        painter.save();
        // Overlay mixes the film with the gradient beneath instead of covering it. The restore
        // brings back normal blending for the sheen and symbol.
        painter.setCompositionMode(QPainter::CompositionMode_Overlay);
        painter.fillPath(body, film);
        painter.restore();
    }

    // The sheen fades out at half height, and the gradient's transparent end colour carries on
    // below that.
    QLinearGradient sheen(QPointF(s / 2, 0), QPointF(s / 2, s / 2));
    sheen.setColorAt(0, withOpacity(Qt::white, m_look.sheenOpacity));
    sheen.setColorAt(1, withOpacity(Qt::white, 0));
    painter.fillPath(body, sheen);

    const double symbolSize = m_look.symbolScale * s;
    if (m_look.shadowOpacity > 0) {
        // Blurred once per symbol, size and scale: a holo film repaints 30 times a second.
        const ShadowLook look = shadowLook(0.02 * s, 0.015 * s, m_look.shadowOpacity);
        // The mask uses the same square and symbol size as the visible symbol drawn afterwards, so
        // the two line up.
        const QPixmap shadow
            = cachedShadow(QStringLiteral("tavo.symbol-shadow|%1|%2").arg(m_look.symbol).arg(s),
                image.size(), scale, look, [&](QPainter &mask) {
                    Symbols::paint(mask, square, m_look.symbol, Qt::black, symbolSize);
                });
        paintCachedShadow(painter, shadow, look, scale);
    }
    Symbols::paint(painter, square, m_look.symbol,
        m_locked ? withOpacity(gray, 0.55) : QColor(Qt::white), symbolSize);
    return image;
}

void StickerView::paintEvent(QPaintEvent *)
{
    const QImage image = render(devicePixelRatioF(), filmAngle(), filmCentre());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // QRect's own centre is in whole pixels, 49 for a width of 100, while QRectF gives the true
    // 50. The rotation must pivot on the same point as the shadow's.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(rotation());
    painter.translate(-m_size / 2, -m_size / 2);
    painter.drawImage(QPointF(0, 0), image);
}

} // namespace ui
