#pragma once

#include "screens/me/avatar_geometry.h"

#include "core/profile_look.h"
#include "ui/sticker_view.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace online {
class Account;
}

namespace me {

class AvatarImageCache;

// A player's avatar in a square of size points: the photo when there is one, else the avatar
// sticker on a disc (a rounded square with the pixel frame) shaded in the avatar colour, inside
// the ring the look's frame selects. The photo is the caller's bytes when given, else the photo
// the player uploaded, fetched through the cache when the username and the look's photo version
// are known. A download for an address the view no longer shows is dropped when it arrives.
class AvatarView : public QWidget
{
    Q_OBJECT
public:
    // account builds the photo addresses; account and cache outlive the view.
    AvatarView(const core::ProfileLook &look, double size, const online::Account &account,
        AvatarImageCache &cache, QWidget *parent = nullptr);
    ~AvatarView() override;

    const core::ProfileLook &look() const { return m_look; }
    void setLook(const core::ProfileLook &look);
    const std::optional<QString> &username() const { return m_username; }
    void setUsername(const std::optional<QString> &username);
    // Photo bytes the caller holds (the player's own photo, or one being edited); while given,
    // no uploaded photo is fetched. They are decoded away from the window's thread, through the
    // cache: meanwhile the view shows what it showed, as while a download runs, and a decode of
    // bytes replaced since is dropped.
    void setLocalData(const std::optional<QByteArray> &data);
    // A new photo is on its way (a save waits while it is prepared): its place shows the avatar
    // colour with a photo mark, in place of any photo or sticker, until it is cleared and the
    // photo bytes given meanwhile are decoded.
    bool isPhotoComing() const { return m_photoComing || m_comingUntilDecoded; }
    void setPhotoComing(bool coming);

    double avatarSize() const { return m_size; }
    AvatarGeometry avatarGeometry() const { return AvatarGeometry::of(m_look.avatarFrame, m_size); }
    // The accent of the avatar colour in the light tone, whatever the app's look.
    QColor accent() const { return tintAccent(m_look.avatarColor, ui::Tone::light); }
    // Where the uploaded photo is fetched from: absent with local bytes, without a username, or
    // without a photo version.
    std::optional<QUrl> avatarURL() const;
    // The local photo, else the last fetched one, else the one the cache already holds.
    std::optional<QImage> displayedImage() const;
    // The sticker of the fallback; null while a photo shows or comes, or when the catalogue lacks
    // the id.
    ui::StickerView *stickerView() const { return m_sticker; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // A fetch for the current address ended (with or without a photo).
    void remoteImageArrived();
    // The decode of the current local bytes ended (with or without a photo).
    void localImageArrived();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // After any input changed: restarts the fetch when the address changed, and shows or hides
    // the fallback's sticker.
    void refresh();
    // Which photo a decode or download is for.
    enum class Source { local, remote };
    // Shows the photo task gives when it arrives, unless the view is gone or a newer one of
    // source was asked for since.
    QCoro::Task<> receive(
        QCoro::Task<std::optional<QImage>> task, Source source, quint64 generation);
    void syncSticker();
    void drawRings(QPainter &painter, const AvatarGeometry &geometry) const;
    void drawContent(QPainter &painter, const AvatarGeometry &geometry) const;

    core::ProfileLook m_look;
    double m_size;
    const online::Account &m_account;
    AvatarImageCache &m_cache;
    std::optional<QString> m_username;
    std::optional<QByteArray> m_localData;
    bool m_photoComing = false;
    bool m_comingUntilDecoded = false; // the photo came, and its bytes are being decoded
    bool m_localDecoding = false; // a decode of m_localData runs
    // m_localData decoded; absent when it is no image. While a decode runs, the photo of the
    // bytes before (as a download keeps the previous address's photo).
    std::optional<QImage> m_localImage;
    std::optional<QImage> m_remoteImage;
    std::optional<QUrl> m_fetchURL; // the address the latest fetch was started for
    bool m_fetchStarted = false;
    quint64 m_generation = 0; // counts fetches; only the latest may deliver
    quint64 m_localGeneration = 0; // counts local decodes; only the latest may deliver
    QPointer<ui::StickerView> m_sticker;
    QString m_stickerKey; // sticker id and size m_sticker was made for
};

} // namespace me
