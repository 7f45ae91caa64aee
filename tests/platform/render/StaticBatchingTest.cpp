/*
 * Bakes a level of cubes with tv::StaticBatching and checks what the batches hold and what
 * RenderQueue makes of them. Prop() places renderers under one root and Combine() bakes them; then
 * Collect() shows what would be drawn, or Update() shows how the batches react to changed members.
 * The batches sit behind static calls and are shared by the tests, so the fixture clears them on
 * both sides. Triangle counts are the main measure, with 12 to a cube.
 */
#include "platform/render/StaticBatching.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "support/EngineFixture.h"
#include "support/TestMeshes.h"

namespace tvtest {
namespace {

class StaticBatchingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tv::StaticBatching::Clear();
        RegisterCube("batch_cube", {200, 100, 50, 255});
        level = &Make("Level");
    }
    void TearDown() override {
        tv::StaticBatching::Clear();
        EngineTest::TearDown();
    }
    // Parents the cube to level, because Combine(*level) takes in only what lies under its root.
    // The renderer is returned so that a test can change its mesh or tint before combining.
    tv::MeshRenderer& Prop(glm::vec3 position, bool isStatic = true) {
        tv::Object& o = Make("Prop", level);
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<tv::MeshRenderer>();
        r.mesh = "batch_cube";
        r.isStatic = isStatic;
        return r;
    }
    std::uint32_t Triangles() const {
        std::uint32_t t = 0;
        for (const auto& b : tv::StaticBatching::batches()) t += b->triangles();
        return t;
    }
    tv::Object* level = nullptr;
};

TEST_F(StaticBatchingTest, CombineBakesStaticMeshesIntoOneBatchPerCell) {
    const float cell = tv::StaticBatching::kCellSize;
    tv::MeshRenderer& a = Prop({1, 0, 1});
    tv::MeshRenderer& b = Prop({5, 2, 3});
    // A whole cell further along x, so this cube gets a batch of its own, while those at x = 1 and
    // x = 5 share one.
    tv::MeshRenderer& other = Prop({cell + 3, 0, 1});
    tv::MeshRenderer& moving = Prop({2, 0, 2}, false);
    // Static and with a mesh, but not parented to level, so only its place in the tree keeps it
    // out.
    tv::MeshRenderer& outside = *&Make("Elsewhere").AddComponent<tv::MeshRenderer>();
    outside.mesh = "batch_cube";
    outside.isStatic = true;
    a.color = {0.5f, 1, 1, 1};
    tv::StaticBatching::Combine(*level);

    ASSERT_EQ(tv::StaticBatching::batches().size(), 2u);
    EXPECT_TRUE(a.batched() && b.batched() && other.batched());
    EXPECT_FALSE(moving.batched());
    EXPECT_FALSE(outside.batched()) << "not under the root";
    EXPECT_EQ(Triangles(), 36u);
    const tv::StaticBatch& first = *tv::StaticBatching::batches()[0];
    // The order of the batches is left open, so the home cell is recognised by its two members.
    const tv::StaticBatch& home = first.members.size() == 2 ? first : *tv::StaticBatching::batches()[1];
    // Two cubes of 36 vertices each, three for each of their 12 triangles.
    ASSERT_EQ(home.levels[0].vertices.size(), 72u);
    // World space, tint baked in.
    EXPECT_FLOAT_EQ(home.bounds.min.y, 0.0f);
    // The cube spans 0 to 1 in y, so the one placed at y = 2 reaches 3.
    EXPECT_FLOAT_EQ(home.bounds.max.y, 3.0f);
    // The mesh red of 200 times the tint of 0.5 gives 100; the other channels are multiplied by 1
    // and stay.
    EXPECT_EQ(home.levels[0].vertices[0].color, glm::u8vec4(100, 100, 50, 255));
    for (int i = 0; i < 36; ++i) {
        glm::vec3 p = home.levels[0].vertices[i].position;
        EXPECT_TRUE(p.x >= 0.5f && p.x <= 1.5f && p.z >= 0.5f && p.z <= 1.5f && p.y >= 0 && p.y <= 1) << "the first cube, at (1, 0, 1)";
    }
    // Combining again adds nothing twice.
    tv::StaticBatching::Combine(*level);
    EXPECT_EQ(Triangles(), 36u);
}

TEST_F(StaticBatchingTest, BatchedMeshesAreCulledByCellInsteadOfOneByOne) {
    tv::Object& cam = Make("Camera");
    cam.transform().SetPosition({0, 1, -10});
    auto& camera = cam.AddComponent<tv::Camera>();
    Prop({0, 0, 0});
    Prop({1, 0, 1});
    Prop({2, 0, 0}, false);
    tv::StaticBatching::Combine(*level);
    tv::RenderQueue q;
    auto d = tv::ViewDistances::For(camera, tv::RenderSettings::sky(), true);
    q.Collect(camera, d);
    EXPECT_EQ(q.batches.size(), 1u);
    ASSERT_EQ(q.groups.size(), 1u);
    EXPECT_EQ(q.groups[0].instances.size(), 1u) << "only the movable prop on its own";
    EXPECT_EQ(q.batches[0].level, 0) << "cubes have no simpler level";
    cam.transform().SetEulerAngles({0, 180, 0});
    // Collect() fills the queue afresh, so the batch found before must be gone after the turn.
    q.Collect(camera, d);
    EXPECT_TRUE(q.batches.empty()) << "the cell is behind the camera";
}

