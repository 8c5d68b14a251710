/*
 * Checks how a link enters the app: how its text is parsed, how it is picked out of the command
 * line, and how a second launch hands it to the running one. Parsing runs from a table of cases.
 * The channel tests put the server on the test's thread and, where it must answer, the client on
 * another, so the test has to keep its event loop turning while it waits.
 */
#include "app/link_channel.h"

#include "screens/shell/deep_link_router.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace {

using engine::Difficulty;
using shell::DeepLink;

// An unset expected value means the text is refused as a link; a DeepLink holding nullopt is an
// accepted link without a difficulty.
struct LinkCase
{
    const char *name;
    const char *url;
    std::optional<DeepLink> expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside LinkCase;
// failures then show the row's name instead of its bytes.
void PrintTo(const LinkCase &row, std::ostream *out)
{
    *out << row.name;
}

class DeepLinkTable : public testing::TestWithParam<LinkCase>
{
};

TEST_P(DeepLinkTable, Parses)
{
    EXPECT_EQ(DeepLink::parse(QString::fromLatin1(GetParam().url)), GetParam().expected);
}

// An unknown difficulty, or "Hard" for "hard", still gives a link, only without a difficulty.
// Another scheme, "TAVO" in capitals, a broken percent escape or empty text gives none. The names
// become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Links, DeepLinkTable,
    testing::Values(
        LinkCase { "DailyMedium", "tavo://daily/medium", DeepLink { 0, Difficulty::medium } },
        LinkCase { "DailyTrailingSlash", "tavo://daily/hard/", DeepLink { 0, Difficulty::hard } },
        LinkCase { "DailyUnknown", "tavo://daily/extreme", DeepLink { 0, std::nullopt } },
        LinkCase { "DailyCaseSensitive", "tavo://daily/Hard", DeepLink { 0, std::nullopt } },
        LinkCase { "DailyBare", "tavo://daily", DeepLink { 0, std::nullopt } },
        LinkCase { "Streak", "tavo://streak", DeepLink { 3, std::nullopt } },
        LinkCase { "Friends", "tavo://friends", DeepLink { 2, std::nullopt } },
        LinkCase { "Leaderboard", "tavo://leaderboard/x", DeepLink { 2, std::nullopt } },
        LinkCase { "OtherHost", "tavo://anything-else", DeepLink { 0, std::nullopt } },
        LinkCase { "NoHost", "tavo:", DeepLink { 0, std::nullopt } },
        LinkCase { "OtherScheme", "https://daily/hard", std::nullopt },
        LinkCase { "SchemeCase", "TAVO://streak", std::nullopt },
        LinkCase { "HostCase", "tavo://Streak", DeepLink { 0, std::nullopt } },
        LinkCase { "HostWithPort", "tavo://streak:80/", DeepLink { 3, std::nullopt } },
        LinkCase { "NotAUrl", "tavo://daily/hard%zz", std::nullopt },
        LinkCase { "Empty", "", std::nullopt }),
    [](const testing::TestParamInfo<LinkCase> &info) { return info.param.name; });

TEST(LinkArgument, SkipsLaunchSettings)
{
    const auto link = [](QStringList arguments) {
        // The program's name goes first, as in a real argument list.
        return app::linkArgument(QStringList { QStringLiteral("tavo") } + arguments);
    };
    EXPECT_EQ(link({}), std::nullopt);
    EXPECT_EQ(link({ QStringLiteral("-TavoToday"), QStringLiteral("2026-01-05") }), std::nullopt);
    EXPECT_EQ(link({ QStringLiteral("-TavoStorageRoot"), QStringLiteral("/x"),
                  QStringLiteral("tavo://streak") }),
        QStringLiteral("tavo://streak"));
    // Paired as the launch settings' reader pairs them: a key given as another's value is a key
    // too, and "-Key=value" takes the argument after it.
    EXPECT_EQ(link({ QStringLiteral("-TavoToday"), QStringLiteral("-TavoStorageRoot"),
                  QStringLiteral("/x"), QStringLiteral("tavo://streak") }),
        QStringLiteral("tavo://streak"));
    EXPECT_EQ(link({ QStringLiteral("-TavoToday=2026-01-05"), QStringLiteral("tavo://streak") }),
        std::nullopt);
    // A key at the very end has no value to take and must not disturb the link before it.
    EXPECT_EQ(link({ QStringLiteral("tavo://friends"), QStringLiteral("-TavoToday") }),
        QStringLiteral("tavo://friends"));
}

// The channel between launches: a client in another thread, the server on this one.
class LinkChannelTest : public testing::Test
{
protected:
    std::future<bool> send(const QString &text)
    {
        // Path and text are copied into the thread's function, so it does not touch the fixture.
        // The returned future waits for the thread when destroyed, so a test that stops early
        // still ends it.
        return std::async(std::launch::async,
            [path = path, text] { return app::forwardLink(path, text, tavo_test::waitTimeoutMs); });
    }
    // qWaitFor() keeps handling events, which lets the server on this thread reply. Calling get()
    // straight away would block that loop and leave the client waiting until its timeout.
    bool finished(std::future<bool> &reply)
    {
        return QTest::qWaitFor(
            [&] {
                return reply.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
            },
            tavo_test::waitTimeoutMs);
    }

    QTemporaryDir dir;
    // Must be declared after dir, whose path it is built from. Each test gets its own folder, so
    // sockets do not clash.
    QString path = dir.filePath(QStringLiteral("links"));
};

TEST_F(LinkChannelTest, ForwardsTheLinkAndConfirms)
{
    app::LinkServer server;
    ASSERT_TRUE(server.listen(path));
    // The spy is connected before the client starts, so the signal cannot be missed.
    QSignalSpy received(&server, &app::LinkServer::activationRequested);
    auto reply = send(QStringLiteral("tavo://daily/hard"));
    ASSERT_TRUE(finished(reply));
    EXPECT_TRUE(reply.get());
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received[0][0].toString(), QStringLiteral("tavo://daily/hard"));

    // A launch without a link only brings the window forward.
    auto plain = send(QString());
    ASSERT_TRUE(finished(plain));
    EXPECT_TRUE(plain.get());
    // The spy still holds the first launch's signal, so this one is at index 1.
    EXPECT_EQ(received[1][0].toString(), QString());
}

TEST_F(LinkChannelTest, NobodyListeningAndStaleSocketFile)
{
    // Called directly on this thread, since no server here needs the event loop; the attempt is
    // given 300 ms.
    EXPECT_FALSE(app::forwardLink(path, QStringLiteral("tavo://streak"), 300));
    // An ordinary file takes the place of a socket whose owner is gone. Closing it leaves it on
    // disk, and listen() must still succeed at that path.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    app::LinkServer server;
    EXPECT_TRUE(server.listen(path));
}

TEST_F(LinkChannelTest, ALaterServerLeavesARunningOnesSocket)
{
    app::LinkServer running;
    ASSERT_TRUE(running.listen(path));
    app::LinkServer later;
    // Being refused is half the check. The link sent next must still reach the first server, which
    // shows that the failed attempt left its socket in place.
    EXPECT_FALSE(later.listen(path));

    QSignalSpy received(&running, &app::LinkServer::activationRequested);
    auto reply = send(QStringLiteral("tavo://streak"));
    ASSERT_TRUE(finished(reply));
    EXPECT_TRUE(reply.get());
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received[0][0].toString(), QStringLiteral("tavo://streak"));
}

} // namespace
