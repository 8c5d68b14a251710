#pragma once

#include "play/play_fixture.h"

#include "core/json_store.h"
#include "core/profile_store.h"
#include "game/puzzle_factory.h"
#include "game/sudoku_meta.h"
#include "game/sudoku_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testing_me {

using engine::Difficulty;
using game::PuzzleKind;
using game::SavedGame;

inline const core::Day marchFifth(2026, 3, 5);

// A store and a profile store on a temporary root, with a movable today and a supply that hands
// out the engine's base solution with five open cells. Files may be written before the first
// call to store().
class SectionsTest : public testing::Test
{
protected:
    game::SudokuStore &store()
    {
        if (!m_store) {
            m_store = std::make_unique<game::SudokuStore>(
                dir.path(), [this] { return day; }, &profile(), &factory);
        }
        return *m_store;
    }
    core::ProfileStore &profile()
    {
        if (!m_profile)
            m_profile = std::make_unique<core::ProfileStore>(dir.path());
        return *m_profile;
    }

    void writeTrophies(const QMap<QString, QDateTime> &trophies) const
    {
        game::SudokuMeta meta;
        meta.trophies = trophies;
        core::JSONStore<game::SudokuMeta>(
            QStringLiteral("sudoku"), QStringLiteral("meta"), dir.path())
            .save(meta);
    }

    // Finishes a puzzle of the test supply on today's day, as if played to the end.
    game::FinishResult finish(const PuzzleKind &kind, Difficulty difficulty, double seconds,
        int hints = 0, core::BoardStyle style = core::BoardStyle::clean,
        core::Appearance appearance = core::Appearance::light)
    {
        engine::Puzzle puzzle = testing_play::basePuzzleWithout({ 0, 1, 2, 40, 80 });
        puzzle.difficulty = difficulty;
        SavedGame game(kind, puzzle);
        for (int cell = 0; cell < 81; ++cell)
            game.values[cell] = game.givens[cell] == 0 ? game.solution[cell] : 0;
        game.completed = true;
        game.elapsed = seconds;
        game.hintsUsed = hints;
        return store().finish(game, style, appearance);
    }

    // Months of play up to today (2026-03-05): a 26-day streak of dailies of every difficulty
    // ending today, hinted and clean solves, practice, an archive solve, solves in the book and
    // pixel styles and at night, an easy best under four minutes and an hour-long hard solve.
    void playRichHistory()
    {
        const core::Day start = marchFifth.adding(-25, core::Calendar::current());
        int practice = 1;
        for (int i = 0; i <= 25; ++i) {
            day = start.adding(i, core::Calendar::current());
            finish(PuzzleKind::daily(day), Difficulty::easy, 170 + 7 * (i % 9), i % 6 == 3 ? 1 : 0);
            if (i % 2 == 0)
                finish(PuzzleKind::daily(day), Difficulty::medium, 380 + 11 * (i % 5), 0,
                    core::BoardStyle::book);
            if (i % 5 == 0)
                finish(PuzzleKind::daily(day), Difficulty::hard, 3725 - 60 * i, i % 10 == 0 ? 2 : 0,
                    core::BoardStyle::pixel, core::Appearance::night);
            if (i % 3 == 0)
                finish(PuzzleKind::practice(practice++), Difficulty::easy, 230 + i);
        }
        finish(PuzzleKind::daily(core::Day(2026, 1, 20)), Difficulty::medium, 512);
        day = marchFifth;
    }

    QTemporaryDir dir;
    core::Day day = marchFifth;
    game::PuzzleFactory factory { [](std::string, Difficulty difficulty) {
        engine::Puzzle puzzle = testing_play::basePuzzleWithout({ 0, 1, 2, 40, 80 });
        puzzle.difficulty = difficulty;
        return std::optional<engine::Puzzle>(puzzle);
    } };

private:
    std::unique_ptr<core::ProfileStore> m_profile;
    std::unique_ptr<game::SudokuStore> m_store;
};

} // namespace testing_me
