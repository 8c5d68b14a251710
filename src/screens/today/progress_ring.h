#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QPainter;

namespace today {

// The arc of a ring in Qt's sixteenths of a degree: it starts at the top (90°) and runs clockwise
// (a negative span) over max(progress, 0.02) of the circle, at most the whole circle.
struct RingArc
{
    int start = 90 * 16;
    int span = 0;
    bool operator==(const RingArc &) const = default;
};
RingArc ringArc(double progress);

// A faint full ring with the arc of progress over it, both stroked at lineWidth points and centred
// on the circle fitted to rect (half the stroke lies outside it).
void paintProgressRing(
    QPainter &painter, const QRectF &rect, double progress, double lineWidth, const QColor &color);

// A circular progress indicator in the accent colour, or in tint when one is given. Changes of
// progress ease out over 0.4 s.
class ProgressRing : public QWidget
{
    Q_OBJECT
public:
    ProgressRing(double progress, double lineWidth, std::optional<QColor> tint = std::nullopt,
        QWidget *parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    // The progress drawn at this moment (between the old and the new value while easing).
    double shownProgress() const { return m_shown; }
    double lineWidth() const { return m_lineWidth; }
    // The colour the ring is drawn in under the current theme.
    QColor ringColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress;
    double m_shown;
    double m_lineWidth;
    std::optional<QColor> m_tint;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace today
