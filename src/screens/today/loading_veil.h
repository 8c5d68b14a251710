#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QTimer;

namespace today {

// A dimming layer with a spinner over a screen that waits for a puzzle. It covers its parent but
// shows (and takes input) only once the wait has lasted 180 ms; it never hides itself: the
// screen deletes it when the wait ends.
class LoadingVeil : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingVeil(QWidget *parent);

    static constexpr int delayMs = 180;
    bool isVeilVisible() const { return m_visible; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reveal();

    bool m_visible = false;
    double m_opacity = 0;
    QTimer *m_turn;
    double m_angle = 0; // degrees of the spinner's turn
    QPointer<QVariantAnimation> m_fade;
};

} // namespace today
