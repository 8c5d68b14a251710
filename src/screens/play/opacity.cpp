#include "screens/play/opacity.h"

#include <QGraphicsOpacityEffect>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cassert>

namespace screens::play {

namespace {

// The opacity of a fade. Qt draws a graphics effect inside another one wrongly (children land in
// the wrong place or vanish), so while this effect lives the effects of the widget's descendants
// (press effects, shadows) are switched off and come back when it goes.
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

private:
    QList<QPointer<QGraphicsEffect>> m_paused;
};

FadeEffect *effectOf(const QWidget *widget)
{
    return dynamic_cast<FadeEffect *>(widget->graphicsEffect());
}

void apply(QWidget *widget, double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity >= 1) {
        if (effectOf(widget))
            widget->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = effectOf(widget);
    if (!effect) {
        // A widget with an effect of its own (a press button) cannot be faded this way.
        assert(!widget->graphicsEffect());
        effect = new FadeEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

double opacityOf(const QWidget *widget)
{
    const auto *effect = effectOf(widget);
    return effect ? effect->opacity() : 1.0;
}

void setOpacity(QWidget *widget, double opacity, const std::optional<ui::Curve> &curve)
{
    // A newer change replaces any fade still running on the widget.
    const char *key = "tavoOpacityRun";
    const int run = widget->property(key).toInt() + 1;
    widget->setProperty(key, run);
    const double from = opacityOf(widget);
    if (!curve || from == opacity) {
        apply(widget, opacity);
        return;
    }
    QPointer<QWidget> guard(widget);
    ui::animate(widget, *curve, [guard, run, from, opacity, key](double t) {
        if (!guard || guard->property(key).toInt() != run)
            return;
        apply(guard, from + (opacity - from) * std::clamp(t, 0.0, 1.0));
    });
}

} // namespace screens::play
