#include "screens/play/blur.h"

#include <algorithm>
#include <vector>

namespace screens::play {

namespace {

// One pass of a running-sum box blur over count samples of a channel, step apart.
void boxPass(uchar *data, int count, int step, int radius, std::vector<int> &scratch)
{
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = data[i * step];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += scratch[std::clamp(i, 0, count - 1)];
    for (int i = 0; i < count; ++i) {
        data[i * step] = uchar(sum / window);
        sum += scratch[std::min(i + radius + 1, count - 1)];
        sum -= scratch[std::max(i - radius, 0)];
    }
}

} // namespace

QImage blurred(const QImage &image, int radius)
{
    if (radius <= 0 || image.isNull())
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of a third of the radius each come close to a Gaussian.
    const int box = std::max(1, radius / 3);
    const int w = out.width();
    const int h = out.height();
    const qsizetype stride = out.bytesPerLine();
    uchar *bits = out.bits();
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int channel = 0; channel < 4; ++channel)
                boxPass(bits + y * stride + channel, w, 4, box, scratch);
        for (int x = 0; x < w; ++x)
            for (int channel = 0; channel < 4; ++channel)
                boxPass(bits + x * 4 + channel, h, int(stride), box, scratch);
    }
    return out;
}

} // namespace screens::play
