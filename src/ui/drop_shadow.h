#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>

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

// A shadow ready to lay under its caster: the image and where its top left lies from the
// caster's, in points.
struct ReadyShadow
{
    QImage image;
    QPointF origin;
};

// The shadow Qt's drop shadow effect casts for the alpha of mask (drawn at the mask's device
// pixel ratio), alone: blurred and coloured once, for drawing as often as needed.
ReadyShadow castShadow(const QImage &mask, const ShadowLook &look);

// The shadow of a rounded rectangle of size points (radius points at the corners), kept for
// reuse: pieces of one blurred shape are stretched to any size that leaves room for its corners.
void paintRoundedShadow(QPainter &painter, const QSizeF &size, double radius,
    const ShadowLook &look, double ratio);

// Lays a shadow made ahead under its widget and then draws the widget straight, with no copy
// of it off screen: a repaint of the widget or anything in it blurs nothing.
class ReadyShadowEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    // paint: lays the shadow of that look for the widget's size in points at a device pixel ratio.
    using Painter = std::function<void(QPainter &, const QSizeF &, double, const ShadowLook &)>;
    ReadyShadowEffect(const ShadowLook &look, Painter paint, QObject *parent = nullptr);

    const ShadowLook &look() const { return m_look; }
    void setLook(const ShadowLook &look);

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    ShadowLook m_look;
    Painter m_paint;
};

} // namespace ui
