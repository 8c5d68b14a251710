/*
 * Paints one leaderboard entry as a single pressable row: rank, avatar, name with an optional
 * title, and time with its result line. The constructor prepares the texts once, and paintRow then
 * divides the width on every repaint, measuring the result first because the name takes what is
 * left. An avatar that can change is a live child widget, while a still one is a picture painted
 * from the shared pixmap cache. The rank column is adjustable: neededRankWidth reports what this
 * row wants and setRankWidth fixes what it uses, so rows given the same width line up.
 */
#include "screens/social/leaderboard_row.h"

#include "screens/me/avatar_view.h"
#include "screens/social/leaderboard_rules.h"

#include "core/sticker.h"
#include "online/shown_text.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace social {

namespace {

constexpr double insetX = 10;
constexpr double insetY = 9;
constexpr double spacing = 12;
constexpr double minimumRankWidth = 28;
constexpr double avatarSize = 38;
constexpr double minimumGap = 8;

// Scales the alpha the colour already has instead of replacing it: at 0.18 an opaque colour ends
// at 0.18, a half transparent one at 0.09.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Whether an avatar looks the same every time it is drawn: no photo, no turning film. Such
// avatars are drawn once and shared, since a live sticker blurs its shadow on every repaint.
bool isStill(const core::ProfileLook &look)
{
    // A photo must stay with the live view: the key of the shared pictures holds no image version,
    // so two players' photos would collide there.
    if (look.avatarImageVersion)
        return false;
    // A look whose sticker is not in the catalogue counts as still too.
    const std::optional<core::Sticker> sticker = core::StickerCatalog::sticker(look.avatarSticker);
    return !sticker || sticker->rarity != core::Sticker::Rarity::holo;
}

double lineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

} // namespace

// account and cache are held by reference and used again while painting, so both must outlive the
// row.
LeaderboardRow::LeaderboardRow(const online::LeaderboardEntry &entry, bool isMe,
    const online::Account &account, me::AvatarImageCache &cache, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.98, core::Haptics::Event::press), parent)
    , m_entry(entry)
    , m_isMe(isMe)
    , m_name(online::shownServiceText(entry.username))
    , m_time(timeText(entry.seconds))
    , m_title(core::TitleCatalog::name(entry.title).value_or(QString()))
    , m_look(entry.avatar.look())
    , m_account(account)
    , m_cache(cache)
{
    // Without a live view m_avatar stays null, and every later use checks it to choose between
    // moving the child and painting the picture.
    if (!isStill(m_look)) {
        m_avatar = new me::AvatarView(m_look, avatarSize, account, cache, this);
        m_avatar->setUsername(entry.username);
        // Lets a press on the avatar reach the row beneath, so the whole row acts as one button.
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setAccessibleName(QStringLiteral("%1, %2, %3").arg(m_name, m_time, resultLine()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        paintRow(painter, rect, theme);
    });
}

QString LeaderboardRow::resultLine() const
{
    return m_entry.mistakes != 0 ? mistakesText(m_entry.mistakes) : QStringLiteral("clean");
}

// Rounded up to whole pixels and never below the minimum: a text 30.2 wide asks for 31, one 9 wide
// for 28.
double LeaderboardRow::neededRankWidth() const
{
    const double text = ui::TabularText::width(
        ui::themeOf(this).clockFont(14, QFont::DemiBold), placeText(m_entry.rank));
    return std::max(minimumRankWidth, std::ceil(text));
}

// Clamps again, so a caller passing 0 still leaves room for the medal disc, which is 28 across.
// The live avatar has to be moved by hand, while the painted parts follow with the repaint.
void LeaderboardRow::setRankWidth(double width)
{
    m_rankWidth = std::max(minimumRankWidth, width);
    if (m_avatar)
        placeAvatar();
    update();
}

// Must agree with the slot paintRow gives a still avatar. With a rank width of 28 the left edge is
// 10 + 28 + 12 = 50, and in a row 56 high the top is (56 - 38) / 2 = 9.
void LeaderboardRow::placeAvatar()
{
    const double left = insetX + m_rankWidth + spacing;
    m_avatar->setGeometry(
        int(left), int((height() - avatarSize) / 2), int(avatarSize), int(avatarSize));
}

// The tallest of avatar, name block and result block sets the height: when the avatar's 38 wins,
// the row is 38 + 2 * 9 = 56 high. The name is measured in bold for every row, so the own row asks
// for the same height as the others.
QSize LeaderboardRow::sizeHint() const
{
    const ui::Theme &theme = ui::themeOf(this);
    double name = lineHeight(theme.uiFont(16, QFont::Bold));
    if (!m_title.isEmpty())
        name += 2 + lineHeight(theme.uiFont(11, QFont::Medium));
    const double result
        = lineHeight(theme.clockFont(16, QFont::DemiBold)) + 2 + lineHeight(theme.uiFont(10));
    const double content = std::max({ avatarSize, name, result });
    return QSize(320, int(std::ceil(content + 2 * insetY)));
}

QSize LeaderboardRow::minimumSizeHint() const
{
    return QSize(240, sizeHint().height());
}

void LeaderboardRow::resizeEvent(QResizeEvent *event)
{
    ui::PressButton::resizeEvent(event);
    if (m_avatar)
        placeAvatar();
}

// In a row 320 wide with a rank width of 28 and a result 50 wide, the result spans 260 to 310 and
// the name 100 to 252, which leaves the minimum gap of 8. The painter's state is not saved between
// parts, so each part sets the pen, brush and font it needs.
void LeaderboardRow::paintRow(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    // The tint of the own row goes down first, so that everything else lies over it.
    if (m_isMe) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(theme.palette.accent, 0.09));
        painter.drawRoundedRect(rect, 12, 12);
    }
    const QRectF inner = rect.adjusted(insetX, insetY, -insetX, -insetY);
    paintRank(painter, QRectF(inner.left(), inner.top(), m_rankWidth, inner.height()), theme);
    if (!m_avatar)
        paintStillAvatar(painter,
            QRectF(inner.left() + m_rankWidth + spacing, rect.center().y() - avatarSize / 2,
                avatarSize, avatarSize));
    const double resultRight = inner.right();
    const double resultW = resultWidth(theme);
    paintResult(
        painter, QRectF(resultRight - resultW, inner.top(), resultW, inner.height()), theme);
    // The avatar's width is counted whether it is a child widget or painted, so names start at the
    // same place in both cases.
    const double nameLeft = inner.left() + m_rankWidth + spacing + avatarSize + spacing;
    const double nameRight = resultRight - resultW - minimumGap;
    paintName(painter,
        QRectF(nameLeft, inner.top(), std::max(0.0, nameRight - nameLeft), inner.height()), theme);
}

