/*
 * Paints the parts of the solved card and animates them in. The card holder measures its content
 * and footer, places the body near its bottom edge and paints the body's shadow around it; a
 * resize, a new offset or a layout request in the content or footer leads back to the same place()
 * call. Slides and scale changes are numbered, so a newer one takes over from one still running.
 * The painted pieces look up theme fonts and colours at each paint, and a tile enters as a moving
 * picture that gives way to the real one.
 */
#include "screens/play/solved_parts.h"

#include "screens/play/blur.h"
#include "screens/play/opacity.h"
#include "screens/play/solved_text.h"

#include "ui/hairline.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace screens::play {

namespace {

constexpr int shadowBlur = 30;
constexpr QPointF shadowOffset(0, 10);

} // namespace

double CardBody::cornerRadius(const ui::Theme &theme)
{
    return theme.isPixel() ? 4 : 32;
}

CardBody::CardBody(QWidget *parent)
    : QWidget(parent)
{
    // No drop shadow effect here: an effect on the card would hide the press buttons inside it,
    // since Qt draws nested graphics effects wrongly. The holder paints the shadow instead.
}

void CardBody::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius(theme);
    const double line = theme.isPixel() ? 2 : 0.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette.surface);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    // Stroked inside the border.
    const QRectF inner = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.setPen(QPen(theme.palette.hairline, line));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, radius - line / 2, radius - line / 2);
}

// Takes over body as a child, but leaves content and footer with the parents they have. The height
// sums below count on body having a layout that holds just content and footer, one spacing apart,
// and it must be set before the card is measured or placed.
SolvedCard::SolvedCard(CardBody *body, QWidget *content, QWidget *footer, QWidget *parent)
    : QWidget(parent)
    , m_body(body)
    , m_content(content)
    , m_footer(footer)
{
    m_body->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A new look changes the content's measure without a resize: refit when it lays out again.
    m_content->installEventFilter(this);
    m_footer->installEventFilter(this);
}

