#include "online/api_client.h"

#include "online/bounded_reply.h"
#include "online/http_status.h"
#include "online/transport_error.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoroNetworkReply>

#include <memory>

namespace online {

namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// No connection, connection lost, timed out, host not found, host or network unreachable, and
// the same through a proxy.
bool meansOffline(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    // Qt's word for every other socket failure, "Host unreachable" and "Network unreachable" among
    // them.
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    // A POST's connection closed before the answer, and the POST is not sent again (sendOnce).
    case QNetworkReply::ContentReSendError:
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

// A POST may have been acted on before its connection broke, so it goes out once. Every other
// method is idempotent: Qt may send it again after the ordinary keep-alive race (a server closing
// an idle connection just as the request goes out) and follows a same-origin 307 or 308 with it.
QNetworkReply *sendRequest(QNetworkAccessManager &network, const QNetworkRequest &request,
    const QByteArray &verb, const QByteArray &body)
{
    if (verb == "POST")
        return sendOnce(network, request, verb, body);
    if (body.isEmpty())
        return network.sendCustomRequest(request, verb);
    return network.sendCustomRequest(request, verb, body);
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

std::optional<QString> APIClient::pathSegment(QStringView text)
{
    if (text.isEmpty() || text == u"." || text == u".." || !text.isValidUtf16())
        return std::nullopt;
    // Qt leaves exactly the unreserved characters bare and writes upper-case hex digits.
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString()));
}

std::optional<QString> APIClient::queryValue(QStringView text)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString(), "!$&'()*+,;=:@/?"));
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
    return { m_network, std::move(request), method.toUtf8(), {},
        { timeout, deadline, m_limits.maxResponseBytes, m_limits.makeTimer } };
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
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(
        sendRequest(*prepared.network, prepared.request, prepared.verb, prepared.body));
    const BoundedReply watch(reply.get(), prepared.limits);
    co_await reply.get();

    const QNetworkReply::NetworkError error = reply->error();
    if (watch.stop() == BoundedReply::Stop::tooLarge)
        throw TransportError(QNetworkReply::UnknownContentError,
            QStringLiteral("The answer is larger than the client accepts."));
    if (watch.stop() == BoundedReply::Stop::timedOut
        && error == QNetworkReply::OperationCanceledError)
        throw APIError::offline();
    if (meansOffline(error))
        throw APIError::offline();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportFailure(error) || (error != QNetworkReply::NoError && !status.isValid()))
        throw TransportError(error, reply->errorString());
    if (!status.isValid())
        throw APIError::badResponse();
    const int code = status.toInt();
    const QByteArray &body = watch.body();
    if (code < 200 || code > 299)
        throw refusal(code, body);
    co_return body;
}

} // namespace online
