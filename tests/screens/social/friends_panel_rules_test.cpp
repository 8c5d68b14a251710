/*
 * Checks the plain functions behind the friends panel without building a widget or calling a
 * service: lists, names and flags go in, and a relation, button description, filtered list, text
 * or yes/no comes back. The tests build their people with player(), which sets nothing but the
 * username, and they share no state, so their order does not matter. Many inputs sit on the border
 * between two outcomes, such as a name held in two lists or a solved count of 0 and then 1.
 */
#include "screens/social/friends_panel_rules.h"

#include <gtest/gtest.h>

namespace {

using online::Relation;
using online::RemoteProfile;

RemoteProfile player(const QString &username)
{
    RemoteProfile profile;
    profile.username = username;
    return profile;
}

TEST(FriendsPanelRules, RelationLooksInFriendsThenSentThenReceived)
{
    online::FriendsList list;
    // "both" is also in outgoing, and "out" is also in incoming. The lookups below therefore pass
    // only if friends is tried before outgoing and outgoing before incoming.
    list.friends = { player(QStringLiteral("fay")), player(QStringLiteral("both")) };
    list.outgoing = { player(QStringLiteral("out")), player(QStringLiteral("both")) };
    list.incoming = { player(QStringLiteral("inc")), player(QStringLiteral("out")) };
    EXPECT_EQ(social::relationIn(list, QStringLiteral("fay")), Relation::friends);
    EXPECT_EQ(social::relationIn(list, QStringLiteral("both")), Relation::friends);
    EXPECT_EQ(social::relationIn(list, QStringLiteral("out")), Relation::outgoing);
    EXPECT_EQ(social::relationIn(list, QStringLiteral("inc")), Relation::incoming);
    EXPECT_EQ(social::relationIn(list, QStringLiteral("Fay")), Relation::none); // exact names
    EXPECT_EQ(social::relationIn(online::FriendsList::empty(), QString()), Relation::none);
}

TEST(FriendsPanelRules, ResultButtonsFollowTheRelation)
{
    using Work = social::RelationButton::Work;
    // The friends row is disabled yet still carries addFriend, so a caller has to go by enabled
    // and cannot tell from work alone that a press should do nothing.
    const struct
    {
        Relation relation;
        const char *title;
        bool primary;
        bool enabled;
        Work work;
    } cases[] = {
        { Relation::friends, "Friends", true, false, Work::addFriend },
        { Relation::outgoing, "Cancel", false, true, Work::removeFriend },
        { Relation::incoming, "Accept", true, true, Work::addFriend },
        { Relation::none, "Add", true, true, Work::addFriend },
    };
    for (const auto &row : cases) {
        const social::RelationButton button = social::relationButton(row.relation);
        SCOPED_TRACE(row.title);
        EXPECT_EQ(button.title, QString::fromLatin1(row.title));
        EXPECT_EQ(button.primary, row.primary);
        EXPECT_EQ(button.enabled, row.enabled);
        EXPECT_EQ(button.work, row.work);
    }
}

TEST(FriendsPanelRules, OwnNameLeavesTheResultsOthersKeepTheirOrder)
{
    // "ann" and "Ann" differ only in case. Leaving out "ann" must take one of the four and keep
    // the other three in place; a comparison that ignored case would leave two.
    const QList<RemoteProfile> results
        = { player(QStringLiteral("bob")), player(QStringLiteral("ann")),
              player(QStringLiteral("Ann")), player(QStringLiteral("al")) };
    QStringList shown;
    for (const RemoteProfile &profile : social::shownResults(results, QStringLiteral("ann")))
        shown.append(profile.username);
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("bob"), QStringLiteral("Ann"), QStringLiteral("al") }));
    // Without a username there is nobody to leave out, so the four results stay.
    EXPECT_EQ(social::shownResults(results, std::nullopt).size(), 4);
}

TEST(FriendsPanelRules, Texts)
{
    // The query is trimmed before it is quoted: the two leading spaces, the trailing space and the
    // line break go, and just bob stands between the quotation marks.
    EXPECT_EQ(social::noMatchText(social::trimmedQuery(QStringLiteral("  bob \n"))),
        QString::fromUtf16(u"No players found matching \u201Cbob\u201D."));
    EXPECT_EQ(social::requestsTitle(2), QString::fromUtf16(u"Requests \u00B7 2"));
    EXPECT_EQ(social::friendsTitle(12), QString::fromUtf16(u"Friends \u00B7 12"));
    EXPECT_EQ(social::invitationText(QStringLiteral("ann")),
        QString::fromUtf16(u"Add me on Tavo: @ann \u2014 https://tavo.app"));
    EXPECT_EQ(social::copyHandleTitle(QStringLiteral("ann"), false), QStringLiteral("Copy @ann"));
    EXPECT_EQ(social::copyHandleTitle(QStringLiteral("ann"), true), QStringLiteral("Copied @ann"));
}

TEST(FriendsPanelRules, SubtitleIsTheKnownTitleElseTheSolvedCount)
{
    const struct
    {
        const char *name;
        std::optional<QString> title;
        std::optional<qint64> solved; // absent: no statistics
        std::optional<QString> subtitle;
    } cases[] = {
        { "KnownTitleWinsOverSolves", QStringLiteral("owl"), 40, QStringLiteral("Night Owl") },
        { "UnknownTitleFallsToSolves", QStringLiteral("wizard"), 12, QStringLiteral("12 solved") },
        { "OneSolve", std::nullopt, 1, QStringLiteral("1 solved") },
        { "NoSolves", std::nullopt, 0, std::nullopt },
        { "UnknownTitleNoStatistics", QStringLiteral("wizard"), std::nullopt, std::nullopt },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        RemoteProfile profile = player(QStringLiteral("bob"));
        profile.title = row.title;
        if (row.solved) {
            // The statistics have to exist before solved can be set through them. A row without a
            // count leaves them absent, which is a different input from a count of 0 even though
            // both end with no subtitle.
            profile.stats = RemoteProfile::Stats();
            profile.stats->solved = *row.solved;
        }
        EXPECT_EQ(social::personSubtitle(profile), row.subtitle);
    }
}

TEST(FriendsPanelRules, EmptyStateWaitsForTheFirstLoadAndAnEmptySearch)
{
    const online::FriendsList none;
    online::FriendsList waiting;
    // A single sent request is enough to keep the empty state away, even with no friends.
    waiting.outgoing = { player(QStringLiteral("bob")) };
    EXPECT_FALSE(social::showsEmptyState(false, none, QString()));
    // Three spaces count as no query while " b" counts as one, so the text is judged after
    // trimming.
    EXPECT_TRUE(social::showsEmptyState(true, none, QStringLiteral("   ")));
    EXPECT_FALSE(social::showsEmptyState(true, none, QStringLiteral(" b")));
    EXPECT_FALSE(social::showsEmptyState(true, waiting, QString()));
}

} // namespace
