#pragma once

#include "ui/text_style.h"

#include <QLabel>

namespace ui {

// A label in one of the theme's text styles, always plain text, following theme changes.
class ThemedLabel : public QLabel
{
    Q_OBJECT
public:
    ThemedLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

    void setTextStyle(const TextStyle &style);
    const TextStyle &textStyle() const { return m_style; }

protected:
    bool event(QEvent *event) override;

private:
    void applyTheme();

    TextStyle m_style;
};

} // namespace ui
