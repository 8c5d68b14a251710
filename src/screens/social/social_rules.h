#pragma once

#include "screens/me/account_action.h"

#include "online/site.h"
#include "online/social_records.h"

#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <optional>

namespace online {
struct RemoteProfile;
}

namespace social {

// The sentence of a failed action that has none of its own: "Something went wrong."
QString genericFailure();
// What a failed service call shows: an APIError's friendly sentence, else fallback.
QString failureText(const std::exception_ptr &error, const QString &fallback = genericFailure());

using online::sitePage;

// The typed values of the sign-in sheet and what they allow. Characters are counted as
// user-perceived characters; the password is never trimmed.
struct SignInForm
{
    bool creating = true; // "Create account"; false: "Sign in"
    QString username;
    QString password;

    static constexpr int minimumPassword = 8;

    QString trimmedUsername() const { return username.trimmed(); }
    // Create mode only: the username's problem, else the short password's; absent when neither
    // applies or nothing is typed yet.
    std::optional<QString> validationMessage() const;
    bool canSubmit() const;
    // Create mode, a typed username that meets the rules.
    bool showsCheckmark() const;
};

// Whether an account's look is still the one a new account gets: the pencil sticker, no title,
// no photo, no showcase, the wash banner (or none) and no bio. Colour and frame are not compared.
bool isBlankLook(const online::RemoteProfile &profile);

// The friends segment's title: "Friends", or "Friends (3)" with pending incoming requests.
QString friendsSegmentTitle(qint64 incoming);

// Names in ascending order of their code points (case-sensitive, whatever the locale).
QStringList sortedNames(const QSet<QString> &names);

// The account sheet's two actions are the Me screen's.
using me::AccountAction;

// Whether the account sheet may send: a current password, and for a new one at least eight
// characters (spaces count).
bool canSubmitAccountAction(
    AccountAction action, const QString &current, const QString &newPassword);

// What a failed load of a player's card shows when the error is no APIError.
QString playerLoadFailure();

// The card's subtitle: "Joined " and the day's short title ("Joined Jan 5"); absent when joined
// is missing or is not exactly three whole numbers (ASCII digits after an optional "+") split at
// "-": "2026-x-01-05", "-2026-01-05" and "2026-01" give none.
std::optional<QString> joinedLine(
    const std::optional<QString> &joined, const QLocale &locale = QLocale());

// A best time as the clock shows it, "—" without one.
QString bestText(const std::optional<qint64> &seconds);

// What a button of the player sheet's action row does.
enum class PlayerAction { addFriend, accept, decline, cancelRequest, removeFriend, unblock };

struct PlayerActionButton
{
    PlayerAction action;
    QString title;
};

// The action row for a relation, left to right; empty for one's own card.
QList<PlayerActionButton> playerActions(online::Relation relation, const QString &username);

} // namespace social
