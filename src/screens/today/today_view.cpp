/*
 * Builds the Today page once and afterwards rewrites its widgets from the store instead of
 * rebuilding them. Store signals lead to refresh, which ends in refreshDaily; a new selection in
 * the picker goes straight to refreshDaily. Coming into view, or a new day while visible, runs
 * runDayTask, which picks a daily, starts the thumbnail coroutine and refreshes. Play and practice
 * hand the router a loader, while the continue card pushes a game id. The screen keeps its own
 * m_day, so the daily card's texts, picker and play button agree on one day.
 */
#include "screens/today/today_view.h"

#include "core/clock.h"
#include "core/streak.h"
#include "game/puzzle_factory.h"
#include "game/sudoku_preferences.h"
#include "game/sudoku_store.h"
#include "screens/shell/deep_link_router.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_router.h"
#include "screens/today/difficulty_dots.h"
#include "screens/today/difficulty_picker.h"
#include "screens/today/loading_veil.h"
#include "screens/today/mini_grid.h"
#include "screens/today/play_button.h"
#include "screens/today/practice_row.h"
#include "screens/today/progress_ring.h"
#include "screens/today/streak_badge.h"
#include "screens/today/sudoku_settings_view.h"
#include "screens/today/today_rules.h"
#include "screens/today/today_texts.h"
#include "screens/today/themed_scroll_page.h"
#include "ui/brand.h"
#include "ui/controls.h"
#include "ui/hairline.h"
#include "ui/kit/animation.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace today {

namespace {

using engine::Difficulty;
using ui::TextStyle;

// Turns the 1-based level into an index for the arrays of three, m_previews and m_practice: level
// 1 gives 0, level 3 gives 2. A level of 0 would become a huge index, since the result is
// unsigned.
std::size_t slot(Difficulty difficulty)
{
    return std::size_t(difficultyLevel(difficulty) - 1);
}

// Loaders take their inputs by value: the router may run them after this screen is gone.
QCoro::Task<game::SavedGame> loadDaily(game::SudokuStore *store, core::Day day, Difficulty difficulty)
{
    co_return co_await store->daily(day, difficulty);
}

// As a free function it has its parameters copied into the coroutine's frame. A lambda coroutine
// would read its captures from the closure, which may be destroyed during the wait.
QCoro::Task<game::SavedGame> loadPractice(game::SudokuStore *store, Difficulty difficulty)
{
    co_return co_await store->practice(difficulty, false);
}

// The header's row: the titles on the left and the streak badge and gear on the right share one
// line through the wordmark's foot and the streak count's baseline. Whichever side sits higher is
// let down to it; the row measures again whenever the look (and with it the count's font) changes.
class HeaderRow : public QWidget
{
public:
    // The caller still has to put wordmark into titles(), as the first widget, because
    // titlesBaseline() counts only the wordmark's height below the lead. actions is placed here;
    // badge is expected to sit inside it, centred vertically.
    HeaderRow(QWidget *wordmark, StreakBadge *badge, QWidget *actions)
        : m_wordmark(wordmark)
        , m_badge(badge)
        , m_actions(actions)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 12, 0, 0);
        m_titles = new QVBoxLayout;
        m_titles->setSpacing(0);
        m_titlesLead = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_titles->addItem(m_titlesLead);
        row->addLayout(m_titles);
        row->addStretch();
        auto *right = new QVBoxLayout;
        right->setSpacing(0);
        m_actionsLead = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        right->addItem(m_actionsLead);
        right->addWidget(actions);
        row->addLayout(right);
        // Both columns must start at the same y, or the leads would not measure from a common top.
        // The alignment is set after the layouts are in the row, because Qt looks them up there.
        row->setAlignment(m_titles, Qt::AlignTop);
        row->setAlignment(right, Qt::AlignTop);
    }

    // The titles' own stack, below the lead that lowers it.
    QVBoxLayout *titles() const { return m_titles; }

    // How far the count's baseline lies below the actions' top, and the wordmark's foot below the
    // titles' top.
    double actionsBaseline() const
    {
        // The badge is centred in the row, so half the difference in height lies above it. With
        // actions 38 high and a badge 24 high whose baseline is at 17, the result is 7 + 17 = 24.
        const double row = m_actions->sizeHint().height();
        const double badge = m_badge->sizeHint().height();
        return (row - badge) / 2 + m_badge->baseline(badge);
    }
    double titlesBaseline() const { return m_wordmark->sizeHint().height(); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == ui::ThemeScope::themeChangeEvent())
            align();
        return QWidget::event(event);
    }

