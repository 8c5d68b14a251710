#pragma once

// Included ahead of every Qt test file (see tests/CMakeLists.txt).
//
// Qt's test macros report to QTest's own logger and, inside a GoogleTest body, return from the
// test without failing it: a QTRY_VERIFY whose condition never holds passes. They are made compile
// errors here; wait with EXPECT_EVENTUALLY / ASSERT_EVENTUALLY and check with GoogleTest's own.

#include <QtTest/qtestcase.h>
#include <QtTest/qtestsystem.h>

#include <gtest/gtest.h>

#include "wait_limit.h"

namespace tavo_test {

// Runs the event loop until condition() holds. On failure the result names the condition.
template <typename Condition>
::testing::AssertionResult waitFor(Condition condition, const char *text, int timeoutMs = waitTimeoutMs)
{
    if (QTest::qWaitFor(condition, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "never held within " << timeoutMs << " ms: " << text;
}

} // namespace tavo_test

#define TAVO_WAIT_RESULT(timeoutMs, ...)                                                           \
    ::tavo_test::waitFor([&]() -> bool { return static_cast<bool>(__VA_ARGS__); }, #__VA_ARGS__,  \
        timeoutMs)

// Waits until the condition holds; the test fails (and, for ASSERT, returns) if it never does.
#define EXPECT_EVENTUALLY(...) EXPECT_TRUE(TAVO_WAIT_RESULT(::tavo_test::waitTimeoutMs, __VA_ARGS__))
#define ASSERT_EVENTUALLY(...) ASSERT_TRUE(TAVO_WAIT_RESULT(::tavo_test::waitTimeoutMs, __VA_ARGS__))

#define TAVO_QT_MACRO_DISABLED                                                                     \
    static_assert(false, "Qt test macros pass silently inside GoogleTest: use EXPECT_/ASSERT_ or "  \
                         "EXPECT_EVENTUALLY from tests/support/qt_gtest.h")

#undef QVERIFY
#undef QVERIFY2
#undef QCOMPARE
#undef QCOMPARE_EQ
#undef QCOMPARE_NE
#undef QCOMPARE_LT
#undef QCOMPARE_LE
#undef QCOMPARE_GT
#undef QCOMPARE_GE
#undef QVERIFY_THROWS_EXCEPTION
#undef QVERIFY_THROWS_NO_EXCEPTION
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_IMPL
#undef QTRY_LOOP_IMPL
#undef QTRY_TIMEOUT_DEBUG_IMPL
#undef QFAIL
#undef QSKIP
#undef QEXPECT_FAIL
#undef QFETCH
#undef QFETCH_GLOBAL

#define QVERIFY(...) TAVO_QT_MACRO_DISABLED
#define QVERIFY2(...) TAVO_QT_MACRO_DISABLED
#define QCOMPARE(...) TAVO_QT_MACRO_DISABLED
#define QCOMPARE_EQ(...) TAVO_QT_MACRO_DISABLED
#define QCOMPARE_NE(...) TAVO_QT_MACRO_DISABLED
#define QCOMPARE_LT(...) TAVO_QT_MACRO_DISABLED
#define QCOMPARE_LE(...) TAVO_QT_MACRO_DISABLED
#define QCOMPARE_GT(...) TAVO_QT_MACRO_DISABLED
#define QCOMPARE_GE(...) TAVO_QT_MACRO_DISABLED
#define QVERIFY_THROWS_EXCEPTION(...) TAVO_QT_MACRO_DISABLED
#define QVERIFY_THROWS_NO_EXCEPTION(...) TAVO_QT_MACRO_DISABLED
#define QTRY_VERIFY(...) TAVO_QT_MACRO_DISABLED
#define QTRY_VERIFY2(...) TAVO_QT_MACRO_DISABLED
#define QTRY_COMPARE(...) TAVO_QT_MACRO_DISABLED
#define QTRY_VERIFY_WITH_TIMEOUT(...) TAVO_QT_MACRO_DISABLED
#define QTRY_VERIFY2_WITH_TIMEOUT(...) TAVO_QT_MACRO_DISABLED
#define QTRY_COMPARE_WITH_TIMEOUT(...) TAVO_QT_MACRO_DISABLED
#define QFAIL(...) TAVO_QT_MACRO_DISABLED
#define QSKIP(...) TAVO_QT_MACRO_DISABLED
#define QEXPECT_FAIL(...) TAVO_QT_MACRO_DISABLED
#define QFETCH(...) TAVO_QT_MACRO_DISABLED
#define QFETCH_GLOBAL(...) TAVO_QT_MACRO_DISABLED
