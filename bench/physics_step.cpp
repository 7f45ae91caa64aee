// Physics costs: one fixed step with a crowd of capsule bodies walking over a ground through
// trigger volumes, and batches of long ray casts through a field of static colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Stats.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

class TriggerCounter : public tv::Component {
public:
    static inline long events = 0;
    void OnTriggerEnter(tv::Collider&) override { ++events; }
    void OnTriggerStay(tv::Collider&) override { ++events; }
    void OnTriggerExit(tv::Collider&) override { ++events; }
};

tv::Object& Place(const std::string& name, const glm::vec3& p) {
    tv::Object& o = tv::Object::Create(name);
    o.transform().SetPosition(p);
    return o;
}

// Capsules 2 m apart on a square grid, each walking in its own slowly turning direction, on a
// ground box or a ground mesh; trigger spheres of radius 3 spread over the same square, so some
// bodies are always inside one. The velocities set each step are part of the measured time.
void BM_FixedStep(benchmark::State& state) {
    tv::Log::SetConsole(false);
    tv::Physics::ResetSettings();
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    const int bodies = static_cast<int>(state.range(0));
    const int triggers = static_cast<int>(state.range(1));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bodies))));
    const float extent = 2.0f * side;

    if (state.range(2)) {
        auto& ground =
            Place("Ground", glm::vec3(extent / 2, -0.5f, extent / 2)).AddComponent<tv::BoxCollider>();
        ground.size = glm::vec3(extent + 20, 1, extent + 20);
    } else {
        // A ground mesh of 4 m squares, as the map's ground is.
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        const int cells = static_cast<int>(extent / 4) + 4;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) vertices.push_back(glm::vec3(4.0f * x - 8, 0, 4.0f * z - 8));
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                const std::uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        Place("Ground", glm::vec3(0))
            .AddComponent<tv::MeshCollider>()
            .SetMesh(std::move(vertices), std::move(indices));
    }
    std::vector<tv::Rigidbody*> walkers;
    for (int i = 0; i < bodies; ++i) {
        tv::Object& o = Place("Walker", glm::vec3(2.0f * (i % side) + 1, 0.0f, 2.0f * (i / side) + 1));
        auto& capsule = o.AddComponent<tv::CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        capsule.center = glm::vec3(0, 0.9f, 0);
        auto& body = o.AddComponent<tv::Rigidbody>();
        body.mass = 70;
        body.constraints = tv::RigidbodyConstraints::FreezeRotation;
        walkers.push_back(&body);
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> spot(0.0f, extent);
    for (int i = 0; i < triggers; ++i) {
        tv::Object& o = Place("Zone", glm::vec3(spot(rng), 1.0f, spot(rng)));
        auto& sphere = o.AddComponent<tv::SphereCollider>();
        sphere.radius = 3.0f;
        sphere.isTrigger = true;
        o.AddComponent<TriggerCounter>();
    }
    tv::PhysicsWorld& world = engine->GetSystem<tv::PhysicsWorld>();
    for (int i = 0; i < 10; ++i) world.FixedStep(0.02);  // settle on the ground

    long step = 0;
    TriggerCounter::events = 0;
    for (auto _ : state) {
        ++step;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float heading = 0.37f * static_cast<float>(i) + 0.01f * static_cast<float>(step);
            walkers[i]->SetVelocity(
                glm::vec3(1.5f * std::cos(heading), walkers[i]->velocity().y, 1.5f * std::sin(heading)));
        }
        world.FixedStep(0.02);
    }
    state.counters["trigger_calls_per_step"] =
        static_cast<double>(TriggerCounter::events) / static_cast<double>(std::max<long>(step, 1));
    state.counters["bullet_objects"] = tv::Stats::bodies;
    engine.reset();
}
BENCHMARK(BM_FixedStep)
    ->ArgNames({"bodies", "triggers", "boxGround"})
    ->Args({1000, 100, 1})
    ->Args({1000, 100, 0})
    ->Args({250, 100, 0})
    ->Unit(benchmark::kMillisecond);

// Boxes and spheres scattered over 200 m × 200 m.
void ScatterProps(int colliders, std::mt19937& rng) {
    std::uniform_real_distribution<float> spot(-100.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.3f, 3.0f);
    for (int i = 0; i < colliders; ++i) {
        tv::Object& o = Place("Prop", glm::vec3(spot(rng), size(rng), spot(rng)));
        if (i % 4 == 0) {
            o.AddComponent<tv::SphereCollider>().radius = size(rng) * 0.5f;
        } else {
            o.AddComponent<tv::BoxCollider>().size = glm::vec3(size(rng), size(rng), size(rng));
        }
        o.layer = i % 8;
    }
}

// What a step costs when nothing moves: the world checks every collider for changes.
void BM_StaticSceneStep(benchmark::State& state) {
    tv::Log::SetConsole(false);
    tv::Physics::ResetSettings();
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    std::mt19937 rng(5);
    ScatterProps(static_cast<int>(state.range(0)), rng);
    tv::PhysicsWorld& world = engine->GetSystem<tv::PhysicsWorld>();
    world.FixedStep(0.02);
    for (auto _ : state) world.FixedStep(0.02);
    engine.reset();
}
BENCHMARK(BM_StaticSceneStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Rays of 100 m from random points in random directions near the horizontal, 1,000 per
// iteration, through the scattered props.
void BM_Raycasts(benchmark::State& state) {
    tv::Log::SetConsole(false);
    tv::Physics::ResetSettings();
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    std::mt19937 rng(5);
    ScatterProps(static_cast<int>(state.range(0)), rng);
    std::uniform_real_distribution<float> spot(-100.0f, 100.0f);
    struct Ray {
        glm::vec3 origin, direction;
    };
    std::vector<Ray> rays;
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> tilt(-0.1f, 0.1f);
    for (int i = 0; i < 1000; ++i) {
        const float a = angle(rng);
        rays.push_back({glm::vec3(spot(rng), 1.0f, spot(rng)),
                        glm::normalize(glm::vec3(std::cos(a), tilt(rng), std::sin(a)))});
    }
    tv::RaycastHit hit;
    // As in a running game: steps have sorted the settled colliders into the broadphase's static tree.
    for (int i = 0; i < 10; ++i) engine->GetSystem<tv::PhysicsWorld>().FixedStep(0.02);
    long hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) hits += tv::Physics::Raycast(r.origin, r.direction, hit, 100.0f);
    }
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
    state.counters["per_ray"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine.reset();
}
BENCHMARK(BM_Raycasts)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
