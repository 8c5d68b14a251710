#include "core/image_canvas.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <optional>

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
    // each entry of the table: the most one code can give.
    static constexpr qint64 longestRun = 2 * tableSize;

    void restart()
    {
        m_width = m_minimumSize + 1;
        m_next = m_clear + 2;
        m_widthLimit = 2 * m_clear;
    }

    // A code past the table names no entry yet, though it will once the table reaches it, and
    // the decoder keeps it as the prefix of the entry the next code adds: that entry's run is
    // known only when the named one is added, so it is counted as the longest.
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
        // The entry this code adds: the previous code's run and one pixel more. A code not yet
        // in the table, or past it, decodes as that entry.
        const qint64 added = std::min(longestRun, 1 + runOf(m_previous));
        m_pixels += code < m_next ? runOf(code) : added;
        if (m_next < tableSize) {
            m_runs[size_t(m_next)] = int(added);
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

// A frame's picture data as counted: the pixels it decodes to and where it ends.
struct GifData
{
    qint64 pixels = 0;
    // The end of what was read: after the byte that completes the end code, or after the empty
    // sub-block that closes the data, or the end of the bytes.
    qsizetype end = 0;
    // Where the sub-block holding the end code starts (its length), when the data ends there.
    std::optional<qsizetype> endBlock;
    bool closed = false; // whether the data ended before the bytes did
};

// The pixels the picture data at at decodes to: its minimum code size, then sub-blocks each led
// by its length up to an empty one. None for a code size the decoder refuses, and then only that
// byte is read.
GifData gifData(QByteArrayView bytes, qsizetype at)
{
    if (at >= bytes.size())
        return GifData { 0, bytes.size(), {}, false };
    if (quint8(bytes[at]) > 12)
        return GifData { 0, at + 1, {}, false };
    GifRuns runs(quint8(bytes[at]));
    for (++at; at < bytes.size();) {
        const qsizetype length = quint8(bytes[at]);
        if (length == 0)
            return GifData { runs.pixels(), at + 1, {}, true };
        const qsizetype end = std::min(at + 1 + length, bytes.size());
        for (qsizetype i = at + 1; i < end; ++i) {
            if (!runs.read(quint8(bytes[i])))
                return GifData { runs.pixels(), i + 1, at, true };
        }
        at = end;
    }
    return GifData { runs.pixels(), bytes.size(), {}, false };
}

// An extension's blocks as the decoder reads them, from its label on; where it ends, or absent
// when the bytes end first. A graphic control (0xF9) and an application extension (0xFF) open
// with a block of a fixed kind that is passed over whatever its length, 0 included, before the
// sub-blocks; any other extension is sub-blocks alone. Sub-blocks run up to an empty one.
std::optional<qsizetype> extensionEnd(QByteArrayView bytes, qsizetype label)
{
    qsizetype at = label + 1;
    const quint8 kind = quint8(bytes[label]);
    if (kind == 0xF9 || kind == 0xFF) {
        if (at >= bytes.size())
            return std::nullopt;
        at += 1 + quint8(bytes[at]);
    }
    while (at < bytes.size() && bytes[at] != 0)
        at += 1 + quint8(bytes[at]);
    if (at >= bytes.size())
        return std::nullopt;
    return at + 1;
}

// The first frame of a GIF: its descriptor, the graphic control before it, the pixels its data
// decodes to, and where its parts lie in the bytes.
struct GifFrame
{
    int left = 0;
    int top = 0;
    QSize size;
    // The fields of the last graphic control before the frame (flags, delay, transparent
    // colour), those its first block lacks as 0; empty without one.
    QByteArray control;
    qsizetype header = 0; // the length of the header and the colour table after it
    qsizetype start = 0; // the frame descriptor's introducer
    GifData data;
};

std::optional<GifFrame> firstGifFrame(QByteArrayView bytes)
{
    if (bytes.size() < 13)
        return std::nullopt;
    const quint8 screenFlags = quint8(bytes[10]);
    const qsizetype header = 13 + ((screenFlags & 0x80) ? 3 * (2 << (screenFlags & 0x07)) : 0);
    QByteArray control;
    for (qsizetype at = header; at < bytes.size();) {
        const quint8 introducer = quint8(bytes[at]);
        if (introducer == 0x2C) {
            if (at + 9 >= bytes.size())
                return std::nullopt;
            const quint8 flags = quint8(bytes[at + 9]);
            const qsizetype colours = (flags & 0x80) ? 3 * (2 << (flags & 0x07)) : 0;
            return GifFrame { int(littleEndian(bytes, at + 1, 2)),
                int(littleEndian(bytes, at + 3, 2)),
                QSize(int(littleEndian(bytes, at + 5, 2)), int(littleEndian(bytes, at + 7, 2))),
                control, header, at, gifData(bytes, at + 10 + colours) };
        }
        if (introducer != 0x21 || at + 1 >= bytes.size())
            return std::nullopt; // the trailer, or something the decoder stops at
        const std::optional<qsizetype> end = extensionEnd(bytes, at + 1);
        if (!end)
            return std::nullopt;
        if (quint8(bytes[at + 1]) == 0xF9) {
            const QByteArrayView fields
                = bytes.sliced(at + 3, std::min<qsizetype>(quint8(bytes[at + 2]), 4));
            control = fields.toByteArray() + QByteArray(4 - fields.size(), '\0');
        }
        at = *end;
    }
    return std::nullopt;
}

// The header and colour table as they are, the frame's graphic control written plainly (the
// decoder heeds the last one before the frame alone), and the frame up to where its data was
// counted to end, the sub-block holding the end code cut after it, then the trailer. Data that
// runs to the end of the bytes is copied as it is, to end there as it would.
QByteArray firstFrameOnly(QByteArrayView bytes, const GifFrame &frame)
{
    QByteArray out = bytes.first(frame.header).toByteArray();
    if (!frame.control.isEmpty())
        out += "\x21\xF9\x04" + frame.control + '\0';
    const GifData &data = frame.data;
    if (!data.endBlock) {
        out.append(bytes.sliced(frame.start, data.end - frame.start));
        return data.closed ? out + ';' : out;
    }
    const qsizetype block = *data.endBlock;
    out.append(bytes.sliced(frame.start, block - frame.start));
    out.append(char(data.end - block - 1));
    out.append(bytes.sliced(block + 1, data.end - block - 1));
    return out + '\0' + ';';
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
    const std::optional<GifFrame> frame = firstGifFrame(view);
    if (!frame)
        return std::nullopt;
    const int screenWidth = int(littleEndian(view, 6, 2));
    const int screenHeight = int(littleEndian(view, 8, 2));
    // A screen side of zero is taken from the frame's extent. (The decoder also disbelieves a
    // screen ten times wider than 16384 pixels, which 16 bits cannot declare.)
    const QSize canvas(screenWidth > 0 ? screenWidth : frame->left + frame->size.width(),
        screenHeight > 0 ? screenHeight : frame->top + frame->size.height());
    const bool restores
        = !frame->control.isEmpty() && ((quint8(frame->control[0]) >> 2) & 0x07) == 3;
    return Gif { canvas, frame->size, restores, frame->data.pixels };
}

std::optional<QByteArray> gifFirstFrame(const QByteArray &bytes)
{
    const std::optional<GifFrame> frame = firstGifFrame(bytes);
    if (!frame)
        return std::nullopt;
    return firstFrameOnly(bytes, *frame);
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
