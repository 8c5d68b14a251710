/*
 * Lays out and paints an accomplishment row without child widgets. The constructor and setValue()
 * derive the progress from the value, and geometry() places the parts from that progress, a width
 * and the theme. Both heightForWidth() and paintEvent() go through geometry(), so the height asked
 * of the layout matches what is drawn. A change to the progress or the fonts must therefore be
 * followed by updateGeometry(), or the row keeps a height meant for the old text.
 */
#include "screens/me/accomplishment_row.h"

#include "screens/me/progress_bar.h"
#include "screens/me/themed_part.h"
#include "ui/press_style.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace me {

namespace {

constexpr double paddingY = 7;
constexpr double medal = 44;
constexpr double spacing = 14;
constexpr double chevronSize = 11;
constexpr double lineSpacing = 5;
constexpr double pipWidth = 14, pipHeight = 5, pipSpacing = 4;
constexpr double barHeight = 4;

struct RowFonts
{
    QFont name, detail, progress;
};

RowFonts fonts(const ui::Theme &theme)
{
    return { theme.uiFont(15, QFont::DemiBold), theme.uiFont(12, QFont::Medium),
        theme.clockFont(12, QFont::Medium) };
}

} // namespace

// Where everything of one row lies, for a width.
struct AccomplishmentRow::Geometry
{
    RowFonts fonts;
    double height = 0;
    QRectF medal, chevron;
    QRectF name, pips, detail, progressText, bar;
};

AccomplishmentRow::AccomplishmentRow(const game::Accomplishment &accomplishment,
    std::optional<int> value, Action onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_accomplishment(accomplishment)
    , m_value(value)
    , m_progress(AccomplishmentProgress::of(accomplishment, value))
    , m_onTap(std::move(onTap))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("accomplishment.") + accomplishment.id);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The member is tested because the parameter has been moved from. Without an action the row
    // takes no focus and lets mouse events through to the widget beneath.
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        ui::applyPressStyle(this, ui::PressStyle::press(0.98, core::Haptics::Event::tick));
        connect(this, &QAbstractButton::clicked, this, [this] { m_onTap(); });
    } else {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    updateAccessibility();
}

void AccomplishmentRow::setValue(std::optional<int> value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_progress = AccomplishmentProgress::of(m_accomplishment, value);
    updateAccessibility();
    // A new detail sentence may wrap to a different number of lines, and completing the last tier
    // removes the bar, so the height can change with the value.
    updateGeometry();
    update();
}

// The texts are painted, not held in child labels, so a screen reader gets them from here. Call it
// after m_progress is updated, since it reads nothing else but the name.
void AccomplishmentRow::updateAccessibility()
{
    const AccomplishmentProgress &now = m_progress;
    QString name = m_accomplishment.name + QStringLiteral(", ") + now.detail;
    if (now.progressText)
        name += QStringLiteral(", ") + *now.progressText;
    setAccessibleName(name);
    setAccessibleDescription(
        QStringLiteral("Tier ") + QString::number(now.tier) + QStringLiteral(" of 3"));
}

