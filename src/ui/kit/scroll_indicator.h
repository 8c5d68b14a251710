#pragma once

#include <QRectF>
#include <QWidget>

class QAbstractScrollArea;
class QScrollBar;

namespace ui {

// The thumb of a vertical indicator on a track of trackLength points for a scroll bar's range
// 0…maximum with a page of pageStep at value: its top and length along the track, never shorter
// than minimumLength. Empty while nothing scrolls (maximum 0).
struct ThumbSpan
{
    double top = 0;
    double length = 0;

    bool isEmpty() const { return length <= 0; }
    static ThumbSpan of(
        double trackLength, int value, int maximum, int pageStep, double minimumLength = 24);
};

// A slim bar in the theme's faint ink along the right edge of a scroll area's view, showing where
// the view lies in its content, while the content is taller than the view. It draws over the
// content (taking none of its width); dragging the thumb scrolls, and a press beside it pages.
// The area's own bars stay off: they ignore the theme.
class ScrollIndicator : public QWidget
{
    Q_OBJECT
public:
    // Lies over area's view, as a child of area; follows its size and scroll position.
    explicit ScrollIndicator(QAbstractScrollArea *area);

    // Points of the view's right edge the indicator takes.
    static constexpr int stripWidth = 10;

    // The thumb in the indicator's coordinates; empty while nothing scrolls.
    QRectF thumbRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();
    void follow();
    QScrollBar *bar() const;
    QRectF track() const;

    QAbstractScrollArea *m_area;
    QWidget *m_viewport; // the area's; the indicator goes with the area, before it
    bool m_dragging = false;
    double m_grabOffset = 0; // from the thumb's top to where the drag took it
};

} // namespace ui
