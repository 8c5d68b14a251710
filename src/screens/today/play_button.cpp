/*
 * Sizes and draws one control in two forms: a pressable capsule with a play icon, or a plain
 * checkmark label once the puzzle is solved. A new status enters through the constructor or
 * setStatus, and applyStatus then adjusts input, focus, cursor, accessible name and size to it.
 * The painter callback tests the state at each paint, so the form can change without installing
 * another callback.
 */
#include "screens/today/play_button.h"

#include "screens/today/today_texts.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace today {

namespace {

// The padding, icon size and spacing of the capsule enter both sizeHint and paintCapsule. If the
// two stopped agreeing, a button at its hinted size would shrink its text or leave spare room.
constexpr double capsulePadding = 18;
constexpr double playIconSize = 12;
constexpr double iconSpacing = 6;
constexpr double capsuleMinHeight = 44;
constexpr double labelPadding = 10;

} // namespace

PlayButton::PlayButton(const game::PuzzleStatus &status, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.94, core::Haptics::Event::press), parent)
    , m_status(status)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        if (isSolvedLabel())
            paintLabel(painter, rect, theme);
        else
            paintCapsule(painter, rect, theme);
    });
    applyStatus();
}

void PlayButton::setStatus(const game::PuzzleStatus &status)
{
    if (status == m_status)
        return;
    m_status = status;
    applyStatus();
}

QString PlayButton::text() const
{
    return playButtonText(m_status);
}

void PlayButton::applyStatus()
{
    const bool label = isSolvedLabel();
    // Each property is set for both forms, so a button that leaves the solved state takes clicks
    // and focus again.
    setAttribute(Qt::WA_TransparentForMouseEvents, label);
    setFocusPolicy(label ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(label ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setAccessibleName(text());
    // Both the form and the text's length affect sizeHint, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize PlayButton::sizeHint() const
{
    const ui::Theme &theme = ui::themeOf(this);
    if (isSolvedLabel()) {
        const QFontMetricsF metrics(theme.uiFont(15, QFont::DemiBold));
        const double width = 15 + iconSpacing + metrics.horizontalAdvance(text());
        return QSize(int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * labelPadding)));
    }
    const QFontMetricsF metrics(theme.uiFont(16, QFont::DemiBold));
    const double width
        = 2 * capsulePadding + playIconSize + iconSpacing + metrics.horizontalAdvance(text());
    // Rounding up keeps a fractional text width from being cut. The height stays at 44 until the
    // font is taller than 36.
    return QSize(int(std::ceil(width)),
        int(std::ceil(std::max(capsuleMinHeight, metrics.height() + 8))));
}

void PlayButton::paintLabel(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    const QFont font = theme.uiFont(15, QFont::DemiBold);
    const QColor color = theme.palette.accent;
    const QRectF icon(rect.left(), rect.center().y() - 8, 16, 16);
    ui::Symbols::paint(painter, icon, u"checkmark", color, 15);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect.adjusted(icon.width() + iconSpacing, 0, 0, 0),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}

void PlayButton::paintCapsule(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    const double height = std::min(rect.height(), std::max(capsuleMinHeight, rect.height()));
    const QRectF capsule(rect.left(), rect.center().y() - height / 2, rect.width(), height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette.accent);
    painter.drawRoundedRect(capsule, height / 2, height / 2);

    // The text keeps to one line and may shrink to 0.7 of its size to fit.
    QFont font = theme.uiFont(16, QFont::DemiBold);
    // A capsule 120 wide leaves 120 - 36 - 12 - 6 = 66 for the text. A text of 80 is scaled by 66
    // / 80 = 0.825; one of 110 would need 0.6 and stops at 0.7, and textWidth is then capped at
    // 66. Testing natural above 0 also rules out a division by zero for an empty text.
    const double room = capsule.width() - 2 * capsulePadding - playIconSize - iconSpacing;
    const double natural = QFontMetricsF(font).horizontalAdvance(text());
    if (natural > room && natural > 0)
        font.setPointSizeF(font.pointSizeF() * std::max(0.7, room / natural));
    const double textWidth = std::min(room, QFontMetricsF(font).horizontalAdvance(text()));
    // Icon and text are centred as one unit. With a text of 50 in that 120-wide capsule the row is
    // 68 wide and starts 26 from the left edge.
    const double rowWidth = playIconSize + iconSpacing + textWidth;
    const double left = capsule.center().x() - rowWidth / 2;
    const QColor ink = theme.palette.accentInk;
    ui::Symbols::paint(painter, QRectF(left, capsule.center().y() - playIconSize / 2, playIconSize, playIconSize),
        u"play.fill", ink, playIconSize);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(left + playIconSize + iconSpacing, capsule.top(), textWidth + 1,
                         capsule.height()),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace today
