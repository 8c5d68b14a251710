#pragma once

#include "screens/social/friends_panel_rows.h"
#include "screens/social/player_search.h"
#include "screens/social/player_sheet_presenter.h"

#include "online/social_records.h"
#include "ui/kit/themed_label.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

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
class PressButton;
} // namespace ui

namespace social {

class InvitationCard;
class PillButton;
class SocialView;

// The friends segment of the Friends tab: the player search with its results, the requests the
// player received, the friends (or, with nobody at all, the invitation to find some), the
// requests the player sent, and a card for the last failure with "Retry". Rows open the player's
// card; closing it loads the lists again. The lists load when the panel first shows and again at
// each new refresh counter; only the newest load lands. Friend actions run on after the panel
// closes; while it exists, a success loads the lists again and a service failure shows in the
// error card.
class FriendsPanel : public QWidget
{
    Q_OBJECT
public:
    // account, store and cache outlive the panel (the application's shared objects); the store
    // only serves the player's card. An empty schedule means timerSchedule().
    FriendsPanel(online::Account &account, game::SudokuStore &store, me::AvatarImageCache &cache,
        int refreshNonce, Schedule schedule = {}, QWidget *parent = nullptr);

    // A panel for the Friends tab's friends section, following its refresh counter.
    static FriendsPanel *forView(SocialView &view, online::Account &account,
        game::SudokuStore &store, me::AvatarImageCache &cache);
    static FriendsPanel *forView(
        SocialView &view, online::Account &account, game::SudokuStore &store);

    int refreshNonce() const { return m_refreshNonce; }
    // A new value loads the lists again.
    void setRefreshNonce(int nonce);

    QCoro::Task<> load();
    // The first load, which otherwise starts when the panel first shows; once only.
    void loadFirst();
    // Opens the player's card.
    void openPlayer(const QString &username);
    // The row controls, as their buttons run them: pill work reloads only after a success,
    // a decline reloads whatever its outcome.
    void addFriend(const QString &username);
    void removeFriend(const QString &username);
    void decline(const QString &username);

    const online::FriendsList &list() const { return m_list; }
    bool isLoaded() const { return m_loaded; }
    const std::optional<QString> &error() const { return m_error; }
    // The username whose card is open.
    const std::optional<QString> &player() const;
    PlayerSearch &search() const { return *m_search; }

    // The parts, for tests. A section is null while it is not shown.
    SearchCard *searchCard() const { return m_searchCard; }
    PeopleSection *resultsSection() const { return m_results; }
    // The no-match or search failure text; null while not shown.
    ui::ThemedLabel *searchOutcomeLabel() const { return m_outcomeLabel; }
    PeopleSection *requestsSection() const { return m_requests; }
    PeopleSection *friendsSection() const { return m_friends; }
    PeopleSection *pendingSection() const { return m_pending; }
    InvitationCard *emptyState() const { return m_empty; }
    QWidget *errorCard() const { return m_errorCard; }
    ui::ThemedLabel *errorLabel() const { return m_errorLabel; }
    ui::PressButton *retryButton() const { return m_retry; }
    ui::SheetPresenter *playerSheet() const { return m_sheet; }

Q_SIGNALS:
    // A load ended and its outcome landed.
    void loaded();
    // A load ended after a newer one started; its outcome was ignored.
    void loadDropped();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildErrorCard();
    void rebuildOutcome();
    void rebuildLists();
    void showEmptyState();
    void followAccount();
    void setError(const std::optional<QString> &error);
    // Null for no players.
    PeopleSection *section(const QString &title, const QList<online::RemoteProfile> &players,
        const std::function<QWidget *(const online::RemoteProfile &)> &trailing);
    // The result rows for players: a row on screen stays when its player and relation did.
    QList<PersonRow *> resultRows(const QList<online::RemoteProfile> &players);
    PersonRow *personRow(const online::RemoteProfile &player, bool separator, QWidget *trailing);
    QWidget *resultButton(const online::RemoteProfile &player);
    QWidget *requestControls(const online::RemoteProfile &player);
    PillButton *pill(const QString &title, bool primary, bool addsFriend, const QString &username);
    QCoro::Task<> friendAction(QCoro::Task<> work, bool reloadAfterFailure);

    online::Account &m_account;
    game::SudokuStore &m_store;
    me::AvatarImageCache &m_cache;
    int m_refreshNonce;
    PlayerSearch *m_search;
    online::FriendsList m_list;
    bool m_loaded = false;
    std::optional<QString> m_error;
    quint64 m_loadGeneration = 0; // counts loads; only the latest may land
    bool m_started = false; // the first load has started
    bool m_measuredOnShow = false; // the first Show made everything below measure again

    SearchCard *m_searchCard;
    QVBoxLayout *m_outcomeSlot;
    QVBoxLayout *m_requestsSlot;
    QVBoxLayout *m_friendsSlot;
    QVBoxLayout *m_pendingSlot;
    QPointer<QWidget> m_outcome;
    QPointer<PeopleSection> m_results;
    QHash<QString, online::Relation> m_resultRelations; // what each result row was built for
    QPointer<ui::ThemedLabel> m_outcomeLabel;
    QPointer<PeopleSection> m_requests;
    QPointer<PeopleSection> m_friends;
    QPointer<PeopleSection> m_pending;
    InvitationCard *m_empty;
    QWidget *m_errorCard = nullptr;
    ui::ThemedLabel *m_errorLabel = nullptr;
    ui::PressButton *m_retry = nullptr;
    PlayerSheetPresenter *m_sheet;
};

} // namespace social
