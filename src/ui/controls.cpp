/*
 * Paints cards, headings and the themed page, and builds the settings row from a switch and
 * labels. Painting and size hints ask themeOf() anew each time, so a hint and its paint must use
 * the same font and text to agree. What outlives a paint relies on the theme change event: a card
 * then updates its shadow, and the page drops cached pictures of the old look. The settings row
 * leaves its on or off state to the switch and passes changes on.
 */
#include "ui/controls.h"

#include "core/haptics.h"
#include "ui/drop_shadow.h"
#include "ui/kit/switch.h"
#include "ui/kit/themed_label.h"
#include "ui/pixel_font.h"
#include "ui/textures.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace ui {

namespace {

// Measuring and painting both use this font, since the extra 1.2 per letter widens the text that
// sizeHint() must make room for.
QFont sectionFont(const Theme &theme)
{
    QFont font = theme.uiFont(12, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

constexpr double sectionPixel = 1.6;

} // namespace

Card::Card(double padding, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    const int margin = int(std::lround(padding));
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyTheme();
}

double Card::cornerRadius(const Theme &theme)
{
    return theme.isPixel() ? 4 : theme.cornerRadius + 8;
}

double Card::borderWidth(const Theme &theme)
{
    return theme.isPixel() ? 2 : 0.5;
}

double Card::shadowOpacity(const Theme &theme)
{
    return theme.tone == Tone::light && !theme.isPixel() ? 0.04 : 0;
}

bool Card::event(QEvent *event)
{
    // paintEvent() does not touch the shadow, so these events bring it up to date. Repeated calls
    // do not pile up shadows, as applyCardShadow() reuses one it finds.
    if (event->type() == ThemeScope::themeChangeEvent() || event->type() == QEvent::ParentChange
        || event->type() == QEvent::Show)
        applyTheme();
    return QWidget::event(event);
}

void Card::applyTheme()
{
    applyCardShadow(*this);
}

void applyCardShadow(QWidget &widget)
{
    const double opacity = Card::shadowOpacity(themeOf(&widget));
    ShadowUnder *shadow = ShadowUnder::of(widget);
    // The exact comparison works because shadowOpacity() returns a literal 0 for looks without a
    // shadow. Deleting does nothing when there was none.
    if (opacity == 0) {
        delete shadow;
        return;
    }
    // Qt's blur radius spans about twice the shadow's radius of 12.
    const ShadowLook look { 24, QPointF(0, 4), QColor(0, 0, 0, int(std::lround(opacity * 255))) };
    if (shadow) {
        shadow->setLook(look);
        return;
    }
    // The callback holds widget by reference, so the shadow must not outlive it. It asks for the
    // corner radius when it draws, which lets a new theme's radius through without a new shadow.
    // The pointer is not kept here; the next call looks it up with ShadowUnder::of().
    new ShadowUnder(widget, look,
        [&widget](QPainter &painter, const QSizeF &size, double ratio, const ShadowLook &now) {
            paintRoundedShadow(painter, size, Card::cornerRadius(themeOf(&widget)), now, ratio);
        });
}

// Leaves its pen, brush and antialiasing set on the painter, so a caller that goes on drawing must
// save and restore around it.
void paintCardShape(QPainter &painter, const QRectF &rect, const Theme &theme)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Card::cornerRadius(theme);
    const double border = Card::borderWidth(theme);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, theme.palette.surface);
    // The border lies inside the edge.
    const QRectF inner = rect.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    // A pen straddles its line, so the line moves in by half the border and its radius shrinks as
    // much. In the pixel style a border of 2 and a radius of 4 give an inset of 1 and a radius of
    // 3.
    painter.setPen(QPen(theme.palette.hairline, border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, radius - border / 2, radius - border / 2);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCardShape(painter, QRectF(rect()), themeOf(this));
}

SectionLabel::SectionLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SectionLabel::sizeHint() const
{
    const Theme &theme = themeOf(this);
    const QString upper = m_text.toUpper();
    // The 2 extra points are shared out above and below the text by the centring in paintEvent().
    if (theme.isPixel())
        return { int(std::ceil(PixelFont::width(upper) * sectionPixel)),
            int(std::ceil(PixelFont::height * sectionPixel)) + 2 };
    const QFontMetricsF metrics(sectionFont(theme));
    return { int(std::ceil(metrics.horizontalAdvance(upper))), int(std::ceil(metrics.height())) };
}

void SectionLabel::paintEvent(QPaintEvent *)
{
    const Theme &theme = themeOf(this);
    QPainter painter(this);
    const QString upper = m_text.toUpper();
    if (theme.isPixel()) {
        const double top = (height() - PixelFont::height * sectionPixel) / 2;
        PixelFont::draw(painter, upper, QPointF(0, top), sectionPixel, theme.palette.inkSoft);
        return;
    }
    painter.setFont(sectionFont(theme));
    painter.setPen(theme.palette.inkSoft);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, upper);
}

