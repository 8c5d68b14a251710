#include "online/api_client.h"
#include "online/transport_error.h"

#include "await.h"
#include "fake_service.h"
#include "qt_printers.h"
#include "reply_timers.h"
#include "stream_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace online;
using namespace std::chrono_literals;

namespace {

// A response record of the smallest kind: {"name": text}.
struct Probe
{
    QString name;
    bool operator==(const Probe &) const = default;
};

// A body whose encoding fails.
struct Unwritable
{
};

} // namespace

template <> struct core::JsonCodec<Probe>
{
    static QJsonValue encode(const Probe &probe)
    {
        return QJsonObject { { QStringLiteral("name"), probe.name } };
    }
    static Probe decode(const QJsonValue &json)
    {
        return { requireString(objectValue(json), "name") };
    }
};

template <> struct core::JsonCodec<Unwritable>
{
    static QJsonValue encode(const Unwritable &) { throw std::invalid_argument("unwritable"); }
    static Unwritable decode(const QJsonValue &) { return {}; }
};

namespace {

APIClient::Limits quickLimits()
{
    APIClient::Limits limits;
    // Long enough for a loaded machine; the tests of silence shorten it for themselves.
    limits.jsonTimeout = 30s;
    limits.binaryTimeout = 30s;
    limits.maxResponseBytes = 4096;
    return limits;
}

class ClientTest : public ::testing::Test
{
protected:
    APIClient clientFor(const QUrl &base, APIClient::Limits limits = quickLimits())
    {
        return APIClient(
            base, network, [this] { return token; }, limits);
    }

    fake::FakeService service;
    QNetworkAccessManager network;
    std::optional<QString> token;
    APIClient client = clientFor(service.baseUrl());
};

APIError apiErrorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const APIError &error) {
        return error;
    }
    ADD_FAILURE() << "no APIError";
    return {};
}

} // namespace

TEST(APIClientAddress, JoinsBaseAndPathWithOneSlash)
{
    QNetworkAccessManager network;
    const struct
    {
        const char *base;
        const char *path;
        const char *expected;
    } rows[] = {
        { "https://api.example.com/v1/", "/me", "https://api.example.com/v1/me" },
        { "https://api.example.com/v1", "me", "https://api.example.com/v1/me" },
        { "https://api.example.com/v1//", "me", "https://api.example.com/v1//me" },
        { "https://api.example.com/v1", "", "https://api.example.com/v1/" },
        { "https://api.example.com/v1", "///", "https://api.example.com/v1/" },
        { "https://api.example.com/v1", "users?q=a%2Fb",
            "https://api.example.com/v1/users?q=a%2Fb" },
        { "http://127.0.0.1:8080/v1", "me", "http://127.0.0.1:8080/v1/me" },
        { "http://localhost/v1", "me", "http://localhost/v1/me" },
        { "http://[::1]:9/v1", "me", "http://[::1]:9/v1/me" },
    };
    for (const auto &row : rows) {
        const APIClient client(QUrl(QString::fromUtf8(row.base)), network, {});
        EXPECT_EQ(client.address(QString::fromUtf8(row.path)).toString(QUrl::FullyEncoded),
            QString::fromUtf8(row.expected))
            << row.base << " + " << row.path;
    }
}

TEST(APIClientAddress, RefusesUnsafeOrUnparsableAddresses)
{
    QNetworkAccessManager network;
    const struct
    {
        const char *base;
        const char *path;
    } rows[] = {
        { "http://api.example.com/v1", "me" }, // clear text off this machine
        { "http://10.0.0.1/v1", "me" },
        { "ftp://127.0.0.1/v1", "me" },
        { "https://user:secret@api.example.com/v1", "me" },
        { "https://api.example.com/v1", "users/a b" }, // unescaped text
        { "https://api.example.com/v1", "users/%zz" },
    };
    for (const auto &row : rows) {
        const APIClient client(QUrl(QString::fromUtf8(row.base)), network, {});
        EXPECT_EQ(apiErrorOf([&] { client.address(QString::fromUtf8(row.path)); }),
            APIError::badRequest())
            << row.base << " + " << row.path;
    }
}

