#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace archive {

class MonthGrid;

// Holds the month grid on show. A new grid slides in from the trailing edge (direction +1) or
// the leading edge (−1) while the old one slides out the other way, both fading; nothing is drawn
// outside the pager.
class MonthPager : public QWidget
{
    Q_OBJECT
public:
    explicit MonthPager(QWidget *parent = nullptr);

    MonthGrid *grid() const { return m_grid; }
    // The grid on its way out; null when no change is under way.
    MonthGrid *outgoing() const { return m_outgoing; }
    // Shows grid (the pager owns it) in place of the current one, with the slide unless still.
    void setGrid(MonthGrid *grid, int direction, bool animated);
    QSize sizeHint() const override;
    // The pager's height at a point of a change (progress 0 at the start, 1 at rest; a spring's
    // overshoot counts as 1): from the outgoing grid's height to the incoming one's. A taller
    // month's extra rows are never cut: the pager shrinks only once they have faded out, and
    // grows to its full height before they fade in.
    static int heightDuring(int outgoing, int incoming, double progress);
    // The opacity of the rows only the taller of the two grids has, at that point of the change.
    static double extraRowsOpacity(int outgoing, int incoming, double progress);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void followHeight();
    void place();
    // Fades the rows only the taller of the two grids has, so the pager's edge never cuts one.
    void placeExtraRows();
    void finish();

    QPointer<MonthGrid> m_grid;
    QPointer<MonthGrid> m_outgoing;
    QPointer<QVariantAnimation> m_animation;
    int m_direction = 1;
    double m_progress = 1; // 0 when a change starts, 1 at rest (a spring may overshoot)
};

} // namespace archive
