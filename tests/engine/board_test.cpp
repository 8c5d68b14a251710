#include "engine/board.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Board, Placeholder)
{
    EXPECT_EQ(Board::box(40), 4);
}