ThemedTitle::ThemedTitle(const QString &text, double size, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_size(size)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ThemedTitle::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout must be told as well as the painting.
    updateGeometry();
    update();
}

double ThemedTitle::pixelSize(double size)
{
    // A size of 22 gives round(2.44) = 2 and 24 gives 3. Below 4.5 the result is 0, which leaves
    // pixel text without any size.
    return std::round(size / 9);
}

QSize ThemedTitle::sizeHint() const
{
    const Theme &theme = themeOf(this);
    if (theme.isPixel()) {
        const double pixel = pixelSize(m_size);
        return { int(std::ceil(PixelFont::width(m_text.toUpper()) * pixel)),
            int(std::ceil(PixelFont::height * pixel)) + 4 };
    }
    const QFontMetricsF metrics(theme.titleFont(m_size));
    return { int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())) };
}

void ThemedTitle::paintEvent(QPaintEvent *)
{
    const Theme &theme = themeOf(this);
    QPainter painter(this);
    if (theme.isPixel()) {
        const double pixel = pixelSize(m_size);
        // The pixel size is whole, so a whole top keeps the blocks' edges on whole points.
        const double top = std::round((height() - PixelFont::height * pixel) / 2);
        PixelFont::draw(painter, m_text.toUpper(), QPointF(0, top), pixel, theme.palette.ink);
        return;
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(theme.titleFont(m_size));
    painter.setPen(theme.palette.ink);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

ThemedBackground::ThemedBackground(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the area before a paint, so PagePainter::paint() must cover the whole
    // size for every texture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPixmap PagePainter::grain(const QSizeF &size, double ratio, const Theme &theme)
{
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(theme.isDark())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio);
    // One picture is kept; a change of darkness, size or ratio replaces it.
    if (key == m_cacheKey)
        return m_cache;
    // At ratio 2 a page of 400 by 300 points gets 800 by 600 pixels, and the ratio set on the
    // pixmap makes it draw at 400 by 300 again.
    QPixmap pixmap((size * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaperGrain::make(size, theme.isDark()).paint(painter);
    painter.end();
    m_cache = pixmap;
    m_cacheKey = key;
    return m_cache;
}

void PagePainter::paint(QPainter &painter, const QSizeF &size, double ratio, const Theme &theme)
{
    switch (theme.texture) {
    case Texture::none:
        painter.fillRect(QRectF(QPointF(0, 0), size), theme.palette.background);
        break;
    case Texture::paper:
        painter.fillRect(QRectF(QPointF(0, 0), size), theme.palette.background);
        painter.drawPixmap(0, 0, grain(size, ratio, theme));
        break;
    case Texture::graph:
        m_graph.paint(painter, size, theme.palette.background, graphLine(theme));
        break;
    }
}

// paint() and keepOnlyFor() must pass the same line colour for the same theme, so both take it
// from here. A hairline alpha of 0.2 becomes 0.09.
QColor PagePainter::graphLine(const Theme &theme)
{
    QColor line = theme.palette.hairline;
    line.setAlphaF(line.alphaF() * 0.45f);
    return line;
}

void PagePainter::keepOnlyFor(const Theme &theme)
{
    // The grain depends on the darkness alone, and its key starts with it.
    if (theme.texture != Texture::paper
        || !m_cacheKey.startsWith(QStringLiteral("%1|").arg(theme.isDark()))) {
        m_cache = {};
        m_cacheKey.clear();
    }
    if (theme.texture == Texture::graph)
        m_graph.keepOnlyFor(theme.palette.background, graphLine(theme));
    else
        m_graph.keepOnlyFor({}, {});
}

bool ThemedBackground::event(QEvent *event)
{
    if (event->type() == ThemeScope::themeChangeEvent())
        m_page.keepOnlyFor(themeOf(this));
    return QWidget::event(event);
}

void ThemedBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_page.paint(painter, QSizeF(size()), devicePixelRatioF(), themeOf(this));
}

SettingToggle::SettingToggle(
    const QString &title, const std::optional<QString> &detail, bool on, QWidget *parent)
    : QWidget(parent)
    , m_switch(new Switch(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ThemedLabel(title, TextStyle::ui(16), this));
    // An empty string still makes a label; only an absent detail leaves m_detail null.
    if (detail) {
        m_detail
            = new ThemedLabel(*detail, TextStyle::ui(13, QFont::Normal, &Palette::inkSoft), this);
        m_detail->setWordWrap(true);
        texts->addWidget(m_detail);
    }
    row->addLayout(texts, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // Set before the connection below, so the starting state neither plays the haptic nor emits
    // toggled().
    m_switch->setChecked(on);
    m_switch->setAccessibleName(title);
    connect(m_switch, &Switch::toggled, this, [this](bool value) {
        core::Haptics::shared().play(core::Haptics::Event::toggle);
        Q_EMIT toggled(value);
    });
}

bool SettingToggle::isOn() const
{
    return m_switch->isChecked();
}

void SettingToggle::setOn(bool on)
{
    m_switch->setChecked(on);
}

} // namespace ui
