#pragma once

#include "ui/textures.h"
#include "ui/theme.h"

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;
class QVBoxLayout;

namespace ui {

class Switch;
class ThemedLabel;

// A card: content padded on every edge, on a rounded surface outlined in hairline, with a faint
// shadow in the light clean and book looks. Fill it through contentLayout().
class Card : public QWidget
{
    Q_OBJECT
public:
    // padding: points on every edge (2 to 22 in practice).
    explicit Card(double padding = 16, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }

    // Radius 4 in the pixel style, else the theme's corner radius + 8.
    static double cornerRadius(const Theme &theme);
    static double borderWidth(const Theme &theme);
    // Opacity of the card's shadow: 0.04 in the light clean and book looks, else 0.
    static double shadowOpacity(const Theme &theme);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void applyTheme();

    QVBoxLayout *m_layout;
};

// Paints a card's shape over rect: the rounded surface and the hairline border inside its edge.
void paintCardShape(QPainter &painter, const QRectF &rect, const Theme &theme);

// Gives widget a card's faint shadow in the looks that have one and takes it away in the others;
// call it again when the look changes. The widget draws a card's rounded shape over its whole
// rectangle; the shadow, blurred once for all cards, is that shape's.
void applyCardShadow(QWidget &widget);

// A section heading: its text in capitals; pixel text in the pixel style.
class SectionLabel : public QWidget
{
    Q_OBJECT
public:
    explicit SectionLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// A screen or card title at a size in points; upper-case pixel text in the pixel style.
class ThemedTitle : public QWidget
{
    Q_OBJECT
public:
    ThemedTitle(const QString &text, double size, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The pixel size of the pixel style: size ÷ 9 rounded, halves away from zero.
    static double pixelSize(double size);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    double m_size;
};

// Paints a theme's page over a size: its background colour and its texture. Keeps the paper's
// grain for one size and darkness at a time and the graph paper's tile, so repaints cost pixmap
// copies.
class PagePainter
{
public:
    // size in points; ratio: the device pixel ratio the grain is drawn at.
    void paint(QPainter &painter, const QSizeF &size, double ratio, const Theme &theme);
    // Lets go of what it keeps that theme's page does not show (call it as the look changes,
    // shown or not, so that no page holds on to the old look's pictures).
    void keepOnlyFor(const Theme &theme);

private:
    QPixmap grain(const QSizeF &size, double ratio, const Theme &theme);
    static QColor graphLine(const Theme &theme);

    QPixmap m_cache;
    QString m_cacheKey;
    GraphPaperPage m_graph;
};

// The page background: the theme's background colour with its texture (paper grain or graph
// paper). Screens put their content inside it.
class ThemedBackground : public QWidget
{
    Q_OBJECT
public:
    explicit ThemedBackground(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PagePainter m_page;
};

// A settings row: a title (16 points) with an optional detail line (13 points) beside a switch.
// Every change of the switch, whoever makes it, asks the haptics player for the toggle event.
class SettingToggle : public QWidget
{
    Q_OBJECT
public:
    SettingToggle(const QString &title, const std::optional<QString> &detail, bool on,
        QWidget *parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    bool hasDetail() const { return m_detail != nullptr; }

Q_SIGNALS:
    void toggled(bool on);

private:
    Switch *m_switch;
    ThemedLabel *m_detail = nullptr;
};

} // namespace ui
