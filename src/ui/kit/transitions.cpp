#include "ui/kit/transitions.h"

#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// What the window shows of widget now, the widget on whatever lies under it: opaque wherever the
// window is, so that laid over the widget's next picture at opacity 1 − t it blends the two
// pictures by t and no more (the widget's own translucent picture would add its ink to the ink
// already there). Where the widget is out of view, its own picture.
QPixmap shownPicture(QWidget *widget)
{
    QPixmap picture = widget->grab();
    QWidget *window = widget->window();
    const QRegion inView = widget->visibleRegion();
    if (window == widget || inView.isEmpty())
        return picture;
    const QPixmap shown = window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    QPainter painter(&picture);
    painter.setClipRegion(inView);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, shown);
    return picture;
}

// A picture of how a widget looked, painted over it with a changing opacity. It stays above the
// widget's parts, the ones built after it too.
class Snapshot : public QWidget
{
public:
    Snapshot(QWidget *over, QPixmap pixmap)
        : QWidget(over)
        , m_pixmap(std::move(pixmap))
    {
        setObjectName(name());
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(over->rect());
        over->installEventFilter(this);
        show();
        raise();
    }

    static QString name() { return QStringLiteral("ui.crossFade"); }

    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()
            && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            && static_cast<QChildEvent *>(event)->child() != this)
            raise();
        return false;
    }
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

// What reveal keeps of a widget between its calls: where the widget heads and how far open it
// is drawn (0 closed, 1 open). It belongs to the widget.
class Reveal : public QObject
{
public:
    explicit Reveal(QWidget *widget)
        : QObject(widget)
        , shown(!widget->isHidden())
        , open(shown ? 1 : 0)
    {
        setObjectName(name());
    }

    static QString name() { return QStringLiteral("ui.reveal"); }
    static Reveal *of(const QWidget *widget)
    {
        return dynamic_cast<Reveal *>(
            widget->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
    }

    bool shown;
    double open;
    bool grows = true;
    int fullHeight = 0;
    QPointer<QVariantAnimation> run;
};

// The height the widget takes at its width.
int naturalHeight(const QWidget *widget)
{
    if (widget->hasHeightForWidth())
        return widget->heightForWidth(widget->width());
    return widget->sizeHint().height();
}

void drawOpen(QWidget *widget, const Reveal &state)
{
    opacityEffect(widget)->setOpacity(state.open);
    widget->setMaximumHeight(
        state.grows ? int(std::lround(state.fullHeight * state.open)) : QWIDGETSIZE_MAX);
}

// At rest: no effect, no height cap, shown or hidden.
void settle(QWidget *widget, Reveal &state)
{
    state.open = state.shown ? 1 : 0;
    widget->setGraphicsEffect(nullptr);
    widget->setMaximumHeight(QWIDGETSIZE_MAX);
    widget->setVisible(state.shown);
}

} // namespace

void crossFade(QWidget *widget, const Curve &curve)
{
    if (!widget->isVisible() || widget->size().isEmpty())
        return;
    // The picture taken now holds every fade still under way: they end here.
    const QPixmap picture = shownPicture(widget);
    for (QWidget *earlier :
        widget->findChildren<QWidget *>(Snapshot::name(), Qt::FindDirectChildrenOnly))
        delete earlier;
    auto *snapshot = new Snapshot(widget, picture);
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

void reveal(QWidget *widget, bool shown, const std::optional<Curve> &curve, bool grows)
{
    Reveal *state = Reveal::of(widget);
    if (!state)
        state = new Reveal(widget);
    if (shown == state->shown && (state->run || widget->isHidden() != shown))
        return; // there already, or on its way
    state->shown = shown;
    if (state->run)
        state->run->stop();
    const QWidget *parent = widget->parentWidget();
    if (!curve || !parent || !parent->isVisible()) {
        settle(widget, *state);
        return;
    }
    const double from = widget->isHidden() ? 0 : state->open;
    const double to = shown ? 1 : 0;
    state->grows = grows;
    if (widget->isHidden()) {
        widget->setMaximumHeight(grows ? 0 : QWIDGETSIZE_MAX);
        widget->show();
    }
    if (parent->layout())
        parent->layout()->activate(); // gives the widget the width it opens at
    state->open = from;
    state->fullHeight = naturalHeight(widget);
    drawOpen(widget, *state);
    state->run = animate(widget, *curve, [widget, state, from, to](double progress) {
        if (progress >= 1) {
            settle(widget, *state);
            return;
        }
        state->open = from + (to - from) * std::clamp(progress, 0.0, 1.0);
        drawOpen(widget, *state);
    });
}

bool isRevealed(const QWidget *widget)
{
    const Reveal *state = Reveal::of(widget);
    return state ? state->shown : !widget->isHidden();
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