private:
    // At most one side is lowered. With the wordmark's foot at 16 and the count's baseline at 24,
    // lift is -8: the titles' lead becomes 8, the actions' lead 0, and both lines meet at 24. A
    // positive lift lowers the actions instead.
    void align()
    {
        const int lift = int(std::lround(titlesBaseline() - actionsBaseline()));
        m_titlesLead->changeSize(0, std::max(0, -lift), QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_actionsLead->changeSize(0, std::max(0, lift), QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Changing a spacer's size does not tell its layout; without this the old positions would
        // stay cached.
        layout()->invalidate();
    }

    QWidget *m_wordmark;
    StreakBadge *m_badge;
    QWidget *m_actions;
    QVBoxLayout *m_titles;
    QSpacerItem *m_titlesLead;
    QSpacerItem *m_actionsLead;
};

// Holds a card drawn by a button (which scales as a whole when pressed) and lays a card's shadow
// under it.
class CardShadow : public QWidget
{
public:
    explicit CardShadow(QWidget *card)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(card);
        // The page's column sees this wrapper, not the card, so it takes over the card's size
        // policy. The policy is copied once and must be set on the card before wrapping.
        setSizePolicy(card->sizePolicy());
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == ui::ThemeScope::themeChangeEvent() || event->type() == QEvent::ParentChange
            || event->type() == QEvent::Show)
            ui::applyCardShadow(*this);
        return QWidget::event(event);
    }
};

// The practice rows' container: a rounded surface with hairlines between the rows.
class PracticeList : public QWidget
{
public:
    explicit PracticeList(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    static double radius(const ui::Theme &theme) { return theme.isPixel() ? 4 : theme.cornerRadius + 8; }
    static double border(const ui::Theme &theme) { return theme.isPixel() ? 2 : 0.5; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double width = border(theme);
        const QRectF shape = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.surface);
        painter.drawRoundedRect(shape, radius(theme), radius(theme));
        // Dividers under the easy and medium rows, inset from the leading edge.
        const QList<QWidget *> rows = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        // Rows come in the order they were added, and the last gets no divider. QRect's bottom()
        // is one less than the true edge, so a row at 0 with height 64 gives 63 + 1 - 0.25 =
        // 63.75, and the half-point line is centred on 64. Another direct child widget would be
        // counted as a row too.
        for (int i = 0; i + 1 < rows.size(); ++i)
            ui::fillHairline(painter,
                QRectF(16, rows[i]->geometry().bottom() + 1 - 0.25, this->width() - 16, 0.5),
                theme.palette.hairline);
        // The border goes on last so that it covers the right-hand ends of the dividers, which run
        // to the widget's edge.
        painter.setPen(QPen(theme.palette.hairline, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape, radius(theme), radius(theme));
    }
};

} // namespace

// m_factory and m_links read m_context, not the moved-from parameter, so m_context must stay
// declared before them. The page is built before the connections because m_picker comes from
// buildPage, and the closing refresh needs the widgets it fills. Choosing a daily waits for the
// first showEvent.
TodayView::TodayView(TodayContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_factory(m_context.factory ? *m_context.factory : game::PuzzleFactory::shared())
    , m_links(m_context.links ? *m_context.links : shell::DeepLinkRouter::shared())
    , m_router(new shell::SudokuRouter(this))
    , m_day(m_context.store.currentDay())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = buildPage();
    m_stack = new shell::PlayStack(m_page, *m_router, m_context.play);
    layout->addWidget(m_stack);

    m_settingsSheet = new ui::SheetPresenter(
        this,
        [this]() -> QWidget * {
            return new SudokuSettingsView(m_context.settings, m_context.prefs);
        },
        {}, this);

    game::SudokuStore &store = m_context.store;
    connect(&store, &game::SudokuStore::gamesChanged, this, &TodayView::refresh);
    connect(&store, &game::SudokuStore::recordsChanged, this, &TodayView::refresh);
    connect(&store, &game::SudokuStore::dayRevisionChanged, this, &TodayView::followDay);
    connect(&m_links, &shell::DeepLinkRouter::pendingDailyChanged, this,
        &TodayView::takePendingDaily);
    connect(m_router, &shell::SudokuRouter::isLoadingChanged, this, &TodayView::followLoading);
    connect(m_picker, &DifficultyPicker::selectedChanged, this, &TodayView::refreshDaily);
    refresh();
}

