#pragma once

#include "play/play_fixture.h"

#include "core/preferences.h"
#include "game/puzzle_factory.h"
#include "game/sudoku_preferences.h"
#include "game/sudoku_store.h"
#include "screens/play/play_view.h"
#include "screens/shell/play_host.h"
#include "ui/tavo_settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

namespace testing_today {

using engine::Difficulty;
using game::PuzzleKind;
using game::SavedGame;

inline const core::Day firstDay(2026, 1, 15);

// The cells every generated test puzzle leaves open.
inline constexpr std::initializer_list<int> openCells = { 0, 1, 2, 40, 80 };

// Holds the generations of some seeds until the test lets them go; the supply's threads wait on
// it without spinning.
class GenerationGate
{
public:
    // Generations of seeds that contain part wait from now on.
    void hold(std::string part)
    {
        std::lock_guard lock(m_mutex);
        m_part = std::move(part);
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_part.clear();
        }
        m_released.notify_all();
    }
    void pass(const std::string &seed)
    {
        std::unique_lock lock(m_mutex);
        m_released.wait(
            lock, [&] { return m_part.empty() || seed.find(m_part) == std::string::npos; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::string m_part; // empty: nothing is held
};

// A store on a temporary root with a movable today, a puzzle supply that hands out the engine's
// base solution with five open cells (counting its runs), and preferences in their own file.
class TodayTest : public testing::Test
{
protected:
    TodayTest()
        : store(dir.path(), [this] { return day; }, nullptr, &factory)
    {
    }

    // The store's prefetch runs on after a screen is gone; let it finish while the supply lives.
    ~TodayTest() override
    {
        gate.release();
        for (const core::Day &of : { firstDay, day }) {
            for (Difficulty difficulty : Difficulty::allCases()) {
                const QString key = game::PuzzleFactory::key(PuzzleKind::daily(of), difficulty);
                if (generations > 0) {
                    EXPECT_EVENTUALLY(factory.isCached(key));
                }
            }
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A new game of a puzzle of the test supply, saved with the given digits placed correctly.
    SavedGame startGame(const PuzzleKind &kind, Difficulty difficulty, std::initializer_list<int> placed,
        double elapsed = 42)
    {
        SavedGame game(kind, puzzle(difficulty));
        for (int cell : placed)
            game.values[cell] = game.solution[cell];
        game.elapsed = elapsed;
        store.save(game);
        return store.games().value(game.id);
    }

    // Finishes a puzzle of the test supply as if played to the end.
    void solve(const PuzzleKind &kind, Difficulty difficulty, double seconds)
    {
        SavedGame game(kind, puzzle(difficulty));
        for (int cell = 0; cell < 81; ++cell)
            game.values[cell] = game.givens[cell] == 0 ? game.solution[cell] : 0;
        game.completed = true;
        game.elapsed = seconds;
        store.finish(game, core::BoardStyle::clean, core::Appearance::light);
    }

    // Play routes over this store on the real play screen, which goes nowhere online and shows
    // the solved card without a pause.
    shell::PlayHostContext quietPlay() { return quietPlay(store); }
    shell::PlayHostContext quietPlay(game::SudokuStore &over)
    {
        shell::PlayHostContext play = shell::PlayHostContext::over(over, prefs);
        play.makeView = [this, &over](game::GameSession &session, shell::SudokuRouter &router) -> QWidget * {
            auto *screen = new screens::play::PlayView(session, over, prefs, settings, router);
            screen->setSubmit([](SavedGame, game::SolveRecord)
                                  -> QCoro::Task<std::optional<online::ScoreResult>> { co_return std::nullopt; });
            screen->setWait([](double) -> QCoro::Task<> { co_return; });
            return screen;
        };
        return play;
    }

    // Each seed opens one more cell of its own, so puzzles of different seeds differ.
    static engine::Puzzle puzzle(Difficulty difficulty, std::string seed = {})
    {
        engine::Puzzle puzzle = testing_play::basePuzzleWithout(openCells);
        if (!seed.empty())
            puzzle.givens[10 + int(qHash(QString::fromStdString(seed)) % 29)] = 0;
        puzzle.difficulty = difficulty;
        puzzle.seed = std::move(seed);
        return puzzle;
    }

    QTemporaryDir dir;
    core::Day day = firstDay;
    std::atomic<int> generations { 0 };
    GenerationGate gate;
    game::PuzzleFactory factory { [this](std::string seed, Difficulty difficulty) {
        ++generations;
        gate.pass(seed);
        return std::optional<engine::Puzzle>(puzzle(difficulty, std::move(seed)));
    } };
    game::SudokuStore store;
    std::shared_ptr<QSettings> preferences
        = core::openPreferences(dir.filePath(QStringLiteral("prefs.json")));
    game::SudokuPreferences prefs { preferences };
    ui::TavoSettings settings { preferences };
};

// Fills every open cell as a player at the keyboard would: walks the selection there with the
// arrow keys, then types the digit. Stops once the session is solved.
inline void playToTheEndByKeys(QWidget *play, game::GameSession &session)
{
    ASSERT_TRUE(session.game().selected.has_value());
    for (int cell = 0; cell < 81 && !session.isSolved(); ++cell) {
        if (session.game().givens[cell] != 0)
            continue;
        for (int step = 0; *session.game().selected != cell; ++step) {
            ASSERT_LT(step, 16) << "the arrow keys do not reach cell " << cell;
            const int at = *session.game().selected;
            const Qt::Key key = at / 9 < cell / 9 ? Qt::Key_Down
                : at / 9 > cell / 9               ? Qt::Key_Up
                : at % 9 < cell % 9               ? Qt::Key_Right
                                                  : Qt::Key_Left;
            QTest::keyClick(play, key);
        }
        QTest::keyClick(play, char('0' + session.game().solution[cell]));
    }
    ASSERT_TRUE(session.isSolved());
}

} // namespace testing_today
