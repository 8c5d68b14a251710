#pragma once

#include <QAbstractButton>
#include <QPointer>

class QVariantAnimation;

namespace ui {

// An on/off switch: a capsule track in the theme's accent when on, with a sliding knob.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 44, 26 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void slide();

    double m_position = 0; // 0 off … 1 on
    QPointer<QVariantAnimation> m_animation; // deletes itself when it stops
};

} // namespace ui