TodayView::~TodayView() = default;

QWidget *TodayView::buildPage()
{
    return themedColumnPage(
        { buildHeader(), buildDailyCard(), buildContinueCard(), buildPractice() }, 28);
}

QWidget *TodayView::buildHeader()
{
    auto *wordmark = new ui::TavoWordmark(16);
    m_date = new ui::ThemedLabel(
        QString(), TextStyle::ui(13, QFont::DemiBold, &ui::Palette::inkSoft).tracked(1));

    auto *actions = new QWidget;
    auto *actionsRow = new QHBoxLayout(actions);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(8);
    m_streakButton = new ui::PressButton(ui::PressStyle::press(0.94, core::Haptics::Event::press));
    auto *badgeLayout = new QHBoxLayout(m_streakButton);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    m_streak = new StreakBadge(0, false);
    m_streak->setAttribute(Qt::WA_TransparentForMouseEvents);
    badgeLayout->addWidget(m_streak);
    m_streakButton->setPreferredSize(QSize());
    connect(m_streakButton, &QAbstractButton::clicked, this,
        [this] { m_links.setRequestedTab(shell::meTab); });
    actionsRow->addWidget(m_streakButton, 0, Qt::AlignVCenter);

    m_gear = new ui::PressButton(ui::PressStyle::press(0.9, core::Haptics::Event::press));
    m_gear->setAccessibleName(QStringLiteral("Settings"));
    m_gear->setPreferredSize(QSize(38, 38));
    m_gear->setFixedSize(38, 38);
    m_gear->setPainter([](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        const QRectF circle = rect.adjusted(0.25, 0.25, -0.25, -0.25);
        painter.setPen(QPen(theme.palette.hairline, 0.5));
        painter.setBrush(theme.palette.surface);
        painter.drawEllipse(circle);
        ui::Symbols::paint(painter, rect, u"gearshape", theme.palette.ink, 17);
    });
    connect(m_gear, &QAbstractButton::clicked, this, &TodayView::showSettings);
    actionsRow->addWidget(m_gear, 0, Qt::AlignVCenter);

    auto *header = new HeaderRow(wordmark, m_streak, actions);
    QVBoxLayout *titles = header->titles();
    titles->addWidget(wordmark, 0, Qt::AlignLeft);
    titles->addSpacing(4 + 6);
    titles->addWidget(m_date);
    titles->addSpacing(6);
    titles->addWidget(new ui::ThemedTitle(QStringLiteral("Today"), 40), 0, Qt::AlignLeft);
    return header;
}

