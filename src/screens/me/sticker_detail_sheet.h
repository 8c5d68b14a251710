#pragma once

#include "core/profile_look.h"
#include "core/sticker.h"
#include "ui/kit/sheet.h"
#include "ui/palette.h"
#include "ui/sticker_view.h"

#include <QColor>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

namespace core {
class ProfileStore;
}
namespace online {
class Account;
}
namespace ui {
class PressButton;
class ThemedLabel;
struct Theme;
} // namespace ui

namespace me {

// What the detail sheet of a sticker shows, from the local profile.
struct StickerDetailState
{
    bool owned = false; // by the local player; always with allowEquip false (another's showcase)
    QString title; // the name, or "Locked"
    QString badge; // "COMMON", "RARE" or "HOLO"
    QString status; // the unlock date line, the foil line, or empty
    bool statusInAccent = false; // the date line; the foil line is faint
    bool showsActions = false; // owned and equipping allowed
    bool isCurrentAvatar = false; // the look's sticker while no photo is the avatar
    bool inShowcase = false;
    double height = 320; // of the sheet, points

    bool operator==(const StickerDetailState &) const = default;

    // motion: what turns the film of the large sticker; the foil line of an owned holo sticker
    // names it, and there is none when nothing does.
    static StickerDetailState of(const core::Sticker &sticker, const core::ProfileStore &profile,
        bool allowEquip, ui::FilmMotion motion, const QLocale &locale = QLocale());
};

// The badge colour of a rarity: inkSoft, accent, or the holo violet.
QColor rarityColor(core::Sticker::Rarity rarity, const ui::Palette &palette);
// The showcase after toggling id: removed when present; else appended, the oldest dropped first
// when three or more are held.
QStringList toggledShowcase(QStringList showcase, const QString &id);

// Sends the look after the avatar action: signed in, deletes the service's photo first when it
// holds one, then sends the look. Every failure is dropped; signed out, nothing is sent.
QCoro::Task<> syncAvatarChoice(online::Account &account, core::ProfileLook look);
// Sends the look (nothing while signed out); every failure is dropped.
QCoro::Task<> syncLook(online::Account &account, core::ProfileLook look);
// How many of those syncs are still running.
int lookSyncsRunning();

// One sticker large, with its name, rarity, how it is earned and when it was unlocked. For a
// sticker the player owns, with equipping allowed, it offers to make it the avatar (in place of
// any photo) and to put it in or take it out of the showcase; both change the local profile at
// once and send the look in the background. Follows the profile store.
class StickerDetailSheet : public QWidget
{
    Q_OBJECT
public:
    // profile and account outlive the sheet and every sync it starts.
    StickerDetailSheet(const core::Sticker &sticker, core::ProfileStore &profile,
        online::Account &account, bool allowEquip, QWidget *parent = nullptr);

    const core::Sticker &sticker() const { return m_sticker; }
    const StickerDetailState &state() const { return m_state; }

    // The two actions, as their buttons run them.
    void useAsAvatar();
    void toggleShowcase();

    ui::PressButton *avatarButton() const { return m_avatar; }
    ui::PressButton *showcaseButton() const { return m_showcase; }
    ui::ThemedLabel *titleLabel() const { return m_title; }
    ui::ThemedLabel *statusLabel() const { return m_status; }
    // The avatar button's and the showcase button's texts as shown now.
    QString avatarButtonText() const;
    QString showcaseButtonText() const;

    static ui::SheetOptions sheetOptions(const StickerDetailState &state);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Takes the state from the profile and shows it.
    void refresh();

    core::Sticker m_sticker;
    core::ProfileStore &m_profile;
    online::Account &m_account;
    bool m_allowEquip;
    StickerDetailState m_state;
    ui::StickerView *m_art;
    ui::ThemedLabel *m_title;
    QWidget *m_badge;
    ui::ThemedLabel *m_status;
    QWidget *m_actions;
    ui::PressButton *m_avatar;
    ui::PressButton *m_showcase;
};

// Shows the detail sheet of a sticker over host's window.
ui::Sheet *presentStickerDetail(QWidget *host, const core::Sticker &sticker,
    core::ProfileStore &profile, online::Account &account, bool allowEquip);

} // namespace me
