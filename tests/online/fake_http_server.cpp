/*
 * Answers real HTTP requests on a local socket for tests and can spoil the answers on demand.
 * accept() gives each connection a buffer, and read() fills it until the head and its declared
 * body are there, then hands the parsed request to serve(). There the first matching queued fault,
 * or a plain pass, decides whether the handler's response, a broken one or nothing goes out.
 * m_buffers holds only connections still waiting for a full request, so removing an entry marks
 * that connection as dealt with.
 */
#include "fake_http_server.h"

#include "online/http_status.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <utility>

namespace fake {

namespace {

const QByteArray basePath = "/v1/";

struct Head
{
    QByteArray method;
    QByteArray target;
    QHash<QByteArray, QByteArray> headers;
    // Stays 0 without a Content-Length header, so such a request counts as having an empty body.
    qint64 length = 0;
};

// Returns nothing when the request line does not split into exactly three parts, or when
// Content-Length is negative or not a number; read() turns that into a 400.
std::optional<Head> parseHead(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3)
        return std::nullopt;
    Head head { requestLine[0], requestLine[1], {}, 0 };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or with nothing before it, is skipped and does not fail the
        // request.
        if (colon <= 0)
            continue;
        // Only the space after the colon goes: the value stays as the client wrote it.
        QByteArray value = line.mid(colon + 1);
        while (value.startsWith(' '))
            value.remove(0, 1);
        // Names are stored in lower case because RecordedRequest looks them up that way. A
        // repeated header keeps its last value.
        head.headers.insert(line.left(colon).trimmed().toLower(), value);
    }
    bool ok = true;
    if (head.headers.contains("content-length"))
        head.length = head.headers.value("content-length").toLongLong(&ok);
    if (!ok || head.length < 0)
        return std::nullopt;
    return head;
}

// Splits the target at the first "?" and then drops the base path: "/v1/users/ann?limit=5" becomes
// path "users/ann" and query "limit=5". A target outside the base path is kept whole.
RecordedRequest record(const Head &head, QByteArray body)
{
    RecordedRequest request { head.method, {}, {}, head.headers, std::move(body) };
    QByteArray target = head.target;
    const qsizetype question = target.indexOf('?');
    if (question >= 0) {
        request.query = QString::fromUtf8(target.mid(question + 1));
        target.truncate(question);
    }
    request.path
        = QString::fromUtf8(target.startsWith(basePath) ? target.mid(basePath.size()) : target);
    return request;
}

} // namespace

// Splits before decoding, so an escaped slash stays inside its segment: "users/a%2Fb" gives
// "users" and "a/b". An empty path still gives one empty segment.
QStringList RecordedRequest::segments() const
{
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/')))
        parts.append(QUrl::fromPercentEncoding(part.toUtf8()));
    return parts;
}

std::optional<QString> RecordedRequest::queryItem(const QString &key) const
{
    const QUrlQuery items(query);
    if (!items.hasQueryItem(key))
        return std::nullopt;
    return items.queryItemValue(key, QUrl::FullyDecoded);
}

QJsonValue RecordedRequest::json() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// A value that is neither array nor object is sent as an empty object, since toObject() yields one
// for it.
Response Response::json(int status, const QJsonValue &value)
{
    const QJsonDocument document
        = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return { status, document.toJson(QJsonDocument::Compact), "application/json", {} };
}

Response Response::error(int status, const QString &code, const QString &message)
{
    return json(status,
        QJsonObject { { QStringLiteral("error"),
            QJsonObject {
                { QStringLiteral("code"), code }, { QStringLiteral("message"), message } } } });
}

Fault Fault::of(Kind kind)
{
    Fault fault;
    fault.kind = kind;
    return fault;
}

Fault Fault::error(int status, const QString &code, const QString &message)
{
    return respond(Response::error(status, code, message));
}

Fault Fault::respond(Response response)
{
    Fault fault = of(Kind::respond);
    fault.response = std::move(response);
    return fault;
}

Fault Fault::oversized(qint64 size, bool declareLength)
{
    Fault fault = of(Kind::oversized);
    fault.size = size;
    fault.declareLength = declareLength;
    return fault;
}

// Works on a copy, as times() does, so calls can be chained: Fault::drop().on("POST",
// "scores").times(2).
Fault Fault::on(const QByteArray &method, const QString &path) const
{
    Fault fault = *this;
    fault.method = method;
    fault.path = path;
    return fault;
}

Fault Fault::times(int count) const
{
    Fault fault = *this;
    fault.count = count;
    return fault;
}

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, which port() reports afterwards.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::accept);
}

HttpServer::~HttpServer() = default;

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