TEST(APIClientAddress, PathSegmentLeavesOnlyUnreservedCharactersBare)
{
    const struct
    {
        const char16_t *text;
        const char *expected;
    } rows[] = {
        { u"ab.c_d-e~f09", "ab.c_d-e~f09" },
        { u"a/b?c#d", "a%2Fb%3Fc%23d" },
        { u"a b%", "a%20b%25" },
        { u"caf\u00e9", "caf%C3%A9" },
        { u"!$&'()*+,;=:@", "%21%24%26%27%28%29%2A%2B%2C%3B%3D%3A%40" },
        { u"\U0001F600", "%F0%9F%98%80" },
    };
    for (const auto &row : rows)
        EXPECT_EQ(
            APIClient::pathSegment(QString::fromUtf16(row.text)), QString::fromUtf8(row.expected))
            << row.expected;

    // Texts that cannot be escaped, or would not stay one segment, form no address at all.
    const QChar loneSurrogate(char16_t(0xD800));
    for (const QString &text :
        { QString(), QStringLiteral("."), QStringLiteral(".."), QString(loneSurrogate) })
        EXPECT_EQ(APIClient::pathSegment(text), std::nullopt) << text.toStdString();
    EXPECT_EQ(APIClient::queryValue(QString(loneSurrogate)), std::nullopt);
}

TEST(APIClientAddress, QueryValueKeepsWhatAQueryAllows)
{
    const struct
    {
        const char16_t *text;
        const char *expected;
    } rows[] = {
        { u"a_b.c~-9", "a_b.c~-9" },
        { u"1+2", "1+2" },
        { u"!$&'()*+,;=:@/?", "!$&'()*+,;=:@/?" },
        { u"a b#c%\u00e9", "a%20b%23c%25%C3%A9" },
    };
    for (const auto &row : rows)
        EXPECT_EQ(
            APIClient::queryValue(QString::fromUtf16(row.text)), QString::fromUtf8(row.expected))
            << row.expected;
}

TEST(APIClientAddress, DefaultsAndLimits)
{
    EXPECT_EQ(APIClient::defaultBase().scheme(), QStringLiteral("https"));
    EXPECT_EQ(APIClient::defaultBase().path(), QStringLiteral("/v1"));
    EXPECT_TRUE(APIClient::isAllowedBase(APIClient::defaultBase()));
    EXPECT_EQ(APIClient::Limits().jsonTimeout, 20s);
    EXPECT_EQ(APIClient::Limits().binaryTimeout, 30s);
    EXPECT_EQ(APIClient::Limits().jsonDeadline, 60s);
    EXPECT_EQ(APIClient::Limits().binaryDeadline, 120s);
}

TEST_F(ClientTest, HeadersFollowTokenAndBody)
{
    const struct
    {
        const char *name;
        std::optional<QString> token;
        const char *method;
        bool withBody;
        const char *authorization; // nullptr: no header
    } rows[] = {
        { "no token", std::nullopt, "GET", false, nullptr },
        { "empty token", QString(), "GET", false, "Bearer " },
        { "token", QStringLiteral("t0k"), "DELETE", false, "Bearer t0k" },
        { "post without body", QStringLiteral("t0k"), "POST", false, "Bearer t0k" },
        { "post with body", QStringLiteral("t0k"), "POST", true, "Bearer t0k" },
    };
    for (const auto &row : rows) {
        token = row.token;
        service.inject(fake::Fault::respond(fake::Response::noContent()));
        const QString method = QString::fromLatin1(row.method);
        if (row.withBody)
            fake::await(
                client.send(method, QStringLiteral("probe"), Probe { QStringLiteral("x") }));
        else
            fake::await(client.send(method, QStringLiteral("probe")));
        const fake::RecordedRequest &seen = service.lastRequest();
        SCOPED_TRACE(row.name);
        EXPECT_EQ(seen.method, QByteArray(row.method));
        EXPECT_EQ(seen.path, QStringLiteral("probe"));
        EXPECT_EQ(seen.header("Accept"), QByteArray("application/json"));
        EXPECT_EQ(seen.hasHeader("Authorization"), row.authorization != nullptr);
        if (row.authorization) {
            EXPECT_EQ(seen.header("Authorization"), QByteArray(row.authorization));
        }
        EXPECT_EQ(seen.hasHeader("Content-Type"), row.withBody);
        EXPECT_EQ(seen.body, row.withBody ? QByteArray(R"({"name":"x"})") : QByteArray());
    }
}

