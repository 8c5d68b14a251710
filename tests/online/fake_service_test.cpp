/*
 * Drives the fake service through the real APIClient over local HTTP and checks the answers and
 * error codes it gives. Each test gets its own service and starts signed out; assigning the
 * fixture's token decides which user the following requests speak for. Requests go through call()
 * when the answer matters, act() when there is no body to read, and refusal() when an error code
 * is expected. State is set up or inspected directly on the service where no request is needed for
 * it.
 */
#include "online/api_client.h"

#include "await.h"
#include "fake_service.h"
#include "qt_printers.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

// The fake service itself: the tests of the account and the layers above lean on these answers.

using namespace online;

namespace {

// Any JSON answer, unread.
struct Raw
{
    QJsonValue json;
};

} // namespace

// Passes JSON through untouched, so the tests see exactly what the service sent, without the
// client's record types in between. It sits between the two anonymous namespaces because a
// specialization has to be declared in a namespace that encloses the template's own.
template <> struct core::JsonCodec<Raw>
{
    static QJsonValue encode(const Raw &raw) { return raw.json; }
    static Raw decode(const QJsonValue &json) { return { json }; }
};

namespace {

class FakeServiceTest : public ::testing::Test
{
protected:
    // An empty body selects the overload that sends none, so these helpers cannot send "{}". An
    // answer that is not an object comes back as an empty one, and a refusal escapes as an
    // APIError and fails the test.
    QJsonObject call(const char *method, const QString &path, const QJsonObject &body = {})
    {
        const QString verb = QString::fromLatin1(method);
        if (body.isEmpty())
            return fake::await(client.send<Raw>(verb, path)).json.toObject();
        return fake::await(client.send<Raw>(verb, path, body)).json.toObject();
    }

    // For the operations that answer without a body.
    void act(const char *method, const QString &path, const QJsonObject &body = {})
    {
        const QString verb = QString::fromLatin1(method);
        if (body.isEmpty())
            fake::await(client.send(verb, path));
        else
            fake::await(client.send(verb, path, body));
    }

    // Gives the error code, or "accepted" if the request went through, so an unexpected success
    // shows up as a readable mismatch. Exceptions other than APIError pass through.
    QString refusal(const char *method, const QString &path, const QJsonObject &body = {})
    {
        try {
            act(method, path, body);
        } catch (const APIError &error) {
            return error.code;
        }
        return QStringLiteral("accepted");
    }

    QJsonObject credentials(const char *username, const char *password)
    {
        return { { QStringLiteral("username"), QString::fromUtf8(username) },
            { QStringLiteral("password"), QString::fromUtf8(password) } };
    }

    // Order matters: members are initialized as declared, and client needs the service's address,
    // the network manager and the token.
    fake::FakeService service;
    QNetworkAccessManager network;
    std::optional<QString> token;
    // The lambda reads the member when it is called, so a test can switch users or sign out
    // without building a new client.
    APIClient client { service.baseUrl(), network, [this] { return token; } };
};

// A solved grid: rows of a shifted 1-9 pattern.
QString solvedGrid()
{
    QString grid;
    // Row r starts at (3r + r / 3) % 9 + 1: rows 0, 1 and 2 start at 1, 4 and 7, and row 3 at 2.
    // The r / 3 term shifts each band by one; without it row 3 would equal row 0 and the columns
    // would repeat digits.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            grid += QChar(u'0' + (3 * r + r / 3 + c) % 9 + 1);
    return grid;
}

} // namespace

