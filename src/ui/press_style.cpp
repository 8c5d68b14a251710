#include "ui/press_style.h"

#include "ui/kit/animation.h"

#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>

namespace ui {

namespace {

// Draws the button scaled about its centre and darkened by pressed × 0.03.
class PressEffect : public QGraphicsEffect
{
public:
    explicit PressEffect(QObject *parent)
        : QGraphicsEffect(parent)
    {
        // At rest the button draws as if it had no effect. Qt drops a child's drawSource() when
        // a parent (a card's shadow) renders through an effect too, so the effect only takes
        // part while pressed, where it draws from a pixmap of its own.
        setEnabled(false);
    }

    PressStyle style;
    double amount = 0; // 0 released … 1 pressed; a spring may overshoot a little
    QPointer<QVariantAnimation> animation;

    void setAmount(double value)
    {
        amount = value;
        setEnabled(amount != 0);
        update();
    }

protected:
    void draw(QPainter *painter) override
    {
        if (amount == 0) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        {
            QPainter dim(&pixmap);
            dim.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            dim.fillRect(pixmap.rect(),
                QColor(0, 0, 0, int(std::clamp(amount, 0.0, 1.0) * 0.03 * 255 + 0.5)));
        }
        const double scale = 1 + (style.scale - 1) * amount;
        const QRectF bounds = boundingRect();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(bounds.center());
        painter->scale(scale, scale);
        painter->translate(-bounds.center());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }
};

void springTo(PressEffect *effect, double target, Spring spring)
{
    if (effect->animation)
        effect->animation->stop();
    const double from = effect->amount;
    QPointer<PressEffect> guard(effect);
    effect->animation = animate(effect, spring, [guard, from, target](double progress) {
        if (guard)
            guard->setAmount(from + (target - from) * progress);
    });
}

} // namespace

void applyPressStyle(QAbstractButton *button, const PressStyle &style)
{
    auto *effect = dynamic_cast<PressEffect *>(button->graphicsEffect());
    if (effect) {
        effect->style = style;
        return;
    }
    effect = new PressEffect(button);
    effect->style = style;
    button->setGraphicsEffect(effect);
    QObject::connect(button, &QAbstractButton::pressed, effect, [effect] {
        if (effect->style.haptic)
            core::Haptics::shared().play(*effect->style.haptic);
        springTo(effect, 1, Spring { 0.16, 0.9 });
    });
    QObject::connect(button, &QAbstractButton::released, effect, [effect] {
        springTo(effect, 0, Spring { 0.28, 0.72 });
    });
}

} // namespace ui
