#pragma once

#include "online/social_records.h"
#include "ui/kit/press_button.h"

namespace online {
class Account;
}
namespace me {
class AvatarImageCache;
class AvatarView;
} // namespace me

namespace social {

// One entry of a daily board as a button: the rank (on a medal disc for the first three), the
// player's avatar, name and title, then the time over the mistakes ("2 mistakes") or the clean
// mark. The player's own row is washed in the accent, its name bold with a "you" badge. The row
// keeps no state; the board decides what a tap does.
class LeaderboardRow : public ui::PressButton
{
    Q_OBJECT
public:
    // account and cache outlive the row (they fetch the player's uploaded photo).
    LeaderboardRow(const online::LeaderboardEntry &entry, bool isMe, const online::Account &account,
        me::AvatarImageCache &cache, QWidget *parent = nullptr);

    const online::LeaderboardEntry &entry() const { return m_entry; }
    // The username as drawn: cleaned of controls and direction marks, on one line.
    const QString &shownName() const { return m_name; }
    bool isMe() const { return m_isMe; }
    // The live avatar for a photo or a moving holographic film; null while the row draws a
    // still avatar from its shared picture.
    me::AvatarView *avatar() const { return m_avatar; }
    // The title's display name; empty when the entry has none the catalogue knows.
    QString titleName() const { return m_title; }
    // "2 mistakes", or "clean" for none; empty for a count that is no real one.
    QString resultLine() const;
    // The width the rank needs (28 points at least); the board gives all its rows the widest.
    double neededRankWidth() const;
    void setRankWidth(double width);
    double rankWidth() const { return m_rankWidth; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeAvatar();
    void paintRow(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;
    void paintStillAvatar(QPainter &painter, const QRectF &rect) const;
    void paintRank(QPainter &painter, const QRectF &slot, const ui::Theme &theme) const;
    void paintName(QPainter &painter, const QRectF &block, const ui::Theme &theme) const;
    // Draws the result block flush right in rect.
    void paintResult(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;
    double resultWidth(const ui::Theme &theme) const;

    online::LeaderboardEntry m_entry;
    bool m_isMe;
    QString m_name; // the username as drawn
    QString m_time;
    QString m_title;
    core::ProfileLook m_look; // the avatar's, worked out once from the entry
    const online::Account &m_account;
    me::AvatarImageCache &m_cache;
    me::AvatarView *m_avatar = nullptr;
    double m_rankWidth = 28;
};

} // namespace social
