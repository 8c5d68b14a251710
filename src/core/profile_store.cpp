/*
 * Holds the player's look, stickers, titles and unseen marks in one record, m_saved, backed by a
 * JSON file, with the avatar photo in a file beside it. Changes to the look pass through
 * normalised() and then store(), which does nothing when the result equals the current look;
 * grants and markSeen() edit the record directly. Signals go out before the files are written, so
 * listeners should read the store, not the disk. A photo still being prepared is tracked by a
 * ticket in memory alone.
 */
#include "core/profile_store.h"

#include "core/launch_options.h"
#include "core/plain_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace core {

namespace {

std::optional<QByteArray> readAvatar(const QString &path)
{
    // Only a plain file of the store's own: a link may lead anywhere, a pipe may never end.
    return readPlainFile(path, ProfileStore::maxAvatarBytes, false);
}

// Returns whether the field changed, which decides whether callers signal.
template <typename T> bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// The photo's path is derived from m_file, so m_file must stay declared before m_avatarPath in the
// class.
ProfileStore::ProfileStore(const std::optional<QString> &root, QObject *parent)
    : QObject(parent)
    , m_file(QStringLiteral("tavo"), QStringLiteral("profile"), root)
    , m_avatarPath(QFileInfo(m_file.url()).dir().filePath(QStringLiteral("avatar.jpg")))
{
    if (auto saved = m_file.load())
        m_saved = std::move(*saved);
    removeSaveLeftovers(m_avatarPath);
    m_localAvatarData = readAvatar(m_avatarPath);
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    for (const QString &id : StickerCatalog::starters()) {
        // A starter already in the file keeps its saved date. Starters are not added to the unseen
        // set, so they do not show up as new.
        if (!hasSticker(id))
            m_saved.stickers.insert(id, epoch);
    }
}

ProfileStore &ProfileStore::shared()
{
    // Lives until the process ends; every change is saved when it happens.
    static ProfileStore *store = new ProfileStore(LaunchOptions::current().storageRoot());
    return *store;
}

QList<Sticker> ProfileStore::unlockedStickers() const
{
    QList<Sticker> owned;
    for (const Sticker &sticker : StickerCatalog::all())
        if (hasSticker(sticker.id))
            owned.append(sticker);
    return owned;
}

QList<Title> ProfileStore::unlockedTitles() const
{
    QList<Title> owned;
    for (const Title &title : TitleCatalog::all())
        if (m_saved.titles.contains(title.id))
            owned.append(title);
    return owned;
}

QList<Sticker> ProfileStore::unlock(const QStringList &stickerIds, const QStringList &titleIds)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<Sticker> granted;
    for (const QString &id : stickerIds) {
        const auto sticker = StickerCatalog::sticker(id);
        // Grants made earlier in this loop count as owned, so an id listed twice is granted and
        // returned once.
        if (hasSticker(id) || !sticker)
            continue;
        m_saved.stickers.insert(id, now);
        m_saved.unseen.insert(id);
        granted.append(*sticker);
    }
    bool titleGranted = false;
    for (const QString &id : titleIds) {
        if (m_saved.titles.contains(id) || !TitleCatalog::name(id))
            continue;
        m_saved.titles.insert(id, now);
        titleGranted = true;
    }
    // Signalled only after both loops, so a listener to any of these signals finds the new
    // stickers and titles together.
    if (!granted.isEmpty()) {
        Q_EMIT stickersChanged();
        Q_EMIT unseenChanged();
    }
    if (titleGranted)
        Q_EMIT titlesChanged();
    if (!granted.isEmpty() || !titleIds.isEmpty())
        save();
    return granted;
}

void ProfileStore::markSeen()
{
    if (m_saved.unseen.isEmpty())
        return;
    m_saved.unseen.clear();
    Q_EMIT unseenChanged();
    save();
}

void ProfileStore::update(const std::function<void(ProfileLook &)> &change)
{
    // The change works on a copy because normalised() still needs the old look in m_saved to fall
    // back on.
    ProfileLook candidate = m_saved.look;
    change(candidate);
    store(normalised(std::move(candidate)));
}

