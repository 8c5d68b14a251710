#pragma once

#include "ui/palette.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace today {

// The flame capsule of the Today header: a filled flame once a daily is solved today, an outlined
// one before; accent while a streak runs, faint at 0. A new count bounces the flame and rolls the
// digits.
class StreakBadge : public QWidget
{
    Q_OBJECT
public:
    StreakBadge(qint64 count, bool doneToday, QWidget *parent = nullptr);

    qint64 count() const { return m_count; }
    bool doneToday() const { return m_doneToday; }
    void setState(qint64 count, bool doneToday);

    // "flame.fill" or "flame".
    static QString symbolName(bool doneToday);
    // The colour of a streak's flame, here and wherever a streak is shown: the accent while the
    // streak runs, the faint ink at 0.
    static QColor ui::Palette::*flameRole(qint64 count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the count's baseline lies below the top, at a given height of the badge.
    double baseline(double height) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_count;
    qint64 m_previousCount;
    bool m_doneToday;
    double m_bounce = 0; // 0 → 1 over a bounce
    double m_roll = 1; // 0 → 1 over a roll of the digits
    QPointer<QVariantAnimation> m_bounceAnimation;
    QPointer<QVariantAnimation> m_rollAnimation;
};

} // namespace today
