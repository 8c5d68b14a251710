#pragma once

#include <QWidget>

class QPainter;
class QTimer;

namespace ui {

// A turning arc that says "working"; it turns only while shown.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    explicit Spinner(double size = 22, QWidget *parent = nullptr);

    bool isSpinning() const;
    QSize sizeHint() const override;

    // One frame of the ring: a full track and a quarter arc turned by angle degrees, pen wide,
    // drawn inside ring. Shared by everything that shows a spinner of its own size or colours.
    static void paintRing(QPainter &painter, const QRectF &ring, double pen, const QColor &track,
                          const QColor &arc, double angle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double m_size;
    QTimer *m_timer;
    double m_angle = 0;
};

} // namespace ui