TEST_F(ClientTest, BodiesAreCompactWithSortedKeys)
{
    const QJsonObject nested { { QStringLiteral("zeta"), 1 },
        { QStringLiteral("alpha"),
            QJsonObject { { QStringLiteral("y"),
                              QJsonArray { QJsonObject {
                                  { QStringLiteral("b"), 2 }, { QStringLiteral("a"), true } } } },
                { QStringLiteral("x"), QJsonValue::Null } } } };
    service.inject(fake::Fault::respond(fake::Response::noContent()));
    fake::await(client.send(QStringLiteral("PUT"), QStringLiteral("probe"), nested));
    EXPECT_EQ(service.lastRequest().body,
        QByteArray(R"({"alpha":{"x":null,"y":[{"a":true,"b":2}]},"zeta":1})"));
    EXPECT_EQ(service.lastRequest().header("Content-Type"), QByteArray("application/json"));
}

TEST_F(ClientTest, BinaryBodiesTravelUnchanged)
{
    const QByteArray bytes("\xff\xd8\x00\x01 jpeg", 9);
    token = QStringLiteral("t");
    service.inject(fake::Fault::respond(fake::Response::json(
        200, QJsonObject { { QStringLiteral("name"), QStringLiteral("ok") } })));
    const Probe probe = fake::await(client.sendBinary<Probe>(
        QStringLiteral("PUT"), QStringLiteral("me/avatar"), bytes, QStringLiteral("image/jpeg")));
    EXPECT_EQ(probe.name, QStringLiteral("ok"));
    EXPECT_EQ(service.lastRequest().body, bytes);
    EXPECT_EQ(service.lastRequest().header("Content-Type"), QByteArray("image/jpeg"));
    EXPECT_EQ(service.lastRequest().header("Authorization"), QByteArray("Bearer t"));
}

TEST_F(ClientTest, EncodingFailurePassesThroughAndSendsNothing)
{
    EXPECT_THROW(
        fake::await(client.send(QStringLiteral("POST"), QStringLiteral("probe"), Unwritable {})),
        std::invalid_argument);
    const APIClient unsafe = clientFor(QUrl(QStringLiteral("http://example.com/v1")));
    EXPECT_EQ(
        apiErrorOf([&] { fake::await(unsafe.send(QStringLiteral("GET"), QStringLiteral("me"))); }),
        APIError::badRequest());
    EXPECT_TRUE(service.requests().isEmpty());
}

namespace {

struct StatusCase
{
    const char *name;
    int status;
    QByteArray body;
    bool asEmpty; // response type Empty, else Probe
    std::optional<APIError> error; // nullopt: success
    bool decodeError = false;
};

void PrintTo(const StatusCase &row, std::ostream *out)
{
    *out << row.name;
}

class StatusMapping : public ClientTest, public ::testing::WithParamInterface<StatusCase>
{
};

const QByteArray unauthorizedEnvelope
    = R"({"error":{"code":"unauthorized","message":"Session expired"}})";

} // namespace