void HttpServer::inject(Fault fault)
{
    m_faults.append(std::move(fault));
}

void HttpServer::accept()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is drained.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // The socket is still emitting its signal here, so it must not be deleted directly.
            socket->deleteLater();
        });
    }
}

void HttpServer::read(QTcpSocket *socket)
{
    const auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end())
        return; // answered already, or stalled
    buffer->append(socket->readAll());
    const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const std::optional<Head> head = parseHead(buffer->left(headEnd));
    const qint64 available = buffer->size() - headEnd - 4;
    // Judged by the declared length, so the refusal goes out without waiting for the body. Neither
    // this request nor a malformed one is recorded.
    if (head && head->length > m_maxRequestBytes) {
        m_buffers.erase(buffer);
        write(socket,
            Response::error(413, QStringLiteral("payload_too_large"),
                QStringLiteral("The request is too large.")));
        return;
    }
    if (head && available < head->length)
        return;
    QByteArray body = head ? buffer->mid(headEnd + 4, head->length) : QByteArray();
    // Must come after the body is copied out and before anything is written: the iterator is not
    // used again, and later data on this socket finds no entry and is ignored.
    m_buffers.erase(buffer);
    if (!head) {
        write(socket,
            Response::error(
                400, QStringLiteral("bad_request"), QStringLiteral("Malformed request.")));
        return;
    }
    serve(socket, record(*head, std::move(body)));
}

void HttpServer::serve(QTcpSocket *socket, const RecordedRequest &request)
{
    // Recorded before the fault is chosen, so requests() also lists requests that were dropped or
    // stalled.
    m_requests.append(request);
    const Fault fault = takeFault(request).value_or(Fault::pass());
    switch (fault.kind) {
    case Fault::Kind::pass:
        write(socket, m_handler(request));
        return;
    case Fault::Kind::respond:
        write(socket, fault.response);
        return;
    case Fault::Kind::stall:
        return; // the socket stays open and silent until the client gives up
    case Fault::Kind::drop:
        socket->abort();
        return;
    case Fault::Kind::malformed:
        // The JSON stops inside a string while write() sends the matching Content-Length, so the
        // HTTP exchange succeeds and only parsing the body fails.
        write(socket, { 200, "{\"profile\": {\"username\": \"ab", "application/json", {} });
        return;
    case Fault::Kind::oversized:
        writeOversized(socket, fault);
        return;
    case Fault::Kind::hold:
        // The handler runs now, so its effects on the service's state do not wait for the release;
        // only the sending does.
        m_held.append({ socket, m_handler(request) });
        return;
    case Fault::Kind::notHttp:
        socket->write("SSH-2.0-OpenSSH\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
}

void HttpServer::releaseHeld()
{
    // The client may not have sent the request yet, or it may be on its way: the faults that
    // would hold it let it through instead, still in their place among the others.
    for (Fault &fault : m_faults)
        if (fault.kind == Fault::Kind::hold)
            fault.kind = Fault::Kind::pass;
    // The list is emptied before the first write. The QPointer is null if the client hung up and
    // its socket was deleted, and that answer is skipped.
    for (const auto &[socket, response] : std::exchange(m_held, {}))
        if (socket)
            write(socket, response);
}

// The oldest matching fault wins, and a pass fault uses up its turn too: pass followed by drop
// spoils the second request. With count 2 the first match leaves 1 and returns a copy; the second
// reaches 0 and removes the fault.
std::optional<Fault> HttpServer::takeFault(const RecordedRequest &request)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault &fault = m_faults[i];
        if ((fault.method.isEmpty() || fault.method == request.method)
            && (fault.path.isEmpty() || fault.path == request.path)) {
            if (--fault.count > 0)
                return fault;
            return m_faults.takeAt(i);
        }
    }
    return std::nullopt;
}

void HttpServer::write(QTcpSocket *socket, const Response &response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + online::httpReasonPhrase(response.status).toLatin1() + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + response.body);
    // Closes only once the pending bytes are written, unlike the abort() used for a drop.
    socket->disconnectFromHost();
}

void HttpServer::writeOversized(QTcpSocket *socket, const Fault &fault)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    if (fault.declareLength)
        head += "Content-Length: " + QByteArray::number(fault.size) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // From two bytes up the filler is a valid empty array, "[   ]" for size 5, so its size is the
    // only thing odd about it.
    QByteArray body(fault.size, ' ');
    if (fault.size >= 2) {
        body[0] = '[';
        body[fault.size - 1] = ']';
    }
    socket->write(head + body);
    socket->disconnectFromHost();
}

} // namespace fake
