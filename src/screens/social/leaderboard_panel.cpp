#include "screens/social/leaderboard_panel.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/social/fade_through.h"
#include "screens/social/leaderboard_board.h"
#include "screens/social/player_sheet_presenter.h"
#include "screens/social/social_rules.h"
#include "screens/social/social_view.h"
#include "screens/today/difficulty_picker.h"

#include "core/haptics.h"
#include "game/puzzle_kind.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "ui/kit/press_button.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/sheet.h"
#include "ui/kit/text_button.h"
#include "ui/kit/themed_label.h"
#include "ui/kit/transitions.h"
#include "ui/symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace social {

namespace {

using ui::TextStyle;

constexpr double stepperSize = 34;

// "Previous day" or "Next day": a chevron on a surface disc ringed in hairline; drawn at 0.35
// opacity while disabled.
ui::PressButton *stepButton(const QString &name, const char16_t *symbol)
{
    auto *button = new ui::PressButton(ui::PressStyle::press(0.95, core::Haptics::Event::tick));
    button->setAccessibleName(name);
    button->setPreferredSize(QSize(int(stepperSize), int(stepperSize)));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setPainter(
        [button, symbol](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            painter.setOpacity(button->isEnabled() ? 1.0 : 0.35);
            const QRectF disc = rect.adjusted(0.25, 0.25, -0.25, -0.25);
            painter.setBrush(theme.palette.surface);
            painter.setPen(QPen(theme.palette.hairline, 0.5));
            painter.drawEllipse(disc);
            ui::Symbols::paint(painter, rect, symbol, theme.palette.accent, 14);
        });
    return button;
}

// The title over "Back to today", centred in a box as tall as both on every day: the day's
// controls keep their places whether the button shows or not.
class TitleBox : public QWidget
{
public:
    TitleBox(QWidget *title, QWidget *button)
        : m_title(title)
        , m_button(button)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        auto *middle = new QVBoxLayout(this);
        middle->setContentsMargins(0, 0, 0, 0);
        middle->setSpacing(titleSpacing);
        middle->addStretch(1);
        middle->addWidget(title, 0, Qt::AlignHCenter);
        middle->addWidget(button, 0, Qt::AlignHCenter);
        middle->addStretch(1);
    }

    QSize sizeHint() const override { return withBothParts(QWidget::sizeHint()); }
    QSize minimumSizeHint() const override { return withBothParts(QWidget::minimumSizeHint()); }

private:
    static constexpr int titleSpacing = 2;

    QSize withBothParts(QSize size) const
    {
        const int both
            = m_title->sizeHint().height() + titleSpacing + m_button->sizeHint().height();
        return QSize(size.width(), std::max(size.height(), both));
    }

    QWidget *m_title;
    QWidget *m_button;
};

} // namespace

LeaderboardPanel::LeaderboardPanel(
    online::Account &account, game::SudokuStore &store, int refreshNonce, QWidget *parent)
    : LeaderboardPanel(account, store, refreshNonce, me::AvatarImageCache::shared(), parent)
{ }

