// Particle systems: play, stop and clear with bursts and lifetimes, motion in world space,
// emitter shapes, determinism, and the preset files.
#include <filesystem>

#include "platform/animation/ParticleSystem.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::ParticleSystem;

// The tests set up an emitter, play it, step the fixture's clock and read back counts, flags and
// particles. MakeBurst gives a system whose particle count is known exactly; tests adjust its
// fields before Play, and the first Step after Play emits the burst at age 0. Ages in the tests
// are therefore counted from the frame after that one. Tests that need continuous emission, a
// fixed seed or a preset build the component themselves, inactive first where fields must be in
// place before activation. The frame time dt is shared fixture state, so a test that changes it
// affects each later Step.
class ParticleSystemTest : public EngineTest {
  protected:
    /// A burst of `count` particles living exactly `life` seconds, not looping, not played yet.
    ParticleSystem& MakeBurst(int count, float life, const std::string& name = "Fx") {
        tv::Object& o = Make(name);
        o.SetActive(false);  // fields first, then activation plays it or not
        auto& p = o.AddComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.looping = false;
        p.duration = 0.5f;
        // With no steady emission the burst is the sole source, so tests can expect exact counts.
        p.rateOverTime = 0;
        p.bursts = {{0, static_cast<float>(count)}};
        // Equal ends of the range take chance out of the lifetime, so the whole burst dies in one
        // frame.
        p.startLifetime = {life, life};
        o.SetActive(true);
        Step();  // Start
        return p;
    }
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheSystemStops) {
    dt = 0.05;
    ParticleSystem& p = MakeBurst(12, 1.0f);
    EXPECT_FALSE(p.isPlaying()) << "playOnAwake is off";
    p.Play();
    EXPECT_TRUE(p.isPlaying());
    Step();
    EXPECT_EQ(p.particleCount(), 12u);
    EXPECT_EQ(p.particles().size(), 12u);
    // Ten frames of 0.05 s bring the particles to age 0.5, which is also the end of the 0.5 s
    // cycle. Emission is over while the particles have half their life left.
    StepSeconds(0.5);
    EXPECT_FALSE(p.isEmitting()) << "one cycle of a non-looping system";
    EXPECT_TRUE(p.isPlaying()) << "its particles are still alive";
    EXPECT_EQ(p.particleCount(), 12u) << "the burst fires once per cycle";
    StepSeconds(0.45);
    EXPECT_EQ(p.particleCount(), 12u);
    // The age was about 0.95. Two frames take it to 1.05, clearly past the lifetime, so rounding
    // in the summed age cannot decide the result.
    Step(2);
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isPlaying());
}

