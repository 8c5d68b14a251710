#include "screens/play/blur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace screens::play {

namespace {

// The average of a window of samples, rounded to the nearest: a multiply and a shift in place of
// a division, since the board blurs whole layers while it fades, frame after frame. In 32 bits
// (which the compiler runs on many bytes at once) it is exact for windows up to 207 samples;
// wider windows take 64 bits.
struct NarrowAverage
{
    static constexpr std::uint32_t widest = 207;
    explicit NarrowAverage(std::uint32_t window)
        : scale((std::uint32_t(1) << 24) / window)
    { }
    std::uint32_t operator()(std::uint32_t sum) const
    {
        return (sum * scale + (std::uint32_t(1) << 23)) >> 24;
    }
    std::uint32_t scale;
};

struct WideAverage
{
    explicit WideAverage(std::uint32_t window)
        : scale((std::uint64_t(1) << 32) / window)
    { }
    std::uint32_t operator()(std::uint32_t sum) const
    {
        return std::uint32_t((sum * scale + (std::uint64_t(1) << 31)) >> 32);
    }
    std::uint64_t scale;
};

// One vertical pass, row by row with a running sum for every byte of a row, so that memory is
// read in order and each row's bytes are worked on together.
template<typename Average>
void boxColumns(const QImage &in, QImage &out, int box, const Average &average,
    std::vector<std::uint32_t> &sums)
{
    const int height = in.height();
    const int bytes = 4 * in.width();
    const auto row
        = [&in, height](int y) { return in.constScanLine(std::clamp(y, 0, height - 1)); };
    sums.assign(std::size_t(bytes), 0);
    std::uint32_t *sum = sums.data();
    for (int i = -box; i <= box; ++i) {
        const uchar *line = row(i);
        for (int j = 0; j < bytes; ++j)
            sum[j] += line[j];
    }
    for (int y = 0; y < height; ++y) {
        uchar *target = out.scanLine(y);
        const uchar *added = row(y + box + 1);
        const uchar *dropped = row(y - box);
        for (int j = 0; j < bytes; ++j)
            target[j] = uchar(average(sum[j]));
        for (int j = 0; j < bytes; ++j)
            sum[j] += std::uint32_t(added[j]) - std::uint32_t(dropped[j]);
    }
}

// image's pixels mirrored about its diagonal, in tiles that stay in the cache: its rows become
// columns.
QImage transposed(const QImage &image)
{
    QImage out(image.height(), image.width(), QImage::Format_ARGB32_Premultiplied);
    const uchar *from = image.constBits();
    uchar *to = out.bits();
    const qsizetype fromLine = image.bytesPerLine();
    const qsizetype toLine = out.bytesPerLine();
    constexpr int tile = 16;
    for (int y0 = 0; y0 < image.height(); y0 += tile) {
        const int y1 = std::min(y0 + tile, image.height());
        for (int x0 = 0; x0 < image.width(); x0 += tile) {
            const int x1 = std::min(x0 + tile, image.width());
            for (int y = y0; y < y1; ++y) {
                const auto *in = reinterpret_cast<const std::uint32_t *>(from + y * fromLine);
                for (int x = x0; x < x1; ++x)
                    reinterpret_cast<std::uint32_t *>(to + x * toLine)[y] = in[x];
            }
        }
    }
    return out;
}

// The three box passes whose half-widths add up to radius, each down the columns of image.
void boxPasses(QImage &image, int radius)
{
    QImage next(image.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint32_t> sums;
    for (int pass = 0; pass < 3; ++pass) {
        const int box = (radius + pass) / 3;
        if (box == 0)
            continue;
        const std::uint32_t window = std::uint32_t(2 * box + 1);
        if (window <= NarrowAverage::widest)
            boxColumns(image, next, box, NarrowAverage(window), sums);
        else
            boxColumns(image, next, box, WideAverage(window), sums);
        std::swap(image, next);
    }
}

} // namespace

QImage blurred(const QImage &image, int radius)
{
    if (radius <= 0 || image.isNull())
        return image;
    // Three box passes each way come close to a Gaussian. The passes across the rows run down
    // the columns of the image turned on its side, so that every pass works on whole rows of
    // bytes at once.
    QImage down = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    boxPasses(down, radius);
    QImage side = transposed(down);
    boxPasses(side, radius);
    QImage out = transposed(side);
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

} // namespace screens::play
