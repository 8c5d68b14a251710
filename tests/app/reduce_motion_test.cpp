// The real window follows the desktop's wish for less motion, told by a fake portal while the
// game runs: with it, the solved view comes 0.3 s after the solve, a placed digit lands at its
// size, the selection block jumps and the holographic film stands still; without it, all of
// them move again.

#include "menu_window_fixture.h"

#include "animation_clock.h"
#include "fake_portal.h"

#include "core/sticker.h"
#include "screens/play/board_view.h"
#include "screens/play/solved_view.h"
#include "ui/sticker_view.h"
#include "ui/theme_host.h"

#include <QDBusConnection>

namespace {

using engine::Difficulty;
using tavo_test::FakePortal;

struct Phase
{
    const char *name;
    bool reduce;
    game::PuzzleKind kind;
    Difficulty difficulty;
};

class ReduceMotionInWindow : public testing_menus::MenuActions
{
protected:
    ReduceMotionInWindow() { portal = FakePortal::service(); }

    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (scripts/test runs the tests on one)";
        ASSERT_TRUE(desktop.start());
        MenuActions::SetUp();
    }

    ui::ThemeHost *host() const { return window->findChild<ui::ThemeHost *>(); }

    // Opens the game and moves the clock through the push until its play screen shows.
    shell::PlayHost *openOnClock(const game::PuzzleKind &kind, Difficulty difficulty)
    {
        const QString id = game::PuzzleSeed::id(kind, difficulty);
        router.setPath({ shell::PlayRoute { id } });
        for (int ms = 0; ms < 5000; ms += 16) {
            const auto hosts = window->findChildren<shell::PlayHost *>();
            for (shell::PlayHost *host : hosts)
                if (host->session() && host->session()->game().id == id && host->playView()
                    && host->playView()->isVisible())
                    return host;
            clock.advanceBy(16);
        }
        return nullptr;
    }

    // Types the cell's solution digit into the play screen.
    static void type(QWidget *view, int cell)
    {
        QTest::keyClick(view, Qt::Key(Qt::Key_0 + engine::Generator::baseGrid()[cell]));
    }

    // A point in cell of board, clear of its digit and inside any selection block.
    static QPoint corner(screens::play::BoardView *board, int cell)
    {
        const QRectF square = board->square();
        const double side = square.width() / 9;
        return (square.topLeft() + QPointF(cell % 9 + 0.16, cell / 9 + 0.16) * side).toPoint();
    }
    // The middle of cell of board, where its digit is drawn, inside any selection block.
    static QRect digitRect(screens::play::BoardView *board, int cell)
    {
        const QRectF square = board->square();
        const double side = square.width() / 9;
        return QRectF(square.topLeft() + QPointF(cell % 9 + 0.18, cell / 9 + 0.18) * side,
            QSizeF(0.64, 0.64) * side)
            .toAlignedRect();
    }
    // The box of the ink in area of image: the pixels far from the colour at ground.
    static QRect inkBox(const QImage &image, const QRect &area, QPoint ground)
    {
        const QColor page = image.pixelColor(ground);
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!testing_play::near(image.pixelColor(x, y), page, 60))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    FakePortal desktop { { { tavo_test::reducedMotion, 1u } } };
    tavo_test::AnimationClock clock; // installed before the window is made
};

TEST_F(ReduceMotionInWindow, EveryMotionFollowsTheDesktopLive)
{
    auto *holo = new ui::StickerView(
        *core::StickerCatalog::sticker(QStringLiteral("solver-holo")), 60, false, false, host());
    holo->resize(holo->sizeHint());
    holo->move(4, host()->height() - holo->height() - 4);
    holo->show();
    holo->raise();
    double time = 100; // the board's clock
    const Phase phases[] {
        { "reduce", true, game::PuzzleKind::daily({ 2026, 1, 15 }), Difficulty::easy },
        { "motion", false, game::PuzzleKind::daily({ 2026, 1, 15 }), Difficulty::medium },
        { "reduce_again", true, game::PuzzleKind::practice(1), Difficulty::easy },
    };
    for (const Phase &phase : phases) {
        SCOPED_TRACE(phase.name);
        desktop.change(tavo_test::reducedMotion, phase.reduce ? 1u : 0u);
        ASSERT_EVENTUALLY(host()->reduceMotion() == phase.reduce);
        shell::PlayHost *play = openOnClock(phase.kind, phase.difficulty);
        ASSERT_NE(play, nullptr);
        game::GameSession &session = *play->session();
        auto *view = qobject_cast<screens::play::PlayView *>(play->playView());
        view->setWait(tavo_test::clockWait());
        auto *board = view->findChild<screens::play::BoardView *>();
        ASSERT_NE(board, nullptr);
        board->frameClock().setTimeSource([&time] { return time; });
        const QColor accent = ui::themeOf(board).palette.accent;

        // The film: still and unchanged, or turning.
        EXPECT_EQ(holo->isAnimating(), !phase.reduce);
        const QImage film = holo->grab().toImage();

        // The selection block, in the first frame after a move.
        session.select(0);
        time += 5;
        session.select(1);
        const bool jumped
            = testing_play::near(board->grab().toImage().pixelColor(corner(board, 1)), accent, 12);
        EXPECT_EQ(jumped, phase.reduce);

        // A digit placed, in its first frame and at rest.
        session.select(40);
        time += 5;
        type(view, 40);
        const auto digitBox = [&] {
            return inkBox(board->grab().toImage(), digitRect(board, 40), corner(board, 40));
        };
        const QRect landing = digitBox();
        time += 5;
        const QRect rest = digitBox();
        ASSERT_FALSE(rest.isEmpty());
        if (phase.reduce) {
            EXPECT_EQ(landing, rest);
        } else {
            EXPECT_LT(landing.height(), rest.height() - 2) << "no pop from a smaller size";
        }

        // The solved view, on the animation clock from the last digit.
        for (int cell : testing_menus::openCells)
            if (session.game().values[cell] == 0) {
                session.select(cell);
                type(view, cell);
            }
        ASSERT_TRUE(session.isSolved());
        int ms = 0;
        while (!view->findChild<screens::play::SolvedView *>() && ms < 3000) {
            clock.advanceBy(16);
            ms += 16;
        }
        const int delay = phase.reduce ? 300 : 1150;
        EXPECT_GE(ms, delay);
        EXPECT_LT(ms, delay + 100);
        clock.advanceBy(8000); // the rest of the reveal, which waits on the clock

        if (phase.reduce) {
            EXPECT_EQ(holo->grab().toImage(), film);
        } else {
            EXPECT_EVENTUALLY(holo->grab().toImage() != film);
        }
    }
}

} // namespace
