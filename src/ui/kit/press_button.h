#pragma once

#include "ui/press_style.h"
#include "ui/theme.h"

#include <QAbstractButton>

#include <functional>

namespace ui {

// A button drawn by its owner: the painter draws the label from the theme; child widgets may
// also be laid out inside. Pressing sinks and dims everything per its press style.
class PressButton : public QAbstractButton
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &painter, const QRectF &rect, const Theme &theme)>;

    explicit PressButton(const PressStyle &style = PressStyle::press(), QWidget *parent = nullptr);

    void setPainter(Painter painter);
    void setPreferredSize(QSize size);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
    QSize m_preferred;
};

// One choice among several: checked while chosen, which assistive technologies read as its
// state. A click leaves the check alone: the owner sets it from the model the choice changes.
class ChoiceButton : public PressButton
{
public:
    explicit ChoiceButton(const PressStyle &style = PressStyle::press(), QWidget *parent = nullptr);

protected:
    void nextCheckState() override { }
};

} // namespace ui
