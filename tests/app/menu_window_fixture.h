#pragma once

// The real window of the game with its menu bar, for tests that drive the menus as the player
// does.

#include "app/app_menus.h"
#include "app/main_window.h"

#include "real_window.h"

#include "../screens/play/play_fixture.h"

#include "screens/play/hint_banner.h"
#include "screens/play/play_view.h"
#include "screens/shell/deep_link_router.h"
#include "screens/shell/play_host.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_root_view.h"
#include "screens/shell/sudoku_router.h"
#include "screens/shell/tavo_game.h"
#include "screens/today/sudoku_settings_view.h"

#include "game/puzzle_factory.h"
#include "game/sudoku_store.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/press_button.h"
#include "ui/tavo_settings.h"

#include "qt_gtest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoroTask>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace testing_menus {

using app::MenuCommand;
using engine::Difficulty;

// The open cells of every game here; the rest of the engine's base solution is given.
constexpr std::initializer_list<int> openCells { 0, 1, 2, 40, 80 };

// The real window over a store on a temporary root: the Today tab is a play stack whose routes
// show the real play screen, the root view has its settings sheet, and new practice puzzles come
// from a supply of the base puzzle. A daily and a practice game are saved; neither is on screen.
class MenuActions : public testing::Test
{
public:
    void SetUp() override
    {
        const auto makeStore = [this] {
            return std::make_unique<game::SudokuStore>(
                root.path(),
                [] {
                    return core::Day { 2026, 1, 15 };
                },
                nullptr, &factory);
        };
        store = makeStore();
        store->save(newGame(game::PuzzleKind::daily({ 2026, 1, 15 }), Difficulty::easy));
        store->save(newGame(game::PuzzleKind::daily({ 2026, 1, 15 }), Difficulty::medium));
        store->save(newGame(game::PuzzleKind::practice(1), Difficulty::easy));
        // Read back as at a start: the practice counter has moved past the game's number.
        store = makeStore();

        shell::RootContext context;
        context.makePage = testing_window::todayPlayStack(
            *store, prefs, settings, router, [](screens::play::PlayView &view) {
                view.setSubmit(
                    [](game::SavedGame,
                        game::SolveRecord) -> QCoro::Task<std::optional<online::ScoreResult>> {
                        co_return std::nullopt;
                    });
            });
        context.makeSettings = makeSettings();
        window = std::make_unique<app::MainWindow>(
            new shell::TavoRoot({ std::make_shared<shell::SudokuModule>(context) }), settings,
            nullptr, portal);
        window->resize(900, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), tavo_test::waitTimeoutMs));
    }

    void TearDown() override
    {
        // A menu left open would outlive the window's bar.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        window.reset();
    }

    std::function<QWidget *()> makeSettings()
    {
        return [this] { return new today::SudokuSettingsView(settings, prefs); };
    }

    static game::SavedGame newGame(const game::PuzzleKind &kind, Difficulty difficulty)
    {
        engine::Puzzle puzzle = testing_play::basePuzzleWithout(openCells);
        puzzle.difficulty = difficulty;
        return game::SavedGame(kind, puzzle, QDateTime::currentDateTimeUtc());
    }

    // Opens the game of kind and waits until its play screen has the keys.
    void open(const game::PuzzleKind &kind, Difficulty difficulty = Difficulty::easy)
    {
        router.setPath({ shell::PlayRoute { game::PuzzleSeed::id(kind, difficulty) } });
        ASSERT_EVENTUALLY(playView() && playView()->isVisible() && playView()->hasFocus());
    }

    screens::play::PlayView *playView() const
    {
        auto *host = window->findChild<shell::PlayHost *>();
        return host ? qobject_cast<screens::play::PlayView *>(host->playView()) : nullptr;
    }
    // The game on screen. Without one the test fails (GoogleTest reports the exception) rather
    // than the program crashing; check playView() first where none may show.
    game::GameSession &session() const
    {
        const auto *host = window->findChild<shell::PlayHost *>();
        if (!host || !host->session())
            throw std::logic_error("no game on screen");
        return *host->session();
    }
    const game::SavedGame &game() const { return session().game(); }
    QAction *action(MenuCommand command) const { return window->menus().action(command); }
    shell::SudokuRootView *rootView() const { return window->rootView(); }

    // A key as the keyboard sends it to the window: to whatever has the focus.
    static void key(QKeyCombination combination)
    {
        QTest::keyClick(
            static_cast<QWidget *>(nullptr), combination.key(), combination.keyboardModifiers());
    }
    // Selects cell and types its solution digit.
    void place(int cell)
    {
        session().select(cell);
        key(QKeyCombination(Qt::Key(Qt::Key_0 + engine::Generator::baseGrid()[cell])));
        ASSERT_NE(game().values[cell], 0);
    }
    // Places every digit still missing.
    void solve()
    {
        for (int cell : openCells)
            if (game().values[cell] == 0)
                place(cell);
        ASSERT_TRUE(session().isSolved());
    }

    // Opens command's menu from the bar, as the pointer does, and leaves it open.
    QMenu *openMenuOf(MenuCommand command)
    {
        QMenu *menu = nullptr;
        for (QObject *owner : action(command)->associatedObjects())
            if (auto *found = qobject_cast<QMenu *>(owner))
                menu = found;
        EXPECT_TRUE(menu);
        if (!menu)
            return nullptr;
        QMenuBar *bar = window->menuBar();
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        EXPECT_EVENTUALLY(QApplication::activePopupWidget() == menu);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, tavo_test::waitTimeoutMs));
        return menu;
    }
    // Chooses command in its menu with the pointer. A disabled entry leaves the menu open; it is
    // closed then.
    void choose(MenuCommand command)
    {
        QMenu *menu = openMenuOf(command);
        if (!menu)
            return;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action(command)).center());
        if (QApplication::activePopupWidget() == menu)
            menu->close();
        EXPECT_EVENTUALLY(!QApplication::activePopupWidget());
    }

    QTemporaryDir root;
    game::SudokuPreferences prefs { core::openPreferences(
        root.filePath(QStringLiteral("prefs.json"))) };
    ui::TavoSettings settings { core::openPreferences(
        root.filePath(QStringLiteral("settings.json"))) };
    game::PuzzleFactory factory { [](std::string seed, Difficulty difficulty) {
        engine::Puzzle puzzle = testing_play::basePuzzleWithout(openCells);
        puzzle.difficulty = difficulty;
        puzzle.seed = seed;
        return std::optional<engine::Puzzle>(puzzle);
    } };
    shell::SudokuRouter router;
    QString portal; // the desktop portal the window follows; the desktop's when empty
    std::unique_ptr<game::SudokuStore> store;
    std::unique_ptr<app::MainWindow> window;
};

} // namespace testing_menus
