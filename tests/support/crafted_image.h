#pragma once

// Small generators of crafted images for the image tests, made without ever holding their
// pixels: PNGs of any declared size, an icon whose directory states another size than the
// picture it holds, GIFs whose frame and screen differ, a GIF whose frame is behind a decoy, GIF
// picture data of any number of pixels in few bytes, plainly or through a code past its table, an
// animated WebP on a canvas of any size, a BMP whose header declares more than it holds, and
// drawings that name a file.

#include <QByteArray>
#include <QSize>
#include <QString>

namespace crafted {

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// A zlib stream of length zero bytes, small however long: one fixed-Huffman block of a zero
// followed by copies of 258 bytes at distance 1 (13 bits each).
inline QByteArray zeros(qint64 length)
{
    QByteArray out("\x78\x01");
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 code, int width) { // Huffman codes go most significant first
        for (int i = width - 1; i >= 0; --i) {
            bits |= ((code >> i) & 1u) << count;
            if (++count == 8) {
                out.append(char(bits));
                bits = 0;
                count = 0;
            }
        }
    };
    put(1, 1); // last block
    put(2, 2); // fixed codes (type 01, written least significant first)
    qint64 left = length;
    put(0x30, 8); // the literal 0
    --left;
    for (; left >= 258; left -= 258) {
        put(0xC5, 8); // length 258
        put(0, 5); // distance 1
    }
    for (; left > 0; --left)
        put(0x30, 8);
    put(0, 7); // end of block
    if (count > 0)
        out.append(char(bits));
    const quint32 adler = (quint32(length % 65521) << 16) | 1u;
    return out + bigEndian(adler);
}

// A fully transparent 16-bit RGBA PNG of the given size, made without ever holding its pixels.
inline QByteArray widePng(quint32 width, quint32 height)
{
    const QByteArray header = bigEndian(width) + bigEndian(height)
        + QByteArray::fromHex("1006000000"); // 16 bits, RGBA, no interlace
    const qint64 raw = qint64(height) * (1 + qint64(width) * 8); // a filter byte per row
    return QByteArray::fromHex("89504E470D0A1A0A") + chunk("IHDR", header)
        + chunk("IDAT", zeros(raw)) + chunk("IEND", {});
}

