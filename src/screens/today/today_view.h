#pragma once

#include "core/day.h"
#include "engine/difficulty.h"
#include "engine/board.h"
#include "screens/shell/play_host.h"
#include "screens/today/loading_veil.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <array>
#include <optional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace game {
class PuzzleFactory;
class SudokuPreferences;
class SudokuStore;
}
namespace ui {
class PressButton;
class SheetPresenter;
class TavoSettings;
class ThemedLabel;
}
namespace shell {
class DeepLinkRouter;
class PlayStack;
class SudokuRouter;
}

namespace today {

class DifficultyPicker;
class MiniGrid;
class PlayButton;
class PracticeRow;
class ProgressRing;
class StreakBadge;

// What the Today screen works with; every reference and pointer outlives the screen.
struct TodayContext
{
    game::SudokuStore &store;
    ui::TavoSettings &settings;
    game::SudokuPreferences &prefs;
    // Looks games up in the store, saves them there and makes the play screen of a session.
    shell::PlayHostContext play;
    // The puzzle supply the store draws from; null: PuzzleFactory::shared().
    game::PuzzleFactory *factory = nullptr;
    // Where links leave a daily for this screen and where it asks for a tab; null: the shared one.
    shell::DeepLinkRouter *links = nullptr;
};

// The first tab: today's three dailies with a thumbnail of the chosen one, the game to continue,
// and practice by difficulty, over a navigation stack of play screens of its own. On each new day
// it chooses the first unsolved daily and draws the day's thumbnails in the background (easy,
// then medium, then hard); a thumbnail that arrives after the day moved on is dropped.
class TodayView : public QWidget
{
    Q_OBJECT
public:
    explicit TodayView(TodayContext context, QWidget *parent = nullptr);
    ~TodayView() override;

    shell::SudokuRouter &router() const { return *m_router; }
    shell::PlayStack *stack() const { return m_stack; }
    core::Day day() const { return m_day; }
    engine::Difficulty selected() const;
    // The thumbnail givens that have arrived for a difficulty of the current day.
    std::optional<engine::Grid> preview(engine::Difficulty difficulty) const;
    bool isShowingSettings() const;
    void showSettings();

    // The parts, for tests and the window's keyboard.
    DifficultyPicker *picker() const { return m_picker; }
    PlayButton *playButton() const { return m_play; }
    MiniGrid *miniGrid() const { return m_grid; }
    StreakBadge *streakBadge() const { return m_streak; }
    ui::PressButton *streakButton() const { return m_streakButton; }
    ui::PressButton *continueCard() const { return m_continue; }
    PracticeRow *practiceRow(engine::Difficulty difficulty) const;
    LoadingVeil *loadingVeil() const { return m_veil; }
    ui::PressButton *settingsButton() const { return m_gear; }
    // The daily card's best line; empty when hidden.
    QString dailyBestText() const;

    // Takes up a daily a link left with the deep-link router: selects it and, unless it is
    // solved, opens it. The screen does this by itself whenever the router gets one.
    void takePendingDaily();

Q_SIGNALS:
    // A day's thumbnails have all arrived (or failed).
    void previewsFinished(const core::Day &day);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPage();
    QWidget *buildHeader();
    QWidget *buildDailyCard();
    QWidget *buildContinueCard();
    QWidget *buildPractice();
    void refresh();
    void refreshDaily();
    void followDay();
    // Chooses the day's first unsolved daily and fetches the day's thumbnails, easy first; a run
    // that a newer one replaced stores nothing more.
    void runDayTask();
    void openDaily(engine::Difficulty difficulty, core::Day day);
    void followLoading(bool loading);
    // The daily card's texts and button come in again for another difficulty, on a spring.
    void fadeInDetails();
    QCoro::Task<> loadPreviews(core::Day day, int run);

    TodayContext m_context;
    game::PuzzleFactory &m_factory;
    shell::DeepLinkRouter &m_links;
    shell::SudokuRouter *m_router;
    shell::PlayStack *m_stack = nullptr;
    ui::SheetPresenter *m_settingsSheet = nullptr;
    core::Day m_day;
    int m_dayRun = 0;
    bool m_started = false; // shown at least once
    std::array<std::optional<engine::Grid>, 3> m_previews;
    std::optional<game::SavedGame> m_continued;

    QWidget *m_page = nullptr;
    ui::ThemedLabel *m_date = nullptr;
    StreakBadge *m_streak = nullptr;
    ui::PressButton *m_streakButton = nullptr;
    ui::PressButton *m_gear = nullptr;
    DifficultyPicker *m_picker = nullptr;
    MiniGrid *m_grid = nullptr;
    std::optional<engine::Difficulty> m_gridDifficulty; // whose thumbnail the grid shows
    QWidget *m_details = nullptr;
    QGraphicsOpacityEffect *m_detailsFade = nullptr;
    QPointer<QVariantAnimation> m_detailsAnimation;
    ui::ThemedLabel *m_dailyTitle = nullptr;
    ui::ThemedLabel *m_technique = nullptr;
    ui::ThemedLabel *m_dailyBest = nullptr;
    PlayButton *m_play = nullptr;
    ui::PressButton *m_continue = nullptr;
    ProgressRing *m_continueRing = nullptr;
    ui::ThemedLabel *m_continueTitle = nullptr;
    ui::ThemedLabel *m_continueSubtitle = nullptr;
    std::array<PracticeRow *, 3> m_practice {};
    QPointer<LoadingVeil> m_veil;
};

} // namespace today
