#pragma once

#include "online/account.h"

#include "core/profile_look.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <coroutine>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace core {
class ProfileStore;
}

namespace me {

class AvatarImageCache;

// How a save chooses the avatar's photo: a new photo, the photo removed (the sticker shows), or
// neither, when the photo stays as it stands (the stored one, or the one still coming).
struct PhotoChoice
{
    std::optional<QByteArray> data;
    bool removed = false;
};

// A picked photo being prepared on a worker thread: its result (absent for bytes that are no
// usable photo), what stops it, and the photo choice that stays when it turns out unusable.
struct PhotoInPreparation
{
    QFuture<std::optional<QByteArray>> result;
    std::stop_source stop;
    PhotoChoice earlier;
};

// The profile's pending save: the one save that the profile store's look, the card and every
// editor follow. Each save stores the whole choice on this device at once (a photo still being
// prepared is marked as coming in the store and stored once ready), and replaces whatever an
// earlier save left to do, at any point of its wait; one save at a time then brings the service
// to what the store holds: the new photo or its removal, then the look as it stands when sent.
// A newer save made meanwhile is sent after it, so the store and the service end on the last
// save. Only the account signed in at the latest save's press is sent anything, and only while
// that session lasts. Owned by the profile store; main thread only.
class ProfileSync : public QObject
{
    Q_OBJECT
public:
    // How the saves ended: the message of a failed sync, and whether the photo waited for turned
    // out unusable (its earlier choice was saved in its place).
    struct Outcome
    {
        std::optional<QString> failure;
        bool unusablePhotoFound = false;
    };

    // The pending save of profile, made on first use; account outlives profile.
    static ProfileSync &of(core::ProfileStore &profile, online::Account &account);

    // A save of look and photo, or of look and preparing (a photo still being prepared; the same
    // preparation saved again is still the one waited for). session: the account signed in at
    // the press, if any. An uploaded photo's image goes into avatars.
    void save(core::ProfileLook look, PhotoChoice photo,
        std::shared_ptr<PhotoInPreparation> preparing,
        std::optional<online::Account::Session> session, AvatarImageCache &avatars);

    // A photo is waited for, or the service is being sent a save; settled() ends it.
    bool isBusy() const { return m_running || m_coming; }
    // How the last saves ended, once not busy.
    const Outcome &outcome() const { return m_outcome; }

    // Awaits the end of a busy spell, a turn of the event loop after settled(); true then, false
    // when the sync itself ends first (its store goes), the awaiting coroutine being resumed from
    // the destructor so that no waiter is left suspended for ever.
    class Settling
    {
    public:
        explicit Settling(ProfileSync &sync)
            : m_sync(sync)
        { }
        bool await_ready() const noexcept { return !m_sync.isBusy(); }
        void await_suspend(std::coroutine_handle<> waiting) { m_sync.m_waiting.push_back(waiting); }
        bool await_resume() const noexcept { return !m_sync.m_ending; }

    private:
        ProfileSync &m_sync;
    };
    Settling settling() { return Settling(*this); }

    ~ProfileSync() override;

Q_SIGNALS:
    void settled();

private:
    void resumeSettled();

    // Awaiting the busy spell under way; then, once it settled, awaiting their turn to resume.
    std::vector<std::coroutine_handle<>> m_waiting;
    std::vector<std::coroutine_handle<>> m_settled;
    bool m_ending = false;
    ProfileSync(core::ProfileStore &profile, online::Account &account);

    void abandonComing();
    void land(const std::shared_ptr<PhotoInPreparation> &pick, quint64 ticket,
        const std::optional<QByteArray> &prepared);
    void takePhoto(const PhotoChoice &photo);
    void start();
    QCoro::Task<> run();
    // Sends the next call the store asks for; false when nothing is left.
    QCoro::Task<bool> sendNext(online::Account::Session session);

    core::ProfileStore &m_profile;
    online::Account &m_account;
    AvatarImageCache *m_avatars = nullptr;
    std::optional<online::Account::Session> m_session;
    std::shared_ptr<PhotoInPreparation> m_coming; // the photo waited for
    std::weak_ptr<PhotoInPreparation> m_landed; // the one that landed last
    std::optional<QByteArray> m_upload; // a saved photo the service has not taken yet
    std::optional<QByteArray> m_uploaded; // the photo the service took last
    bool m_delete = false; // a removal the service has not taken yet
    quint64 m_round = 0; // counts saves and landed photos
    quint64 m_sentRound = 0; // the round whose look was sent last
    bool m_running = false;
    bool m_unusable = false;
    Outcome m_outcome;
};

} // namespace me
