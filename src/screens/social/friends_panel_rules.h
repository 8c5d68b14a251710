#pragma once

#include "online/remote_profile.h"
#include "online/social_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace social {

// What the friends panel shows, as rules without widgets.

// The search text as it is sent: typed text without white space at either end.
QString trimmedQuery(const QString &query);

// The search results without the signed-in player (exact name match); order kept.
QList<online::RemoteProfile> shownResults(
    const QList<online::RemoteProfile> &results, const std::optional<QString> &ownName);

// How the player stands to username by the lists: friends first, then sent requests, then
// received ones; none otherwise (never self or blocked).
online::Relation relationIn(const online::FriendsList &list, const QString &username);

// "No players found matching “bob”." for the trimmed query.
QString noMatchText(const QString &trimmed);
// What a failed search shows when the error is no APIError.
QString searchFailure();

// "Requests · 2", "Friends · 3", "Waiting for them".
QString requestsTitle(qsizetype count);
QString friendsTitle(qsizetype count);
QString pendingTitle();

// The empty-state card shows only once a load has ended, with no friends and no requests either
// way, while nothing is typed in the search.
bool showsEmptyState(bool loaded, const online::FriendsList &list, const QString &query);

// The line under a player's name: the title's name when the catalogue knows it, else "12 solved"
// with at least one solve, else none.
std::optional<QString> personSubtitle(const online::RemoteProfile &player);

// The button at the end of a search result.
struct RelationButton
{
    enum class Work { addFriend, removeFriend };

    QString title;
    bool primary = true; // accent capsule; false: the quieter secondary capsule
    bool enabled = true; // a disabled button is drawn at half opacity and never runs
    Work work = Work::addFriend;
};
RelationButton relationButton(online::Relation relation);

// The invitation shared from the empty state: "Add me on Tavo: @ann — " and the site's address.
QString invitationText(const QString &username);
// The copy button's text: "Copy @ann", or "Copied @ann" just after a copy.
QString copyHandleTitle(const QString &username, bool copied);

} // namespace social