// A particle's age is the sum of the frame times it lived through, added one by one in float;
// it dies in the frame that sum reaches its lifetime, whatever the frames were: steady, changing
// or paused. The reference adds them here, frame by frame.
TEST_F(ParticleSystemTest, AParticleDiesInTheFrameItsSummedAgeReachesItsLifetime) {
    struct Run {
        const char* name;
        // The last entry of each run has more frames than are needed, since the loop stops at the
        // death. In FasterHalfway, 25 frames of 1/60 give 0.417 s, and 27 more of 1/30 reach 1.317
        // s, the first sum past 1.3.
        std::vector<std::pair<int, double>> frames;  // (count, dt); dt 0: a paused frame
    };
    const Run runs[] = {
        {"Steady", {{200, 1.0 / 60}}},
        {"FasterHalfway", {{25, 1.0 / 60}, {200, 1.0 / 30}}},
        {"PausedBetween", {{20, 1.0 / 60}, {5, 0.0}, {200, 1.0 / 60}}},
        {"ChangingEveryFewFrames", {{7, 1.0 / 60}, {3, 1.0 / 90}, {9, 1.0 / 45}, {4, 0.0}, {200, 1.0 / 50}}},
    };
    const float life = 1.3f;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        ParticleSystem& p = MakeBurst(5, life, run.name);
        p.sizeOverLifetime = {1.0f, 0.0f};  // size 1 - age / lifetime: reads the age back
        p.Play();
        dt = 1.0 / 60;
        Step();  // emits at age 0
        float age = 0;
        bool died = false;
        for (const auto& [count, frameDt] : run.frames) {
            // Once the particle has died this condition also skips the run's remaining entries.
            for (int i = 0; i < count && !died; ++i) {
                dt = frameDt;
                // Each frame time is narrowed to float before it is added. Summing in double and
                // converting at the end would round differently and could move the death by a
                // frame.
                age += static_cast<float>(frameDt);
                Step();
                died = age >= life;
                ASSERT_EQ(p.particleCount(), died ? 0u : 5u) << "age " << age;
                if (!died) {
                    // Compared for exact equality, so the system has to reach the same rounded age
                    // as the sum above, not just one close to it.
                    ASSERT_EQ(p.particles()[4].size, 1.0f - age / life) << "age " << age;
                }
            }
        }
        EXPECT_TRUE(died);
        // Puts the frame time back, as the next run's MakeBurst takes a step of its own before
        // that run sets dt.
        dt = 1.0 / 60;
        tv::Destroy(&p.gameObject());
        Step();
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndPlayingEndsWithTheLastParticle) {
    dt = 0.05;
    ParticleSystem& p = MakeBurst(5, 0.5f);
    // Changed before Play, so the first cycle already loops and emits steadily as well as in
    // bursts.
    p.looping = true;
    p.rateOverTime = 20;
    p.Play();
    StepSeconds(1);
    EXPECT_GT(p.particleCount(), 5u);
    p.Stop();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FALSE(p.isEmitting());
    // The next check allows fewer than this, because older particles may reach their 0.5 s
    // lifetime in that step.
    const std::size_t left = p.particleCount();
    Step();
    EXPECT_LE(p.particleCount(), left) << "no particle is emitted after Stop";
    StepSeconds(0.5);
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsEachCycle) {
    dt = 0.05;
    // A life of 10 s outlasts the test, so the count is the total emitted: three cycles of 4 make
    // 12.
    ParticleSystem& p = MakeBurst(4, 10.0f);
    p.looping = true;
    p.Play();
    StepSeconds(1.2);  // cycles start at 0, 0.5 and 1.0
    EXPECT_EQ(p.particleCount(), 12u);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticleSystemTest, ClearRemovesParticlesAndAStoppedSystemStopsPlaying) {
    ParticleSystem& p = MakeBurst(8, 5.0f);
    p.Play();
    Step();
    p.Stop();
    ASSERT_TRUE(p.isPlaying());
    // The particles had almost 5 s left, so they alone kept the stopped system playing. Removing
    // them must end that at once, with no Step in between.
    p.Clear();
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_TRUE(p.particles().empty());
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestartTheCycle) {
    dt = 0.05;
    ParticleSystem& p = MakeBurst(3, 5.0f);
    p.Play();
    Step();
    // A restarted cycle would fire the burst at time 0 again and leave 6 particles instead of 3.
    p.Play();
    Step();
    EXPECT_EQ(p.particleCount(), 3u) << "the game plays effects every step while they run";
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndDeactivation) {
    tv::Object& o = Make("Fire");
    auto& p = o.AddComponent<ParticleSystem>();  // playOnAwake, looping, 10 a second
    Step(10);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_GT(p.particleCount(), 0u);
    // The checks after each SetActive run without a Step, so stopping, clearing and playing again
    // must happen inside the call.
    o.SetActive(false);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 0u);
    o.SetActive(true);
    EXPECT_TRUE(p.isPlaying()) << "plays again on activation";
}

TEST_F(ParticleSystemTest, ParticlesMoveInWorldSpaceUnderGravity) {
    dt = 0.01;
    ParticleSystem& p = MakeBurst(1, 5.0f);
    p.startSpeed = {0, 0};
    // With no radius the particle is born exactly at the emitter, so x must still be 2 at the end.
    p.radius = 0;
    p.gravityModifier = 1;
    p.transform().SetPosition({2, 10, 0});
    p.Play();
    Step();
    ASSERT_EQ(p.particleCount(), 1u);
    p.transform().SetPosition({50, 0, 0});  // the emitter moves away; what it emitted does not follow
    StepSeconds(1.0);
    const glm::vec3 at = p.particles()[0].position;
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    // The tolerance leaves room for stepping. Over 100 frames of 0.01 s, taking the velocity at
    // the start or the end of each frame misses the exact 4.905 by about 0.05.
    EXPECT_NEAR(at.y, 10.0f - 0.5f * 9.81f, 0.06f) << "½ g t² after one second";
}

