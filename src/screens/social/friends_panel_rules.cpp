/*
 * Works out what the friends panel says and offers from plain values: it filters search results,
 * places a name in the lists, and builds titles, subtitles, button records and clipboard text. No
 * state is kept between calls, so a caller passes the current lists and query again after a
 * change. showsEmptyState trims the query itself, while noMatchText quotes its argument as given
 * and relies on the caller to trim.
 */
#include "screens/social/friends_panel_rules.h"

#include "screens/social/social_rules.h"

#include "core/sticker.h"
#include "online/shown_text.h"

#include <algorithm>

namespace social {

namespace {

// Names are compared exactly, case included; an empty list holds nobody.
bool holds(const QList<online::RemoteProfile> &players, const QString &username)
{
    return std::any_of(players.cbegin(), players.cend(),
        [&](const online::RemoteProfile &player) { return player.username == username; });
}

} // namespace

QString trimmedQuery(const QString &query)
{
    return query.trimmed();
}

QList<online::RemoteProfile> shownResults(
    const QList<online::RemoteProfile> &results, const std::optional<QString> &ownName)
{
    QList<online::RemoteProfile> shown;
    // Without an own name everyone stays. With "ann" signed in, the results ann, bob become bob.
    for (const online::RemoteProfile &player : results)
        if (!ownName || player.username != *ownName)
            shown.append(player);
    return shown;
}

// The order of the checks settles a name found in several lists: one that is both outgoing and
// incoming counts as outgoing, for which relationButton gives Cancel, not Accept.
online::Relation relationIn(const online::FriendsList &list, const QString &username)
{
    if (holds(list.friends, username))
        return online::Relation::friends;
    if (holds(list.outgoing, username))
        return online::Relation::outgoing;
    if (holds(list.incoming, username))
        return online::Relation::incoming;
    return online::Relation::none;
}

QString noMatchText(const QString &trimmed)
{
    return QString::fromUtf16(u"No players found matching \u201C") + trimmed
        + QString::fromUtf16(u"\u201D.");
}

QString searchFailure()
{
    return QString::fromUtf16(u"Search isn\u2019t reachable right now.");
}

QString requestsTitle(qsizetype count)
{
    return QString::fromUtf16(u"Requests \u00B7 ") + QString::number(count);
}

QString friendsTitle(qsizetype count)
{
    return QString::fromUtf16(u"Friends \u00B7 ") + QString::number(count);
}

QString pendingTitle()
{
    return QStringLiteral("Waiting for them");
}

bool showsEmptyState(bool loaded, const online::FriendsList &list, const QString &query)
{
    // Until a load has ended, empty lists say nothing about the player. A query of spaces trims to
    // nothing, so it does not hide the card.
    return loaded && list.friends.isEmpty() && list.incoming.isEmpty() && list.outgoing.isEmpty()
        && trimmedQuery(query).isEmpty();
}

std::optional<QString> personSubtitle(const online::RemoteProfile &player)
{
    // A known title wins over the count, even for a player with solves.
    if (std::optional<QString> title = core::TitleCatalog::name(player.title))
        return title;
    if (player.stats && player.stats->solved >= 1)
        return QString::number(player.stats->solved) + QStringLiteral(" solved");
    return std::nullopt;
}

RelationButton relationButton(online::Relation relation)
{
    using Work = RelationButton::Work;
    switch (relation) {
    case online::Relation::friends:
        // The work here is a filler, since the button is disabled.
        return { QStringLiteral("Friends"), true, false, Work::addFriend };
    case online::Relation::outgoing:
        return { QStringLiteral("Cancel"), false, true, Work::removeFriend };
    case online::Relation::incoming:
        return { QStringLiteral("Accept"), true, true, Work::addFriend };
    case online::Relation::self:
    case online::Relation::blocked:
    case online::Relation::none:
        break;
    }
    return { QStringLiteral("Add"), true, true, Work::addFriend };
}

QString invitationText(const QString &username)
{
    return QStringLiteral("Add me on Tavo: @") + username + QString::fromUtf16(u" \u2014 ")
        + sitePage(QString()).toString();
}

QString copyHandleTitle(const QString &username, bool copied)
{
    // The name goes through shownServiceText for display; copyHandle puts the unchanged name on
    // the clipboard.
    return (copied ? QStringLiteral("Copied @") : QStringLiteral("Copy @"))
        + online::shownServiceText(username);
}

} // namespace social
