#pragma once

#include "core/profile_look.h"
#include "core/sticker.h"
#include "ui/kit/themed_label.h"
#include "ui/theme.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace online {
class Account;
}

namespace me {

class AvatarImageCache;
class AvatarView;
class ProfileChip;

// The profile card: avatar, name, title, bio and an optional subtitle, the showcase stickers and
// up to two chips (edit the profile, copy the username), centred on the player's banner. What
// the card does is handed back through its two actions, except copying the handle: the chip puts
// the username on the clipboard and reads "Copied" for 1.6 s.
class ProfileHeader : public QWidget
{
    Q_OBJECT
public:
    struct Content
    {
        core::ProfileLook look;
        QString name; // shown as it stands
        std::optional<QString> username; // lets the avatar fetch an uploaded photo
        std::optional<QByteArray>
            localAvatarData; // the avatar's photo bytes, when the caller has them
        bool photoComing = false; // a new photo is on its way: its place shows it coming
        std::optional<QString> subtitle;
        std::optional<QString> copyableHandle; // the username the copy chip offers
        std::function<void()> onEdit; // the edit chip exists only with it
        std::function<void(const core::Sticker &)> onSelectSticker;
    };

    // Runs action once after ms milliseconds unless context is gone first. Tests pass their own
    // clock's; the default is a Qt timer.
    using Schedule = std::function<void(int ms, QObject *context, std::function<void()> action)>;

    // account and cache outlive the card.
    ProfileHeader(Content content, const online::Account &account, AvatarImageCache &cache,
        QWidget *parent = nullptr, Schedule schedule = {});
    ~ProfileHeader() override;

    const Content &content() const { return m_content; }
    // Shows other content; the avatar keeps its fetched photo while the address stays the same,
    // and only the rows whose content changed are built again.
    void setContent(Content content);

    // Puts the handle (without a leading "@") on the clipboard and shows "Copied" until 1.6 s
    // after this call. Each call starts its own timer; none is cancelled.
    void copyHandle(const QString &handle);
    bool isCopied() const { return m_copied; }
    static constexpr int copiedMs = 1600;

    // The title line's text (the title's name in capitals), absent when there is none.
    static std::optional<QString> titleText(const core::ProfileLook &look);
    // "Copy username ann".
    static QString copyAccessibleName(const QString &handle);
    static double cornerRadius(const ui::Theme &theme) { return theme.isPixel() ? 4 : 28; }
    static double borderWidth(const ui::Theme &theme) { return theme.isPixel() ? 2 : 0.5; }

    AvatarView *avatar() const { return m_avatar; }
    ui::ThemedLabel *nameLabel() const { return m_name; }
    ui::ThemedLabel *titleLabel() const { return m_title; }
    ui::ThemedLabel *bioLabel() const { return m_bio; }
    ui::ThemedLabel *subtitleLabel() const { return m_subtitle; }
    // Null when the look has no showcase.
    QWidget *showcaseRow() const { return m_showcase; }
    QList<QAbstractButton *> showcaseCells() const;
    // Null without either chip.
    QWidget *actionRow() const { return m_actions; }
    QAbstractButton *editChip() const;
    QAbstractButton *copyChip() const;
    // The copy chip's text: "@ann", or "Copied".
    QString copyChipText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    void syncAvatar();
    // Puts fresh (or nothing) in the column where part stood.
    void setPart(QPointer<QWidget> &part, QWidget *fresh);
    QWidget *showcasePart();
    QWidget *actionsPart();
    QWidget *buildTexts();
    QWidget *buildShowcase();
    QWidget *buildActions();
    void setCopied(bool copied);

    Content m_content;
    Schedule m_schedule;
    QVBoxLayout *m_layout;
    AvatarView *m_avatar;
    QPointer<QWidget> m_texts;
    QPointer<ui::ThemedLabel> m_name;
    QPointer<ui::ThemedLabel> m_title;
    QPointer<ui::ThemedLabel> m_bio;
    QPointer<ui::ThemedLabel> m_subtitle;
    QPointer<QWidget> m_showcase;
    QPointer<QWidget> m_actions;
    QPointer<ProfileChip> m_edit;
    QPointer<ProfileChip> m_copy;
    bool m_copied = false;
};

} // namespace me
