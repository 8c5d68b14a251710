#pragma once

// Small generators of crafted JPEGs for the image tests: a progressive JPEG as Qt writes it, and
// the same with one of its scans repeated.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>

#include <gtest/gtest.h>

namespace crafted {

// A progressive JPEG as Qt writes it (4:2:0 colour, ten scans) of a smooth picture.
inline QByteArray progressiveJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// Where each start-of-scan segment of a JPEG begins, found by walking its segments and skipping
// each scan's coded data (where a 0xFF is followed by 0x00 or a restart marker).
inline QList<qsizetype> scanStarts(const QByteArray &jpeg)
{
    const auto byte = [&jpeg](qsizetype at) { return quint8(jpeg[at]); };
    QList<qsizetype> starts;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
        const quint8 marker = byte(at + 1);
        if (marker == 0xD9)
            break;
        if (marker == 0xDA)
            starts.append(at);
        at += 2 + (byte(at + 2) << 8 | byte(at + 3));
        if (marker != 0xDA)
            continue;
        while (at + 1 < jpeg.size()
            && !(byte(at) == 0xFF && byte(at + 1) != 0
                && (byte(at + 1) < 0xD0 || byte(at + 1) > 0xD7)))
            ++at;
    }
    return starts;
}

// jpeg with its second scan (the first of the detail) repeated until it has scans in all.
inline QByteArray withScans(const QByteArray &jpeg, int scans)
{
    const QList<qsizetype> starts = scanStarts(jpeg);
    EXPECT_GE(starts.size(), 3);
    if (starts.size() < 3)
        return jpeg;
    const QByteArray repeated = jpeg.mid(starts[1], starts[2] - starts[1]);
    QByteArray out = jpeg.left(starts[2]);
    for (qsizetype count = starts.size(); count < scans; ++count)
        out += repeated;
    return out + jpeg.mid(starts[2]);
}

} // namespace crafted
