/*
 * Converts account actions to text and back; parsing compares with what rawValue() writes, so both
 * directions share one spelling and matching is case-sensitive.
 */
#include "screens/me/account_action.h"

namespace me {

QString rawValue(AccountAction action)
{
    return action == AccountAction::password ? QStringLiteral("password")
                                             : QStringLiteral("delete");
}

std::optional<AccountAction> accountActionFromRawValue(QStringView raw)
{
    for (const AccountAction action : { AccountAction::password, AccountAction::deleteAccount })
        if (rawValue(action) == raw)
            return action;
    return std::nullopt;
}

} // namespace me
