/*
 * Tests the calls of Account that deal with other players: leaderboards, player pages, friends,
 * blocks, search and reports, and the check of usernames. SetUp creates three other users and
 * signs in as ann, so the tests begin with a session and no relations. They compare the last
 * recorded request with what was asked, then the account's blocked names, request count and
 * signals with the answer. Several count requests before and after a call to show that refused or
 * blank input never leaves the client.
 */
#include "online/account.h"

#include "account_fixture.h"
#include "qt_printers.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace online;
using namespace accounttest;

namespace {

class SocialTest : public AccountTest
{
protected:
    void SetUp() override
    {
        // These names must exist before a test looks them up, blocks them or lets them send
        // requests.
        for (const char *name : { "bob", "carl", "dave" })
            service.addUser(QString::fromLatin1(name));
        signInAnn();
    }

    // The status and code of what the task threw; nullopt when it threw nothing.
    template <typename T> std::optional<APIError> errorOf(QCoro::Task<T> task)
    {
        try {
            // QCoro tasks can only be moved. The result is dropped, and an exception other than
            // APIError passes through and fails the test.
            fake::await(std::move(task));
        } catch (const APIError &error) {
            return error;
        }
        return std::nullopt;
    }
};

TEST_F(SocialTest, LeaderboardAsksForTheDayDifficultyScopeAndLimit)
{
    service.setToday(QDate(2026, 1, 5));
    service.addScore(
        { QStringLiteral("bob"), QStringLiteral("2026-01-05"), QStringLiteral("easy"), 80, 1, 0 });
    const core::Day day(2026, 1, 5);

    // The last two arguments become the query: true and 50 give scope=friends and limit=50, false
    // gives scope=global.
    const Leaderboard friends
        = fake::await(account->leaderboard(day, engine::Difficulty::easy, true, 50));
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("leaderboards/2026-01-05/easy"));
    EXPECT_EQ(service.lastRequest().query, QStringLiteral("scope=friends&limit=50"));
    // Bob has a score for this day and difficulty but is not a friend, so the friends board stays
    // empty.
    EXPECT_TRUE(friends.entries.isEmpty());

    const Leaderboard everyone
        = fake::await(account->leaderboard(day, engine::Difficulty::hard, false, 7));
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("leaderboards/2026-01-05/hard"));
    EXPECT_EQ(service.lastRequest().query, QStringLiteral("scope=global&limit=7"));
    EXPECT_EQ(everyone.scope, QStringLiteral("global"));
}

TEST_F(SocialTest, PlayerAndFriendRequestsUseTheEscapedNameAndReturnTheRelation)
{
    const PlayerPage page = fake::await(account->player(QStringLiteral("bob")));
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("users/bob"));
    EXPECT_EQ(page.profile.username, QStringLiteral("bob"));
    EXPECT_EQ(page.relation, Relation::none);

    // The relation returned is outgoing because bob has not accepted yet.
    EXPECT_EQ(fake::await(account->addFriend(QStringLiteral("bob"))), Relation::outgoing);
    EXPECT_EQ(service.lastRequest().method, "POST");
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("friends/bob"));

    // Withdraws the request that is still open, so the relation falls back to none.
    fake::await(account->removeFriend(QStringLiteral("bob")));
    EXPECT_EQ(service.lastRequest().method, "DELETE");
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("friends/bob"));
    EXPECT_EQ(fake::await(account->player(QStringLiteral("bob"))).relation, Relation::none);
}

