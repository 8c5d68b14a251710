#pragma once

#include "core/safe_image.h"
#include "online/bounded_reply.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QPainter;

namespace me {

class AvatarDiskStore;

// What a player's picture comes in: the profile editor uploads JPEG. Nothing else is decoded
// for an avatar, whatever its address or its type says.
inline constexpr core::SafeImage::Formats avatarFormats
    = core::SafeImage::Formats(core::SafeImage::Format::jpeg) | core::SafeImage::Format::png;

struct AvatarCacheLimits
{
    // The whole download, from the request to the last byte.
    std::chrono::milliseconds timeout { 15'000 };
    // Makes the timers of that wait; empty for plain ones.
    online::ReplyTimerMaker makeTimer = {};
    // The largest body read; a larger one, declared or not, is cut off as it arrives and gives
    // nothing.
    qint64 maxBodyBytes = qint64(4) << 20;
    // Photos with a side above sourceLimit are refused; the rest come out at most
    // maxPixelSize on their long side.
    int maxPixelSize = 480;
    int sourceLimit = 2048;
    // Decoded photos kept in memory, and answers kept on disk, in bytes.
    qint64 memoryBytes = qint64(48) << 20;
    qint64 diskBytes = qint64(32) << 20;
};

// The players' uploaded avatar photos, fetched with a plain GET (no token, "Accept: image/*"),
// decoded to at most 480 pixels on the long side and kept for the rest of the process. The
// photo's version is part of its address, so nothing is ever invalidated: a new upload is a new
// address. Simultaneous requests for one address share one download; a failed download is not
// remembered, so the next request tries again. Only JPEG and PNG are decoded (avatarFormats).
// Answers that decode are also kept on disk, so a photo seen in an earlier run needs no network;
// a kept answer that no longer decodes, or anything but a plain file in its place, is dropped
// from the disk and downloaded again. Photos, the ones held on this device too, are decoded away
// from the window's thread (ImageWork::avatars()); a cache gone before a decode ends takes nothing
// from it. Main thread only.
class AvatarImageCache : public QObject
{
    Q_OBJECT
public:
    using Limits = AvatarCacheLimits;

    // diskFolder: where answers are kept between runs; empty keeps nothing on disk.
    explicit AvatarImageCache(
        const QString &diskFolder, Limits limits = {}, QObject *parent = nullptr);
    // Every caller still waiting gets no photo.
    ~AvatarImageCache() override;

    // The application's cache, keeping answers under the desktop's cache folder
    // ("Tavo/avatars"). Made on first use; lives as long as the process.
    static AvatarImageCache &shared();

    // The photo at url; absent when none could be had this time (no connection, timeout, an
    // answer outside 2xx, a body too large or no image, a photo over the source limit, an address
    // that is neither https nor http to this machine, a redirect to another origin). Never throws.
    QCoro::Task<std::optional<QImage>> image(QUrl url);
    // The photo at url when it is already in memory; never downloads.
    std::optional<QImage> cached(const QUrl &url) const;
    // A photo whose bytes this device holds (the player's own, or one being edited), decoded
    // like a download within the limits and kept in memory under its contents, so every view
    // of the same bytes shares one decode; absent when the bytes are no avatar photo. A failure
    // is not remembered.
    QCoro::Task<std::optional<QImage>> localImage(QByteArray bytes);
    // The photo of bytes when it is already in memory; never decodes.
    std::optional<QImage> cachedLocal(const QByteArray &bytes) const;
    // Keeps image in memory as the photo at url (a photo this device has just uploaded there).
    void insert(const QUrl &url, const QImage &image) { keep(key(url), image); }
    // Whether a download for url is running.
    bool isLoading(const QUrl &url) const { return m_inFlight.contains(key(url)); }

    const Limits &limits() const { return m_limits; }

private:
    // One running download and the callers waiting for it.
    struct Download
    {
        std::optional<QImage> result;
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct Wait;

    static QString key(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }
    static QString key(const QByteArray &bytes);
    std::optional<QImage> held(const QString &key) const;
    std::shared_ptr<Download> begin(const QString &key);
    std::shared_ptr<Download> start(const QUrl &url);
    // Downloads the photo at url and finishes its download.
    void request(const QUrl &url);
    // The answer kept on disk for url; one over the body cap is dropped.
    std::optional<QByteArray> fromDisk(const QUrl &url) const;
    // Decodes body on the avatar pool; then gets the photo, or nothing, on this thread while the
    // cache exists.
    void decode(const QByteArray &body, std::function<void(std::optional<QImage>)> then);
    void keep(const QString &key, const QImage &image);
    void store(const QUrl &url, const QByteArray &body);
    void finish(const QString &key, std::optional<QImage> result);

    Limits m_limits;
    QNetworkAccessManager *m_network;
    std::unique_ptr<AvatarDiskStore> m_disk;
    QCache<QString, QImage> m_memory; // cost in KiB
    QHash<QString, std::shared_ptr<Download>> m_inFlight;
};

// Draws image stretched over the square of side points at the painter's origin; the profile
// editor crops its photos with it.
void drawSquareImage(QPainter &painter, const QImage &image, double side);

} // namespace me
