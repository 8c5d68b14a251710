#include "ui/drop_shadow.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>
#include <vector>

namespace ui {

namespace {

// One run of a nine-patch along an axis: from the shadow image (device pixels) to the target
// (points from the shadow's origin).
struct Run
{
    double from, fromLength, to, toLength;
};

// Runs along an axis of length points (the shadow's whole extent) whose image holds image pixels;
// stretched: the pixel at middle (device pixels) repeats over the room between the ends.
std::vector<Run> runs(double length, int image, int middle, bool stretched, double ratio)
{
    if (!stretched)
        return { { 0, double(image), 0, image / ratio } };
    const double end = middle / ratio;
    return { { 0, double(middle), 0, end }, { double(middle), 1, end, length - 2 * end },
        { double(middle + 1), double(image - middle - 1), length - end, end } };
}

// The shadow Qt's drop shadow effect casts for the alpha of mask (drawn at the mask's device
// pixel ratio), alone.
QImage castShadow(const QImage &mask, const ShadowLook &look)
{
    const double ratio = mask.devicePixelRatio();
    const int pad = int(std::ceil(look.blurRadius * ratio));
    QImage source = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    source.setDevicePixelRatio(1);
    // Qt's own effect blurs, so the shadow is the one it has always cast; the caster stands far
    // from its shadow, and only the part holding the shadow is kept.
    const QPointF apart(0, source.height() + 4 * pad + 8);
    QGraphicsScene scene;
    QGraphicsPixmapItem *item = scene.addPixmap(QPixmap::fromImage(source));
    auto *effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(look.blurRadius * ratio);
    effect->setOffset(apart);
    effect->setColor(look.color);
    item->setGraphicsEffect(effect);

    // The scene is drawn from the caster down to its shadow, so the caster is not left out.
    const QRectF whole(-pad, -pad, source.width() + 2 * pad, apart.y() + source.height() + 2 * pad);
    QImage both(whole.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    scene.render(&painter, QRectF(both.rect()), whole, Qt::IgnoreAspectRatio);
    painter.end();
    QImage image
        = both.copy(0, int(apart.y()), source.width() + 2 * pad, source.height() + 2 * pad);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

QPixmap cachedShadow(const QString &key, const QSize &pixels, double ratio, const ShadowLook &look,
    const QPainterPath &shape)
{
    return cachedShadow(
        key, pixels, ratio, look, [&shape](QPainter &mask) { mask.fillPath(shape, Qt::black); });
}

QPixmap cachedShadow(const QString &key, const QSize &pixels, double ratio, const ShadowLook &look,
    const std::function<void(QPainter &)> &drawMask)
{
    const QString fullKey
        = key + QStringLiteral("|%1|%2|%3").arg(look.blurRadius).arg(look.color.rgba()).arg(ratio);
    QPixmap shadow;
    if (QPixmapCache::find(fullKey, &shadow))
        return shadow;
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    drawMask(painter);
    painter.end();
    shadow = QPixmap::fromImage(castShadow(mask, look));
    QPixmapCache::insert(fullKey, shadow);
    return shadow;
}

void paintCachedShadow(
    QPainter &painter, const QPixmap &shadow, const ShadowLook &look, double ratio)
{
    const double pad = std::ceil(look.blurRadius * ratio) / ratio;
    painter.drawPixmap(look.offset - QPointF(pad, pad), shadow);
}

void paintRoundedShadow(
    QPainter &painter, const QSizeF &size, double radius, const ShadowLook &look, double ratio)
{
    if (size.isEmpty())
        return;
    // Rows and columns this far in from the edges are the same all along: the corners' blur
    // does not reach them, so one of each stretches over any length.
    const int reach = int(std::ceil((radius + 1.5 * look.blurRadius) * ratio));
    const int pad = int(std::ceil(look.blurRadius * ratio));
    const QSize device = (size * ratio).toSize();
    const bool wide = device.width() > 2 * reach + 1;
    const bool tall = device.height() > 2 * reach + 1;
    const QSize maskSize(
        wide ? 2 * reach + 1 : device.width(), tall ? 2 * reach + 1 : device.height());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(maskSize) / ratio), radius, radius);
    const QPixmap shadow = cachedShadow(QStringLiteral("tavo.shadow|%1|%2|%3")
                                            .arg(maskSize.width())
                                            .arg(maskSize.height())
                                            .arg(radius),
        maskSize, ratio, look, shape);
    const QPointF origin = look.offset - QPointF(pad, pad) / ratio;
    const QSizeF extent = size + QSizeF(2 * pad, 2 * pad) / ratio;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Run &x : runs(extent.width(), shadow.width(), pad + reach, wide, ratio))
        for (const Run &y : runs(extent.height(), shadow.height(), pad + reach, tall, ratio))
            painter.drawPixmap(QRectF(origin.x() + x.to, origin.y() + y.to, x.toLength, y.toLength),
                shadow, QRectF(x.from, y.from, x.fromLength, y.fromLength));
    painter.restore();
}

// The sibling that draws a caster's shadow.
class ShadowUnder::Layer : public QWidget
{
public:
    explicit Layer(ShadowUnder &owner)
        : m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QWidget &caster = m_owner.m_caster;
        QPainter painter(this);
        painter.translate(caster.pos() - pos());
        m_owner.m_paint(painter, QSizeF(caster.size()), devicePixelRatioF(), m_owner.m_look);
    }

private:
    ShadowUnder &m_owner;
};

ShadowUnder::ShadowUnder(QWidget &caster, const ShadowLook &look, Painter paint)
    : QObject(&caster)
    , m_caster(caster)
    , m_look(look)
    , m_paint(std::move(paint))
{
    caster.installEventFilter(this);
    follow();
}

ShadowUnder::~ShadowUnder()
{
    delete m_layer;
}

ShadowUnder *ShadowUnder::of(const QWidget &caster)
{
    return caster.findChild<ShadowUnder *>(QString(), Qt::FindDirectChildrenOnly);
}

void ShadowUnder::setLook(const ShadowLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    follow();
    if (m_layer)
        m_layer->update();
}

bool ShadowUnder::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
        follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ShadowUnder::follow()
{
    QWidget *parent = m_caster.parentWidget();
    if (!parent) {
        delete m_layer;
        return;
    }
    if (!m_layer)
        m_layer = new Layer(*this);
    if (m_layer->parentWidget() != parent)
        m_layer->setParent(parent);
    const QRectF caster(m_caster.geometry());
    const double blur = m_look.blurRadius;
    m_layer->setGeometry(
        caster.united(caster.translated(m_look.offset).adjusted(-blur, -blur, blur, blur))
            .toAlignedRect());
    m_layer->stackUnder(&m_caster);
    m_layer->setVisible(!m_caster.isHidden());
}

} // namespace ui