TEST_F(FakeServiceTest, AccountsAndSessions)
{
    // The password is acceptable here, so the name alone causes the refusal; the next check turns
    // that around.
    EXPECT_EQ(refusal("POST", QStringLiteral("auth/register"), credentials("A b", "password1")),
        QStringLiteral("invalid_username"));
    EXPECT_EQ(refusal("POST", QStringLiteral("auth/register"), credentials("ann", "short")),
        QStringLiteral("weak_password"));
    const QJsonObject session
        = call("POST", QStringLiteral("auth/register"), credentials("ann", "password1"));
    EXPECT_EQ(session.value(u"profile").toObject().value(u"username"), QStringLiteral("ann"));
    // A different password shows that the name alone decides whether an account is taken.
    EXPECT_EQ(refusal("POST", QStringLiteral("auth/register"), credentials("ann", "password2")),
        QStringLiteral("username_taken"));
    EXPECT_EQ(refusal("POST", QStringLiteral("auth/login"), credentials("ann", "wrong-pass")),
        QStringLiteral("invalid_credentials"));

    // Registering returned a token, but the client sends none until the fixture's token is set, so
    // this request is still anonymous.
    EXPECT_EQ(refusal("GET", QStringLiteral("me")), QStringLiteral("unauthorized"));
    token = session.value(u"token").toString();
    const QJsonObject me = call("GET", QStringLiteral("me"));
    EXPECT_EQ(me.value(u"blocked"), QJsonArray());
    EXPECT_EQ(me.value(u"incomingRequests"), 0);

    act("POST", QStringLiteral("auth/logout"));
    // The client goes on sending the old token after logout. The refusal that follows therefore
    // comes from the service having dropped it.
    EXPECT_FALSE(service.isValidToken(*token));
    EXPECT_EQ(refusal("GET", QStringLiteral("me")), QStringLiteral("unauthorized"));
}

// A held answer goes out when the test releases it. A request its hold waits for that reaches
// the service only after the release, as a slow client's may, is answered at once.
TEST_F(FakeServiceTest, HeldAnswersGoOutAtTheReleaseAndAfterIt)
{
    token = service.addUser(QStringLiteral("ann"));
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("me")));
    QCoro::Task<Raw> held = client.send<Raw>(QStringLiteral("GET"), QStringLiteral("me"));
    // The request reaches the service through the event loop, so wait until it is really held.
    // Releasing earlier would test the late-arrival case further down instead.
    ASSERT_EVENTUALLY(service.server().heldCount() == 1);
    // Must come before awaiting the task, which cannot finish while its answer is held.
    service.server().releaseHeld();
    EXPECT_EQ(service.server().heldCount(), 0);
    const QJsonObject first = fake::await(std::move(held)).json.toObject();
    EXPECT_EQ(first.value(u"profile").toObject().value(u"username"), QStringLiteral("ann"));

    service.inject(fake::Fault::hold().on("GET", QStringLiteral("me")));
    // Nothing is held yet; the release applies to the hold injected just above, before its request
    // is sent.
    service.server().releaseHeld();
    const QJsonObject late
        = fake::await(client.send<Raw>(QStringLiteral("GET"), QStringLiteral("me")))
              .json.toObject();
    EXPECT_EQ(late.value(u"profile").toObject().value(u"username"), QStringLiteral("ann"));
    EXPECT_EQ(service.server().heldCount(), 0);

    // A hold injected after the release holds again.
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("me")));
    QCoro::Task<Raw> next = client.send<Raw>(QStringLiteral("GET"), QStringLiteral("me"));
    ASSERT_EVENTUALLY(service.server().heldCount() == 1);
    service.server().releaseHeld();
    EXPECT_NO_THROW(fake::await(std::move(next)));
}

