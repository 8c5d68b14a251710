#include "screens/me/avatar_image_cache.h"

#include "core/safe_image.h"
#include "online/api_client.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>

namespace me {

namespace {

// QCache counts in whole units; photos are counted in KiB.
qint64 costOf(const QImage &image)
{
    return std::max<qint64>(1, image.sizeInBytes() / 1024);
}

// Aborts reply once it has run longer than timeout or its body outgrows maxBytes. The abort is
// queued so the reply never finishes inside one of its own signals.
void watch(QNetworkReply *reply, std::chrono::milliseconds timeout, qint64 maxBytes)
{
    const auto stop = [reply] {
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, stop);
    deadline->start(timeout);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            stop();
    });
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [maxBytes, stop](qint64 received, qint64) {
            if (received > maxBytes)
                stop();
        });
}

} // namespace

// Suspends a caller until its download is done; a download that is already done does not
// suspend.
struct AvatarImageCache::Wait
{
    std::shared_ptr<Download> download;

    bool await_ready() const noexcept { return download->done; }
    void await_suspend(std::coroutine_handle<> caller) { download->waiters.push_back(caller); }
    std::optional<QImage> await_resume() const { return download->result; }
};

AvatarImageCache::AvatarImageCache(const QString &diskFolder, Limits limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
    , m_network(new QNetworkAccessManager(this))
{
    m_memory.setMaxCost(std::max<qint64>(1, limits.memoryBytes / 1024));
    // The disk cache is consulted and filled here rather than by the network manager, which
    // would keep failed answers and skip kept ones once their age runs out.
    if (!diskFolder.isEmpty()) {
        m_disk = new QNetworkDiskCache(this);
        m_disk->setCacheDirectory(diskFolder);
        m_disk->setMaximumCacheSize(limits.diskBytes);
    }
}

AvatarImageCache::~AvatarImageCache()
{
    const auto running = std::exchange(m_inFlight, {});
    for (const std::shared_ptr<Download> &download : running) {
        download->done = true;
        for (std::coroutine_handle<> waiter : std::exchange(download->waiters, {}))
            waiter.resume();
    }
}

AvatarImageCache &AvatarImageCache::shared()
{
    static AvatarImageCache *const cache = new AvatarImageCache(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Tavo/avatars"));
    return *cache;
}

std::optional<QImage> AvatarImageCache::cached(const QUrl &url) const
{
    if (const QImage *image = m_memory.object(key(url)))
        return *image;
    return std::nullopt;
}

QCoro::Task<std::optional<QImage>> AvatarImageCache::image(QUrl url)
{
    if (std::optional<QImage> hit = cached(url))
        co_return hit;
    if (!url.isValid() || !online::APIClient::isAllowedBase(url))
        co_return std::nullopt;
    if (std::optional<QImage> kept = fromDisk(url))
        co_return kept;
    std::shared_ptr<Download> download = m_inFlight.value(key(url));
    if (!download)
        download = start(url);
    // A named awaiter: g++ 12 mishandles temporaries inside co_await expressions.
    Wait wait { std::move(download) };
    std::optional<QImage> result = co_await wait;
    co_return result;
}

std::shared_ptr<AvatarImageCache::Download> AvatarImageCache::start(const QUrl &url)
{
    auto download = std::make_shared<Download>();
    m_inFlight.insert(key(url), download);

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*");
    QNetworkReply *reply = m_network->get(request);
    watch(reply, m_limits.timeout, m_limits.maxBodyBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const std::optional<QByteArray> bytes = body(*reply);
        std::optional<QImage> image = bytes ? decode(*bytes) : std::nullopt;
        if (image)
            store(url, *bytes);
        finish(url, std::move(image));
    });
    return download;
}

std::optional<QByteArray> AvatarImageCache::body(QNetworkReply &reply) const
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() != QNetworkReply::NoError || status < 200 || status > 299)
        return std::nullopt;
    QByteArray bytes = reply.read(m_limits.maxBodyBytes + 1);
    if (bytes.size() > m_limits.maxBodyBytes)
        return std::nullopt;
    return bytes;
}

std::optional<QImage> AvatarImageCache::decode(const QByteArray &body) const
{
    return core::SafeImage::image(body, m_limits.maxPixelSize, m_limits.sourceLimit);
}

std::optional<QImage> AvatarImageCache::fromDisk(const QUrl &url)
{
    if (!m_disk)
        return std::nullopt;
    const std::unique_ptr<QIODevice> device(m_disk->data(url));
    if (!device)
        return std::nullopt;
    const QByteArray bytes = device->read(m_limits.maxBodyBytes + 1);
    std::optional<QImage> image
        = bytes.size() > m_limits.maxBodyBytes ? std::nullopt : decode(bytes);
    if (image)
        keep(url, *image);
    else
        m_disk->remove(url);
    return image;
}

void AvatarImageCache::store(const QUrl &url, const QByteArray &body)
{
    if (!m_disk)
        return;
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    if (QIODevice *device = m_disk->prepare(meta)) {
        device->write(body);
        m_disk->insert(device);
    }
}

void AvatarImageCache::keep(const QUrl &url, const QImage &image)
{
    m_memory.insert(key(url), new QImage(image), costOf(image));
}

void AvatarImageCache::finish(const QUrl &url, std::optional<QImage> result)
{
    const std::shared_ptr<Download> download = m_inFlight.take(key(url));
    if (!download)
        return;
    if (result)
        keep(url, *result);
    download->result = std::move(result);
    download->done = true;
    for (std::coroutine_handle<> waiter : std::exchange(download->waiters, {}))
        waiter.resume();
}

void drawSquareImage(QPainter &painter, const QImage &image, double side)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, side, side), image);
    painter.restore();
}

} // namespace me
