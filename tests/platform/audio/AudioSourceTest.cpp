/*
 * Checks how long voices last and how sources count them. Most of this is one table-driven test:
 * each case lists actions and expected voice counts by frame, and the test applies the actions,
 * checks, then steps. The remaining tests cover the playback position, playing on awake,
 * destruction, and totals over several sources. Since a frame is 1/64 s, a clip's length turns
 * directly into a whole number of frames.
 */
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Stats.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::AudioClip;
using tv::AudioSource;

// Frames of 1/64 s and clips at 1000 Hz keep every sum of times exact.
constexpr double kDt = 1.0 / 64.0;
// Built on first use and then shared, so comparing a source's clip with Long() compares the same
// object.
const tv::AudioClipRef& Long() {  // 0.5 s = 32 frames
    static tv::AudioClipRef c = AudioClip::Silence("Long", 0.5, 1000);
    return c;
}
const tv::AudioClipRef& Short() {  // 0.25 s = 16 frames
    static tv::AudioClipRef c = AudioClip::Silence("Short", 0.25, 1000);
    return c;
}

enum class Op { Play, OneShotLong, OneShotShort, Stop, LoopOn, LoopOff, Disable, Enable, ClipShort, ClipNull };

// Actions run after `frame` frames, then the checks of that frame.
struct At {
    // The number of steps already taken: an action at frame 0 happens before the first step.
    int frame;
    Op op;
};
struct Expect {
    int frame;
    int voices;  // 0: not playing
};

// Pitch and time scale come last and have defaults, so a case gives them only when it is about
// them.
struct VoiceCase {
    const char* name;
    std::vector<At> actions;
    std::vector<Expect> checks;
    float pitch = 1;
    double timeScale = 1;
};

// googletest finds this by its name and argument type, and prints a failing case by name instead
// of as raw bytes.
void PrintTo(const VoiceCase& c, std::ostream* os) { *os << c.name; }

class VoiceLifetimes : public EngineTest, public ::testing::WithParamInterface<VoiceCase> {};

void Apply(AudioSource& s, Op op) {
    switch (op) {
        case Op::Play: s.Play(); break;
        case Op::OneShotLong: s.PlayOneShot(Long()); break;
        // Played at half volume, which must not affect how long the voice lasts.
        case Op::OneShotShort: s.PlayOneShot(Short(), 0.5f); break;
        case Op::Stop: s.Stop(); break;
        case Op::LoopOn: s.loop = true; break;
        case Op::LoopOff: s.loop = false; break;
        case Op::Disable: s.SetEnabled(false); break;
        case Op::Enable: s.SetEnabled(true); break;
        case Op::ClipShort: s.clip = Short(); break;
        case Op::ClipNull: s.clip = nullptr; break;
    }
}

TEST_P(VoiceLifetimes, FollowClipLengthsInUnscaledTime) {
    const VoiceCase& c = GetParam();
    dt = kDt;
    tv::Time::timeScale = c.timeScale;
    auto& source = Make("Source").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = Long();
    source.pitch = c.pitch;
    int last = 0;
    // The run is as long as the latest action or check, so a new case needs no length of its own.
    for (const auto& a : c.actions) last = std::max(last, a.frame);
    for (const auto& e : c.checks) last = std::max(last, e.frame);
    for (int frame = 0; frame <= last; ++frame) {
        for (const At& a : c.actions) {
            if (a.frame == frame) Apply(source, a.op);
        }
        // Checks come after the actions of the same frame, so {4, Stop} with {4, 0} means that
        // Stop takes effect at once, without a step. The source's own count and the global
        // statistic must agree, since it is the sole source in the scene.
        for (const Expect& e : c.checks) {
            if (e.frame != frame) continue;
            EXPECT_EQ(source.voiceCount(), e.voices) << "after " << frame << " frames";
            EXPECT_EQ(source.isPlaying(), e.voices > 0) << "after " << frame << " frames";
            EXPECT_EQ(tv::Stats::voices, static_cast<std::uint32_t>(e.voices)) << "after " << frame << " frames";
        }
        if (frame < last) Step();
    }
}