void ProfileStore::adopt(const ProfileLook &look)
{
    store(normalised(look));
}

void ProfileStore::saveLocalAvatar(const std::optional<QByteArray> &data)
{
    // Clearing the ticket alters what the avatar shows even when the bytes are the same, so that
    // case signals too. The ticket is cleared first, so listeners no longer find a photo coming.
    const bool wasComing = m_expectedAvatarPhoto.has_value();
    m_expectedAvatarPhoto.reset();
    if (assign(m_localAvatarData, data) || wasComing)
        Q_EMIT localAvatarDataChanged();
    if (!data) {
        QFile::remove(m_avatarPath);
        return;
    }
    QDir().mkpath(QFileInfo(m_avatarPath).absolutePath());
    // QSaveFile would write through a link into whatever it points at; the photo replaces it.
    if (QFileInfo(m_avatarPath).isSymLink())
        QFile::remove(m_avatarPath);
    QSaveFile file(m_avatarPath);
    // After a short write there is no commit, and QSaveFile leaves the previous file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(*data) == data->size())
        file.commit();
}

quint64 ProfileStore::expectAvatarPhoto()
{
    m_expectedAvatarPhoto = ++m_avatarTickets;
    Q_EMIT localAvatarDataChanged();
    return *m_expectedAvatarPhoto;
}

void ProfileStore::dropExpectedAvatarPhoto(quint64 ticket)
{
    // A late call for an older photo must not cancel a newer one: after tickets 1 and 2 are given
    // out, dropping 1 finds 2 expected and returns. An absent ticket also compares unequal.
    if (m_expectedAvatarPhoto != ticket)
        return;
    m_expectedAvatarPhoto.reset();
    Q_EMIT localAvatarDataChanged();
}

// A sticker or title the player does not own falls back to the current one, while an absent title
// passes and so removes it. Colour, frame, banner and image version are taken unchecked.
ProfileLook ProfileStore::normalised(ProfileLook candidate) const
{
    const ProfileLook &current = m_saved.look;
    if (!hasSticker(candidate.avatarSticker))
        candidate.avatarSticker = current.avatarSticker;
    if (candidate.title && !m_saved.titles.contains(*candidate.title))
        candidate.title = current.title;
    QStringList showcase;
    for (const QString &id : std::as_const(candidate.showcase)) {
        // Skipped ids take up no place: with all but x owned, a, a, x, b, c, d becomes a, b, c.
        if (showcase.size() < 3 && hasSticker(id) && !showcase.contains(id))
            showcase.append(id);
    }
    candidate.showcase = showcase;
    candidate.bio = ProfileLook::cleanBio(candidate.bio);
    return candidate;
}

void ProfileStore::store(const ProfileLook &look)
{
    if (!assign(m_saved.look, look))
        return;
    Q_EMIT lookChanged();
    save();
}

void ProfileStore::save() const
{
    // Writes the whole record, so starters added at start-up reach the file with the first save of
    // any kind.
    m_file.save(m_saved);
}

QJsonValue JsonCodec<ProfileSaved>::encode(const ProfileSaved &saved)
{
    QStringList unseen(saved.unseen.begin(), saved.unseen.end());
    // A QSet has no fixed order; sorting makes equal sets give the same JSON.
    std::sort(unseen.begin(), unseen.end());
    return QJsonObject {
        { QStringLiteral("look"), toJson(saved.look) },
        { QStringLiteral("stickers"), toJson(saved.stickers) },
        { QStringLiteral("titles"), toJson(saved.titles) },
        { QStringLiteral("unseen"), toJson(unseen) },
    };
}

ProfileSaved JsonCodec<ProfileSaved>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    ProfileSaved saved;
    saved.look = requireField<ProfileLook>(object, u"look");
    saved.stickers = requireField<QMap<QString, QDateTime>>(object, u"stickers");
    saved.titles = requireField<QMap<QString, QDateTime>>(object, u"titles");
    const QStringList unseen = fieldOr(object, u"unseen", QStringList());
    saved.unseen = QSet<QString>(unseen.begin(), unseen.end());
    return saved;
}

} // namespace core
