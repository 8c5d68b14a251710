#include "screens/play/blur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace screens::play {

namespace {

// A running box average of a window of 2 × box + 1 samples. Dividing by the window is a multiply
// and a shift: the board blurs whole layers while it fades, frame after frame.
class BoxAverage
{
public:
    explicit BoxAverage(int box)
        : m_scale((std::uint64_t(1) << shift) / std::uint64_t(2 * box + 1))
    { }

    uchar operator()(std::uint32_t sum) const
    {
        return uchar((sum * m_scale + (std::uint64_t(1) << (shift - 1))) >> shift);
    }

private:
    static constexpr int shift = 32;
    std::uint64_t m_scale;
};

// One horizontal pass over a row of premultiplied ARGB pixels, four channels at once; samples
// past either end repeat the end pixel.
void boxRow(const uchar *in, uchar *out, int width, int box)
{
    const BoxAverage average(box);
    const auto at = [in, width](int x) { return in + 4 * std::clamp(x, 0, width - 1); };
    std::uint32_t sum[4] = {};
    for (int i = -box; i <= box; ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += at(i)[c];
    for (int x = 0; x < width; ++x) {
        const uchar *added = at(x + box + 1);
        const uchar *dropped = at(x - box);
        for (int c = 0; c < 4; ++c) {
            out[4 * x + c] = average(sum[c]);
            sum[c] += added[c];
            sum[c] -= dropped[c];
        }
    }
}

// One vertical pass, row by row with a running sum for every byte of a row, so that memory is
// read in order.
void boxColumns(const QImage &in, QImage &out, int box, std::vector<std::uint32_t> &sums)
{
    const BoxAverage average(box);
    const int height = in.height();
    const int bytes = 4 * in.width();
    const auto row
        = [&in, height](int y) { return in.constScanLine(std::clamp(y, 0, height - 1)); };
    sums.assign(std::size_t(bytes), 0);
    for (int i = -box; i <= box; ++i) {
        const uchar *line = row(i);
        for (int j = 0; j < bytes; ++j)
            sums[j] += line[j];
    }
    for (int y = 0; y < height; ++y) {
        uchar *target = out.scanLine(y);
        const uchar *added = row(y + box + 1);
        const uchar *dropped = row(y - box);
        for (int j = 0; j < bytes; ++j) {
            target[j] = average(sums[j]);
            sums[j] += added[j];
            sums[j] -= dropped[j];
        }
    }
}

} // namespace

QImage blurred(const QImage &image, int radius)
{
    if (radius <= 0 || image.isNull())
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage across(out.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint32_t> sums;
    // Three box passes whose half-widths add up to the radius come close to a Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        const int box = (radius + pass) / 3;
        if (box == 0)
            continue;
        for (int y = 0; y < out.height(); ++y)
            boxRow(out.constScanLine(y), across.scanLine(y), out.width(), box);
        boxColumns(across, out, box, sums);
    }
    return out;
}

} // namespace screens::play
