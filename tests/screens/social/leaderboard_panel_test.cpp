/*
 * Drives the leaderboard panel against a fake service and checks what it requests, what it shows
 * and which answers it accepts. A typical test signs ann in, fills boards or injects a fault,
 * shows the panel, waits for settled() and then reads the recorded requests and the board view.
 * Faults go in before the step that starts a load, since showing or refreshing the panel is what
 * sends the request. Overlapping loads are staged with hold faults: one answer is kept back while
 * the panel moves on, then released, and the answerDropped signal tells when the panel has turned
 * it away. A small SOCKS5 proxy makes connections fail before any request reaches the service.
 */
#include "leaderboard_fixture.h"

#include "screens/social/player_sheet.h"
#include "screens/social/social_parts.h"
#include "screens/social/social_view.h"
#include "screens/today/difficulty_picker.h"

#include "online/api_error.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/spinner.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

using core::Day;
using engine::Difficulty;
using social::BoardState;
using social::LeaderboardPanel;
using socialtest::waitFor;

class LeaderboardPanelTest : public socialtest::LeaderboardFixture
{
};

const QString offline
    = QString::fromUtf16(u"You\u2019re offline. Try again when you have a connection.");

TEST_F(LeaderboardPanelTest, AsksForTodaysEasyBoardOfEveryoneWhenFirstShown)
{
    signInAnn();
    boardStore();
    // Built by hand because showPanel() would show it at once, and the time before it is shown is
    // what the next checks are about.
    auto *panel = new LeaderboardPanel(account, *m_store, 0, cache);
    scope.setContent(panel);
    // Runs work the constructor may have queued, so the empty request list covers posted calls as
    // well as direct ones.
    QApplication::processEvents();
    EXPECT_TRUE(service.requests().isEmpty()); // nothing loads before the panel shows
    EXPECT_EQ(panel->boardView()->state(), BoardState::empty);
    show(panel);
    ASSERT_TRUE(settled(panel));
    ASSERT_EQ(service.requests().size(), 1);
    const fake::RecordedRequest &request = service.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, boardPath(m_today, QStringLiteral("easy")));
    EXPECT_EQ(request.queryItem(QStringLiteral("scope")), QStringLiteral("global"));
    EXPECT_EQ(request.queryItem(QStringLiteral("limit")), QStringLiteral("50"));
    EXPECT_EQ(panel->key().text(), QStringLiteral("2026-03-14|easy|false|0|0|0"));
    EXPECT_EQ(panel->title(), QStringLiteral("Today"));

    // The friends board of an earlier hard day.
    panel->stepDay(-1);
    // Day, difficulty and scope change with no wait between them. settled() returns once no load
    // is in flight, and the last request must then carry all three choices.
    panel->setDifficulty(Difficulty::hard);
    panel->scopePicker()->setCurrentIndex(1);
    ASSERT_TRUE(settled(panel));
    const fake::RecordedRequest &last = service.lastRequest();
    EXPECT_EQ(last.path, boardPath(Day(2026, 3, 13), QStringLiteral("hard")));
    EXPECT_EQ(last.queryItem(QStringLiteral("scope")), QStringLiteral("friends"));
    // No scores were added for this day, so the answer has no rows and the text for an empty
    // friends board appears.
    EXPECT_EQ(panel->boardView()->emptyText(),
        QStringLiteral("None of your friends have solved this one yet."));
}

