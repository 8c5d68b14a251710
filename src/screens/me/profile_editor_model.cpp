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

namespace {

// The avatar as the profile store has it: the photo, whether the service holds one, the sticker.
struct StoredAvatar
{
    std::optional<QByteArray> photo;
    bool uploaded = false;
    QString sticker;

    static StoredAvatar of(const core::ProfileStore &profile)
    {
        return { profile.localAvatarData(), profile.look().avatarImageVersion.has_value(),
            profile.look().avatarSticker };
    }
    // Whether the avatar was chosen anew since this was taken: another photo, the photo removed
    // (here or on the service) or another sticker. An earlier save's upload, which only gives the
    // photo its version, is no new choice.
    bool changedTo(const StoredAvatar &now) const
    {
        return now.photo != photo || now.sticker != sticker || (uploaded && !now.uploaded);
    }
};

// Stores look whole, its photo's version the service's: the store's, which an earlier save's
// upload may have set since the editor opened, unless the photo is removed.
void storeLook(core::ProfileStore &profile, core::ProfileLook look, bool removedPhoto)
{
    look.avatarImageVersion = removedPhoto ? std::nullopt : profile.look().avatarImageVersion;
    profile.update([&look](core::ProfileLook &stored) { stored = look; });
}

// The same look chosen, whatever the photo's version (which an upload sets, no choice).
bool sameLook(core::ProfileLook a, core::ProfileLook b)
{
    a.avatarImageVersion.reset();
    b.avatarImageVersion.reset();
    return a == b;
}

// Sends a save to the service, one call after another, while session lasts: the new photo or
// the photo's removal, then the look; the profile store takes the uploaded photo's version, the
// cache its image. The message to show when a call failed.
QCoro::Task<std::optional<QString>> sync(core::ProfileStore &profile, online::Account &account,
    online::Account::Session session, AvatarImageCache &avatars, std::optional<QByteArray> photo,
    bool deletePhoto, core::ProfileLook look)
{
    try {
        if (photo) {
            const online::RemoteProfile uploaded
                = co_await account.uploadAvatar(*photo, QStringLiteral("image/jpeg"));
            if (!session.isCurrent())
                co_return std::nullopt; // the answer is another session's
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
            if (!session.isCurrent())
                co_return std::nullopt;
            profile.update([](core::ProfileLook &l) { l.avatarImageVersion.reset(); });
        }
        co_await account.updateLook(look);
    } catch (const online::APIError &error) {
        co_return QStringLiteral("Saved on this device, but couldn’t sync: ")
            + error.friendlyMessage();
    } catch (...) {
        co_return QStringLiteral("Saved on this device, but couldn’t sync.");
    }
    co_return std::nullopt;
}

} // namespace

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
    if (!m_saveWaits) {
        m_abandon.request_stop();
        return;
    }
    // A save waits for the choice and finds it after the model has gone: the latest pick while it
    // is prepared, else the photo choice as it stands; and the look as it stands.
    if (!m_preparing)
        *m_latest = { m_pick + 1, QtFuture::makeReadyFuture(std::optional<QByteArray>()),
            { m_pendingPhoto, m_removedPhoto }, {} };
    m_latest->look = previewLook();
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
    *m_latest = { token,
        ImageWork::photos().run<std::optional<QByteArray>>(
            [prepare = m_prepare, bytes = *bytes](
                std::stop_token stop) { return prepare(bytes, std::move(stop)); },
            m_abandon.get_token()),
        { m_pendingPhoto, m_removedPhoto }, {} };
    auto *watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, token] {
        watcher->deleteLater();
        if (token == m_pick && m_preparing) // else a later pick, or a save, came first
            landPhoto(watcher->result());
    });
    watcher->setFuture(m_latest->preparation);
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
    // What a save stores into and sends through outlives it; the model may not (its editor closed
    // while the save waits or syncs): from then on the save takes nothing of the model.
    QPointer self(this);
    core::ProfileStore &profile = m_profile;
    online::Account &account = m_account;
    AvatarImageCache &avatars = m_avatars;
    // The save is sent to the account signed in at the press, while that session lasts: signed
    // out then, nothing is sent, whoever signs in before the save is done.
    const std::optional<online::Account::Session> session
        = account.isSignedIn() ? std::optional(online::Account::Session(&account)) : std::nullopt;
    m_saveError.reset();
    setSaving(true);
    // The look is stored at the press.
    const bool waits = m_preparing;
    if (!waits && (m_pendingPhoto || m_removedPhoto))
        profile.saveLocalAvatar(m_pendingPhoto);
    storeLook(profile, previewLook(), m_removedPhoto);
    core::Haptics::shared().play(core::Haptics::Event::press);

    PhotoChoice photo { m_pendingPhoto, m_removedPhoto };
    bool unusable = false;
    if (waits) {
        const StoredAvatar atPress = StoredAvatar::of(profile);
        const core::ProfileLook storedAtPress = profile.look();
        // The photo picked last is part of what the player saves: it is waited for, and stored
        // once prepared (the form stays usable, so a newer pick meanwhile is waited for instead).
        m_saveWaits = true;
        const std::shared_ptr<const LatestPick> latest = m_latest;
        core::ProfileLook look;
        for (;;) {
            const LatestPick pick = *latest;
            const std::optional<QByteArray> prepared = co_await pick.preparation;
            if (self) {
                if (pick.token == m_pick && m_preparing)
                    landPhoto(prepared);
                if (!m_preparing)
                    break;
            } else if (pick.token == latest->token) {
                // The model went: this was its last pick, and an unusable one leaves the
                // earlier choice.
                photo = prepared ? PhotoChoice { prepared, false } : pick.earlier;
                unusable = !prepared;
                look = latest->look;
                break;
            }
        }
        if (self) {
            m_saveWaits = false;
            photo = { m_pendingPhoto, m_removedPhoto };
            unusable = m_saveError.has_value();
            look = previewLook();
        }
        // The choice as it stands now is stored whole, unless a save made elsewhere meanwhile
        // stands: then its look stays, and so does its avatar when it chose one anew.
        if (atPress.changedTo(StoredAvatar::of(profile))) {
            photo = {};
        } else {
            if (photo.data || photo.removed)
                profile.saveLocalAvatar(photo.data);
            storeLook(profile, sameLook(profile.look(), storedAtPress) ? look : profile.look(),
                photo.removed);
        }
    }

    std::optional<QString> failure;
    if (session && session->isCurrent()) {
        const std::optional<online::RemoteProfile> &remote = account.profile();
        const bool deletePhoto = photo.removed && remote && remote->avatar.imageVersion;
        failure = co_await sync(
            profile, account, *session, avatars, photo.data, deletePhoto, profile.look());
    }
    if (!self)
        co_return;
    if (failure)
        m_saveError = failure;
    setSaving(false);
    if (!failure && !unusable)
        Q_EMIT closeRequested();
}

} // namespace me
