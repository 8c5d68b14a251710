/*
 * Runs the friends side of the screen from two sources, the account's friends list and the player
 * search. A load replaces m_list, and from it the request, friend and pending sections are built
 * anew. Search results are redrawn on each search change, with their buttons chosen from m_list,
 * so a finished load redraws them too. Row buttons go through friendAction, which waits for the
 * request and then loads again, so no button edits m_list itself. The coroutines may outlive the
 * panel and check a QPointer after waiting before they touch a member.
 */
#include "screens/social/friends_panel.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/social/friends_panel_rows.h"
#include "screens/social/friends_panel_rules.h"
#include "screens/social/invitation.h"
#include "screens/social/pill.h"
#include "screens/social/player_sheet_presenter.h"
#include "screens/social/social_parts.h"
#include "screens/social/social_view.h"

#include "core/haptics.h"
#include "online/account.h"
#include "online/api_error.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/text_button.h"
#include "ui/kit/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace social {

namespace {

using ui::TextStyle;

// Made without a parent; addLayout in the constructor takes the slot over. A slot with nothing in
// it adds neither height nor spacing to the panel, so hidden sections leave no gap.
QVBoxLayout *slotLayout()
{
    auto *slot = new QVBoxLayout;
    slot->setContentsMargins(0, 0, 0, 0);
    return slot;
}

// Puts next in slot in place of current; the old part leaves at once and is deleted later, as it
// may hold the button whose press led here.
template <typename Part> void replacePart(QVBoxLayout *slot, QPointer<Part> &current, Part *next)
{
    if (current) {
        // Deletion waits for the event loop, so without leaving the layout and hiding first the
        // old part would still take room beside the new one.
        slot->removeWidget(current);
        current->hide();
        current->deleteLater();
    }
    current = next;
    if (next)
        slot->addWidget(next);
}

// The "Retry" text button of the error card.
ui::PressButton *makeRetryButton()
{
    auto *button = new ui::TextButton(QStringLiteral("Retry"), 13, QFont::DemiBold);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setPreferredSize(QSize(56, 30));
    return button;
}

} // namespace

