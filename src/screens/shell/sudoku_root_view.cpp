/*
 * Builds the tabbed root screen and wires outside events to it. The constructor fills the tabs
 * first, then makes the settings presenter, then sets each badge once and ties it to its signal.
 * Links and tab requests both end in setTab(). Application state and time changes go straight to
 * the refresh object, which hears of the first show through showEvent().
 */
#include "screens/shell/sudoku_root_view.h"

#include "screens/shell/deep_link_router.h"
#include "screens/shell/placeholder_page.h"
#include "screens/shell/time_change_monitor.h"

#include "core/haptics.h"
#include "core/profile_store.h"
#include "online/account.h"
#include "ui/kit/sheet.h"
#include "ui/kit/tab_view.h"

#include <QGuiApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace shell {

namespace {

struct TabSpec
{
    const char16_t *title;
    const char16_t *symbol;
};

// The position in this table is the index given to makePage and setTab(), so its order must agree
// with friendsTab and meTab, which the badges use.
constexpr TabSpec tabSpecs[] = {
    { u"Today", u"sun.horizon" },
    { u"Archive", u"calendar" },
    { u"Friends", u"person.2" },
    { u"Me", u"person.crop.circle" },
};

// A count as a badge shows it; the service's figure is not trusted to fit.
int badgeCount(qint64 count)
{
    // Clamped in 64 bits before the cast: -3 gives 0 and 3000000000 gives 2147483647, where a bare
    // cast could come out negative.
    return int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
}

} // namespace

// The hooks are read from the member m_context, since the parameter has been moved from by then.
// This needs m_context to stay declared before m_refresh.
SudokuRootView::SudokuRootView(RootContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_tabs(new ui::TabView(this))
    , m_refresh(new RootRefresh(m_context.refresh, QGuiApplication::applicationState(), this))
    , m_timeChanges(new TimeChangeMonitor(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    for (int tab = 0; tab < int(std::size(tabSpecs)); ++tab) {
        const QString title = QString::fromUtf16(tabSpecs[tab].title);
        // An unset function and one that returns null both lead to the placeholder, so no index is
        // skipped and the later tabs keep their numbers.
        QWidget *page = m_context.makePage ? m_context.makePage(tab) : nullptr;
        if (!page)
            page = new PlaceholderPage(title, QString());
        m_tabs->addTab(page, title, QString::fromUtf16(tabSpecs[tab].symbol));
    }
    connect(m_tabs, &ui::TabView::currentChanged, this, [] { core::Haptics::shared(); });

    m_settings = new ui::SheetPresenter(
        this,
        [this]() -> QWidget * {
            QWidget *content = m_context.makeSettings ? m_context.makeSettings() : nullptr;
            return content ? content : new PlaceholderPage(QStringLiteral("Settings"), QString());
        },
        {}, this);

    if (m_context.profile) {
        connect(m_context.profile, &core::ProfileStore::unseenChanged, this,
            &SudokuRootView::updateMeBadge);
        // The signal tells of later changes only, so what is already unseen is counted here.
        updateMeBadge();
    }
    if (online::Account *account = m_context.account) {
        connect(account, &online::Account::incomingRequestsChanged, this,
            [this, account] { setIncomingRequests(badgeCount(account->incomingRequests())); });
        setIncomingRequests(badgeCount(account->incomingRequests()));
    }
    connect(&DeepLinkRouter::shared(), &DeepLinkRouter::requestedTabChanged, this,
        &SudokuRootView::takeRequestedTab);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, m_refresh,
        &RootRefresh::applicationStateChanged);
    connect(m_timeChanges, &TimeChangeMonitor::significantTimeChange, m_refresh,
        &RootRefresh::significantTimeChange);
}

int SudokuRootView::tab() const
{
    return m_tabs->currentIndex();
}

void SudokuRootView::setTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

void SudokuRootView::openLink(const QString &text)
{
    const std::optional<DeepLink> link = DeepLink::parse(text);
    if (!link)
        return;
    setTab(link->tab);
    // A link without a daily only switches the tab and leaves a daily that is already pending as
    // it is.
    if (link->daily)
        DeepLinkRouter::shared().setPendingDaily(link->daily);
}

void SudokuRootView::setIncomingRequests(int count)
{
    m_tabs->setBadge(friendsTab, count);
}

void SudokuRootView::showSettings()
{
    m_settings->setPresented(true);
}

bool SudokuRootView::isShowingSettings() const
{
    return m_settings->isPresented();
}

void SudokuRootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event after each hide as well; appeared() lets only the first one through.
    m_refresh->appeared();
}

void SudokuRootView::updateMeBadge()
{
    // The profile is used without a null check because this is called and connected only where the
    // constructor found one.
    m_tabs->setBadge(meTab, int(m_context.profile->unseen().size()));
}

void SudokuRootView::takeRequestedTab()
{
    DeepLinkRouter &router = DeepLinkRouter::shared();
    const std::optional<int> requested = router.requestedTab();
    if (!requested)
        return;
    // The request is copied and cleared before the switch. If clearing it signals, the nested call
    // finds no value and returns, so the tab is set once.
    router.setRequestedTab(std::nullopt);
    setTab(*requested);
}

} // namespace shell
