// The Today screen's first frame on a fresh store: making the screen, showing it and drawing it
// once, with the real puzzle generator. The thumbnails are generated in the background, so the
// frame must not wait for them; the counter "previews" says how many had arrived by then (0 is
// expected). The goal is well under 100 ms.

#include "screens/today/today_view.h"

#include "core/preferences.h"
#include "game/puzzle_factory.h"
#include "game/sudoku_preferences.h"
#include "game/sudoku_store.h"
#include "screens/shell/deep_link_router.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void todayFirstFrame(benchmark::State &state)
{
    int previews = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const auto preferences = core::openPreferences(dir.filePath(QStringLiteral("prefs.json")));
        game::SudokuPreferences prefs(preferences);
        ui::TavoSettings settings(preferences);
        shell::DeepLinkRouter links;
        // A factory of its own each time, so no puzzle is ready before the screen asks.
        auto factory = std::make_unique<game::PuzzleFactory>();
        auto store = std::make_unique<game::SudokuStore>(
            dir.filePath(QStringLiteral("store")), [] { return core::Day(2026, 1, 15); }, nullptr,
            factory.get());
        QImage image(720, 1000, QImage::Format_ARGB32_Premultiplied);

        QElapsedTimer clock;
        clock.start();
        {
            ui::ThemeScope scope(ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine));
            auto *view = new today::TodayView({ *store, settings, prefs, {}, factory.get(), &links });
            scope.setContent(view);
            scope.resize(720, 1000);
            scope.show();
            scope.render(&image);
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            for (engine::Difficulty difficulty : engine::Difficulty::allCases())
                previews += view->preview(difficulty).has_value() ? 1 : 0;
        }
        // The factory waits for its generations; the prefetch stops once it is gone.
        store.reset();
        factory.reset();
        QCoreApplication::processEvents();
    }
    state.counters["previews"] = benchmark::Counter(double(previews), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(todayFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
