#pragma once

#include "screens/social/leaderboard_rules.h"

#include "core/day.h"
#include "engine/difficulty.h"
#include "online/social_records.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QTimer;

namespace game {
class SudokuStore;
}
namespace me {
class AvatarImageCache;
}
namespace online {
class Account;
}
namespace today {
class DifficultyPicker;
}
namespace ui {
class PressButton;
class SegmentedControl;
class ThemedLabel;
} // namespace ui

namespace social {

class LeaderboardBoard;
class PlayerSheet;
class PlayerSheetPresenter;
class SocialView;

// The daily leaderboard of the Friends tab: a day stepper from the first board day up to today
// (following today until the player steps), the difficulty picker with that day's marks, the
// everyone / friends switch, and the board. The board loads when the panel first shows and again
// whenever its key changes (day, difficulty, scope, the tab's refresh counter, the number of
// solves, the store's synchronisation counter); another day, difficulty or scope clears it at
// once, a refresh of the same board keeps its rows. Only the newest load lands: an answer that
// arrives after a newer load started is dropped, so a board never shows under another board's
// labels. Coming back on screen loads the board again. A tapped row opens that player's sheet.
class LeaderboardPanel : public QWidget
{
    Q_OBJECT
public:
    // account, store and cache outlive the panel (the application's shared objects).
    LeaderboardPanel(online::Account &account, game::SudokuStore &store, int refreshNonce,
        me::AvatarImageCache &cache, QWidget *parent = nullptr);
    LeaderboardPanel(online::Account &account, game::SudokuStore &store, int refreshNonce,
        QWidget *parent = nullptr);

    // A panel for the Friends tab view, following its refresh counter.
    static LeaderboardPanel *forView(
        SocialView &view, online::Account &account, game::SudokuStore &store);

    // The tab's refresh counter; a new value loads the board again.
    void setRefreshNonce(int nonce);

    // The day shown: the stepped day, else the store's today.
    core::Day shownDay() const;
    // Absent while the panel follows today.
    std::optional<core::Day> chosenDay() const { return m_day; }
    engine::Difficulty difficulty() const { return m_difficulty; }
    bool isFriendsOnly() const { return m_friendsOnly; }
    BoardRequest request() const;
    BoardKey key() const;
    const std::optional<online::Leaderboard> &board() const { return m_board; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    // The player whose sheet is open.
    std::optional<QString> player() const;

    // What the controls do.
    void stepDay(int step);
    void backToToday();
    void setDifficulty(engine::Difficulty difficulty);
    void setFriendsOnly(bool friendsOnly);
    void retry();
    void openPlayer(const QString &username);

    // The parts, for the window's keyboard and for tests.
    ui::PressButton *previousButton() const { return m_previous; }
    ui::PressButton *nextButton() const { return m_next; }
    ui::PressButton *backToTodayButton() const { return m_backToToday; }
    QString title() const;
    QWidget *titleBox() const { return m_titleBox; }
    today::DifficultyPicker *difficultyPicker() const { return m_picker; }
    ui::SegmentedControl *scopePicker() const { return m_scope; }
    LeaderboardBoard *boardView() const { return m_boardView; }
    PlayerSheet *playerSheet() const;

Q_SIGNALS:
    // A load ended and its outcome is shown.
    void loaded();
    // A load ended after a newer one started; its outcome was ignored.
    void answerDropped();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildStepper();
    // Shows day from now on, fading what changes with it.
    void changeDay(const core::Day &day);
    void followKey();
    // Loads the board of the current key unless it is the one loaded last.
    void loadKey();
    QCoro::Task<> load(BoardRequest request, bool reset);
    void showState();

    online::Account &m_account;
    game::SudokuStore &m_store;
    me::AvatarImageCache &m_cache;
    int m_refreshNonce;
    QTimer *m_coalescer; // a new key of the same board loads once the current event is handled

    std::optional<core::Day> m_day;
    engine::Difficulty m_difficulty = engine::Difficulty::easy;
    bool m_pickedInitialDifficulty = false;
    bool m_friendsOnly = false;
    std::optional<online::Leaderboard> m_board;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<BoardKey> m_loadedKey; // the key of the last keyed load
    quint64 m_generation = 0; // counts loads; only the newest may land
    bool m_shown = false;

    ui::PressButton *m_previous = nullptr;
    ui::PressButton *m_next = nullptr;
    QWidget *m_titleBox = nullptr; // the title over "Back to today"
    ui::ThemedLabel *m_title = nullptr;
    ui::PressButton *m_backToToday = nullptr;
    today::DifficultyPicker *m_picker = nullptr;
    ui::SegmentedControl *m_scope = nullptr;
    LeaderboardBoard *m_boardView = nullptr;
    PlayerSheetPresenter *m_sheet;
};

} // namespace social
