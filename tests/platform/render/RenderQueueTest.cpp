/*
 * Checks what a camera would draw by filling a render queue from a small scene and counting its
 * contents, without a window. A test places renderers, calls Collect and then reads the groups,
 * posed figures and shadow blobs from the queue. The one queue is refilled on every Collect, so
 * counts describe the latest call alone. Library meshes and log lines matter too, because a mesh
 * that fails to load is reported through the log.
 */
#include "platform/render/RenderQueue.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/MathUtil.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/EngineFixture.h"
#include "support/TestMeshes.h"

namespace tvtest {
namespace {

// Culling and grouping, headless: what a camera would draw.
class RenderQueueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A mesh file that failed is remembered (and reported once): each test starts without.
        tv::MeshLibrary::Clear();
        RegisterCube("queue_cube");
        tv::Object& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<tv::Camera>();
    }
    tv::MeshRenderer& Put(const std::string& name, glm::vec3 position, const std::string& mesh = "queue_cube") {
        tv::Object& o = Make(name);
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<tv::MeshRenderer>();
        r.mesh = mesh;
        return r;
    }
    // The view distances are worked out anew on each call, so a change to the fog, the sky or the
    // camera between two calls takes effect. The returned reference is to the member queue and
    // shows later calls as well.
    const tv::RenderQueue& Collect() {
        queue.Collect(*camera, tv::ViewDistances::For(*camera, tv::RenderSettings::sky(), tv::RenderSettings::fog));
        return queue;
    }
    // Posed figures are kept outside the groups and have to be added. Shadow blobs are not
    // counted.
    std::size_t Instances() const {
        std::size_t n = 0;
        for (const auto& g : queue.groups) n += g.instances.size();
        return n + queue.figures.size();
    }
    tv::Camera* camera = nullptr;
    tv::RenderQueue queue;
};

TEST_F(RenderQueueTest, OnlyWhatIsInViewAndCloserThanTheFogIsDrawn) {
    const float fogEnd = tv::RenderSettings::sky().fogEnd;
    // The left edge at depth 10 fits a vertical view of 60 degrees at 16:9: 10 × tan 30 × 16/9 =
    // 10.26. At x = -10.3 the centre of the cube is already outside, so a test of the centre alone
    // would drop it.
    struct Case {
        const char* what;
        glm::vec3 position;
        bool drawn;
    } cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"far to the right", {60, 0, 10}, false},
        {"half out of the left edge", {-10.3f, 0, 10}, true},  // the edge is at x = -10.26
        {"just inside the fog", {0, 0, fogEnd - 10}, true},
        {"past the fog", {0, 0, fogEnd + 5}, false},
    };
    for (const Case& c : cases) {
        tv::Object& o = Put(c.what, c.position).gameObject();
        Collect();
        EXPECT_EQ(Instances(), c.drawn ? 1u : 0u) << c.what;
        // The count covers the whole queue, so the object must be gone before the next case is
        // placed.
        tv::DestroyImmediate(&o);
    }
    tv::RenderSettings::fog = false;
    Put("past the fog, fog off", {0, 0, fogEnd + 5});
    Collect();
    EXPECT_EQ(Instances(), 1u);
}

TEST_F(RenderQueueTest, DisabledRenderersInactiveObjectsAndMaskedLayersAreSkipped) {
    tv::MeshRenderer& a = Put("A", {0, 0, 10});
    tv::MeshRenderer& b = Put("B", {1, 0, 10});
    tv::MeshRenderer& c = Put("C", {2, 0, 10});
    Put("No mesh", {3, 0, 10}, "");
    // An empty mesh name is a valid way to draw nothing, while an unknown name is an error.
    // Neither adds an instance.
    Put("Missing mesh", {4, 0, 10}, "no_such_mesh");
    Collect();
    EXPECT_EQ(Instances(), 3u);
    a.SetEnabled(false);
    b.gameObject().SetActive(false);
    c.gameObject().layer = 5;
    // The mask has one bit per layer. Clearing bit 5 hides C, and the later mask with just bit 5
    // shows C alone.
    camera->cullingMask = ~(1 << 5);
    Collect();
    EXPECT_EQ(Instances(), 0u);
    camera->cullingMask = 1 << 5;
    Collect();
    EXPECT_EQ(Instances(), 1u);
    // Collect has run three times by now, so this also shows that the failed lookup is remembered.
    EXPECT_EQ(ErrorLines().size(), 1u) << "the missing mesh is reported once";
}

