// One month step of the Archive screen: building the new month's grid of day cells from the
// store, laying it out and drawing the first frame of the change. The goal is under 16 ms, one
// frame at 60 Hz.

#include "screens/archive/archive_view.h"

#include "game/puzzle_factory.h"
#include "game/sudoku_store.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A store with a year of saved dailies and solves, so every cell has something to look up.
void fill(game::SudokuStore &store, engine::Puzzle puzzle)
{
    core::Day day(2025, 1, 1);
    const core::Calendar calendar = core::Calendar::current();
    for (int i = 0; i < 380; ++i, day = day.adding(1, calendar)) {
        puzzle.difficulty = engine::Difficulty::allCases()[std::size_t(i % 3)];
        game::SavedGame game(game::PuzzleKind::daily(day), puzzle);
        if (i % 2 == 0) {
            for (int cell = 0; cell < 81; ++cell)
                game.values[cell] = game.givens[cell] == 0 ? game.solution[cell] : 0;
            game.completed = true;
            game.elapsed = 300;
            store.finish(game, core::BoardStyle::clean, core::Appearance::light);
        } else {
            game.elapsed = 60;
            store.save(game);
        }
    }
}

void archiveMonthStep(benchmark::State &state)
{
    QTemporaryDir dir;
    game::PuzzleFactory factory;
    game::SudokuStore store(
        dir.filePath(QStringLiteral("store")), [] { return core::Day(2026, 1, 15); }, nullptr,
        &factory);
    engine::Puzzle puzzle;
    puzzle.givens.assign(81, 0);
    puzzle.solution.assign(81, 0);
    for (int cell = 0; cell < 81; ++cell) {
        const int row = cell / 9;
        const int column = cell % 9;
        puzzle.solution[cell] = (row * 3 + row / 3 + column) % 9 + 1;
        puzzle.givens[cell] = cell % 4 == 0 ? 0 : puzzle.solution[cell];
    }
    fill(store, puzzle);

    ui::ThemeScope scope(
        ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine));
    // The step never opens a daily, so no play screen is needed.
    const shell::PlayHostContext play;
    auto *view = new archive::ArchiveView({ store, play });
    scope.setContent(view);
    scope.resize(880, 620);
    scope.show();
    QImage image(880, 620, QImage::Format_ARGB32_Premultiplied);
    scope.render(&image);
    int n = -1;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        view->step(n);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        scope.render(&image);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        n = -n; // back and forth between December and January
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(archiveMonthStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