AccomplishmentRow::Geometry AccomplishmentRow::geometry(double width, const ui::Theme &theme) const
{
    Geometry g;
    g.fonts = fonts(theme);
    const QFontMetricsF nameMetrics(g.fonts.name), detailMetrics(g.fonts.detail),
        progressMetrics(g.fonts.progress);

    double right = width;
    if (m_onTap) {
        g.chevron = QRectF(width - chevronSize, 0, chevronSize, chevronSize);
        right = g.chevron.left() - spacing;
    }
    // The text column lies between the medal and the chevron. At width 360 it starts at 58 and
    // ends at 335 with a chevron, 277 wide, or at 360 without one, 302 wide. A width too small for
    // both sides gives an empty column instead of a negative one.
    const double left = medal + spacing;
    const double column = std::max(0.0, right - left);

    // Title line: the name, then the pips at the trailing edge.
    const double pipsWidth = 3 * pipWidth + 2 * pipSpacing;
    const double nameHeight = nameMetrics.height();
    g.name = QRectF(left, 0, std::max(0.0, column - pipsWidth - 6), nameHeight);
    g.pips = QRectF(right - pipsWidth, (nameHeight - pipHeight) / 2, pipsWidth, pipHeight);

    // Detail line: the sentence on up to two lines, the progress text after it.
    double detailWidth = column;
    if (m_progress.progressText) {
        const double textWidth = ui::TabularText::width(g.fonts.progress, *m_progress.progressText);
        // Keeps 16 free between the sentence and the progress text. The progress text's top is set
        // later, once the height of the wrapped sentence is known.
        detailWidth = std::max(0.0, column - textWidth - 6 - 4 - 6);
        g.progressText = QRectF(right - textWidth, 0, textWidth, progressMetrics.height());
    }
    const QRectF wrapped = detailMetrics.boundingRect(
        QRectF(0, 0, detailWidth, 1e6), Qt::TextWordWrap, m_progress.detail);
    const double lineHeight = detailMetrics.lineSpacing();
    // Rounding absorbs the small difference between text height and line spacing: with a spacing
    // of 15, a height of 14 is one line and 30 is two. A third line is not given room, and an
    // empty sentence still takes one.
    const int lines = std::clamp(int(std::lround(wrapped.height() / lineHeight)), 1, 2);
    const double detailHeight = lines == 1 ? detailMetrics.height() : lines * lineHeight;
    const double detailTop = nameHeight + lineSpacing;
    g.detail = QRectF(left, detailTop, detailWidth, detailHeight);
    if (m_progress.progressText)
        g.progressText.moveTop(detailTop + (detailHeight - g.progressText.height()) / 2);

    double columnHeight = detailTop + detailHeight;
    if (!m_progress.complete) {
        g.bar = QRectF(left, columnHeight + lineSpacing, column, barHeight);
        columnHeight = g.bar.bottom();
    }

    // Everything sits on the row's middle line.
    const double inner = std::max(medal, columnHeight);
    g.height = std::ceil(inner + 2 * paddingY);
    const double columnShift = paddingY + (inner - columnHeight) / 2;
    // The column was laid out from zero, so its parts move down together. An absent progress text
    // or bar moves too, harmlessly, as paintEvent() skips it.
    for (QRectF *rect : { &g.name, &g.pips, &g.detail, &g.progressText, &g.bar })
        rect->translate(0, columnShift);
    g.medal = QRectF(0, paddingY + (inner - medal) / 2, medal, medal);
    g.chevron.moveTop(paddingY + (inner - chevronSize) / 2);
    return g;
}

int AccomplishmentRow::heightForWidth(int width) const
{
    // The height is already rounded up, so the conversion to int cuts nothing off.
    return int(geometry(width, ui::themeOf(this)).height);
}

QSize AccomplishmentRow::sizeHint() const
{
    return QSize(360, heightForWidth(360));
}

QSize AccomplishmentRow::minimumSizeHint() const
{
    return QSize(200, heightForWidth(200));
}

bool AccomplishmentRow::event(QEvent *event)
{
    // The layout must ask for the height again when the fonts behind it may have changed; the
    // event still goes on to the button.
    if (changesMeasure(event))
        updateGeometry();
    return QAbstractButton::event(event);
}

void AccomplishmentRow::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    const ui::Palette &palette = theme.palette;
    const Geometry g = geometry(width(), theme);
    const bool reached = m_progress.tier >= 1;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QColor disc = palette.accent;
    disc.setAlphaF(0.16f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(reached ? disc : palette.background);
    painter.drawEllipse(g.medal);
    ui::Symbols::paint(
        painter, g.medal, m_accomplishment.symbol, reached ? palette.accent : palette.inkFaint, 18);

    painter.setFont(g.fonts.name);
    painter.setPen(palette.ink);
    painter.drawText(g.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(g.fonts.name)
            .elidedText(m_accomplishment.name, Qt::ElideRight, g.name.width()));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(isPipLit(i, m_progress.tier) ? medalColor(i) : palette.hairline);
        const QRectF pip(
            g.pips.left() + i * (pipWidth + pipSpacing), g.pips.top(), pipWidth, pipHeight);
        painter.drawRoundedRect(pip, pipHeight / 2, pipHeight / 2);
    }

    painter.setFont(g.fonts.detail);
    painter.setPen(m_progress.complete ? palette.accent : palette.inkSoft);
    // The clip keeps a sentence longer than two lines off the title and the bar. It has to be
    // undone before the progress text, which lies outside the clipped rectangle and would
    // otherwise vanish.
    painter.save();
    painter.setClipRect(g.detail.adjusted(0, 0, 0, 1));
    painter.drawText(
        g.detail, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_progress.detail);
    painter.restore();
    if (m_progress.progressText) {
        painter.setFont(g.fonts.progress);
        painter.setPen(palette.inkSoft);
        ui::TabularText::draw(
            painter, g.progressText, Qt::AlignRight | Qt::AlignVCenter, *m_progress.progressText);
    }
    if (!m_progress.complete)
        paintProgressBar(painter, g.bar, m_progress.fraction, theme);
    if (m_onTap)
        ui::Symbols::paint(painter, g.chevron, u"chevron.right", palette.inkFaint, chevronSize);
}

} // namespace me
