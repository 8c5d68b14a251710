/*
 * Builds the rows of the friends lists and the cards that stack them. A row puts the avatar and
 * texts inside one wide button and the caller's trailing widget beside it, so pressing a trailing
 * control doesn't also open the player. The section owns the order of its rows and can take a new
 * set while keeping those that stay, which lets search results change without rebuilding every
 * row. The decline button and the friend marks serve as trailing widgets.
 */
#include "screens/social/friends_panel_rows.h"

#include "screens/me/avatar_view.h"
#include "screens/social/friends_panel_rules.h"

#include "online/shown_text.h"
#include "ui/controls.h"
#include "ui/hairline.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace social {

namespace {

using ui::TextStyle;

constexpr double avatarSize = 42;
// The separator starts below the name column: the row's inset, the avatar and the spacing.
constexpr double separatorIndent = 12 + avatarSize + 12;

} // namespace

PersonRow::PersonRow(const online::RemoteProfile &player, bool separator, QWidget *trailing,
    const online::Account &account, me::AvatarImageCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
    , m_button(new ui::PressButton(ui::PressStyle::press(0.98, core::Haptics::Event::press)))
    , m_avatar(new me::AvatarView(player.look(), avatarSize, account, cache))
    , m_name(new ui::ThemedLabel(
          online::shownServiceText(player.username), TextStyle::ui(16, QFont::DemiBold)))
    , m_trailing(trailing)
    , m_hasSeparator(separator)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_avatar->setUsername(player.username);
    m_button->setAccessibleName(m_name->text());
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *label = new QHBoxLayout(m_button);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(12);
    label->addWidget(m_avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_name);
    // Without a subtitle no label is made, so the name stands alone and centers against the
    // avatar.
    if (const std::optional<QString> subtitle = personSubtitle(player)) {
        m_subtitle = new ui::ThemedLabel(
            *subtitle, TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft));
        texts->addWidget(m_subtitle);
    }
    // This makes the name and subtitle children of m_button. The loop below reaches only parts
    // already under the button, so it has to come after this.
    label->addLayout(texts);
    label->addStretch(1);
    label->addSpacing(4);
    // The whole label takes the press, empty space included.
    for (QWidget *part : m_button->findChildren<QWidget *>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *row = new QHBoxLayout(this);
    // A row with a separator is one pixel taller at the bottom, which gives the line room and
    // keeps the content's own spacing at 10.
    row->setContentsMargins(12, 10, 12, m_hasSeparator ? 11 : 10);
    row->setSpacing(12);
    row->addWidget(m_button, 1);
    row->addWidget(trailing);
    connect(m_button, &QAbstractButton::clicked, this, [this] { Q_EMIT opened(username()); });
}

// Lets a kept row gain or lose its line when its place in the list changes, for example when the
// last result gets another one below it. The margin has to match what the constructor chose.
void PersonRow::setSeparator(bool separator)
{
    if (separator == m_hasSeparator)
        return;
    m_hasSeparator = separator;
    QMargins margins = layout()->contentsMargins();
    margins.setBottom(separator ? 11 : 10);
    layout()->setContentsMargins(margins);
    update();
}

// The line begins at 12 + 42 + 12 = 66 and runs to the right edge, so a row 360 wide draws 294 of
// it, in the lowest half pixel.
void PersonRow::paintEvent(QPaintEvent *)
{
    if (!m_hasSeparator)
        return;
    QPainter painter(this);
    ui::fillHairline(painter,
        QRectF(separatorIndent, height() - 0.5, width() - separatorIndent, 0.5),
        ui::themeOf(this).palette.hairline);
}

PeopleSection::PeopleSection(const QString &title, const QList<PersonRow *> &rows, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_rows(rows)
    , m_card(new ui::Card(2))
{
    setAccessibleName(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new ui::SectionLabel(title));
    m_card->contentLayout()->setAlignment(Qt::Alignment());
    m_card->contentLayout()->setSpacing(0);
    for (PersonRow *row : rows)
        m_card->contentLayout()->addWidget(row);
    layout->addWidget(m_card);
}

// Every row leaves the layout first, since a kept row may have moved. Going from A, B, C to C, A
// hides and deletes B, then adds C and A in that order. New rows get their parent from addWidget.
void PeopleSection::setRows(const QList<PersonRow *> &rows)
{
    QVBoxLayout *stack = m_card->contentLayout();
    for (PersonRow *row : std::as_const(m_rows)) {
        stack->removeWidget(row);
        if (!rows.contains(row)) {
            row->hide();
            // Deleted later, as a handler of one of the row's own buttons may still be running.
            row->deleteLater();
        }
    }
    m_rows = rows;
    for (PersonRow *row : rows)
        stack->addWidget(row);
}

// Gives the first match, or null if no row has that name; the panel uses it to find rows it can
// keep.
PersonRow *PeopleSection::row(const QString &username) const
{
    for (PersonRow *row : m_rows)
        if (row->username() == username)
            return row;
    return nullptr;
}

DeclineButton::DeclineButton(QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.9), parent)
{
    setAccessibleName(QStringLiteral("Decline"));
    setPreferredSize(QSize(32, 32));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The colors come from the theme handed in at each paint, so none is stored here that could go
    // stale.
    setPainter([](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.surfaceHigh);
        painter.drawEllipse(rect);
        ui::Symbols::paint(painter, rect, u"xmark", theme.palette.inkSoft, 13);
    });
}

FriendMarks::FriendMarks(const online::RemoteProfile &player, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Needs both stats and a streak of at least 1: a streak of 5 shows the flame and "5" before
    // the chevron, while 0 or missing stats leave the chevron alone.
    if (player.stats && player.stats->streak >= 1) {
        auto *streak = new QHBoxLayout;
        streak->setSpacing(3);
        streak->addWidget(
            new ui::SymbolView(QStringLiteral("flame.fill"), 14, &ui::Palette::accent));
        m_streak = new ui::ThemedLabel(QString::number(player.stats->streak),
            TextStyle::clock(14, QFont::DemiBold, &ui::Palette::accent));
        streak->addWidget(m_streak);
        row->addLayout(streak);
    }
    row->addWidget(new ui::SymbolView(QStringLiteral("chevron.right"), 12, &ui::Palette::inkFaint));
}

} // namespace social