TEST_F(LeaderboardPanelTest, FiftyRowsThenTheOwnRowRankedSeventyThird)
{
    signInAnn();
    // Rank 73 lies past the 50 rows asked for, so ann's entry cannot be among them and has to come
    // as an extra row. fillBoard gives her 60 + 73 * 7 = 571 seconds and 73 % 3 = 1 mistake.
    fillBoard(m_today, QStringLiteral("easy"), 132, { { 73, QStringLiteral("ann") } });
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    const social::LeaderboardBoard *board = panel->boardView();
    ASSERT_EQ(board->state(), BoardState::rows);
    const QList<social::LeaderboardRow *> rows = board->rows();
    ASSERT_EQ(rows.size(), 51);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(rows[i]->entry().rank, i + 1);
        EXPECT_FALSE(rows[i]->isMe());
    }
    // Index 50 is the row after the fifty ranked ones; it holds rank 73, not 51.
    EXPECT_TRUE(rows[50]->isMe());
    EXPECT_EQ(rows[50]->entry().username, QStringLiteral("ann"));
    ASSERT_NE(board->appendedDivider(), nullptr);
    EXPECT_TRUE(board->appendedDivider()->isVisible());
    // The divider has to lie between the fiftieth row and the own row, to show that the ranks do
    // not run on.
    EXPECT_LT(board->appendedDivider()->y(), rows[50]->y());
    EXPECT_GT(board->appendedDivider()->y(), rows[49]->y());
    EXPECT_TRUE(board->rankCard()->isVisible());
    EXPECT_EQ(board->rankLine(), QStringLiteral("#73 of 132"));
    EXPECT_FALSE(board->cleanBadge()->isVisible()); // 73 % 3 mistakes
    EXPECT_FALSE(board->joinPrompt()->isVisible());
    EXPECT_EQ(
        board->caption(), QString::fromUtf16(u"132 players \u00b7 unassisted solves on the day"));
    // The mistakes of each row, in its words.
    EXPECT_EQ(rows[0]->resultLine(), QStringLiteral("1 mistake"));
    // The first three ranks have 1, 2 and 0 mistakes (rank % 3), which covers the singular, the
    // plural and the word for none.
    EXPECT_EQ(rows[1]->resultLine(), QStringLiteral("2 mistakes"));
    EXPECT_EQ(rows[2]->resultLine(), QStringLiteral("clean"));
}

// A board as a hostile service might send it: far more rows than asked for, names that would
// reverse, ring, escape or break their line, and numbers no board has.
QJsonObject hostileEntry(qint64 rank, const QString &name, qint64 seconds, qint64 mistakes)
{
    // Avatar and tint are the same valid values for every entry, so only the four arguments differ
    // from row to row.
    return { { QStringLiteral("rank"), rank }, { QStringLiteral("username"), name },
        { QStringLiteral("avatar"),
            QJsonObject { { QStringLiteral("sticker"), QStringLiteral("pencil") },
                { QStringLiteral("color"), QStringLiteral("ocean") } } },
        { QStringLiteral("tint"), QStringLiteral("ocean") }, { QStringLiteral("seconds"), seconds },
        { QStringLiteral("mistakes"), mistakes } };
}

TEST_F(LeaderboardPanelTest, AHostileBoardKeepsFiftyCleanRowsAndNoAbsurdNumber)
{
    signInAnn();
    QJsonArray entries;
    // The zero character is appended separately because fromUtf16 without a length stops at the
    // first zero. Of the escape sequence only the ESC character is dropped; "[31m" is ordinary
    // text and stays in the shown name.
    entries.append(
        hostileEntry(1, QString::fromUtf16(u"\u202Eyx\u0007\u001B[31m") + QChar(0), 754, 0));
    // CR and LF each become a space, hence the two spaces after "two" in the name expected below;
    // the Unicode line and paragraph separators become one each.
    entries.append(
        hostileEntry(-3, QString::fromUtf16(u"two\r\nlines\u2028and\u2029more"), -1, -1));
    // The nine-digit rank makes this row the one that needs the widest rank column, and the
    // seconds are the largest signed 32-bit value. Its 2 mistakes are an ordinary number and still
    // have to be shown.
    entries.append(hostileEntry(123456789, QStringLiteral("slow"), 2147483647, 2));
    // With the three entries above this makes 5000, far beyond boardRowLimit.
    for (int rank = 4; rank <= 5000; ++rank)
        entries.append(hostileEntry(rank, QStringLiteral("p%1").arg(rank), 60 + rank, rank % 3));
    // The total and the own rank are both negative, so the rank line has a dash in place of each,
    // and the caption has one for the total.
    const QJsonObject board { { QStringLiteral("date"), m_today.text() },
        { QStringLiteral("difficulty"), QStringLiteral("easy") },
        { QStringLiteral("scope"), QStringLiteral("global") }, { QStringLiteral("total"), -7 },
        { QStringLiteral("entries"), entries },
        { QStringLiteral("me"), hostileEntry(-2147483648LL, QStringLiteral("ann"), 90, 0) } };
    service.inject(fake::Fault::respond(fake::Response::json(200, board)));
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));

    // Numbers out of range do not make the whole answer fail: the board is kept, cut to
    // boardRowLimit entries.
    ASSERT_TRUE(panel->board());
    EXPECT_EQ(panel->board()->entries.size(), social::boardRowLimit);
    const social::LeaderboardBoard *view = panel->boardView();
    const QList<social::LeaderboardRow *> rows = view->rows();
    ASSERT_EQ(rows.size(), social::boardRowLimit + 1); // the own row appended
    EXPECT_EQ(rows[0]->shownName(), QStringLiteral("yx[31m"));
    EXPECT_EQ(rows[1]->shownName(), QStringLiteral("two  lines and more"));
    EXPECT_EQ(rows[1]->resultLine(), QString()); // neither "-1 mistakes" nor "clean"
    const QString dash = QString::fromUtf16(u"\u2014");
    EXPECT_EQ(view->rankLine(), QStringLiteral("#") + dash + QStringLiteral(" of ") + dash);
    EXPECT_EQ(view->caption(),
        dash + QString::fromUtf16(u" players \u00b7 unassisted solves on the day"));
    EXPECT_EQ(rows[2]->resultLine(), QStringLiteral("2 mistakes"));
    // Every rank fits the same place, the widest one's.
    const double place = rows[2]->neededRankWidth();
    // Row 2 has the nine-digit rank. The other rows, with shorter ranks or a dash, must take over
    // its width, or the names would not line up.
    EXPECT_GT(place, 28);
    for (const social::LeaderboardRow *row : rows)
        EXPECT_EQ(row->rankWidth(), place);
}