TEST_F(FakeServiceTest, FriendsBlocksAndPlayers)
{
    token = service.addUser(QStringLiteral("ann"));
    service.addUser(QStringLiteral("bo.b"));
    // One side asking only creates a request, seen as "outgoing" by the sender and counted in the
    // other's incomingRequests. When bo.b asks back, the two become friends without a separate
    // accept step.
    EXPECT_EQ(call("POST", QStringLiteral("friends/bo.b")).value(u"relation"),
        QStringLiteral("outgoing"));
    token = service.signIn(QStringLiteral("bo.b"));
    EXPECT_EQ(call("GET", QStringLiteral("me")).value(u"incomingRequests"), 1);
    EXPECT_EQ(
        call("POST", QStringLiteral("friends/ann")).value(u"relation"), QStringLiteral("friends"));
    EXPECT_EQ(call("GET", QStringLiteral("friends")).value(u"friends").toArray().size(), 1);

    // Blocking replaces the friendship in the relation shown to the blocker. The player's page
    // still opens for the blocker, while search leaves the player out.
    act("POST", QStringLiteral("blocks/ann"));
    EXPECT_EQ(
        call("GET", QStringLiteral("users/ann")).value(u"relation"), QStringLiteral("blocked"));
    EXPECT_EQ(service.blockedBy(QStringLiteral("bo.b")), QStringList { QStringLiteral("ann") });
    EXPECT_EQ(call("GET", QStringLiteral("users?q=ann")).value(u"users"), QJsonArray());
    EXPECT_EQ(refusal("GET", QStringLiteral("users/nobody")), QStringLiteral("not_found"));

    // Reporting still works on a player one has blocked, and the service takes the reporter from
    // the session, not from the body.
    act("POST", QStringLiteral("reports"),
        { { QStringLiteral("username"), QStringLiteral("ann") },
            { QStringLiteral("reason"), QStringLiteral("spam") } });
    // Has to be an ASSERT, since the next line indexes the list.
    ASSERT_EQ(service.reports().size(), 1);
    EXPECT_EQ(service.reports()[0].value(u"reporter"), QStringLiteral("bo.b"));
}

TEST_F(FakeServiceTest, ScoresAndLeaderboards)
{
    // Pins the service's day, so that 2026-01-06 is in the future whenever the test runs.
    service.setToday(QDate(2026, 1, 5));
    token = service.addUser(QStringLiteral("ann"));
    const auto score = [](const char *date, int seconds, const QString &grid) {
        return QJsonObject { { QStringLiteral("date"), QString::fromLatin1(date) },
            { QStringLiteral("difficulty"), QStringLiteral("easy") },
            { QStringLiteral("seconds"), seconds }, { QStringLiteral("mistakes"), 0 },
            { QStringLiteral("hints"), 0 }, { QStringLiteral("grid"), grid },
            { QStringLiteral("solvedOn"), QString::fromLatin1(date) } };
    };
    const QJsonObject result
        = call("POST", QStringLiteral("scores"), score("2026-01-05", 95, solvedGrid()));
    EXPECT_EQ(result.value(u"ranked"), true);
    EXPECT_EQ(result.value(u"rank"), 1);
    EXPECT_EQ(refusal("POST", QStringLiteral("scores"), score("2026-01-06", 95, solvedGrid())),
        QStringLiteral("future_date"));
    // Two seconds is below the service's default minimum of 10.
    EXPECT_EQ(refusal("POST", QStringLiteral("scores"), score("2026-01-05", 2, solvedGrid())),
        QStringLiteral("implausible_time"));
    // Row 0 becomes 2, 2, 3 and so on: still 81 digits from 1 to 9, but with no 1 in the row. The
    // refusal thus comes from the repeated digit, not from length or characters.
    QString broken = solvedGrid();
    broken[0] = broken[1];
    EXPECT_EQ(refusal("POST", QStringLiteral("scores"), score("2026-01-05", 95, broken)),
        QStringLiteral("invalid_solution"));

    service.addUser(QStringLiteral("bob"));
    service.addScore(
        { QStringLiteral("bob"), QStringLiteral("2026-01-05"), QStringLiteral("easy"), 60, 1, 0 });
    const QJsonObject global
        = call("GET", QStringLiteral("leaderboards/2026-01-05/easy?scope=global&limit=50"));
    // Ann's 95 and bob's 60, so the three refused submissions left nothing on the board. Bob leads
    // despite his mistake because time counts first.
    EXPECT_EQ(global.value(u"total"), 2);
    EXPECT_EQ(
        global.value(u"entries").toArray()[0].toObject().value(u"username"), QStringLiteral("bob"));
    EXPECT_EQ(global.value(u"me").toObject().value(u"rank"), 2);
    // Ann has no friends here, so bob's quicker score drops out and her own remains.
    const QJsonObject friends
        = call("GET", QStringLiteral("leaderboards/2026-01-05/easy?scope=friends&limit=1"));
    EXPECT_EQ(friends.value(u"total"), 1);
    EXPECT_EQ(service.lastRequest().queryItem(QStringLiteral("scope")), QStringLiteral("friends"));
}

