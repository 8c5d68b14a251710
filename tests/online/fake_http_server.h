#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace fake {

// One request as it arrived. `path` is the target's path after the base path "/v1/" and `query`
// the text after "?", both exactly as sent (still percent-escaped).
struct RecordedRequest
{
    QByteArray method;
    QString path;
    QString query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // The path with its escapes decoded, split at "/".
    QStringList segments() const;
    // The value of key in the query, escapes decoded; absent when the key is missing.
    std::optional<QString> queryItem(const QString &key) const;
    // The body parsed as JSON; undefined when it is not JSON.
    QJsonValue json() const;
};

struct Response
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers; // further headers

    static Response json(int status, const QJsonValue &value);
    static Response error(int status, const QString &code, const QString &message);
    static Response noContent() { return { 204, {}, {}, {} }; }
};

// What the server does with a request instead of answering it normally.
struct Fault
{
    enum class Kind {
        pass, // answer normally
        respond, // answer with `response`
        stall, // read the request, never answer
        drop, // read the request, close the connection without a word
        malformed, // 200 with a body that is not JSON
        oversized, // 200 with `size` bytes of JSON-looking filler
        notHttp, // a few bytes that are no HTTP response, then close
        hold, // answer normally, but only at HttpServer::releaseHeld() (at once after it)
    };

    Kind kind = Kind::pass;
    Response response;
    qint64 size = 0;
    bool declareLength = true; // oversized: send Content-Length, else end the body by closing
    QByteArray method; // empty: any method
    QString path; // empty: any path
    int count = 1; // how many matching requests it applies to

    static Fault of(Kind kind);
    static Fault pass() { return of(Kind::pass); }
    static Fault error(int status, const QString &code, const QString &message);
    static Fault respond(Response response);
    static Fault stall() { return of(Kind::stall); }
    // The service client sends a POST once, so one drop reaches the caller; other methods and
    // the avatar photos go as Qt sends them, which may be again after a drop.
    static Fault drop() { return of(Kind::drop); }
    static Fault malformed() { return of(Kind::malformed); }
    static Fault oversized(qint64 size, bool declareLength = true);
    static Fault notHttp() { return of(Kind::notHttp); }
    // The answer is made when the request arrives and sent when the test releases it.
    static Fault hold() { return of(Kind::hold); }
    // Only for requests with this method and path (as in RecordedRequest::path).
    Fault on(const QByteArray &method, const QString &path) const;
    Fault times(int count) const;
};

// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) that answers every request through
// handler, one request per connection, and records what it saw. Queued faults apply, in order,
// each to the next request it matches.
class HttpServer : public QObject
{
public:
    using Handler = std::function<Response(const RecordedRequest &)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    quint16 port() const;
    void inject(Fault fault);
    void clearFaults() { m_faults.clear(); }
    const QList<RecordedRequest> &requests() const { return m_requests; }
    // Sends the answers kept back by hold faults, oldest first. A request a queued hold fault
    // was waiting for may still be on its way: once it arrives it is answered at once.
    void releaseHeld();
    // How many answers hold faults keep back now.
    qsizetype heldCount() const { return m_held.size(); }
    void clearRequests() { m_requests.clear(); }
    // Requests larger than this are refused with 413 before they reach the handler.
    void setMaxRequestBytes(qint64 bytes) { m_maxRequestBytes = bytes; }

private:
    void accept();
    void read(QTcpSocket *socket);
    void serve(QTcpSocket *socket, const RecordedRequest &request);
    std::optional<Fault> takeFault(const RecordedRequest &request);
    void write(QTcpSocket *socket, const Response &response);
    void writeOversized(QTcpSocket *socket, const Fault &fault);

    Handler m_handler;
    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers; // unanswered connections and what they sent
    QList<Fault> m_faults;
    QList<std::pair<QPointer<QTcpSocket>, Response>> m_held;
    QList<RecordedRequest> m_requests;
    qint64 m_maxRequestBytes = qint64(16) << 20;
};

} // namespace fake
