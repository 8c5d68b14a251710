#pragma once

#include <QWidget>

namespace me {

// A transparent part of a section that draws itself from the theme and sizes itself by the
// theme's fonts, so it measures again whenever the theme changes.
class ThemedPart : public QWidget
{
public:
    explicit ThemedPart(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};

} // namespace me
