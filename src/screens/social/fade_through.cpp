#include "screens/social/fade_through.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

namespace social {

namespace {

// The widget's old look, laid by its parent over the place the widget had, above its siblings.
class OldLook : public QWidget
{
public:
    OldLook(QWidget *widget, QPixmap picture)
        : QWidget(widget->parentWidget())
        , m_picture(std::move(picture))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(widget->geometry());
        show();
        raise();
    }

    void setLevel(double level)
    {
        if (level == m_level)
            return;
        m_level = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_level <= 0)
            return;
        QPainter painter(this);
        painter.setOpacity(m_level);
        painter.drawPixmap(QPoint(0, 0), m_picture);
    }

private:
    QPixmap m_picture;
    double m_level = 1;
};

// How widget looks now, without the window's background that a grab fills in beneath it: where
// the widget draws nothing the page below shows through its picture as it does through the widget.
QPixmap lookOf(QWidget *widget)
{
    const double ratio = widget->devicePixelRatioF();
    QPixmap picture(widget->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// One run of a fade, a child of the widget it fades (found by its name while it runs). Deleted
// with the widget, it takes its picture along and leaves the widget's effect to the widget.
class Fade : public QObject
{
public:
    // The widget's look now is the old one; it starts out drawn at from (0 to 1).
    Fade(QWidget *widget, double from)
        : QObject(widget)
        , m_widget(widget)
        , m_from(from)
    {
        setObjectName(name());
        m_old = new OldLook(widget, lookOf(widget));
        m_old->setLevel(from);
        m_effect = new QGraphicsOpacityEffect(widget);
        m_effect->setOpacity(0);
        widget->setGraphicsEffect(m_effect);
        // While the old picture shows, the widget keeps its old height at least, so nothing
        // below it moves up into the picture and its parent never cuts it short.
        m_minimumHeight = widget->minimumHeight();
        widget->setMinimumHeight(std::max(m_minimumHeight, widget->height()));
    }
    ~Fade() override { delete m_old; }

    static QString name() { return QStringLiteral("social.fadeThrough"); }
    static Fade *of(const QWidget *widget)
    {
        return dynamic_cast<Fade *>(
            widget->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
    }

    void run(const ui::Curve &curve)
    {
        QPointer<Fade> self(this);
        m_run = ui::animate(this, curve, [self](double progress) {
            if (self)
                self->step(std::clamp(progress, 0.0, 1.0));
        });
    }

    // How far the widget's own look is drawn (0 while the old picture fades).
    double level() const { return m_effect ? m_effect->opacity() : 1.0; }

    // Takes the picture away and draws the widget wholly again.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        setObjectName(QString());
        if (m_run)
            m_run->stop();
        letGoOfHeight();
        delete m_old;
        if (m_effect && m_widget->graphicsEffect() == m_effect)
            m_widget->setGraphicsEffect(nullptr);
        deleteLater();
    }

private:
    // The old picture uses the first half of the way, the widget the second.
    void step(double progress)
    {
        if (progress >= 1) {
            finish();
            return;
        }
        if (m_old)
            m_old->setLevel(m_from * std::max(0.0, 1 - 2 * progress));
        if (progress >= 0.5)
            letGoOfHeight(); // the old picture has gone: the widget takes its new height
        if (m_effect)
            m_effect->setOpacity(std::max(0.0, 2 * progress - 1));
    }

    void letGoOfHeight()
    {
        if (m_heightHeld && m_widget->minimumHeight() != m_minimumHeight) {
            m_widget->setMinimumHeight(m_minimumHeight);
            // While held, the height stood in for the least the widget's look needs, so a taller
            // new look lay squeezed into it. Let go, the page around makes room for it a level at
            // a time, each level on the event loop's next turn: lay them all out now, before the
            // widget's first frame, so that it fades in where it rests.
            for (QWidget *level = m_widget; level; level = level->parentWidget())
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        m_heightHeld = false;
    }

    QWidget *m_widget;
    double m_from;
    QPointer<OldLook> m_old;
    QPointer<QGraphicsOpacityEffect> m_effect;
    QPointer<QVariantAnimation> m_run;
    int m_minimumHeight = 0; // the widget's own, given back once the old picture has gone
    bool m_heightHeld = true;
    bool m_finished = false;
};

} // namespace

void fadeThrough(QWidget *widget, const ui::Curve &curve)
{
    if (!widget->isVisible() || widget->size().isEmpty() || !widget->parentWidget())
        return;
    double from = 1;
    if (Fade *running = Fade::of(widget)) {
        if (running->level() == 0)
            return; // nothing newer has shown yet: the newest look comes in after the old one
        from = running->level();
        running->finish();
    }
    (new Fade(widget, from))->run(curve);
}

bool isFadingThrough(const QWidget *widget)
{
    return Fade::of(widget) != nullptr;
}

} // namespace social