TEST_F(FakeServiceTest, ProfileAvatarAndStatistics)
{
    token = service.addUser(QStringLiteral("ann"));
    // Holds every member a patch needs. The null title asks for removal, which is why the returned
    // profile must not contain the key at all.
    const QJsonObject patch { { QStringLiteral("avatar"),
                                  QJsonObject {
                                      { QStringLiteral("sticker"), QStringLiteral("owl") },
                                      { QStringLiteral("color"), QStringLiteral("ocean") },
                                      { QStringLiteral("frame"), QStringLiteral("gold") } } },
        { QStringLiteral("title"), QJsonValue::Null }, { QStringLiteral("showcase"), QJsonArray() },
        { QStringLiteral("tint"), QStringLiteral("ocean") },
        { QStringLiteral("banner"), QStringLiteral("aurora") },
        { QStringLiteral("bio"), QStringLiteral("hi") } };
    const QJsonObject profile
        = call("PATCH", QStringLiteral("me/profile"), patch).value(u"profile").toObject();
    EXPECT_EQ(profile.value(u"avatar").toObject().value(u"frame"), QStringLiteral("gold"));
    EXPECT_EQ(profile.value(u"bio"), QStringLiteral("hi"));
    EXPECT_FALSE(profile.contains(u"title"));

    // Exactly the size of "jpeg", so the first upload shows that the limit is inclusive and the
    // five-byte "jpeg!" is one over.
    service.setMaxAvatarBytes(4);
    const QJsonValue uploaded
        = fake::await(client.sendBinary<Raw>(QStringLiteral("PUT"), QStringLiteral("me/avatar"),
                          QByteArray("jpeg"), QStringLiteral("image/jpeg")))
              .json;
    EXPECT_EQ(uploaded[u"profile"][u"avatar"][u"imageVersion"], QStringLiteral("v1"));
    // refusal() sends JSON bodies only, so the binary upload needs its own try block. ADD_FAILURE
    // does not throw and cannot be mistaken for the refusal.
    try {
        fake::await(client.sendBinary(QStringLiteral("PUT"), QStringLiteral("me/avatar"),
            QByteArray("jpeg!"), QStringLiteral("image/jpeg")));
        ADD_FAILURE() << "accepted";
    } catch (const APIError &error) {
        EXPECT_EQ(error.code, QStringLiteral("payload_too_large"));
    }
    // The refused upload must leave the earlier image in place.
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), QByteArray("jpeg"));

    // The other counters and "best" are missing, and statistics are accepted only as a complete
    // set.
    EXPECT_EQ(refusal("PUT", QStringLiteral("me/stats"), { { QStringLiteral("solved"), 3 } }),
        QStringLiteral("bad_request"));
    EXPECT_EQ(refusal("DELETE", QStringLiteral("me"),
                  { { QStringLiteral("password"), QStringLiteral("nope") } }),
        QStringLiteral("invalid_credentials"));
    // "password1" is the default that addUser() gives. The wrong password before it must not have
    // deleted the account, or this request would fail.
    act("DELETE", QStringLiteral("me"),
        { { QStringLiteral("password"), QStringLiteral("password1") } });
    EXPECT_FALSE(service.hasUser(QStringLiteral("ann")));
}
