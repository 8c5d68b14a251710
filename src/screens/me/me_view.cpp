/*
 * Builds the tab as one scrolling column under a navigation stack and decides which sheet lies
 * over it. The rows, the header and the sticker strip call back into setters, and these go through
 * present() and dismiss(), which keep m_presented and its two optional items in step with the
 * single SelectionSheet. Changes to the profile or the account rebuild the header's content. A
 * refresh runs as a coroutine that may outlast the view, so after waiting it touches the view only
 * through a guarded pointer.
 */
#include "screens/me/me_view.h"

#include "core/profile_store.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "online/shown_text.h"
#include "screens/me/me_sections.h"
#include "screens/me/personal_bests.h"
#include "screens/me/profile_header.h"
#include "screens/me/selection_sheet.h"
#include "screens/me/sticker_book_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/me/streak_card.h"
#include "screens/me/trophy_grid.h"
#include "screens/today/themed_scroll_page.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/navigation_stack.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/sheet.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace me {

namespace {

// The stack's page factory ignores the route it is given, so this text only has to make the path
// non-empty.
const QString stickersRoute = QStringLiteral("stickers");
// Between the parts of the column, in points.
constexpr int columnSpacing = 28;

// The first part of the column: the room of the refresh indicator, then the profile card with
// the 8 points of air above it. The room lies inside this part, so that the gap to the card
// opens and closes with it rather than with the column's spacing.
QWidget *headerPart(QWidget *room, QWidget *header)
{
    auto *frame = new QWidget;
    frame->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(room);
    layout->addSpacing(8);
    layout->addWidget(header);
    return frame;
}

} // namespace