// m_searchCard is built from *m_search, so m_search has to stay declared before it in the class:
// members are initialized in the order of declaration.
FriendsPanel::FriendsPanel(online::Account &account, game::SudokuStore &store,
    me::AvatarImageCache &cache, int refreshNonce, Schedule schedule, QWidget *parent)
    : QWidget(parent)
    , m_account(account)
    , m_store(store)
    , m_cache(cache)
    , m_refreshNonce(refreshNonce)
    , m_search(new PlayerSearch(account, schedule, this))
    , m_searchCard(new SearchCard(*m_search))
    , m_outcomeSlot(slotLayout())
    , m_requestsSlot(slotLayout())
    , m_friendsSlot(slotLayout())
    , m_pendingSlot(slotLayout())
    , m_empty(new InvitationCard(schedule))
{
    // Must come before anything that can call setError, which writes to m_errorLabel and
    // m_errorCard without a null check.
    m_errorCard = buildErrorCard();
    setAccessibleName(QStringLiteral("Friends"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(m_searchCard);
    layout->addLayout(m_outcomeSlot);
    layout->addLayout(m_requestsSlot);
    layout->addLayout(m_friendsSlot);
    layout->addWidget(m_empty);
    layout->addLayout(m_pendingSlot);
    layout->addWidget(m_errorCard);

    m_sheet = new PlayerSheetPresenter(this, account, store, cache);
    connect(m_sheet, &ui::SheetPresenter::presentedChanged, this, [this](bool presented) {
        if (!presented)
            load(); // however the card closed, what was done there shows in the lists
    });
    // The query decides both what stands in the outcome slot and whether the invitation may show,
    // so both are worked out again.
    connect(m_search, &PlayerSearch::changed, this, [this] {
        rebuildOutcome();
        showEmptyState();
    });
    connect(&account, &online::Account::profileChanged, this, &FriendsPanel::followAccount);
    // The signal tells only of later changes, so the current username is taken once by hand.
    followAccount();
    showEmptyState();
}

FriendsPanel *FriendsPanel::forView(SocialView &view, online::Account &account,
    game::SudokuStore &store, me::AvatarImageCache &cache)
{
    // The panel starts with the view's present counter, so only a later value counts as a refresh.
    auto *panel = new FriendsPanel(account, store, cache, view.refreshNonce());
    connect(&view, &SocialView::refreshNonceChanged, panel, &FriendsPanel::setRefreshNonce);
    return panel;
}

FriendsPanel *FriendsPanel::forView(
    SocialView &view, online::Account &account, game::SudokuStore &store)
{
    return forView(view, account, store, me::AvatarImageCache::shared());
}

// Returns the card hidden and without a parent; the panel's layout adopts it. The explicit hide
// keeps it hidden when the panel shows, until setError makes it visible.
QWidget *FriendsPanel::buildErrorCard()
{
    auto *card = new ui::Card(14);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(
        new ui::SymbolView(QStringLiteral("exclamationmark.triangle"), 14, &ui::Palette::error), 0,
        Qt::AlignVCenter);
    m_errorLabel
        = new ui::ThemedLabel(QString(), TextStyle::ui(13, QFont::Medium, &ui::Palette::error));
    m_errorLabel->setWordWrap(true);
    row->addWidget(m_errorLabel, 1);
    m_retry = makeRetryButton();
    row->addWidget(m_retry);
    // Without an alignment the row fills the card's width, and the stretched label keeps "Retry"
    // at the far end.
    card->contentLayout()->setAlignment(Qt::Alignment());
    card->contentLayout()->addLayout(row);
    connect(m_retry, &QAbstractButton::clicked, this, [this] { load(); });
    card->hide();
    return card;
}

void FriendsPanel::setRefreshNonce(int nonce)
{
    if (nonce == m_refreshNonce)
        return;
    m_refreshNonce = nonce;
    load();
}

void FriendsPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadFirst();
}

// Show events come each time the panel returns to the screen, and m_started lets only the first
// one through. Loads from the refresh counter or "Retry" don't set it.
void FriendsPanel::loadFirst()
{
    if (m_started)
        return;
    m_started = true;
    load();
}

bool FriendsPanel::event(QEvent *event)
{
    remeasureUnderNewScope(this, event, m_measuredOnShow);
    return QWidget::event(event);
}

// Callers may drop the returned task, as the load carries on by itself. A failed load leaves
// m_list untouched, so the sections keep showing the last lists that arrived.
QCoro::Task<> FriendsPanel::load()
{
    QPointer self(this);
    // Each load remembers its own number. If a second starts while the first waits, the counter
    // goes from 1 to 2, and the first finds 1 != 2 and is dropped, whichever answer arrives first.
    const quint64 generation = ++m_loadGeneration;
    online::Account &account = m_account;
    std::optional<online::FriendsList> list;
    std::optional<QString> failure;
    try {
        list = co_await account.friends();
    } catch (const online::APIError &error) {
        failure = error.friendlyMessage();
    } catch (...) {
        // Anything else (a request cut short) leaves the card as it is.
    }
    // The panel may have been deleted during the wait; from here on members are reached through
    // self only.
    if (!self)
        co_return;
    if (generation != self->m_loadGeneration) {
        Q_EMIT self->loadDropped(); // a newer load took over
        co_return;
    }
    if (list) {
        self->m_list = std::move(*list);
        self->setError(std::nullopt);
    } else if (failure) {
        self->setError(failure);
    }
    // Set after a failure as well: it means that a load has ended, not that it brought lists.
    self->m_loaded = true;
    self->rebuildLists();
    // The result buttons depend on the relations in m_list, so they follow it even when the search
    // itself hasn't changed.
    self->rebuildOutcome();
    Q_EMIT self->loaded();
}

void FriendsPanel::setError(const std::optional<QString> &error)
{
    m_error = error;
    m_errorLabel->setText(error.value_or(QString()));
    m_errorCard->setVisible(error.has_value());
}

void FriendsPanel::followAccount()
{
    m_empty->setUsername(m_account.username());
    rebuildOutcome(); // the player's own name never shows among the results
}

void FriendsPanel::showEmptyState()
{
    m_empty->setVisible(showsEmptyState(m_loaded, m_list, m_search->query()));
}

PeopleSection *FriendsPanel::section(const QString &title,
    const QList<online::RemoteProfile> &players,
    const std::function<QWidget *(const online::RemoteProfile &)> &trailing)
{
    if (players.isEmpty())
        return nullptr;
    QList<PersonRow *> rows;
    // Each row but the last gets a separator: three players give true, true, false. trailing is
    // called once for each player and has to return a new widget, as the row takes it into its
    // layout.
    for (qsizetype i = 0; i < players.size(); ++i)
        rows.append(personRow(players[i], i + 1 < players.size(), trailing(players[i])));
    return new PeopleSection(title, rows);
}

PersonRow *FriendsPanel::personRow(
    const online::RemoteProfile &player, bool separator, QWidget *trailing)
{
    auto *row = new PersonRow(player, separator, trailing, m_account, m_cache);
    connect(row, &PersonRow::opened, this, &FriendsPanel::openPlayer);
    return row;
}

// A row is reused only if its whole profile and its relation are unchanged, since its texts and
// button were fixed when it was built. After a request to one of three results, the reload
// rebuilds that row and keeps the other two, adjusting just their separators.
QList<PersonRow *> FriendsPanel::resultRows(const QList<online::RemoteProfile> &players)
{
    QHash<QString, online::Relation> relations;
    QList<PersonRow *> rows;
    for (qsizetype i = 0; i < players.size(); ++i) {
        const online::RemoteProfile &player = players[i];
        const online::Relation relation = relationIn(m_list, player.username);
        relations.insert(player.username, relation);
        const bool separator = i + 1 < players.size();
        PersonRow *row = m_results ? m_results->row(player.username) : nullptr;
        if (row && row->player() == player && m_resultRelations.value(player.username) == relation)
            row->setSeparator(separator);
        else
            row = personRow(player, separator, resultButton(player));
        rows.append(row);
    }
    // Replaced as a whole, so names no longer among the results drop out.
    m_resultRelations = relations;
    return rows;
}

// Four outcomes: an empty query or a search still running without results clears the slot, results
// fill a section, and a finished search without results gets a text card. Results holding only the
// player's own name count as none.
void FriendsPanel::rebuildOutcome()
{
    const QString trimmed = trimmedQuery(m_search->query());
    const QList<online::RemoteProfile> shown
        = shownResults(m_search->results(), m_account.username());
    m_outcomeLabel = nullptr;
    QWidget *next = nullptr;
    if (trimmed.isEmpty()) {
        // nothing typed: no outcome
    } else if (!shown.isEmpty()) {
        // Each keystroke comes here: the rows that stay are kept, only new ones are built.
        const QList<PersonRow *> rows = resultRows(shown);
        if (m_results)
            m_results->setRows(rows);
        else
            m_results = new PeopleSection(QStringLiteral("Results"), rows);
        next = m_results;
    } else if (!m_search->isSearching()) {
        // Built anew on each pass, as its text may carry the latest query. A search failure takes
        // precedence over the no-match text.
        auto *card = new ui::Card(16);
        card->contentLayout()->setAlignment(Qt::Alignment());
        m_outcomeLabel = new ui::ThemedLabel(m_search->error().value_or(noMatchText(trimmed)),
            TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft));
        m_outcomeLabel->setWordWrap(true);
        card->contentLayout()->addWidget(m_outcomeLabel);
        next = card;
    }
    // The old section is about to be deleted, so it is forgotten here; the next results then start
    // a new section instead of filling the one on its way out.
    if (next != m_results) {
        m_results = nullptr;
        m_resultRelations.clear();
    }
    // When the same section stays, replacePart must not run: it would hide and delete the very
    // part it puts back.
    if (next != m_outcome)
        replacePart(m_outcomeSlot, m_outcome, next);
}

