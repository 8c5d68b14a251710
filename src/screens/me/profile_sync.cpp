/*
 * Stores a saved profile on the device at once, then sends it to the account service one request
 * at a time. save() notes what is to go in m_upload, m_delete and the round counter, and run()
 * calls sendNext() until nothing is left, the session has ended or a request fails. While a photo
 * is still being prepared the loop stops, and land() starts it again. Since the pending work sits
 * in members, a save made during a request is picked up by the loop already running. At the end
 * the outcome is published and waiting coroutines are resumed.
 */
#include "screens/me/profile_sync.h"

#include "core/profile_store.h"
#include "online/api_error.h"
#include "screens/me/avatar_image_cache.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>

#include <utility>

namespace me {

ProfileSync::ProfileSync(core::ProfileStore &profile, online::Account &account)
    : QObject(&profile)
    , m_profile(profile)
    , m_account(account)
{ }

// Waiting coroutines would otherwise stay suspended, as a queued resumeSettled() is not delivered
// to a destroyed object. m_ending is set first, so it is already true when they wake.
ProfileSync::~ProfileSync()
{
    m_ending = true;
    m_settled.insert(m_settled.end(), m_waiting.begin(), m_waiting.end());
    m_waiting.clear();
    resumeSettled();
}

void ProfileSync::resumeSettled()
{
    // The list is emptied before the first resume, so a coroutine that leads back here cannot
    // cause a handle to be resumed twice.
    for (std::coroutine_handle<> waiting : std::exchange(m_settled, {}))
        waiting.resume();
}

// The sync is a child of the store, which is how later calls find it; account matters just when it
// is created.
ProfileSync &ProfileSync::of(core::ProfileStore &profile, online::Account &account)
{
    if (auto *sync = profile.findChild<ProfileSync *>(QString(), Qt::FindDirectChildrenOnly))
        return *sync;
    return *new ProfileSync(profile, account);
}

void ProfileSync::save(core::ProfileLook look, PhotoChoice photo,
    std::shared_ptr<PhotoInPreparation> preparing, std::optional<online::Account::Session> session,
    AvatarImageCache &avatars)
{
    m_avatars = &avatars;
    if (m_session && !m_session->isCurrent()) {
        // What an ended session still had to send is never sent to another.
        m_upload.reset();
        m_uploaded.reset();
        m_delete = false;
    }
    m_session = session;
    // A photo in preparation takes precedence, and photo is then left unread.
    const bool removed = !preparing && photo.removed;
    if (preparing) {
        // The same photo saved again is still the one waited for, or the one landed already.
        if (preparing != m_coming && preparing != m_landed.lock()) {
            abandonComing();
            m_coming = preparing;
            const quint64 ticket = m_profile.expectAvatarPhoto();
            auto *watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
            connect(
                watcher, &QFutureWatcherBase::finished, this, [this, watcher, preparing, ticket] {
                    watcher->deleteLater();
                    land(preparing, ticket, watcher->result());
                });
            watcher->setFuture(preparing->result);
        }
    } else if (photo.data || photo.removed) {
        // A save with neither bytes nor a removal skips this, so a photo in preparation or waiting
        // to upload stays in place.
        abandonComing();
        takePhoto(photo);
    }
    // The look whole; its photo's version the store's (an upload may have set it since the
    // editor opened), unless the photo is removed.
    look.avatarImageVersion = removed ? std::nullopt : m_profile.look().avatarImageVersion;
    m_profile.update([&look](core::ProfileLook &stored) { stored = look; });
    ++m_round;
    start();
}

void ProfileSync::abandonComing()
{
    if (!m_coming)
        return;
    // The watcher still reports after this; land() turns the late result away because m_coming no
    // longer matches.
    m_coming->stop.request_stop();
    m_coming.reset();
}

void ProfileSync::land(const std::shared_ptr<PhotoInPreparation> &pick, quint64 ticket,
    const std::optional<QByteArray> &prepared)
{
    if (pick != m_coming)
        return; // a newer choice replaced it
    m_coming.reset();
    m_landed = pick;
    // Another photo, or none, saved elsewhere meanwhile (a sticker made the avatar) stands.
    if (m_profile.expectedAvatarPhoto() == ticket) {
        if (prepared) {
            takePhoto({ prepared, false });
        } else {
            // With no usable result the choice made before this pick applies; if there was none,
            // just the expectation is dropped.
            m_unusable = true;
            if (pick->earlier.data || pick->earlier.removed)
                takePhoto(pick->earlier);
            else
                m_profile.dropExpectedAvatarPhoto(ticket);
            if (pick->earlier.removed)
                m_profile.update([](core::ProfileLook &look) { look.avatarImageVersion.reset(); });
        }
    }
    ++m_round;
    start();
}

void ProfileSync::takePhoto(const PhotoChoice &photo)
{
    m_profile.saveLocalAvatar(photo.data);
    m_delete = photo.removed;
    // Bytes equal to the last upload are not queued: saving photo A again once it has gone up
    // leaves nothing to upload.
    if (photo.data && photo.data != m_uploaded)
        m_upload = photo.data;
    else
        m_upload.reset();
}

void ProfileSync::start()
{
    // One loop at a time, since two would send the same pending work.
    if (!m_running)
        run();
}

QCoro::Task<> ProfileSync::run()
{
    // The object can be deleted during a co_await, so self is tested before any member is touched
    // again, in the handlers too.
    QPointer self(this);
    m_running = true;
    std::optional<QString> failure;
    for (;;) {
        if (m_coming) {
            m_running = false; // the photo landing goes on from here
            co_return;
        }
        if (!m_session || !m_session->isCurrent()) {
            // Signed out at the press, or the session ended since: this device keeps the save.
            m_upload.reset();
            m_uploaded.reset();
            m_delete = false;
            m_sentRound = m_round;
            break;
        }
        try {
            const bool sent = co_await sendNext(*m_session);
            if (!self)
                co_return;
            if (!sent)
                break;
        } catch (const online::APIError &error) {
            if (!self)
                co_return;
            // m_upload and m_delete are cleared after success, so a photo step that failed is
            // tried again at the next save unless that one replaces it.
            failure = QStringLiteral("Saved on this device, but couldn’t sync: ")
                + error.friendlyMessage();
            break;
        } catch (...) {
            if (!self)
                co_return;
            failure = QStringLiteral("Saved on this device, but couldn’t sync.");
            break;
        }
    }
    // Cleared before the signal, so that a save made by a slot can start a run.
    m_running = false;
    m_outcome = { failure, m_unusable };
    m_unusable = false;
    Q_EMIT settled();
    m_settled.insert(m_settled.end(), m_waiting.begin(), m_waiting.end());
    m_waiting.clear();
    // Queued, so the waiters wake from the event loop and not inside this coroutine.
    QMetaObject::invokeMethod(this, &ProfileSync::resumeSettled, Qt::QueuedConnection);
}

// Makes at most one request, in the order upload, deletion, look, so that the look carries the
// version the upload stored. True asks run() to go round again; false means nothing is left. The
// photo and cache pointer are copied before the wait because a save may change the members
// meanwhile.
QCoro::Task<bool> ProfileSync::sendNext(online::Account::Session session)
{
    QPointer self(this);
    online::Account &account = m_account;
    if (m_upload) {
        const QByteArray photo = *m_upload;
        AvatarImageCache *avatars = m_avatars;
        const online::RemoteProfile uploaded
            = co_await account.uploadAvatar(photo, QStringLiteral("image/jpeg"));
        if (!self || !session.isCurrent())
            co_return true; // the answer is another session's
        // A different photo chosen during the upload stays queued.
        if (m_upload == photo)
            m_upload.reset();
        m_uploaded = photo;
        const std::optional<QString> version = uploaded.avatar.imageVersion;
        if (m_profile.localAvatarData() == photo) {
            if (version) {
                m_profile.update(
                    [&version](core::ProfileLook &l) { l.avatarImageVersion = version; });
                const std::optional<QUrl> url = account.avatarURL(uploaded.username, version);
                const QImage image = QImage::fromData(photo);
                if (url && !image.isNull() && avatars)
                    avatars->insert(*url, image);
            }
        } else if (!m_profile.localAvatarData() && !m_profile.expectedAvatarPhoto()) {
            // The photo was dropped while it went: the service drops it too.
            m_delete = true;
        }
        co_return true;
    }
    if (m_delete) {
        const std::optional<online::RemoteProfile> &remote = account.profile();
        // With no photo known at the service there is nothing to delete, and the flag is simply
        // cleared.
        if (remote && remote->avatar.imageVersion) {
            co_await account.deleteAvatar();
            if (!self || !session.isCurrent())
                co_return true;
            // Forgotten, so that the same bytes can be uploaded again.
            m_uploaded.reset();
            if (!m_profile.localAvatarData() && !m_profile.expectedAvatarPhoto())
                m_profile.update([](core::ProfileLook &l) { l.avatarImageVersion.reset(); });
        }
        m_delete = false;
        co_return true;
    }
    if (m_sentRound == m_round)
        co_return false;
    // The look as the store holds it now: a newer save's, when one came while this one went.
    m_sentRound = m_round;
    // The round was noted before this wait: if round 3 is going out and a save makes it 4, the
    // next pass finds them unequal and sends the look again.
    co_await account.updateLook(m_profile.look());
    co_return true;
}

} // namespace me
