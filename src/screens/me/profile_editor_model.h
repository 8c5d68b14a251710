#pragma once

#include "core/profile_look.h"

#include <QByteArray>
#include <QFuture>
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
namespace online {
class Account;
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
// none of which reaches the profile store before save(). A save stores everything on this device
// first and then, signed in, sends the photo change and the look to the service one call after
// another; a failed sync keeps the local change, says so in saveError and leaves the editor open.
// A save started runs to its end even when the model goes meanwhile. Main thread only.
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

    // A photo shows as the avatar: a new one, the stored one or the service's, unless removed.
    bool hasPhoto() const;
    // The look as the card will show it: the bio cleaned as it will be stored.
    core::ProfileLook previewLook() const;
    // Whose uploaded photo the preview may show, and the photo bytes it shows; none once removed.
    std::optional<QString> previewUsername() const;
    std::optional<QByteArray> previewPhoto() const;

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
    bool isPreparingPhoto() const { return m_preparing; }
    // Replaces squareAvatarJPEG at the avatar's side and budget, for the picks from now on.
    void setPhotoPreparation(PhotoPreparation preparation);

    // Stores the look and the photo change here, then syncs when signed in at the press: only to
    // that account, and only while its session lasts (a sign-out or another sign-in meanwhile
    // sends nothing more). The look is stored at once; a photo still being prepared is waited
    // for (saving meanwhile; a newer pick made meanwhile is waited for instead). The form stays
    // usable during that wait, and its choices are the newer ones: once the photo is ready, the
    // whole choice as it then stands (look, bio and photo; the choice the model left when it went
    // first, its editor closed) is stored and sent, never part of it. When the photo turns out
    // unusable, the photo error is set, the earlier photo choice is saved in its place and the
    // model stays open. A save made elsewhere meanwhile (another editor, a sticker made the
    // avatar) stands: its look stays, and the waiting photo lands only when the avatar was not
    // chosen anew there. closeRequested() when all is done; on a failed sync the error is set and
    // the model stays as it was.
    QCoro::Task<> save();

    static QString photoError();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    // A photo choice: a new photo, the photo removed, or neither (the stored one stays).
    struct PhotoChoice
    {
        std::optional<QByteArray> data;
        bool removed = false;
    };
    // The latest pick whose photo is prepared, shared with a save that waits for it: once the
    // model has gone, that save finds here the last pick, or a finished one holding the photo
    // choice the model left, and the look the model left.
    struct LatestPick
    {
        int token = 0;
        QFuture<std::optional<QByteArray>> preparation;
        PhotoChoice earlier; // what stays when its photo turns out unusable
        core::ProfileLook look; // set as the model goes
    };

    // The photo being prepared, if any, is told to stop and never lands: a newer choice replaced
    // it.
    void abandonPreparation();
    // Takes the latest pick's prepared photo (absent: the pick failed); it is prepared no more.
    void landPhoto(const std::optional<QByteArray> &prepared);
    void setSaveError(std::optional<QString> error);
    void setSaving(bool saving);

    core::ProfileStore &m_profile;
    online::Account &m_account;
    AvatarImageCache &m_avatars;
    core::ProfileLook m_look;
    QString m_bioText;
    std::optional<QByteArray> m_pendingPhoto;
    bool m_removedPhoto = false;
    bool m_saving = false;
    std::optional<QString> m_saveError;
    int m_pick = 0;
    bool m_preparing = false;
    bool m_saveWaits = false; // a save waits for the latest pick's preparation
    PhotoPreparation m_prepare;
    std::shared_ptr<LatestPick> m_latest = std::make_shared<LatestPick>();
    std::stop_source m_abandon; // abandons the preparation of the latest pick
};

} // namespace me