QWidget *TodayView::buildDailyCard()
{
    auto *card = new ui::Card(18);
    QVBoxLayout *layout = card->contentLayout();
    layout->setSpacing(18);

    auto *top = new QHBoxLayout;
    top->addWidget(new ui::SectionLabel(QStringLiteral("Daily puzzles")));
    top->addStretch();
    top->addWidget(new ui::ThemedLabel(QStringLiteral("Same grids for everyone"),
        TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft)));
    layout->addLayout(top);

    // The callback reads m_day when the picker asks, so a new day needs no new callback, only a
    // repaint, which refreshDaily requests.
    m_picker = new DifficultyPicker([this](Difficulty difficulty) {
        return m_context.store.status(game::PuzzleKind::daily(m_day), difficulty);
    });
    layout->addWidget(m_picker);

    auto *body = new QHBoxLayout;
    body->setSpacing(18);
    m_grid = new MiniGrid;
    body->addWidget(m_grid, 0, Qt::AlignVCenter);
    m_details = new QWidget;
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(6);
    m_dailyTitle = new ui::ThemedLabel(QString(), TextStyle::ui(22, QFont::DemiBold));
    m_technique = new ui::ThemedLabel(QString(), TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft));
    m_dailyBest = new ui::ThemedLabel(QString(), TextStyle::clock(13, QFont::Medium, &ui::Palette::inkSoft));
    details->addWidget(m_dailyTitle);
    details->addWidget(m_technique);
    details->addWidget(m_dailyBest);
    details->addSpacing(6);
    details->addStretch();
    m_play = new PlayButton(game::PuzzleStatus::fresh());
    // Opens the day the card shows, even if the store has already moved on to the next.
    connect(m_play, &QAbstractButton::clicked, this, [this] { openDaily(selected(), m_day); });
    details->addWidget(m_play, 0, Qt::AlignLeft);
    body->addWidget(m_details, 1);
    layout->addLayout(body);
    // Only while it runs: at rest an effect here would hide the play button under the card's
    // shadow, which draws through an effect of its own.
    m_detailsFade = new QGraphicsOpacityEffect(m_details);
    m_detailsFade->setEnabled(false);
    m_details->setGraphicsEffect(m_detailsFade);
    return card;
}

QWidget *TodayView::buildContinueCard()
{
    m_continue = new ui::PressButton(ui::PressStyle::press(0.98, core::Haptics::Event::press));
    m_continue->setObjectName(QStringLiteral("continue"));
    m_continue->setPreferredSize(QSize());
    m_continue->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(m_continue);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    m_continueRing = new ProgressRing(0, 3);
    m_continueRing->setFixedSize(36, 36);
    m_continueRing->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_continueRing);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_continueTitle = new ui::ThemedLabel(QString(), TextStyle::ui(16, QFont::DemiBold));
    m_continueSubtitle = new ui::ThemedLabel(QString(), TextStyle::clock(13, QFont::Normal, &ui::Palette::inkSoft));
    for (QWidget *label : { static_cast<QWidget *>(m_continueTitle), static_cast<QWidget *>(m_continueSubtitle) }) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    // An empty widget that only reserves the chevron's place in the row; the painter below draws
    // the symbol at its geometry. It is a child of the button, so the captured pointer lives as
    // long as the button does.
    auto *chevron = new QWidget;
    chevron->setFixedSize(14, 14);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    m_continue->setPainter([chevron](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        const double radius = ui::Card::cornerRadius(theme);
        const double border = ui::Card::borderWidth(theme);
        painter.setPen(QPen(theme.palette.hairline, border));
        painter.setBrush(theme.palette.surface);
        painter.drawRoundedRect(rect.adjusted(border / 2, border / 2, -border / 2, -border / 2),
            radius, radius);
        ui::Symbols::paint(painter, QRectF(chevron->geometry()), u"chevron.right", theme.palette.inkFaint, 14);
    });
    connect(m_continue, &QAbstractButton::clicked, this, [this] {
        // m_continued is what refresh last put on the card, so a press opens the game shown, not
        // one the store has moved on to since.
        if (m_continued)
            m_router->push(m_continued->id);
    });
    return new CardShadow(m_continue);
}

QWidget *TodayView::buildPractice()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new ui::SectionLabel(QStringLiteral("Practice")));
    auto *list = new PracticeList;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    // Child widgets paint over their parent, so this gap keeps the lower half of each of
    // PracticeList's dividers clear of the rows.
    rows->setSpacing(1);
    for (Difficulty difficulty : Difficulty::allCases()) {
        auto *row = new PracticeRow(difficulty, m_context.store);
        connect(row, &QAbstractButton::clicked, this, [this, difficulty] {
            game::SudokuStore *store = &m_context.store;
            m_router->open([store, difficulty] { return loadPractice(store, difficulty); });
        });
        // refresh walks this array without null checks, so each slot must be filled here.
        m_practice[slot(difficulty)] = row;
        rows->addWidget(row);
    }
    layout->addWidget(list);
    auto *note = new ui::ThemedLabel(QStringLiteral("Unlimited puzzles, graded by the techniques they need."),
        TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft));
    note->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(note);
    return section;
}

engine::Difficulty TodayView::selected() const
{
    return m_picker->selected();
}