LeaderboardPanel::LeaderboardPanel(online::Account &account, game::SudokuStore &store,
    int refreshNonce, me::AvatarImageCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_account(account)
    , m_store(store)
    , m_cache(cache)
    , m_refreshNonce(refreshNonce)
    , m_coalescer(new QTimer(this))
{
    setAccessibleName(QStringLiteral("Leaderboard"));
    m_coalescer->setSingleShot(true);
    m_coalescer->setInterval(0);
    connect(m_coalescer, &QTimer::timeout, this, &LeaderboardPanel::loadKey);
    m_picker = new today::DifficultyPicker([this](engine::Difficulty difficulty) {
        return m_store.status(game::PuzzleKind::daily(shownDay()), difficulty);
    });
    m_scope = new ui::SegmentedControl({ QStringLiteral("Everyone"), QStringLiteral("Friends") });
    m_boardView = new LeaderboardBoard(account, cache);
    m_sheet = new PlayerSheetPresenter(this, account, store, cache);

    // The controls keep their heights whatever room the panel is given (a pass of its layout
    // may come before its parents have measured the new board): what is over goes below the
    // board.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(buildStepper());
    layout->addWidget(m_picker);
    layout->addWidget(m_scope);
    layout->addWidget(m_boardView);
    layout->addStretch(1);

    connect(m_picker, &today::DifficultyPicker::selectedChanged, this,
        &LeaderboardPanel::setDifficulty);
    connect(m_scope, &ui::SegmentedControl::currentIndexChanged, this,
        [this](int index) { setFriendsOnly(index == 1); });
    connect(m_boardView, &LeaderboardBoard::playerChosen, this, &LeaderboardPanel::openPlayer);
    connect(m_boardView, &LeaderboardBoard::retryRequested, this, &LeaderboardPanel::retry);
    for (auto signal : { &game::SudokuStore::dayRevisionChanged, &game::SudokuStore::recordsChanged,
             &game::SudokuStore::syncRevisionChanged })
        connect(&store, signal, this, [this] {
            m_picker->update(); // a new day or solve changes the marks
            followKey();
        });
    connect(&account, &online::Account::profileChanged, this, &LeaderboardPanel::showState);
    showState();
}

LeaderboardPanel *LeaderboardPanel::forView(
    SocialView &view, online::Account &account, game::SudokuStore &store)
{
    auto *panel = new LeaderboardPanel(account, store, view.refreshNonce());
    connect(&view, &SocialView::refreshNonceChanged, panel, &LeaderboardPanel::setRefreshNonce);
    return panel;
}

QWidget *LeaderboardPanel::buildStepper()
{
    auto *stepper = new QWidget;
    stepper->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(stepper);
    row->setContentsMargins(0, 0, 0, 0);
    m_previous = stepButton(QStringLiteral("Previous day"), u"chevron.left");
    m_next = stepButton(QStringLiteral("Next day"), u"chevron.right");
    m_title = new ui::ThemedLabel(QString(), TextStyle::ui(16, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignHCenter);
    // "Back to today": plain accent text, as large as its text in the current theme.
    auto *backToToday = new ui::TextButton(
        QStringLiteral("Back to today"), 11, QFont::DemiBold, ui::PressStyle::press(0.97));
    backToToday->fitText(QSizeF(8, 4));
    backToToday->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_backToToday = backToToday;
    m_titleBox = new TitleBox(m_title, m_backToToday);
    row->addWidget(m_previous, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_titleBox);
    row->addStretch(1);
    row->addWidget(m_next, 0, Qt::AlignVCenter);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { stepDay(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { stepDay(1); });
    connect(m_backToToday, &QAbstractButton::clicked, this, &LeaderboardPanel::backToToday);
    return stepper;
}

core::Day LeaderboardPanel::shownDay() const
{
    return m_day.value_or(m_store.currentDay());
}

BoardRequest LeaderboardPanel::request() const
{
    return { shownDay(), m_difficulty, m_friendsOnly };
}

BoardKey LeaderboardPanel::key() const
{
    return { request(), m_refreshNonce, m_store.records().size(), m_store.syncRevision() };
}

QString LeaderboardPanel::title() const
{
    return m_title->text();
}

void LeaderboardPanel::setRefreshNonce(int nonce)
{
    m_refreshNonce = nonce;
    followKey();
}

void LeaderboardPanel::stepDay(int step)
{
    if (const std::optional<core::Day> target = steppedDay(shownDay(), step, m_store.currentDay()))
        changeDay(*target); // a fixed day from now on, even when it is today
}

void LeaderboardPanel::backToToday()
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    changeDay(m_store.currentDay());
}

void LeaderboardPanel::changeDay(const core::Day &day)
{
    if (day != shownDay()) {
        // What the day changes eases out: the title and "Back to today" fade out and the new
        // day's fade in (two titles never lie over each other), the dimming of "Next day" fades
        // from the old day's to the new one's, and the picker's marks fade to the new day's
        // inside the picker, each label drawn once.
        const ui::Curve curve = ui::Ease::easeOut(0.2);
        fadeThrough(m_titleBox, curve);
        m_picker->easeMarks(curve);
        if (m_next->isEnabled() != (day < m_store.currentDay()))
            ui::crossFade(m_next, curve);
    }
    m_day = day;
    m_picker->update();
    followKey();
}

void LeaderboardPanel::setDifficulty(engine::Difficulty difficulty)
{
    if (difficulty == m_difficulty)
        return;
    m_difficulty = difficulty;
    m_picker->setSelected(difficulty);
    followKey();
}

void LeaderboardPanel::setFriendsOnly(bool friendsOnly)
{
    if (friendsOnly == m_friendsOnly)
        return;
    m_friendsOnly = friendsOnly;
    m_scope->setCurrentIndex(friendsOnly ? 1 : 0);
    core::Haptics::shared().play(core::Haptics::Event::tick);
    followKey();
}

void LeaderboardPanel::retry()
{
    load(request(), true);
}

void LeaderboardPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // the window came back, not the panel
    if (!m_shown) {
        m_shown = true;
        if (!m_pickedInitialDifficulty) {
            m_pickedInitialDifficulty = true;
            setDifficulty(initialDifficulty(m_store.dailiesSolved(m_store.currentDay())));
        }
    } else {
        m_loadedKey.reset(); // back on screen (another tab was shown): load the board again
    }
    followKey();
}

void LeaderboardPanel::followKey()
{
    const BoardKey current = key();
    const bool anotherBoard = !m_loadedKey || m_loadedKey->request != current.request;
    if (m_shown && anotherBoard) {
        // The load clears the old board before anything of the new request shows, so the old
        // board fades out as it was drawn, its rank card or join prompt with it.
        loadKey();
        return;
    }
    showState();
    // The first load waits for the panel to show. A refresh of the same board often moves
    // several counters in one go (the tab's refresh raises the store's synchronisation counter
    // and then its own): they make one load.
    if (m_shown && current != m_loadedKey)
        m_coalescer->start();
}

void LeaderboardPanel::loadKey()
{
    m_coalescer->stop();
    const BoardKey current = key();
    if (current == m_loadedKey)
        return;
    m_loadedKey = current;
    load(current.request, clearsBoard(m_board, current.request));
}

QCoro::Task<> LeaderboardPanel::load(BoardRequest request, bool reset)
{
    QPointer self(this);
    const quint64 generation = ++m_generation;
    online::Account &account = m_account;
    if (reset)
        m_board.reset();
    m_loading = true;
    m_error.reset();
    showState();
    std::optional<online::Leaderboard> board;
    std::optional<QString> failure;
    try {
        board = co_await account.leaderboard(
            request.day, request.difficulty, request.friendsOnly, boardRowLimit);
    } catch (...) {
        failure = failureText(std::current_exception(), boardLoadFailure());
    }
    if (!self)
        co_return;
    // A newer load (another key, or "Try again") took over: this answer belongs to a board the
    // panel no longer asks for.
    if (generation != self->m_generation || request != self->request()) {
        Q_EMIT self->answerDropped();
        co_return;
    }
    if (board)
        keepAskedRows(*board); // a service that sends thousands costs no more than 50 rows
    self->m_board = std::move(board);
    self->m_error = failure;
    self->m_loading = false;
    self->showState();
    Q_EMIT self->loaded();
}

void LeaderboardPanel::showState()
{
    const core::Day shown = shownDay();
    const core::Day today = m_store.currentDay();
    m_title->setText(dayTitle(shown, today));
    m_backToToday->setVisible(shown < today);
    m_next->setEnabled(shown < today);
    BoardContent content;
    content.board = m_board;
    content.loading = m_loading;
    content.error = m_error;
    content.friendsOnly = m_friendsOnly;
    content.difficulty = m_difficulty;
    content.shownDay = shown;
    content.today = today;
    content.username = m_account.username();
    m_boardView->setContent(content);
}

void LeaderboardPanel::openPlayer(const QString &username)
{
    m_sheet->open(username);
}

std::optional<QString> LeaderboardPanel::player() const
{
    return m_sheet->player();
}

PlayerSheet *LeaderboardPanel::playerSheet() const
{
    return m_sheet->playerSheet();
}

} // namespace social
