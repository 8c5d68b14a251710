#include "screens/me/profile_editor_model.h"

#include "core/graphemes.h"
#include "core/haptics.h"
#include "core/plain_file.h"
#include "core/profile_store.h"
#include "online/account.h"
#include "online/api_error.h"
#include "screens/me/avatar_image_cache.h"
#include "screens/me/avatar_photo.h"
#include "screens/me/image_work.h"

#include <QCoroFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QPointer>

namespace me {

int characterCount(const QString &text)
{
    // A text never holds more characters than code units.
    return int(core::graphemeCount(text, text.size()));
}

QString limitedBio(const QString &text)
{
    return core::leadingGraphemes(text, maxBioLength);
}

std::optional<QByteArray> readPhotoFile(const QString &path, qint64 maxBytes)
{
    // The player's own choice, perhaps through a link; but never a pipe that would hold the
    // window until something writes to it.
    std::optional<QByteArray> bytes = core::readPlainFile(path, maxBytes, true);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

ProfileEditorModel::ProfileEditorModel(core::ProfileStore &profile, online::Account &account,
    AvatarImageCache &avatars, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_account(account)
    , m_avatars(avatars)
    , m_prepare([](const QByteArray &bytes, std::stop_token stop) {
        return squareAvatarJPEG(bytes, avatarPhotoBudget, avatarPhotoSide, std::move(stop));
    })
{ }

ProfileEditorModel::~ProfileEditorModel()
{
    m_abandon.request_stop();
}

QString ProfileEditorModel::photoError()
{
    return QStringLiteral("Couldn’t read that photo. Try another image.");
}

void ProfileEditorModel::load()
{
    m_look = m_profile.look();
    m_bioText = m_look.bio.value_or(QString());
    Q_EMIT changed();
}

bool ProfileEditorModel::hasPhoto() const
{
    if (m_removedPhoto)
        return false;
    return m_pendingPhoto || m_profile.localAvatarData() || m_look.avatarImageVersion;
}

core::ProfileLook ProfileEditorModel::previewLook() const
{
    core::ProfileLook look = m_look;
    look.bio = core::ProfileLook::cleanBio(m_bioText);
    return look;
}

std::optional<QString> ProfileEditorModel::previewUsername() const
{
    return m_removedPhoto ? std::nullopt : m_account.username();
}

std::optional<QByteArray> ProfileEditorModel::previewPhoto() const
{
    if (m_removedPhoto)
        return std::nullopt;
    return m_pendingPhoto ? m_pendingPhoto : m_profile.localAvatarData();
}

void ProfileEditorModel::setBioText(const QString &text)
{
    const QString limited = limitedBio(text);
    if (limited == m_bioText)
        return;
    m_bioText = limited;
    Q_EMIT changed();
}

void ProfileEditorModel::chooseSticker(const QString &id)
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_look.avatarSticker = id;
    if (hasPhoto())
        removePhoto();
    else
        abandonPreparation(); // the sticker is the newer choice
    Q_EMIT changed();
}

void ProfileEditorModel::chooseFrame(core::AvatarFrame frame)
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_look.avatarFrame = frame;
    Q_EMIT changed();
}

void ProfileEditorModel::chooseBanner(core::ProfileBanner banner)
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_look.banner = banner;
    Q_EMIT changed();
}

void ProfileEditorModel::chooseColor(core::Tint tint)
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_look.avatarColor = tint;
    Q_EMIT changed();
}

void ProfileEditorModel::chooseTitle(const QString &id)
{
    if (id == u"none")
        m_look.title.reset();
    else
        m_look.title = id;
    Q_EMIT changed();
}

bool ProfileEditorModel::toggleShowcase(const QString &id)
{
    if (m_look.showcase.contains(id)) {
        m_look.showcase.removeOne(id);
    } else if (m_look.showcase.size() >= 3) {
        core::Haptics::shared().play(core::Haptics::Event::deny);
        return false;
    } else {
        m_look.showcase.append(id);
    }
    core::Haptics::shared().play(core::Haptics::Event::tick);
    Q_EMIT changed();
    return true;
}

void ProfileEditorModel::removePhoto()
{
    abandonPreparation(); // a photo still being prepared would bring a photo back
    m_pendingPhoto.reset();
    m_removedPhoto = true;
    m_look.avatarImageVersion.reset();
    Q_EMIT changed();
}

void ProfileEditorModel::setPhotoPreparation(PhotoPreparation preparation)
{
    m_prepare = std::move(preparation);
}

