#pragma once

#include "core/json_store.h"
#include "core/profile_look.h"
#include "core/sticker.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {

// What the profile file holds.
struct ProfileSaved
{
    ProfileLook look;
    QMap<QString, QDateTime> stickers; // sticker id to the date it was granted
    QMap<QString, QDateTime> titles; // title id to the date it was granted
    QSet<QString> unseen;
    bool operator==(const ProfileSaved &) const = default;
};

// {"look", "stickers", "titles", "unseen"}: the first three required, "unseen" optional (missing
// or null is empty) and always written, sorted.
template <> struct JsonCodec<ProfileSaved>
{
    static QJsonValue encode(const ProfileSaved &saved);
    static ProfileSaved decode(const QJsonValue &json);
};

// The player's profile on this device: the look, the stickers and titles owned with the date each
// was granted, the stickers not yet seen, and the local avatar photo. Kept in "tavo/profile.json"
// and "tavo/avatar.jpg" under the storage root. Main thread only. Each signal fires only when its
// value really changed; file failures are silent.
class ProfileStore : public QObject
{
    Q_OBJECT

public:
    using Saved = ProfileSaved;

    // root: the storage root; absent for the default. Reads both files and grants the starter
    // stickers (dated 1970-01-01 UTC, not saved until the next change).
    explicit ProfileStore(const std::optional<QString> &root = {}, QObject *parent = nullptr);
    // The process-wide store on the launch settings' storage root, made on first use.
    static ProfileStore &shared();

    const ProfileLook &look() const { return m_saved.look; }
    // The photo's bytes as handed over (JPEG); absent when there is none.
    const std::optional<QByteArray> &localAvatarData() const { return m_localAvatarData; }
    const QMap<QString, QDateTime> &stickers() const { return m_saved.stickers; }
    const QMap<QString, QDateTime> &titles() const { return m_saved.titles; }
    const QSet<QString> &unseen() const { return m_saved.unseen; }

    bool hasSticker(const QString &id) const { return m_saved.stickers.contains(id); }
    // The owned catalogue stickers and titles, in catalogue order (unknown ids are not listed).
    QList<Sticker> unlockedStickers() const;
    QList<Title> unlockedTitles() const;

    // Grants the catalogue stickers and titles not yet owned, all with the same date; new stickers
    // become unseen. Returns the newly granted stickers in argument order. Saves when a sticker was
    // granted or the title list was not empty.
    QList<Sticker> unlock(const QStringList &stickerIds, const QStringList &titleIds);
    // Empties the unseen set and saves, unless it is empty already.
    void markSeen();
    // Applies change to a copy of the look, normalises it, and stores and saves it if it differs.
    void update(const std::function<void(ProfileLook &)> &change);
    // Normalises look, and stores and saves it if it differs from the current one.
    void adopt(const ProfileLook &look);
    // Keeps the photo and writes it (or deletes the file when data is absent). Whatever photo
    // was coming no longer is: this is the avatar's newer photo.
    void saveLocalAvatar(const std::optional<QByteArray> &data);

    // A photo on its way to becoming the avatar (a save waits while it is prepared): until it
    // lands, or another photo or none is saved, the avatar shows it as coming in place of the
    // stored photo. Each call gives the coming photo a ticket of its own, never reused.
    quint64 expectAvatarPhoto();
    // The ticket of the photo coming, absent when none is.
    const std::optional<quint64> &expectedAvatarPhoto() const { return m_expectedAvatarPhoto; }
    // The photo of ticket comes no more, the stored photo stays; nothing when another is coming.
    void dropExpectedAvatarPhoto(quint64 ticket);

    // The profile file's and the photo's paths.
    QString profilePath() const { return m_file.url(); }
    QString avatarPath() const { return m_avatarPath; }

    // Largest photo file read at start-up (16 MiB); a bigger one is left unread.
    static constexpr qint64 maxAvatarBytes = qint64(16) << 20;

Q_SIGNALS:
    void lookChanged();
    // The local photo changed, or whether a photo is coming.
    void localAvatarDataChanged();
    void stickersChanged();
    void titlesChanged();
    void unseenChanged();

private:
    ProfileLook normalised(ProfileLook candidate) const;
    void store(const ProfileLook &look);
    void save() const;

    JSONStore<Saved> m_file;
    QString m_avatarPath;
    Saved m_saved;
    std::optional<QByteArray> m_localAvatarData;
    std::optional<quint64> m_expectedAvatarPhoto;
    quint64 m_avatarTickets = 0;
};

} // namespace core
