#pragma once

#include <gtest/gtest.h>

#include <cstdio>

namespace tavo_test {

// A death test's child keeps its failures to itself: says them on stderr, where the parent shows
// them when the child's exit code is not 0. 0 when every check of the current test held.
inline int reportChildFailures()
{
    const ::testing::TestResult &result
        = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult &part = result.GetTestPartResult(i);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?",
                part.line_number(), part.message());
    }
    return result.Failed() ? 1 : 0;
}

} // namespace tavo_test
