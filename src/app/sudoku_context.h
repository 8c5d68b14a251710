#pragma once

#include "screens/me/me_view.h"
#include "screens/shell/play_host.h"
#include "screens/shell/sudoku_root_view.h"

namespace app {

// The play routes of the application: games from the shared store, played with the shared
// preferences, on the real play screen.
shell::PlayHostContext playHostContext();

// The Me tab over the application's shared models. The sheets of the social screens are wired
// here as they come.
me::MeContext meContext();

// The game's root view over the application's shared models: the Today and Archive pages, the
// settings sheet, the refreshes and the badges. The shared models must exist already.
shell::RootContext sudokuRootContext();

} // namespace app