TEST_F(StaticBatchingTest, FarBatchesDrawTheirMembersSimplerLevels) {
    tv::MeshData bumpy = Grid(10);
    for (auto& v : bumpy.vertices) v.position.y = 0.3f * std::sin(v.position.x * 2.1f) * std::cos(v.position.z * 1.7f);
    tv::MeshLibrary::Add("batch_bumpy", std::move(bumpy));
    tv::MeshRenderer& ground = Prop({5, 0, 5});
    ground.mesh = "batch_bumpy";
    Prop({3, 0, 3});
    tv::StaticBatching::Combine(*level);
    ASSERT_EQ(tv::StaticBatching::batches().size(), 1u);
    const tv::StaticBatch& b = *tv::StaticBatching::batches()[0];
    // The 10 by 10 grid has two triangles per square, and the cube adds its 12.
    EXPECT_EQ(b.triangles(), 200u + 12u);
    // Neighbouring levels may be equal, but a later one must not have more triangles or a smaller
    // error.
    for (std::size_t l = 1; l < b.levels.size(); ++l) {
        EXPECT_LE(b.levels[l].triangles, b.levels[l - 1].triangles);
        EXPECT_GE(b.levels[l].error, b.levels[l - 1].error);
    }
    EXPECT_LT(b.levels.back().triangles, 100u);

    tv::Object& cam = Make("Camera");
    auto& camera = cam.AddComponent<tv::Camera>();
    tv::RenderQueue q;
    // Fog is a static setting shared with other tests, so the last line turns it on again. It is
    // off before the view distances are computed, and the batch must still be collected from 300
    // units away.
    tv::RenderSettings::fog = false;
    auto d = tv::ViewDistances::For(camera, tv::RenderSettings::sky(), false);
    cam.transform().SetPosition({5, 2, -2});
    q.Collect(camera, d);
    ASSERT_EQ(q.batches.size(), 1u);
    EXPECT_EQ(q.batches[0].level, 0);
    cam.transform().SetPosition({5, 2, -300});
    q.Collect(camera, d);
    ASSERT_EQ(q.batches.size(), 1u);
    EXPECT_EQ(q.batches[0].level, 3);
    EXPECT_EQ(q.triangles(), b.levels[3].triangles);
    tv::RenderSettings::fog = true;
}

TEST_F(StaticBatchingTest, BatchesFollowTheirMembers) {
    tv::MeshRenderer& a = Prop({1, 0, 1});
    tv::MeshRenderer& b = Prop({2, 0, 1});
    tv::MeshRenderer& c = Prop({3, 0, 1});
    tv::MeshRenderer& d = Prop({4, 0, 1});
    tv::StaticBatching::Combine(*level);
    ASSERT_EQ(Triangles(), 48u);
    std::uint32_t revision = tv::StaticBatching::batches()[0]->revision;

    // The object is gone at once, so a must not be used after this line.
    tv::DestroyImmediate(&a.gameObject());
    b.SetEnabled(false);
    tv::StaticBatching::Update();
    EXPECT_EQ(Triangles(), 24u) << "destroyed and disabled members leave";
    EXPECT_GT(tv::StaticBatching::batches()[0]->revision, revision) << "the batch is rebuilt";

    c.transform().SetPosition({3, 1, 1});
    tv::StaticBatching::Update();
    EXPECT_EQ(Triangles(), 12u);
    EXPECT_FALSE(c.batched());
    EXPECT_TRUE(c.refused()) << "it moves: drawn on its own from now on";
    // Combining again does not win c back, though it is still enabled, static and under the root.
    tv::StaticBatching::Combine(*level);
    EXPECT_FALSE(c.batched());
    EXPECT_TRUE(b.isStatic);
    b.SetEnabled(true);
    // Disabling b did not refuse it, so another Combine() takes it in next to d: 2 x 12 = 24.
    tv::StaticBatching::Combine(*level);
    EXPECT_TRUE(b.batched()) << "re-enabled, it can be combined again";
    EXPECT_EQ(Triangles(), 24u);

    d.color = {0, 1, 0, 1};
    tv::StaticBatching::Update();
    EXPECT_FALSE(d.batched()) << "retinted: the baked colour is stale";
    // b is the last member by now, as a is destroyed and c and d have been turned out.
    tv::DestroyImmediate(&b.gameObject());
    tv::StaticBatching::Update();
    EXPECT_TRUE(tv::StaticBatching::batches().empty()) << "empty batches are dropped";
}

TEST_F(StaticBatchingTest, FiguresAreNeverBaked) {
    tv::MeshData figure;
    AddBox(figure, {-0.2f, 0, -0.2f}, {0.2f, 1, 0.2f}, {200, 0, 0, 255}, 0);
    // A joint is what sets this mesh apart from a plain box; the renderer is static like the other
    // props.
    figure.joints = {{"Hips", -1, {0, 0.5f, 0}}};
    tv::MeshLibrary::Add("batch_figure", std::move(figure));
    tv::MeshRenderer& r = Prop({0, 0, 0});
    r.mesh = "batch_figure";
    tv::StaticBatching::Combine(*level);
    EXPECT_FALSE(r.batched());
    EXPECT_TRUE(tv::StaticBatching::batches().empty());
}

}  // namespace
}  // namespace tvtest
