#include "screens/play/opacity.h"

#include "screens/play/keyed_animation.h"

#include <QGraphicsOpacityEffect>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cassert>

namespace screens::play {

namespace {

// The opacity and vertical shift of a widget's drawing. Qt draws a graphics effect inside another
// one wrongly (children land in the wrong place or vanish), so while this effect lives the effects
// of the widget's descendants (press effects, shadows) are switched off and come back when it goes.
class FadeEffect : public QGraphicsOpacityEffect
{
public:
    explicit FadeEffect(QWidget *widget)
        : QGraphicsOpacityEffect(widget)
    {
        const auto children = widget->findChildren<QWidget *>();
        for (QWidget *child : children) {
            QGraphicsEffect *effect = child->graphicsEffect();
            if (effect && effect->isEnabled()) {
                effect->setEnabled(false);
                m_paused.append(effect);
            }
        }
    }

    ~FadeEffect() override
    {
        for (const QPointer<QGraphicsEffect> &effect : std::as_const(m_paused))
            if (effect)
                effect->setEnabled(true);
    }

    double offset() const { return m_offset; }
    void setOffset(double offset)
    {
        if (offset == m_offset)
            return;
        m_offset = offset;
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF &rect) const override
    {
        return rect.united(rect.translated(0, m_offset));
    }

protected:
    void draw(QPainter *painter) override
    {
        if (m_offset == 0) {
            QGraphicsOpacityEffect::draw(painter);
            return;
        }
        if (opacity() <= 0)
            return;
        // The base class draws in device coordinates and drops the painter's transform; this
        // draws in the widget's own, shifted.
        QPoint origin;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin, NoPad);
        if (pixmap.isNull())
            return;
        painter->save();
        painter->setOpacity(painter->opacity() * opacity());
        painter->translate(0, m_offset);
        painter->drawPixmap(origin, pixmap);
        painter->restore();
    }

private:
    QList<QPointer<QGraphicsEffect>> m_paused;
    double m_offset = 0;
};

FadeEffect *effectOf(const QWidget *widget)
{
    return dynamic_cast<FadeEffect *>(widget->graphicsEffect());
}

// Sets what the widget's effect draws, adding the effect when needed and dropping it at rest.
void apply(QWidget *widget, std::optional<double> opacity, std::optional<double> offset)
{
    auto *effect = effectOf(widget);
    const double o = std::clamp(opacity.value_or(effect ? effect->opacity() : 1.0), 0.0, 1.0);
    const double dy = offset.value_or(effect ? effect->offset() : 0.0);
    if (o >= 1 && dy == 0) {
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        // A widget with an effect of its own (a press button) cannot be faded this way.
        assert(!widget->graphicsEffect());
        effect = new FadeEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(o);
    effect->setOffset(dy);
}

} // namespace

double opacityOf(const QWidget *widget)
{
    const auto *effect = effectOf(widget);
    return effect ? effect->opacity() : 1.0;
}

void setOpacity(QWidget *widget, double opacity, const std::optional<ui::Curve> &curve,
    std::function<void()> done)
{
    // A spring's overshoot is not drawn: the fade rests at its end.
    const double from = opacityOf(widget);
    const double low = std::min(from, opacity);
    const double high = std::max(from, opacity);
    auto step = [low, high](QWidget *w, double value) {
        apply(w, std::clamp(value, low, high), std::nullopt);
    };
    animateKeyed(widget, "tavoOpacityRun", from, opacity, curve, step, std::move(done));
}

double drawnOffsetOf(const QWidget *widget)
{
    const auto *effect = effectOf(widget);
    return effect ? effect->offset() : 0.0;
}

void setDrawnOffset(QWidget *widget, double dy, const std::optional<ui::Curve> &curve)
{
    animateKeyed(widget, "tavoOffsetRun", drawnOffsetOf(widget), dy, curve,
        [](QWidget *w, double value) { apply(w, std::nullopt, value); }, {});
}

} // namespace screens::play