TEST_F(LeaderboardPanelTest, OwnRowAmongTheRowsIsMarkedInPlace)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 1, { { 1, QStringLiteral("ann") } });
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    const social::LeaderboardBoard *board = panel->boardView();
    ASSERT_EQ(board->rows().size(), 1);
    EXPECT_TRUE(board->rows()[0]->isMe());
    // With the own entry already in its place, no row is appended and so there is no divider
    // either.
    EXPECT_EQ(board->appendedDivider(), nullptr);
    EXPECT_EQ(board->rankLine(), QStringLiteral("#1 of 1"));
    // A total of one takes the singular "player".
    EXPECT_EQ(
        board->caption(), QString::fromUtf16(u"1 player \u00b7 unassisted solves on the day"));
}

TEST_F(LeaderboardPanelTest, JoinPromptOnlyOnTodaysBoardWithoutTheOwnEntry)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("medium"), 3);
    // Yesterday's board has rows as well, so the missing prompt there comes from the day and not
    // from an empty board.
    fillBoard(m_today.adding(-1, {}), QStringLiteral("medium"), 3);
    // Has to come before showPanel(), which makes a store without records only if there is none
    // yet. The solve is just in the local store; the service has no score for ann, so the join
    // prompt still shows.
    boardStore({ dailySolve(Difficulty::medium) }); // opens on medium
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    EXPECT_EQ(panel->difficulty(), Difficulty::medium);
    const social::LeaderboardBoard *board = panel->boardView();
    EXPECT_TRUE(board->joinPrompt()->isVisible());
    EXPECT_FALSE(board->rankCard()->isVisible());
    EXPECT_EQ(board->joinText(),
        QString::fromUtf16(u"Solve today\u2019s Medium without hints to join this board."));
    panel->previousButton()->click();
    // A failed load also ends loading but leaves no board, so both are asked for.
    ASSERT_TRUE(waitFor([&] { return !panel->isLoading() && panel->board(); }));
    EXPECT_FALSE(board->joinPrompt()->isVisible());
    EXPECT_FALSE(board->rankCard()->isVisible());
    EXPECT_EQ(board->rows().size(), 3);
}

TEST_F(LeaderboardPanelTest, OfflineShowsTheErrorCardAndTryAgainLoads)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 4);
    // Covers three requests, so up to two repeats of the first one fail too before the panel
    // settles.
    service.inject(fake::Fault::drop().times(3));
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    const social::LeaderboardBoard *board = panel->boardView();
    EXPECT_EQ(board->state(), BoardState::error);
    EXPECT_TRUE(board->errorCard()->isVisible());
    EXPECT_EQ(board->errorText(), offline);
    EXPECT_FALSE(panel->board());

    // A drop left over would otherwise hit the request of "Try again". The count is taken just
    // before the click, so that exactly one new request can be checked.
    service.server().clearFaults();
    const qsizetype before = service.requests().size();
    board->tryAgainButton()->click();
    EXPECT_EQ(board->state(), BoardState::loading); // cleared at once
    ASSERT_TRUE(settled(panel));
    EXPECT_EQ(board->state(), BoardState::rows);
    EXPECT_EQ(board->rows().size(), 4);
    EXPECT_EQ(service.requests().size(), before + 1);
}

