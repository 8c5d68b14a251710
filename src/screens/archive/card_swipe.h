#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class QWidget;

namespace archive {

// A horizontal swipe over an area and everything inside it, by mouse drag or by horizontal
// scrolling. A press that travels dragStart points becomes a drag: the button under it lets go
// without a click, and the drag's translation is reported on release. Taps reach the area's
// children as usual.
class CardSwipe : public QObject
{
    Q_OBJECT
public:
    explicit CardSwipe(QWidget *area);

    // Feeds one horizontal scroll delta in points (positive to the right); true while a touchpad
    // gesture (with phases) runs, false for a plain wheel. Reports a swipe once the deltas of a
    // gesture pass the threshold, or for a plain wheel each time they do.
    void scroll(double dx, bool phased, bool gestureEnds);

Q_SIGNALS:
    // translation in points; the receiver decides what it means.
    void swiped(QPointF translation);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool covers(QObject *object) const;

    QWidget *m_area;
    std::optional<QPointF> m_start; // global position of the press
    QPointer<QWidget> m_pressed;
    bool m_dragging = false;
    bool m_lettingGo = false; // the pressed button is being told the pointer left it
    double m_scrolled = 0;
    bool m_gestureSpent = false;
};

} // namespace archive