TEST_F(ParticleSystemTest, ConeEmitsAlongTheEmittersForwardWithinItsAngle) {
    ParticleSystem& p = MakeBurst(200, 5.0f);
    p.angle = 20;
    p.radius = 0;
    p.startSpeed = {1, 1};
    p.transform().SetRotation(tv::math::Euler(0, 90, 0));  // forward is now +x
    p.Play();
    Step();
    // The first step leaves the particles at the origin, where a direction cannot be normalized.
    // After the second, each has moved along its velocity, and with no radius and the emitter at
    // the origin its position gives its direction.
    Step();
    ASSERT_EQ(p.particleCount(), 200u);
    for (const auto& q : p.particles()) {
        const glm::vec3 d = glm::normalize(q.position);
        EXPECT_GE(d.x, std::cos(glm::radians(20.0f)) - 1e-4f);
    }
}

TEST_F(ParticleSystemTest, SphereEmitsInsideItsRadius) {
    ParticleSystem& p = MakeBurst(200, 5.0f);
    p.shape = "sphere";
    p.radius = 0.5f;
    // Without speed the particles stay where they were born, so their positions show the emitter's
    // shape directly.
    p.startSpeed = {0, 0};
    p.Play();
    Step();
    float farthest = 0;
    for (const auto& q : p.particles()) farthest = std::max(farthest, glm::length(q.position));
    EXPECT_LE(farthest, 0.5f + 1e-5f);
    // A ball of radius 0.35 holds about a third of the volume of one of 0.5, so 200 evenly spread
    // particles will practically never all fall inside it.
    EXPECT_GT(farthest, 0.35f) << "the whole ball is used";
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirLifetimeKeys) {
    dt = 0.1;
    ParticleSystem& p = MakeBurst(1, 1.0f);
    // Both colours are equal, as are both ends of the size range below, so no random pick blurs
    // the expected values.
    p.startColor = p.startColor2 = {1, 0.5f, 0, 1};
    p.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    p.startSize = {0.2f, 0.2f};
    p.sizeOverLifetime = {1, 3};
    p.Play();
    Step();  // emitted, age 0
    EXPECT_NEAR(p.particles()[0].color.w, 1.0f, 1e-6f);
    Step(5);  // age 0.5
    EXPECT_NEAR(p.particles()[0].color.w, 0.5f, 1e-4f);
    EXPECT_NEAR(p.particles()[0].color.y, 0.5f, 1e-4f);
    // Halfway between the keys 1 and 3 the factor is 2, and 0.2 times 2 is 0.4.
    EXPECT_NEAR(p.particles()[0].size, 0.4f, 1e-4f);
}

TEST_F(ParticleSystemTest, SameRunSameParticlesAndTheGameRandomSequenceUntouched) {
    // Returns the positions after three steps and the next value of the game's random sequence.
    // The seed is set first, so that value shows whether making, playing or stepping the emitter
    // drew from the sequence.
    auto run = [&](const std::string& name) {
        tv::Random::Seed(5);
        ParticleSystem& p = MakeBurst(30, 5.0f, name);
        p.startSpeed = {1, 4};
        p.Play();
        Step(3);
        std::vector<glm::vec3> at;
        for (const auto& q : p.particles()) at.push_back(q.position);
        tv::Destroy(&p.gameObject());
        Step();
        return std::make_pair(at, tv::Random::Value());
    };
    tv::Random::Seed(5);
    const float untouched = tv::Random::Value();
    // The runs happen from left to right, each after the previous emitter was destroyed. Two runs
    // share a name and must match; the third differs in name alone and must not.
    const auto a = run("Spark"), b = run("Spark"), c = run("Other");
    EXPECT_EQ(a.first, b.first);
    EXPECT_NE(a.first, c.first) << "each emitter has its own stream";
    EXPECT_EQ(a.second, untouched);
}

