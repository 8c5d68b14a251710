/*
 * Follows finished games from the local store through its queue of pending scores to a fake
 * service, and checks what the service received. The fixture wires a token store, an account and a
 * store to that service, all agreeing that the day is 2026-01-15. A test usually signs in,
 * finishes a game, submits or synchronises, and then compares the queue, the recorded requests and
 * the sync revision. The order matters: a submission needs the record that finishing returns, and
 * sending needs a signed-in account. A separate parametrised suite checks which solves become a
 * submission at all, without any service.
 */
#include "store_fixture.h"

#include "await.h"
#include "fake_service.h"
#include "reply_timers.h"

#include "online/account.h"
#include "online/token_store.h"

#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>

using namespace storetest;
using online::ScoreSubmission;

namespace {

class StoreOnlineTest : public StoreTest
{
protected:
    void SetUp() override
    {
        service.setToday(QDate(2026, 1, 15));
        // Low enough that the 300-second solves used here are accepted; the refusal test raises it
        // above them.
        service.setMinimumSeconds(10);
        // No test here waits for silence: a held answer waits as long as the test holds it.
        account = std::make_unique<online::Account>(tokens, service.baseUrl(),
            std::make_shared<QSettings>(
                dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat),
            timers.limits());
        store = makeStore();
    }

    // Signing in takes two steps: the token has to be in the shared token store before the
    // refresh, which is what makes the account count as signed in. A failed ASSERT returns from
    // this helper only, and it compiles only because the helper returns void.
    void signIn()
    {
        tokens->write(service.addUser(QStringLiteral("ann")));
        fake::await(account->refresh());
        ASSERT_TRUE(account->isSignedIn());
    }

    // Finishes a solved daily of the day and submits it.
    std::optional<online::ScoreResult> finishAndSubmit(const core::Day &daily, double seconds)
    {
        const SavedGame game = solvedGameOf(dailyOf(daily), Difficulty::easy, seconds);
        // The submission needs the record made here, so finishing has to come first.
        const game::FinishResult result
            = store->finish(game, core::BoardStyle::clean, core::Appearance::light);
        return fake::await(store->submitOnline(game, result.record, *account));
    }

    // Counts exact matches of method and path; each comparison adds 0 or 1. Paths are written
    // without a leading slash, as in "me/stats".
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int count = 0;
        for (const fake::RecordedRequest &request : service.requests())
            count += request.method == method && request.path == path;
        return count;
    }

    // Shows the queue in its own order as "date/difficulty", for example "2026-01-15/easy".
    QStringList queuedDates() const
    {
        QStringList dates;
        for (const ScoreSubmission &score : store->pendingScores().items())
            dates.append(score.date + QLatin1Char('/') + score.difficulty);
        return dates;
    }

    // Builds a submission by hand, so a test can fill the queue with past days without finishing a
    // game. The day solved equals the daily's date, as it does for submissions the store makes
    // itself.
    static ScoreSubmission score(const QString &date, const QString &difficulty)
    {
        ScoreSubmission submission;
        submission.date = date;
        submission.difficulty = difficulty;
        submission.seconds = 300;
        submission.grid
            = QString::fromStdString(engine::Board::string(engine::Generator::baseGrid()));
        submission.solvedOn = date;
        return submission;
    }

    // Members are destroyed in reverse order: the store goes first, then the account, and only
    // then the timers, tokens and service that the account was built with. Keep the service at the
    // top.
    fake::FakeService service;
    // Shared with the account, so a token written here by signIn() is the one the account finds.
    std::shared_ptr<online::MemoryTokenStore> tokens = std::make_shared<online::MemoryTokenStore>();
    fake::ReplyTimers timers;
    std::unique_ptr<online::Account> account;
    std::unique_ptr<game::SudokuStore> store;
};

// Without a sign-in the score is kept for later: no result, no request and no new revision. The
// explicit sync at the end likewise accepts nothing.
TEST_F(StoreOnlineTest, signedOutOnlyQueues)
{
    QSignalSpy revisions(store.get(), &game::SudokuStore::syncRevisionChanged);
    EXPECT_FALSE(finishAndSubmit(today, 300));
    EXPECT_EQ(queuedDates(), QStringList { QStringLiteral("2026-01-15/easy") });
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_EQ(fake::await(store->syncOnline(*account)), 0);
}

