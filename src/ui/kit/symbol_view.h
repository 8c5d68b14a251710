#pragma once

#include "ui/palette.h"

#include <QWidget>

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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    double m_size;
    QColor Palette::*m_role;
    double m_scale = 1;
};

} // namespace ui
