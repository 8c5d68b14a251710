#pragma once

#include <QStringList>
#include <QWidget>

namespace ui {

// One choice among a few segments of text; arrows move the choice when focused.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &segments, QWidget *parent = nullptr);

    int currentIndex() const { return m_current; }
    // Out-of-range indices are ignored; emits only on a change.
    void setCurrentIndex(int index);
    int count() const { return int(m_segments.size()); }
    const QStringList &segments() const { return m_segments; }
    // Keeps the current index while it still names a segment, else picks the first (emitting).
    void setSegments(const QStringList &segments);
    int segmentAt(QPointF point) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF segmentRect(int index) const;

    QStringList m_segments;
    int m_current = 0;
};

} // namespace ui
