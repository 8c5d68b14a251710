#include "ui/kit/transitions.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// A snapshot of a widget painted over it with a changing opacity.
class Snapshot : public QWidget
{
public:
    Snapshot(QWidget *over, QPixmap pixmap)
        : QWidget(over)
        , m_pixmap(std::move(pixmap))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(over->rect());
        show();
        raise();
    }

    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap;
    double m_opacity = 1;
};

QGraphicsOpacityEffect *opacityEffect(QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    return effect;
}

} // namespace

void crossFade(QWidget *widget, const Curve &curve)
{
    if (!widget->isVisible() || widget->size().isEmpty())
        return;
    auto *snapshot = new Snapshot(widget, widget->grab());
    QPointer<Snapshot> guard(snapshot);
    animate(snapshot, curve, [guard](double progress) {
        if (!guard)
            return;
        guard->setOpacity(1 - progress);
        if (progress >= 1)
            guard->deleteLater();
    });
}

void fadeIn(QWidget *widget, const Curve &curve)
{
    QPointer<QGraphicsOpacityEffect> effect = opacityEffect(widget);
    effect->setOpacity(0);
    widget->show();
    animate(widget, curve, [effect, widget](double progress) {
        if (!effect)
            return;
        effect->setOpacity(std::clamp(progress, 0.0, 1.0));
        if (progress >= 1)
            widget->setGraphicsEffect(nullptr);
    });
}

void fadeOut(QWidget *widget, const Curve &curve)
{
    QPointer<QGraphicsOpacityEffect> effect = opacityEffect(widget);
    animate(widget, curve, [effect, widget](double progress) {
        if (!effect)
            return;
        effect->setOpacity(std::clamp(1 - progress, 0.0, 1.0));
        if (progress >= 1) {
            widget->hide();
            widget->setGraphicsEffect(nullptr);
        }
    });
}

void moveAndFadeIn(QWidget *widget, QPoint offset, const Curve &curve)
{
    const QPoint home = widget->pos();
    widget->move(home + offset);
    fadeIn(widget, curve);
    animate(widget, curve,
        [widget, home, offset](double progress) { widget->move(home + offset * (1 - progress)); });
}

} // namespace ui
