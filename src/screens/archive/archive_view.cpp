/*
 * Runs the month calendar screen. The page is built once, and a new month grid goes into the pager
 * whenever the shown month changes. Buttons, swipes and keys check the month limits and then meet
 * in step(), which changes m_month and rebuilds through showMonth(); changed games or records go
 * to refreshGrid(), which updates the grid in place. Both ways finish in refreshFigures(), which
 * counts from the cells, so the cells must be current before it runs. Choosing a day puts up a
 * DaySheet, whose callback leads through openDaily() to the router.
 */
#include "screens/archive/archive_view.h"

#include "core/haptics.h"
#include "core/streak.h"
#include "game/sudoku_store.h"
#include "screens/archive/card_swipe.h"
#include "screens/archive/day_cell.h"
#include "screens/archive/day_sheet.h"
#include "screens/archive/month_grid.h"
#include "screens/archive/month_pager.h"
#include "screens/archive/month_title.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_router.h"
#include "screens/today/loading_veil.h"
#include "screens/today/themed_scroll_page.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace archive {

namespace {

using engine::Difficulty;
using ui::TextStyle;

// Loaders take their inputs by value: the router may run them after this screen is gone.
QCoro::Task<game::SavedGame> loadDaily(
    game::SudokuStore *store, core::Day day, Difficulty difficulty)
{
    // The coroutine frame keeps its own copies of day and difficulty across the await, but just a
    // pointer to the store, so the store has to outlive the load.
    co_return co_await store->daily(day, difficulty);
}

// Hands back the same label so that a new one can be centred inside an addWidget() call.
ui::ThemedLabel *centred(ui::ThemedLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Members initialise in the order the class declares them: m_today reads the store through
// m_context, as context has been moved from by then, and m_month is built from m_today. Reordering
// the declarations would read members that are not set yet.
ArchiveView::ArchiveView(ArchiveContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_router(new shell::SudokuRouter(this))
    , m_today(m_context.store.currentDay())
    , m_month(m_today)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Building the page fills m_pager, m_title, both month buttons and the figure labels. The
    // refresh methods use these without null checks, so this comes before the connections and the
    // first showMonth().
    m_page = buildPage();
    m_stack = new shell::PlayStack(m_page, *m_router, m_context.play);
    layout->addWidget(m_stack);

    game::SudokuStore &store = m_context.store;
    connect(&store, &game::SudokuStore::gamesChanged, this, &ArchiveView::refreshGrid);
    connect(&store, &game::SudokuStore::recordsChanged, this, &ArchiveView::refreshRecords);
    connect(&store, &game::SudokuStore::dayRevisionChanged, this, &ArchiveView::followDay);
    connect(m_router, &shell::SudokuRouter::isLoadingChanged, this, &ArchiveView::followLoading);
    // Set before showMonth(), which writes the number into its label by way of refreshFigures().
    m_longest = core::Streak::longest(store.streakDays(), m_context.calendar);
    showMonth(m_direction, false);
}

ArchiveView::~ArchiveView()
{
    // The sheet's content holds a callback that captures this view, so the sheet is told to close
    // before the view goes. The QPointer is null if the sheet has already been destroyed.
    if (m_sheet)
        m_sheet->close();
}

QWidget *ArchiveView::buildPage()
{
    auto *heading = new QWidget;
    auto *headingLayout = new QVBoxLayout(heading);
    // The page's top margin, as on the Today page, and the title's own 4 points.
    headingLayout->setContentsMargins(0, 12 + 4, 0, 0);
    headingLayout->addWidget(new ui::ThemedTitle(QStringLiteral("Archive"), 40), 0, Qt::AlignLeft);
    return today::themedColumnPage({ heading, buildMonthCard(), buildStatsCard() }, 24);
}

QWidget *ArchiveView::buildMonthCard()
{
    m_monthCard = new ui::Card(18);
    m_monthCard->setObjectName(QStringLiteral("monthCard"));
    m_monthCard->setFocusPolicy(Qt::StrongFocus);
    m_monthCard->setAccessibleName(QStringLiteral("Calendar"));
    m_monthCard->installEventFilter(this);
    QVBoxLayout *layout = m_monthCard->contentLayout();
    layout->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    m_title = new MonthTitle;
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(monthButton(false));
    header->addWidget(monthButton(true));
    layout->addLayout(header);

    auto *weekdays = new QHBoxLayout;
    weekdays->setSpacing(0);
    // The symbols come from the same calendar that showMonth() gives the grid, so their order
    // matches its columns; equal stretch gives them equal shares of the width.
    for (const QString &symbol : core::Month::weekdaySymbols(m_context.calendar)) {
        weekdays->addWidget(centred(new ui::ThemedLabel(symbol,
                                TextStyle::ui(12, QFont::DemiBold, &ui::Palette::inkFaint))),
            1);
    }
    layout->addLayout(weekdays);

    m_pager = new MonthPager;
    layout->addWidget(m_pager);

    m_swipe = new CardSwipe(m_monthCard);
    connect(m_swipe, &CardSwipe::swiped, this, &ArchiveView::swiped);
    return m_monthCard;
}

// Besides returning the button, this stores it in m_next or m_previous. It has to run once for
// each direction before refreshFigures(), which enables or disables both.
QWidget *ArchiveView::monthButton(bool next)
{
    auto *button = new ui::PressButton(ui::PressStyle::press(0.95));
    button->setAccessibleName(
        next ? QStringLiteral("Next month") : QStringLiteral("Previous month"));
    button->setFixedSize(44, 44);
    button->setPreferredSize(QSize(44, 44));
    button->setPainter(
        [button, next](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            // The circle is smaller than the button: in a 44 point square it spans 4 to 40,
            // leaving a 4 point margin around it.
            const QRectF circle(rect.center().x() - 18, rect.center().y() - 18, 36, 36);
            QColor fill = theme.palette.background;
            // Scales the palette's own alpha instead of replacing it: 1.0 becomes 0.7, and 0.5
            // becomes 0.35.
            fill.setAlphaF(fill.alphaF() * 0.7f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(circle);
            ui::Symbols::paint(painter, circle, next ? u"chevron.right" : u"chevron.left",
                button->isEnabled() ? theme.palette.ink : theme.palette.inkFaint, 15);
        });
    connect(button, &QAbstractButton::clicked, this, [this, next] { tryStep(next ? 1 : -1); });
    (next ? m_next : m_previous) = button;
    return button;
}

QWidget *ArchiveView::buildStatsCard()
{
    auto *card = new ui::Card(14);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    const QString labels[] = { QStringLiteral("days played"), QStringLiteral("full sets"),
        QStringLiteral("longest streak") };
    // The index ties a caption to its number: refreshFigures() writes days played to 0, full sets
    // to 1 and the longest streak to 2, so labels must keep that order.
    for (int i = 0; i < 3; ++i) {
        auto *figure = new QVBoxLayout;
        figure->setSpacing(2);
        m_figures[std::size_t(i)] = centred(
            new ui::ThemedLabel(QStringLiteral("0"), TextStyle::clock(22, QFont::DemiBold)));
        figure->addWidget(m_figures[std::size_t(i)]);
        figure->addWidget(centred(new ui::ThemedLabel(
            labels[i], TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft))));
        row->addLayout(figure, 1);
    }
    card->contentLayout()->addLayout(row);
    return card;
}

MonthGrid::StateOf ArchiveView::stateOf() const
{
    // The lambda reads the store and m_today when it is called, not when it is made, so m_today
    // must be updated before a grid is built or refreshed. It captures this and must not be called
    // after the view is gone.
    return [this](const core::Day &day) {
        const game::SudokuStore &store = m_context.store;
        return DayState { store.dailiesSolved(day), store.dailiesStarted(day), day == m_today,
            isPlayable(day, m_today) };
    };
}

// Callers set m_month first, as the grid and title are made from it. The grid goes to the pager
// before refreshFigures(), which counts from the pager's grid. While the view is hidden the change
// is made without animation, whatever the caller asked for.
void ArchiveView::showMonth(int direction, bool animated)
{
    auto *grid = new MonthGrid(m_month, m_context.calendar, stateOf());
    connect(grid, &MonthGrid::chosen, this, &ArchiveView::choose);
    m_pager->setGrid(grid, direction, animated && isVisible());
    m_title->setText(m_month.title(m_context.calendar.locale), animated && isVisible());
    refreshFigures();
}

void ArchiveView::step(int n)
{
    // A day of the old month that had the keyboard's focus goes with its grid: the card keeps it.
    if (m_monthCard->isAncestorOf(QApplication::focusWidget()))
        m_monthCard->setFocus(Qt::OtherFocusReason);
    m_direction = n;
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_month = m_month.adding(n);
    showMonth(n, true);
}

bool ArchiveView::tryStep(int n)
{
    // Checks just the limit in the direction of travel. A refusal leaves the month, the focus and
    // the haptics untouched.
    if (n < 0 ? !canMoveBack(m_month) : !canMoveForward(m_month, m_today))
        return false;
    step(n);
    return true;
}

void ArchiveView::swiped(QPointF translation)
{
    // The limits go into swipeStep(), so its result can go straight to step(); 0 means the month
    // stays. The vertical part of a drag is ignored.
    if (const int n
        = swipeStep(translation.x(), canMoveBack(m_month), canMoveForward(m_month, m_today)))
        step(n);
}

void ArchiveView::refreshRecords()
{
    // The streak is worked out first because refreshGrid() ends by writing m_longest to its label.
    m_longest = core::Streak::longest(m_context.store.streakDays(), m_context.calendar);
    refreshGrid();
}

void ArchiveView::refreshGrid()
{
    if (MonthGrid *grid = m_pager->grid())
        grid->refresh(stateOf());
    refreshFigures();
}

void ArchiveView::refreshFigures()
{
    m_previous->setEnabled(canMoveBack(m_month));
    m_next->setEnabled(canMoveForward(m_month, m_today));
    // The cells hold each day's solves already.
    const MonthGrid *grid = m_pager->grid();
    // A day without a cell, or a pager without a grid, counts as having no solves.
    m_stats = monthStats(m_month, m_today, m_context.calendar, [grid](const core::Day &day) {
        const DayCell *cell = grid ? grid->cell(day) : nullptr;
        return cell ? cell->state().solved : Solved();
    });
    m_figures[0]->setText(QString::number(m_stats.daysPlayed));
    m_figures[1]->setText(QString::number(m_stats.fullSets));
    // Unlike the two counts above, the streak comes from the store's streak days and does not
    // depend on the shown month.
    m_figures[2]->setText(QString::number(m_longest));
}

void ArchiveView::followDay()
{
    const core::Day previous = m_today;
    m_today = m_context.store.currentDay();
    if (m_today == previous)
        return;
    // Needs both the old and the new day to tell whether today's month was on show. With March
    // shown, going from 31 March to 1 April moves to April; with January shown the month stays,
    // and the refresh moves the today mark and enables the new day.
    const core::Month month = followedMonth(m_month, previous, m_today);
    if (month != m_month) {
        m_month = month;
        showMonth(m_direction, false);
    } else {
        refreshGrid();
    }
}

void ArchiveView::choose(const core::Day &day)
{
    // Repeats the cells' own limit, since this method is public and can be called without a cell.
    if (!isPlayable(day, m_today))
        return;
    core::Haptics::shared().play(core::Haptics::Event::press);
    // The old sheet is closed before m_chosen is set, so a closed signal sent during close()
    // cannot clear the new day.
    if (m_sheet)
        m_sheet->close();
    m_chosen = day;
    auto *content = new DaySheet(
        day, m_context.store, [this, day](Difficulty difficulty) { openDaily(day, difficulty); });
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::fixed;
    options.fixedHeight = 340;
    options.cornerRadius = 28;
    options.showsDone = false;
    m_sheet = ui::Sheet::present(this, content, options);
    ui::Sheet *sheet = m_sheet;
    connect(sheet, &ui::Overlay::closed, this, [this, sheet] {
        // A late closed signal from an earlier sheet finds another sheet in m_sheet and leaves the
        // new choice alone. The captured pointer is compared, never dereferenced.
        if (m_sheet == sheet)
            m_chosen.reset();
    });
}

DaySheet *ArchiveView::daySheet() const
{
    // A sheet that is on its way out already counts as gone.
    return m_sheet && !m_sheet->isClosing() ? qobject_cast<DaySheet *>(m_sheet->content())
                                            : nullptr;
}

void ArchiveView::openDaily(const core::Day &day, engine::Difficulty difficulty)
{
    m_chosen.reset();
    if (m_sheet)
        m_sheet->close();
    game::SudokuStore *store = &m_context.store;
    // A solved daily is not played again from the archive.
    if (store->status(game::PuzzleKind::daily(day), difficulty).state
        == game::PuzzleStatus::State::solved)
        return;
    // The router gets a function that starts the load, not a running task. The lambda is no
    // coroutine itself: its captures are copied into loadDaily()'s parameters, so a suspended load
    // does not depend on the lambda or on this view.
    m_router->open([store, day, difficulty] { return loadDaily(store, day, difficulty); });
}

void ArchiveView::followLoading(bool loading)
{
    if (loading && !m_veil) {
        m_veil = new today::LoadingVeil(m_page);
        m_veil->show();
    } else if (!loading && m_veil) {
        // Deleting the veil clears the QPointer, so the next load creates a new one; a repeated
        // signal with the same value changes nothing.
        delete m_veil;
    }
}

DayCell *ArchiveView::cell(const core::Day &day) const
{
    return m_pager->grid() ? m_pager->grid()->cell(day) : nullptr;
}

QString ArchiveView::monthTitle() const
{
    return m_title->text();
}

QStringList ArchiveView::figureTexts() const
{
    return { m_figures[0]->text(), m_figures[1]->text(), m_figures[2]->text() };
}

bool ArchiveView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_monthCard && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A day or month button that has the focus moves it with the arrows; what reaches the
        // card (its own keys, and the page keys from anywhere in it) turns the month.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // In a right-to-left layout Left gives +1 and Right gives −1, while the page keys keep
        // their meaning.
        int n = 0;
        if (key->key() == Qt::Key_PageUp || key->key() == (rtl ? Qt::Key_Right : Qt::Key_Left))
            n = -1;
        else if (key->key() == Qt::Key_PageDown
            || key->key() == (rtl ? Qt::Key_Left : Qt::Key_Right))
            n = 1;
        // The key is consumed even when tryStep() refuses, so at the first or last month it does
        // not travel on to the widgets around the card. With a modifier held it is passed on.
        if (n != 0 && key->modifiers() == Qt::NoModifier) {
            tryStep(n);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace archive
