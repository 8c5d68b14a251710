/*
 * Checks the wait helpers: a condition that stays false fails with its own source text, and one
 * met by a timer ends the wait.
 */
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(WaitSupport, ConditionThatNeverHoldsFailsTheTestAndNamesIt)
{
    bool never = false;
    EXPECT_NONFATAL_FAILURE(
        EXPECT_TRUE(TAVO_WAIT_RESULT(50, never)), "never held within 50 ms: never");
}

TEST(WaitSupport, AssertFormStopsTheTest)
{
    // The statement cannot use local variables under this macro, hence a constant condition.
    EXPECT_FATAL_FAILURE(
        [] {
            ASSERT_TRUE(TAVO_WAIT_RESULT(50, 1 + 1 == 3));
        }(),
        "1 + 1 == 3");
}

TEST(WaitSupport, ConditionMetByTheEventLoopEndsTheWait)
{
    bool fired = false;
    QTimer::singleShot(10, [&fired] { fired = true; });
    EXPECT_EVENTUALLY(fired);
}

} // namespace