void LeaderboardRow::paintStillAvatar(QPainter &painter, const QRectF &rect) const
{
    const double ratio = devicePixelRatioF();
    // The key must name everything that changes the picture. The pixel ratio is part of it, so a
    // screen with another scale gets its own sharp copy; the size is left out because it is
    // constant.
    const QString key = QStringLiteral("leaderboard-avatar:%1:%2:%3:%4")
                            .arg(m_look.avatarSticker, m_look.avatarColor.rawValue(),
                                m_look.avatarFrame.rawValue())
                            .arg(ratio);
    QPixmap picture;
    // The cache may drop a picture at any time; a miss only means drawing it again.
    if (!QPixmapCache::find(key, &picture)) {
        me::AvatarView view(m_look, avatarSize, m_account, m_cache);
        view.resize(view.sizeHint());
        // Sized in device pixels: a view of 38 by 38 at ratio 2 needs 76 by 76. The ratio is set
        // before rendering so that the view's logical coordinates fill the whole pixmap.
        picture = QPixmap((QSizeF(view.size()) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        // A new pixmap starts with undefined contents, so it is cleared before anything is drawn
        // on it.
        picture.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise fill the
        // corners around the avatar.
        view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        QPixmapCache::insert(key, picture);
    }
    // Centred by its logical size, so a view that asks for more than the slot spills over evenly
    // on all sides.
    const QSizeF size = picture.deviceIndependentSize();
    painter.drawPixmap(
        QPointF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2),
        picture);
}

void LeaderboardRow::paintRank(QPainter &painter, const QRectF &slot, const ui::Theme &theme) const
{
    const QString rank = placeText(m_entry.rank);
    const std::optional<QColor> medal = medalColor(m_entry.rank);
    if (medal) {
        const QRectF disc(slot.center() - QPointF(14, 14), QSizeF(28, 28));
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(*medal, 0.18));
        painter.drawEllipse(disc);
        painter.setFont(theme.clockFont(14, QFont::Bold));
        painter.setPen(*medal);
        ui::TabularText::draw(painter, disc, Qt::AlignCenter, rank);
        return;
    }
    // Ranks past the medals are plain numbers; a place that is no real one is a dash.
    painter.setFont(theme.clockFont(14, QFont::DemiBold));
    painter.setPen(theme.palette.inkSoft);
    ui::TabularText::draw(painter, slot, Qt::AlignCenter, rank);
}

