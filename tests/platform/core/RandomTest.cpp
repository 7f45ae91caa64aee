/*
 * Checks the bounds of tv::Random::Range for integers and floats, and that a seed fixes the
 * sequence. The generator is shared, so each test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace {

TEST(Random, IntegersExcludeTheUpperBound) {
    tv::Random::Seed(42);
    std::set<int> seen;
    // With 2000 draws over four values, missing one is practically impossible, and the fixed seed
    // makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) seen.insert(tv::Random::Range(0, 4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(tv::Random::Range(7, 7), 7);
    std::set<int> reversed;
    for (int i = 0; i < 2000; ++i) reversed.insert(tv::Random::Range(3, 0));
    EXPECT_EQ(reversed, (std::set<int>{1, 2, 3})) << "reversed bounds give (max, min]";
}

TEST(Random, FloatsIncludeBothBounds) {
    tv::Random::Seed(7);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = tv::Random::Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The smallest of 200000 even draws should lie near 1/200000 = 0.000005, well under the limit
    // of 0.0001.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    EXPECT_EQ(tv::Random::Range(2.5f, 2.5f), 2.5f);
    float r = tv::Random::Range(5.0f, -5.0f);
    EXPECT_TRUE(r >= -5.0f && r <= 5.0f);
}

TEST(Random, SameSeedReplaysTheSameSequence) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(tv::Random::Range(0, 1000));
        return v;
    };
    tv::Random::Seed(99);
    auto a = draw();
    tv::Random::Seed(99);
    EXPECT_EQ(a, draw());
}

}  // namespace
