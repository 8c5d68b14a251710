#pragma once

#include <QCoroTask>

#include <functional>
#include <vector>

namespace screens::play {

// Waits the given seconds on the main loop. Views take one so that tests can run their timed
// steps at once; the default sleeps on a timer.
using Wait = std::function<QCoro::Task<>(double seconds)>;
Wait timerWait();

// One step of the solved card's staged reveal: wait, then do what the kind says.
struct RevealStep
{
    enum class Kind {
        stage, // raise the stage to `stage`
        countStreak, // roll the streak number up to the new streak
        releaseStickers, // let the sticker tiles spring in
        pace, // only wait (the sticker tiles' own delays)
    };
    Kind kind = Kind::stage;
    double wait = 0; // seconds before the step
    int stage = 0;

    bool operator==(const RevealStep &) const = default;
};

// The beat between reveal steps: 0.17 s, 0.03 s with reduced motion.
double revealBeat(bool reduceMotion);
// The card's steps after it slides in (stage 1 comes at once): the time and buttons, the best line
// and statistics, the streak row, the streak count-up when it grew, up to four sticker tiles
// (0.12 s each, whatever the motion setting) and up to three trophy rows (stages 5 to 7).
std::vector<RevealStep> revealSchedule(
    int stickerCount, int trophyCount, bool streakGrew, bool reduceMotion);
// The streak number before the count-up: one less when it grew, never below 0.
int initialShownStreak(int streak, bool streakGrew);

inline constexpr int maxStickerTiles = 4;
inline constexpr int maxTrophyRows = 3;

} // namespace screens::play
