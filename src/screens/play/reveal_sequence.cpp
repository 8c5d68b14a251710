/*
 * Works out the solved card's staged reveal as a plain list of steps, each a wait followed by an
 * action, and supplies the default timer wait for running them.
 */
#include "screens/play/reveal_sequence.h"

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace screens::play {

Wait timerWait()
{
    return [](double seconds) -> QCoro::Task<> {
        // Rounds to whole milliseconds, 0.17 s to 170; a negative wait becomes 0.
        const auto ms
            = std::chrono::milliseconds(std::max<qint64>(0, std::llround(seconds * 1000)));
        co_await QCoro::sleepFor(ms);
    };
}

double revealBeat(bool reduceMotion)
{
    return reduceMotion ? 0.03 : 0.17;
}

std::vector<RevealStep> revealSchedule(
    int stickerCount, int trophyCount, bool streakGrew, bool reduceMotion)
{
    using Kind = RevealStep::Kind;
    const double beat = revealBeat(reduceMotion);
    std::vector<RevealStep> steps {
        { Kind::stage, 0, 1 },
        { Kind::stage, 2 * beat, 2 },
        { Kind::stage, 2 * beat, 3 },
        { Kind::stage, 2 * beat, 4 },
    };
    if (streakGrew)
        steps.push_back({ Kind::countStreak, beat, 0 });
    if (stickerCount > 0) {
        steps.push_back({ Kind::releaseStickers, 2 * beat, 0 });
        // Six stickers at normal motion give 0.34 s before the release, then four waits of 0.12 s,
        // so the trophy rows come after the tiles' delays.
        for (int i = 0; i < std::min(stickerCount, maxStickerTiles); ++i)
            steps.push_back({ Kind::pace, 0.12, 0 });
    }
    for (int i = 0; i < std::min(trophyCount, maxTrophyRows); ++i)
        steps.push_back({ Kind::stage, 2 * beat, 5 + i });
    return steps;
}

int initialShownStreak(int streak, bool streakGrew)
{
    return streakGrew ? std::max(0, streak - 1) : streak;
}

} // namespace screens::play