TEST_P(StatusMapping, Outcome)
{
    const StatusCase &row = GetParam();
    service.inject(fake::Fault::respond({ row.status, row.body, "application/json", {} }));
    try {
        if (row.asEmpty) {
            fake::await(client.send(QStringLiteral("GET"), QStringLiteral("probe")));
        } else {
            const Probe probe
                = fake::await(client.send<Probe>(QStringLiteral("GET"), QStringLiteral("probe")));
            EXPECT_EQ(probe.name, QStringLiteral("ok"));
        }
        EXPECT_FALSE(row.error || row.decodeError) << "succeeded";
    } catch (const APIError &error) {
        ASSERT_TRUE(row.error) << error.code.toStdString();
        EXPECT_EQ(error, *row.error);
    } catch (const core::DecodeError &error) {
        EXPECT_TRUE(row.decodeError) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Statuses, StatusMapping,
    ::testing::Values(
        StatusCase { "ok200", 200, R"({"name":"ok","extra":1})", false, std::nullopt },
        StatusCase { "ok299", 299, R"({"name":"ok"})", false, std::nullopt },
        StatusCase { "empty200", 200, {}, true, std::nullopt },
        StatusCase { "empty204", 204, {}, true, std::nullopt },
        StatusCase { "emptyIgnoresErrorBody", 200, unauthorizedEnvelope, true, std::nullopt },
        StatusCase { "emptyIgnoresText", 200, "not json", true, std::nullopt },
        StatusCase { "emptyBodyForRecord", 200, {}, false, std::nullopt, true },
        StatusCase { "wrongShapeForRecord", 200, R"({"name":3})", false, std::nullopt, true },
        StatusCase { "envelope401", 401, unauthorizedEnvelope, true,
            APIError { 401, QStringLiteral("unauthorized"), QStringLiteral("Session expired") } },
        StatusCase { "bare401", 401, {}, true,
            APIError { 401, QStringLiteral("http_401"), QStringLiteral("Unauthorized") } },
        StatusCase { "envelopeWithoutMessage", 403, R"({"error":{"code":"nope"}})", true,
            APIError { 403, QStringLiteral("http_403"), QStringLiteral("Forbidden") } },
        StatusCase { "envelopeWithNumberCode", 400, R"({"error":{"code":7,"message":"m"}})", false,
            APIError { 400, QStringLiteral("http_400"), QStringLiteral("Bad Request") } },
        StatusCase { "textBody500", 500, "<html>oops</html>", false,
            APIError { 500, QStringLiteral("http_500"), QStringLiteral("Internal Server Error") } },
        StatusCase { "unlisted5xx", 599, {}, true,
            APIError { 599, QStringLiteral("http_599"), QStringLiteral("Server Error") } },
        StatusCase { "status300", 300, R"({"name":"ok"})", false,
            APIError { 300, QStringLiteral("http_300"), QStringLiteral("Multiple Choices") } },
        StatusCase { "envelope409", 409,
            R"({"error":{"code":"username_taken","message":"Taken","x":1}})", false,
            APIError { 409, QStringLiteral("username_taken"), QStringLiteral("Taken") } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClientTest, SilenceBeyondTheTimeoutIsOffline)
{
    fake::ReplyTimers timers;
    APIClient::Limits limits = quickLimits();
    limits.binaryTimeout = 40s;
    limits.makeTimer = timers.maker();
    const APIClient impatient = clientFor(service.baseUrl(), limits);
    service.inject(fake::Fault::stall().times(2));

    QCoro::Task<Empty> request = impatient.send(QStringLiteral("GET"), QStringLiteral("me"));
    ASSERT_EVENTUALLY(service.requests().size() == 1);
    EXPECT_EQ(timers.running(), (QList { limits.jsonTimeout, limits.jsonDeadline }));
    ASSERT_TRUE(timers.runOut(limits.jsonTimeout));
    EXPECT_EQ(apiErrorOf([&] { fake::await(std::move(request)); }), APIError::offline());

    // The upload waits for its own, separate timeout.
    QCoro::Task<Empty> upload = impatient.sendBinary(QStringLiteral("PUT"),
        QStringLiteral("me/avatar"), QByteArray("x"), QStringLiteral("image/png"));
    ASSERT_EVENTUALLY(service.requests().size() == 2);
    EXPECT_EQ(timers.running(), (QList { limits.binaryTimeout, limits.binaryDeadline }));
    ASSERT_TRUE(timers.runOut(limits.binaryTimeout));
    EXPECT_EQ(apiErrorOf([&] { fake::await(std::move(upload)); }), APIError::offline());
}

TEST_F(ClientTest, LostConnectionsAreOffline)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    const APIClient refused = clientFor(QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port)));
    EXPECT_EQ(
        apiErrorOf([&] { fake::await(refused.send(QStringLiteral("GET"), QStringLiteral("me"))); }),
        APIError::offline());

    // Qt may send a GET again on a new connection; every attempt meets the same fault.
    for (const fake::Fault &fault : { fake::Fault::drop(), fake::Fault::notHttp() }) {
        service.server().clearRequests();
        service.server().clearFaults();
        service.inject(fault.times(100));
        EXPECT_EQ(apiErrorOf([&] {
            fake::await(client.send(QStringLiteral("GET"), QStringLiteral("me")));
        }),
            APIError::offline());
        EXPECT_GE(service.requests().size(), 1);
    }
}

