#pragma once

#include "ui/kit/animation.h"
#include "ui/palette.h"
#include "ui/theme.h"

#include <QImage>

#include <QString>
#include <QWidget>

#include <optional>

// The painted pieces of the solved card.

namespace screens::play {

// The card's surface: rounded, outlined in hairline. Its holder draws its shadow.
class CardBody : public QWidget
{
public:
    explicit CardBody(QWidget *parent = nullptr);
    static constexpr int maximumWidth = 520;
    static double cornerRadius(const ui::Theme &theme);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Holds the card at the bottom, centred, at most 520 wide and 12 from the sides, moved down by an
// offset while it slides in, with the card's soft shadow beneath it. The card is as tall as its
// content and footer need, but no taller than the holder: then its scroller scrolls the content
// and the footer stays in view.
class SolvedCard : public QWidget
{
public:
    // body's layout holds a scroller around content and then footer.
    SolvedCard(CardBody *body, QWidget *content, QWidget *footer, QWidget *parent = nullptr);

    CardBody *body() const { return m_body; }
    double offset() const { return m_offset; }
    void setOffset(double offset);
    void slideTo(double offset, const ui::Curve &curve);

    // The room the card takes with all its content shown; it makes do with less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int roomBelow = 8;
    static constexpr int roomAbove = 24;

    int bodyWidth(int width) const;
    // The width the content and footer are laid out at, inside the body's margins.
    int contentWidth(int width) const;
    // The body's height around its content: margins, spacing and footer.
    int frameHeight(int width) const;
    // The card's height with all its content shown, and with the room the holder has.
    int naturalBodyHeight(int width) const;
    int bodyHeight(int width) const;
    void place();

    CardBody *m_body;
    QWidget *m_content;
    QWidget *m_footer;
    double m_offset = 0;
    int m_slide = 0;
    bool m_refitDue = false; // a refit after the content's new measure is on its way
    QImage m_shadow; // blurred once per card size and shape
    QSize m_shadowSize;
    double m_shadowRadius = -1;
};

// A painted piece that can be drawn scaled about its centre, for entrances that grow into place.
class GrowingPiece : public QWidget
{
public:
    using QWidget::QWidget;
    double scale() const { return m_scale; }
    // At once, or along curve from the scale drawn now.
    void setScale(double scale, const std::optional<ui::Curve> &curve = std::nullopt);

protected:
    // Scales painter about the centre by the current scale.
    void applyScale(QPainter &painter) const;

private:
    double m_scale = 1;
    int m_run = 0;
};

// One centred line: an optional symbol and a text at 13 points, semibold, in one colour role,
// optionally on a capsule of another.
class IconLine : public GrowingPiece
{
public:
    IconLine(const QString &symbol, const QString &text, QColor ui::Palette::*ink,
        QColor ui::Palette::*fill = nullptr, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_text;
    QColor ui::Palette::*m_ink;
    QColor ui::Palette::*m_fill;
};

// A large time in the clock face with tabular digits.
class ClockLine : public GrowingPiece
{
public:
    ClockLine(const QString &text, double size, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    double m_size;
};

// Mistakes, hints and the hardest technique in three equal cells on a tinted panel.
class StatsRow : public QWidget
{
public:
    StatsRow(int mistakes, int hints, QWidget *parent = nullptr);
    void setHardest(const QString &text);
    QString hardest() const { return m_hardest; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_mistakes;
    int m_hints;
    QString m_hardest;
};

// A small bold heading, centred, in inkSoft with a point of letter spacing.
class SpacedHeading : public QWidget
{
public:
    explicit SpacedHeading(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont font() const;

    QString m_text;
};

// Brings a transparent sticker tile in along curve: from scale 0.6, turned −14° about its centre
// and transparent, to its place at full opacity. A picture of the tile is drawn turning over it
// meanwhile (a widget with children cannot be turned), and the tile itself shows at the end.
void enterTile(QWidget *tile, const ui::Curve &curve);

// A symbol centred in an accent circle.
class SymbolBadge : public QWidget
{
public:
    SymbolBadge(
        const QString &symbol, double diameter, double symbolSize, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_symbolSize;
};

} // namespace screens::play
