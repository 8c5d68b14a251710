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
    , m_sync(ProfileSync::of(profile, account))
    , m_prepare([](const QByteArray &bytes, std::stop_token stop) {
        return squareAvatarJPEG(bytes, avatarPhotoBudget, avatarPhotoSide, std::move(stop));
    })
{
    // The photo a save waits for lands while the editor is open; a sign-out turns it to the
    // signed-out form, where nothing is synced, so a sync's failure is no longer news.
    connect(
        &profile, &core::ProfileStore::localAvatarDataChanged, this, &ProfileEditorModel::changed);
    connect(&account, &online::Account::profileChanged, this, [this] {
        if (!m_account.isSignedIn() && m_saveError && *m_saveError != photoError())
            m_saveError.reset();
        Q_EMIT changed();
    });
}

ProfileEditorModel::~ProfileEditorModel()
{
    // A save running has the latest pick: it lands with that save.
    if (m_preparation && !m_saving)
        m_preparation->stop.request_stop();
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
    return m_pendingPhoto || m_profile.expectedAvatarPhoto() || m_profile.localAvatarData()
        || m_look.avatarImageVersion;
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

bool ProfileEditorModel::previewPhotoComing() const
{
    return !m_removedPhoto && !m_pendingPhoto && m_profile.expectedAvatarPhoto();
}

void ProfileEditorModel::setBioText(const QString &text)
{
    const QString limited = limitedBio(text);
    if (limited == m_bioText)
        return;
    m_bioText = limited;
    choiceChanged();
}

void ProfileEditorModel::chooseSticker(const QString &id)
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_look.avatarSticker = id;
    if (hasPhoto())
        removePhoto();
    else
        abandonPreparation(); // the sticker is the newer choice
    choiceChanged();
}

void ProfileEditorModel::chooseFrame(core::AvatarFrame frame)
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_look.avatarFrame = frame;
    choiceChanged();
}

void ProfileEditorModel::chooseBanner(core::ProfileBanner banner)
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_look.banner = banner;
    choiceChanged();
}

void ProfileEditorModel::chooseColor(core::Tint tint)
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
    m_look.avatarColor = tint;
    choiceChanged();
}

void ProfileEditorModel::chooseTitle(const QString &id)
{
    if (id == u"none")
        m_look.title.reset();
    else
        m_look.title = id;
    choiceChanged();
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
    choiceChanged();
    return true;
}

void ProfileEditorModel::removePhoto()
{
    abandonPreparation(); // a photo still being prepared would bring a photo back
    m_pendingPhoto.reset();
    m_removedPhoto = true;
    m_look.avatarImageVersion.reset();
    choiceChanged();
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
    // Photos are prepared away from the window's thread, never more than the pool's threads at
    // once; quitting stops them. The watcher is the model's: a model gone before the result
    // takes nothing (a save it handed the pick to takes it).
    auto pick = std::make_shared<PhotoInPreparation>();
    pick->earlier = { m_pendingPhoto, m_removedPhoto };
    pick->result = ImageWork::photos().run<std::optional<QByteArray>>(
        [prepare = m_prepare, bytes = *bytes](
            std::stop_token stop) { return prepare(bytes, std::move(stop)); },
        pick->stop.get_token());
    m_preparation = pick;
    auto *watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, pick] {
        watcher->deleteLater();
        if (pick == m_preparation) // else a later pick, or another choice, came first
            landPhoto(watcher->result());
    });
    watcher->setFuture(pick->result);
    choiceChanged();
}

void ProfileEditorModel::abandonPreparation()
{
    if (!m_preparation)
        return;
    m_preparation->stop.request_stop();
    m_preparation.reset();
}

void ProfileEditorModel::landPhoto(const std::optional<QByteArray> &prepared)
{
    // A save the pick was handed to stores the same photo, or the earlier choice, itself.
    m_preparation.reset();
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

void ProfileEditorModel::choiceChanged()
{
    if (m_saving)
        push();
    Q_EMIT changed();
}

void ProfileEditorModel::push()
{
    m_sync.save(previewLook(), { m_pendingPhoto, m_removedPhoto }, m_preparation, m_pressSession,
        m_avatars);
}

QCoro::Task<> ProfileEditorModel::save()
{
    // The model may go while the save runs (its editor closed): the save goes on without it.
    QPointer self(this);
    ProfileSync &sync = m_sync;
    m_pressSession = m_account.isSignedIn() ? std::optional(online::Account::Session(&m_account))
                                            : std::nullopt;
    m_saveError.reset();
    setSaving(true);
    push();
    core::Haptics::shared().play(core::Haptics::Event::press);
    if (!co_await sync.settling() || !self)
        co_return;
    const ProfileSync::Outcome &outcome = sync.outcome();
    if (outcome.failure)
        m_saveError = outcome.failure;
    else if (outcome.unusablePhotoFound)
        m_saveError = photoError();
    setSaving(false);
    if (!m_saveError)
        Q_EMIT closeRequested();
}

} // namespace me
