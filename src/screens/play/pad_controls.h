#pragma once

#include "screens/play/motion.h"
#include "screens/play/pad_model.h"

#include "ui/theme.h"

#include <QAbstractButton>
#include <QPainterPath>

// The controls of the number pad; only the pad makes them.
namespace screens::play {

// A pad control: content drawn by the subclass, a faint ink wash while the pointer is over an
// enabled control, and an overall opacity for dimming. Animates only while something moves.
class PadControl : public QAbstractButton
{
    Q_OBJECT
public:
    PadControl(double pressScale, QWidget *parent);

    bool isHovering() const { return m_hovering; }
    // The wash's current strength, 0 … 1; 0 whenever the control is disabled.
    double washAmount() const;
    double opacity() const { return m_opacity.target(); }
    bool isAnimating() const { return m_clock->isTicking(); }

protected:
    // How strongly the content (digits, symbols, words) shows: fully while enabled, faint while
    // the pad is disabled; frames stay as they are.
    double inkOpacity() const { return isEnabled() ? 1 : 0.35; }
    virtual void drawContent(QPainter &painter, const QRectF &rect, const ui::Theme &theme,
        double now) = 0;
    virtual QPainterPath shape(const QRectF &rect, const ui::Theme &theme) const;
    virtual bool isMoving(double now) const;
    void setOpacity(double opacity, bool animated);
    double now() const { return m_clock->now(); }
    void settle(double now);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The state comes from the model: a click never flips it.
    void nextCheckState() override { }

private:
    void setHovering(bool hovering);

    FrameClock *m_clock;
    Motion m_wash;
    Motion m_opacity { 1 };
    bool m_hovering = false;
};

// Undo, Notes and Hint: a symbol over a title.
class ToolButton : public PadControl
{
    Q_OBJECT
public:
    explicit ToolButton(QWidget *parent);

    void setFace(const ToolFace &face, bool animated);
    const ToolFace &face() const { return m_face; }

protected:
    void drawContent(QPainter &painter, const QRectF &rect, const ui::Theme &theme,
        double now) override;
    bool isMoving(double now) const override;

private:
    ToolFace m_face;
    QString m_oldSymbol; // the symbol giving way to the current one
    Motion m_swap { 1 };
};

// A digit key with its count; a disabled key marks no focus.
class NumberKey : public PadControl
{
    Q_OBJECT
public:
    explicit NumberKey(int digit, QWidget *parent);

    void setFace(const KeyFace &face, bool animated);
    const KeyFace &face() const { return m_face; }
    std::optional<QString> countText() const;

protected:
    void drawContent(QPainter &painter, const QRectF &rect, const ui::Theme &theme,
        double now) override;
    bool isMoving(double now) const override;

private:
    KeyFace m_face;
    Motion m_pencil; // 0 pen … 1 pencil
    Motion m_raise; // 0 centred … 1 raised by 5 points
    Motion m_count; // opacity of the count
    QString m_lastCount;
};

class EraseKey : public PadControl
{
    Q_OBJECT
public:
    explicit EraseKey(QWidget *parent);

protected:
    void drawContent(QPainter &painter, const QRectF &rect, const ui::Theme &theme,
        double now) override;
};

// The "Auto notes" switch: a check symbol and the words, in a capsule that washes on hover.
class AutoNotesButton : public PadControl
{
    Q_OBJECT
public:
    explicit AutoNotesButton(QWidget *parent);

    void setOn(bool on, bool animated);
    bool isOn() const { return m_on; }
    QSize sizeHint() const override;

protected:
    void drawContent(QPainter &painter, const QRectF &rect, const ui::Theme &theme,
        double now) override;
    QPainterPath shape(const QRectF &rect, const ui::Theme &theme) const override;
    bool isMoving(double now) const override;

private:
    bool m_on = false;
    Motion m_swap { 1 };
};

} // namespace screens::play
