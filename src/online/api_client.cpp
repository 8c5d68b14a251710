#include "online/api_client.h"

#include "online/http_status.h"
#include "online/transport_error.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

namespace online {

namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// How much of an answer Qt may hold before this client has read it: the network thread stops
// reading from the socket beyond it, whatever the main thread is busy with.
constexpr qint64 readAhead = qint64(64) << 10;

// Watches one reply: takes its body as it arrives, aborts it after a quiet spell, at its deadline
// or once its body outgrows the cap, and remembers why, since Qt reports all of these as a plain
// cancellation. Aborts are queued so the reply never finishes (and the awaiting coroutine never
// resumes) inside one of its own signals.
class ReplyWatch
{
public:
    ReplyWatch(QNetworkReply *reply, std::chrono::milliseconds timeout,
        std::chrono::milliseconds deadline, qint64 maxBytes)
        : m_reply(reply)
        , m_maxBytes(maxBytes)
    {
        reply->setReadBufferSize(readAhead);
        m_idle.setSingleShot(true);
        m_idle.setInterval(timeout);
        m_deadline.setSingleShot(true);
        m_deadline.setInterval(deadline);
        QObject::connect(&m_idle, &QTimer::timeout, &m_idle, [this] { stop(m_timedOut); });
        QObject::connect(&m_deadline, &QTimer::timeout, &m_idle, [this] { stop(m_timedOut); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_idle, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            check(length.isValid() ? length.toLongLong() : 0);
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &m_idle,
            [this](qint64 received, qint64 total) { check(std::max(received, total)); });
        QObject::connect(reply, &QIODevice::readyRead, &m_idle, [this] { take(); });
        QObject::connect(
            reply, &QNetworkReply::uploadProgress, &m_idle, [this] { m_idle.start(); });
        m_idle.start();
        m_deadline.start();
    }

    bool timedOut() const { return m_timedOut; }
    bool tooLarge() const { return m_tooLarge; }
    // The whole body once the reply has finished.
    QByteArray body()
    {
        take();
        return m_body;
    }

private:
    void take()
    {
        if (m_timedOut || m_tooLarge || !m_reply)
            return;
        m_body += m_reply->read(m_maxBytes + 1 - m_body.size());
        check(m_body.size() + m_reply->bytesAvailable());
    }

    void check(qint64 bytes)
    {
        if (bytes > m_maxBytes)
            stop(m_tooLarge);
        else
            m_idle.start();
    }

    void stop(bool &reason)
    {
        if (m_timedOut || m_tooLarge)
            return;
        reason = true;
        m_idle.stop();
        m_deadline.stop();
        m_body.clear();
        // The reply goes with its manager; a watch left waiting on it has nothing to abort.
        if (m_reply)
            QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    QTimer m_idle;
    QTimer m_deadline;
    QByteArray m_body;
    bool m_timedOut = false;
    bool m_tooLarge = false;
};

TransportError oversized()
{
    return TransportError(QNetworkReply::UnknownContentError,
        QStringLiteral("The answer is larger than the client accepts."));
}

// No connection, connection lost, timed out, host not found, host unreachable.
bool meansOffline(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    default:
        return false;
    }
}

// Connection and proxy failures (the codes below 200) never carry a usable answer.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

APIError refusal(int status, const QByteArray &body)
{
    try {
        const QJsonObject error
            = core::requireObject(core::objectValue(core::parseJson(body)), "error");
        return { status, shownServiceText(core::requireString(error, "code")),
            shownServiceText(core::requireString(error, "message")) };
    } catch (const core::DecodeError &) {
        return { status, QStringLiteral("http_") + QString::number(status),
            httpReasonPhrase(status) };
    }
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

APIClient::APIClient(QUrl base, QNetworkAccessManager &network, TokenFunction token, Limits limits)
    : m_base(std::move(base))
    , m_network(&network)
    , m_token(std::move(token))
    , m_limits(limits)
{ }

const QUrl &APIClient::defaultBase()
{
    static const QUrl base(QStringLiteral("https://api.tavo.app/v1"));
    return base;
}

bool APIClient::isAllowedBase(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty())
        return false;
    const QString scheme = base.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(base.host());
}

std::optional<QString> APIClient::queryValue(QStringView text)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    // Qt leaves exactly the unreserved characters bare and writes upper-case hex digits.
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString()));
}

std::optional<QString> APIClient::pathSegment(QStringView text)
{
    if (text.isEmpty() || text == u"." || text == u"..")
        return std::nullopt;
    return queryValue(text);
}

QUrl APIClient::address(const QString &path) const
{
    QString text = m_base.toString(QUrl::FullyEncoded);
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    qsizetype start = 0;
    while (start < path.size() && path.at(start) == QLatin1Char('/'))
        ++start;
    text += QLatin1Char('/') + QStringView(path).mid(start);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !isAllowedBase(url))
        throw APIError::badRequest();
    return url;
}

APIClient::Prepared APIClient::prepare(const QString &method, const QString &path,
    std::chrono::milliseconds timeout, std::chrono::milliseconds deadline) const
{
    QNetworkRequest request(address(path));
    request.setRawHeader("Accept", "application/json");
    if (const std::optional<QString> token = m_token ? m_token() : std::nullopt) {
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        // The answer belongs to one player: keep it out of every cache.
        request.setAttribute(
            QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    // The bearer token must never follow a redirect to another origin.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return { m_network, std::move(request), method.toUtf8(), std::nullopt, timeout, deadline,
        m_limits.maxResponseBytes };
}

void APIClient::attachBody(Prepared &prepared, QByteArray body, const QString &contentType)
{
    prepared.request.setRawHeader("Content-Type", contentType.toUtf8());
    prepared.body = std::move(body);
}

QCoro::Task<QByteArray> APIClient::perform(Prepared prepared)
{
    if (!prepared.network)
        throw TransportError(
            QNetworkReply::OperationCanceledError, QStringLiteral("The network manager is gone."));
    QNetworkAccessManager &network = *prepared.network;
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(prepared.body
            ? network.sendCustomRequest(prepared.request, prepared.verb, *prepared.body)
            : network.sendCustomRequest(prepared.request, prepared.verb));
    ReplyWatch watch(reply.get(), prepared.timeout, prepared.deadline, prepared.maxResponseBytes);
    co_await reply.get();

    const QNetworkReply::NetworkError error = reply->error();
    if (watch.timedOut() && error == QNetworkReply::OperationCanceledError)
        throw APIError::offline();
    if (watch.tooLarge())
        throw oversized();
    if (meansOffline(error))
        throw APIError::offline();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportFailure(error) || (error != QNetworkReply::NoError && !status.isValid()))
        throw TransportError(error, reply->errorString());
    if (!status.isValid())
        throw APIError::badResponse();
    const int code = status.toInt();
    const QByteArray body = watch.body();
    if (watch.tooLarge())
        throw oversized();
    if (code < 200 || code > 299)
        throw refusal(code, body);
    co_return body;
}

} // namespace online