namespace {

// A reply that ends with error as soon as the event loop runs, without touching the network.
class FailedReply : public QNetworkReply
{
public:
    FailedReply(const QNetworkRequest &request, QNetworkReply::NetworkError error, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::CustomOperation);
        open(QIODevice::ReadOnly);
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                setError(error, QStringLiteral("injected"));
                setFinished(true);
                Q_EMIT errorOccurred(error);
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override { }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// A network whose every request fails with one error, as Qt reports a network that is down.
class FailingNetwork : public QNetworkAccessManager
{
public:
    explicit FailingNetwork(QNetworkReply::NetworkError error)
        : m_error(error)
    { }

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        return new FailedReply(request, m_error, this);
    }

private:
    QNetworkReply::NetworkError m_error;
};

} // namespace

// No connection to the host could be opened, directly or through the proxy: the player is
// offline. What Qt reports for a failure of the answer itself is no such thing.
TEST(APIClientOffline, UnreachableHostsAndProxiesAreOffline)
{
    const struct
    {
        const char *name;
        QNetworkReply::NetworkError error;
        bool offline;
    } rows[] = {
        { "host or network unreachable", QNetworkReply::UnknownNetworkError, true },
        { "connection refused", QNetworkReply::ConnectionRefusedError, true },
        { "proxy refused", QNetworkReply::ProxyConnectionRefusedError, true },
        { "proxy closed", QNetworkReply::ProxyConnectionClosedError, true },
        { "proxy not found", QNetworkReply::ProxyNotFoundError, true },
        { "proxy timed out", QNetworkReply::ProxyTimeoutError, true },
        { "protocol failure", QNetworkReply::ProtocolFailure, false },
        { "tls failure", QNetworkReply::SslHandshakeFailedError, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        FailingNetwork network(row.error);
        const APIClient client(QUrl(QStringLiteral("http://127.0.0.1:9/v1")), network, {});
        for (const char *method : { "GET", "POST" }) {
            try {
                fake::await(client.send(QString::fromLatin1(method), QStringLiteral("me")));
                ADD_FAILURE() << method << ": no error";
            } catch (const APIError &error) {
                EXPECT_TRUE(row.offline) << method;
                EXPECT_EQ(error, APIError::offline()) << method;
            } catch (const TransportError &) {
                EXPECT_FALSE(row.offline) << method;
            }
        }
    }
}

namespace {

// Answers the first `answered` requests it is sent with 204, keeping the connection open, then
// reads the next `hangUps` requests whole and hangs up on each without a word, and answers again
// after them. Counts the requests it read.
class HangUpServer
{
public:
    explicit HangUpServer(int answered, int hangUps = std::numeric_limits<int>::max())
        : m_answered(answered)
        , m_hangUps(hangUps)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(
                    socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    QUrl base() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort()));
    }
    int requests() const { return m_requests; }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qsizetype length
                = at < 0 ? 0 : head.mid(at + 15).split('\r').first().trimmed().toLongLong();
            if (buffer.size() < end + 4 + length)
                return;
            buffer.remove(0, end + 4 + length);
            ++m_requests;
            if (m_requests > m_answered && m_requests - m_answered <= m_hangUps) {
                socket->disconnectFromHost();
                return;
            }
            socket->write("HTTP/1.1 204 No Content\r\n\r\n");
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_answered;
    int m_hangUps;
    int m_requests = 0;
};

} // namespace