// A SOCKS5 proxy on 127.0.0.1 that answers every connection request with one reply code, as a
// proxy says it could not reach the host ("network unreachable" is 3, "host unreachable" 4).
class RefusingSocksProxy
{
public:
    // Port 0 lets the system pick a free port, which port() then reports, so several proxies can
    // run side by side.
    explicit RefusingSocksProxy(char reply)
        : m_reply(reply)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One newConnection signal can stand for several waiting connections, so the loop
            // takes them until none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(
                    socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    quint16 port() const { return m_server.serverPort(); }

private:
    // The greeting (version, methods) is answered with "no authentication", the request that
    // follows with the reply code and a zero IPv4 address.
    void read(QTcpSocket *socket)
    {
        // TCP may deliver a message in pieces, so bytes gather here for each connection until a
        // whole step can be answered.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!m_greeted.contains(socket)) {
            // The second byte counts the methods that follow: 05 01 00 has one, so the greeting is
            // 2 + 1 = 3 bytes long. The size is tested first so that byte exists, and quint8 keeps
            // a count above 127 from turning negative where char is signed.
            if (buffer.size() < 2 || buffer.size() < 2 + quint8(buffer[1]))
                return;
            // Removes just the greeting. Control then goes on below instead of returning, so a
            // request that came in with it is answered without waiting for another readyRead.
            buffer.remove(0, 2 + quint8(buffer[1]));
            m_greeted.insert(socket);
            // The length is given because the second byte is zero and would otherwise end the
            // array.
            socket->write(QByteArray("\x05\x00", 2));
        }
        // Four bytes are version, command, a reserved byte and the address type. The address
        // itself is not needed, as the answer is the same for every host.
        if (buffer.size() < 4)
            return;
        // Ten bytes in all: version 5, the reply code, a reserved zero, address type 1 for IPv4,
        // then four zero bytes of address and two of port.
        socket->write(QByteArray("\x05", 1) + m_reply + QByteArray("\x00\x01\0\0\0\0\0\0", 8));
        // Qt closes the socket only after the pending bytes are written, so the client still gets
        // the reply.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    char m_reply;
    // Bytes received but not yet used, for each connection.
    QHash<QTcpSocket *, QByteArray> m_buffers;
    // Connections whose greeting has been answered; what they send next is taken as the request.
    QSet<QTcpSocket *> m_greeted;
};

// No connection to the service could be opened: the proxy is not there, or it could not reach
// the network or the host. The player is told they are offline, not that something went wrong.
TEST_F(LeaderboardPanelTest, AServiceThatCannotBeReachedShowsTheOfflineSentence)
{
    signInAnn();
    // Listening and closing again gives a port number on which nothing listens, so connecting to
    // that proxy is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    RefusingSocksProxy networkUnreachable('\x03');
    RefusingSocksProxy hostUnreachable('\x04');
    const struct
    {
        const char *name;
        quint16 proxyPort;
    } rows[] = {
        { "proxy refused", closedPort },
        { "network unreachable", networkUnreachable.port() },
        { "host unreachable", hostUnreachable.port() },
    };
    // The account's requests go through this manager, so a proxy set on it redirects them without
    // touching the rest of the application.
    auto *network = account.findChild<QNetworkAccessManager *>();
    ASSERT_NE(network, nullptr);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the panel is made, since showing it starts the load. Each round has a new
        // panel over the same store.
        network->setProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), row.proxyPort));
        auto *panel = showPanel();
        ASSERT_TRUE(settled(panel));
        const social::LeaderboardBoard *board = panel->boardView();
        EXPECT_EQ(board->state(), BoardState::error);
        EXPECT_TRUE(board->errorCard()->isVisible());
        EXPECT_EQ(board->errorText(), offline);
    }
    // All three failures arose on the way to the service, not from an answer it gave.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(LeaderboardPanelTest, ServiceRefusalShowsItsSentence)
{
    signInAnn();
    // The service's own message is "no"; the panel shows its sentence for an ended session
    // instead.
    service.inject(fake::Fault::error(401, QStringLiteral("unauthorized"), QStringLiteral("no")));
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    EXPECT_EQ(
        panel->boardView()->errorText(), QStringLiteral("Your session ended. Sign in again."));
}

