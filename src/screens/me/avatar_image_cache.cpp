#include "screens/me/avatar_image_cache.h"

#include "core/safe_image.h"
#include "online/api_client.h"
#include "online/bounded_reply.h"
#include "screens/me/avatar_disk_store.h"
#include "screens/me/image_work.h"

#include <QFutureWatcher>
#include <QHashFunctions>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QStandardPaths>

namespace me {

namespace {

// QCache counts in whole units; photos are counted in KiB.
qint64 costOf(const QImage &image)
{
    return std::max<qint64>(1, image.sizeInBytes() / 1024);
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
    // The disk is consulted and filled here rather than by the network manager, which would keep
    // failed answers and skip kept ones once their age runs out.
    if (!diskFolder.isEmpty())
        m_disk = std::make_unique<AvatarDiskStore>(diskFolder, limits.diskBytes);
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
    return held(key(url));
}

std::optional<QImage> AvatarImageCache::cachedLocal(const QByteArray &bytes) const
{
    return held(key(bytes));
}

std::optional<QImage> AvatarImageCache::held(const QString &key) const
{
    if (const QImage *image = m_memory.object(key))
        return *image;
    return std::nullopt;
}

QString AvatarImageCache::key(const QByteArray &bytes)
{
    // Apart from every address, which has a scheme. A quick hash, as every view showing a photo
    // asks on the window's thread: a cryptographic one takes tens of milliseconds for a photo of
    // a few megabytes. The bytes are this device's own photos, never chosen to collide.
    return QStringLiteral("local:%1:%2")
        .arg(bytes.size())
        .arg(quint64(qHash(bytes, size_t(0x7461766F))), 16, 16, QLatin1Char('0'));
}

QCoro::Task<std::optional<QImage>> AvatarImageCache::image(QUrl url)
{
    if (std::optional<QImage> hit = cached(url))
        co_return hit;
    if (!url.isValid() || !online::APIClient::isAllowedBase(url))
        co_return std::nullopt;
    std::shared_ptr<Download> download = m_inFlight.value(key(url));
    if (!download)
        download = start(url);
    // A named awaiter: g++ 12 mishandles temporaries inside co_await expressions.
    Wait wait { std::move(download) };
    std::optional<QImage> result = co_await wait;
    co_return result;
}

QCoro::Task<std::optional<QImage>> AvatarImageCache::localImage(QByteArray bytes)
{
    const QString local = key(bytes);
    if (std::optional<QImage> hit = held(local))
        co_return hit;
    std::shared_ptr<Download> download = m_inFlight.value(local);
    if (!download) {
        download = begin(local);
        decode(
            bytes, [this, local](std::optional<QImage> image) { finish(local, std::move(image)); });
    }
    Wait wait { std::move(download) };
    std::optional<QImage> result = co_await wait;
    co_return result;
}

std::shared_ptr<AvatarImageCache::Download> AvatarImageCache::begin(const QString &key)
{
    auto download = std::make_shared<Download>();
    m_inFlight.insert(key, download);
    return download;
}

std::shared_ptr<AvatarImageCache::Download> AvatarImageCache::start(const QUrl &url)
{
    std::shared_ptr<Download> download = begin(key(url));
    if (std::optional<QByteArray> kept = fromDisk(url)) {
        decode(*kept, [this, url](std::optional<QImage> image) {
            if (image) {
                finish(key(url), std::move(image));
                return;
            }
            m_disk->remove(url); // damaged, or refused since it was kept
            request(url);
        });
    } else {
        request(url);
    }
    return download;
}

void AvatarImageCache::request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*");
    // Another host's picture must not pass for the player's photo, nor come in the clear.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    // The watch lives as long as the connection below, which goes with the reply or the cache.
    auto watch = std::make_shared<online::BoundedReply>(reply,
        online::ReplyLimits {
            m_limits.timeout, m_limits.timeout, m_limits.maxBodyBytes, m_limits.makeTimer });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, watch] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = watch->stop() == online::BoundedReply::Stop::none
            && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
        if (!ok) {
            finish(key(url), std::nullopt);
            return;
        }
        const QByteArray body = watch->body();
        decode(body, [this, url, body](std::optional<QImage> image) {
            if (image)
                store(url, body);
            finish(key(url), std::move(image));
        });
    });
}

void AvatarImageCache::decode(
    const QByteArray &body, std::function<void(std::optional<QImage>)> then)
{
    // The watcher is the cache's: a cache gone before the decode ends takes nothing.
    auto *watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->result());
    });
    watcher->setFuture(ImageWork::avatars().run<std::optional<QImage>>(
        [body, maxPixelSize = m_limits.maxPixelSize, sourceLimit = m_limits.sourceLimit](
            std::stop_token stop) {
            return core::SafeImage::image(body, maxPixelSize, sourceLimit, stop, avatarFormats);
        }));
}

std::optional<QByteArray> AvatarImageCache::fromDisk(const QUrl &url) const
{
    if (!m_disk)
        return std::nullopt;
    return m_disk->read(url, m_limits.maxBodyBytes);
}

void AvatarImageCache::store(const QUrl &url, const QByteArray &body)
{
    if (m_disk)
        m_disk->write(url, body);
}

void AvatarImageCache::keep(const QString &key, const QImage &image)
{
    m_memory.insert(key, new QImage(image), costOf(image));
}

void AvatarImageCache::finish(const QString &key, std::optional<QImage> result)
{
    const std::shared_ptr<Download> download = m_inFlight.take(key);
    if (!download)
        return;
    if (result)
        keep(key, *result);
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
