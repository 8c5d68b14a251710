#include "core/image_canvas.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>

namespace core::ImageCanvas {

namespace {

quint32 littleEndian(QByteArrayView bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value |= quint32(quint8(bytes[at + i])) << (8 * i);
    return value;
}

// The pixels GIF picture data decodes to, counted code by code as its decoder reads the codes,
// without decoding them: an entry added to the code table decodes to one pixel more than the
// code before it, so each entry's run is known when it is added.
class GifRuns
{
public:
    // minimumSize is the data's minimum code size, at most 12.
    explicit GifRuns(int minimumSize)
        : m_clear(1 << minimumSize)
        , m_minimumSize(minimumSize)
    {
        restart();
    }

    // Reads one byte of the data; false once the end code is read, after which the decoder
    // reads nothing more.
    bool read(quint8 byte)
    {
        m_bits |= quint32(byte) << m_count;
        m_count += 8;
        while (m_count >= m_width) {
            const int code = int(m_bits & ((1u << m_width) - 1));
            m_bits >>= m_width;
            m_count -= m_width;
            if (!take(code))
                return false;
        }
        return true;
    }

    qint64 pixels() const { return m_pixels; }

private:
    static constexpr int tableSize = 4096;
    // The decoder stops at a code that would decode to more pixels than its stack holds, two for
    // each entry of the table: the most one code can give, and what a code is counted as when its
    // run is not known, as it follows a code naming an entry not yet in the table (no encoder
    // writes one).
    static constexpr qint64 longestRun = 2 * tableSize;

    void restart()
    {
        m_width = m_minimumSize + 1;
        m_next = m_clear + 2;
        m_widthLimit = 2 * m_clear;
    }

    qint64 runOf(int code) const
    {
        if (code < m_clear + 2)
            return 1;
        return code < m_next ? m_runs[size_t(code)] : longestRun;
    }

    bool take(int code)
    {
        if (code == m_clear) {
            if (!m_first)
                restart();
            m_first = true;
            return true;
        }
        if (code == m_clear + 1)
            return false;
        if (m_first) {
            m_first = false;
            ++m_pixels;
            m_previous = code;
            return true;
        }
        // A code not yet in the table is the entry it is about to add.
        const qint64 added = std::min(longestRun, 1 + runOf(m_previous));
        m_pixels += code < m_next ? runOf(code) : added;
        if (m_next < tableSize) {
            m_runs[size_t(m_next)] = int(m_previous < m_next ? added : longestRun);
            if (++m_next >= m_widthLimit && m_widthLimit < tableSize) {
                m_widthLimit *= 2;
                ++m_width;
            }
        }
        m_previous = code;
        return true;
    }

    const int m_clear;
    const int m_minimumSize;
    int m_width = 0;
    int m_next = 0; // the entry the next code adds
    int m_widthLimit = 0; // the entry at which codes grow a bit wider
    bool m_first = true; // the next code follows a clear code or starts the data
    int m_previous = 0;
    quint32 m_bits = 0;
    int m_count = 0;
    qint64 m_pixels = 0;
    std::array<int, tableSize> m_runs {};
};

// The pixels the picture data at at decodes to: its minimum code size, then sub-blocks each
// led by its length up to an empty one. None for a code size the decoder refuses.
qint64 gifPixels(QByteArrayView bytes, qsizetype at)
{
    if (at >= bytes.size() || quint8(bytes[at]) > 12)
        return 0;
    GifRuns runs(quint8(bytes[at]));
    for (++at; at < bytes.size() && bytes[at] != 0;) {
        const qsizetype length = quint8(bytes[at]);
        for (const char byte : bytes.sliced(at + 1, std::min(length, bytes.size() - at - 1))) {
            if (!runs.read(quint8(byte)))
                return runs.pixels();
        }
        at += 1 + length;
    }
    return runs.pixels();
}

// The first frame of a GIF: its descriptor, whether the graphic control before it asks for the
// frame to be restored (disposal 3), and the pixels its data decodes to.
struct GifFrame
{
    int left = 0;
    int top = 0;
    QSize size;
    bool restores = false;
    qint64 pixels = 0;
};

std::optional<GifFrame> firstGifFrame(QByteArrayView bytes, qsizetype at)
{
    bool restores = false;
    while (at < bytes.size()) {
        const quint8 introducer = quint8(bytes[at]);
        if (introducer == 0x2C) {
            if (at + 9 >= bytes.size())
                return std::nullopt;
            const quint8 flags = quint8(bytes[at + 9]);
            const qsizetype colours = (flags & 0x80) ? 3 * (2 << (flags & 0x07)) : 0;
            return GifFrame { int(littleEndian(bytes, at + 1, 2)),
                int(littleEndian(bytes, at + 3, 2)),
                QSize(int(littleEndian(bytes, at + 5, 2)), int(littleEndian(bytes, at + 7, 2))),
                restores, gifPixels(bytes, at + 10 + colours) };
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
    return Gif { canvas, frame->size, frame->restores, frame->pixels };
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