bool SolvedCard::eventFilter(QObject *watched, QEvent *event)
{
    // Nested layouts take their new measure one after the other: the card is fitted again once
    // they have, once for a run of them.
    if (event->type() == QEvent::LayoutRequest && !m_refitDue) {
        // Stays set until the queued call runs, so a burst of layout requests from content and
        // footer queues one place(). With this as the context, Qt drops the call if the card is
        // destroyed first.
        m_refitDue = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refitDue = false;
                place();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

int SolvedCard::bodyWidth(int width) const
{
    // Keeps 12 free on each side up to the maximum width; a card narrower than 24 gives 0 rather
    // than a negative width.
    return std::max(0, std::min(CardBody::maximumWidth, width - 24));
}

namespace {

// Asks the layout for its height at this width where that matters, as with word-wrapped labels,
// since a plain size hint does not know the width. A widget without a layout answers with its own
// hint, whatever the width.
int heightFor(const QWidget *widget, int width)
{
    const QLayout *layout = widget->layout();
    if (!layout)
        return widget->sizeHint().height();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

} // namespace

int SolvedCard::contentWidth(int width) const
{
    const QMargins margins = m_body->layout()->contentsMargins();
    return bodyWidth(width) - margins.left() - margins.right();
}

// Everything but the content: margins, spacing and footer. It is the floor in bodyHeight(), so a
// short card squeezes the content and not the footer.
int SolvedCard::frameHeight(int width) const
{
    const QLayout *layout = m_body->layout();
    const QMargins margins = layout->contentsMargins();
    return margins.top() + layout->spacing() + heightFor(m_footer, contentWidth(width))
        + margins.bottom();
}

int SolvedCard::naturalBodyHeight(int width) const
{
    return frameHeight(width) + heightFor(m_content, contentWidth(width));
}

// The natural height if it fits between roomAbove and roomBelow, else what is there. With a
// natural 500 and a frame of 150, 400 of room gives 400, but 100 of room gives 150, which reaches
// past the room. Before the card has a height the natural one stands.
int SolvedCard::bodyHeight(int width) const
{
    const int natural = naturalBodyHeight(width);
    if (height() <= 0)
        return natural;
    return std::max(frameHeight(width), std::min(natural, height() - roomBelow - roomAbove));
}

QSize SolvedCard::sizeHint() const
{
    const int width = CardBody::maximumWidth + 24;
    return { width, naturalBodyHeight(width) + roomBelow + roomAbove };
}

void SolvedCard::setOffset(double offset)
{
    m_offset = offset;
    // Puts a slide still running out of date, so its later steps cannot move the card off this
    // offset.
    ++m_slide;
    place();
}

void SolvedCard::slideTo(double offset, const ui::Curve &curve)
{
    if (offset == m_offset)
        return;
    const double from = m_offset;
    // Steps of a slide do nothing once m_slide has moved on from its number, so a newer slide
    // starts from wherever the older one got to and the two do not pull against each other.
    const int slide = ++m_slide;
    QPointer<SolvedCard> self(this);
    ui::animate(this, curve, [self, slide, from, offset](double t) {
        if (!self || self->m_slide != slide)
            return;
        self->m_offset = from + (offset - from) * t;
        self->place();
    });
}

void SolvedCard::resizeEvent(QResizeEvent *)
{
    place();
}

void SolvedCard::paintEvent(QPaintEvent *)
{
    const QRect body = m_body->geometry();
    if (body.isEmpty())
        return;
    const double radius = CardBody::cornerRadius(ui::themeOf(this));
    // The blurred picture is kept between paints and made again only for a new size or corner
    // radius, so sliding, which changes just the position, does not blur on each step.
    if (m_shadow.isNull() || m_shadowSize != body.size() || m_shadowRadius != radius) {
        const int margin = 2 * shadowBlur;
        QImage shadow(
            body.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        QPainter shape(&shadow);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.setPen(Qt::NoPen);
        shape.setBrush(QColor(0, 0, 0, int(std::lround(0.18 * 255))));
        shape.drawRoundedRect(QRectF(margin, margin, body.width(), body.height()), radius, radius);
        shape.end();
        m_shadow = blurred(shadow, shadowBlur);
        m_shadowSize = body.size();
        m_shadowRadius = radius;
    }
    QPainter painter(this);
    const QPointF margin(2 * shadowBlur, 2 * shadowBlur);
    // Takes off the margin built into the picture, then drops it by the shadow's offset: for a
    // body at (12, 100) it is drawn at (-48, 50). The body is a child widget, so it paints over
    // the middle.
    painter.drawImage(QPointF(body.topLeft()) + shadowOffset - margin, m_shadow);
}

void SolvedCard::place()
{
    const int w = bodyWidth(width());
    const int h = bodyHeight(width());
    const int x = (width() - w) / 2;
    // Offset 0 rests the body roomBelow above the bottom edge, and a positive offset pushes it
    // down.
    const int y = height() - roomBelow - h + int(std::lround(m_offset));
    m_body->setGeometry(x, y, w, h);
    update(); // the shadow around the card moves with it
}

void GrowingPiece::setScale(double scale, const std::optional<ui::Curve> &curve)
{
    // Goes up even when the scale is applied at once below, which ends an animation under way, so
    // the last call wins.
    const int run = ++m_run;
    if (!curve || scale == m_scale) {
        m_scale = scale;
        update();
        return;
    }
    const double from = m_scale;
    QPointer<GrowingPiece> self(this);
    ui::animate(this, *curve, [self, run, from, scale](double t) {
        if (!self || self->m_run != run)
            return;
        self->m_scale = from + (scale - from) * t;
        self->update();
    });
}

// Scales the painting about the centre and leaves the geometry alone, so neighbours in a layout do
// not shift. At 0.5 in a piece 100 wide, the left edge is drawn at 25 and the right at 75. It
// affects only what is drawn after the call.
void GrowingPiece::applyScale(QPainter &painter) const
{
    if (m_scale == 1)
        return;
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
}

IconLine::IconLine(const QString &symbol, const QString &text, QColor ui::Palette::*ink,
    QColor ui::Palette::*fill, QWidget *parent)
    : GrowingPiece(parent)
    , m_symbol(symbol)
    , m_text(text)
    , m_ink(ink)
    , m_fill(fill)
{
    setAccessibleName(text);
}

void IconLine::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize IconLine::sizeHint() const
{
    const ui::Theme &theme = ui::themeOf(this);
    const QFontMetricsF metrics(theme.uiFont(13, QFont::DemiBold));
    double width = metrics.horizontalAdvance(m_text);
    if (!m_symbol.isEmpty())
        width += 13 * theme.textScale + 6;
    double height = metrics.height();
    // m_fill is null for a line without a capsule. With one, 12 is added at each end and 5 above
    // and below.
    if (m_fill) {
        width += 24;
        height += 10;
    }
    return { int(std::ceil(width)) + 2, int(std::ceil(height)) };
}

void IconLine::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    applyScale(painter);
    const QRectF area = QRectF(rect());
    if (m_fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.*m_fill);
        const double radius = theme.isPixel() ? 2 : area.height() / 2;
        painter.drawRoundedRect(area, radius, radius);
    }
    const QFont font = theme.uiFont(13, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double symbolSize = 13 * theme.textScale;
    const double content
        = metrics.horizontalAdvance(m_text) + (m_symbol.isEmpty() ? 0 : symbolSize + 6);
    double x = area.center().x() - content / 2;
    const QColor ink = theme.palette.*m_ink;
    if (!m_symbol.isEmpty()) {
        ui::Symbols::paint(
            painter, QRectF(x, area.top(), symbolSize, area.height()), m_symbol, ink, symbolSize);
        x += symbolSize + 6;
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x, area.top(), area.right() - x, area.height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

ClockLine::ClockLine(const QString &text, double size, QWidget *parent)
    : GrowingPiece(parent)
    , m_text(text)
    , m_size(size)
{
    setAccessibleName(text);
}

QSize ClockLine::sizeHint() const
{
    const QFont font = ui::themeOf(this).clockFont(m_size, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    return { int(std::ceil(ui::TabularText::width(font, m_text))) + 4,
        int(std::ceil(metrics.ascent() + metrics.descent())) };
}

void ClockLine::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    applyScale(painter);
    painter.setFont(theme.clockFont(m_size, QFont::DemiBold));
    painter.setPen(theme.palette.ink);
    ui::TabularText::draw(painter, QRectF(rect()), Qt::AlignCenter, m_text);
}

StatsRow::StatsRow(int mistakes, int hints, QWidget *parent)
    : QWidget(parent)
    , m_mistakes(mistakes)
    , m_hints(hints)
    , m_hardest(hardestText(std::nullopt))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatsRow::setHardest(const QString &text)
{
    m_hardest = text;
    update();
}

QSize StatsRow::sizeHint() const
{
    const ui::Theme &theme = ui::themeOf(this);
    const double value = QFontMetricsF(theme.uiFont(17, QFont::DemiBold)).height();
    const double caption = QFontMetricsF(theme.uiFont(12, QFont::Medium)).height();
    return { 300, int(std::ceil(12 + value + 3 + caption + 12)) };
}

void StatsRow::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor panel = theme.palette.background;
    panel.setAlphaF(0.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panel);
    const double radius = theme.isPixel() ? 2 : 16;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);

    const QString values[3] = { QString::number(m_mistakes), QString::number(m_hints), m_hardest };
    const QString captions[3]
        = { mistakesCaption(m_mistakes), hintsCaption(m_hints), QStringLiteral("Hardest step") };
    const QFont captionFont = theme.uiFont(12, QFont::Medium);
    const double captionHeight = QFontMetricsF(captionFont).height();
    // Three cells and two gaps of 0.5 fill the width: at 301 each cell is 100 wide and they start
    // at 0, 100.5 and 201.
    const double cell = (width() - 1.0) / 3;
    for (int i = 0; i < 3; ++i) {
        const QRectF area(i * (cell + 0.5) + 6, 12, cell - 12, height() - 24);
        // One line that shrinks to as little as 0.6 of its size to fit.
        QFont valueFont = theme.uiFont(17, QFont::DemiBold);
        const double natural = QFontMetricsF(valueFont).horizontalAdvance(values[i]);
        // In 80 of room a value 100 wide shrinks to 0.8. One 200 wide would need 0.4, stops at 0.6
        // and is still 120 wide, so elidedText() cuts it below. The test against 0 keeps an empty
        // value in a very narrow row from dividing by zero.
        if (natural > area.width() && natural > 0)
            valueFont.setPointSizeF(valueFont.pointSizeF() * std::max(0.6, area.width() / natural));
        // Measured in the unshrunk font, so the captions of the three cells stay on one line even
        // where a value shrank.
        const double valueHeight = QFontMetricsF(theme.uiFont(17, QFont::DemiBold)).height();
        painter.setFont(valueFont);
        painter.setPen(theme.palette.ink);
        painter.drawText(QRectF(area.left(), area.top(), area.width(), valueHeight),
            Qt::AlignCenter,
            QFontMetricsF(valueFont).elidedText(values[i], Qt::ElideRight, area.width()));
        painter.setFont(captionFont);
        painter.setPen(theme.palette.inkSoft);
        painter.drawText(
            QRectF(area.left(), area.top() + valueHeight + 3, area.width(), captionHeight),
            Qt::AlignCenter, captions[i]);
        if (i < 2) {
            const double x = (i + 1) * (cell + 0.5) - 0.25;
            ui::fillHairline(
                painter, QRectF(x, height() / 2.0 - 15, 0.5, 30), theme.palette.hairline);
        }
    }
}

SpacedHeading::SpacedHeading(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Hides QWidget::font() within the class, so that the size hint and the painting share one font,
// letter spacing included.
QFont SpacedHeading::font() const
{
    QFont font = ui::themeOf(this).uiFont(12, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

QSize SpacedHeading::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return { int(std::ceil(metrics.horizontalAdvance(m_text))) + 2,
        int(std::ceil(metrics.height())) };
}

void SpacedHeading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(ui::themeOf(this).palette.inkSoft);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

namespace {

// The picture of a tile on its way in; progress 0 → 1 (a spring overshoots a little).
class TileGhost : public QWidget
{
public:
    TileGhost(QPixmap picture, QWidget *parent)
        : QWidget(parent)
        , m_picture(std::move(picture))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(std::clamp(m_progress, 0.0, 1.0));
        const QPointF centre = QRectF(rect()).center();
        // Progress 0 gives 0.6 of the size turned by -14 degrees, 0.5 gives 0.8 and -7, and 1 the
        // picture as it is. An overshoot to 1.1 comes through as 1.04 and +1.4 degrees, while the
        // clamped opacity stays at 1.
        const double scale = 0.6 + 0.4 * m_progress;
        painter.translate(centre);
        painter.rotate(-14 * (1 - m_progress));
        painter.scale(scale, scale);
        painter.translate(-centre);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    double m_progress = 0;
};

} // namespace

// Swaps the tile for a moving picture of itself: draws it into a pixmap, makes it transparent,
// animates a ghost in the same parent and brings the tile back at the end. The tile must already
// have its final place and size, since the ghost's geometry is taken once and does not follow it.
void enterTile(QWidget *tile, const ui::Curve &curve)
{
    QWidget *parent = tile->parentWidget();
    if (!parent || tile->size().isEmpty()) {
        setOpacity(tile, 1);
        return;
    }
    // Drawn at full opacity for the picture; nothing is painted in between. The picture is
    // drawn into transparent pixels with the tile's own pieces only: a grab would bring along
    // a background wherever the sticker's shadow effect renders.
    const int margin = tile->width() / 4; // room around the tile for its turned corners
    const double ratio = tile->devicePixelRatioF();
    // An 80 by 80 tile gets a margin of 20, so 120 by 120, or 240 by 240 pixels at a ratio of 2.
    QPixmap padded(((QSizeF(tile->size()) + QSizeF(2, 2) * margin) * ratio).toSize());
    padded.setDevicePixelRatio(ratio);
    padded.fill(Qt::transparent);
    setOpacity(tile, 1);
    tile->render(&padded, QPoint(margin, margin), QRegion(), QWidget::DrawChildren);
    setOpacity(tile, 0);
    auto *ghost = new TileGhost(padded, parent);
    // Grown by the same margin as the picture, so the drawn tile lies exactly over the real one
    // when progress reaches 1.
    ghost->setGeometry(tile->geometry().adjusted(-margin, -margin, margin, margin));
    ghost->show();
    ghost->raise();
    QPointer<TileGhost> guard(ghost);
    QPointer<QWidget> tileGuard(tile);
    QVariantAnimation *run = ui::animate(ghost, curve, [guard](double t) {
        if (guard)
            guard->setProgress(t);
    });
    // After the last step of the curve (connected after it).
    QObject::connect(run, &QVariantAnimation::finished, ghost, [ghost, tileGuard] {
        if (tileGuard)
            setOpacity(tileGuard, 1);
        ghost->deleteLater();
    });
}

SymbolBadge::SymbolBadge(const QString &symbol, double diameter, double symbolSize, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
{
    // Fixed and square, so a layout cannot stretch the circle; a fraction is cut off, 24.9 to 24.
    setFixedSize(int(diameter), int(diameter));
}

void SymbolBadge::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette.accent);
    painter.drawEllipse(QRectF(rect()));
    ui::Symbols::paint(painter, QRectF(rect()), m_symbol, theme.palette.accentInk, m_symbolSize);
}

} // namespace screens::play
