#pragma once

// What the tests of the real window build it from.

#include "screens/play/play_view.h"
#include "screens/shell/deep_link_router.h"
#include "screens/shell/play_host.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_router.h"
#include "screens/shell/tavo_game.h"
#include "screens/today/sudoku_settings_view.h"

#include "game/sudoku_preferences.h"
#include "game/sudoku_store.h"
#include "ui/tavo_settings.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

namespace testing_window {

// The window's Today tab: a play stack over store, led by router, whose routes show the real play
// screen with its settings sheet and no waits, each screen handed to prepare before it shows (its
// answer from the service, its motion). The other tabs stay empty.
inline std::function<QWidget *(int)> todayPlayStack(game::SudokuStore &store,
    game::SudokuPreferences &prefs, ui::TavoSettings &settings, shell::SudokuRouter &router,
    std::function<void(screens::play::PlayView &)> prepare)
{
    return [&store, &prefs, &settings, &router, prepare](int tab) -> QWidget * {
        if (tab != shell::todayTab)
            return nullptr;
        shell::PlayHostContext play = shell::PlayHostContext::over(store, prefs);
        play.makeView = [&store, &prefs, &settings, prepare](
                            game::GameSession &session, shell::SudokuRouter &screenRouter) {
            auto *view
                = new screens::play::PlayView(session, store, prefs, settings, screenRouter);
            view->setSettingsFactory(
                [&settings, &prefs] { return new today::SudokuSettingsView(settings, prefs); });
            view->setWait([](double) -> QCoro::Task<> { co_return; });
            prepare(*view);
            return view;
        };
        return new shell::PlayStack(new QWidget, router, play);
    };
}

} // namespace testing_window