TEST_F(RenderQueueTest, RepeatedMeshesShareOneGroupAndPosedFiguresDrawAlone) {
    // The cubes stand at x = -3, -1.5, 0, 1.5 and 3, side by side in view. The tint is stored per
    // instance.
    for (int i = 0; i < 5; ++i) Put("Cube", {i * 1.5f - 3, 0, 8}).color = {1, 0, 0, 1};
    tv::MeshRenderer& standing = Put("Standing", {0, 0, 4}, "player");
    tv::MeshRenderer& posed = Put("Posed", {1, 0, 4}, "player");
    // The animator sits on a parent, as on the game's characters.
    tv::Object& rig = Make("Rig");
    posed.transform().SetParent(&rig.transform());
    auto& animator = rig.AddComponent<tv::Animator>();
    animator.controller = "Player";
    animator.mesh = "player";
    // A frame has to run before collecting, so that the animator gets its turn to pose the figure.
    Step();
    Collect();
    ASSERT_EQ(queue.groups.size(), 2u);
    // The order of the groups is left open. With exactly two of them, 1 - cubes is the other one.
    std::size_t cubes = queue.groups[0].mesh->name == "queue_cube" ? 0 : 1;
    EXPECT_EQ(queue.groups[cubes].instances.size(), 5u);
    EXPECT_EQ(queue.groups[cubes].instances[0].tint, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(queue.groups[1 - cubes].instances.size(), 1u) << "a figure without an animator stands in its rest pose";
    ASSERT_EQ(queue.figures.size(), 1u);
    // The addresses are compared: the queue borrows the animator's matrices, so an entry is usable
    // only as long as that animator lives.
    EXPECT_EQ(queue.figures[0].skin, &animator.skinMatrices());
    EXPECT_EQ(queue.figures[0].skin->size(), posed.asset()->data.joints.size());
    // Two groups and one figure make three calls, however many cubes there are.
    EXPECT_EQ(queue.drawCalls(), 3u);
    (void)standing;
}

TEST_F(RenderQueueTest, FarMeshesUseSimplerLevelsAndSpecksAreNotDrawn) {
    tv::MeshLibrary::Add("queue_grid", Grid(10));
    // Small bumps, so the simplified grid strays a little from the full one.
    tv::MeshData bumpy = Grid(10);
    for (auto& v : bumpy.vertices) v.position.y = 0.3f * std::sin(v.position.x * 2.1f) * std::cos(v.position.z * 1.7f);
    tv::MeshLibrary::Add("queue_bumpy", std::move(bumpy));
    camera->transform().SetPosition({0, 6, 0});
    camera->transform().SetEulerAngles({90, 0, 0});
    tv::MeshRenderer& r = Put("Ground", {0, 0, 0}, "queue_bumpy");
    Collect();
    ASSERT_EQ(queue.groups.size(), 1u);
    // This pointer is read again after the next Collect, so it has to refer to a mesh that does
    // not go away when the queue is refilled.
    const tv::MeshAsset* near = queue.groups[0].mesh;
    camera->transform().SetPosition({0, 110, 0});
    Collect();
    ASSERT_EQ(queue.groups.size(), 1u);
    EXPECT_LT(queue.groups[0].mesh->triangles, near->triangles);
    // A flat grid loses nothing by simplifying: it is simplified even up close.
    r.mesh = "queue_grid";
    camera->transform().SetPosition({0, 20, 0});
    Collect();
    ASSERT_EQ(queue.groups.size(), 1u);
    EXPECT_LT(queue.groups[0].mesh->triangles, 200u);
    // A 10 cm cube at 100 m is under two pixels across.
    r.mesh = "queue_cube";
    r.transform().SetLocalScale(glm::vec3(0.1f));
    camera->transform().SetPosition({0, 100, 0});
    // Fog also limits the distance. With it off, an empty queue at 100 m can be put down to the
    // size of the cube.
    tv::RenderSettings::fog = false;
    Collect();
    EXPECT_TRUE(queue.groups.empty());
    tv::RenderSettings::lodBias = 20;
    Collect();
    EXPECT_EQ(queue.groups.size(), 1u) << "a higher bias keeps it";
}

TEST_F(RenderQueueTest, ShadowBlobsSitUnderCastersAndFadeInTheFog) {
    tv::MeshRenderer& near = Put("Near", {0, 0, 6});
    near.castShadow = true;
    Put("No shadow", {1, 0, 6});
    // The far caster is 12 units short of the end of the fog: still drawn, but deep enough for its
    // shadow to be weaker.
    tv::MeshRenderer& far = Put("Far", {0, 0, tv::RenderSettings::sky().fogEnd - 12});
    far.castShadow = true;
    far.shadowRadius = 2;
    Collect();
    ASSERT_EQ(queue.blobs.size(), 2u);
    // The blobs may come in any order, so they are told apart by depth: the near one is at z = 6.
    const tv::BlobShadow& a = queue.blobs[0].center.z < 10 ? queue.blobs[0] : queue.blobs[1];
    const tv::BlobShadow& b = &a == &queue.blobs[0] ? queue.blobs[1] : queue.blobs[0];
    EXPECT_NEAR(a.center.x, 0, 1e-4);
    EXPECT_NEAR(a.center.y, 0.03f, 1e-4) << "just above the feet";
    EXPECT_GT(a.radius, 0.5f);
    // A radius set by hand is used as it is, while the near caster leaves its own unset and gets
    // one above 0.5.
    EXPECT_FLOAT_EQ(b.radius, 2.0f);
    EXPECT_LT(b.strength, a.strength);
}

}  // namespace
}  // namespace tvtest
