#pragma once

#include "ui/kit/press_button.h"

#include <QString>

namespace social {

// A small capsule button with a title, at the end of a row: the primary one in the accent
// colour, the secondary one quieter on the raised surface. Disabled, it draws at half opacity.
// It sinks to 0.94 when pressed, without a haptic.
class PillButton : public ui::PressButton
{
    Q_OBJECT
public:
    enum class Kind { primary, secondary };

    PillButton(const QString &title, Kind kind, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    Kind kind() const { return m_kind; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QFont font(const ui::Theme &theme) const;
    void paintPill(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;

    QString m_title;
    Kind m_kind;
};

} // namespace social
