#pragma once

#include "core/json_codec.h"
#include "online/api_error.h"
#include "online/bounded_reply.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>

class QNetworkAccessManager;

namespace online {

// A request without a body, or an answer the caller does not read. Written as {}.
struct Empty
{
    bool operator==(const Empty &) const = default;
};

struct APIClientLimits
{
    // How long a request may wait for any data before it counts as offline.
    std::chrono::milliseconds jsonTimeout { 20'000 };
    std::chrono::milliseconds binaryTimeout { 30'000 };
    // How long a request may take in all, however steadily data trickles in; beyond it the
    // request counts as offline too.
    std::chrono::milliseconds jsonDeadline { 60'000 };
    std::chrono::milliseconds binaryDeadline { 120'000 };
    // Makes the timers of the waits above; empty for plain ones.
    ReplyTimerMaker makeTimer = {};
    // The largest answer body read, in bytes; a larger one fails as a TransportError. Checked as
    // the data arrives, and Qt buffers little ahead of it, so memory stays bounded by it too.
    qint64 maxResponseBytes = qint64(8) << 20;
};

// The one HTTP client of the service. Requests are JSON (or raw bytes for the avatar upload) to a
// path under the base URL, with the bearer token of the moment. Refusals, unusable answers,
// unformable requests and lost connectivity throw APIError; a cancelled request, a TLS failure or
// an oversized answer throws TransportError; a body that does not decode throws core::DecodeError.
// Copies share the network manager and the token function. Main thread only.
class APIClient
{
public:
    // The stored session token; called once for every request while it is built.
    using TokenFunction = std::function<std::optional<QString>()>;

    using Limits = APIClientLimits;

    // network is shared by all copies and must outlive every request in flight.
    APIClient(QUrl base, QNetworkAccessManager &network, TokenFunction token, Limits limits = {});

    // The service's own base address (https, path "/v1").
    static const QUrl &defaultBase();
    // https to any host, or http to a loopback host (127.0.0.0/8, ::1, localhost) only.
    static bool isAllowedBase(const QUrl &base);
    // Text as one path segment: everything but ASCII letters, digits and "-._~" becomes the
    // percent escapes of its UTF-8 bytes. Absent when the text is not valid UTF-16 or would not be
    // one segment ("", "." or "..").
    static std::optional<QString> pathSegment(QStringView text);
    // Text as a query value: the characters a query allows (unreserved ones, "!$&'()*+,;=:@/?")
    // stay bare, the rest become percent escapes as in pathSegment. Absent only for invalid
    // UTF-16.
    static std::optional<QString> queryValue(QStringView text);

    const QUrl &base() const { return m_base; }
    const Limits &limits() const { return m_limits; }

    // The base joined to path with exactly one "/" between them. Throws APIError::badRequest()
    // when the result does not parse or is not an allowed address.
    QUrl address(const QString &path) const;

    // method with no body (no Content-Type header either).
    template <typename Response = Empty>
    QCoro::Task<Response> send(QString method, QString path) const
    {
        Prepared prepared = prepare(method, path, m_limits.jsonTimeout, m_limits.jsonDeadline);
        co_return decodeAs<Response>(co_await perform(std::move(prepared)));
    }

    // method with body (a record with a JSON codec, or plain JSON) written as compact JSON with
    // sorted keys. Whatever encoding the body
    // throws passes through unchanged, and nothing is sent.
    template <typename Response = Empty, typename Body>
    QCoro::Task<Response> send(QString method, QString path, Body body) const
    {
        Prepared prepared = prepare(method, path, m_limits.jsonTimeout, m_limits.jsonDeadline);
        attachBody(prepared, encodeBody(body), QStringLiteral("application/json"));
        co_return decodeAs<Response>(co_await perform(std::move(prepared)));
    }

    // method with data sent unchanged under contentType, and the longer timeout.
    template <typename Response = Empty>
    QCoro::Task<Response> sendBinary(
        QString method, QString path, QByteArray data, QString contentType) const
    {
        Prepared prepared = prepare(method, path, m_limits.binaryTimeout, m_limits.binaryDeadline);
        attachBody(prepared, std::move(data), contentType);
        co_return decodeAs<Response>(co_await perform(std::move(prepared)));
    }

private:
    // Everything one request needs once the client itself may be gone.
    struct Prepared
    {
        QPointer<QNetworkAccessManager> network;
        QNetworkRequest request;
        QByteArray verb;
        QByteArray body; // empty: none
        ReplyLimits limits;
    };

    Prepared prepare(const QString &method, const QString &path, std::chrono::milliseconds timeout,
        std::chrono::milliseconds deadline) const;
    static void attachBody(Prepared &prepared, QByteArray body, const QString &contentType);
    // The body of a 2xx answer; every other outcome throws.
    static QCoro::Task<QByteArray> perform(Prepared prepared);

    template <typename Body> static QByteArray encodeBody(const Body &body)
    {
        if constexpr (std::is_same_v<Body, Empty>)
            return QByteArrayLiteral("{}");
        else if constexpr (std::is_convertible_v<Body, QJsonValue>)
            return core::encodeJson(QJsonValue(body));
        else
            return core::encodeJson(core::toJson(body));
    }

    template <typename Response> static Response decodeAs(const QByteArray &body)
    {
        if constexpr (std::is_same_v<Response, Empty>)
            return Empty {};
        else
            return core::fromJson<Response>(core::parseJson(body));
    }

    QUrl m_base;
    QPointer<QNetworkAccessManager> m_network;
    TokenFunction m_token;
    Limits m_limits;
};

} // namespace online
