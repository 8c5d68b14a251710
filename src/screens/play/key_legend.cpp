/*
 * Draws the list of shortcuts straight onto one widget, without child widgets. metrics() measures
 * the fonts and rows for a theme, and both sizeHint() and paintEvent() go through it, so the space
 * asked for and the drawing agree. The measurements are not kept between calls, so there is no
 * cache to reset when the theme changes.
 */
#include "screens/play/key_legend.h"

#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace screens::play {

namespace {

constexpr double columnSpacing = 12;
constexpr double rowSpacing = 8;
constexpr double badgePadX = 6;
constexpr double badgePadY = 2;
constexpr double badgeMinWidth = 24;

double badgeWidth(const QFontMetricsF &metrics, const QString &key)
{
    // The padding takes 12, so a key narrower than 12 gets the minimum width of 24.
    return std::max(badgeMinWidth, metrics.horizontalAdvance(key) + 2 * badgePadX);
}

} // namespace

const QList<KeyLegend::Row> &KeyLegend::rows()
{
    // Ctrl stands in for the Command key of other desktops.
    static const QList<Row> rows {
        { QStringLiteral("1–9"), QStringLiteral("Digit") },
        { QStringLiteral("⇧ 1–9"), QStringLiteral("Note") },
        { QStringLiteral("Tab"), QStringLiteral("Next empty cell") },
        { QStringLiteral("N"), QStringLiteral("Notes mode") },
        { QStringLiteral("H"), QStringLiteral("Hint") },
        { QStringLiteral("Ctrl+Z"), QStringLiteral("Undo") },
        { QStringLiteral("Space"), QStringLiteral("Pause") },
    };
    return rows;
}

KeyLegend::KeyLegend(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Keyboard shortcuts"));
    // The fixed height holds the layout to sizeHint(); the width may grow, while minimumSizeHint()
    // stops it from shrinking below the text.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

KeyLegend::Metrics KeyLegend::metrics(const ui::Theme &theme)
{
    Metrics m;
    m.keyFont = theme.uiFont(11, QFont::DemiBold);
    m.actionFont = theme.uiFont(12, QFont::Medium);
    const QFontMetricsF keyMetrics(m.keyFont);
    const QFontMetricsF actionMetrics(m.actionFont);
    double actionWidth = 0;
    for (const Row &row : rows()) {
        // Each badge is as wide as its own key, but the actions line up in one column, so the
        // widest badge decides where that column starts.
        m.keyColumn = std::max(m.keyColumn, badgeWidth(keyMetrics, row.key));
        actionWidth = std::max(actionWidth, actionMetrics.horizontalAdvance(row.action));
    }
    m.badgeHeight = keyMetrics.height() + 2 * badgePadY;
    m.rowHeight = std::max(m.badgeHeight, actionMetrics.height());
    m.width = m.keyColumn + columnSpacing + actionWidth;
    // Spacing falls only between rows: seven rows have six gaps, 48 in all.
    m.height = rows().size() * m.rowHeight + (rows().size() - 1) * rowSpacing;
    return m;
}

QSize KeyLegend::sizeHint() const
{
    const Metrics m = metrics(ui::themeOf(this));
    return { int(std::ceil(m.width)), int(std::ceil(m.height)) };
}

void KeyLegend::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    const Metrics m = metrics(theme);
    const QFontMetricsF keyMetrics(m.keyFont);
    const double radius = theme.isPixel() ? 1 : 5;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double y = 0;
    for (const Row &row : rows()) {
        // The half-pixel inset and the size reduced by 1 keep the whole 1-wide outline within the
        // badge's area, since a pen is centred on its path.
        const QRectF badge(0.5, y + (m.rowHeight - m.badgeHeight) / 2 + 0.5,
            badgeWidth(keyMetrics, row.key) - 1, m.badgeHeight - 1);
        painter.setPen(QPen(theme.palette.hairline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(badge, radius, radius);
        painter.setFont(m.keyFont);
        painter.setPen(theme.palette.inkSoft);
        painter.drawText(badge, Qt::AlignCenter, row.key);

        const QRectF action(m.keyColumn + columnSpacing, y, width(), m.rowHeight);
        painter.setFont(m.actionFont);
        painter.setPen(theme.palette.inkFaint);
        painter.drawText(action, Qt::AlignLeft | Qt::AlignVCenter, row.action);
        y += m.rowHeight + rowSpacing;
    }
}

} // namespace screens::play