// A service that took a POST and then lost the connection may have acted on it already: the
// POST is not sent again, on a new connection or a kept-alive one, with a body or without.
TEST_F(ClientTest, APostWhoseConnectionDropsIsSentOnce)
{
    const struct
    {
        const char *name;
        const char *method;
        std::optional<Probe> body;
    } rows[] = {
        { "post", "POST", Probe { QStringLiteral("score") } },
        { "post without body", "POST", std::nullopt },
    };
    for (const auto &row : rows) {
        for (const bool keptAlive : { false, true }) {
            SCOPED_TRACE(std::string(row.name) + (keptAlive ? ", kept alive" : ", fresh"));
            HangUpServer server(keptAlive ? 1 : 0);
            const APIClient hungUp = clientFor(server.base());
            if (keptAlive)
                fake::await(hungUp.send(QStringLiteral("GET"), QStringLiteral("me")));
            const QString method = QString::fromLatin1(row.method);
            EXPECT_EQ(apiErrorOf([&] {
                if (row.body)
                    fake::await(hungUp.send(method, QStringLiteral("probe"), *row.body));
                else
                    fake::await(hungUp.send(method, QStringLiteral("probe")));
            }),
                APIError::offline());
            EXPECT_EQ(server.requests(), keptAlive ? 2 : 1);
        }
    }
}