// These sections are rebuilt whole after every load. An empty list gives a null section, which
// leaves its slot empty.
void FriendsPanel::rebuildLists()
{
    replacePart(m_requestsSlot, m_requests,
        section(requestsTitle(m_list.incoming.size()), m_list.incoming,
            [this](const online::RemoteProfile &player) { return requestControls(player); }));
    replacePart(m_friendsSlot, m_friends,
        section(friendsTitle(m_list.friends.size()), m_list.friends,
            [](const online::RemoteProfile &player) -> QWidget * {
                return new FriendMarks(player);
            }));
    replacePart(m_pendingSlot, m_pending,
        section(pendingTitle(), m_list.outgoing, [this](const online::RemoteProfile &player) {
            // Taking back a sent request uses the same account call as removing a friend.
            return pill(QStringLiteral("Cancel"), false, false, player.username);
        }));
    showEmptyState();
}

// Any work other than addFriend leads to removeFriend; a look without an action relies on being
// disabled, which keeps the button from clicking.
QWidget *FriendsPanel::resultButton(const online::RemoteProfile &player)
{
    const RelationButton look = social::relationButton(relationIn(m_list, player.username));
    PillButton *button = pill(
        look.title, look.primary, look.work == RelationButton::Work::addFriend, player.username);
    button->setEnabled(look.enabled);
    return button;
}

