/*
 * Builds the Friends screen: a header with the player's handle above either an invitation to sign
 * in or, with a session, a picker and one panel. Account signals run followAccount(), which
 * switches between the two and rebuilds the panel when a session starts or ends; the picker
 * reaches the same rebuildPanel() through setSection(). A new panel replaces the old one at once
 * or waits hidden as m_coming until bringIn() swaps it in, so m_panel is the current one and at
 * most one successor waits. Pulling down runs refresh(), a coroutine that can outlive the view.
 */
#include "screens/social/social_view.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/social/friends_panel.h"
#include "screens/social/sign_in_view.h"
#include "screens/social/social_parts.h"
#include "screens/social/social_rules.h"
#include "screens/today/themed_scroll_page.h"

#include "core/haptics.h"
#include "core/sticker.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "online/shown_text.h"
#include "ui/controls.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"
#include "ui/sticker_view.h"
#include "ui/theme_scope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace social {

namespace {

using ui::TextStyle;

constexpr double stickerSize = 70;
constexpr double stickerOverlap = 14;
constexpr int panelHoldMs = 300; // the longest a new panel waits for its first lists

// The invitation's three stickers side by side, each overlapping the next.
class StickerRow : public QWidget
{
public:
    StickerRow()
    {
        int index = 0;
        for (const char16_t *id : { u"habit", u"deep", u"star" }) {
            const std::optional<core::Sticker> sticker
                = core::StickerCatalog::sticker(QStringView(id));
            if (!sticker)
                continue; // a missing sticker only shortens the row
            // The index counts only stickers that were found, so a missing one leaves no gap.
            // Steps of 70 - 14 put three of them at x 0, 56 and 112.
            auto *view = new ui::StickerView(*sticker, stickerSize, false, true, this);
            view->move(int(index * (stickerSize - stickerOverlap)), 0);
            ++index;
        }
        // Three stickers make 3 * 70 - 2 * 14 = 182 points. With none found the row still takes
        // the room of one, since a count of 0 would leave a stray 14.
        const int count = std::max(index, 1);
        setFixedSize(int(count * stickerSize - (count - 1) * stickerOverlap), int(stickerSize));
    }
};

} // namespace

// The empty schedule makes the other constructor fall back to timerSchedule().
SocialView::SocialView(online::Account &account, game::SudokuStore &store, QWidget *parent)
    : SocialView(account, store, me::AvatarImageCache::shared(), {}, parent)
{ }

SocialView::SocialView(online::Account &account, game::SudokuStore &store,
    me::AvatarImageCache &cache, Schedule schedule, QWidget *parent)
    : QWidget(parent)
    , m_account(account)
    , m_store(store)
    , m_cache(cache)
    , m_schedule(schedule ? std::move(schedule) : timerSchedule())
{
    setAccessibleName(QStringLiteral("Friends"));
    // The header goes into the page empty: its content includes the pull indicator, the pull needs
    // the page's scroll area, and that exists only once the page is built. Hence the order page,
    // m_pull, buildHeader().
    auto *header = new QWidget;
    QWidget *page = today::themedColumnPage({ header, buildInvitation(), buildSignedIn() }, 22);
    m_scroll = page->findChild<QScrollArea *>();
    m_pull = new ui::PullToRefresh(m_scroll, this, Qt::WindowShortcut, 18);
    connect(m_pull, &ui::PullToRefresh::triggered, this, &SocialView::startRefresh);
    buildHeader(header);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);

    m_signIn = new ui::SheetPresenter(
        this,
        [this]() -> QWidget * {
            // The sheet's content is made on demand by the presenter, from the same account, store
            // and cache this view uses.
            return new SignInView(m_account, m_store.profile(), m_store, m_cache);
        },
        SignInView::sheetOptions(), this);

    connect(&account, &online::Account::profileChanged, this, &SocialView::followAccount);
    connect(&account, &online::Account::incomingRequestsChanged, this, &SocialView::followAccount);
    // Sets the first visibility and title. It touches the handle, the invitation, the signed-in
    // part and the picker, so it must come after they are built.
    followAccount();
}

// Needs m_pull, whose indicator it places beside the title.
void SocialView::buildHeader(QWidget *header)
{
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 12, 0, 0);
    auto *title = new ui::ThemedTitle(QStringLiteral("Friends"), 40);
    m_handle = new HandleChip;
    row->addWidget(title, 0, Qt::AlignBottom);
    row->addSpacing(12);
    row->addWidget(m_pull->indicator(), 0, Qt::AlignVCenter);
    row->addStretch();
    // Lowered to sit about on the title's baseline.
    row->addWidget(m_handle, 0, Qt::AlignBottom);
}

