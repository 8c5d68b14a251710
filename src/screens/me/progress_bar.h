#pragma once

#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;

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

// A full-width capsule track with an accent capsule filling a fraction of it.
class ProgressBar : public QWidget
{
    Q_OBJECT
public:
    // height: points.
    explicit ProgressBar(double fraction = 0, double height = 4, QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
};

} // namespace me
