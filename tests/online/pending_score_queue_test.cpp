#include "online/pending_score_queue.h"

#include "account_fixture.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace online;
using namespace accounttest;

namespace {

const QString solvedGrid = QStringLiteral(
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179");

const core::Day today(2026, 3, 10);

ScoreSubmission score(const char *date, const char *difficulty = "easy", qint64 hints = 0,
    qint64 seconds = 100, qint64 mistakes = 0)
{
    return { QString::fromLatin1(date), QString::fromLatin1(difficulty), seconds, mistakes, hints,
        solvedGrid, QString::fromLatin1(date) };
}

ScoreSubmission withGrid(ScoreSubmission submission)
{
    submission.grid = QString(81, QLatin1Char('1'));
    submission.solvedOn = QStringLiteral("2026-03-10");
    return submission;
}

QStringList dates(const QList<ScoreSubmission> &items)
{
    QStringList list;
    for (const ScoreSubmission &item : items)
        list.append(item.date + QLatin1Char('/') + item.difficulty);
    return list;
}

class QueueTest : public AccountTest
{
protected:
    QueueTest() { service.setToday(QDate(2026, 3, 10)); }

    QString fileName() const { return path(QStringLiteral("online/pending-scores.json")); }
    QByteArray fileBytes() const
    {
        QFile file(fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file is deleted, so whether an operation wrote shows in whether it is back.
    bool wroteDuring(const std::function<void()> &operation)
    {
        QFile::remove(fileName());
        operation();
        return QFile::exists(fileName());
    }
    // Puts bytes in the file's place, as a player or another program might.
    void writeBytes(const QByteArray &bytes) const
    {
        QDir().mkpath(path(QStringLiteral("online")));
        QFile file(fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Writes the file as the program would, whatever the entries.
    void writeFile(const QList<ScoreSubmission> &entries) const
    {
        core::JSONStore<QList<ScoreSubmission>>(
            QStringLiteral("online"), QStringLiteral("pending-scores"), dir.path())
            .save(entries);
    }
    qsizetype scorePosts() const
    {
        return std::count_if(service.requests().begin(), service.requests().end(),
            [](const fake::RecordedRequest &r) { return r.path == u"scores"; });
    }
    // The scores posted, as "date/difficulty", in the order they arrived.
    QStringList postedScores() const
    {
        QStringList posted;
        for (const fake::RecordedRequest &request : service.requests()) {
            const QJsonObject body = request.json().toObject();
            if (request.path == u"scores")
                posted.append(body.value(u"date").toString() + QLatin1Char('/')
                    + body.value(u"difficulty").toString());
        }
        return posted;
    }

    PendingScoreQueue queue { dir.path() };
};

TEST_F(QueueTest, StartsFromTheFileAndKeepsItAcrossARestart)
{
    EXPECT_TRUE(queue.items().isEmpty());
    EXPECT_FALSE(QFile::exists(fileName())) << "loading writes nothing";
    queue.enqueue(score("2026-03-09"));
    queue.enqueue(score("2026-03-10", "hard"));
    EXPECT_EQ(PendingScoreQueue(dir.path()).items(), queue.items());

    queue.remove(QStringLiteral("2026-03-09"), QStringLiteral("easy"));
    queue.remove(QStringLiteral("2026-03-10"), QStringLiteral("hard"));
    EXPECT_EQ(fileBytes(), "[]") << "the last removal leaves an empty list, not a missing file";
}

TEST_F(QueueTest, AnUndecodableFileIsMovedAsideAndGivesAnEmptyQueue)
{
    writeBytes(R"([{"date":"2026-03-09"}])");

    EXPECT_TRUE(PendingScoreQueue(dir.path()).items().isEmpty());
    EXPECT_FALSE(QFile::exists(fileName()));
    EXPECT_EQ(QDir(path(QStringLiteral("online"))).entryList(QDir::Files).size(), 1);
}

// The raw text of one score as the file holds it, with the difficulty as given.
QByteArray entryText(const char *difficulty, const char *date = "2026-03-10")
{
    return QByteArray(R"({"date":")") + date + R"(","difficulty":")" + difficulty + R"(","grid":")"
        + solvedGrid.toLatin1() + R"(","hints":0,"mistakes":0,"seconds":100,"solvedOn":")" + date
        + R"("})";
}

// A list of the entries, padded with spaces after the list to size bytes when size is given.
QByteArray listText(const QList<QByteArray> &entries, qint64 size = 0)
{
    QByteArray text = '[' + entries.join(',') + ']';
    if (size > text.size())
        text.append(QByteArray(size - text.size(), ' '));
    return text;
}

struct FileCase
{
    const char *name;
    QByteArray bytes;
    qsizetype read; // entries the queue holds after loading
    bool movedAside;
};

void PrintTo(const FileCase &row, std::ostream *out)
{
    *out << row.name;
}

class QueueFile : public QueueTest, public ::testing::WithParamInterface<FileCase>
{
protected:
    // The dated copies beside the file, by their content.
    QList<QByteArray> setAsideCopies() const
    {
        const QDir folder(path(QStringLiteral("online")));
        QList<QByteArray> copies;
        for (const QString &name :
            folder.entryList({ QStringLiteral("pending-scores.unreadable-*.json") }, QDir::Files)) {
            QFile file(folder.filePath(name));
            copies.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return copies;
    }
};

// A good file is read and stays as it is. A damaged or planted one (a difficulty the game does not
// have, or more bytes than the queue ever writes) gives an empty queue and is moved aside whole
// under a dated name, so the next launch finds nothing to read again.
TEST_P(QueueFile, AGoodFileIsReadAsItIsADamagedOneIsSetAside)
{
    const FileCase &row = GetParam();
    writeBytes(row.bytes);

    EXPECT_EQ(PendingScoreQueue(dir.path()).items().size(), row.read);
    const QList<QByteArray> copies = setAsideCopies();
    ASSERT_EQ(copies.size(), row.movedAside ? 1 : 0);
    EXPECT_TRUE(copies.isEmpty() || copies.first() == row.bytes)
        << "the dated copy holds the file whole";
    EXPECT_EQ(QFile::exists(fileName()), !row.movedAside);
    EXPECT_TRUE(row.movedAside || fileBytes() == row.bytes) << "the file stays as it was";
}

const QByteArray good = entryText("easy");
constexpr qint64 limit = PendingScoreQueue::maxFileBytes;

INSTANTIATE_TEST_SUITE_P(Queue, QueueFile,
    ::testing::Values(FileCase { "AllThreeDifficulties",
                          listText({ good, entryText("medium"), entryText("hard") }), 3, false },
        FileCase { "UnknownDifficulty", listText({ good, entryText("easy0"), entryText("hard") }),
            0, true },
        FileCase { "CapitalisedDifficulty", listText({ entryText("Easy") }), 0, true },
        FileCase { "AtTheSizeLimit", listText({ good }, limit), 1, false },
        FileCase { "OneByteOverTheSizeLimit", listText({ good }, limit + 1), 0, true }),
    [](const auto &info) { return std::string(info.param.name); });

// The largest list the queue can be made to write (see maxFileBytes) fits the limit: three
// dailies a day for 30 years, every count at 19 digits. The file of many days is the file of one
// day with its entries repeated, each with its comma. (A file at the limit is read: above.)
TEST_F(QueueTest, TheLargestListTheQueueWritesFitsTheLimit)
{
    const qint64 widest = 9'223'372'036'854'774'784; // the largest count a JSON number keeps
    QList<ScoreSubmission> oneDay;
    for (const char *difficulty : { "easy", "medium", "hard" })
        oneDay.append({ QStringLiteral("2056-12-31"), QString::fromLatin1(difficulty), widest,
            widest, widest, solvedGrid, QStringLiteral("2056-12-31") });
    writeFile(oneDay);
    ASSERT_EQ(PendingScoreQueue(dir.path()).items(), oneDay);

    const qint64 days = 30 * 365 + 8;
    EXPECT_LE(days * (QFileInfo(fileName()).size() - 1) + 1, PendingScoreQueue::maxFileBytes);
}

// A file planted with scores of difficulties the game does not have: nothing of it is sent.
TEST_F(QueueTest, APlantedFileSendsNothing)
{
    signInAnn();
    QList<QByteArray> planted { entryText("easy") };
    for (int i = 0; i < 20; ++i)
        planted.append(entryText(QByteArray("easy" + QByteArray::number(i)).constData()));
    writeBytes(listText(planted));

    PendingScoreQueue loaded(dir.path());
    EXPECT_EQ(fake::await(loaded.flush(*account, today)), 0);
    EXPECT_EQ(scorePosts(), 0);
    EXPECT_TRUE(loaded.items().isEmpty());
}

// A damaged file (written by hand, or by an older copy of the program) with entries repeated:
// the queue reads it by its own rule, the better entry of each date and difficulty in the place
// of the first, and leaves the file as it is.
TEST_F(QueueTest, RepeatsInTheFileAreReadAsOneEntryPerDateAndDifficulty)
{
    const ScoreSubmission better = score("2026-03-09", "easy", 0, 500, 9);
    const ScoreSubmission tiedFirst = score("2026-03-10", "easy", 1, 100, 2);
    const QList<ScoreSubmission> written { score("2026-03-09", "easy", 1, 100, 2), tiedFirst,
        better, score("2026-03-09", "easy", 2, 10, 0), // worse, after the better one
        withGrid(tiedFirst), // a full tie: the first stays whatever its grid
        score("2026-03-09", "hard"), score("2026-03-09", "easy", 0, 500, 10) };
    writeFile(written);
    const QByteArray before = fileBytes();

    const PendingScoreQueue loaded(dir.path());
    EXPECT_EQ(loaded.items(), (QList<ScoreSubmission> { better, tiedFirst, written[5] }));
    EXPECT_EQ(fileBytes(), before) << "reading writes nothing";
}

// A thousand copies of one score (one of them the best), and a few of a second key: a sync
// costs one request per date and difficulty and sends the better score.
TEST_F(QueueTest, ASyncOverAFileWithRepeatsSendsOneRequestPerDateAndDifficulty)
{
    signInAnn();
    QList<ScoreSubmission> written;
    for (int i = 0; i < 1'000; ++i)
        written.append(score("2026-03-10", "easy", 0, i == 700 ? 90 : 300));
    for (int i = 0; i < 3; ++i)
        written.insert(100 * i, score("2026-03-09", "hard", 0, 400 - i));
    writeFile(written);

    PendingScoreQueue loaded(dir.path());
    EXPECT_EQ(fake::await(loaded.flush(*account, today)), 2);
    EXPECT_EQ(scorePosts(), 2);
    QStringList sent;
    for (const fake::FakeService::Score &kept : service.scores())
        sent << kept.date + QLatin1Char('/') + QString::number(kept.seconds);
    sent.sort();
    EXPECT_EQ(
        sent, (QStringList { QStringLiteral("2026-03-09/398"), QStringLiteral("2026-03-10/90") }));
    EXPECT_TRUE(loaded.items().isEmpty());
    EXPECT_TRUE(PendingScoreQueue(dir.path()).items().isEmpty());
}

struct EnqueueCase
{
    const char *name;
    ScoreSubmission next;
    QStringList expected; // date/difficulty of each entry, in order
    bool replaces; // the queued entry takes next's place
    bool writes;
};

void PrintTo(const EnqueueCase &row, std::ostream *out)
{
    *out << row.name;
}

class Enqueue : public QueueTest, public ::testing::WithParamInterface<EnqueueCase>
{
};

// Queued first: 2026-03-09 easy with 1 hint, 100 seconds, 2 mistakes; then 2026-03-10 easy.
TEST_P(Enqueue, KeepsTheBetterOfOneDateAndDifficulty)
{
    const EnqueueCase &row = GetParam();
    const ScoreSubmission first = score("2026-03-09", "easy", 1, 100, 2);
    queue.enqueue(first);
    queue.enqueue(score("2026-03-10"));

    EXPECT_EQ(wroteDuring([&] { queue.enqueue(row.next); }), row.writes);
    EXPECT_EQ(dates(queue.items()), row.expected);
    EXPECT_EQ(queue.items().constFirst(), row.replaces ? row.next : first);
}

const QStringList keptTwo { QStringLiteral("2026-03-09/easy"), QStringLiteral("2026-03-10/easy") };

INSTANTIATE_TEST_SUITE_P(Queue, Enqueue,
    ::testing::Values(EnqueueCase { "FewerHintsMoreSeconds", score("2026-03-09", "easy", 0, 500, 9),
                          keptTwo, true, true },
        EnqueueCase {
            "MoreHintsFewerSeconds", score("2026-03-09", "easy", 2, 10, 0), keptTwo, false, false },
        EnqueueCase { "SameHintsFewerSecondsMoreMistakes", score("2026-03-09", "easy", 1, 99, 9),
            keptTwo, true, true },
        EnqueueCase { "SameHintsAndSecondsFewerMistakes", score("2026-03-09", "easy", 1, 100, 1),
            keptTwo, true, true },
        EnqueueCase { "FullTieKeepsTheFirstWhateverTheGrid",
            withGrid(score("2026-03-09", "easy", 1, 100, 2)), keptTwo, false, false },
        EnqueueCase { "OtherDifficultyIsAppended", score("2026-03-09", "hard", 5, 900, 9),
            keptTwo + QStringList { QStringLiteral("2026-03-09/hard") }, false, true },
        EnqueueCase { "OtherDateIsAppended", score("2026-03-08", "easy", 5, 900, 9),
            keptTwo + QStringList { QStringLiteral("2026-03-08/easy") }, false, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QueueTest, RemoveDropsOnlyThatKeyAndWritesOnlyWhenSomethingWent)
{
    queue.enqueue(score("2026-03-08"));
    queue.enqueue(score("2026-03-09"));
    queue.enqueue(score("2026-03-09", "hard"));

    EXPECT_FALSE(
        wroteDuring([&] { queue.remove(QStringLiteral("2026-03-09"), QStringLiteral("medium")); }));
    EXPECT_FALSE(wroteDuring([&] {
        queue.remove(QStringLiteral("2026-3-9"), QStringLiteral("easy"));
    })) << "dates compare as exact texts";
    EXPECT_TRUE(
        wroteDuring([&] { queue.remove(QStringLiteral("2026-03-09"), QStringLiteral("easy")); }));
    EXPECT_EQ(dates(queue.items()),
        (QStringList { QStringLiteral("2026-03-08/easy"), QStringLiteral("2026-03-09/hard") }));
}

TEST_F(QueueTest, PruneKeepsTwoDaysBackAndLaterDaysAndDropsWhatIsNoDay)
{
    for (const char *date : { "2026-03-12", "2026-03-07", "2026-03-08", "someday", "2026-03-10" })
        queue.enqueue(score(date));

    EXPECT_TRUE(wroteDuring([&] { queue.prune(today, 2); }));
    EXPECT_EQ(dates(queue.items()),
        (QStringList { QStringLiteral("2026-03-12/easy"), QStringLiteral("2026-03-08/easy"),
            QStringLiteral("2026-03-10/easy") }));
    EXPECT_FALSE(wroteDuring([&] { queue.prune(today, 2); }));
}

TEST_F(QueueTest, FlushWhileSignedOutOnlyPrunes)
{
    queue.enqueue(score("2026-03-01"));
    queue.enqueue(score("2026-03-10"));

    int accepted = -1;
    EXPECT_TRUE(wroteDuring([&] { accepted = fake::await(queue.flush(*account, today)); }));
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(dates(queue.items()), QStringList { QStringLiteral("2026-03-10/easy") });
}

TEST_F(QueueTest, FlushSendsEachEntryOnceAndWritesOnlyAtTheEnd)
{
    signInAnn();
    queue.enqueue(score("2026-03-09")); // accepted
    queue.enqueue(score("2026-03-11")); // a day the service has not reached: "future_date"
    queue.enqueue(score("2026-03-10", "hard")); // the connection drops: offline
    const QByteArray before = fileBytes();
    service.inject(fake::Fault::pass().on("POST", QStringLiteral("scores")));
    service.inject(fake::Fault::hold().on("POST", QStringLiteral("scores")));
    service.inject(fake::Fault::drop().on("POST", QStringLiteral("scores")).times(3));

    QCoro::Task<int> flush = queue.flush(*account, today);
    ASSERT_EVENTUALLY(scorePosts() == 2);
    EXPECT_EQ(fileBytes(), before) << "nothing is written while the flush runs";
    service.server().releaseHeld();

    EXPECT_EQ(fake::await(std::move(flush)), 1);
    EXPECT_EQ(dates(queue.items()), QStringList { QStringLiteral("2026-03-10/hard") });
    EXPECT_EQ(PendingScoreQueue(dir.path()).items(), queue.items());
    EXPECT_EQ(service.scores().size(), 1);
}

struct RefusalCase
{
    const char *name;
    fake::Fault fault;
    bool drops;
};

void PrintTo(const RefusalCase &row, std::ostream *out)
{
    *out << row.name;
}

class FlushRefusal : public QueueTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(FlushRefusal, DropsAnEntryOnlyForAPermanentRefusalOfTheService)
{
    signInAnn();
    queue.enqueue(score("2026-03-10"));
    service.inject(GetParam().fault.on("POST", QStringLiteral("scores")));

    EXPECT_TRUE(wroteDuring([&] { EXPECT_EQ(fake::await(queue.flush(*account, today)), 0); }));
    EXPECT_EQ(queue.items().isEmpty(), GetParam().drops);
}

fake::Fault refusal(int status, const char *code)
{
    return fake::Fault::error(status, QString::fromLatin1(code), QStringLiteral("No."));
}

INSTANTIATE_TEST_SUITE_P(Queue, FlushRefusal,
    ::testing::Values(RefusalCase { "InvalidSolution", refusal(422, "invalid_solution"), true },
        RefusalCase { "ImplausibleTime", refusal(422, "implausible_time"), true },
        RefusalCase { "BadRequest", refusal(400, "bad_request"), true },
        RefusalCase { "FutureDate", refusal(400, "future_date"), true },
        RefusalCase { "Unauthorized", refusal(401, "unauthorized"), false },
        RefusalCase { "RateLimited", refusal(429, "rate_limited"), false },
        RefusalCase { "StatusWithoutErrorBody", fake::Fault::respond({ 400, "", "", {} }), false },
        RefusalCase { "Offline", fake::Fault::drop().times(3), false },
        RefusalCase { "AnswerThatDoesNotDecode", fake::Fault::malformed(), false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QueueTest, ARequestTheClientCouldNotFormKeepsItsEntry)
{
    signInAnn();
    // http to a host that is not loopback is refused before anything is sent.
    const auto unusable = makeAccount(QUrl(QStringLiteral("http://example.com/v1")));
    ASSERT_TRUE(unusable->isSignedIn());
    queue.enqueue(score("2026-03-10"));

    EXPECT_EQ(fake::await(queue.flush(*unusable, today)), 0);
    EXPECT_EQ(queue.items().size(), 1) << "a made-up \"bad_request\" has status 0";
}

TEST_F(QueueTest, EntriesEnqueuedOrReplacedDuringAFlushSurviveIt)
{
    signInAnn();
    queue.enqueue(score("2026-03-09", "easy", 3));
    service.inject(fake::Fault::hold().on("POST", QStringLiteral("scores")));

    QCoro::Task<int> flush = queue.flush(*account, today);
    ASSERT_EVENTUALLY(scorePosts() == 1);
    const ScoreSubmission better = score("2026-03-09", "easy", 0);
    queue.enqueue(better);
    queue.enqueue(score("2026-03-10", "medium"));
    service.server().releaseHeld();

    EXPECT_EQ(fake::await(std::move(flush)), 1);
    EXPECT_EQ(dates(queue.items()),
        (QStringList { QStringLiteral("2026-03-09/easy"), QStringLiteral("2026-03-10/medium") }));
    EXPECT_EQ(queue.items().constFirst(), better);
    EXPECT_EQ(PendingScoreQueue(dir.path()).items(), queue.items());
}

TEST_F(QueueTest, FlushesAndSubmissionsTakeTurns)
{
    signInAnn();
    queue.enqueue(score("2026-03-09"));
    queue.enqueue(score("2026-03-10"));
    service.inject(fake::Fault::hold().on("POST", QStringLiteral("scores")));

    QCoro::Task<int> first = queue.flush(*account, today);
    ASSERT_EVENTUALLY(scorePosts() == 1);
    QCoro::Task<int> second = queue.flush(*account, today);
    QCoro::Task<ScoreResult> submitted = account->submit(score("2026-03-10", "hard"));
    service.server().releaseHeld();

    EXPECT_EQ(fake::await(std::move(first)), 2);
    EXPECT_EQ(fake::await(std::move(second)), 0);
    EXPECT_TRUE(fake::await(std::move(submitted)).ranked);
    // Asked for while the first entry's answer was held, the others would have overtaken the
    // running flush's second entry; a second flush that did not wait sends both entries again.
    EXPECT_EQ(postedScores(),
        (QStringList { QStringLiteral("2026-03-09/easy"), QStringLiteral("2026-03-10/easy"),
            QStringLiteral("2026-03-10/hard") }))
        << "the others wait for the running flush, and no score is sent twice";
    EXPECT_TRUE(queue.items().isEmpty());
}

} // namespace
