#pragma once

#include "screens/shell/play_host.h"
#include "screens/shell/sudoku_root_view.h"

namespace app {

// The play routes of the application: games from the shared store, played with the shared
// preferences, on the real play screen.
shell::PlayHostContext playHostContext();

// The game's root view over the application's shared models: the Today, Archive, Friends and Me
// pages, the settings sheet, the refreshes and the badges. The shared models must exist already.
shell::RootContext sudokuRootContext();

} // namespace app
