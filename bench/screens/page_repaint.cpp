// Repainting a page in each style as a window resize does: the page's background alone, and the
// Today and Me screens in a window that switches between 880×660 and 900×680 points; a page moving
// as a sheet settles; and a page's first paint at a window's size. Each style's
// counter is the process CPU time of one repaint in milliseconds, with whatever Qt hands to its
// thread pool meanwhile; "pixel/clean" is the pixel style's cost over the clean style's in the
// same run. The goal is a pixel/clean of at most 1.5. The offscreen platform draws at a device
// pixel ratio of 1 unless QT_SCALE_FACTOR says otherwise; the background says its own, in
// thousandths, kept to 1/65536 as Qt keeps a screen's.

#include "screens/me/avatar_image_cache.h"
#include "screens/me/me_view.h"
#include "screens/shell/deep_link_router.h"
#include "screens/today/today_view.h"

#include "core/preferences.h"
#include "game/puzzle_factory.h"
#include "game/sudoku_preferences.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "online/token_store.h"
#include "ui/controls.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

namespace {

using core::BoardStyle;

constexpr std::array styles { BoardStyle::clean, BoardStyle::book, BoardStyle::pixel };
constexpr std::array<const char *, 3> styleNames { "clean ms", "book ms", "pixel ms" };
const std::array sizes { QSize(880, 660), QSize(900, 680) };

ui::Theme themeOf(BoardStyle style)
{
    return ui::Theme(style, ui::Tone::light, core::Tint::tangerine);
}

// CPU seconds of every thread of the process so far.
double processSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs repaint(style, turn) for each style in every iteration and reports each style's CPU
// milliseconds per repaint and the pixel/clean ratio. The first warmUp turns of each style (its
// first paint at each size) are taken before the clock runs: what a repaint costs once the page
// has been seen is measured, the first paint has a case of its own.
void measureStyles(
    benchmark::State &state, const std::function<void(int, int)> &repaint, int warmUp = 2)
{
    std::array<double, 3> seconds {};
    int turn = 0;
    for (; turn < warmUp; ++turn)
        for (int style = 0; style < 3; ++style)
            repaint(style, turn);
    for (auto _ : state) {
        double total = 0;
        for (int style = 0; style < 3; ++style) {
            const double start = processSeconds();
            repaint(style, turn);
            const double spent = processSeconds() - start;
            seconds[style] += spent;
            total += spent;
        }
        state.SetIterationTime(total);
        ++turn;
    }
    for (int style = 0; style < 3; ++style)
        state.counters[styleNames[style]]
            = benchmark::Counter(seconds[style] * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["pixel/clean"] = seconds[2] / seconds[0];
}

void pageBackground(benchmark::State &state)
{
    const double ratio = std::round(double(state.range(0)) / 1000 * 65536) / 65536;
    std::array<ui::PagePainter, 3> painters;
    std::array<QImage, 2> images;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        images[i] = QImage(sizes[i] * ratio, QImage::Format_ARGB32_Premultiplied);
        images[i].setDevicePixelRatio(ratio);
    }
    measureStyles(state, [&](int style, int turn) {
        QImage &image = images[turn % 2];
        QPainter painter(&image);
        painters[style].paint(painter, QSizeF(sizes[turn % 2]), ratio, themeOf(styles[style]));
    });
}

// A page moving by fractions of a device pixel and changing its height from frame to frame, as a
// sheet settling between its heights: cut to the sheet's rounded shape, 3840 × 2110 device pixels
// at its tallest.
void pageMoving(benchmark::State &state)
{
    const double ratio = std::round(double(state.range(0)) / 1000 * 65536) / 65536;
    const QSize window(3840, 2110);
    QImage image(window, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    std::array<ui::PagePainter, 3> painters;
    measureStyles(
        state,
        [&](int style, int turn) {
            const QSizeF points = QSizeF(window) / ratio;
            // Eases over 24 frames from half the window's height to nearly all of it.
            const double rise = 1 - std::pow(1 - double(turn % 24) / 23, 3);
            const QSizeF size(points.width() - 40, points.height() * (0.5 + 0.45 * rise));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(20, (points.height() - size.height()) / 2);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(QPointF(0, 0), size), 4, 4);
            painter.setClipPath(shape);
            painters[style].paint(painter, size, ratio, themeOf(styles[style]));
        },
        24); // one rise, as the sheet has been seen at every height before
}

// The first paint of a page at a window's size, 3840 × 2110 device pixels, by a page painter that
// has drawn nothing yet, against filling the page and stroking its lines once.
void pageFirstPaint(benchmark::State &state)
{
    const double ratio = std::round(double(state.range(0)) / 1000 * 65536) / 65536;
    QImage image(QSize(3840, 2110), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    const QSizeF size = QSizeF(image.size()) / ratio;
    const ui::Theme theme = themeOf(BoardStyle::pixel);
    QColor line = theme.palette.hairline;
    line.setAlphaF(line.alphaF() * 0.45f);
    double first = 0;
    double stroked = 0;
    for (auto _ : state) {
        double start = processSeconds();
        {
            ui::PagePainter page;
            QPainter painter(&image);
            page.paint(painter, size, ratio, theme);
        }
        const double middle = processSeconds();
        {
            QPainter painter(&image);
            painter.fillRect(QRectF(QPointF(0, 0), size), theme.palette.background);
            ui::paintGraphPaper(painter, size, line);
        }
        const double end = processSeconds();
        first += middle - start;
        stroked += end - middle;
        state.SetIterationTime(end - start);
    }
    state.counters["first ms"]
        = benchmark::Counter(first * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["stroked ms"]
        = benchmark::Counter(stroked * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["first/stroked"] = first / stroked;
}

// What the screens work with, on a temporary storage root, signed out.
struct World
{
    QTemporaryDir dir;
    std::shared_ptr<QSettings> preferences
        = core::openPreferences(dir.filePath(QStringLiteral("prefs.json")));
    game::SudokuPreferences prefs { preferences };
    ui::TavoSettings settings { preferences };
    shell::DeepLinkRouter links;
    game::PuzzleFactory factory;
    game::SudokuStore store { dir.filePath(QStringLiteral("store")),
        [] { return core::Day(2026, 1, 15); }, nullptr, &factory };
    online::Account account { std::make_shared<online::MemoryTokenStore>(),
        QUrl(QStringLiteral("http://127.0.0.1:9/v1")),
        std::make_shared<QSettings>(
            dir.filePath(QStringLiteral("account.ini")), QSettings::IniFormat) };
    me::AvatarImageCache avatars { dir.filePath(QStringLiteral("avatars")) };
};

// A window per style showing the page makePage builds, resized and repainted in turn once the
// page is settled: its fonts and layouts taken and nothing of its own left to work on in the
// background, which would count towards whichever style was measured meanwhile.
void pageRepaint(benchmark::State &state, const std::function<QWidget *(World &)> &makePage,
    const std::function<bool(QWidget *)> &settled = {})
{
    World world;
    std::array<std::unique_ptr<ui::ThemeScope>, 3> windows;
    std::array<QWidget *, 3> pages {};
    for (int style = 0; style < 3; ++style) {
        windows[style] = std::make_unique<ui::ThemeScope>(themeOf(styles[style]));
        pages[style] = makePage(world);
        windows[style]->setContent(pages[style]);
        windows[style]->resize(sizes[0]);
        windows[style]->show();
    }
    const auto allSettled
        = [&] { return !settled || std::all_of(pages.begin(), pages.end(), settled); };
    QElapsedTimer waited;
    waited.start();
    for (int pass = 0; pass < 20 || (!allSettled() && waited.elapsed() < 60000); ++pass)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!allSettled()) {
        state.SkipWithError("the page did not settle");
        return;
    }
    measureStyles(state, [&](int style, int turn) {
        ui::ThemeScope &window = *windows[style];
        window.resize(sizes[(turn + 1) % 2]);
        window.repaint();
    });
}

void todayRepaint(benchmark::State &state)
{
    pageRepaint(
        state,
        [](World &world) {
            return new today::TodayView(
                { world.store, world.settings, world.prefs, {}, &world.factory, &world.links });
        },
        [](QWidget *page) {
            const auto *today = static_cast<today::TodayView *>(page);
            const auto all = engine::Difficulty::allCases();
            return std::all_of(all.begin(), all.end(),
                [today](engine::Difficulty d) { return today->preview(d).has_value(); });
        });
}

void meRepaint(benchmark::State &state)
{
    pageRepaint(state, [](World &world) {
        return new me::MeView({ world.store, world.account, world.avatars });
    });
}

} // namespace

BENCHMARK(pageBackground)
    ->ArgName("ratio_x1000")
    ->Arg(1000)
    ->Arg(1050)
    ->Arg(1100)
    ->Arg(1200)
    ->Arg(1250)
    ->Arg(1333)
    ->Arg(1600)
    ->Arg(2000)
    ->Arg(2250)
    ->Arg(2500)
    ->Arg(2600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pageMoving)
    ->ArgName("ratio_x1000")
    ->Arg(1000)
    ->Arg(1100)
    ->Arg(1200)
    ->Arg(1250)
    ->Arg(1333)
    ->Arg(2000)
    ->Arg(2600)
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pageFirstPaint)
    ->ArgName("ratio_x1000")
    ->Arg(1000)
    ->Arg(1100)
    ->Arg(1200)
    ->Arg(1333)
    ->Arg(2000)
    ->Arg(2600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(todayRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(meRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);
