#pragma once

#include <QWidget>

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