std::optional<engine::Grid> TodayView::preview(engine::Difficulty difficulty) const
{
    return m_previews[slot(difficulty)];
}

PracticeRow *TodayView::practiceRow(engine::Difficulty difficulty) const
{
    return m_practice[slot(difficulty)];
}

bool TodayView::isShowingSettings() const
{
    return m_settingsSheet->isPresented();
}

void TodayView::showSettings()
{
    m_settingsSheet->setPresented(true);
}

QString TodayView::dailyBestText() const
{
    // isHidden() tells whether refreshDaily hid the label itself. isVisible() would also be false
    // while the whole screen is out of view, and the text would be lost.
    return m_dailyBest->isHidden() ? QString() : m_dailyBest->text();
}

void TodayView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The day's work runs each time the screen comes into view (a window coming back from the
    // dock is no such time); a link that waited for the screen is taken up the first time.
    if (event->spontaneous())
        return;
    // Comes before the link is taken up: runDayTask selects an unsolved daily, and a pending link
    // must be able to override that choice.
    runDayTask();
    // A link left before the constructor connected to the router sent no signal here, so it is
    // looked for once; later ones arrive through pendingDailyChanged.
    if (!m_started) {
        m_started = true;
        takePendingDaily();
    }
}

void TodayView::followDay()
{
    const core::Day day = m_context.store.currentDay();
    if (day == m_day)
        return;
    m_day = day;
    if (isVisible())
        runDayTask();
    else
        refresh(); // the task runs when the screen is shown again
}

// m_day is read first because the steps after it depend on it: setSelected can set off
// refreshDaily through the picker's signal. The closing refresh is still needed, since the
// selection may stay the same while the date, streak and continue card change.
void TodayView::runDayTask()
{
    m_day = m_context.store.currentDay();
    m_picker->setSelected(initialSelection(m_context.store.dailiesSolved(m_day)));
    m_context.store.prefetch(m_day);
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle. Raising m_dayRun makes an earlier run stop at its next check, so after runs 1 and 2
    // only run 2 goes on storing thumbnails.
    loadPreviews(m_day, ++m_dayRun);
    refresh();
}

QCoro::Task<> TodayView::loadPreviews(core::Day day, int run)
{
    QPointer self(this);
    game::PuzzleFactory &factory = m_factory;
    for (Difficulty difficulty : Difficulty::allCases()) {
        std::optional<engine::Grid> givens;
        try {
            givens = (co_await factory.puzzle(game::PuzzleKind::daily(day), difficulty)).givens;
        } catch (const std::exception &) {
            // No thumbnail for a puzzle that could not be made; the card keeps its placeholder.
        }
        // self is tested first because m_dayRun is itself a member of the screen. Each await may
        // return to the event loop, so the check is repeated for every difficulty.
        if (!self || run != m_dayRun) // gone, or a newer day's run took over
            co_return;
        if (givens) {
            m_previews[slot(difficulty)] = std::move(givens);
            refreshDaily();
        }
    }
    Q_EMIT previewsFinished(day);
}

void TodayView::takePendingDaily()
{
    const std::optional<Difficulty> pending = m_links.pendingDaily();
    if (!pending)
        return;
    // Cleared before the daily is opened, so the link is taken up once. If clearing signals
    // pendingDailyChanged, the nested call finds nothing pending and returns.
    m_links.setPendingDaily(std::nullopt);
    m_picker->setSelected(*pending);
    const core::Day day = m_context.store.currentDay();
    if (m_context.store.status(game::PuzzleKind::daily(day), *pending).state
        == game::PuzzleStatus::State::solved)
        return;
    game::SudokuStore *store = &m_context.store;
    const Difficulty difficulty = *pending;
    // The loader reads today afresh when it runs.
    m_router->open([store, difficulty] { return loadDaily(store, store->currentDay(), difficulty); });
}

void TodayView::openDaily(engine::Difficulty difficulty, core::Day day)
{
    game::SudokuStore *store = &m_context.store;
    // day is fixed in the capture, so if midnight passes before the loader runs, it still opens
    // the puzzle the card showed. takePendingDaily reads the day late instead.
    m_router->open([store, day, difficulty] { return loadDaily(store, day, difficulty); });
}

