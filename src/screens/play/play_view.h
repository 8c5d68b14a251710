#pragma once

#include "screens/play/play_layout.h"
#include "screens/play/reveal_sequence.h"
#include "screens/shell/play_menu.h"

#include "game/sudoku_store.h"
#include "online/score_submission.h"
#include "ui/kit/press_button.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace game {
class GameSession;
class SudokuPreferences;
} // namespace game

namespace shell {
class SudokuRouter;
}

namespace ui {
class ActionMenu;
class ConfirmationDialog;
class SheetPresenter;
class TabView;
class TavoSettings;
class ThemedBackground;
} // namespace ui

namespace screens::play {

class BoardView;
class ClockLabel;
class HintBanner;
class KeyLegend;
class NotQuiteBanner;
class PadView;
class SolvedView;
class TitleBlock;

// The screen of one game: header, board, hint banner and pad in a wide or stacked arrangement,
// the pause button and More menu, the paused card, the not-quite banner and, once the solve is
// recorded, the solved card. Keys reach the session while it has focus; the menu bar reaches it
// as its play menu target.
class PlayView : public QWidget, public shell::PlayMenuTarget
{
    Q_OBJECT
public:
    // The score submission; the store's submitOnline with the shared account by default.
    using Submit = std::function<QCoro::Task<std::optional<online::ScoreResult>>(
        game::SavedGame game, game::SolveRecord record)>;

    // Everything but parent outlives the view; the host owns the session.
    PlayView(game::GameSession &session, game::SudokuStore &store,
        const game::SudokuPreferences &prefs, const ui::TavoSettings &settings,
        shell::SudokuRouter &router, QWidget *parent = nullptr);
    ~PlayView() override;

    // Closes the screen when there is nothing to move on to.
    void setDismiss(std::function<void()> dismiss) { m_dismiss = std::move(dismiss); }
    // Makes the settings sheet's content.
    void setSettingsFactory(std::function<QWidget *()> factory);
    void setSubmit(Submit submit) { m_submit = std::move(submit); }
    // Paces the reveal and the not-quite banner.
    void setWait(Wait wait) { m_wait = std::move(wait); }
    void setNow(std::function<QDateTime()> now);

    // shell::PlayMenuTarget
    const game::GameSession *menuSession() const override { return &m_session; }
    shell::PlayMenuState menuState() const override;
    void perform(const game::PlayAction &action) override { performAnimated(action); }
    void setAutoNotes(bool on) override;
    void restart() override;
    void newPuzzle() override { advance(); }
    void showSettings() override;

    // Runs the action on the session; true when it was handled.
    bool performAnimated(const game::PlayAction &action);
    void advance();

    PlayLayout currentLayout() const { return m_layout; }
    const std::optional<game::FinishResult> &result() const { return m_result; }
    const std::optional<online::ScoreResult> &rank() const { return m_rank; }
    bool isNotQuiteVisible() const { return m_notQuiteVisible; }
    bool isAdvancing() const { return m_advancing; }
    bool isConfirmingRestart() const;
    bool isShowingSettings() const;

    BoardView *board() const { return m_board; }
    PadView *pad() const { return m_pad; }
    HintBanner *hintBanner() const { return m_banner; }
    KeyLegend *keyLegend() const { return m_legend; }
    TitleBlock *titleBlock() const { return m_title; }
    ui::PressButton *pauseButton() const { return m_pauseButton; }
    ui::PressButton *moreButton() const { return m_moreButton; }
    ui::PressButton *pausedCard() const { return m_pausedCard; }
    NotQuiteBanner *notQuiteBanner() const { return m_notQuite; }
    SolvedView *solvedView() const { return m_solved; }
    ui::ConfirmationDialog *restartConfirmation() const;
    // The More menu as it would open now.
    QMenu *moreMenu();

Q_SIGNALS:
    void menuStateChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildToolbar();
    // The pause button and More menu sit in the navigation bar above the view when there is one.
    void moveToolbarToBar();
    // Hides the tab bar around the view while it shows.
    void claimTabBar(bool claim);
    void relayout(std::optional<ui::Curve> curve = std::nullopt);
    void showKeyLegend(bool shown, bool animated);
    // The clock the paused card shows, when the timer is on.
    std::optional<QString> pausedClock() const;
    void placePausedCard();
    // Where each piece goes at the view's size, as the pieces measure now.
    QHash<QWidget *, QRect> placesNow() const;
    // Lays the view out again when a piece's measure has changed its place.
    void followMeasures();
    QHash<QWidget *, QRect> stackedGeometry(const QRect &area) const;
    QHash<QWidget *, QRect> wideGeometry(const QRect &area, double side) const;
    void syncHint();
    void syncPaused();
    void syncSolvedState();
    void publishMenuState();
    void applicationStateChanged(Qt::ApplicationState state);
    void finishSolve();
    void showNotQuite();
    void placeNotQuite();
    void dropNotQuite(double to, const ui::Curve &curve);
    QCoro::Task<> submit(game::SavedGame game, game::SolveRecord record);
    QCoro::Task<> revealAfterDelay(game::FinishResult result);
    QCoro::Task<> hideNotQuiteLater();
    QCoro::Task<> openNext(bool daily, core::Day day, engine::Difficulty difficulty);
    bool isOnScreen() const;
    // The view as it looks beneath the solved card, for the card's blurred backdrop.
    QImage pictureBeneath();
    void refreshBackdrop();

    game::GameSession &m_session;
    game::SudokuStore &m_store;
    const game::SudokuPreferences &m_prefs;
    const ui::TavoSettings &m_settings;
    shell::SudokuRouter &m_router;
    std::function<void()> m_dismiss;
    Submit m_submit;
    Wait m_wait = timerWait();
    std::function<QDateTime()> m_now;

    std::optional<game::FinishResult> m_result;
    std::optional<online::ScoreResult> m_rank;
    bool m_notQuiteVisible = false;
    bool m_advancing = false;
    std::optional<shell::PlayMenuState> m_lastMenuState;
    PlayLayout m_layout;
    QRect m_boardArea; // where the board is laid out; the paused card is centred on it
    QHash<QWidget *, QRect> m_targets; // where the last layout put each piece
    // The paused card's fade and growth: 0 gone, 1 in place (a spring overshoots both ways).
    double m_pausedEntrance = 1;
    int m_pausedRun = 0;
    // The not-quite banner's way down: 0 just above the top edge, 1 in place.
    double m_notQuiteDrop = 0;
    int m_notQuiteRun = 0;
    bool m_legendShown = false;
    QPointer<QWidget> m_window; // watched for minimising
    QPointer<ui::TabView> m_tabs; // whose bar the view hides while it shows

    ui::ThemedBackground *m_background;
    BoardView *m_board;
    PadView *m_pad;
    TitleBlock *m_title;
    KeyLegend *m_legend;
    HintBanner *m_banner = nullptr;
    QPointer<HintBanner> m_leavingBanner; // on its way out after its hint has gone
    ui::PressButton *m_pausedCard;
    // Lent to the navigation bar when there is one, which may delete them before the view goes.
    QPointer<ui::PressButton> m_pauseButton;
    QPointer<ui::PressButton> m_moreButton;
    bool m_toolbarInBar = false;
    ui::ActionMenu *m_menu = nullptr;
    NotQuiteBanner *m_notQuite;
    SolvedView *m_solved = nullptr;
    bool m_backdropDue = false; // a new picture beneath the solved card is on its way
    ui::SheetPresenter *m_settingsSheet = nullptr;
    QPointer<ui::ConfirmationDialog> m_confirm;
};

} // namespace screens::play