// Whatever name the service hands out is escaped and sent; the service judges it.
TEST_F(SocialTest, AnyNameIsEscapedIntoOneSegmentAndSent)
{
    // The segment is the single path piece that the name must become: "zz/.." turns into
    // "zz%2F..", whose slash no longer divides the path.
    const struct
    {
        const char *name;
        const char *segment;
    } rows[] = {
        { "zzCAP", "zzCAP" },
        { "zz-dash", "zz-dash" },
        { "zz sp", "zz%20sp" },
        { "zz/..", "zz%2F.." },
    };
    for (const auto &row : rows) {
        const QString name = QString::fromUtf8(row.name);
        const QString segment = QString::fromUtf8(row.segment);
        // Adds the name to failure messages, since the rows share the same checks.
        SCOPED_TRACE(row.name);
        // The user has to exist, or the calls below would end in an error.
        service.addUser(name);
        EXPECT_EQ(fake::await(account->player(name)).profile.username, name);
        EXPECT_EQ(service.lastRequest().path, QStringLiteral("users/") + segment);
        EXPECT_EQ(fake::await(account->addFriend(name)), Relation::outgoing);
        EXPECT_EQ(service.lastRequest().path, QStringLiteral("friends/") + segment);
        fake::await(account->removeFriend(name));
        fake::await(account->block(name));
        EXPECT_EQ(service.lastRequest().path, QStringLiteral("blocks/") + segment);
        EXPECT_TRUE(account->blocked().contains(name));
        // Takes the name out again, so the set must be empty after the last row.
        fake::await(account->unblock(name));
        EXPECT_EQ(service.lastRequest().path, QStringLiteral("blocks/") + segment);
        fake::await(account->report(name, QStringLiteral("spam")));
        // A report carries the name in its body, where it stays as written and is not escaped.
        EXPECT_EQ(service.reports().last().value(u"username").toString(), name);
    }
    EXPECT_TRUE(account->blocked().isEmpty());

    // Only what cannot stay one segment is refused, before anything is sent.
    const qsizetype requests = service.requests().size();
    // An empty segment, "." and ".." have special meaning in a path and would address another
    // resource; escaping cannot change that, because dots are unreserved characters.
    for (const QString &name : { QString(), QStringLiteral("."), QStringLiteral("..") }) {
        const std::optional<APIError> error = errorOf(account->player(name));
        // Stops here when nothing was thrown, because the next line dereferences the error.
        ASSERT_TRUE(error) << name.toStdString();
        EXPECT_EQ(*error, APIError::badRequest());
        EXPECT_TRUE(errorOf(account->block(name)));
        EXPECT_TRUE(errorOf(account->addFriend(name)));
    }
    // The refusals were made on the client, so the count has not moved.
    EXPECT_EQ(service.requests().size(), requests);
}

TEST_F(SocialTest, SearchTrimsLowersAndEscapesEverythingButLettersAndDigits)
{
    service.addUser(QStringLiteral("abcd"));
    // The tab, spaces and line break around the text are cut and the rest is lowered, so " \tABC\n
    // " is sent as "abc" and finds abcd.
    const QList<RemoteProfile> found = fake::await(account->search(QStringLiteral(" \tABC\n ")));
    EXPECT_EQ(service.lastRequest().query, QStringLiteral("q=abc"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].username, QStringLiteral("abcd"));

    // The client escapes "_" and "." too, but Qt's URL puts every unreserved character back in
    // its plain form, which means the same (RFC 3986, 6.2.2.2).
    fake::await(account->search(QStringLiteral("a_b.c")));
    EXPECT_EQ(service.lastRequest().query, QStringLiteral("q=a_b.c"));
    fake::await(account->search(QStringLiteral("A&b=c+d#é")));
    // Left plain, "&" and "#" would end the value early and "+" could be read as a space. The
    // accented letter becomes its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(service.lastRequest().query, QStringLiteral("q=a%26b%3Dc%2Bd%23%C3%A9"));
    // Decoded again, the whole text arrives as one value.
    EXPECT_EQ(service.lastRequest().queryItem(QStringLiteral("q")), QStringLiteral("a&b=c+d#é"));

    const qsizetype requests = service.requests().size();
    EXPECT_TRUE(fake::await(account->search(QStringLiteral(" \n\t "))).isEmpty());
    EXPECT_EQ(service.requests().size(), requests) << "a blank query sends nothing";
}

TEST_F(SocialTest, FriendsSetsTheIncomingCountAndNotifiesOnlyOnChange)
{
    // Placed directly on the service, so the account learns of these requests only when it asks
    // for the friends list.
    for (const char *name : { "bob", "carl", "dave" })
        service.request(QString::fromLatin1(name), QStringLiteral("ann"));
    const auto changes = countEmissions(*account, &Account::incomingRequestsChanged);

    const FriendsList list = fake::await(account->friends());
    EXPECT_EQ(list.incoming.size(), 3);
    EXPECT_EQ(account->incomingRequests(), 3);
    // The same answer a second time leaves the count at 3 and must not emit the signal again.
    fake::await(account->friends());
    EXPECT_EQ(*changes, 1);

    service.inject(fake::Fault::error(500, QStringLiteral("oops"), QStringLiteral("No.")));
    // The error reaches the caller, while the count from the last good answer stays.
    EXPECT_TRUE(errorOf(account->friends()));
    EXPECT_EQ(account->incomingRequests(), 3);
}