TEST_F(StoreOnlineTest, acceptedScoreLeavesTheQueueWithItsRank)
{
    // One submission makes two requests, the score and then the player's statistics, yet raises
    // the revision only once.
    signIn();
    const std::optional<online::ScoreResult> result = finishAndSubmit(today, 299.6);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->rank, 1);
    EXPECT_TRUE(store->pendingScores().items().isEmpty());
    ASSERT_EQ(service.scores().size(), 1);
    // The 299.6 seconds go out as 300, not cut to 299. The best times in remoteStats() are cut
    // instead, as the last test here shows.
    EXPECT_EQ(service.scores()[0].seconds, 300);
    EXPECT_EQ(requestsTo("POST", QStringLiteral("scores")), 1);
    EXPECT_EQ(requestsTo("PUT", QStringLiteral("me/stats")), 1);
    EXPECT_EQ(store->syncRevision(), 1);
    EXPECT_EQ(account->profile()->stats->solved, 1);
}

TEST_F(StoreOnlineTest, finalRefusalLeavesTheQueue)
{
    signIn();
    // A solve of 300 seconds is now below the minimum. Sending it again could not help, so the
    // score leaves the queue after a single POST, and the revision still rises.
    service.setMinimumSeconds(1000);
    EXPECT_FALSE(finishAndSubmit(today, 300));
    EXPECT_TRUE(store->pendingScores().items().isEmpty());
    EXPECT_EQ(requestsTo("POST", QStringLiteral("scores")), 1);
    EXPECT_EQ(store->syncRevision(), 1);
}

TEST_F(StoreOnlineTest, offlineScoreStaysQueuedAndGoesAtTheNextSync)
{
    signIn();
    // The count is generous so that a repeated attempt within the submission fails as well. Only
    // the score request is affected.
    service.inject(fake::Fault::drop().on("POST", QStringLiteral("scores")).times(100));
    EXPECT_FALSE(finishAndSubmit(today, 300));
    EXPECT_EQ(queuedDates(), QStringList { QStringLiteral("2026-01-15/easy") });
    EXPECT_EQ(store->syncRevision(), 1); // raised whatever happened

    service.server().clearFaults();
    // The sync returns the number of scores the service accepted, here the one left over from the
    // failed submission.
    EXPECT_EQ(fake::await(store->syncOnline(*account)), 1);
    EXPECT_TRUE(store->pendingScores().items().isEmpty());
    EXPECT_EQ(service.scores().size(), 1);
}

TEST_F(StoreOnlineTest, scoresOlderThanTwoDaysAreDroppedUnsent)
{
    // Seen from the 15th, the 12th is three days back and is dropped, while the 13th is exactly
    // two days back and is still sent. The sync therefore reports 1 although the queue held 2.
    store->pendingScores().enqueue(score(QStringLiteral("2026-01-12"), QStringLiteral("easy")));
    store->pendingScores().enqueue(score(QStringLiteral("2026-01-13"), QStringLiteral("hard")));
    signIn();
    EXPECT_EQ(fake::await(store->syncOnline(*account)), 1);
    EXPECT_TRUE(store->pendingScores().items().isEmpty());
    ASSERT_EQ(service.scores().size(), 1);
    EXPECT_EQ(service.scores()[0].date, QStringLiteral("2026-01-13"));
}

TEST_F(StoreOnlineTest, noStatsPushWhenOnlyTheServiceHasSolves)
{
    signIn();
    QJsonObject profile = service.profile(QStringLiteral("ann"));
    profile.insert(QStringLiteral("stats"),
        QJsonObject { { QStringLiteral("solved"), 40 }, { QStringLiteral("streak"), 0 },
            { QStringLiteral("longestStreak"), 9 }, { QStringLiteral("best"), QJsonObject() },
            { QStringLiteral("trophies"), 5 }, { QStringLiteral("stickers"), 8 } });
    service.setProfile(QStringLiteral("ann"), profile);
    // The account must read the planted statistics first. This store has no solves, so a push
    // would set its 0 against the 40 on the service; the sync has to leave them alone and the
    // revision at 0.
    fake::await(account->refresh());

    EXPECT_EQ(fake::await(store->syncOnline(*account)), 0);
    EXPECT_EQ(requestsTo("PUT", QStringLiteral("me/stats")), 0);
    EXPECT_EQ(store->syncRevision(), 0);
}

