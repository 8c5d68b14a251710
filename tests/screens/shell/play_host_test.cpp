/*
 * Checks the page that hosts one puzzle, from the lookup of a saved game by its route id to the
 * menu state read from its session. The fixture fills a PlayHostContext with callbacks over an
 * in-memory map, so hosts find their games without a store on disk. The stack test then lets a
 * SudokuRouter drive a PlayStack, where the router's path and the pages must follow each other in
 * both directions. A table at the end compares whole PlayMenuState values.
 */
#include "screens/shell/play_host.h"
#include "screens/shell/play_menu.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_router.h"

#include "core/preferences.h"
#include "game/sudoku_preferences.h"
#include "ui/kit/navigation_stack.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A store of saved games in memory with the saves the sessions hand over.
class PlayHostTest : public testing::Test
{
protected:
    // Both callbacks capture this, so neither the context nor a host made from it may be used
    // after the fixture is gone. One daily and one practice id are known; for any other id the
    // lookup returns nullopt.
    PlayHostTest()
    {
        for (const char *id : { "daily:2026-01-15:easy", "practice:hard:3" }) {
            game::SavedGame game;
            game.id = QString::fromLatin1(id);
            game.elapsed = 42;
            games.insert(game.id, game);
        }
        context.lookup = [this](const QString &id) -> std::optional<game::SavedGame> {
            if (!games.contains(id))
                return std::nullopt;
            return games.value(id);
        };
        context.persist = [this](const game::SavedGame &game) { saved.append(game.id); };
        context.prefs = &prefs;
    }

    QTemporaryDir dir;
    // Declared after dir, which holds its file, and before context, which keeps a pointer to it.
    game::SudokuPreferences prefs { core::openPreferences(dir.filePath(QStringLiteral("p.json"))) };
    QMap<QString, game::SavedGame> games;
    QStringList saved;
    shell::PlayHostContext context;
};

TEST_F(PlayHostTest, KnownIdGetsASessionOverTheSavedGame)
{
    shell::PlayHost host(QStringLiteral("practice:hard:3"), context);
    ASSERT_NE(host.session(), nullptr);
    EXPECT_EQ(host.session()->game().id, QStringLiteral("practice:hard:3"));
    EXPECT_DOUBLE_EQ(host.session()->game().elapsed, 42);
    EXPECT_NE(host.playView(), nullptr);
}

TEST_F(PlayHostTest, UnknownIdGivesAnEmptyPage)
{
    // The id has the form of a daily but is not in the map, so the host has neither a session nor
    // a view to show.
    shell::PlayHost host(QStringLiteral("daily:1999-01-01:hard"), context);
    EXPECT_EQ(host.session(), nullptr);
    EXPECT_EQ(host.playView(), nullptr);
}

TEST_F(PlayHostTest, ViewIsMadeOverTheHostsOwnSession)
{
    game::GameSession *seen = nullptr;
    shell::SudokuRouter router;
    // The factory fills seen while the host is being constructed, which is why it can be compared
    // right after.
    context.makeView = [&seen, &router](game::GameSession &session, shell::SudokuRouter &on) {
        seen = &session;
        EXPECT_EQ(&on, &router);
        return new QWidget;
    };
    context.router = &router;
    shell::PlayHost host(QStringLiteral("practice:hard:3"), context);
    EXPECT_EQ(seen, host.session());
}

TEST_F(PlayHostTest, StackKeepsOneHostPerRouteAndBackShortensThePath)
{
    shell::SudokuRouter router;
    shell::PlayStack stack(new QWidget, router, context);
    router.push(QStringLiteral("daily:2026-01-15:easy"));
    shell::PlayHost *first = stack.currentHost();
    ASSERT_NE(first, nullptr);
    game::GameSession *session = first->session();

    // Re-writing the same path keeps the host and its session.
    router.replaceLast({ QStringLiteral("daily:2026-01-15:easy") });
    EXPECT_EQ(stack.currentHost(), first);
    EXPECT_EQ(stack.currentHost()->session(), session);

    // Moving on to another puzzle makes a fresh host with its own session.
    router.replaceLast({ QStringLiteral("practice:hard:3") });
    ASSERT_NE(stack.currentHost(), nullptr);
    EXPECT_EQ(stack.currentHost()->id(), QStringLiteral("practice:hard:3"));
    EXPECT_NE(stack.currentHost()->session(), session);

    // The path is now the practice puzzle followed by the daily, so the stack is two deep. Each
    // back() on the stack must also take one route off the router's path, down to an empty path
    // with no host.
    router.push(QStringLiteral("daily:2026-01-15:easy"));
    EXPECT_EQ(stack.navigation()->depth(), 2);
    stack.navigation()->back();
    EXPECT_EQ(router.path(), QList<shell::PlayRoute>({ { QStringLiteral("practice:hard:3") } }));
    stack.navigation()->back();
    EXPECT_TRUE(router.path().isEmpty());
    EXPECT_EQ(stack.currentHost(), nullptr);
}

// setup edits the saved game before a session is built from it, and act then drives that session.
struct MenuStateCase
{
    const char *name;
    std::function<void(game::SavedGame &)> setup;
    std::function<void(game::GameSession &)> act;
    shell::PlayMenuState expected;
};

class MenuStateTable : public PlayHostTest, public testing::WithParamInterface<MenuStateCase>
{
};

TEST_P(MenuStateTable, SnapshotOfTheSession)
{
    game::SavedGame game;
    game.id = QStringLiteral("x");
    // The kind is a daily unless setup changes it, so isPractice stays false by default.
    game.kind = game::PuzzleKind::daily(core::Day(2026, 1, 15));
    GetParam().setup(game);
    game::GameSession session(game, prefs, {}, {});
    GetParam().act(session);
    EXPECT_EQ(shell::PlayMenuState::of(session), GetParam().expected);
}

// Fields not named in an expected state keep their defaults, so each row also checks that nothing
// else is switched on.
INSTANTIATE_TEST_SUITE_P(PlayMenu, MenuStateTable,
    testing::Values(
        MenuStateCase { "FreshDaily", [](game::SavedGame &) {}, [](game::GameSession &) {}, {} },
        MenuStateCase { "PracticeWithAutoNotes",
            [](game::SavedGame &g) {
                g.kind = game::PuzzleKind::practice(2);
                g.autoNotes = true;
            },
            [](game::GameSession &) {}, { .autoNotes = true, .isPractice = true } },
        MenuStateCase { "PausedInPencil", [](game::SavedGame &) {},
            [](game::GameSession &s) {
                // Notes mode is switched on before the pause and must still be reported while
                // paused.
                s.toggleMode();
                s.togglePause();
            },
            { .isPaused = true, .notesMode = true } }),
    [](const testing::TestParamInfo<MenuStateCase> &info) { return info.param.name; });

} // namespace
