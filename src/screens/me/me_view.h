#pragma once

#include "core/sticker.h"
#include "screens/me/account_section.h"
#include "ui/kit/confirmation_dialog.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QScrollArea;

namespace game {
class SudokuStore;
}
namespace online {
class Account;
}
namespace ui {
class ConfirmationDialog;
class NavigationStack;
class PullToRefresh;
class Sheet;
class Spinner;
} // namespace ui

namespace me {

class AccomplishmentsSection;
class AvatarImageCache;
class ProfileHeader;
class SelectionSheet;
class StickerBookView;
class StickersSection;
class TrophyGrid;

// What the Me screen works with. The store, the account and the avatar cache outlive the screen.
struct MeContext
{
    game::SudokuStore &store; // its profile store is the player's profile
    online::Account &account;
    AvatarImageCache &avatars;
    // Re-reads today's day and publishes the widget snapshot; the first step of a refresh.
    std::function<void()> refreshDay {};
    // The product's web site, an https address.
    QUrl site = SitePages::defaultSite();
    // Opens an address in the desktop's browser; null for the desktop's own handler.
    std::function<void(const QUrl &)> openUrl {};

    // The sheets of other screens, each shown over host's window and closed by the player or by
    // itself. A sheet without its presenter is not offered: its row or chip is left out.
    using Present = std::function<ui::Sheet *(QWidget *host)>;
    Present presentProfileEditor {};
    Present presentSignIn {};
    Present presentBlockedAccounts {};
    std::function<ui::Sheet *(QWidget *host, AccountAction action)> presentAccountAction {};
};

// The Me tab: one scrolling column of the player's profile card, accomplishments, stickers, daily
// streak, personal bests, trophies and account rows, with its own navigation stack for the
// sticker book. It presents the tab's sheets (one at a time) and the sign-out confirmation; a
// pull of the wheel past the top of the page, F5 and Ctrl+R refresh it. It keeps only what it
// presents; the data lives in the store, the profile store and the account, and every part follows
// them.
class MeView : public QWidget
{
    Q_OBJECT
public:
    explicit MeView(MeContext context, QWidget *parent = nullptr);
    ~MeView() override;

    // Presentation state: setting a flag or item presents its sheet (closing any other), clearing
    // it closes the sheet; the player closing a sheet clears its flag or item.
    bool isEditing() const { return m_presented == Presented::editor; }
    void setEditing(bool editing);
    bool isSigningIn() const { return m_presented == Presented::signIn; }
    void setSigningIn(bool signingIn);
    bool isShowingBlocked() const { return m_presented == Presented::blocked; }
    void setShowBlocked(bool show);
    std::optional<AccountAction> accountAction() const { return m_accountAction; }
    void setAccountAction(std::optional<AccountAction> action);
    const std::optional<core::Sticker> &selectedSticker() const { return m_selectedSticker; }
    void setSelectedSticker(const std::optional<core::Sticker> &sticker);
    ui::Sheet *sheet() const;

    // The sign-out confirmation; null while it is not shown.
    bool isConfirmingSignOut() const { return m_signOut != nullptr; }
    void setConfirmSignOut(bool confirm);
    ui::ConfirmationDialog *signOutDialog() const { return m_signOut; }
    // "Sign out of ada?", or "Sign out of Tavo?" without a username.
    static QString signOutTitle(const std::optional<QString> &username);
    static QString signOutMessage();

    // Pushes the sticker book, or leaves it.
    void openStickerBook();
    StickerBookView *stickerBook() const;
    ui::NavigationStack *stack() const { return m_stack; }

    // Re-reads the day and, signed in, refreshes the account and synchronises the store (signed
    // out it sends nothing). The photo version is left to the root view's refresh. Failures are
    // absorbed.
    QCoro::Task<> refresh();
    bool isRefreshing() const;

    // The parts, for tests.
    ProfileHeader *header() const { return m_header; }
    AccomplishmentsSection *accomplishments() const { return m_accomplishments; }
    StickersSection *stickers() const { return m_stickers; }
    TrophyGrid *trophies() const { return m_trophies; }
    AccountSection *account() const { return m_accountSection; }
    // The seven children of the column, top to bottom.
    QList<QWidget *> columnParts() const { return m_children; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Turns above the profile card while a refresh runs.
    ui::Spinner *refreshIndicator() const;

private:
    enum class Presented { none, editor, signIn, blocked, accountAction, sticker };

    QWidget *buildColumn();
    void refreshHeader();
    bool offers(AccountRow::Target target) const;
    void activate(AccountRow::Target target);
    void present(Presented what, const std::function<ui::Sheet *()> &make);
    void dismiss(Presented what);
    void setFlag(Presented what, bool on, const MeContext::Present &presenter);
    void startRefresh();

    MeContext m_context;
    ui::NavigationStack *m_stack = nullptr;
    ProfileHeader *m_header = nullptr;
    AccomplishmentsSection *m_accomplishments = nullptr;
    StickersSection *m_stickers = nullptr;
    TrophyGrid *m_trophies = nullptr;
    AccountSection *m_accountSection = nullptr;
    QList<QWidget *> m_children;

    Presented m_presented = Presented::none;
    std::optional<AccountAction> m_accountAction;
    std::optional<core::Sticker> m_selectedSticker;
    SelectionSheet *m_sheet;
    QPointer<ui::ConfirmationDialog> m_signOut;
    QScrollArea *m_scroll = nullptr;
    ui::PullToRefresh *m_pull = nullptr;
};

} // namespace me