// Two synchronisations and a submission started together send every score exactly once.
TEST_F(StoreOnlineTest, overlappingOperationsSendEachScoreOnce)
{
    store->pendingScores().enqueue(score(QStringLiteral("2026-01-14"), QStringLiteral("medium")));
    store->pendingScores().enqueue(score(QStringLiteral("2026-01-15"), QStringLiteral("hard")));
    signIn();
    // The easy score joins the queued medium and hard ones, which gives the three POST requests
    // expected below.
    const SavedGame game = solvedGameOf(dailyOf(today), Difficulty::easy, 300);
    const SolveRecord record
        = store->finish(game, core::BoardStyle::clean, core::Appearance::light).record;

    // The second sync's flush would otherwise take the easy score queued by the submission
    // while that waits its turn to send it.
    auto first = store->syncOnline(*account);
    // Nothing is awaited until all three operations have started; awaiting one earlier would
    // remove the overlap under test.
    auto second = store->syncOnline(*account);
    auto submit = store->submitOnline(game, record, *account);
    const int accepted = fake::await(std::move(first)) + fake::await(std::move(second));
    const std::optional<online::ScoreResult> result = fake::await(std::move(submit));

    EXPECT_EQ(requestsTo("POST", QStringLiteral("scores")), 3);
    EXPECT_EQ(service.scores().size(), 3);
    EXPECT_TRUE(store->pendingScores().items().isEmpty());
    // The second sync, running first, sends the easy score too; the submission then finds it
    // gone and reports no rank.
    EXPECT_EQ(accepted, 3);
    EXPECT_FALSE(result);
}

struct SubmissionCase
{
    const char *name;
    std::optional<core::Day> daily; // absent: a practice game
    core::Day solvedOn;
    bool submitted;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Failures then show the row's name instead of raw bytes.
void PrintTo(const SubmissionCase &row, std::ostream *out)
{
    *out << row.name;
}

class ScoreSubmissionRule : public StoreTest, public ::testing::WithParamInterface<SubmissionCase>
{
};

TEST_P(ScoreSubmissionRule, onlyDailiesOnTheirOwnDayFrom2026)
{
    const SubmissionCase &row = GetParam();
    const PuzzleKind kind = row.daily ? dailyOf(*row.daily) : PuzzleKind::practice(1);
    SavedGame game = solvedGameOf(kind, Difficulty::medium, 321);
    // Mistakes and hints get different values, 2 and 1, so that swapping them on the way to the
    // submission would show.
    game.mistakes = 2;
    game.hintsUsed = 1;
    SolveRecord record = solve(kind, Difficulty::medium, 321, 1, 2, row.solvedOn);
    const std::optional<ScoreSubmission> submission = makeStore()->scoreSubmission(game, record);
    ASSERT_EQ(submission.has_value(), row.submitted);
    // Rows that expect no submission end here, so the daily, absent for practice, is read only
    // where a submission exists.
    if (!submission)
        return;
    EXPECT_EQ(submission->date, row.daily->text());
    EXPECT_EQ(submission->solvedOn, row.daily->text());
    EXPECT_EQ(submission->difficulty, QStringLiteral("medium"));
    EXPECT_EQ(submission->seconds, 321);
    EXPECT_EQ(submission->mistakes, 2);
    EXPECT_EQ(submission->hints, 1);
    EXPECT_EQ(submission->grid,
        QString::fromStdString(engine::Board::string(engine::Generator::baseGrid())));
}

// Each refused row breaks one condition: "before2026" was solved on its own day but in 2025,
// "dayLate" is the daily of the 14th solved on the 15th, and "practice" has no day. The two-day
// allowance of the queue concerns sending late, not solving late.
INSTANTIATE_TEST_SUITE_P(Store, ScoreSubmissionRule,
    ::testing::Values(SubmissionCase { "ownDay", today, today, true },
        SubmissionCase { "firstDay", core::Day(2026, 1, 1), core::Day(2026, 1, 1), true },
        SubmissionCase { "before2026", core::Day(2025, 12, 31), core::Day(2025, 12, 31), false },
        SubmissionCase { "dayLate", core::Day(2026, 1, 14), today, false },
        SubmissionCase { "practice", std::nullopt, today, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreOnlineTest, remoteStatsFromRecordsTrophiesAndStickers)
{
    writeRecords({ solve(dailyOf(today.adding(-1, {})), Difficulty::easy, 250.7),
        solve(dailyOf(today), Difficulty::hard, 900, 1) });
    writeRaw(QStringLiteral("meta"), R"({"nextPractice":{},"trophies":{"first":0,"easy":0}})");
    // SetUp() made its store before these files existed, so a new one has to load them.
    store = makeStore();
    const online::RemoteProfile::Stats stats = store->remoteStats();
    EXPECT_EQ(stats.solved, 2);
    EXPECT_EQ(stats.streak, 2);
    EXPECT_EQ(stats.longestStreak, 2);
    // The easy time of 250.7 is cut to 250. The hard solve used a hint and so gives no best time,
    // though it still counts as solved and extends the streak to two days.
    EXPECT_EQ(stats.best, (online::RemoteProfile::Stats::Best { 250, std::nullopt, std::nullopt }));
    EXPECT_EQ(stats.trophies, 2);
    EXPECT_EQ(stats.stickers, store->profile().stickers().size());
}

} // namespace