QWidget *FriendsPanel::requestControls(const online::RemoteProfile &player)
{
    auto *controls = new QWidget;
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(pill(QStringLiteral("Accept"), true, true, player.username));
    auto *decline = new DeclineButton;
    // The handler holds its own copy of the name, because player refers into a list that the next
    // load replaces.
    const QString username = player.username;
    connect(
        decline, &QAbstractButton::clicked, this, [this, username] { this->decline(username); });
    row->addWidget(decline);
    return controls;
}

PillButton *FriendsPanel::pill(
    const QString &title, bool primary, bool addsFriend, const QString &username)
{
    auto *button
        = new PillButton(title, primary ? PillButton::Kind::primary : PillButton::Kind::secondary);
    connect(button, &QAbstractButton::clicked, this, [this, addsFriend, username] {
        if (addsFriend)
            addFriend(username);
        else
            removeFriend(username);
    });
    return button;
}

void FriendsPanel::openPlayer(const QString &username)
{
    m_sheet->open(username);
}

const std::optional<QString> &FriendsPanel::player() const
{
    return m_sheet->player();
}

void FriendsPanel::addFriend(const QString &username)
{
    // friendAction takes a task without a value, so the relation in the answer is discarded; the
    // reload brings the new one.
    friendAction(discardRelation(m_account.addFriend(username)), false);
}

void FriendsPanel::removeFriend(const QString &username)
{
    friendAction(m_account.removeFriend(username), false);
}

void FriendsPanel::decline(const QString &username)
{
    friendAction(m_account.removeFriend(username), true);
}

// After a failed "Accept" the lists stay as they are, while a failed decline still loads them
// again. A success always reloads, and that load clears an earlier error if it succeeds too.
QCoro::Task<> FriendsPanel::friendAction(QCoro::Task<> work, bool reloadAfterFailure)
{
    // Not tied to the panel: the request goes on when the panel closes.
    QPointer self(this);
    bool failed = false;
    std::optional<QString> message;
    try {
        co_await std::move(work);
    } catch (const online::APIError &error) {
        failed = true;
        message = error.friendlyMessage();
    } catch (...) {
        failed = true; // no message for anything but the service's own failures
    }
    // Played before the check on self, so the player feels the outcome even if the panel has
    // closed meanwhile.
    core::Haptics::shared().play(failed ? core::Haptics::Event::deny : core::Haptics::Event::press);
    if (!self)
        co_return;
    if (message)
        self->setError(message);
    if (!failed || reloadAfterFailure)
        co_await self->load();
}

} // namespace social
