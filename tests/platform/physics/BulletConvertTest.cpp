/*
 * Checks the conversions between glm and Bullet types for vectors, quaternions and transforms.
 * Components are compared one by one first, then converted values are used to turn and place
 * points, which shows that both libraries read them alike.
 */
#include "platform/physics/BulletConvert.h"

#include <gtest/gtest.h>

#include "platform/core/MathUtil.h"

namespace tvtest {
namespace {

using namespace tv::bullet;

TEST(BulletConvert, VectorsKeepTheirComponents) {
    const btVector3 b = ToBt(glm::vec3(1.5f, -2.0f, 3.25f));
    EXPECT_EQ(b.x(), 1.5f);
    EXPECT_EQ(b.y(), -2.0f);
    EXPECT_EQ(b.z(), 3.25f);
    EXPECT_EQ(ToGlm(btVector3(4, 5, 6)), glm::vec3(4, 5, 6));
}

TEST(BulletConvert, QuaternionsMapComponentsByName) {
    // Deliberately lopsided components, so any swap of w with x, y or z shows.
    const glm::quat g = glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, -0.2f));  // glm: (w, x, y, z)
    const btQuaternion b = ToBt(g);
    // Exact equality holds because a conversion only moves components and does no arithmetic on
    // them.
    EXPECT_EQ(b.w(), g.w);
    EXPECT_EQ(b.x(), g.x);
    EXPECT_EQ(b.y(), g.y);
    EXPECT_EQ(b.z(), g.z);
    const glm::quat back = ToGlm(b);
    EXPECT_EQ(back.w, g.w);
    EXPECT_EQ(back.x, g.x);
    EXPECT_EQ(back.y, g.y);
    EXPECT_EQ(back.z, g.z);
}

TEST(BulletConvert, ConvertedRotationsTurnVectorsAlike) {
    const glm::quat yaw = tv::math::Euler(0, 90, 0);  // forward becomes right
    // Bullet does the turning here, so a sign or order mismatch between the libraries would show
    // even if the components matched.
    const btVector3 turned = quatRotate(ToBt(yaw), btVector3(0, 0, 1));
    EXPECT_NEAR(turned.x(), 1.0f, 1e-6f);
    EXPECT_NEAR(turned.y(), 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z(), 0.0f, 1e-6f);
    const glm::quat pitch = tv::math::Euler(90, 0, 0);  // forward becomes down
    EXPECT_NEAR(quatRotate(ToBt(pitch), btVector3(0, 0, 1)).y(), -1.0f, 1e-6f);
}

TEST(BulletConvert, TransformsRoundTripAndPlacePoints) {
    const glm::vec3 p(1, 2, 3);
    const glm::quat q = tv::math::Euler(30, 40, 50);
    const btTransform t = ToBt(p, q);
    EXPECT_EQ(PositionOf(t), p);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(RotationOf(t), q)), 1.0f, 1e-6f);
    const glm::vec3 local(0.5f, -1.0f, 2.0f);
    // Rotation comes first, then the offset; the other order would swing p around the origin.
    const glm::vec3 expected = p + q * local;
    const glm::vec3 got = ToGlm(t * ToBt(local));
    EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace tvtest
