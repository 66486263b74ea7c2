/*
 * Checks that leap_x pushes positions near zero out to at least 4.5 on either side and keeps
 * farther ones.
 */
#include "game/view/ambience.h"

#include <gtest/gtest.h>

TEST(Ambience, LeapsNeverStartOverThePier) {
    EXPECT_DOUBLE_EQ(Ambience::leap_x(8, 0.3), 8);
    EXPECT_DOUBLE_EQ(Ambience::leap_x(-6, 0.3), -6);
    const double at2 = Ambience::leap_x(2, 0.5);
    EXPECT_GE(at2, 4.5);
    EXPECT_LE(at2, 14);
    EXPECT_LE(Ambience::leap_x(-2, 0.5), -4.5);
    EXPECT_GE(Ambience::leap_x(0, 0.0), 4.5);
}
