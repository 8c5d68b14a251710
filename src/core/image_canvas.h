#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// What the GIF and WebP decoders allocate for a first frame, read from the headers alone. Both
// formats draw a frame onto a canvas of its own size, and the size a reader reports may be either
// one, so the two are told apart here before anything is decoded.
namespace core::ImageCanvas {

struct Gif
{
    // The bitmap the decoder fills: the logical screen, or where it declares no side, the extent
    // of the first frame. The decoded image has this size.
    QSize canvas;
    // The first frame; the decoder cuts it to the canvas.
    QSize frame;
    // Whether the first frame is to be restored afterwards: the decoder then copies what the
    // frame covers before drawing it.
    bool restoresFrame = false;
    // The pixels the first frame's picture data decodes to. The decoder passes over each of them,
    // within the frame and the canvas or past them, up to the data's end code: their number, not
    // the frame's size, is the time it takes. For data no encoder writes, a bound on that number.
    qint64 pixels = 0;
};

// Absent when the bytes hold no frame descriptor before they end. Extensions are read as the
// decoder reads them, so that the frame counted is the one it decodes.
std::optional<Gif> gif(const QByteArray &bytes);

// The GIF cut down to the first frame gif() reads, to give its decoder: the header and colour
// table, the frame's graphic control, the frame up to where its data was counted to end, and a
// trailer. The decoder reads nothing else of the file, so however it would read what was left
// out, it decodes no more than gif() counted, and the first frame it makes is the same. gif()
// reads the same of it as of the whole file. Absent as gif() is.
std::optional<QByteArray> gifFirstFrame(const QByteArray &bytes);

struct Webp
{
    // The canvas the file declares: the image's size, and for an animation the bitmap the frames
    // are drawn onto.
    QSize canvas;
    // The first frame's size; empty when no frame follows the header.
    QSize frame;
    bool animated = false;
    // Whether the first frame is lossless: its decoder then keeps the whole frame at 4 bytes a
    // pixel beside the bitmap it fills.
    bool lossless = false;
    // Whether the first frame has its own alpha plane (1 byte a pixel while decoding).
    bool alphaPlane = false;
};

// Absent when the bytes are no WebP or its first chunk declares no size.
std::optional<Webp> webp(const QByteArray &bytes);

} // namespace core::ImageCanvas