void TodayView::followLoading(bool loading)
{
    // The tests on m_veil make a repeated signal do nothing. As a QPointer it turns null on
    // delete, so the next load makes a new veil.
    if (loading && !m_veil) {
        m_veil = new LoadingVeil(m_page);
        m_veil->show();
    } else if (!loading && m_veil) {
        delete m_veil;
    }
}

void TodayView::refresh()
{
    game::SudokuStore &store = m_context.store;
    m_date->setText(m_day.longTitle().toUpper());
    m_streak->setState(core::Streak::current(store.streakDays(), store.currentDay()),
        !store.dailiesSolved(m_day).empty());
    m_streakButton->setAccessibleName(m_streak->accessibleName());
    // The badge's width can change with the count, say from 9 to 10, so the layout has to ask the
    // button for its size again.
    m_streakButton->updateGeometry();

    m_continued = continueGame(store.latestInProgress(), m_day);
    m_continue->setVisible(m_continued.has_value());
    // The parent is the CardShadow. It has to be hidden too, or the column would keep an empty
    // place and its spacing for it.
    m_continue->parentWidget()->setVisible(m_continued.has_value());
    if (m_continued) {
        m_continueRing->setProgress(m_continued->progress());
        m_continueTitle->setText(continueTitle(*m_continued));
        m_continueSubtitle->setText(continueSubtitle(*m_continued));
        m_continue->setAccessibleName(m_continueTitle->text());
    }
    for (PracticeRow *row : m_practice)
        row->update();
    refreshDaily();
}

void TodayView::fadeInDetails()
{
    // Stopping early does not emit finished, so the old animation's handler cannot switch the
    // effect off during the new fade.
    if (m_detailsAnimation)
        m_detailsAnimation->stop();
    m_detailsFade->setOpacity(0);
    m_detailsFade->setEnabled(true);
    m_detailsAnimation = ui::animate(this, ui::Spring { 0.4, 0.85 }, [this](double t) {
        // A spring may overshoot, while opacity takes 0 to 1: a t of 1.02 becomes 1.
        m_detailsFade->setOpacity(std::clamp(t, 0.0, 1.0));
    });
    // The effect is the context object, so the connection ends with it. Switching it off restores
    // the resting state that buildDailyCard set up.
    connect(m_detailsAnimation, &QAbstractAnimation::finished, m_detailsFade, [this] {
        m_detailsFade->setOpacity(1);
        m_detailsFade->setEnabled(false);
    });
}

void TodayView::refreshDaily()
{
    game::SudokuStore &store = m_context.store;
    const Difficulty difficulty = selected();
    const game::PuzzleKind kind = game::PuzzleKind::daily(m_day);
    const game::PuzzleStatus status = store.status(kind, difficulty);
    const QString id = game::PuzzleSeed::id(kind, difficulty);
    std::optional<game::SavedGame> game;
    // Leaves game empty when nothing is saved for this daily; value() alone would give a
    // default-made game instead.
    if (store.games().contains(id))
        game = store.games().value(id);
    const bool solved = status.state == game::PuzzleStatus::State::solved;
    // Another difficulty is another thumbnail: it replaces the old one rather than updating it.
    if (m_gridDifficulty && *m_gridDifficulty != difficulty) {
        // Only a change of difficulty fades; a new status or thumbnail for the same one goes
        // through setContent. On the first call m_gridDifficulty is empty, so that takes
        // setContent too.
        m_grid->replace(m_previews[slot(difficulty)], game, solved);
        fadeInDetails();
    } else
        m_grid->setContent(m_previews[slot(difficulty)], game, solved);
    m_gridDifficulty = difficulty;
    m_dailyTitle->setText(difficultyTitle(difficulty));
    m_technique->setText(difficultySummary(difficulty));
    const std::optional<double> best = store.best(difficulty, true);
    m_dailyBest->setVisible(best.has_value());
    if (best)
        m_dailyBest->setText(QStringLiteral("Daily best ") + core::Clock::format(*best));
    m_play->setStatus(status);
    // The picker gets each status through its callback, so it must be repainted to show a changed
    // one.
    m_picker->update();
}

} // namespace today
