/*
 * Checks the rotation and interpolation helpers of tv::math against values that can be worked out
 * by hand. Angles are in degrees and Euler turns about z, then x, then y, with +z as forward and
 * +y as up. Rotations are mostly compared by the angle between them or by what they do to an axis,
 * because q and -q are the same rotation. The exception is Euler's bit test, where each component
 * must match exactly.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/MathUtil.h"

namespace {

using namespace tv::math;

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    // Returns an AssertionResult instead of a bool so that a failed check prints both vectors.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

struct EulerCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 input;
    glm::vec3 expected;
    friend void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.name; }
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

// Quarter turns carry one axis onto another, so each expected vector shows both the sense and the
// order of the turns.
TEST_P(EulerConvention, RotatesLeftHandedYUp) {
    EXPECT_TRUE(Near(Euler(GetParam().euler) * GetParam().input, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Axes, EulerConvention,
    ::testing::Values(EulerCase{"YawRightTurnsForwardToRight", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                      EulerCase{"PositivePitchLooksDown", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                      EulerCase{"RollTurnsRightToUp", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                      // z first, then x, then y: roll 90 then yaw 90 sends right to up (roll), yaw keeps up.
                      EulerCase{"OrderIsZThenXThenY", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                      // qY·qX: pitch leaves right alone, then yaw turns it back; qX·qY would give up.
                      EulerCase{"YawAppliesAfterPitch", {90, 90, 0}, {1, 0, 0}, {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Poses and saved rotations depend on Euler's exact bits: it must give glm's angle-axis product
// to the last bit, signed zeros included, whichever angles are zero.
TEST(MathUtil, EulerIsExactlyTheAngleAxisProduct) {
    // A quaternion product acts from right to left, so z turns first and y last. Swapping factors
    // gives another rotation whenever two or more angles matter.
    auto reference = [](const glm::vec3& d) {
        return glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0)) *
               glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0)) *
               glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    };
    // Angles written in the call (as pose clips write them) get the library's sines too, never
    // ones the compiler worked out: the reference reads them through volatiles.
    struct Written {
        glm::quat got;
        float x, y, z;
    };
    // The arguments of these Euler calls have to stay literals. Passing the stored x, y and z
    // instead would leave the constant case untested.
    const Written written[] = {
        {Euler(-12, 0, 0), -12, 0, 0}, {Euler(0, 0, 14), 0, 0, 14}, {Euler(30, -7, 5), 30, -7, 5}};
    for (const Written& w : written) {
        volatile float x = w.x, y = w.y, z = w.z;
        const glm::quat want = reference({x, y, z});
        for (int i = 0; i < 4; ++i) {
            // Comparing bits tells -0.0 from 0.0, which compare equal as floats.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(w.got[i]), std::bit_cast<std::uint32_t>(want[i]))
                << "Euler(" << w.x << ", " << w.y << ", " << w.z << ") as written, component " << i;
        }
    }
    // All 11 * 11 * 11 = 1331 triples are tried. Both zeros are in the list, with a tiny angle
    // beside them that must not be taken for zero, and angles beyond a full turn.
    const float angles[] = {0.0f,   -0.0f,  1e-30f, -12.0f,  35.5f,  90.0f,
                            -90.0f, 180.0f, 270.0f, -359.9f, 1234.5f};
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                const glm::quat got = Euler(x, y, z), want = reference({x, y, z});
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(want[i]))
                        << "Euler(" << x << ", " << y << ", " << z << ") component " << i;
                }
            }
        }
    }
}

TEST(MathUtil, EulerReadsBackInZeroTo360) {
    // The last yaw lies just below 360, where rounding on the way back could produce 360 itself,
    // which the range excludes.
    for (glm::vec3 e : {glm::vec3(30, 40, 50), glm::vec3(-30, 200, 10), glm::vec3(0, -90, 0),
                        glm::vec3(10, 359.99995f, 0)}) {
        glm::vec3 back = ToEuler(Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Different triples can describe one rotation, so the rotations are compared and not the
        // numbers.
        EXPECT_LT(Angle(Euler(back), Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathUtil, LookRotationPointsForwardAndHandlesDegenerateInput) {
    EXPECT_TRUE(Near(LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(LookRotation({0, 0, 5}) * glm::vec3(0, 1, 0), {0, 1, 0}))
        << "a long forward is normalised";
    // This forward has length 5, and the quaternion must still have length 1.
    glm::quat q = LookRotation({3, 0, 4});
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // A zero vector has no direction, so the result is exactly the identity.
    EXPECT_EQ(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
    // Up gives no hint for the roll here, so only the forward direction is checked.
    EXPECT_TRUE(Near(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0})) << "forward parallel to up";
}

TEST(MathUtil, RotateTowardsNeverOvershoots) {
    glm::quat a = Euler(0, 0, 0), b = Euler(0, 90, 0);
    EXPECT_NEAR(Angle(RotateTowards(a, b, 30), a), 30.0f, 0.01f);
    EXPECT_LT(Angle(RotateTowards(a, b, 1000), b), 0.01f);
    // With no angle left to cover, a division by it would give NaN, and NaN fails this comparison.
    EXPECT_LT(Angle(RotateTowards(b, b, 5), b), 0.01f);
    // The short way round: from 350° to 10° is 20°.
    EXPECT_NEAR(Angle(RotateTowards(Euler(0, 350, 0), Euler(0, 10, 0), 5), Euler(0, 355, 0)), 0.0f, 0.01f);
}

TEST(MathUtil, InterpolationClampsTheFraction) {
    glm::quat a = Euler(0, 0, 0), b = Euler(0, 90, 0);
    EXPECT_NEAR(Angle(Slerp(a, b, 0.5f), Euler(0, 45, 0)), 0.0f, 0.01f);
    EXPECT_LT(Angle(Slerp(a, b, 2.0f), b), 0.01f);
    EXPECT_LT(Angle(Slerp(a, b, -1.0f), a), 0.01f);
    // Nlerp agrees with Slerp at the midpoint by symmetry; at other fractions the two may differ,
    // so 0.5 is the one to compare.
    EXPECT_NEAR(Angle(Nlerp(a, b, 0.5f), Euler(0, 45, 0)), 0.0f, 0.01f);
    // -b is the same rotation as b with all signs turned.
    EXPECT_LT(Angle(Nlerp(a, -b, 1.0f), b), 0.01f) << "the shorter hemisphere";
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
}

TEST(MathUtil, MoveTowardsStopsAtTheTarget) {
    EXPECT_TRUE(Near(MoveTowards(glm::vec3(0), {10, 0, 0}, 3), {3, 0, 0}));
    EXPECT_TRUE(Near(MoveTowards(glm::vec3(0), {1, 0, 0}, 3), {1, 0, 0}));
    // Start and target coincide, so there is no direction to normalise; the point must come back
    // unchanged.
    EXPECT_TRUE(Near(MoveTowards(glm::vec3(2), glm::vec3(2), 1), glm::vec3(2)));
    // The scalar form takes a positive step and finds the sign itself: from 5 down to 0 by 2 is 3.
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, 6.0f, 2.0f), 6.0f);
}

TEST(MathUtil, AngleHelpers) {
    EXPECT_FLOAT_EQ(WrapDegrees(-90), 270);
    EXPECT_FLOAT_EQ(WrapDegrees(720), 0);
    // The result is signed and goes the short way: from 350 to 10 is 20, not -340, and swapping
    // the arguments turns the sign.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
}

}  // namespace
