#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace me {

// The account sheet's two actions, which the Me screen's rows ask for.
enum class AccountAction { password, deleteAccount };

// "password" or "delete".
QString rawValue(AccountAction action);
// The action with exactly this raw value; absent for any other text.
std::optional<AccountAction> accountActionFromRawValue(QStringView raw);

} // namespace me
