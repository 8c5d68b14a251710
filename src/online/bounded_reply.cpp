#include "online/bounded_reply.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace online {

namespace {

// How much of an answer Qt may hold before it has been taken: the network thread stops reading
// from the socket beyond it, whatever the main thread is busy with.
constexpr qint64 readAhead = qint64(64) << 10;

// A request body that is read once and cannot rewind (see sendOnce).
class OneShotBody : public QIODevice
{
public:
    OneShotBody(QByteArray data, QObject *parent)
        : QIODevice(parent)
        , m_data(std::move(data))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 size() const override { return m_data.size(); }
    qint64 bytesAvailable() const override
    {
        return m_data.size() - m_read + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, qint64(m_data.size()) - m_read);
        std::copy_n(m_data.constData() + m_read, count, data);
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

} // namespace

BoundedReply::BoundedReply(QNetworkReply *reply, ReplyLimits limits)
    : m_reply(reply)
    , m_maxBytes(limits.maxBytes)
    , m_idle(limits.makeTimer ? limits.makeTimer() : std::make_unique<QTimer>())
    , m_deadline(limits.makeTimer ? limits.makeTimer() : std::make_unique<QTimer>())
{
    reply->setReadBufferSize(readAhead);
    // Qt starts a request with a body from the event loop, and only a started request hears of
    // the limit: say it again then, or the answer floods in ahead of the abort.
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(readAhead); }, Qt::QueuedConnection);
    m_idle->setSingleShot(true);
    m_idle->setInterval(limits.idle);
    m_deadline->setSingleShot(true);
    m_deadline->setInterval(limits.deadline);
    QObject::connect(
        m_idle.get(), &QTimer::timeout, m_idle.get(), [this] { abort(Stop::timedOut); });
    QObject::connect(
        m_deadline.get(), &QTimer::timeout, m_idle.get(), [this] { abort(Stop::timedOut); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, m_idle.get(), [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        check(length.isValid() ? length.toLongLong() : 0);
    });
    QObject::connect(reply, &QIODevice::readyRead, m_idle.get(), [this] { take(); });
    QObject::connect(reply, &QNetworkReply::finished, m_idle.get(), [this] {
        take();
        m_idle->stop();
        m_deadline->stop();
    });
    QObject::connect(
        reply, &QNetworkReply::uploadProgress, m_idle.get(), [this] { m_idle->start(); });
    m_idle->start();
    m_deadline->start();
}

void BoundedReply::take()
{
    if (m_stop != Stop::none || !m_reply)
        return;
    m_body += m_reply->read(m_maxBytes + 1 - m_body.size());
    check(m_body.size() + m_reply->bytesAvailable());
}

void BoundedReply::check(qint64 bytes)
{
    if (bytes > m_maxBytes)
        abort(Stop::tooLarge);
    else
        m_idle->start();
}

void BoundedReply::abort(Stop why)
{
    if (m_stop != Stop::none)
        return;
    m_stop = why;
    m_idle->stop();
    m_deadline->stop();
    m_body.clear();
    m_body.squeeze();
    // The reply goes with its manager; a watch left waiting on it has nothing to abort.
    if (m_reply)
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

QNetworkReply *sendOnce(QNetworkAccessManager &network, QNetworkRequest request,
    const QByteArray &verb, const QByteArray &body)
{
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new OneShotBody(body, nullptr);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, device);
    device->setParent(reply);
    return reply;
}

} // namespace online
