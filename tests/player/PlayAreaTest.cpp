/*
 * Checks the arithmetic that places things on a rectangular play area, without a scene or a
 * player. Two tables drive the rules that push a spot's x away from the player and away from the
 * sibling placed before it, including the way back when the push leaves the rectangle. A last test
 * draws many random spots from a seeded generator and looks at how far they spread.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "player/PlayArea.h"

namespace {

// x from -50 to 50, z from -40 to 60.
const PlayArea kArea({-50, 0, 60}, {50, 0, 60}, {-50, 0, -40});

struct ClearCase {
    const char* name;
    float x, playerX;
    float expected;
};

class ClearOfPlayer : public ::testing::TestWithParam<ClearCase> {};

// A near spot moves up by 30, and a result outside the area is brought back by 30. The outcome is
// not checked against the player again: x 30 with the player at 40 goes to 60, past the bound of
// 50, and returns to 30, still only ten away.
TEST_P(ClearOfPlayer, MovesSpotsNearThePlayerOnce) {
    EXPECT_FLOAT_EQ(kArea.ClearOfPlayer(GetParam().x, GetParam().playerX), GetParam().expected);
}

// The limit of 20 counts as near: a distance of 20 moves the spot and 20.5 leaves it. Below the
// area, -90 becomes -60, still under -50, and a further 30 gives -30.
INSTANTIATE_TEST_SUITE_P(
    PlayArea, ClearOfPlayer,
    ::testing::Values(ClearCase{"TenFromThePlayerMovesThirty", 0, 10, 30},
                      ClearCase{"PlayerOnTheOtherSideMovesThirtyToo", 0, -10, 30},
                      ClearCase{"TwentyAwayIsStillTooNear", 0, 20, 30},
                      ClearCase{"JustOverTwentyStays", 0, 20.5f, 0},
                      ClearCase{"AboveTheSecondCornerComesBackThirty", 30, 40, 30},
                      ClearCase{"BelowTheFirstCornerGoesUpThirtyMore", -90, -85, -30},
                      ClearCase{"FarAwayStays", -40, 40, -40}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpacingCase {
    const char* name;
    glm::vec2 spot;
    glm::vec3 previous;
    // The new x alone; the spot's z helps to decide whether it moves but is not changed.
    float expected;
};

class SpacedFrom : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(SpacedFrom, MovesSpotsNearTheSiblingBeforeOnce) {
    EXPECT_FLOAT_EQ(kArea.SpacedFrom(GetParam().spot, GetParam().previous), GetParam().expected);
}

// A spot moves by 15 only if it is within 15 of the sibling in both x and z, 15 included. At the
// edges, 45 goes to 60 and back to 30, and -70 goes to -55 and then up to -25.
INSTANTIATE_TEST_SUITE_P(
    PlayArea, SpacedFrom,
    ::testing::Values(SpacingCase{"TenApartInXFiveInZMovesFifteen", {0, 0}, {10, 0, 5}, 15},
                      SpacingCase{"FifteenApartBothWaysStillMoves", {0, 0}, {-15, 0, 15}, 15},
                      SpacingCase{"FarInZStays", {0, 0}, {5, 0, 16}, 0},
                      SpacingCase{"FarInXStays", {0, 0}, {-16, 0, 0}, 0},
                      SpacingCase{"LeavingThroughTheSecondCornerComesBackThirty", {45, 0}, {40, 0, 0}, 30},
                      SpacingCase{"BelowTheFirstCornerGoesUpThirty", {-70, 0}, {-70, 0, 0}, -25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayArea, RandomSpotsCoverTheRectangleBoundsIncluded) {
    tv::Random::Seed(7);
    // Start values beyond any spot, so that the first draw replaces both. The y of a spot is the
    // area's z.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 4000; ++i) {
        const glm::vec2 p = kArea.RandomSpot();
        ASSERT_GE(p.x, -50);
        ASSERT_LE(p.x, 50);
        ASSERT_GE(p.y, -40);
        ASSERT_LE(p.y, 60);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // With 4000 draws the extremes must come within one unit of each side, which a generator
    // confined to the middle would fail.
    EXPECT_LT(lo.x, -49);
    EXPECT_GT(hi.x, 49);
    EXPECT_LT(lo.y, -39);
    EXPECT_GT(hi.y, 59);
}

}  // namespace