MeView::MeView(MeContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_sheet(new SelectionSheet(this))
{
    setObjectName(QStringLiteral("meView"));
    // buildColumn() runs here and reads m_context, which is initialised before the constructor's
    // body; it also sets m_header, which the connections below rely on through refreshHeader().
    m_stack = new ui::NavigationStack(buildColumn(), [this](const QVariant &) -> QWidget * {
        // Any route of this stack is the sticker book.
        return new StickerBookView(m_context.store.profile(), m_context.account);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // Covers a sheet that closes without a setter being called: whatever is presented then is
    // cleared, so that the flags and items read as closed.
    connect(m_sheet, &SelectionSheet::dismissed, this, [this] { dismiss(m_presented); });

    core::ProfileStore &profile = m_context.store.profile();
    connect(&profile, &core::ProfileStore::lookChanged, this, &MeView::refreshHeader);
    connect(&profile, &core::ProfileStore::localAvatarDataChanged, this, &MeView::refreshHeader);
    connect(&m_context.account, &online::Account::profileChanged, this, [this] {
        refreshHeader();
        // The account sheets belong to a session: signing out ends them.
        if (!m_context.account.isSignedIn()
            && (m_presented == Presented::blocked || m_presented == Presented::accountAction)) {
            // The sheet is closed before the state is cleared. If closing has already reported
            // dismissed, m_presented is none by now and the second dismiss returns at once.
            m_sheet->close();
            dismiss(m_presented);
        }
    });
}

MeView::~MeView() = default;

QWidget *MeView::buildColumn()
{
    game::SudokuStore &store = m_context.store;
    // The header starts with empty content and is filled on the next line, since refreshHeader()
    // needs m_header to be set.
    m_header = new ProfileHeader({}, m_context.account, m_context.avatars);
    refreshHeader();
    m_accomplishments = new AccomplishmentsSection(store);
    m_stickers = new StickersSection(store.profile(), [this] { openStickerBook(); });
    connect(m_stickers, &StickersSection::stickerSelected, this,
        [this](const core::Sticker &sticker) { setSelectedSticker(sticker); });
    auto *streak = new StreakCard(store);
    auto *bests = new PersonalBests(store);
    m_trophies = new TrophyGrid(store);
    m_accountSection = new AccountSection(
        m_context.account, [this](AccountRow::Target target) { return offers(target); },
        [this](AccountRow::Target target) { activate(target); });
    // The room is made empty because the column needs it now, while the indicator that goes inside
    // belongs to m_pull, which in turn needs the finished page's scroll area. Its layout is
    // therefore filled last.
    auto *room = new QWidget;
    m_children = { headerPart(room, m_header), m_accomplishments, m_stickers, streak, bests,
        m_trophies, m_accountSection };
    today::ColumnPage column;
    column.spacing = columnSpacing;
    QWidget *page = today::themedColumnPage(m_children, column);
    m_scroll = page->findChild<QScrollArea *>();
    m_pull = new ui::PullToRefresh(m_scroll, this, Qt::WidgetWithChildrenShortcut, 18);
    connect(m_pull, &ui::PullToRefresh::triggered, this, &MeView::startRefresh);
    // The indicator turns above the profile card, centred; its room, with the gap below it,
    // opens only while a refresh runs.
    auto *row = new QHBoxLayout(room);
    row->setContentsMargins(0, 12, 0, columnSpacing);
    row->addWidget(m_pull->indicator(), 0, Qt::AlignHCenter);
    m_pull->setRoom(room);
    return page;
}

// Collects the whole content anew from the profile store and the account on each call, so no field
// can keep a value from an earlier session. Without a username the name reads "Guest" and the
// copyable handle stays empty.
void MeView::refreshHeader()
{
    const core::ProfileStore &profile = m_context.store.profile();
    const online::Account &account = m_context.account;
    ProfileHeader::Content content;
    content.look = profile.look();
    content.username = account.username();
    content.name = account.username().value_or(QStringLiteral("Guest"));
    content.localAvatarData = profile.localAvatarData();
    content.photoComing = profile.expectedAvatarPhoto().has_value();
    if (!account.isSignedIn())
        content.subtitle = QStringLiteral("Sign in to keep a name and play with friends");
    content.copyableHandle = account.username();
    // Without a presenter onEdit stays unset, in line with the rule that a sheet nobody can
    // present is not offered.
    if (m_context.presentProfileEditor)
        content.onEdit = [this] { setEditing(true); };
    content.onSelectSticker = [this](const core::Sticker &sticker) { setSelectedSticker(sticker); };
    m_header->setContent(std::move(content));
}

// Only rows that open a sheet from another screen depend on a presenter; links and signing out
// work without one and fall to the default.
bool MeView::offers(AccountRow::Target target) const
{
    switch (target) {
    case AccountRow::Target::signIn:
        return bool(m_context.presentSignIn);
    case AccountRow::Target::blocked:
        return bool(m_context.presentBlockedAccounts);
    case AccountRow::Target::password:
    case AccountRow::Target::deleteAccount:
        return bool(m_context.presentAccountAction);
    default:
        return true;
    }
}

// The counterpart of offers(): the same targets, now carried out. Sheets and the confirmation go
// through the setters, so a row and a direct call to a setter follow the same path.
void MeView::activate(AccountRow::Target target)
{
    const SitePages pages = SitePages::of(m_context.site);
    const auto open = [this](const QUrl &url) {
        if (m_context.openUrl)
            m_context.openUrl(url);
        else
            QDesktopServices::openUrl(url);
    };
    switch (target) {
    case AccountRow::Target::none:
        break;
    case AccountRow::Target::signIn:
        setSigningIn(true);
        break;
    case AccountRow::Target::blocked:
        setShowBlocked(true);
        break;
    case AccountRow::Target::password:
        setAccountAction(AccountAction::password);
        break;
    case AccountRow::Target::deleteAccount:
        setAccountAction(AccountAction::deleteAccount);
        break;
    case AccountRow::Target::signOut:
        setConfirmSignOut(true);
        break;
    case AccountRow::Target::privacy:
        open(pages.privacy);
        break;
    case AccountRow::Target::terms:
        open(pages.terms);
        break;
    case AccountRow::Target::support:
        open(pages.support);
        break;
    }
}

// Replaces whatever is shown. The old sheet is closed and its state cleared before m_presented
// takes the new value; set earlier, a dismissed signal from the old sheet would clear the new
// state. When the kind stays the same, as from one sticker to another, dismiss is skipped here and
// the caller overwrites the item.
void MeView::present(Presented what, const std::function<ui::Sheet *()> &make)
{
    m_sheet->close();
    if (m_presented != what)
        dismiss(m_presented);
    m_presented = what;
    m_sheet->show(make);
    if (!m_sheet->sheet())
        dismiss(what); // the presenter made nothing
}

// Acts only when what is still the current presentation, so a late or repeated call cannot clear a
// newer sheet's state. Both items go together, as at most one sheet is up.
void MeView::dismiss(Presented what)
{
    if (what == Presented::none || what != m_presented)
        return;
    m_presented = Presented::none;
    m_accountAction.reset();
    m_selectedSticker.reset();
}

// Shared by the sheets that carry no item. Does nothing when the flag already has the wanted
// value, or when turning it on without a presenter.
void MeView::setFlag(Presented what, bool on, const MeContext::Present &presenter)
{
    if (on == (m_presented == what) || (on && !presenter))
        return;
    if (!on) {
        m_sheet->close();
        dismiss(what);
        return;
    }
    // The presenter is captured by value, so the closure does not depend on the reference passed
    // in.
    present(what, [this, presenter] { return presenter(this); });
}

void MeView::setEditing(bool editing)
{
    setFlag(Presented::editor, editing, m_context.presentProfileEditor);
}

void MeView::setSigningIn(bool signingIn)
{
    setFlag(Presented::signIn, signingIn, m_context.presentSignIn);
}

void MeView::setShowBlocked(bool show)
{
    setFlag(Presented::blocked, show, m_context.presentBlockedAccounts);
}

// Like setFlag, but compares the action itself, so going from password to deleteAccount swaps the
// sheet although the kind stays accountAction.
void MeView::setAccountAction(std::optional<AccountAction> action)
{
    if (action == m_accountAction || (action && !m_context.presentAccountAction))
        return;
    if (!action) {
        m_sheet->close();
        dismiss(Presented::accountAction);
        return;
    }
    present(Presented::accountAction,
        [this, chosen = *action] { return m_context.presentAccountAction(this, chosen); });
    // Stored only after present(), whose dismiss() resets the items, and only if a sheet really
    // came up; otherwise the action would read as set with nothing shown.
    if (m_presented == Presented::accountAction)
        m_accountAction = action;
}

void MeView::setSelectedSticker(const std::optional<core::Sticker> &sticker)
{
    if (sticker == m_selectedSticker)
        return;
    if (!sticker) {
        m_sheet->close();
        dismiss(Presented::sticker);
        return;
    }
    // The sticker is copied into the closure. m_selectedSticker is assigned after present(),
    // because clearing an earlier sheet of another kind resets it.
    present(Presented::sticker, [this, chosen = *sticker] {
        return presentStickerDetail(
            this, chosen, m_context.store.profile(), m_context.account, true);
    });
    m_selectedSticker = sticker;
}

ui::Sheet *MeView::sheet() const
{
    return m_sheet->sheet();
}

QString MeView::signOutTitle(const std::optional<QString> &username)
{
    return QStringLiteral("Sign out of ")
        + (username ? online::shownServiceText(*username) : QStringLiteral("Tavo"))
        + QStringLiteral("?");
}

QString MeView::signOutMessage()
{
    return QStringLiteral("Your local puzzles, stats and stickers stay on this device.");
}

// The dialog's existence is the flag: m_signOut is a QPointer and turns null by itself once the
// dialog is destroyed, so no separate state needs clearing.
void MeView::setConfirmSignOut(bool confirm)
{
    if (confirm == isConfirmingSignOut())
        return;
    if (!confirm) {
        m_signOut->cancel();
        return;
    }
    m_signOut = ui::ConfirmationDialog::ask(this, signOutTitle(m_context.account.username()),
        signOutMessage(), QStringLiteral("Sign out"));
    connect(m_signOut, &ui::ConfirmationDialog::confirmed, this, [this] {
        // Only the session ends: no puzzle, record, sticker or profile file is touched. The
        // logout runs on even if the screen goes away; it swallows its own failures.
        m_context.account.logout();
    });
}

void MeView::openStickerBook()
{
    // Sets the whole path instead of appending to it, so calling this again with the book open
    // does not stack a second one.
    m_stack->setPath({ stickersRoute });
}

StickerBookView *MeView::stickerBook() const
{
    // At depth 0 the column itself is showing, so there is no book.
    return m_stack->depth() > 0 ? qobject_cast<StickerBookView *>(m_stack->currentPage()) : nullptr;
}

QCoro::Task<> MeView::refresh()
{
    QPointer self(this);
    // The account and the store are taken out of m_context before the first wait. The view may be
    // destroyed while the coroutine is suspended, but both of these outlive it.
    online::Account &account = m_context.account;
    game::SudokuStore &store = m_context.store;
    if (m_context.refreshDay)
        m_context.refreshDay();
    if (!account.isSignedIn())
        co_return;
    // Reached only when signed in; signed out, the day is re-read and the indicator's room never
    // opens.
    m_pull->setRefreshing(true);
    co_await account.refresh();
    co_await store.syncOnline(account); // even when the refresh just ended the session
    if (self)
        self->m_pull->setRefreshing(false);
}

bool MeView::isRefreshing() const
{
    return m_pull->isRefreshing();
}

ui::Spinner *MeView::refreshIndicator() const
{
    return m_pull->indicator();
}

void MeView::startRefresh()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    refresh();
}

} // namespace me
