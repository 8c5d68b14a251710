/*
 * Samples the animation curves of a board cell at chosen times, then checks the object that plays
 * them for all 81 cells. A track is a plain function of the time since its start. CellAnimations
 * compares trigger counters: reset takes the present ones as already seen, a later update starts
 * tracks for those that rose, and values and isRunning are then asked for a given moment. Every
 * call gets its time as an argument, so nothing waits on a real clock.
 */
#include "screens/play/cell_animations.h"
#include "screens/play/keyframes.h"

#include <gtest/gtest.h>

namespace {

using namespace screens::play;

TEST(Keyframes, EntryPopJumpsDownThenSpringsBack)
{
    const Track pop = entryPopTrack();
    EXPECT_DOUBLE_EQ(pop.value(-0.1), 1); // before it starts: rest
    // The pop has no lead-in: at time 0 the scale is already down at 0.84, and from there it
    // climbs back to 1.
    EXPECT_DOUBLE_EQ(pop.value(0), 0.84);
    EXPECT_GT(pop.value(0.05), 0.84);
    EXPECT_LT(pop.value(0.05), 1.02);
    EXPECT_NEAR(pop.duration(), 0.22, 1e-9);
    EXPECT_DOUBLE_EQ(pop.value(0.22), 1);
    EXPECT_DOUBLE_EQ(pop.value(5), 1);
}

TEST(Keyframes, PulseHoldsForItsDelayThenBounces)
{
    // At exactly 0.3 the held track still reads 1, and the bounce follows: the peak comes 0.16
    // later and rest after another 0.34, so the whole track lasts 0.8.
    const Track held = contentPulseTrack(0.3);
    EXPECT_DOUBLE_EQ(held.value(0.1), 1); // the hold stays at rest
    EXPECT_DOUBLE_EQ(held.value(0.3), 1);
    EXPECT_NEAR(held.value(0.3 + 0.16), 1.06, 1e-9); // the peak
    EXPECT_NEAR(held.duration(), 0.3 + 0.16 + 0.34, 1e-9);
    EXPECT_DOUBLE_EQ(held.value(held.duration()), 1);

    // Without a delay there is no hold, so time 0 already reads the low start of the bounce, 0.88,
    // and not the resting 1.
    const Track immediate = contentPulseTrack(0);
    EXPECT_DOUBLE_EQ(immediate.value(0), 0.88);
    EXPECT_NEAR(immediate.value(0.08), (0.88 + 1.06) / 2, 1e-9); // the cubic's midpoint
}

TEST(Keyframes, ShakeSwingsBothWaysAndSettles)
{
    const Track shake = shakeTrack();
    EXPECT_DOUBLE_EQ(shake.value(0), 0);
    EXPECT_NEAR(shake.value(0.05), -2.5, 1e-9);
    EXPECT_NEAR(shake.value(0.12), 2.5, 1e-9);
    EXPECT_NEAR(shake.value(0.18), -1.2, 1e-9);
    // Half way to the first swing at 0.05 the offset is half of -2.5, which an eased curve would
    // not in general give.
    EXPECT_NEAR(shake.value(0.025), -1.25, 1e-9); // linear
    EXPECT_DOUBLE_EQ(shake.value(0.36), 0);
}

TEST(Keyframes, FillPulsePeaksAtItsStrength)
{
    // The arguments are delay and strength. The peak lies 0.14 after the delay, at 0.24, and 0.25
    // later the flash has faded to half, 0.15.
    const Track flash = fillPulseTrack(0.1, 0.3);
    EXPECT_DOUBLE_EQ(flash.value(0.05), 0);
    EXPECT_NEAR(flash.value(0.24), 0.3, 1e-9);
    EXPECT_NEAR(flash.value(0.24 + 0.25), 0.15, 1e-9);
    EXPECT_DOUBLE_EQ(flash.value(1), 0);
}

class CellAnimationsTest : public testing::Test
{
protected:
    // Gathers the fields as they stand. Tests change the fields between reset and update and call
    // this again for each.
    CellAnimations::Triggers triggers()
    {
        return { entry, pulse, shake, ripple, digits };
    }
    std::vector<int> entry = std::vector<int>(81, 0);
    std::vector<int> pulse = std::vector<int>(81, 0);
    std::vector<int> shake = std::vector<int>(81, 0);
    game::Pulse ripple;
    std::array<int, 81> digits {};
    CellAnimations animations;
};

TEST_F(CellAnimationsTest, TriggersSeenAtResetPlayNothing)
{
    entry[4] = 3;
    digits[4] = 7;
    animations.reset(triggers());
    animations.update(triggers(), false, 10);
    EXPECT_FALSE(animations.isRunning(10));
    EXPECT_DOUBLE_EQ(animations.values(4, 10).scale, 1);
}

TEST_F(CellAnimationsTest, ARaisedTriggerPlaysItsTrackOnceAtItsOwnPace)
{
    animations.reset(triggers());
    // Cells 4, 5 and 6 each get a different trigger, so their tracks can be told apart. Cells 5
    // and 6 hold no digit.
    entry[4] = 1;
    digits[4] = 7;
    shake[5] = 1;
    pulse[6] = 1;
    ripple.delays = { { 6, 0.2 } };
    ripple.strength = 0.3;
    animations.update(triggers(), false, 10);
    EXPECT_TRUE(animations.isRunning(10));
    EXPECT_DOUBLE_EQ(animations.values(4, 10).scale, 0.84);
    EXPECT_NEAR(animations.values(5, 10.05).offset, -2.5, 1e-9);
    // An empty cell of the ripple only flashes, after its delay.
    EXPECT_DOUBLE_EQ(animations.values(6, 10.1).flash, 0);
    // The update came at 10, the ripple delays cell 6 by 0.2 and the flash peaks 0.14 after that,
    // so the full strength of 0.3 is due at 10.34.
    EXPECT_NEAR(animations.values(6, 10.34).flash, 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(animations.values(6, 10.34).scale, 1);
    EXPECT_FALSE(animations.isRunning(11.1));
    EXPECT_DOUBLE_EQ(animations.values(4, 11.1).scale, 1);
}

// The trigger is the value set after a reset at 5, so 6 counts as raised and 0 as dropped.
struct NoOpCase
{
    const char *name;
    int trigger;
    int digit;
    double strength;
    bool reduceMotion;
};

class CellAnimationsNoOp : public CellAnimationsTest, public testing::WithParamInterface<NoOpCase>
{ };

TEST_P(CellAnimationsNoOp, NothingMoves)
{
    const NoOpCase &c = GetParam();
    entry[0] = pulse[0] = shake[0] = 5; // seen before: a drop below 1 is also a change
    animations.reset(triggers());
    entry[0] = pulse[0] = shake[0] = c.trigger;
    digits[0] = c.digit;
    ripple.strength = c.strength;
    animations.update(triggers(), c.reduceMotion, 1);
    // A moment 0.05 after the update is where a shake would stand at -2.5, so a track started by
    // mistake would show.
    const auto values = animations.values(0, 1.05);
    EXPECT_DOUBLE_EQ(values.scale, 1);
    EXPECT_DOUBLE_EQ(values.flash, 0);
    // This picks out the row with the empty cell: scale and flash stay at rest there, but the
    // raised shake plays.
    if (c.digit == 0 && c.trigger >= 1 && !c.reduceMotion)
        EXPECT_NE(values.offset, 0); // an empty cell still shakes
    else
        EXPECT_DOUBLE_EQ(values.offset, 0);
}

INSTANTIATE_TEST_SUITE_P(Conditions, CellAnimationsNoOp,
    testing::Values(NoOpCase { "TriggerDroppedToZero", 0, 5, 0.3, false },
        NoOpCase { "ReduceMotion", 6, 5, 0.3, true },
        NoOpCase { "EmptyCellWithoutStrength", 6, 0, 0, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CellAnimationsTest, AStrengthOfZeroBouncesWithoutFlashing)
{
    animations.reset(triggers());
    // Cell 3 is not in the ripple's delays, so its bounce starts at once and reads 0.88 at the
    // time of the update.
    pulse[3] = 1;
    digits[3] = 2;
    ripple.strength = 0;
    animations.update(triggers(), false, 0);
    EXPECT_DOUBLE_EQ(animations.values(3, 0).scale, 0.88);
    EXPECT_DOUBLE_EQ(animations.values(3, 0.1).flash, 0);
}

} // namespace
