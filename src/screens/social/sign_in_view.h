#pragma once

#include "screens/social/social_rules.h"
#include "screens/social/submit_sheet.h"

#include "ui/kit/sheet.h"

#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace core {
class ProfileStore;
}
namespace game {
class SudokuStore;
}
namespace me {
class AvatarImageCache;
class AvatarView;
} // namespace me
namespace online {
class Account;
}
namespace ui {
class PressButton;
class SegmentedControl;
class SymbolView;
class ThemedLabel;
} // namespace ui

namespace social {

// The sheet that creates an account or signs in to one: a username and a password, checked as
// they are typed in create mode. A successful request brings the look of this device and the
// account's together, lets the store synchronise, and closes the sheet, sent as a SubmitSheet:
// only the request's own failure shows.
class SignInView : public SubmitSheet
{
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QUrl &)>;

    // account, profile, store and cache outlive the sheet (the application's shared objects).
    SignInView(online::Account &account, core::ProfileStore &profile, game::SudokuStore &store,
        me::AvatarImageCache &cache, QWidget *parent = nullptr);
    // The same over the shared avatar image cache.
    SignInView(online::Account &account, core::ProfileStore &profile, game::SudokuStore &store,
        QWidget *parent = nullptr);

    static ui::SheetOptions sheetOptions();

    const SignInForm &form() const { return m_form; }
    bool isCreating() const { return m_form.creating; }
    void setCreating(bool creating);
    bool canSubmit() const override { return m_form.canSubmit(); }
    bool isPasswordRevealed() const { return m_revealed; }
    void setPasswordRevealed(bool revealed);

    // Where the site's links open; the desktop's browser by default.
    void setLinkOpener(LinkOpener opener);

    // The parts, for the window's keyboard and for tests.
    SheetBar *bar() const { return m_bar; }
    ui::SegmentedControl *modePicker() const { return m_mode; }
    ThemedLineEdit *usernameField() const { return m_username; }
    ThemedLineEdit *passwordField() const { return m_password; }
    ui::SymbolView *checkmark() const { return m_check; }
    ui::PressButton *revealButton() const { return m_reveal; }
    ui::ThemedLabel *validationLabel() const { return m_validation; }
    CapsuleButton *submitButton() const { return actionButton(); }
    ui::ThemedLabel *footnote() const { return m_footnote; }
    ui::PressButton *privacyLink() const { return m_privacy; }
    ui::PressButton *termsLink() const { return m_terms; }
    me::AvatarView *avatar() const { return m_avatar; }

protected:
    void showEvent(QShowEvent *event) override;
    QCoro::Task<> request() override;
    void refresh() override;

private:
    QWidget *buildCredentials();
    QWidget *buildFooter();

    online::Account &m_account;
    core::ProfileStore &m_profile;
    game::SudokuStore &m_store;
    SignInForm m_form;
    bool m_revealed = false;
    LinkOpener m_openLink;

    SheetBar *m_bar;
    me::AvatarView *m_avatar;
    ui::SegmentedControl *m_mode;
    ThemedLineEdit *m_username = nullptr;
    ThemedLineEdit *m_password = nullptr;
    ui::SymbolView *m_check = nullptr;
    ui::PressButton *m_reveal = nullptr;
    ui::ThemedLabel *m_validation;
    ui::ThemedLabel *m_footnote = nullptr;
    ui::PressButton *m_privacy = nullptr;
    ui::PressButton *m_terms = nullptr;
};

} // namespace social
