#pragma once

#include "ui/kit/press_button.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

namespace ui {

// A button that is nothing but its text: centred, in the accent colour, in the theme's interface
// font at a size and weight. As large as setPreferredSize makes it, or, after fitText, as its text
// in the current theme plus padding.
class TextButton : public PressButton
{
    Q_OBJECT
public:
    // The text is also the button's accessible name.
    TextButton(const QString &text, double pointSize, QFont::Weight weight,
        const PressStyle &style = PressStyle::press(0.95), QWidget *parent = nullptr);

    QString title() const { return m_text; }
    // From now on measures the text in the theme it is drawn in; padding: points added to the
    // text's width and height (both sides together).
    void fitText(QSizeF padding);
    QSize sizeHint() const override;

private:
    QFont font(const Theme &theme) const { return theme.uiFont(m_pointSize, m_weight); }

    QString m_text;
    double m_pointSize;
    QFont::Weight m_weight;
    std::optional<QSizeF> m_padding;
};

} // namespace ui
