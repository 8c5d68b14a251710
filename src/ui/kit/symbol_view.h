#pragma once

#include "ui/palette.h"

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace ui {

// A named symbol at a fixed size in points, in one colour role of the theme, with the bounce
// effect on demand.
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    SymbolView(const QString &name, double size, QColor Palette::*role = &Palette::ink,
        QWidget *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    void setRole(QColor Palette::*role);
    // A short spring-back scale: grows, then settles.
    void bounce();
    // Shows the symbol growing from nearly nothing about its centre while it fades in, or shrinks
    // and fades it before it hides; under reduce motion it only fades, at its full size; at once
    // while its window is hidden. Turned around midway, it goes back from where it is.
    void setShown(bool shown);
    // Where the last setShown heads: the symbol stays visible until a hiding transition ends.
    bool isShown() const { return m_shown; }
    // How far shown it is drawn, 0 to 1: its opacity, and its scale (from nearly 0) unless
    // reduce motion was on when the transition began.
    double presence() const { return m_presence; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    double m_size;
    QColor Palette::*m_role;
    double m_scale = 1;
    bool m_shown = true;
    double m_presence = 1;
    bool m_grows = true; // whether its show and hide scale it
    QPointer<QVariantAnimation> m_transition;
};

} // namespace ui
