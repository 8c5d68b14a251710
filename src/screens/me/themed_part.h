#pragma once

#include <QWidget>

class QEvent;

namespace me {

// Whether event may change what a widget drawn from the theme measures: the theme changed, or
// the widget came under another scope (a new parent) or is about to be shown.
bool changesMeasure(const QEvent *event);

// A transparent part of a section that draws itself from the theme and sizes itself by the
// theme's fonts, so it measures again whenever the theme it finds may have changed.
class ThemedPart : public QWidget
{
public:
    explicit ThemedPart(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};

} // namespace me
