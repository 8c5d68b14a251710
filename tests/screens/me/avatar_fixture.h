#pragma once

#include "fake_http_server.h"
#include "reply_timers.h"

#include "screens/me/avatar_image_cache.h"

#include "online/account.h"
#include "online/token_store.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace testing_me {

// An image of size in one colour, encoded in format ("PNG", "JPEG").
inline QByteArray encodedImage(
    QSize size, QColor color = QColor(40, 120, 200), const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A request running in the background: its answer lands in `result` when it arrives.
struct Pending
{
    bool done = false;
    std::optional<QImage> result;
};

inline QCoro::Task<> collect(
    QCoro::Task<std::optional<QImage>> task, std::shared_ptr<Pending> pending)
{
    pending->result = co_await std::move(task);
    pending->done = true;
}

inline std::shared_ptr<Pending> request(me::AvatarImageCache &cache, const QUrl &url)
{
    auto pending = std::make_shared<Pending>();
    collect(cache.image(url), pending);
    return pending;
}

// A loopback image server for the avatar photos: it answers "users/<name>/avatar" with the
// bytes put in `photos` under that path and 404 otherwise, and an account and a cache over it.
class AvatarServerFixture
{
public:
    AvatarServerFixture()
    {
        photos.insert(QStringLiteral("users/ann/avatar"), encodedImage(QSize(64, 64)));
    }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(server.port())); }
    QUrl photoURL(const QString &user, const QString &version) const
    {
        return *account.avatarURL(user, version);
    }
    int requestsFor(const QString &path) const
    {
        int count = 0;
        for (const fake::RecordedRequest &request : server.requests())
            count += request.path == path;
        return count;
    }
    static me::AvatarImageCache::Limits quickLimits()
    {
        me::AvatarImageCache::Limits limits;
        limits.maxBodyBytes = 64 << 10;
        return limits;
    }
    // The caches' limits: a download waits until it ends or a test runs its wait out (timers),
    // however busy the machine.
    me::AvatarImageCache::Limits cacheLimits() const
    {
        me::AvatarImageCache::Limits limits = quickLimits();
        limits.makeTimer = timers.maker();
        return limits;
    }

    QTemporaryDir dir;
    QHash<QString, QByteArray> photos;
    fake::HttpServer server { [this](const fake::RecordedRequest &request) {
        const auto photo = photos.constFind(request.path);
        if (photo == photos.cend())
            return fake::Response { 404, "not found", "text/plain", {} };
        return fake::Response { 200, *photo, "image/png", {} };
    } };
    online::Account account { std::make_shared<online::MemoryTokenStore>(), base(),
        std::make_shared<QSettings>(
            dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat) };
    fake::ReplyTimers timers;
    std::unique_ptr<me::AvatarImageCache> cache = std::make_unique<me::AvatarImageCache>(
        dir.filePath(QStringLiteral("avatars")), cacheLimits());
};

} // namespace testing_me
