#pragma once

#include "online/social_records.h"
#include "ui/kit/press_button.h"
#include "ui/palette.h"
#include "ui/text_style.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QHBoxLayout;
class QTimer;

namespace ui {
class SymbolView;
class ThemedLabel;
} // namespace ui

namespace social {

// The top bar of a sheet: its title in the middle and one button, "Cancel" at the leading end or
// "Done" at either end, and any items of the sheet's own at the trailing end. The button stays
// enabled whatever the sheet is doing.
class SheetBar : public QWidget
{
    Q_OBJECT
public:
    enum class Button { cancel, done, doneLeading };

    SheetBar(const QString &title, Button button, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    ui::PressButton *button() const { return m_button; }
    // Puts item at the trailing end (before a trailing "Done"); the bar owns it.
    void addTrailing(QWidget *item);

    QSize sizeHint() const override;

Q_SIGNALS:
    void buttonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    ui::PressButton *m_button;
    QHBoxLayout *m_trailing;
};

// A full-width capsule with a centred semibold title, filled with one palette colour and
// lettered in another. While busy the title turns transparent (keeping its room) and a spinner
// in the letter colour (or a colour of its own) turns in its place. Dimmed, the fill shows at
// 0.45 opacity.
class CapsuleButton : public ui::PressButton
{
    Q_OBJECT
public:
    CapsuleButton(const QString &title, QColor ui::Palette::*fill, QColor ui::Palette::*ink,
        double minimumHeight, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    void setColors(QColor ui::Palette::*fill, QColor ui::Palette::*ink);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // Turns the spinner in color whatever the theme, in place of the letter colour.
    void setSpinnerColor(const QColor &color);
    // The title's size in points (17 unless set).
    void setFontSize(double size);
    bool isDimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void paintLabel(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;

    QString m_title;
    QColor ui::Palette::*m_fill;
    QColor ui::Palette::*m_ink;
    std::optional<QColor> m_spinnerColor; // absent: the letter colour
    double m_minimumHeight;
    double m_fontSize = 17;
    bool m_busy = false;
    bool m_dimmed = false;
    double m_angle = 0;
    QTimer *m_spin;
};

// "Try again" under a failed load: a compact accent capsule, 14 points, as wide as its title.
CapsuleButton *makeTryAgainButton();

// A failure: the "exclamationmark.circle" symbol beside the text, 14 points medium, in the
// palette's error colour, wrapping across the full width. Hidden while it has no text.
class ErrorLine : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorLine(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Empty hides the line.
    void setText(const QString &text);
    // From now on the line opens with a fade as its text comes and closes as it goes (easing
    // out over 0.2 s, what lies below moving with it), and a new text fades in over the old.
    // Under reduce motion nothing moves: the line's room opens (or closes) at once and the line
    // only fades.
    void setAnimated(bool animated) { m_animated = animated; }

private:
    QString m_text;
    bool m_animated = false;
    ui::SymbolView *m_symbol;
    ui::ThemedLabel *m_label;
};

// A text field drawn on whatever lies behind it, in one of the theme's text styles; the colours
// come from the theme scope's palette. Typed text is plain and never leaves the field except
// through text().
class ThemedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    ThemedLineEdit(
        const QString &placeholder, const ui::TextStyle &style, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void applyTheme();

    ui::TextStyle m_style;
};

// A password field: password echo mode, no completion, no input-method prediction.
ThemedLineEdit *passwordField(const QString &placeholder, const ui::TextStyle &style);

// A rounded surface with continuous corners, outlined inside its edge by a 0.5 point hairline,
// around a layout of its own (radius in points). Unlike a card it keeps its radius and its
// hairline in every style, the pixel one included.
class FieldFrame : public QWidget
{
    Q_OBJECT
public:
    explicit FieldFrame(double radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
};

// A hairline between rows: thickness points high, starting indent points in from the leading
// edge, across the full width.
class RowDivider : public QWidget
{
    Q_OBJECT
public:
    RowDivider(double indent, double thickness, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_indent;
    double m_thickness;
};

// Makes widget and everything below it measure again once they may have come under another
// theme scope: widgets built outside the window's scope sized themselves by the fallback theme.
// Call it from event() with every event; it acts on ParentChange and on the first Show (shown
// records that one). A scope's own theme changes reach every widget below it already.
void remeasureUnderNewScope(QWidget *widget, const QEvent *event, bool &shown);

// Awaits a request the player started, which is not tied to the screen that started it: plays
// the haptic of its outcome, then, while context exists, hands done() the sentence of its
// failure (absent after a success).
QCoro::Task<> finishAction(QCoro::Task<> request, QPointer<QObject> context,
    std::function<void(const std::optional<QString> &failure)> done);

// Awaits a request whose answer the caller does not read (what it shows next tells the outcome).
QCoro::Task<> discardRelation(QCoro::Task<online::Relation> request);

// Closes the sheet that holds widget; false when it lies in none.
bool closeEnclosingSheet(QWidget *widget);

// The content of a sheet that closes itself ("Cancel", "Done", or an action that ends it) and
// measures again under the window's theme.
class SheetContent : public QWidget
{
    Q_OBJECT
public:
    explicit SheetContent(QWidget *parent = nullptr);

Q_SIGNALS:
    // The sheet closed itself.
    void dismissed();

protected:
    // Emits dismissed() and closes the sheet around this content, if any.
    void dismiss();
    bool event(QEvent *event) override;

private:
    bool m_measuredOnShow = false; // the first Show made everything below measure again
};

} // namespace social
