#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;
class QVariantAnimation;

namespace ui {
struct Theme;
}

namespace me {

// The filled part of a progress track: from the leading edge, fraction of the width but at least
// 6 points and at most the whole; absent at a fraction of 0 or less (or not a number).
std::optional<QRectF> progressFill(const QRectF &track, double fraction);

// Draws the capsule track in hairline and the accent fill over it.
void paintProgressBar(
    QPainter &painter, const QRectF &track, double fraction, const ui::Theme &theme);

// A full-width capsule track with an accent capsule filling a fraction of it. Any fraction is
// safe: none, negative or not a number shows the track alone, over 1 a full bar.
class ProgressBar : public QWidget
{
    Q_OBJECT
public:
    // height: points.
    explicit ProgressBar(double fraction = 0, double height = 4, QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }
    // Moves the fill to fraction with an ease-out of 0.45 s while the bar is on screen and motion
    // is allowed; at once otherwise, or when either end is not a finite number.
    void setFraction(double fraction);
    // The fraction drawn now, part-way through a change.
    double shownFraction() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
    double m_shown;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace me