void LeaderboardRow::paintName(QPainter &painter, const QRectF &block, const ui::Theme &theme) const
{
    const QFont nameFont = theme.uiFont(16, m_isMe ? QFont::Bold : QFont::DemiBold);
    const QFont titleFont = theme.uiFont(11, QFont::Medium);
    const QFont badgeFont = theme.uiFont(10, QFont::Bold);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF badgeMetrics(badgeFont);
    // The 12 is padding, 6 on each side of the text.
    const double badgeWidth
        = m_isMe ? badgeMetrics.horizontalAdvance(QStringLiteral("you")) + 12 : 0;
    const double height
        = nameMetrics.height() + (m_title.isEmpty() ? 0 : 2 + QFontMetricsF(titleFont).height());
    const double top = block.top() + (block.height() - height) / 2;

    // Room for the badge and its gap of 6 is taken off before the name is shortened, so a long
    // name cannot push the badge out. In a block 152 wide with a badge of 30, the name gets 116.
    const double nameRoom = std::max(0.0, block.width() - (m_isMe ? badgeWidth + 6 : 0));
    const QString name = nameMetrics.elidedText(m_name, Qt::ElideRight, nameRoom);
    const double nameWidth = nameMetrics.horizontalAdvance(name);
    painter.setFont(nameFont);
    painter.setPen(theme.palette.ink);
    painter.drawText(QRectF(block.left(), top, nameRoom, nameMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, name);
    // Placed after the width of the shortened name, not at the end of its room, so the badge
    // follows directly behind a short name.
    if (m_isMe) {
        const double badgeHeight = badgeMetrics.height() + 4;
        const QRectF badge(block.left() + nameWidth + 6,
            top + (nameMetrics.height() - badgeHeight) / 2, badgeWidth, badgeHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.accent);
        painter.drawRoundedRect(badge, badgeHeight / 2, badgeHeight / 2);
        painter.setFont(badgeFont);
        painter.setPen(theme.palette.accentInk);
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("you"));
    }
    if (!m_title.isEmpty()) {
        const QFontMetricsF titleMetrics(titleFont);
        painter.setFont(titleFont);
        painter.setPen(theme.palette.inkSoft);
        painter.drawText(QRectF(block.left(), top + nameMetrics.height() + 2, block.width(),
                             titleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(m_title, Qt::ElideRight, block.width()));
    }
}

// The 9 + 3 is the sparkle and its gap and must match paintResult. A time 44.3 wide over a clean
// line of 9 + 3 + 25 = 37 gives 45.
double LeaderboardRow::resultWidth(const ui::Theme &theme) const
{
    const double time = ui::TabularText::width(theme.clockFont(16, QFont::DemiBold), m_time);
    const QFontMetricsF small(theme.uiFont(10, QFont::Medium));
    const double line = m_entry.mistakes != 0
        ? small.horizontalAdvance(resultLine())
        : 9 + 3 + small.horizontalAdvance(QStringLiteral("clean"));
    return std::ceil(std::max(time, line));
}

void LeaderboardRow::paintResult(
    QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    const QFont timeFont = theme.clockFont(16, QFont::DemiBold);
    const QFont smallFont = theme.uiFont(10, QFont::Medium);
    const double timeHeight = lineHeight(timeFont);
    const double smallHeight = lineHeight(smallFont);
    // Time, a gap of 2 and the small line are centred as one block.
    const double top = rect.top() + (rect.height() - timeHeight - 2 - smallHeight) / 2;
    painter.setFont(timeFont);
    painter.setPen(theme.palette.ink);
    ui::TabularText::draw(painter, QRectF(rect.left(), top, rect.width(), timeHeight),
        Qt::AlignRight | Qt::AlignVCenter, m_time);
    const QRectF line(rect.left(), top + timeHeight + 2, rect.width(), smallHeight);
    painter.setFont(smallFont);
    if (m_entry.mistakes != 0) {
        painter.setPen(theme.palette.inkSoft);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, resultLine());
        return;
    }
    painter.setPen(theme.palette.inkFaint);
    const QString clean = QStringLiteral("clean");
    const double textWidth = QFontMetricsF(smallFont).horizontalAdvance(clean);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, clean);
    // Set from the right edge leftwards, since the text is right aligned: with the edge at 310 and
    // a text 25 wide, the sparkle spans 273 to 282 and the text starts at 285.
    const QRectF sparkles(line.right() - textWidth - 3 - 9, line.center().y() - 4.5, 9, 9);
    ui::Symbols::paint(painter, sparkles, u"sparkles", theme.palette.inkFaint, 9);
}

} // namespace social