QWidget *SocialView::buildInvitation()
{
    auto *card = new ui::Card(22);
    QVBoxLayout *layout = card->contentLayout();
    layout->setSpacing(18);
    // The texts wrap at the card's full width, so the layout must fill it.
    layout->setAlignment(Qt::Alignment());
    auto *stickers = new StickerRow;
    auto *stickerBox = new QWidget;
    auto *stickerLayout = new QHBoxLayout(stickerBox);
    stickerLayout->setContentsMargins(0, 10, 0, 0);
    // Equal stretches on both sides keep the fixed-size row centred, as the card's layout has no
    // alignment of its own here.
    stickerLayout->addStretch();
    stickerLayout->addWidget(stickers);
    stickerLayout->addStretch();
    layout->addWidget(stickerBox);

    auto *title = new ui::ThemedLabel(
        QStringLiteral("Race your friends on the daily"), TextStyle::ui(20, QFont::Bold));
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *body = new ui::ThemedLabel(
        QStringLiteral("Same three grids for everyone, every day. Upload your own avatar, see who "
                       "was fastest, add friends by username, and show off your stickers."),
        TextStyle::ui(15, QFont::Medium, &ui::Palette::inkSoft));
    body->setAlignment(Qt::AlignHCenter);
    body->setWordWrap(true);
    layout->addWidget(body);

    m_openSignIn = new CapsuleButton(QStringLiteral("Create account or sign in"),
        &ui::Palette::accent, &ui::Palette::accentInk, 52);
    m_openSignIn->setObjectName(QStringLiteral("openSignIn"));
    layout->addWidget(m_openSignIn);
    connect(m_openSignIn, &QAbstractButton::clicked, this, [this] { setSigningIn(true); });
    m_invitation = card;
    return card;
}

// The order of the segments is tied to Section: index 0 is read as leaderboard here, and
// setSection() hands the enum's value back as the index.
QWidget *SocialView::buildSignedIn()
{
    m_signedIn = new QWidget;
    auto *layout = new QVBoxLayout(m_signedIn);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);
    m_picker = new ui::SegmentedControl({ QStringLiteral("Leaderboard"), friendsSegmentTitle(0) });
    layout->addWidget(m_picker);
    connect(m_picker, &ui::SegmentedControl::currentIndexChanged, this,
        [this](int index) { setSection(index == 0 ? leaderboard : friends); });
    m_panelSlot = new QVBoxLayout;
    m_panelSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_panelSlot);
    return m_signedIn;
}

// Takes effect at once: the current panel is rebuilt with the new factory. An empty factory leaves
// the slot without a panel.
void SocialView::setPanelFactory(PanelFactory factory)
{
    m_makePanel = std::move(factory);
    rebuildPanel();
}

void SocialView::setSection(Section section)
{
    if (section == m_section)
        return;
    // Stored before the picker moves: if the move reports the new index back to setSection(), that
    // call ends at the equality test, and the change gives one tick and one rebuild.
    m_section = section;
    m_picker->setCurrentIndex(int(section));
    core::Haptics::shared().play(core::Haptics::Event::tick);
    rebuildPanel();
}

bool SocialView::isSigningIn() const
{
    return m_signIn->isPresented();
}

void SocialView::setSigningIn(bool signingIn)
{
    m_signIn->setPresented(signingIn);
}

// Serves both account signals and may run any number of times: everything is read afresh from the
// account. The handle needs a session and a known username.
void SocialView::followAccount()
{
    const bool signedIn = m_account.isSignedIn();
    const std::optional<QString> username = m_account.username();
    m_handle->setVisible(signedIn && username.has_value());
    if (username)
        m_handle->setUsername(*username);
    m_invitation->setVisible(!signedIn);
    m_signedIn->setVisible(signedIn);
    setFriendsTitle(friendsSegmentTitle(m_account.incomingRequests()));
    // Only a change of session rebuilds; a new count of incoming requests changes the segment's
    // title and leaves the panel, with what it has loaded, in place.
    if (signedIn != m_wasSignedIn) {
        m_wasSignedIn = signedIn;
        rebuildPanel(); // a new session starts its panels afresh
    }
}

QString SocialView::friendsTitle() const
{
    return m_picker->segments().value(1);
}

void SocialView::setFriendsTitle(const QString &title)
{
    m_picker->setSegments({ QStringLiteral("Leaderboard"), title });
}

