#pragma once

#include "core/calendar.h"
#include "core/day.h"
#include "engine/difficulty.h"
#include "screens/archive/archive_rules.h"
#include "screens/archive/month_grid.h"
#include "screens/shell/play_host.h"
#include "screens/today/loading_veil.h"
#include "ui/kit/sheet.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

namespace game {
class SudokuStore;
}
namespace ui {
class Card;
class PressButton;
class ThemedLabel;
} // namespace ui
namespace shell {
class PlayStack;
class SudokuRouter;
} // namespace shell

namespace archive {

class CardSwipe;
class DayCell;
class DaySheet;
class MonthPager;
class MonthTitle;

// What the Archive screen works with; the store outlives the screen.
struct ArchiveContext
{
    game::SudokuStore &store;
    // Looks games up in the store, saves them there and makes the play screen of a session.
    shell::PlayHostContext play;
    // Weekday order and names of the month grid.
    core::Calendar calendar = core::Calendar::current();
};

// The second tab: a month calendar of the daily puzzles from January 2024 up to today, each day
// showing which of its three dailies are solved or started, with the month's figures under it.
// A day opens a sheet of its three dailies, and a daily opens on the screen's own navigation
// stack of play screens. The month changes by its buttons, a horizontal swipe or scroll over the
// card, and the arrow and page keys; it follows today into a new month when today's month is on
// show.
class ArchiveView : public QWidget
{
    Q_OBJECT
public:
    explicit ArchiveView(ArchiveContext context, QWidget *parent = nullptr);
    ~ArchiveView() override;

    shell::SudokuRouter &router() const { return *m_router; }
    shell::PlayStack *stack() const { return m_stack; }
    const core::Month &month() const { return m_month; }
    // +1 after a step to a later month, −1 after one to an earlier month.
    int direction() const { return m_direction; }
    const core::Day &today() const { return m_today; }
    MonthStats stats() const { return m_stats; }
    int longestStreak() const { return m_longest; }

    // Moves the shown month by n (−1 or +1) with the slide; the limits are the callers' concern.
    void step(int n);
    // Steps by n when the limits allow; true when the month moved.
    bool tryStep(int n);
    // Presents the day sheet of a day.
    void choose(const core::Day &day);
    std::optional<core::Day> chosen() const { return m_chosen; }
    // Dismisses the sheet and opens the daily of day at difficulty on this screen's stack.
    void openDaily(const core::Day &day, engine::Difficulty difficulty);

    // The parts, for tests and the window's keyboard.
    DayCell *cell(const core::Day &day) const;
    MonthPager *pager() const { return m_pager; }
    ui::Card *monthCard() const { return m_monthCard; }
    ui::PressButton *previousButton() const { return m_previous; }
    ui::PressButton *nextButton() const { return m_next; }
    QString monthTitle() const;
    QStringList figureTexts() const;
    DaySheet *daySheet() const;
    ui::Sheet *sheet() const { return m_sheet; }
    today::LoadingVeil *loadingVeil() const { return m_veil; }
    CardSwipe *swipe() const { return m_swipe; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPage();
    QWidget *buildMonthCard();
    QWidget *buildStatsCard();
    QWidget *monthButton(bool next);
    void showMonth(int direction, bool animated);
    // Records change the streak and the solves; saved games change what the cells show; the
    // figures and buttons follow the shown month and today.
    void refreshRecords();
    void refreshGrid();
    void refreshFigures();
    void followDay();
    void followLoading(bool loading);
    void swiped(QPointF translation);
    MonthGrid::StateOf stateOf() const;

    ArchiveContext m_context;
    shell::SudokuRouter *m_router;
    shell::PlayStack *m_stack = nullptr;
    core::Day m_today;
    core::Month m_month;
    int m_direction = 1;
    std::optional<core::Day> m_chosen;
    MonthStats m_stats;
    int m_longest = 0;

    QWidget *m_page = nullptr;
    ui::Card *m_monthCard = nullptr;
    MonthTitle *m_title = nullptr;
    ui::PressButton *m_previous = nullptr;
    ui::PressButton *m_next = nullptr;
    MonthPager *m_pager = nullptr;
    CardSwipe *m_swipe = nullptr;
    std::array<ui::ThemedLabel *, 3> m_figures {};
    QPointer<ui::Sheet> m_sheet;
    QPointer<today::LoadingVeil> m_veil;
};

} // namespace archive
