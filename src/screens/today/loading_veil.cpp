/*
 * Dims a parent widget and turns a spinner over it once a wait has lasted long enough. The
 * constructor starts a one-shot timer that calls reveal, which begins the spinner's turn and the
 * fade. Both change members and ask for a repaint, and paintEvent draws from those members. An
 * event filter on the parent keeps the veil at its size.
 */
#include "screens/today/loading_veil.h"

#include "ui/kit/animation.h"
#include "ui/kit/spinner.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace today {

LoadingVeil::LoadingVeil(QWidget *parent)
    : QWidget(parent)
    , m_turn(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setInterval(16);
    connect(m_turn, &QTimer::timeout, this, [this] {
        // A step of 6 degrees per 16 ms tick makes a full turn in 60 ticks, about 0.96 s.
        m_angle = std::fmod(m_angle + 6, 360);
        update();
    });
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    raise();
    // With this as the context object, the call is dropped if the veil is deleted before the delay
    // ends.
    QTimer::singleShot(delayMs, this, &LoadingVeil::reveal);
}

void LoadingVeil::reveal()
{
    m_visible = true;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_turn->start();
    m_fade = ui::animate(this, ui::Ease::easeInOut(0.35), [this](double t) {
        m_opacity = t;
        update();
    });
}

bool LoadingVeil::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void LoadingVeil::paintEvent(QPaintEvent *)
{
    if (!m_visible)
        return;
    const ui::Palette &palette = ui::themeOf(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor veil = palette.background;
    veil.setAlphaF(0.5 * m_opacity);
    painter.fillRect(rect(), veil);

    // The large spinner: a faint track with a turning accent arc.
    const double side = 34;
    const QRectF circle(QPointF(rect().center()) - QPointF(side / 2, side / 2), QSizeF(side, side));
    QColor track = palette.accent;
    track.setAlphaF(0.18 * m_opacity);
    QColor arc = palette.accent;
    arc.setAlphaF(m_opacity);
    ui::Spinner::paintRing(painter, circle, 3.5, track, arc, m_angle);
}

} // namespace today
