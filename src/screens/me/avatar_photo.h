#pragma once

#include <QByteArray>
#include <QRect>
#include <QStringList>

#include <optional>
#include <stop_token>

namespace me {

// The centred square of an image of size: its side is the shorter side, its origin the halved
// margins rounded down.
QRect centredSquare(QSize size);

// A picked photo made fit for the avatar: decoded upright with bounded cost (the declared size is
// checked first; a side over 16384 pixels is refused, and at most 1024 pixels are decoded), cut
// to the centred square, redrawn at most side pixels square, and encoded as JPEG at the first of
// the qualities 85, 72, 58, 45, 32 that fits maxBytes, else at 25 whatever its size. Absent for
// bytes that are no usable image in one of the formats SafeImage decodes (JPEG, PNG, WebP, GIF,
// BMP; never a drawing or an icon container), and once stop is requested (checked during the
// decode and between the steps). Safe on any thread.
std::optional<QByteArray> squareAvatarJPEG(
    const QByteArray &bytes, qint64 maxBytes, int side, std::stop_token stop = {});

// The file name suffixes (lower case, without the dot) of the photos squareAvatarJPEG reads: those
// of every format SafeImage decodes that this program has an image reader for.
QStringList avatarPhotoSuffixes();

// What the profile editor asks of a picked photo: 320 pixels square, within 220000 bytes.
constexpr int avatarPhotoSide = 320;
constexpr qint64 avatarPhotoBudget = 220000;

} // namespace me
