#pragma once

#include "screens/social/player_search.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace game {
class SudokuStore;
}
namespace me {
class AvatarImageCache;
}
namespace online {
class Account;
}
namespace ui {
class PullToRefresh;
class SegmentedControl;
class SheetPresenter;
class ThemedTitle;
} // namespace ui

namespace social {

class CapsuleButton;
class HandleChip;

// The Friends tab: the title with the player's handle, then, signed out, the invitation to
// create an account or sign in, and signed in, the switch between the leaderboard and the
// friends lists with the panel of the chosen one. Pulling the page down (the wheel at its top),
// F5 or Ctrl+R re-reads the day and, signed in, refreshes the account, synchronises the store
// and raises the refresh counter the panels load again on.
class SocialView : public QWidget
{
    Q_OBJECT
public:
    enum Section { leaderboard = 0, friends = 1 };
    // Makes the panel of a section; it may follow refreshNonceChanged(). Null leaves the place
    // under the switch empty.
    using PanelFactory = std::function<QWidget *(Section section, SocialView &view)>;

    // account, store and cache outlive the view (the application's shared objects). schedule
    // times how long a new panel may wait for its first lists; empty means timerSchedule().
    SocialView(online::Account &account, game::SudokuStore &store, me::AvatarImageCache &cache,
        Schedule schedule = {}, QWidget *parent = nullptr);
    // The same over the shared avatar image cache.
    SocialView(online::Account &account, game::SudokuStore &store, QWidget *parent = nullptr);

    void setPanelFactory(PanelFactory factory);

    Section section() const { return m_section; }
    void setSection(Section section);
    int refreshNonce() const { return m_refreshNonce; }
    bool isRefreshing() const;
    // The refresh of a pull; a request while one runs is dropped.
    QCoro::Task<> refresh();
    bool isSigningIn() const;
    void setSigningIn(bool signingIn);

    // The parts, for the window's keyboard and for tests.
    HandleChip *handleChip() const { return m_handle; }
    QWidget *invitation() const { return m_invitation; }
    CapsuleButton *signInButton() const { return m_openSignIn; }
    QWidget *signedInPart() const { return m_signedIn; }
    ui::SegmentedControl *sectionPicker() const { return m_picker; }
    // "Friends", or "Friends (3)" with three incoming requests.
    QString friendsTitle() const;
    // The panel of the chosen section, null when there is none. Until the friends panel has
    // its first lists (or 0.3 s has passed) it waits unseen while the panel before it shows.
    QWidget *panel() const { return m_coming ? m_coming.data() : m_panel.data(); }
    QScrollArea *scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void refreshNonceChanged(int nonce);

protected:
    bool event(QEvent *event) override;

private:
    void buildHeader(QWidget *header);
    QWidget *buildInvitation();
    QWidget *buildSignedIn();
    void followAccount();
    void setFriendsTitle(const QString &title);
    void rebuildPanel();
    // Shows coming, the panel that waited, in place of the one shown.
    void bringIn(QWidget *coming);
    void startRefresh();

    online::Account &m_account;
    game::SudokuStore &m_store;
    me::AvatarImageCache &m_cache;
    PanelFactory m_makePanel;
    Schedule m_schedule;
    Section m_section = leaderboard;
    int m_refreshNonce = 0;
    bool m_wasSignedIn = false;
    bool m_measuredOnShow = false; // the first Show made everything below measure again
    ui::PullToRefresh *m_pull = nullptr;

    HandleChip *m_handle = nullptr;
    QWidget *m_invitation = nullptr;
    CapsuleButton *m_openSignIn = nullptr;
    QWidget *m_signedIn = nullptr;
    ui::SegmentedControl *m_picker = nullptr;
    QVBoxLayout *m_panelSlot = nullptr;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_coming; // hidden until it has something to show
    QScrollArea *m_scroll = nullptr;
    ui::SheetPresenter *m_signIn;
};

// The player's handle, "@ann", on a small capsule.
class HandleChip : public QWidget
{
    Q_OBJECT
public:
    explicit HandleChip(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setUsername(const QString &username);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace social
