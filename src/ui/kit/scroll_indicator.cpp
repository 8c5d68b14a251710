/*
 * Draws a thin thumb over the right edge of a scroll area and turns presses and drags on it into
 * scrolling. The position is not kept here: the area's vertical scroll bar holds it, painting
 * reads it through thumbRect(), and the mouse handlers write it back to that bar. The bar's
 * valueChanged then brings the repaint, so a drag, the wheel and the keys all take the same path.
 * ThumbSpan::of does the geometry from plain numbers.
 */
#include "ui/kit/scroll_indicator.h"

#include "ui/theme_scope.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double thumbWidth = 5;
constexpr double inset = 3; // from the view's right edge, top and bottom

} // namespace

ThumbSpan ThumbSpan::of(
    double trackLength, int value, int maximum, int pageStep, double minimumLength)
{
    if (maximum <= 0 || trackLength <= 0)
        return {};
    // A bar's maximum is the content's length less one page, so the page is added back. Track 100,
    // maximum 300 and page 100 give content 400 and a thumb of 25; at value 150 its top lies at
    // (100 - 25) * 0.5 = 37.5.
    const double content = double(maximum) + std::max(pageStep, 1);
    // The lower bound is cut to the track, since std::clamp needs its low end not above its high
    // end; on a track shorter than minimumLength the thumb fills it.
    const double length = std::clamp(trackLength * std::max(pageStep, 1) / content,
        std::min(minimumLength, trackLength), trackLength);
    const double fraction = std::clamp(double(value) / maximum, 0.0, 1.0);
    return { (trackLength - length) * fraction, length };
}

ScrollIndicator::ScrollIndicator(QAbstractScrollArea *area)
    : QWidget(area)
    , m_area(area)
    , m_viewport(area->viewport())
{
    setObjectName(QStringLiteral("scrollIndicator"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    m_viewport->installEventFilter(this);
    connect(bar(), &QScrollBar::rangeChanged, this, &ScrollIndicator::follow);
    connect(bar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    place();
    follow();
}

QScrollBar *ScrollIndicator::bar() const
{
    return m_area->verticalScrollBar();
}

void ScrollIndicator::place()
{
    const QRect view = m_viewport->geometry();
    // QRect::right() is the last column inside, hence the + 1: a view 400 wide from x 0 puts the
    // strip at 390. The viewport is a child of the area too, so its geometry is already in the
    // right coordinates.
    setGeometry(view.right() + 1 - stripWidth, view.top(), stripWidth, view.height());
    raise();
}

// Shown only while there is somewhere to scroll.
void ScrollIndicator::follow()
{
    setVisible(bar()->maximum() > 0);
    update();
}

bool ScrollIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QWidget::eventFilter(watched, event);
}

QRectF ScrollIndicator::track() const
{
    return QRectF(width() - inset - thumbWidth, inset, thumbWidth, height() - 2 * inset);
}

QRectF ScrollIndicator::thumbRect() const
{
    const QRectF along = track();
    const ThumbSpan span
        = ThumbSpan::of(along.height(), bar()->value(), bar()->maximum(), bar()->pageStep());
    if (span.isEmpty())
        return {};
    return QRectF(along.left(), along.top() + span.top, along.width(), span.length);
}

void ScrollIndicator::paintEvent(QPaintEvent *)
{
    const QRectF thumb = thumbRect();
    if (thumb.isEmpty())
        return;
    const Theme &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // m_dragging keeps the stronger ink when a drag carries the pointer off the strip.
    painter.setBrush(m_dragging || underMouse() ? theme.palette.inkSoft : theme.palette.inkFaint);
    // The pixel style keeps to whole, square pixels.
    const double radius = theme.isPixel() ? 0 : thumb.width() / 2;
    painter.drawRoundedRect(theme.isPixel() ? QRectF(thumb.toRect()) : thumb, radius, radius);
}

void ScrollIndicator::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QRectF thumb = thumbRect();
    const double y = event->position().y();
    if (y >= thumb.top() && y <= thumb.bottom()) {
        m_dragging = true;
        // Remembers where the thumb was held, so that it doesn't jump its top to the pointer on
        // the first move.
        m_grabOffset = y - thumb.top();
        update();
        return;
    }
    bar()->triggerAction(
        y < thumb.top() ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
}

void ScrollIndicator::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QRectF along = track();
    // The way the thumb's top can travel, which undoes ThumbSpan::of: with track 100 and thumb 25
    // it is 75, so a top at 37.5 gives half of the maximum. At 0 the thumb fills the track, and
    // the division below has to be skipped.
    const double free = along.height() - thumbRect().height();
    if (free <= 0)
        return;
    const double top = event->position().y() - m_grabOffset - along.top();
    bar()->setValue(int(std::lround(std::clamp(top / free, 0.0, 1.0) * bar()->maximum())));
}

void ScrollIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        update();
    }
}

} // namespace ui