TEST_F(LeaderboardPanelTest, ALateAnswerForAnotherBoardIsDropped)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 5);
    fillBoard(m_today, QStringLiteral("medium"), 2);
    // Bound to the easy path, so the medium board is answered straight away.
    service.inject(fake::Fault::hold().on("GET", boardPath(m_today, QStringLiteral("easy"))));
    auto *panel = showPanel();
    // The easy request must have reached the service before the difficulty changes, or there might
    // be no held answer to release later.
    ASSERT_TRUE(waitFor([&] { return service.requests().size() == 1; }));
    QSignalSpy dropped(panel, &LeaderboardPanel::answerDropped);
    panel->setDifficulty(Difficulty::medium);
    // Settles while the easy answer is still held: a load for a board no longer chosen does not
    // count as loading.
    ASSERT_TRUE(settled(panel));
    ASSERT_TRUE(panel->board());
    EXPECT_EQ(panel->board()->difficulty, QStringLiteral("medium"));

    service.server().releaseHeld(); // the easy board arrives after the medium one
    // Waiting for the signal proves the late answer has been handled; without it the checks below
    // could pass before it arrived. Two rows mean medium, five would mean easy.
    ASSERT_TRUE(waitFor([&] { return dropped.size() == 1; }));
    EXPECT_EQ(panel->board()->difficulty, QStringLiteral("medium"));
    EXPECT_EQ(panel->boardView()->rows().size(), 2);
    EXPECT_FALSE(panel->isLoading());
}

TEST_F(LeaderboardPanelTest, ALateAnswerBeforeTryAgainIsDropped)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 3);
    service.inject(fake::Fault::drop().times(3));
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    // A refresh that hangs, then "Try again" for the same board: only the newer answer lands.
    service.server().clearFaults();
    const qsizetype before = service.requests().size();
    // Takes the refresh only. The request of retry() has the same path and is answered while the
    // first is still held.
    service.inject(fake::Fault::hold().on("GET", boardPath(m_today, QStringLiteral("easy"))));
    panel->setRefreshNonce(1);
    ASSERT_TRUE(requestsReach(before + 1));
    QSignalSpy dropped(panel, &LeaderboardPanel::answerDropped);
    // Both loads ask for the same board, so the path cannot tell the stale answer from the new
    // one; the panel has to know which load is the later.
    panel->retry();
    ASSERT_TRUE(waitFor([&] { return panel->board().has_value(); }));
    service.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return dropped.size() == 1; }));
    EXPECT_EQ(panel->boardView()->rows().size(), 3);
}

TEST_F(LeaderboardPanelTest, RefreshKeepsTheRowsAndScopeChangeClearsThem)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 3);
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    const social::LeaderboardBoard *board = panel->boardView();
    ASSERT_EQ(board->state(), BoardState::rows);

    service.inject(fake::Fault::hold().on("GET", boardPath(m_today, QStringLiteral("easy"))));
    panel->setRefreshNonce(1);
    // The first load and the refresh make two. The refresh is held, so the checks that follow see
    // the panel in the middle of it.
    ASSERT_TRUE(requestsReach(2));
    EXPECT_TRUE(panel->isLoading());
    EXPECT_EQ(board->state(), BoardState::rows);
    EXPECT_TRUE(board->refreshSpinner()->isVisible());
    service.server().releaseHeld();
    ASSERT_TRUE(settled(panel));
    EXPECT_FALSE(board->refreshSpinner()->isVisible());

    // Another scope is another board, so the old rows must go at once; the two checks run before
    // any event is handled.
    panel->setFriendsOnly(true);
    EXPECT_EQ(board->state(), BoardState::loading);
    EXPECT_FALSE(panel->board());
    ASSERT_TRUE(settled(panel));
}

TEST_F(LeaderboardPanelTest, ComingBackOnScreenLoadsAgainKeepingTheRows)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 3);
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    const qsizetype before = service.requests().size();
    panel->hide();
    // Holds the reload in flight, so that the rows seen below are the earlier ones and not the new
    // answer's.
    service.inject(fake::Fault::hold().on("GET", boardPath(m_today, QStringLiteral("easy"))));
    panel->show();
    ASSERT_TRUE(requestsReach(before + 1));
    EXPECT_EQ(panel->boardView()->state(), BoardState::rows);
    service.server().releaseHeld();
    ASSERT_TRUE(settled(panel));
    // Coming back sends one request, not one for each event that showing the panel causes.
    EXPECT_EQ(service.requests().size(), before + 1);
}