void ProfileEditorModel::finishPick(int token, const std::optional<QByteArray> &bytes)
{
    if (token != m_pick)
        return; // a later pick came meanwhile
    abandonPreparation(); // the newest pick wins whatever an earlier one gives
    if (!bytes) {
        landPhoto(std::nullopt);
        return;
    }
    m_preparing = true;
    Q_EMIT changed();
    // Photos are prepared away from the window's thread, never more than the pool's threads at
    // once; quitting stops them. The watcher is the model's: a model gone before the result
    // takes nothing.
    m_preparation = ImageWork::photos().run<std::optional<QByteArray>>(
        [prepare = m_prepare, bytes = *bytes](
            std::stop_token stop) { return prepare(bytes, std::move(stop)); },
        m_abandon.get_token());
    auto *watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, token] {
        watcher->deleteLater();
        if (token == m_pick && m_preparing) // else a later pick, or a save, came first
            landPhoto(watcher->result());
    });
    watcher->setFuture(m_preparation);
}

void ProfileEditorModel::abandonPreparation()
{
    m_abandon.request_stop();
    m_abandon = std::stop_source();
    m_preparing = false;
}

void ProfileEditorModel::landPhoto(const std::optional<QByteArray> &prepared)
{
    m_preparing = false;
    if (!prepared) {
        setSaveError(photoError());
        return;
    }
    m_pendingPhoto = prepared;
    m_removedPhoto = false;
    m_saveError.reset();
    core::Haptics::shared().play(core::Haptics::Event::tick);
    Q_EMIT changed();
}

void ProfileEditorModel::setSaveError(std::optional<QString> error)
{
    m_saveError = std::move(error);
    Q_EMIT changed();
}

void ProfileEditorModel::setSaving(bool saving)
{
    m_saving = saving;
    Q_EMIT changed();
}

QCoro::Task<> ProfileEditorModel::save()
{
    QPointer self(this);
    m_saveError.reset();
    setSaving(true);
    // The photo picked last is part of what the player saves, even while it is being prepared:
    // it is waited for (the form stays usable, so a newer pick meanwhile is waited for instead).
    bool waited = false;
    while (m_preparing) {
        waited = true;
        const int token = m_pick;
        const QFuture<std::optional<QByteArray>> preparation = m_preparation;
        const std::optional<QByteArray> prepared = co_await preparation;
        if (!self)
            co_return;
        if (token == m_pick && m_preparing)
            landPhoto(prepared);
    }
    if (waited && m_saveError) { // the photo turned out unusable: nothing is stored
        setSaving(false);
        co_return;
    }
    core::ProfileLook stored = previewLook();
    if (m_pendingPhoto) {
        m_profile.saveLocalAvatar(m_pendingPhoto);
    } else if (m_removedPhoto) {
        m_profile.saveLocalAvatar(std::nullopt);
        stored.avatarImageVersion.reset();
    }
    m_profile.update([&stored](core::ProfileLook &look) { look = stored; });
    core::Haptics::shared().play(core::Haptics::Event::press);
    if (!m_account.isSignedIn()) {
        setSaving(false);
        Q_EMIT closeRequested();
        co_return;
    }
    const std::optional<online::RemoteProfile> &remote = m_account.profile();
    const bool deletePhoto = m_removedPhoto && remote && remote->avatar.imageVersion;
    co_await sync(m_pendingPhoto, deletePhoto, m_profile.look());
}

QCoro::Task<> ProfileEditorModel::sync(
    std::optional<QByteArray> photo, bool deletePhoto, core::ProfileLook look)
{
    // The profile store, the account and the cache outlive this; the model may not.
    QPointer self(this);
    core::ProfileStore &profile = m_profile;
    online::Account &account = m_account;
    AvatarImageCache &avatars = m_avatars;
    std::optional<QString> failure;
    try {
        if (photo) {
            const online::RemoteProfile uploaded
                = co_await account.uploadAvatar(*photo, QStringLiteral("image/jpeg"));
            if (const std::optional<QString> version = uploaded.avatar.imageVersion) {
                profile.update(
                    [&version](core::ProfileLook &l) { l.avatarImageVersion = version; });
                const std::optional<QUrl> url = account.avatarURL(uploaded.username, version);
                const QImage image = QImage::fromData(*photo);
                if (url && !image.isNull())
                    avatars.insert(*url, image);
            }
        } else if (deletePhoto) {
            co_await account.deleteAvatar();
            profile.update([](core::ProfileLook &l) { l.avatarImageVersion.reset(); });
        }
        co_await account.updateLook(look);
    } catch (const online::APIError &error) {
        failure
            = QStringLiteral("Saved on this device, but couldn’t sync: ") + error.friendlyMessage();
    } catch (...) {
        failure = QStringLiteral("Saved on this device, but couldn’t sync.");
    }
    if (!self)
        co_return;
    if (failure) {
        m_saveError = failure;
        setSaving(false);
        co_return;
    }
    setSaving(false);
    Q_EMIT closeRequested();
}

} // namespace me