// A PNG of black pixels (all bytes zero), 8 bits a channel, with Adam7 interlacing when asked:
// colour 0 is grey, 2 colour, 6 colour with alpha.
inline QByteArray blackPng(quint32 width, quint32 height, int colour, bool interlaced)
{
    const int channels = colour == 0 ? 1 : colour == 2 ? 3 : 4;
    const auto rowBytes = [&](qint64 columns) { return columns > 0 ? 1 + columns * channels : 0; };
    qint64 raw = 0;
    if (!interlaced) {
        raw = qint64(height) * rowBytes(width);
    } else {
        // Each of the seven passes: first column and row, and the steps between them.
        const int passes[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 },
            { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
        for (const auto &pass : passes) {
            const qint64 columns = (qint64(width) - pass[0] + pass[2] - 1) / pass[2];
            const qint64 rows = (qint64(height) - pass[1] + pass[3] - 1) / pass[3];
            if (columns > 0 && rows > 0)
                raw += rows * rowBytes(columns);
        }
    }
    QByteArray header = bigEndian(width) + bigEndian(height);
    header.append(char(8)).append(char(colour)).append('\0').append('\0');
    header.append(char(interlaced ? 1 : 0));
    return QByteArray::fromHex("89504E470D0A1A0A") + chunk("IHDR", header)
        + chunk("IDAT", zeros(raw)) + chunk("IEND", {});
}

// value in its count lowest bytes, least significant first.
inline QByteArray littleEndian(quint32 value, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

// An icon file (ICO) of one entry whose directory declares it side x side pixels, holding
// picture (a PNG of any size) as that entry.
inline QByteArray iconHolding(const QByteArray &picture, int side)
{
    return littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(1, 2) // reserved, icon, one entry
        + char(side & 0xFF) + char(side & 0xFF) + '\0' + '\0' + littleEndian(1, 2)
        + littleEndian(32, 2) + littleEndian(quint32(picture.size()), 4) + littleEndian(6 + 16, 4)
        + picture;
}

// Codes of a GIF's picture data packed least significant bit first, each at its own width.
class GifCodes
{
public:
    void put(quint32 code, int width)
    {
        m_bits |= quint64(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_data.append(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray data() const { return m_count > 0 ? m_data + char(m_bits & 0xFF) : m_data; }

private:
    QByteArray m_data;
    quint64 m_bits = 0;
    int m_count = 0;
};

// data in the sub-blocks of a GIF, each led by its length, and the empty one that closes them.
inline QByteArray gifBlocks(const QByteArray &data)
{
    QByteArray out;
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out += char(block.size()) + block;
    }
    return out + '\0';
}

// A GIF whose screen is screenWidth x screenHeight (0: as far as the frame reaches), with a table
// of two colours (red, then blue) and one frame of frameWidth x frameHeight at (left, top) whose
// picture data (minimum code size 2) is data; restores asks for the frame to be restored to the
// picture before it once shown (disposal 3).
inline QByteArray gifHolding(const QByteArray &data, int screenWidth, int screenHeight,
    int frameWidth, int frameHeight, int left = 0, int top = 0, bool restores = false)
{
    QByteArray out = "GIF89a" + littleEndian(screenWidth, 2) + littleEndian(screenHeight, 2);
    out += QByteArray::fromHex("800000FF00000000FF"); // a table of two colours: red, blue
    if (restores)
        out += QByteArray::fromHex("21F9040C00000000"); // graphic control: disposal 3
    out += ',' + littleEndian(left, 2) + littleEndian(top, 2) + littleEndian(frameWidth, 2)
        + littleEndian(frameHeight, 2) + '\0';
    return out + char(2) + gifBlocks(data) + ';';
}

// Picture data (minimum code size 2) of pixels pixels of the first colour, or given a stripe,
// of the first two colours taking turns every stripe pixels, coded plainly: codes of 3 bits, a
// clear code before every two pixels keeping them at 3 bits.
inline QByteArray plainRuns(qint64 pixels, qint64 stripe = 0)
{
    GifCodes codes;
    for (qint64 i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            codes.put(4, 3); // clear
        codes.put(stripe > 0 ? quint32(i / stripe % 2) : 0, 3);
    }
    codes.put(5, 3); // end
    return codes.data();
}

// A GIF as gifHolding() makes it, the frame all of the first colour, coded plainly.
inline QByteArray gif(
    int screenWidth, int screenHeight, int frameWidth, int frameHeight, int left = 0, int top = 0)
{
    return gifHolding(plainRuns(qint64(frameWidth) * frameHeight), screenWidth, screenHeight,
        frameWidth, frameHeight, left, top);
}

// A GIF as gifHolding() makes it with an extension before its frame whose first block is empty:
// a graphic control (label 0xF9) or an application extension (0xFF). Its decoder passes over
// that first block and takes the next byte as the length of a sub-block; here that byte opens a
// decoy frame of one pixel, 44 bytes long after it, so that a reader ending the extension at the
// empty block finds the decoy, and the decoder the frame after it.
inline QByteArray gifBehindADecoy(quint8 label, const QByteArray &data, int screenWidth,
    int screenHeight, int frameWidth, int frameHeight)
{
    QByteArray decoy = ',' + littleEndian(0, 4) + littleEndian(1, 2) + littleEndian(1, 2) + '\0';
    decoy += char(2); // minimum code size
    const QByteArray pixel = plainRuns(1);
    decoy += char(32) + pixel + QByteArray(32 - pixel.size(), '\0') + '\0';
    const QByteArray extension = QByteArray("\x21") + char(label) + '\0' + decoy + '\0';
    // After the header and its table of two colours.
    return gifHolding(data, screenWidth, screenHeight, frameWidth, frameHeight)
        .insert(13 + 6, extension);
}

// Picture data (minimum code size 2) of pixels pixels of the first colour, as short as its codes
// make it: each code after the first names a run one pixel longer than the one before, the table
// filling up to its 4096 entries, then the longest run again and again, and a last shorter run.
// About 2700 pixels a byte: 65535 x 65535 pixels take 1.6 MB.
inline QByteArray longRuns(qint64 pixels)
{
    constexpr int clear = 4;
    constexpr int end = clear + 1;
    constexpr int tableSize = 4096;
    GifCodes codes;
    int width = 3;
    int next = clear + 2; // the entry the next code adds; entry k decodes to k - 4 pixels
    const auto send = [&](int code) {
        codes.put(quint32(code), width);
        if (next < tableSize && ++next == (1 << width) && width < 12)
            ++width;
    };
    if (pixels > 0) {
        codes.put(0, width); // the first code adds no entry
        --pixels;
    }
    while (pixels > 0) {
        // The next entry, before it is in the table, decodes to one pixel more than the last.
        const int longest = next < tableSize ? next : tableSize - 1;
        const qint64 run = longest - 4;
        if (pixels < run) {
            send(pixels == 1 ? 0 : int(pixels) + 4);
            break;
        }
        send(longest);
        pixels -= run;
    }
    codes.put(end, width);
    return codes.data();
}

// Picture data (minimum code size 2) of at least pixels pixels, most of them decoded through a
// table entry added after a code past the end of the table: the decoder takes such a code as the
// entry it is about to add, yet remembers the code itself as the prefix of the entry that follows,
// whose length is then unknown until the entry the code names is added. Here that comes last,
// the longest of the table, and the entry following the code, used again and again, decodes to
// one pixel more than it: 4091 pixels a code of 12 bits.
inline QByteArray pastTheTable(qint64 pixels)
{
    constexpr int tableSize = 4096;
    constexpr int pastTheEnd = tableSize - 1; // the last entry, far past the table when sent
    constexpr int turn = 3000; // the entry the code past the table is sent before
    GifCodes codes;
    int width = 3;
    int next = 6;
    qint64 decoded = 0;
    const auto send = [&](int code, qint64 run) {
        codes.put(quint32(code), width);
        decoded += run;
        if (next < tableSize && ++next == (1 << width) && width < 12)
            ++width;
    };
    codes.put(0, width); // the first code adds no entry
    decoded = 1;
    // Entry k decodes to k - 4 pixels, each code naming the entry it adds.
    while (next < turn)
        send(next, next - 4);
    send(pastTheEnd, turn - 4); // taken as entry turn, one longer than the one before
    send(turn, turn - 4); // its entry, turn + 1, has the code past the table as its prefix
    const int poisoned = turn + 1;
    // Entries turn + 2 on follow entry turn: entry k decodes to k - 5 pixels.
    while (next < tableSize)
        send(next, next - 5);
    do
        send(poisoned, 1 + pastTheEnd - 5);
    while (decoded < pixels);
    codes.put(5, width); // end
    return codes.data();
}

inline QByteArray riffChunk(const char *type, const QByteArray &data)
{
    QByteArray out = QByteArray(type) + littleEndian(quint32(data.size()), 4) + data;
    if (data.size() % 2)
        out += '\0';
    return out;
}

// The bitstream chunk (VP8 or VP8L) of a still WebP as Qt writes it.
inline QByteArray webpBitstream(const QByteArray &still)
{
    for (qsizetype at = 12; at + 8 <= still.size();) {
        const QByteArray type = still.mid(at, 4);
        const qsizetype length
            = qsizetype(quint32(quint8(still[at + 4])) | quint32(quint8(still[at + 5])) << 8
                | quint32(quint8(still[at + 6])) << 16 | quint32(quint8(still[at + 7])) << 24);
        if (type == "VP8 " || type == "VP8L")
            return still.mid(at, 8 + length + (length % 2));
        at += 8 + length + (length % 2);
    }
    return {};
}

// An animated WebP whose canvas is canvasWidth x canvasHeight and whose one frame, at the
// top-left corner, is the picture of still (a WebP as Qt writes it) of frame pixels.
inline QByteArray animatedWebp(
    const QByteArray &still, QSize frame, int canvasWidth, int canvasHeight)
{
    // Animated, with alpha (its reader then clears the whole canvas before the first frame).
    const QByteArray header = QByteArray(1, char(0x12)) + QByteArray(3, '\0')
        + littleEndian(quint32(canvasWidth - 1), 3) + littleEndian(quint32(canvasHeight - 1), 3);
    const QByteArray anim = littleEndian(0, 4) + littleEndian(0, 2); // background, loop forever
    const QByteArray placement = littleEndian(0, 3) + littleEndian(0, 3)
        + littleEndian(quint32(frame.width() - 1), 3) + littleEndian(quint32(frame.height() - 1), 3)
        + littleEndian(100, 3) + '\0';
    const QByteArray body = "WEBP" + riffChunk("VP8X", header) + riffChunk("ANIM", anim)
        + riffChunk("ANMF", placement + webpBitstream(still));
    return "RIFF" + littleEndian(quint32(body.size()), 4) + body;
}

// A BMP of width x height pixels at 32 bits whose header is followed by one row of pixels only.
inline QByteArray bmpHeader(int width, int height)
{
    const QByteArray row(4 * width, '\0');
    const QByteArray info = littleEndian(40, 4) + littleEndian(quint32(width), 4)
        + littleEndian(quint32(height), 4) + littleEndian(1, 2) + littleEndian(32, 2)
        + littleEndian(0, 4) + littleEndian(0, 4) + littleEndian(2835, 4) + littleEndian(2835, 4)
        + littleEndian(0, 4) + littleEndian(0, 4);
    return "BM" + littleEndian(quint32(14 + info.size() + row.size()), 4) + littleEndian(0, 4)
        + littleEndian(quint32(14 + info.size()), 4) + info + row;
}

// A drawing (SVG) of 64 x 64 whose one element is the picture in the file at path.
inline QByteArray drawingNaming(const QString &path)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"64\" height=\"64\"><image x=\"0\" y=\"0\" width=\"64\" height=\"64\" "
           "xlink:href=\""
        + path.toUtf8() + "\"/></svg>";
}

// A drawing (SVG) of 64 x 64 in one colour, naming nothing.
inline QByteArray drawing()
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
           "<rect width=\"64\" height=\"64\" fill=\"#2878c8\"/></svg>";
}

} // namespace crafted
