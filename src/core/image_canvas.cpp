#include "core/image_canvas.h"

#include <QByteArrayView>

namespace core::ImageCanvas {

namespace {

quint32 littleEndian(QByteArrayView bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value |= quint32(quint8(bytes[at + i])) << (8 * i);
    return value;
}

// The first frame of a GIF: its descriptor and whether the graphic control before it asks for
// the frame to be restored (disposal 3).
struct GifFrame
{
    int left = 0;
    int top = 0;
    QSize size;
    bool restores = false;
};

std::optional<GifFrame> firstGifFrame(QByteArrayView bytes, qsizetype at)
{
    bool restores = false;
    while (at < bytes.size()) {
        const quint8 introducer = quint8(bytes[at]);
        if (introducer == 0x2C) {
            if (at + 9 >= bytes.size())
                return std::nullopt;
            return GifFrame { int(littleEndian(bytes, at + 1, 2)),
                int(littleEndian(bytes, at + 3, 2)),
                QSize(int(littleEndian(bytes, at + 5, 2)), int(littleEndian(bytes, at + 7, 2))),
                restores };
        }
        if (introducer != 0x21 || at + 2 >= bytes.size())
            return std::nullopt; // the trailer, or something the decoder stops at
        if (quint8(bytes[at + 1]) == 0xF9 && at + 3 < bytes.size())
            restores = ((quint8(bytes[at + 3]) >> 2) & 0x07) == 3;
        // The extension's sub-blocks, each led by its length, up to an empty one.
        at += 2;
        while (at < bytes.size() && bytes[at] != 0)
            at += 1 + quint8(bytes[at]);
        ++at;
    }
    return std::nullopt;
}

// One RIFF chunk: its four-letter type and its payload, cut to the bytes there are.
struct Chunk
{
    QByteArrayView type;
    QByteArrayView payload;
    qsizetype next = 0; // where the following chunk starts (payloads are padded to even lengths)
};

std::optional<Chunk> chunkAt(QByteArrayView bytes, qsizetype at)
{
    if (at < 0 || at + 8 > bytes.size())
        return std::nullopt;
    const qint64 length = littleEndian(bytes, at + 4, 4);
    const qsizetype start = at + 8;
    const qsizetype available = std::min<qint64>(length, bytes.size() - start);
    return Chunk { bytes.sliced(at, 4), bytes.sliced(start, available),
        qsizetype(start + length + (length & 1)) };
}

struct Bitstream
{
    QSize size;
    bool lossless = false;
};

// The size a VP8 (lossy) or VP8L (lossless) bitstream declares.
std::optional<Bitstream> bitstream(const Chunk &chunk)
{
    const QByteArrayView data = chunk.payload;
    if (chunk.type == "VP8 " && data.size() >= 10 && quint8(data[3]) == 0x9D
        && quint8(data[4]) == 0x01 && quint8(data[5]) == 0x2A) {
        return Bitstream { QSize(int(littleEndian(data, 6, 2) & 0x3FFF),
                               int(littleEndian(data, 8, 2) & 0x3FFF)),
            false };
    }
    if (chunk.type == "VP8L" && data.size() >= 5 && quint8(data[0]) == 0x2F) {
        const quint32 bits = littleEndian(data, 1, 4);
        return Bitstream { QSize(int(bits & 0x3FFF) + 1, int((bits >> 14) & 0x3FFF) + 1), true };
    }
    return std::nullopt;
}

// Fills in the frame from the chunks from at to end: an alpha plane, then the bitstream.
void readFrame(QByteArrayView bytes, qsizetype at, qsizetype end, Webp &webp)
{
    for (std::optional<Chunk> chunk = chunkAt(bytes.first(end), at); chunk;
         chunk = chunkAt(bytes.first(end), chunk->next)) {
        if (chunk->type == "ALPH") {
            webp.alphaPlane = true;
        } else if (const std::optional<Bitstream> found = bitstream(*chunk)) {
            if (webp.frame.isEmpty())
                webp.frame = found->size;
            webp.lossless = found->lossless;
            return;
        }
    }
}

} // namespace

std::optional<Gif> gif(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.size() < 13)
        return std::nullopt;
    const int screenWidth = int(littleEndian(view, 6, 2));
    const int screenHeight = int(littleEndian(view, 8, 2));
    const quint8 flags = quint8(view[10]);
    const qsizetype colours = (flags & 0x80) ? 3 * (2 << (flags & 0x07)) : 0;
    const std::optional<GifFrame> frame = firstGifFrame(view, 13 + colours);
    if (!frame)
        return std::nullopt;
    // A screen side of zero is taken from the frame's extent. (The decoder also disbelieves a
    // screen ten times wider than 16384 pixels, which 16 bits cannot declare.)
    const QSize canvas(screenWidth > 0 ? screenWidth : frame->left + frame->size.width(),
        screenHeight > 0 ? screenHeight : frame->top + frame->size.height());
    return Gif { canvas, frame->size, frame->restores };
}

std::optional<Webp> webp(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.size() < 12 || view.first(4) != "RIFF" || view.sliced(8, 4) != "WEBP")
        return std::nullopt;
    const std::optional<Chunk> first = chunkAt(view, 12);
    if (!first)
        return std::nullopt;
    Webp webp;
    if (const std::optional<Bitstream> simple = bitstream(*first)) {
        webp.canvas = webp.frame = simple->size;
        webp.lossless = simple->lossless;
    } else if (first->type == "VP8X" && first->payload.size() >= 10) {
        webp.animated = quint8(first->payload[0]) & 0x02;
        webp.canvas = QSize(int(littleEndian(first->payload, 4, 3)) + 1,
            int(littleEndian(first->payload, 7, 3)) + 1);
        for (std::optional<Chunk> chunk = chunkAt(view, first->next); chunk;
             chunk = chunkAt(view, chunk->next)) {
            if (webp.animated && chunk->type == "ANMF" && chunk->payload.size() >= 16) {
                webp.frame = QSize(int(littleEndian(chunk->payload, 6, 3)) + 1,
                    int(littleEndian(chunk->payload, 9, 3)) + 1);
                const qsizetype start = chunk->payload.data() - view.data();
                readFrame(view, start + 16, start + chunk->payload.size(), webp);
                break;
            }
            if (!webp.animated && (chunk->type == "ALPH" || bitstream(*chunk))) {
                readFrame(view, chunk->payload.data() - view.data() - 8, view.size(), webp);
                break;
            }
        }
    } else {
        return std::nullopt;
    }
    if (webp.canvas.width() <= 0 || webp.canvas.height() <= 0)
        return std::nullopt;
    return webp;
}

} // namespace core::ImageCanvas