// A kept-alive connection the server closes just as the next request arrives (the ordinary
// keep-alive race): what may be repeated goes again on a new connection and succeeds.
TEST_F(ClientTest, ARepeatableRequestMeetingAClosedKeptAliveConnectionGoesAgain)
{
    const struct
    {
        const char *name;
        const char *method;
        std::optional<Probe> body;
    } rows[] = {
        { "get", "GET", std::nullopt },
        { "delete", "DELETE", std::nullopt },
        { "put", "PUT", Probe { QStringLiteral("look") } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        HangUpServer server(1, 1);
        const APIClient racing = clientFor(server.base());
        fake::await(racing.send(QStringLiteral("GET"), QStringLiteral("me")));
        const QString method = QString::fromLatin1(row.method);
        if (row.body) {
            EXPECT_NO_THROW(fake::await(racing.send(method, QStringLiteral("probe"), *row.body)));
        } else {
            EXPECT_NO_THROW(fake::await(racing.send(method, QStringLiteral("probe"))));
        }
        EXPECT_EQ(server.requests(), 3);
    }
}

// A redirect within the service's own origin is followed for a GET (307 and 308 keep the method).
TEST_F(ClientTest, ASameOriginRedirectOfAGetIsFollowed)
{
    for (const int status : { 307, 308 }) {
        SCOPED_TRACE(status);
        service.server().clearRequests();
        const QByteArray target = service.baseUrl().toEncoded() + "/moved";
        service.inject(fake::Fault::respond({ status, {}, {}, { { "Location", target } } })
                           .on("GET", QStringLiteral("probe")));
        service.inject(fake::Fault::respond(
            fake::Response::json(
                200, QJsonObject { { QStringLiteral("name"), QStringLiteral("here") } }))
                           .on("GET", QStringLiteral("moved")));
        token = QStringLiteral("secret");
        EXPECT_EQ(fake::await(client.send<Probe>(QStringLiteral("GET"), QStringLiteral("probe"))),
            Probe { QStringLiteral("here") });
        ASSERT_EQ(service.requests().size(), 2);
        EXPECT_EQ(service.requests()[1].method, "GET");
        EXPECT_EQ(service.requests()[1].path, QStringLiteral("moved"));
    }
}

TEST_F(ClientTest, CancellationIsNotOffline)
{
    service.inject(fake::Fault::stall());
    QCoro::Task<Empty> request = client.send(QStringLiteral("GET"), QStringLiteral("me"));
    ASSERT_EVENTUALLY(service.requests().size() == 1);
    for (QNetworkReply *reply : network.findChildren<QNetworkReply *>())
        reply->abort();
    try {
        fake::await(std::move(request));
        ADD_FAILURE() << "no error";
    } catch (const TransportError &error) {
        EXPECT_TRUE(error.isCancellation());
    }
}

TEST_F(ClientTest, UnusableAnswersAreTransportErrors)
{
    const struct
    {
        const char *name;
        fake::Fault fault;
    } rows[] = {
        { "declared too large", fake::Fault::oversized(100'000) },
        { "streamed too large", fake::Fault::oversized(100'000, false) },
    };
    for (const auto &row : rows) {
        service.inject(row.fault);
        EXPECT_THROW(fake::await(client.send<Probe>(QStringLiteral("GET"), QStringLiteral("me"))),
            TransportError)
            << row.name;
    }
}

// The cap on an answer's size holds at its edge: an answer of exactly the cap is read, one byte
// more is not.
TEST_F(ClientTest, AnAnswerOfExactlyTheCapIsReadAndOneBytePastItIsNot)
{
    const qint64 cap = quickLimits().maxResponseBytes;
    // {"name":"ok"} widened with spaces inside the object to size bytes.
    const auto answer = [](qint64 size) {
        QByteArray body = R"({"name":"ok")";
        body += QByteArray(size - body.size() - 1, ' ') + '}';
        return fake::Response { 200, body, "application/json", {} };
    };
    ASSERT_EQ(answer(cap).body.size(), cap);
    service.inject(fake::Fault::respond(answer(cap)));
    EXPECT_EQ(fake::await(client.send<Probe>(QStringLiteral("GET"), QStringLiteral("me"))),
        Probe { QStringLiteral("ok") });
    service.inject(fake::Fault::respond(answer(cap + 1)));
    EXPECT_THROW(fake::await(client.send<Probe>(QStringLiteral("GET"), QStringLiteral("me"))),
        TransportError);
}

// On a fresh connection: after an aborted oversized answer Qt may retry on a new one.
TEST_F(ClientTest, MalformedAnswerIsADecodeError)
{
    service.inject(fake::Fault::malformed());
    EXPECT_THROW(fake::await(client.send<Probe>(QStringLiteral("GET"), QStringLiteral("me"))),
        core::DecodeError);
}

TEST_F(ClientTest, TokenNeverFollowsARedirectToAnotherOrigin)
{
    fake::FakeService elsewhere;
    const QByteArray target
        = "http://localhost:" + QByteArray::number(elsewhere.baseUrl().port()) + "/v1/me";
    service.inject(fake::Fault::respond({ 302, {}, {}, { { "Location", target } } }));
    token = QStringLiteral("secret");
    EXPECT_THROW(
        fake::await(client.send(QStringLiteral("GET"), QStringLiteral("me"))), TransportError);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

namespace {

QUrl localBase(quint16 port)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
}

} // namespace

// Data that never stops arriving keeps the idle timeout quiet; the deadline ends the request.
TEST_F(ClientTest, ATricklingAnswerEndsAtTheDeadlineAsOffline)
{
    fake::StreamServer trickle(fake::StreamServer::Mode::trickle);
    fake::ReplyTimers timers;
    APIClient::Limits limits = quickLimits();
    limits.makeTimer = timers.maker();
    const APIClient slow = clientFor(localBase(trickle.port()), limits);

    QCoro::Task<Probe> request = slow.send<Probe>(QStringLiteral("GET"), QStringLiteral("me"));
    ASSERT_EVENTUALLY(trickle.sentBytes() > 0);
    EXPECT_EQ(timers.running(), (QList { limits.jsonTimeout, limits.jsonDeadline }));
    ASSERT_TRUE(timers.runOut(limits.jsonDeadline));
    EXPECT_EQ(apiErrorOf([&] { fake::await(std::move(request)); }), APIError::offline());

    const qint64 before = trickle.sentBytes();
    QCoro::Task<Empty> upload = slow.sendBinary(QStringLiteral("PUT"), QStringLiteral("me/avatar"),
        QByteArray("x"), QStringLiteral("image/png"));
    ASSERT_EVENTUALLY(trickle.sentBytes() > before);
    EXPECT_EQ(timers.running(), (QList { limits.binaryTimeout, limits.binaryDeadline }));
    ASSERT_TRUE(timers.runOut(limits.binaryDeadline));
    EXPECT_EQ(apiErrorOf([&] { fake::await(std::move(upload)); }), APIError::offline());
}

// A 1 GiB chunked answer while the main thread is busy: Qt reads only a little ahead of the
// client, so the server cannot push much more than the cap before the request fails.
TEST_F(ClientTest, AnEndlessChunkedAnswerFailsWithinBoundedMemory)
{
    constexpr qint64 cap = qint64(8) << 20;
    fake::StreamServer flood(fake::StreamServer::Mode::flood, qint64(1) << 30);
    APIClient::Limits limits = quickLimits();
    limits.jsonTimeout = 60s;
    limits.maxResponseBytes = cap;
    const APIClient client = clientFor(localBase(flood.port()), limits);

    auto request = client.send<Probe>(QStringLiteral("GET"), QStringLiteral("me"));
    ASSERT_EVENTUALLY(flood.sentBytes() > 0);
    // Busy: no event is handled for a while, or until far more than the cap went out.
    const auto busyUntil = std::chrono::steady_clock::now() + 3s;
    while (flood.sentBytes() < 8 * cap && std::chrono::steady_clock::now() < busyUntil)
        std::this_thread::sleep_for(10ms);
    EXPECT_LT(flood.sentBytes(), 4 * cap) << "while the main thread was busy";

    EXPECT_THROW(fake::await(std::move(request)), TransportError);
    EXPECT_LT(flood.sentBytes(), 4 * cap);
}

TEST_F(ClientTest, ServiceMessagesAreCutAndCleaned)
{
    const QString hostile = QStringLiteral("\u202Egnp.exe\n") + QString(1 << 20, QLatin1Char('x'));
    service.inject(
        fake::Fault::respond(fake::Response::error(400, QStringLiteral("no\u2066pe"), hostile)));
    APIClient::Limits limits = quickLimits();
    limits.maxResponseBytes = qint64(8) << 20;
    const APIClient roomy = clientFor(service.baseUrl(), limits);
    const APIError error
        = apiErrorOf([&] { fake::await(roomy.send(QStringLiteral("GET"), QStringLiteral("me"))); });
    EXPECT_EQ(error.status, 400);
    EXPECT_EQ(error.code, QStringLiteral("nope"));
    EXPECT_EQ(error.message.size(), maxServiceTextLength);
    EXPECT_TRUE(error.message.startsWith(QStringLiteral("gnp.exe xxx")));
    EXPECT_TRUE(error.message.endsWith(QChar(0x2026)));
    EXPECT_EQ(error.friendlyMessage(), error.message);
}
