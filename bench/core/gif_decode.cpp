// Prepares GIFs as a picked photo is prepared, from the bytes to the bounded bitmap. A GIF's
// decoder passes over every pixel its first frame's data holds, on its screen or past it: the
// slowest GIF let through is one whose data holds the most pixels allowed, and a file holding
// more, however small its screen or wherever it is hidden, is refused in the time it takes to
// count them. The counter "decoded" is 1 when a bitmap came out.

#include "core/safe_image.h"

#include "crafted_image.h"

#include <benchmark/benchmark.h>

namespace {

void prepare(benchmark::State &state, const QByteArray &bytes)
{
    bool decoded = false;
    for (auto _ : state) {
        const std::optional<QImage> image = core::SafeImage::image(bytes, 1024, 16384);
        decoded = image.has_value();
        benchmark::DoNotOptimize(image);
    }
    state.counters["decoded"] = decoded ? 1 : 0;
    state.counters["bytes"] = double(bytes.size());
}

// 1.6 MB: a 16 x 16 screen, its first frame 65535 x 65535, every pixel coded.
void frameFarOverItsScreen(benchmark::State &state)
{
    prepare(state,
        crafted::gifHolding(crafted::longRuns(qint64(65535) * 65535), 16, 16, 65535, 65535));
}

// A 16 x 16 screen and frame, the data running on to the most pixels allowed, or one more.
void dataPastItsFrame(benchmark::State &state)
{
    prepare(state,
        crafted::gifHolding(
            crafted::longRuns(core::SafeImage::maxGifPixels + state.range(0)), 16, 16, 16, 16));
}

// A 16 x 16 screen and frame behind a decoy frame of one pixel in a graphic control whose first
// block is empty, the frame's data about as many bytes as given (2680 pixels a byte): a reader
// of the extensions other than the decoder's would count the decoy and let the frame through.
void frameBehindADecoy(benchmark::State &state)
{
    prepare(state,
        crafted::gifBehindADecoy(0xF9, crafted::longRuns(state.range(0) * 2680), 16, 16, 16, 16));
}

// A photo-sized GIF, its frame filling its screen.
void screenSizedFrame(benchmark::State &state)
{
    prepare(state, crafted::gifHolding(crafted::longRuns(4000 * 3000), 4000, 3000, 4000, 3000));
}

} // namespace

BENCHMARK(frameFarOverItsScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(dataPastItsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(frameBehindADecoy)->Arg(1 << 20)->Arg(9 << 19)->Unit(benchmark::kMillisecond);
BENCHMARK(screenSizedFrame)->Unit(benchmark::kMillisecond);