TEST_F(ParticleSystemTest, ParticlesLookedAtLateMovedAsIfLookedAtEveryFrame) {
    // Two emitters with one stream, one read every frame and one only now and then: motion owed
    // by the unread one (over many frames, with drag and gravity changing on the way, particles
    // dying and being born) lands on the same particles, bit for bit.
    auto make = [&](const std::string& name) -> ParticleSystem& {
        tv::Object& o = Make(name);
        o.SetActive(false);
        auto& p = o.AddComponent<ParticleSystem>();
        // The two emitters have different names, so a common seed is what gives them one stream.
        p.randomSeed = 77;
        p.rateOverTime = 30;
        p.startLifetime = {0.5f, 6.0f};
        p.startSpeed = {1, 4};
        p.rotationSpeed = {-90, 90};
        p.gravityModifier = 0.3f;
        p.drag = 0.2f;
        o.SetActive(true);
        return p;
    };
    ParticleSystem& watched = make("Watched");
    ParticleSystem& unseen = make("Unseen");
    // Reading the unseen emitter here makes it catch up, so call this at few frames or the test
    // loses its point. A failed ASSERT leaves this lambda but not the test.
    auto same = [&](int frame) {
        const auto& a = watched.particles();
        const auto& b = unseen.particles();
        ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].position, b[i].position) << "frame " << frame << " particle " << i;
            ASSERT_EQ(a[i].rotation, b[i].rotation) << "frame " << frame << " particle " << i;
        }
    };
    for (int frame = 1; frame <= 700; ++frame) {
        // The changes at 200 and 450 fall between the compared frames 100, 333 and 700, so the
        // unread emitter has to apply old and new values each to their own part of the gap.
        if (frame == 200) watched.drag = unseen.drag = 1.5f;
        if (frame == 450) watched.gravityModifier = unseen.gravityModifier = -0.5f;
        // Every 17th frame switches the frame time: 1/30 at odd ones such as 17, 1/90 at even ones
        // such as 34.
        if (frame % 17 == 0) dt = frame % 2 ? 1.0 / 30 : 1.0 / 90;
        Step();
        ASSERT_EQ(watched.particleCount(), unseen.particleCount());
        (void)watched.particles();
        if (frame == 100 || frame == 333 || frame == 700) same(frame);
    }
    // Guards against a comparison that passes because hardly any particles are left.
    EXPECT_GT(unseen.particleCount(), 20u);
}

