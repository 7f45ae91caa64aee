#include <random>

#include "PhysicsFixture.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CapsuleGeometry.h"

namespace tvtest {
namespace {

using namespace tv::bullet;

void ExpectNear(const btVector3& got, const btVector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR((got - want).length(), 0.0f, tolerance)
        << "got (" << got.x() << ", " << got.y() << ", " << got.z() << ") want (" << want.x() << ", "
        << want.y() << ", " << want.z() << ")";
}

TEST(CapsuleGeometry, NearestOnBoxOutsideAndInside) {
    const btVector3 half(1, 2, 3);
    SurfaceHit out = NearestOnBox(btVector3(3, 0, 0), half);
    ExpectNear(out.onSurface, btVector3(1, 0, 0));
    ExpectNear(out.normal, btVector3(1, 0, 0));
    EXPECT_NEAR(out.distance, 2.0f, 1e-6f);
    SurfaceHit corner = NearestOnBox(btVector3(2, 3, 0), half);
    ExpectNear(corner.normal, btVector3(1, 1, 0).normalized());
    SurfaceHit in = NearestOnBox(btVector3(0, 1.5f, 0), half);  // nearest face: top, 0.5 away
    ExpectNear(in.normal, btVector3(0, 1, 0));
    ExpectNear(in.onSurface, btVector3(0, 2, 0));
    EXPECT_NEAR(in.distance, -0.5f, 1e-6f);
}

TEST(CapsuleGeometry, SegmentNearestToBox) {
    const btVector3 half(1, 1, 1);
    // Standing above the box, upright or leaning: the lower end is nearest.
    EXPECT_NEAR(SegmentNearestToBox(btVector3(0, 2, 0), btVector3(0, 4, 0), half), 0.0f, 1e-3f);
    EXPECT_NEAR(SegmentNearestToBox(btVector3(0.5f, 4, -0.5f), btVector3(-0.2f, 1.5f, 0.3f), half), 1.0f,
                1e-3f);
    // Over the top face's edge, one end outside its rectangle: past the edge, where (2s - 0.5)² +
    // (0.5 - 0.4s)² is least.
    EXPECT_NEAR(SegmentNearestToBox(btVector3(0.5f, 1.5f, 0), btVector3(2.5f, 1.1f, 0), half), 2.4f / 8.32f,
                1e-3f);
    // Beside a vertical edge: any point level with the edge (y -1 to 1, fractions 0.25 to 0.5).
    const btScalar beside = SegmentNearestToBox(btVector3(2, -3, 2), btVector3(2, 5, 2), half);
    EXPECT_GE(beside, 0.25f - 1e-3f);
    EXPECT_LE(beside, 0.5f + 1e-3f);
    // Slanting past a corner: the point nearest the corner (1, 1, 1).
    EXPECT_NEAR(SegmentNearestToBox(btVector3(3, -1, 1), btVector3(-1, 3, 1), half), 0.5f, 1e-3f);
    // Right through it: the point deepest inside, the middle.
    EXPECT_NEAR(SegmentNearestToBox(btVector3(-3, 0, 0), btVector3(3, 0, 0), half), 0.5f, 1e-3f);
}

TEST(CapsuleGeometry, NearestOnTriangleInEachRegion) {
    const btVector3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
    ExpectNear(NearestOnTriangle(btVector3(1, 3, 1), a, b, c), btVector3(1, 0, 1));   // face
    ExpectNear(NearestOnTriangle(btVector3(-1, 1, -1), a, b, c), a);                  // corner
    ExpectNear(NearestOnTriangle(btVector3(2, 0, -5), a, b, c), btVector3(2, 0, 0));  // edge ab
    ExpectNear(NearestOnTriangle(btVector3(3, 0, 3), a, b, c), btVector3(2, 0, 2));   // edge bc
}

TEST(CapsuleGeometry, SegmentsAndTriangles) {
    btScalar s, t;
    NearestOfSegments(btVector3(0, 0, 0), btVector3(2, 0, 0), btVector3(1, 1, -1), btVector3(1, 1, 1), s, t);
    EXPECT_NEAR(s, 0.5f, 1e-6f);
    EXPECT_NEAR(t, 0.5f, 1e-6f);
    const btVector3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
    btVector3 q;
    // Piercing the face.
    EXPECT_NEAR(SegmentNearestToTriangle(btVector3(1, -1, 1), btVector3(1, 3, 1), a, b, c, q), 0.25f, 1e-5f);
    ExpectNear(q, btVector3(1, 0, 1));
    // Lying above an edge, crossing it.
    const btScalar at = SegmentNearestToTriangle(btVector3(2, 1, -2), btVector3(2, 1, 2), a, b, c, q);
    EXPECT_NEAR((btVector3(2, 1, -2) + btVector3(0, 0, 4) * at - q).length(), 1.0f, 1e-5f);
    EXPECT_NEAR(q.y(), 0.0f, 1e-6f);
}

class CapsuleScene : public PhysicsTest {
protected:
    tv::CapsuleCollider& Capsule(const std::string& name, const glm::vec3& position, const glm::vec3& euler) {
        tv::Object& o = At(name, position);
        o.transform().SetRotation(tv::math::Euler(euler));
        auto& c = o.AddComponent<tv::CapsuleCollider>();
        c.radius = 0.3f;
        c.height = 1.6f;  // core from -0.5 to 0.5 along y
        return c;
    }
    void GroundMesh() {
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        for (int z = 0; z <= 5; ++z)
            for (int x = 0; x <= 5; ++x) vertices.push_back(glm::vec3(4.0f * x - 10, 0, 4.0f * z - 10));
        for (std::uint32_t z = 0; z < 5; ++z)
            for (std::uint32_t x = 0; x < 5; ++x) {
                const std::uint32_t a = z * 6 + x, b = a + 1, c = a + 6, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        At("Ground", glm::vec3(0)).AddComponent<tv::MeshCollider>().SetMesh(vertices, indices);
    }
};

struct LieCase {
    const char* name;
    bool mesh;
    glm::vec3 euler;  // starting tilt
    friend void PrintTo(const LieCase& c, std::ostream* os) { *os << c.name; }
};

class CapsuleRest : public CapsuleScene, public ::testing::WithParamInterface<LieCase> {};

TEST_P(CapsuleRest, SettlesLyingFlatWithoutCreeping) {
    if (GetParam().mesh) {
        GroundMesh();
    } else {
        Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    }
    auto& capsule = Capsule("Log", glm::vec3(0.3f, 1.5f, 0.7f), GetParam().euler);
    tv::Rigidbody& body = capsule.gameObject().AddComponent<tv::Rigidbody>();
    StepSeconds(4.0);
    // Lying: the core is level, its centre one radius above the ground (meshes add their 1 cm).
    const glm::vec3 axis = capsule.transform().up();
    EXPECT_LT(std::abs(axis.y), 0.02f);
    const float lift = GetParam().mesh ? 0.01f : 0.0f;
    EXPECT_NEAR(capsule.transform().position().y, 0.3f + lift, 0.01f);
    EXPECT_LT(glm::length(body.velocity()), 0.02f);
    const glm::vec3 settled = capsule.transform().position();
    StepSeconds(2.0);
    EXPECT_LT(glm::distance(capsule.transform().position(), settled), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Physics, CapsuleRest,
                         ::testing::Values(LieCase{"FallsFlatOnABox", false, {90, 0, 0}},
                                           LieCase{"TipsOverOnABox", false, {0, 30, 20}},
                                           LieCase{"FallsFlatOnAMesh", true, {0, 45, 90}},
                                           LieCase{"TipsOverOnAMesh", true, {15, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ball dropped on a box, a tilted box and into a box (deep inside, pushed out through the
// nearest face) comes to rest on the top face.
struct BallCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 groundEuler;
    friend void PrintTo(const BallCase& c, std::ostream* os) { *os << c.name; }
};

class BallOnBox : public CapsuleScene, public ::testing::WithParamInterface<BallCase> {};

TEST_P(BallOnBox, SettlesOnTheTopFaceWithoutCreeping) {
    tv::BoxCollider& ground = Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    ground.transform().SetRotation(tv::math::Euler(GetParam().groundEuler));
    tv::Rigidbody& ball = Ball("Ball", GetParam().start, /*gravity=*/true);
    ball.angularDrag = 2;
    StepSeconds(4.0);
    const glm::vec3 up = ground.transform().up();
    const float height = glm::dot(ball.transform().position() - glm::vec3(0, 0, 0), up);
    EXPECT_NEAR(height, 0.5f, 0.01f);  // the ball's radius above the top face
    if (GetParam().groundEuler == glm::vec3(0)) {
        EXPECT_LT(glm::length(ball.velocity()), 0.02f);
        const glm::vec3 settled = ball.transform().position();
        StepSeconds(2.0);
        EXPECT_LT(glm::distance(ball.transform().position(), settled), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, BallOnBox,
                         ::testing::Values(BallCase{"Dropped", {0.3f, 2, -0.2f}, {0, 0, 0}},
                                           BallCase{"SunkIn", {0, -0.3f, 0}, {0, 0, 0}},
                                           BallCase{"OnASlope", {0, 1.5f, 0}, {0, 30, 8}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CapsuleScene, BallRollsOffAStaticCapsule) {
    Capsule("Pipe", glm::vec3(0, 0, 0), glm::vec3(0, 0, 90));  // lying along x
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0.2f, 2, 0.05f), /*gravity=*/true);
    StepSeconds(0.4);
    EXPECT_GT(ball.transform().position().y, 0.79f);  // stopped on top: 0.3 + 0.5
    StepSeconds(3.0);
    EXPECT_LT(ball.transform().position().y, -1.0f);  // rolled off the round top
}

// Random capsule poses near a box, a sphere and a triangle: a trigger capsule on a kinematic body
// reports an overlap exactly when the exact distance says so.
struct Target {
    const char* name;
    float (*distance)(const btVector3& a, const btVector3& b);  // segment to surface
    void (*build)();
    friend void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
};

float BoxDistance(const btVector3& a, const btVector3& b) {
    // Dense sampling is exact enough away from the boundary band the test leaves out.
    btScalar best = BT_LARGE_FLOAT;
    for (int i = 0; i <= 4000; ++i)
        best = btMin(best, BoxDistance2(a, b, i / 4000.0f, btVector3(1, 0.5f, 0.75f)));
    return btSqrt(best);
}
float SphereDistance(const btVector3& a, const btVector3& b) {
    const btVector3 p = a + (b - a) * SegmentNearestToPoint(a, b, btVector3(0, 0, 0));
    return p.length() - 0.8f;
}
float TriangleDistance(const btVector3& a, const btVector3& b) {
    btVector3 q;
    const btScalar s = SegmentNearestToTriangle(a, b, btVector3(-1, 0, -1), btVector3(1.5f, 0, -1),
                                                btVector3(-1, 0, 1.5f), q);
    return (a + (b - a) * s - q).length() - 0.01f;  // the mesh margin
}

// A sphere at the middle of the segment.
float BoxPointDistance(const btVector3& a, const btVector3& b) {
    const btVector3 centre = (a + b) * btScalar(0.5);
    return btSqrt(BoxDistance2(centre, centre, 0, btVector3(1, 0.5f, 0.75f)));
}

void BuildBox() {
    auto& box = tv::Object::Create("Target").AddComponent<tv::BoxCollider>();
    box.size = glm::vec3(2, 1, 1.5f);
}

class CapsuleOverlap : public CapsuleScene, public ::testing::WithParamInterface<Target> {};

TEST_P(CapsuleOverlap, MatchesTheExactDistance) {
    GetParam().build();
    tv::Object& holder = At("Holder", glm::vec3(0));
    holder.AddComponent<tv::Rigidbody>().isKinematic = true;
    if (GetParam().distance == BoxPointDistance) {
        auto& probe = holder.AddComponent<tv::SphereCollider>();  // a capsule of no length
        probe.radius = 0.3f;
        probe.isTrigger = true;
    } else {
        auto& probe = holder.AddComponent<tv::CapsuleCollider>();
        probe.radius = 0.3f;
        probe.height = 1.6f;
        probe.isTrigger = true;
    }
    TriggerLog& log = holder.AddComponent<TriggerLog>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spot(-1.8f, 1.8f), angle(0.0f, 360.0f);
    int checked = 0, touching = 0;
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 p(spot(rng), spot(rng), spot(rng));
        const glm::quat q = tv::math::Euler(angle(rng), angle(rng), angle(rng));
        const glm::vec3 up = q * glm::vec3(0, 0.5f, 0);
        const float d = GetParam().distance(ToBt(p - up), ToBt(p + up)) - 0.3f;
        if (std::abs(d) < 0.005f) continue;  // too close to call either way
        holder.transform().SetPositionAndRotation(p, q);
        log.events.clear();
        Step();
        const bool inside = !log.events.empty() && log.events.back().rfind("Exit", 0) != 0;
        EXPECT_EQ(inside, d < 0) << "case " << i << " distance " << d;
        ++checked;
        touching += d < 0;
    }
    EXPECT_GT(checked, 250);
    EXPECT_GT(touching, 30);
    EXPECT_LT(touching, checked - 30);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CapsuleOverlap,
    ::testing::Values(Target{"Box", BoxDistance, BuildBox}, Target{"SphereOnBox", BoxPointDistance, BuildBox},
                      Target{"Sphere", SphereDistance,
                             [] {
                                 tv::Object::Create("Target").AddComponent<tv::SphereCollider>().radius =
                                     0.8f;
                             }},
                      Target{"Triangle", TriangleDistance,
                             [] {
                                 tv::Object::Create("Target").AddComponent<tv::MeshCollider>().SetMesh(
                                     {{-1, 0, -1}, {1.5f, 0, -1}, {-1, 0, 1.5f}}, {0, 2, 1});
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvtest
