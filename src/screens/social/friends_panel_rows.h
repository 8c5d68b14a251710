#pragma once

#include "online/remote_profile.h"
#include "ui/kit/press_button.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace me {
class AvatarImageCache;
class AvatarView;
} // namespace me
namespace online {
class Account;
}
namespace ui {
class Card;
class ThemedLabel;
} // namespace ui

namespace social {

// One player of a people section: the avatar, the name and its subtitle on one button that opens
// the player's card, then the trailing element the section gives (its buttons or marks), and a
// hairline below unless the player is the last of the section's list.
class PersonRow : public QWidget
{
    Q_OBJECT
public:
    // separator: a hairline below (every row but a section's last); the row owns trailing.
    // account and cache outlive the row.
    PersonRow(const online::RemoteProfile &player, bool separator, QWidget *trailing,
        const online::Account &account, me::AvatarImageCache &cache, QWidget *parent = nullptr);

    QString username() const { return m_player.username; }
    // What the row shows of the player.
    const online::RemoteProfile &player() const { return m_player; }
    ui::PressButton *playerButton() const { return m_button; }
    me::AvatarView *avatar() const { return m_avatar; }
    ui::ThemedLabel *nameLabel() const { return m_name; }
    // Null when the player has no subtitle.
    ui::ThemedLabel *subtitleLabel() const { return m_subtitle; }
    QWidget *trailing() const { return m_trailing; }
    bool hasSeparator() const { return m_hasSeparator; }
    void setSeparator(bool separator);

Q_SIGNALS:
    // The player button was pressed.
    void opened(const QString &username);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    online::RemoteProfile m_player;
    ui::PressButton *m_button;
    me::AvatarView *m_avatar;
    ui::ThemedLabel *m_name;
    ui::ThemedLabel *m_subtitle = nullptr;
    QWidget *m_trailing;
    bool m_hasSeparator;
};

// A titled list of players: the section label above a card holding the rows without spacing.
class PeopleSection : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of the rows.
    PeopleSection(const QString &title, const QList<PersonRow *> &rows, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    const QList<PersonRow *> &rows() const { return m_rows; }
    PersonRow *row(const QString &username) const;
    // Shows rows in this order (taking the new ones); rows no longer listed are deleted.
    void setRows(const QList<PersonRow *> &rows);

private:
    QString m_title;
    QList<PersonRow *> m_rows;
    ui::Card *m_card;
};

// The round "xmark" button that declines a friend request.
class DeclineButton : public ui::PressButton
{
    Q_OBJECT
public:
    explicit DeclineButton(QWidget *parent = nullptr);
};

// The end of a friend's row: the flame with their streak (from one day on), then the chevron.
class FriendMarks : public QWidget
{
    Q_OBJECT
public:
    explicit FriendMarks(const online::RemoteProfile &player, QWidget *parent = nullptr);

    // Null without a streak.
    ui::ThemedLabel *streakLabel() const { return m_streak; }

private:
    ui::ThemedLabel *m_streak = nullptr;
};

} // namespace social
