#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

class QWidget;

namespace ui {

enum class SwipeDirection { left, right, up, down };

// The direction of a drag by delta once it has travelled minimumDistance points (the longer
// axis wins; a tie goes horizontal); absent before.
std::optional<SwipeDirection> swipeDirection(QPointF delta, double minimumDistance);

// Watches pointer drags on a widget: a drag counts only once it has moved minimumDistance
// points, then reports its translation and, on release, its direction.
class SwipeDetector : public QObject
{
    Q_OBJECT
public:
    SwipeDetector(QWidget *widget, double minimumDistance);

    double minimumDistance() const { return m_minimumDistance; }

Q_SIGNALS:
    void dragged(QPointF translation);
    void swiped(ui::SwipeDirection direction, QPointF translation);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double m_minimumDistance;
    std::optional<QPointF> m_start;
    bool m_dragging = false;
};

} // namespace ui
