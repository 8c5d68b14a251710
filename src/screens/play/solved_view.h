#pragma once

#include "screens/play/reveal_sequence.h"

#include "ui/kit/animation.h"

#include "game/saved_game.h"
#include "game/sudoku_store.h"

#include "engine/difficulty.h"
#include "online/score_submission.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLayout;
class QScrollArea;
class QVariantAnimation;

namespace ui {
class PressButton;
class SymbolView;
class ThemedLabel;
} // namespace ui

namespace screens::play {

class ClockLine;
class IconLine;
class SolvedCard;

// The card laid over a finished game: time, best, rank, statistics, streak, new stickers and
// trophies, revealed in stages each time it comes on screen, with Share (copies the summary),
// Done and Next. It takes every click over the board beneath it.
class SolvedView : public QWidget
{
    Q_OBJECT
public:
    // store outlives the view; it is asked for the best time and the day's solved dailies once,
    // here. wait paces the reveal (tests pass one that returns at once).
    SolvedView(game::FinishResult result, game::SavedGame game, const game::SudokuStore &store,
        std::optional<online::ScoreResult> rank, std::function<void()> onNext,
        std::function<void()> onDone, QWidget *parent = nullptr, Wait wait = timerWait());
    ~SolvedView() override;

    // The service's answer when it arrives; the reveal carries on.
    void setRank(const std::optional<online::ScoreResult> &rank);
    // A picture of what lies beneath, drawn blurred behind the card.
    void setBackdrop(const QImage &image);
    // Brings the backdrop in from transparent along curve; the card makes its own entrance from
    // below. (A fade of the whole view would nest graphics effects, which Qt draws wrongly.)
    void fadeIn(const ui::Curve &curve);

    int stage() const { return m_stage; }
    bool stickersShown() const { return m_stickersShown; }
    int shownStreak() const { return m_shownStreak; }
    std::optional<engine::Technique> hardest() const { return m_hardest; }
    bool nextAvailable() const { return m_nextAvailable; }
    QString shareText() const;
    bool showsRankLine() const;
    // Whether the last reveal ran to its end.
    bool isRevealed() const { return m_revealed; }

    ui::PressButton *shareButton() const { return m_share; }
    ui::PressButton *doneButton() const { return m_done; }
    ui::PressButton *nextButton() const { return m_next; } // null without a next puzzle
    QWidget *card() const;
    QRect cardGeometry() const;

    // Copies the summary to the clipboard and says so.
    void share();

Q_SIGNALS:
    void stageChanged(int stage);
    void revealed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QCoro::Task<> reveal();
    void apply(const RevealStep &step);
    void setStage(int stage, const ui::Curve &curve);
    void setShownStreak(int streak);
    void releaseStickers();
    // Scrolls the card's content along curve until piece shows whole.
    void bringIntoView(QWidget *piece, const ui::Curve &curve);
    // Scrolls the card's content to value along curve, taking over from any scroll under way.
    void scrollTo(int value, const ui::Curve &curve);
    void build();
    QWidget *buildTimeBlock();
    QWidget *buildStreakRow();
    QWidget *buildStickers();
    QLayout *buildTrophies();
    QWidget *buildButtons();

    game::FinishResult m_result;
    game::SavedGame m_game;
    std::optional<online::ScoreResult> m_rank;
    std::optional<double> m_best;
    bool m_nextAvailable = false;
    std::function<void()> m_onNext;
    std::function<void()> m_onDone;
    Wait m_wait;

    int m_stage = 0;
    bool m_stickersShown = false;
    int m_shownStreak = 0;
    std::optional<engine::Technique> m_hardest;
    int m_run = 0; // each reveal's token; a newer run supersedes an older one
    bool m_revealed = false;

    QImage m_backdrop;
    double m_backdropOpacity = 1;
    int m_fade = 0;
    QScrollArea *m_scroll = nullptr;
    QPointer<QVariantAnimation> m_scrolling;
    int m_scrollTarget = 0; // where the last scroll was sent
    SolvedCard *m_holder = nullptr;
    ClockLine *m_time = nullptr;
    IconLine *m_bestLine = nullptr;
    IconLine *m_rankLine = nullptr;
    QWidget *m_stats = nullptr;
    QWidget *m_streakRow = nullptr;
    ui::ThemedLabel *m_streakNumber = nullptr;
    ui::SymbolView *m_flame = nullptr;
    QList<QWidget *> m_stickerTiles;
    QList<QWidget *> m_trophyRows;
    QWidget *m_buttons = nullptr;
    ui::ThemedLabel *m_copied = nullptr;
    ui::PressButton *m_share = nullptr;
    ui::PressButton *m_done = nullptr;
    ui::PressButton *m_next = nullptr;
};

} // namespace screens::play
