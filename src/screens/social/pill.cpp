/*
 * Measures and paints a pill-shaped button. The painter set in the constructor leads to paintPill,
 * and sizeHint measures the title with the same font and kind, so a change to the font or the
 * insets must suit both.
 */
#include "screens/social/pill.h"

#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace social {

namespace {

constexpr double verticalInset = 7;

double horizontalInset(PillButton::Kind kind)
{
    return kind == PillButton::Kind::primary ? 14 : 12;
}

} // namespace

PillButton::PillButton(const QString &title, Kind kind, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.94), parent)
    , m_title(title)
    , m_kind(kind)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A fixed policy has layouts keep the button at sizeHint, the room the title was measured for.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        paintPill(painter, rect, theme);
    });
}

QFont PillButton::font(const ui::Theme &theme) const
{
    return theme.uiFont(m_kind == Kind::primary ? 14 : 13, QFont::DemiBold);
}

QSize PillButton::sizeHint() const
{
    const QFontMetricsF metrics(font(ui::themeOf(this)));
    // Rounded up so that no fraction is cut off the title: a primary one 40.2 wide needs 68.2 and
    // gets 69.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_title) + 2 * horizontalInset(m_kind))),
        int(std::ceil(metrics.height() + 2 * verticalInset)));
}

void PillButton::paintPill(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    const bool primary = m_kind == Kind::primary;
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(primary ? theme.palette.accent : theme.palette.surfaceHigh);
    // Half the height makes the ends full half-circles.
    const double radius = rect.height() / 2;
    painter.drawRoundedRect(rect, radius, radius);
    painter.setFont(font(theme));
    painter.setPen(primary ? theme.palette.accentInk : theme.palette.inkSoft);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, m_title);
}

} // namespace social