TEST_F(LeaderboardPanelTest, DaySteppingStaysWithinItsBounds)
{
    // Set before showPanel() makes the store, so the panel opens one day after the first board
    // day.
    m_today = Day(2026, 1, 2);
    signInAnn();
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    EXPECT_FALSE(panel->nextButton()->isEnabled());
    EXPECT_FALSE(panel->backToTodayButton()->isVisible());
    panel->previousButton()->click();
    EXPECT_EQ(panel->shownDay(), Day(2026, 1, 1));
    EXPECT_TRUE(panel->nextButton()->isEnabled());
    EXPECT_TRUE(panel->backToTodayButton()->isVisible());
    EXPECT_NE(panel->title(), QStringLiteral("Today"));
    panel->previousButton()->click(); // the first board day: nothing earlier
    EXPECT_EQ(panel->shownDay(), Day(2026, 1, 1));
    panel->nextButton()->click();
    EXPECT_EQ(panel->title(), QStringLiteral("Today"));
    // Stepping back onto today pins that date, although the title reads the same as when the panel
    // follows today.
    EXPECT_EQ(panel->chosenDay(), Day(2026, 1, 2)); // a fixed day now

    // After midnight the fixed day stays, with the way back to today.
    m_today = Day(2026, 1, 3);
    // Makes the store read m_today again, which stands for midnight passing.
    m_store->refreshDay();
    EXPECT_EQ(panel->shownDay(), Day(2026, 1, 2));
    EXPECT_TRUE(panel->nextButton()->isEnabled());
    panel->backToTodayButton()->click();
    EXPECT_EQ(panel->shownDay(), Day(2026, 1, 3));
    ASSERT_TRUE(settled(panel));
}

TEST_F(LeaderboardPanelTest, FollowingTodayMovesToTheNewDay)
{
    signInAnn();
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    // No day was chosen here, so the panel goes along with the store's new day and loads that
    // board.
    m_today = Day(2026, 3, 15);
    m_store->refreshDay();
    ASSERT_TRUE(settled(panel));
    EXPECT_EQ(service.lastRequest().path, boardPath(Day(2026, 3, 15), QStringLiteral("easy")));
    EXPECT_EQ(panel->title(), QStringLiteral("Today"));
}

TEST_F(LeaderboardPanelTest, OpensOnTheFirstSolvedDifficulty)
{
    signInAnn();
    boardStore({ dailySolve(Difficulty::hard) });
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    EXPECT_EQ(panel->difficulty(), Difficulty::hard);
    EXPECT_EQ(panel->difficultyPicker()->selected(), Difficulty::hard);
    EXPECT_EQ(service.lastRequest().path, boardPath(m_today, QStringLiteral("hard")));
    // The difficulty is settled before the first load; the easy board is not fetched and then
    // replaced.
    EXPECT_EQ(requestsTo("GET", boardPath(m_today, QStringLiteral("easy"))), 0);
}

TEST_F(LeaderboardPanelTest, TappingARowOpensThatPlayersSheet)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 3);
    auto *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    // Rows are in rank order, so index 1 is rank 2, whom fillBoard names "player2".
    panel->boardView()->rows()[1]->click();
    ASSERT_NE(panel->playerSheet(), nullptr);
    EXPECT_EQ(panel->playerSheet()->username(), QStringLiteral("player2"));
    EXPECT_EQ(panel->player(), QStringLiteral("player2"));
    social::PlayerSheet *sheet = panel->playerSheet();
    // Waits for an error as well as for the page, so a failed load ends the wait at once and the
    // next check reports it.
    ASSERT_TRUE(waitFor([&] { return sheet->page() || sheet->loadError(); }));
    EXPECT_EQ(sheet->loadError(), std::nullopt);
}

TEST_F(LeaderboardPanelTest, TheFriendsTabShowsThePanelWhenSignedIn)
{
    signInAnn();
    // This test uses the base fixture's store rather than m_store, so the board is filled for that
    // store's current day and not for m_today.
    fillBoard(store.currentDay(), QStringLiteral("easy"), 2);
    auto *view = new social::SocialView(account, store, cache);
    // Only the leaderboard section gets a panel from this factory; for any other it returns null.
    view->setPanelFactory([this](social::SocialView::Section section, social::SocialView &host) {
        return section == social::SocialView::leaderboard
            ? LeaderboardPanel::forView(host, account, store)
            : nullptr;
    });
    show(view);
    auto *panel = qobject_cast<LeaderboardPanel *>(view->panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitFor([&] { return panel->board().has_value(); }));
    EXPECT_EQ(panel->boardView()->rows().size(), 2);
    fake::await(view->refresh());
    // The view's refresh reaches its panel as a raised nonce, from 0 to 1, which changes the key
    // and starts a new load.
    EXPECT_EQ(panel->key().refreshNonce, 1);
    ASSERT_TRUE(settled(panel));
    scope.setContent(nullptr);
}

} // namespace