// Drops a panel still waiting, then asks the factory for a new one. Going from a visible
// leaderboard to friends whose lists are not loaded takes the waiting path; going back to the
// leaderboard replaces at once.
void SocialView::rebuildPanel()
{
    // Deleting the waiting panel also ends its connection to bringIn(), and the QPointer clears
    // itself. Deleting null does nothing, so no test is needed.
    delete m_coming.data();
    QPointer<QWidget> shown = m_panel;
    m_panel = nullptr;
    if (!m_account.isSignedIn() || !m_makePanel) {
        delete shown.data();
        return;
    }
    QWidget *next = m_makePanel(m_section, *this);
    auto *friends = qobject_cast<FriendsPanel *>(next);
    // There is nothing to wait for when the new panel is no friends panel or has its lists
    // already, and nothing to keep meanwhile when no old panel is visible.
    if (!friends || friends->isLoaded() || !shown || !shown->isVisible()) {
        delete shown.data();
        m_panel = next;
        if (next)
            m_panelSlot->addWidget(next);
        return;
    }
    // A fresh friends panel has only its search field until the service answers: the panel
    // before it stays while the lists load, so the section comes in with them.
    m_panel = shown;
    m_coming = next;
    // Hidden before it joins the layout, because a layout shows a widget added to it unless that
    // widget was hidden explicitly.
    next->hide();
    m_panelSlot->addWidget(next);
    const auto arrive = [this, next] { bringIn(next); };
    // Connected before loadFirst(), so lists that arrive at once are not missed. The signal and
    // the timer may both call arrive; bringIn() acts on the first and ignores the second.
    connect(friends, &FriendsPanel::loaded, next, arrive);
    m_schedule(panelHoldMs, next, arrive);
    friends->loadFirst();
}

// Ends the wait, whichever of the loaded lists or the hold time comes first. The old panel is
// deleted before the new one is shown, so the two do not share the slot even for one layout.
void SocialView::bringIn(QWidget *coming)
{
    if (coming != m_coming)
        return; // shown already, or a newer panel waits
    delete m_panel.data();
    m_panel = m_coming;
    m_coming = nullptr;
    m_panel->show();
    // Its first show measures it again: lay it out before anything paints, so its first frame
    // is already its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool SocialView::isRefreshing() const
{
    return m_pull->isRefreshing();
}

// A call during a running refresh returns at once. The day is refreshed even without a session;
// the service is asked only with one.
QCoro::Task<> SocialView::refresh()
{
    if (isRefreshing())
        co_return;
    // The view may be destroyed while the coroutine is suspended. The account and store are
    // therefore held as local references, and no member is touched after an await until self has
    // been checked.
    QPointer self(this);
    online::Account &account = m_account;
    game::SudokuStore &store = m_store;
    m_pull->setRefreshing(true);
    store.refreshDay();
    if (!account.isSignedIn()) {
        m_pull->setRefreshing(false);
        co_return;
    }
    co_await account.refresh();
    co_await store.syncOnline(account); // even when the refresh just ended the session
    if (!self)
        co_return;
    // The nonce rises only after a complete refresh with a live view. The pull is released before
    // the signal goes out, so a slot that starts another refresh is not turned away.
    ++m_refreshNonce;
    m_pull->setRefreshing(false);
    Q_EMIT refreshNonceChanged(m_refreshNonce);
}

void SocialView::startRefresh()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    refresh();
}

HandleChip::HandleChip(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HandleChip::setUsername(const QString &username)
{
    // The comparison below uses the text as shown, so a change of username that looks the same
    // causes no new layout.
    const QString text = QStringLiteral("@") + online::shownServiceText(username);
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

// Leaves 10 points on either side of the text and 5 above and below, so text 60 wide and 16 high
// makes a chip of 80 by 26.
QSize HandleChip::sizeHint() const
{
    const QFontMetricsF metrics(ui::themeOf(this).uiFont(13, QFont::DemiBold));
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + 20)),
        int(std::ceil(metrics.height() + 10)));
}

void HandleChip::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in by half the 0.5 pen, so the outline is not clipped at the widget's edge; half the
    // height as radius rounds the ends fully.
    const QRectF shape = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    const double radius = shape.height() / 2;
    painter.setBrush(theme.palette.surface);
    painter.setPen(QPen(theme.palette.hairline, 0.5));
    painter.drawRoundedRect(shape, radius, radius);
    painter.setFont(theme.uiFont(13, QFont::DemiBold));
    painter.setPen(theme.palette.inkSoft);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

// Parts built before the view had its window may have measured by another theme; this has them
// measure again on the first show and after a change of parent.
bool SocialView::event(QEvent *event)
{
    remeasureUnderNewScope(this, event, m_measuredOnShow);
    return QWidget::event(event);
}

} // namespace social