TEST_F(SocialTest, BlockAndUnblockKeepTheSetInStepWithTheService)
{
    const auto changes = countEmissions(*account, &Account::blockedChanged);
    fake::await(account->block(QStringLiteral("bob")));
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("blocks/bob"));
    EXPECT_EQ(account->blocked(), QSet<QString> { QStringLiteral("bob") });
    EXPECT_EQ(service.blockedBy(QStringLiteral("ann")), QStringList { QStringLiteral("bob") });

    fake::await(account->unblock(QStringLiteral("bob")));
    EXPECT_EQ(service.lastRequest().method, "DELETE");
    EXPECT_TRUE(account->blocked().isEmpty());
    // One signal for the block and one for the unblock.
    EXPECT_EQ(*changes, 2);

    const qsizetype requests = service.requests().size();
    // Carl was never blocked. The request still goes out, but the set does not change, so no
    // signal follows.
    fake::await(account->unblock(QStringLiteral("carl")));
    EXPECT_EQ(service.requests().size(), requests + 1) << "sent although not in the set";
    EXPECT_EQ(*changes, 2);

    // The name must enter the set only after the service accepts it; a refused block leaves the
    // set empty.
    EXPECT_EQ(errorOf(account->block(QStringLiteral("nobody")))->code, QStringLiteral("not_found"));
    EXPECT_TRUE(account->blocked().isEmpty());
}

TEST_F(SocialTest, ReportSendsAtMost500UserPerceivedCharacters)
{
    // Each "é" here is two code units: e and a combining acute.
    const QString accent = QStringLiteral("e\u0301");
    // 600 accents are 1200 code units, of which 500 accents or 1000 units are kept. Cutting at 500
    // code units would leave only 250 of them.
    fake::await(account->report(QStringLiteral("bob"), accent.repeated(600)));
    fake::await(account->report(QStringLiteral("bob"), QStringLiteral("0123456789")));

    ASSERT_EQ(service.reports().size(), 2);
    EXPECT_EQ(service.reports()[0].value(u"reason").toString(), accent.repeated(500));
    EXPECT_EQ(service.reports()[0].value(u"username").toString(), QStringLiteral("bob"));
    EXPECT_EQ(service.reports()[1].value(u"reason").toString(), QStringLiteral("0123456789"));
}

struct NameCase
{
    const char *name;
    QString candidate;
    // The message shown for the name, or no value when the name is acceptable.
    std::optional<QString> problem;
};

void PrintTo(const NameCase &row, std::ostream *out)
{
    *out << row.name;
}

// Needs no account or service, because the check is a static function of the name alone.
class UsernameProblem : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(UsernameProblem, NamesTheFirstRuleBroken)
{
    EXPECT_EQ(Account::usernameProblem(GetParam().candidate), GetParam().problem);
}

// The messages are compared exactly, here including the en dash and in dots the curly apostrophe.
const QString length = QString::fromUtf16(u"3\u201320 characters");
const QString characters = QStringLiteral("Letters, numbers, _ and . only");
const QString dots = QString::fromUtf16(u"Can\u2019t start or end with .");

// The rules apply in the order length, characters, dots, and the first one broken is named: a lone
// "." is too short before it is a misplaced dot. Length counts perceived characters, so "abe" with
// a combining accent has four code units but passes as three and then fails on its characters,
// while two accented letters, also four units, are too short.
INSTANTIATE_TEST_SUITE_P(Account, UsernameProblem,
    ::testing::Values(NameCase { "TwoLetters", QStringLiteral("ab"), length },
        NameCase { "TwentyOne", QString(21, QLatin1Char('a')), length },
        NameCase { "Twenty", QString(20, QLatin1Char('a')), std::nullopt },
        NameCase { "SingleDotIsTooShortFirst", QStringLiteral("."), length },
        NameCase { "CapitalsAreLowered", QStringLiteral("ABC"), std::nullopt },
        NameCase { "DotsInside", QStringLiteral("a..b"), std::nullopt },
        NameCase { "Underscore", QStringLiteral("_a_"), std::nullopt },
        NameCase { "Space", QStringLiteral("a b"), characters },
        NameCase { "Dash", QStringLiteral("ab-c"), characters },
        NameCase { "AccentCountsOnce", QStringLiteral("abe\u0301"), characters },
        NameCase { "AccentedShortName", QStringLiteral("e\u0301e\u0301"), length },
        NameCase { "LeadingDot", QStringLiteral(".abc"), dots },
        NameCase { "TrailingDot", QStringLiteral("abc."), dots }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
