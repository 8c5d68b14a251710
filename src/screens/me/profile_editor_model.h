#pragma once

#include "core/profile_look.h"
#include "screens/me/profile_sync.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace core {
class ProfileStore;
}

namespace me {

class AvatarImageCache;

// The longest bio, in characters as a reader counts them (an emoji is one).
constexpr int maxBioLength = 80;
// The characters of text as a reader counts them (grapheme clusters: an emoji is one).
int characterCount(const QString &text);
// text cut to its first maxBioLength characters (grapheme clusters); shorter text as it is.
QString limitedBio(const QString &text);

// The bytes of a picked photo file, read up to maxBytes; absent when the file is empty, is not a
// plain file (a pipe is never waited on), cannot be read or is larger than that.
std::optional<QByteArray> readPhotoFile(const QString &path, qint64 maxBytes = qint64(16) << 20);

// The profile editor's working state: a copy of the look, the bio as typed and the photo choice,
// none of which reaches the profile store before save(). A save hands the whole choice to the
// profile's pending save (ProfileSync), which stores it on this device at once and then, signed
// in, sends it to the service; a failed sync keeps the local change, says so in saveError and
// leaves the editor open. Opened while a save waits for its photo, the editor shows that photo as
// coming and follows it as it lands. Main thread only.
class ProfileEditorModel : public QObject
{
    Q_OBJECT
public:
    // What makes a picked photo's bytes the avatar's JPEG, on a worker thread: absent for bytes
    // that are no usable photo, and soon once stop is requested.
    using PhotoPreparation
        = std::function<std::optional<QByteArray>(const QByteArray &bytes, std::stop_token stop)>;

    // profile, account and avatars outlive the model and every save it starts.
    ProfileEditorModel(core::ProfileStore &profile, online::Account &account,
        AvatarImageCache &avatars, QObject *parent = nullptr);
    // Abandons a photo still being prepared, unless a save waits for it.
    ~ProfileEditorModel() override;

    // Takes the stored look and bio as the working copy (when the editor comes on screen).
    void load();

    const core::ProfileLook &look() const { return m_look; }
    const QString &bioText() const { return m_bioText; }
    const std::optional<QByteArray> &pendingPhotoData() const { return m_pendingPhoto; }
    bool removedPhoto() const { return m_removedPhoto; }
    bool isSaving() const { return m_saving; }
    const std::optional<QString> &saveError() const { return m_saveError; }

    // A photo shows as the avatar: a new one, the stored one, one a save waits for, or the
    // service's, unless removed.
    bool hasPhoto() const;
    // The look as the card will show it: the bio cleaned as it will be stored.
    core::ProfileLook previewLook() const;
    // Whose uploaded photo the preview may show, and the photo bytes it shows; none once removed.
    std::optional<QString> previewUsername() const;
    std::optional<QByteArray> previewPhoto() const;
    // The avatar the preview shows is a photo a save waits for.
    bool previewPhotoComing() const;

    void setBioText(const QString &text);
    // Picking a sticker also drops a photo that shows, or one still being prepared.
    void chooseSticker(const QString &id);
    void chooseFrame(core::AvatarFrame frame);
    void chooseBanner(core::ProfileBanner banner);
    void chooseColor(core::Tint tint);
    // "none" clears the title.
    void chooseTitle(const QString &id);
    // Unpins a pinned sticker, else pins it last; false when three are pinned already.
    bool toggleShowcase(const QString &id);
    // Drops the photo, the one still being prepared included: the avatar shows the sticker.
    void removePhoto();

    // A photo pick: beginPick() when the player picks, finishPick() with its token and the bytes
    // read (absent when unreadable). The photo is prepared on a worker thread, so a slow image
    // never stops the window; only the latest pick lands, and only while the model exists: a
    // newer pick abandons the preparation of an older one, which never holds it up. An unusable
    // photo sets the error and keeps the earlier choice.
    int beginPick() { return ++m_pick; }
    void finishPick(int token, const std::optional<QByteArray> &bytes);
    // The latest pick is still being prepared.
    bool isPreparingPhoto() const { return m_preparation != nullptr; }
    // Replaces squareAvatarJPEG at the avatar's side and budget, for the picks from now on.
    void setPhotoPreparation(PhotoPreparation preparation);

    // Saves the whole choice (look, bio and photo) as the profile's pending save: stored here at
    // once, a photo still being prepared stored once ready, then sent when signed in at the press
    // (only to that account, and only while its session lasts). The form stays usable while the
    // save runs, and every choice made meanwhile joins it, whether the editor then stays open or
    // closes. When the photo turns out unusable, the photo error is set, the earlier photo choice
    // is saved in its place and the model stays open. closeRequested() when all is done; on a
    // failed sync the error is set and the model stays as it was.
    QCoro::Task<> save();

    static QString photoError();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    // The photo being prepared, if any, is told to stop and never lands: a newer choice replaced
    // it.
    void abandonPreparation();
    // Takes the latest pick's prepared photo (absent: the pick failed); it is prepared no more.
    void landPhoto(const std::optional<QByteArray> &prepared);
    // A choice of the form changed: while a save runs, it joins that save.
    void choiceChanged();
    // Hands the whole choice to the pending save.
    void push();
    void setSaveError(std::optional<QString> error);
    void setSaving(bool saving);

    core::ProfileStore &m_profile;
    online::Account &m_account;
    AvatarImageCache &m_avatars;
    ProfileSync &m_sync;
    core::ProfileLook m_look;
    QString m_bioText;
    std::optional<QByteArray> m_pendingPhoto;
    bool m_removedPhoto = false;
    bool m_saving = false;
    std::optional<QString> m_saveError;
    std::optional<online::Account::Session> m_pressSession; // signed in at the latest press
    int m_pick = 0;
    PhotoPreparation m_prepare;
    std::shared_ptr<PhotoInPreparation> m_preparation; // the latest pick, while prepared
};

} // namespace me
