#pragma once

#include "screens/shell/root_refresh.h"

#include <QCoroTask>

namespace game {
class SudokuStore;
}
namespace online {
class Account;
}
namespace ui {
class TavoSettings;
}

namespace shell {

// Refreshes the account and, signed in, synchronises the store and takes the service's photo
// version into the local look (none there clears it here). Failures are absorbed by the account
// and the store; nothing is thrown.
QCoro::Task<> refreshOnline(online::Account &account, game::SudokuStore &store);

// The root view's refreshes over the application's account, store and settings, which outlive
// every refresh.
RootRefresh::Hooks sudokuRefreshHooks(
    online::Account &account, game::SudokuStore &store, const ui::TavoSettings &settings);

} // namespace shell
