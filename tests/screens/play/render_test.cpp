// The play screen's parts (a mid-game board with notes and a hint, the hint banner and the pad)
// in every style and tone, probed for the look's page, the board's fills and inks, the banner's
// labels and the pad.

#include "screens/play/board_view.h"
#include "screens/play/hint_banner.h"
#include "screens/play/pad_view.h"

#include "play_fixture.h"
#include "render_probes.h"

#include "engine/solver.h"
#include "ui/controls.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace screens::play;

struct RenderCase
{
    const char *name;
    core::BoardStyle style;
    ui::Tone tone;
    core::Tint tint;
};

class PlayRender : public testing_play::PlayTest, public testing::WithParamInterface<RenderCase>
{
protected:
    // A medium game part-way through: some digits placed, pencil notes in a few cells, one
    // digit selected so its twins light up.
    game::SavedGame midGame() const
    {
        const auto givens = engine::Board::parse(
            "000260701680070090190004500820100040004602900050003028009300074040050036703018000");
        engine::Puzzle puzzle;
        puzzle.givens = *givens;
        puzzle.solution = *engine::Solver::solve(*givens);
        puzzle.difficulty = engine::Difficulty::medium;
        game::SavedGame game(game::PuzzleKind::practice(3), puzzle, now);
        for (int cell : { 0, 1, 2, 11, 20, 29, 47, 56, 64, 72 })
            game.values[cell] = puzzle.solution[cell];
        for (int cell : { 4, 6, 14, 15, 24, 31, 33, 40, 42, 51, 57, 66, 69, 76, 78 }) {
            if (game.digit(cell) == 0)
                game.notes[cell] = game.candidates(cell);
        }
        game.selected = 29;
        return game;
    }

    // Lays out the board, the banner of the session's hint and the pad, and probes what they
    // draw: the page, the board's given and player digits and notes in their inks, the labels,
    // and the pad's keys. Returns the picture.
    QImage render(const RenderCase &c, const QString &name)
    {
        ui::ThemeScope scope(ui::Theme(c.style, c.tone, c.tint));
        auto *page = new ui::ThemedBackground;
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(28, 28, 28, 28);
        row->setSpacing(28);
        auto *board = new BoardView(session(), prefs);
        board->setFixedSize(468, 468);
        row->addWidget(board, 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(20);
        if (session().hint())
            column->addWidget(new HintBanner(*session().hint(), session()));
        column->addStretch(1);
        auto *pad = new PadView(session(), prefs);
        column->addWidget(pad);
        auto *side = new QWidget;
        side->setFixedWidth(372);
        side->setLayout(column);
        row->addWidget(side);
        scope.setContent(page);
        scope.resize(28 + 468 + 28 + 372 + 28, 28 + 468 + 28);
        scope.show();
        // The board's first moves (the selection's wash) come in along a curve.
        EXPECT_EVENTUALLY(tavo_test::atRest(&scope) && !board->frameClock().isTicking());

        const QImage image = tavo_test::grabSettled(scope);
        const ui::Palette &p = scope.theme().palette;
        EXPECT_TRUE(tavo_test::shows(image, QRect(2, 2, 20, 20), p.background, "the page"));
        const QRect grid = tavo_test::placeIn(board, &scope);
        EXPECT_TRUE(tavo_test::inked(image, grid, p.givenInk, "the given digits", 200));
        EXPECT_TRUE(tavo_test::inked(image, grid, p.userInk, "the player's digits", 60));
        EXPECT_TRUE(tavo_test::inked(image, grid, p.noteInk, "the notes", 30));
        EXPECT_TRUE(tavo_test::shows(image, grid, p.cellFill, "the open cells", 0.15));
        EXPECT_TRUE(tavo_test::labelsInked(image, &scope, page, scope.theme()));
        EXPECT_TRUE(tavo_test::inked(
            image, tavo_test::placeIn(pad, &scope), p.ink, "the pad's digits", 100));
        EXPECT_TRUE(tavo_test::inside(pad, &scope, "the pad"));
        tavo_test::keepPicture(image, QStringLiteral("play-") + name);
        return image;
    }
};

TEST_P(PlayRender, DrawsBoardBannerAndPad)
{
    start(midGame());
    session().requestHint();
    ASSERT_TRUE(session().hint());
    session().advanceHint();
    render(GetParam(), QString::fromUtf8(GetParam().name));
}

// A selected digit with its twins and houses washed, a wrong entry, and the pad in pencil mode.
TEST_P(PlayRender, DrawsAMistakeInPencilMode)
{
    start(midGame());
    session().select(33);
    session().enter(session().game().solution[33] % 9 + 1);
    session().select(47);
    session().toggleMode();
    render(GetParam(), QString::fromUtf8(GetParam().name) + QStringLiteral("-pencil"));
}

using core::BoardStyle;
using core::Tint;
using ui::Tone;

INSTANTIATE_TEST_SUITE_P(Looks, PlayRender,
    testing::Values(RenderCase { "clean_light", BoardStyle::clean, Tone::light, Tint::tangerine },
        RenderCase { "clean_dark", BoardStyle::clean, Tone::dark, Tint::ocean },
        RenderCase { "clean_night", BoardStyle::clean, Tone::night, Tint::iris },
        RenderCase { "book_light", BoardStyle::book, Tone::light, Tint::coral },
        RenderCase { "book_dark", BoardStyle::book, Tone::dark, Tint::amber },
        RenderCase { "book_night", BoardStyle::book, Tone::night, Tint::rose },
        RenderCase { "pixel_light", BoardStyle::pixel, Tone::light, Tint::mint },
        RenderCase { "pixel_dark", BoardStyle::pixel, Tone::dark, Tint::tangerine },
        RenderCase { "pixel_night", BoardStyle::pixel, Tone::night, Tint::graphite }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