// Two emitters through a run that changes what they emit on the way: fields mid-way (speed,
// angle, shape, radius, colour, the cap), frame times that change and pause, Stop, Play and
// Clear, an emitter that moves and turns every frame. Counts are read every frame; the
// particles only at a few frames, or every frame. Either way the particles and counts are
// these, bit for bit: the values they had when every particle was made and moved in its frame.
TEST_F(ParticleSystemTest, ParticlesAreTheSameWhenReadLateOrEveryFrameAndAsEver) {
    // Mixes the bytes in one at a time, so the result depends on their order as well as their
    // values. Reordering the folds below changes both expected numbers.
    auto fold = [](std::uint64_t& h, const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto run = [&](bool everyFrame, const std::string& tag) {
        tv::Object& ao = Make("ConeFx" + tag);
        ao.SetActive(false);
        auto& a = ao.AddComponent<ParticleSystem>();
        a.randomSeed = 11;
        a.rateOverTime = 45;
        a.startLifetime = {0.3f, 1.2f};
        a.startSpeed = {1, 3};
        a.startSize = {0.1f, 0.4f};
        a.startRotation = {0, 360};
        a.rotationSpeed = {-90, 90};
        a.startColor = {1, 0.5f, 0.2f, 1};
        a.startColor2 = {0.2f, 0.4f, 1, 0.5f};
        a.colorOverLifetime = {{1, 1, 1, 1}, {1, 0.5f, 0.5f, 0}};
        a.sizeOverLifetime = {1, 2, 0.5f};
        a.gravityModifier = 0.4f;
        a.drag = 0.3f;
        a.angle = 30;
        a.radius = 0.2f;
        tv::Object& bo = Make("SphereFx" + tag);
        bo.SetActive(false);
        auto& b = bo.AddComponent<ParticleSystem>();
        b.randomSeed = 12;
        b.shape = "sphere";
        b.duration = 0.6f;
        b.rateOverTime = 5;
        b.bursts = {{0, 20}, {0.3f, 7}};
        b.startLifetime = {0.2f, 2};
        b.startSpeed = {0.5f, 2};
        b.radius = 0.5f;
        b.transform().SetPosition({0, 3, 1});
        ao.SetActive(true);
        bo.SetActive(true);
        std::uint64_t h = 1469598103934665603ull;
        for (int frame = 1; frame <= 420; ++frame) {
            // Frames 1 to 119 last 1/60 s, 120 to 139 last 1/30, and later ones 1/90, except 300
            // to 304, where time stands still. The fields below are changed before Step, so the
            // frame in which they change already uses them.
            dt = frame >= 120 && frame < 140 ? 1.0 / 30 : frame >= 140 ? 1.0 / 90 : 1.0 / 60;
            if (frame >= 300 && frame < 305) dt = 0;
            if (frame == 60) a.startSpeed = {4, 6};
            if (frame == 90) a.angle = 10, b.radius = 0.1f;
            if (frame == 150) a.shape = "sphere";
            if (frame == 200) a.Stop();
            // Only 30 frames of 1/90 s after Stop, while lifetimes reach 1.2 s, so emission can
            // resume among particles from before.
            if (frame == 230) a.Play();
            if (frame == 260) b.Clear();
            // At 45 a second and 0.75 s of life on average, some 30 particles are alive, so the
            // cap drops below the number already there.
            if (frame == 320) a.maxParticles = 15;
            if (frame == 340) b.startColor = {0, 1, 0, 1};
            a.transform().SetPositionAndRotation({frame * 0.01f, 1, -frame * 0.02f},
                                                 tv::math::Euler(frame * 1.5f, frame * 3.0f, 0));
            Step();
            for (const ParticleSystem* p : {&a, &b}) {
                const std::size_t n = p->particleCount();
                const bool playing = p->isPlaying();
                fold(h, &n, sizeof n);
                fold(h, &playing, sizeof playing);
                if (everyFrame || frame == 100 || frame == 250 || frame == 420) {
                    // Folds the raw bytes of the struct, so adding, reordering or resizing a field
                    // of Particle changes the expected numbers even if the motion stays the same.
                    for (const ParticleSystem::Particle& q : p->particles()) fold(h, &q, sizeof q);
                }
            }
        }
        tv::Destroy(&ao);
        tv::Destroy(&bo);
        Step();
        return h;
    };
    const std::uint64_t late = run(false, "Late"), every = run(true, "Every");
    // Made with particles emitted and moved frame by frame.
    EXPECT_EQ(late, 1893123296362432876ull);
    // The two numbers differ because this run folds the particles of each frame and the other
    // those of three frames. Each is checked against its own value, not against the other.
    EXPECT_EQ(every, 4374476075460300998ull);
}

TEST_F(ParticleSystemTest, EveryPresetFileLoadsCleanly) {
    int presets = 0;
    for (const auto& e : std::filesystem::directory_iterator(tv::Resources::AssetDir() + "/particles")) {
        if (e.path().extension() != ".json") continue;
        ++presets;
        tv::Object& o = Make(e.path().stem().string());
        o.SetActive(false);
        auto& p = o.AddComponent<ParticleSystem>();
        // Set while the object is inactive, so the preset's name is in place when the component is
        // activated.
        p.preset = e.path().stem().string();
        o.SetActive(true);
        // Some presets do not play on awake, MuzzleFlash for one, so each is started explicitly.
        p.Play();
        std::size_t most = 0;
        for (int i = 0; i < 10; ++i) {
            Step();
            // Keeps the peak over ten frames, since a short effect may already be over by the last
            // one.
            most = std::max(most, p.particleCount());
        }
        EXPECT_GT(most, 0u) << p.preset;
    }
    // Adding or removing a preset file means changing this number. It also fails if the directory
    // holds no presets, when the loop would check nothing.
    EXPECT_EQ(presets, 9);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(ParticleSystemTest, FieldsSetBesidePresetWinAndBadPresetsAreErrors) {
    LoadSceneText(R"({"scene": "Fx", "objects": [
        {"name": "Flash", "components": [{"type": "ParticleSystem", "preset": "MuzzleFlash", "startSize": [2, 2]}]},
        {"name": "Nothing", "components": [{"type": "ParticleSystem", "preset": "NoSuchPreset"}]}
    ]})");
    auto* flash = tv::Object::Find("Flash")->GetComponent<ParticleSystem>();
    EXPECT_EQ(flash->startSize, glm::vec2(2, 2)) << "the scene's value";
    EXPECT_FALSE(flash->playOnAwake) << "the preset's value";
    EXPECT_FALSE(flash->isPlaying());
    EXPECT_EQ(flash->bursts.size(), 1u);
    // An ASSERT, because the next check indexes the first line. Exactly one error also shows that
    // the good preset beside the bad one loaded without complaint.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("particles/NoSuchPreset.json: no such particle preset"),
              std::string::npos);
    Ok("call Flash ParticleSystem.Play");
    Step();
    // The count comes from the preset's own data after one frame, so editing MuzzleFlash can
    // change it.
    EXPECT_EQ(Ok("get Flash ParticleSystem.particleCount")["value"], 14);
}

}  // namespace
}  // namespace tvtest
