#pragma once

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ui {

// How a drop shadow looks, in points: Qt's blur radius (about twice the shadow's own radius),
// the offset from what casts it and the colour.
struct ShadowLook
{
    double blurRadius = 0;
    QPointF offset;
    QColor color;

    bool operator==(const ShadowLook &) const = default;
};

// The shadow Qt's drop shadow effect casts for shape (in points, black on a transparent mask of
// pixels device pixels at ratio), alone: blurred and coloured once and kept under key (with the
// look and ratio) for drawing as often as needed. It reaches the blur's padding, rounded up to
// whole device pixels, past the mask on every side.
QPixmap cachedShadow(const QString &key, const QSize &pixels, double ratio, const ShadowLook &look,
    const QPainterPath &shape);
// The same for whatever drawMask paints (in points, opaque where it casts a shadow), such as a
// symbol's glyph.
QPixmap cachedShadow(const QString &key, const QSize &pixels, double ratio, const ShadowLook &look,
    const std::function<void(QPainter &)> &drawMask);
// Draws a shadow from cachedShadow where it falls when the mask's origin is at the painter's.
void paintCachedShadow(
    QPainter &painter, const QPixmap &shadow, const ShadowLook &look, double ratio);

// The shadow of a rounded rectangle of size points (radius points at the corners), kept for
// reuse: pieces of one blurred shape are stretched to any size that leaves room for its corners.
void paintRoundedShadow(
    QPainter &painter, const QSizeF &size, double radius, const ShadowLook &look, double ratio);

// Lays a shadow made ahead under a widget (the caster): a sibling stacked just beneath it that
// follows its geometry, visibility and parent, and takes no input. Nothing is blurred or drawn
// off screen when the caster or anything in it repaints. Owned by the caster; the shadow goes
// with it.
class ShadowUnder : public QObject
{
    Q_OBJECT
public:
    // paint: lays the shadow of that look for the caster's size in points at a device pixel
    // ratio, with the caster's top left at the painter's origin.
    using Painter = std::function<void(QPainter &, const QSizeF &, double, const ShadowLook &)>;
    ShadowUnder(QWidget &caster, const ShadowLook &look, Painter paint);
    ~ShadowUnder() override;

    // The one laid under caster; null without one.
    static ShadowUnder *of(const QWidget &caster);

    const ShadowLook &look() const { return m_look; }
    void setLook(const ShadowLook &look);
    // The sibling that draws the shadow; null while the caster has no parent.
    QWidget *layer() const { return m_layer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Layer;
    void follow();

    QWidget &m_caster;
    ShadowLook m_look;
    Painter m_paint;
    QPointer<QWidget> m_layer;
};

} // namespace ui
