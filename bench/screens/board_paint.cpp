// Paints the play board offscreen, as a full repaint at 720 × 720 points: 81 cells with givens,
// placed digits, pencil notes, house and same-digit washes, and a hint on show; and the same board
// half-way through hiding for a pause, its contents fading and blurred. The counter "ticking" is 1
// when the board kept a frame timer running (at rest it should not).

#include "screens/play/board_view.h"

#include "core/preferences.h"
#include "engine/solver.h"
#include "game/game_session.h"
#include "game/sudoku_preferences.h"
#include "ui/theme_scope.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

game::SavedGame midGame()
{
    const auto givens = engine::Board::parse(
        "000260701680070090190004500820100040004602900050003028009300074040050036703018000");
    engine::Puzzle puzzle;
    puzzle.givens = *givens;
    puzzle.solution = *engine::Solver::solve(*givens);
    puzzle.difficulty = engine::Difficulty::medium;
    game::SavedGame game(game::PuzzleKind::practice(3), puzzle);
    for (int cell : { 0, 1, 2, 11, 20, 29, 47, 56, 64, 72 })
        game.values[cell] = puzzle.solution[cell];
    // Notes in every open cell: the heaviest board to draw.
    for (int cell = 0; cell < 81; ++cell) {
        if (game.digit(cell) == 0)
            game.notes[cell] = game.candidates(cell);
    }
    game.selected = 29;
    return game;
}

// Repaints of the board in one style; hiding: a frame half-way through the pause's fade, where
// the contents are drawn into a layer and blurred.
void paintBoard(benchmark::State &state, bool hiding)
{
    const auto style = core::BoardStyle::allCases()[state.range(0)];
    QTemporaryDir dir;
    game::SudokuPreferences prefs(
        core::openPreferences(dir.filePath(QStringLiteral("prefs.json"))));
    game::GameSession session(midGame(), prefs, {}, {});
    session.requestHint();
    session.advanceHint();

    double now = 1000; // outlives the board, which reads it
    ui::ThemeScope scope(ui::Theme(style, ui::Tone::light, core::Tint::tangerine));
    auto *board = new screens::play::BoardView(session, prefs);
    scope.setContent(board);
    scope.resize(720, 720);
    scope.show();
    // Let the entrance of the hint finish so that the board is at rest.
    board->frameClock().setTimeSource([&now] { return now; });
    if (hiding) {
        board->setBoardHidden(true);
        now += 0.05;
    }

    // One opaque page under every repaint, as the window's backing store would hold.
    QImage image(720, 720, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The first drawing lays out the faces and fills the glyph caches; it is not a repaint.
    board->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (auto _ : state) {
        board->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
    // At rest the board should keep no frame timer running; mid-fade it must.
    state.counters["ticking"] = board->isAnimating() ? 1 : 0;
    state.SetLabel(core::BoardStyle(style).rawValue().toStdString());
}

void boardRepaint(benchmark::State &state)
{
    paintBoard(state, false);
}

void boardHidingRepaint(benchmark::State &state)
{
    paintBoard(state, true);
}

} // namespace

BENCHMARK(boardRepaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(boardHidingRepaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