// Long lasts 32 frames and Short 16. A restart at 16 therefore ends at 16 + 32 = 48. In
// PlayLeavesOneShotsPlaying the long one-shot ends at 32 and the short clip restarted at 10 ends
// at 26, giving two voices up to 25 and one up to 31. Switching the loop off at 40, during the
// second pass, lets that pass finish at 64. Pitch divides the length: 32 / 2 = 16 and 32 / 0.5 =
// 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceLifetimes,
    ::testing::Values(
        VoiceCase{"PlayLastsTheClip", {{0, Op::Play}}, {{0, 1}, {31, 1}, {32, 0}}},
        VoiceCase{"OneShotLastsItsOwnClip", {{0, Op::OneShotShort}}, {{0, 1}, {15, 1}, {16, 0}}},
        VoiceCase{"PlayAgainRestartsTheClip", {{0, Op::Play}, {16, Op::Play}}, {{16, 1}, {47, 1}, {48, 0}}},
        VoiceCase{"PlayLeavesOneShotsPlaying",
                  {{0, Op::OneShotLong}, {8, Op::ClipShort}, {8, Op::Play}, {10, Op::Play}},
                  {{9, 2}, {25, 2}, {26, 1}, {31, 1}, {32, 0}}},
        VoiceCase{"OneShotOutlastsTheClipUnderIt", {{0, Op::Play}, {24, Op::OneShotShort}}, {{31, 2}, {32, 1}, {39, 1}, {40, 0}}},
        VoiceCase{"OneShotsStack", {{0, Op::OneShotShort}, {1, Op::OneShotShort}, {2, Op::OneShotShort}}, {{2, 3}, {16, 2}, {18, 0}}},
        VoiceCase{"StopEndsOneShotsToo", {{0, Op::Play}, {0, Op::OneShotShort}, {4, Op::Stop}}, {{4, 0}, {40, 0}}},
        VoiceCase{"PlayAfterStopStartsOver", {{0, Op::Play}, {20, Op::Stop}, {21, Op::Play}}, {{21, 1}, {52, 1}, {53, 0}}},
        VoiceCase{"LoopKeepsPlaying", {{0, Op::LoopOn}, {0, Op::Play}}, {{32, 1}, {640, 1}}},
        VoiceCase{"LoopOffEndsAtTheEndOfThePass", {{0, Op::LoopOn}, {0, Op::Play}, {40, Op::LoopOff}}, {{63, 1}, {64, 0}}},
        VoiceCase{"LoopLeavesOneShotsAlone", {{0, Op::LoopOn}, {0, Op::OneShotShort}}, {{15, 1}, {16, 0}}},
        VoiceCase{"PitchTwoHalvesTheLifetime", {{0, Op::Play}}, {{15, 1}, {16, 0}}, 2.0f},
        VoiceCase{"PitchHalfDoublesIt", {{0, Op::Play}}, {{63, 1}, {64, 0}}, 0.5f},
        VoiceCase{"TimeScaleZeroDoesNotHoldVoices", {{0, Op::Play}}, {{31, 1}, {32, 0}}, 1.0f, 0.0},
        VoiceCase{"NullClipPlaysNothing", {{0, Op::ClipNull}, {0, Op::Play}}, {{0, 0}, {1, 0}}},
        VoiceCase{"PlayWithNullClipEndsTheOldClipOnly",
                  {{0, Op::Play}, {0, Op::OneShotShort}, {4, Op::ClipNull}, {4, Op::Play}}, {{4, 1}, {16, 0}}},
        VoiceCase{"DisablingStops", {{0, Op::Play}, {0, Op::OneShotShort}, {5, Op::Disable}}, {{5, 0}}},
        VoiceCase{"DisabledSourcePlaysNothing", {{0, Op::Disable}, {0, Op::Play}, {0, Op::OneShotLong}}, {{0, 0}, {1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dt = kDt;
    }
};

TEST_F(AudioSourceTest, OneShotLeavesTheClipFieldAlone) {
    auto& s = Make("S").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = Long();
    s.PlayOneShot(Short());
    EXPECT_EQ(s.clip, Long());
    EXPECT_EQ(s.voiceClips(), std::vector<std::string>{"Short"});
    // time() follows the source's own clip and ignores one-shots, so it stays 0 while one plays.
    EXPECT_EQ(s.time(), 0);  // the own clip is not playing
}

TEST_F(AudioSourceTest, TimeRunsThroughThePassAndWrapsWhenLooping) {
    auto& s = Make("S").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = Long();
    s.loop = true;
    s.Play();
    // Eight frames are 8/64 = 0.125 s. The next 32 are exactly one pass of the 0.5 s clip, so the
    // position comes back to the same value.
    Step(8);
    EXPECT_DOUBLE_EQ(s.time(), 0.125);
    Step(32);
    EXPECT_DOUBLE_EQ(s.time(), 0.125);
    // A frame longer than several passes keeps the phase.
    dt = 1.25;
    // 0.125 + 1.25 = 1.375, which is two whole passes and 0.375 over. Resetting to 0 at the wrap
    // would lose that remainder.
    Step();
    EXPECT_DOUBLE_EQ(s.time(), 0.375);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceBecomesEnabled) {
    // Music and Later leave out playOnAwake and so rely on its default being true. Later is
    // inactive, so at first Music is the one voice.
    LoadSceneText(R"({"scene": "S", "objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "CanvasSound/Hurryup Music", "loop": true}]},
        {"name": "Later", "active": false, "components": [{"type": "AudioSource", "clip": "PlayerSounds/Pistol"}]},
        {"name": "Silent", "components": [{"type": "AudioSource", "clip": "PlayerSounds/Pistol", "playOnAwake": false}]}]})");
    EXPECT_EQ(Ok("get Music AudioSource.isPlaying")["value"], true);
    EXPECT_EQ(Ok("get Silent AudioSource.isPlaying")["value"], false);
    EXPECT_EQ(Ok("stats")["voices"], 1);
    Ok("call Silent AudioSource.Play");
    for (tv::Object* o : engine().roots()) {
        if (o->name == "Later") o->SetActive(true);  // Find sees active objects only
    }
    // Music, Silent through the command, and Later, which started when its object became active.
    EXPECT_EQ(Ok("stats")["voices"], 3);
    EXPECT_EQ(Ok("get Later AudioSource.lastPlayed")["value"], "PlayerSounds/Pistol");
    Ok("call Music AudioSource.Stop");
    EXPECT_EQ(Ok("get Music AudioSource.voices")["value"], nlohmann::json::array());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsVoices) {
    auto& o = Make("S");
    auto& s = o.AddComponent<AudioSource>();
    // The source was added without a clip, so playing on awake had nothing to start, and the count
    // below is just these two calls.
    s.clip = Long();
    s.loop = true;
    s.Play();
    s.PlayOneShot(Short());
    EXPECT_EQ(tv::Stats::voices, 2u);
    tv::Destroy(&o);
    Step();
    EXPECT_EQ(tv::Stats::voices, 0u);
    EXPECT_EQ(engine().GetSystem<tv::AudioSystem>().voiceCount(), 0u);
    // Runs past the 32 frames the clip lasts, so anything still due at its end would come up after
    // the source is gone.
    Step(40);
}

TEST_F(AudioSourceTest, VoicesOfManySourcesAddUp) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 5; ++i) {
        auto& s = Make("S" + std::to_string(i)).AddComponent<AudioSource>();
        s.playOnAwake = false;
        // Sources 1 and 3 play the long clip, and 0, 2 and 4 the short one. After 16 frames the
        // three short voices are over and two remain; stopping source 1 leaves one, which ends at
        // frame 32.
        s.PlayOneShot(i % 2 ? Long() : Short());
        sources.push_back(&s);
    }
    EXPECT_EQ(tv::Stats::voices, 5u);
    Step(16);
    EXPECT_EQ(tv::Stats::voices, 2u);
    sources[1]->Stop();
    EXPECT_EQ(Ok("stats")["voices"], 1);
    Step(16);
    EXPECT_EQ(tv::Stats::voices, 0u);
}

}  // namespace
}  // namespace tvtest
