/*
 * Checks what the audio system tells its backend, and what happens with a real device or with
 * none. The first tests swap in a backend that renders nothing but remembers each call; it numbers
 * voices from 1 in the order they start, so a test can look a voice up by its number. The device
 * tests turn on process-wide settings instead, and use either a device name that does not exist or
 * OpenAL itself. The OpenAL driver must be chosen before the library's first call, so a static
 * initialiser does it.
 */
#include <cstdlib>
#include <map>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlBackend.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

// OpenAL reads its driver list once, at its first call: ask for its null output (no sound card
// needed) before any test runs, unless the caller chose a driver.
[[maybe_unused]] const bool kNullDriver = (::setenv("ALSOFT_DRIVERS", "null", 0), true);

using tv::AudioClip;
using tv::AudioSource;
using tv::VoiceId;
using tv::VoiceParams;

// Records what the audio system asks a backend to render.
class RecordingBackend final : public tv::AudioBackend {
public:
    // Entries stay in the map after a stop, so a test can still look at a voice that has ended.
    struct Rendered {
        std::string clip;
        VoiceParams params;
        bool stopped = false;
        int updates = 0;
    };
    std::map<VoiceId, Rendered> voices;
    // Starts at 1 because 0 means a voice without a channel, as the OpenAL test below shows.
    VoiceId next = 1;

    VoiceId Start(const tv::AudioClipRef& clip, const VoiceParams& p) override {
        voices[next] = {clip->name(), p};
        return next++;
    }
    void Update(VoiceId v, const VoiceParams& p) override {
        // at() throws for an unknown id, so an update to a voice that was never started fails the
        // test instead of quietly adding an entry.
        voices.at(v).params = p;
        ++voices.at(v).updates;
    }
    void Stop(VoiceId v) override {
        EXPECT_FALSE(voices.at(v).stopped) << "stopped twice";
        voices.at(v).stopped = true;
    }
    bool audible() const override { return true; }
    int live() const {
        int n = 0;
        for (auto& [id, r] : voices) n += !r.stopped;
        return n;
    }
};

class AudioBackendTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dt = 1.0 / 64.0;
        auto b = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before ownership moves to the audio system, and is valid only
        // as long as the system keeps this backend.
        backend = b.get();
        engine().GetSystem<tv::AudioSystem>().SetBackend(std::move(b));
        source = &Make("S").AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = AudioClip::Silence("Own", 0.5, 1000);
    }
    RecordingBackend* backend = nullptr;
    AudioSource* source = nullptr;
    tv::AudioClipRef shot = AudioClip::Silence("Shot", 0.25, 1000);
};

// Voice 1 is the first Play, 2 the one-shot and 3 the restart, which ends voice 1 and leaves two
// live. Sixteen frames of 1/64 s are 0.25 s: the one-shot is over, while voice 3 has half of its
// 0.5 s left. The last part checks that destroying the object also stops what it was playing.
TEST_F(AudioBackendTest, EveryVoiceThatEndsIsStoppedInTheBackend) {
    source->Play();
    source->PlayOneShot(shot);
    source->Play();  // restart: the first own voice ends
    EXPECT_EQ(backend->voices.size(), 3u);
    EXPECT_TRUE(backend->voices.at(1).stopped);
    EXPECT_EQ(backend->live(), 2);
    Step(16);
    EXPECT_TRUE(backend->voices.at(2).stopped);  // the one-shot played out
    source->Stop();
    EXPECT_EQ(backend->live(), 0);
    source->PlayOneShot(shot);
    tv::Destroy(&source->gameObject());
    Step();
    EXPECT_EQ(backend->live(), 0);
}

TEST_F(AudioBackendTest, ParamsFollowVolumeMutePitchAndLoop) {
    source->volume = 0.8f;
    source->loop = true;
    source->Play();
    // A one-shot's volume is its own scale times the source's: 0.5 * 0.8 = 0.4.
    source->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(backend->voices.at(1).params, (VoiceParams{0.8f, 1.0f, true}));
    EXPECT_EQ(backend->voices.at(2).params, (VoiceParams{0.4f, 1.0f, false}));  // one-shots never loop
    Step();
    EXPECT_EQ(backend->voices.at(1).updates, 0);  // nothing changed, nothing sent

    source->mute = true;
    // Out-of-range values are clamped on their way to the backend: pitch 9 becomes 3 and, below,
    // pitch -1 becomes 0.01 and volume 7 becomes 1. Muting sends volume 0 and leaves the volume
    // field as it was.
    source->pitch = 9;
    Step();
    EXPECT_EQ(backend->voices.at(1).params, (VoiceParams{0.0f, 3.0f, true}));
    source->mute = false;
    source->volume = 7;
    source->pitch = -1;
    source->loop = false;
    Step();
    EXPECT_EQ(backend->voices.at(1).params, (VoiceParams{1.0f, 0.01f, false}));
    EXPECT_EQ(backend->voices.at(2).params, (VoiceParams{0.5f, 0.01f, false}));
}

TEST_F(AudioBackendTest, BackendCannotChangeWhileVoicesPlay) {
    source->Play();
    EXPECT_THROW(engine().GetSystem<tv::AudioSystem>().SetBackend(nullptr), std::logic_error);
}

// The settings are process-wide: put them back whatever happens.
class DeviceSettings : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tv::AudioSystem::useDevice = true;
    }
    void TearDown() override {
        EngineTest::TearDown();
        tv::AudioSystem::useDevice = false;
        tv::AudioSystem::deviceName.clear();
    }
};

TEST_F(DeviceSettings, NoDeviceRunsSilentWithOneWarningAndTheSameLifetimes) {
    tv::AudioSystem::deviceName = "No Such Sound Device";
    auto& s = Make("S").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = AudioClip::Silence("Own", 0.5, 1000);
    dt = 1.0 / 64.0;
    // Ten requests for a voice, yet one warning: the missing device is reported once, not per
    // sound. Each clip lasts 0.5 s, so all are still playing after 31 frames and over after 32.
    for (int i = 0; i < 5; ++i) {
        s.Play();
        s.PlayOneShot(s.clip);
    }
    EXPECT_FALSE(engine().GetSystem<tv::AudioSystem>().backend().audible());
    Step(31);
    EXPECT_TRUE(s.isPlaying());
    Step();
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(LogLines()[0], "warning: no sound device \"No Such Sound Device\": the game runs silent");
}

TEST_F(DeviceSettings, OpenAlRendersAndStopsVoices) {
    std::unique_ptr<tv::OpenAlBackend> al;
    try {
        al = std::make_unique<tv::OpenAlBackend>();
    } catch (const std::exception& e) {
        // A machine where OpenAL cannot open an output skips the test rather than failing it.
        GTEST_SKIP() << e.what();
    }
    tv::AudioClipRef clip = AudioClip::Silence("Long", 5.0, 22050);
    VoiceId v = al->Start(clip, {1.0f, 1.0f, true});
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(al->rendering(v));
    al->Update(v, {0.5f, 1.5f, false});
    al->Stop(v);
    EXPECT_FALSE(al->rendering(v));
    // The channel pool is bounded: voices past it are silent, not refused.
    std::vector<VoiceId> ids;
    // The earlier voice has been stopped, so the whole pool is free and exactly the three starts
    // beyond kMaxVoices get id 0.
    for (int i = 0; i < tv::OpenAlBackend::kMaxVoices + 3; ++i) ids.push_back(al->Start(clip, {}));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 3);
    al->Stop(ids[0]);
    EXPECT_NE(al->Start(clip, {}), 0u);  // a stopped voice frees its channel
    EXPECT_EQ(al->Start(AudioClip::Silence("Empty", 0), {}), 0u);

    // Driven by the audio system: the same voices, now heard.
    engine().GetSystem<tv::AudioSystem>().SetBackend(std::move(al));
    auto& s = Make("S").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.PlayOneShot(AudioClip::Load("PlayerSounds/Pistol"));
    EXPECT_TRUE(s.isPlaying());
    // The extra 0.05 s covers the clip's end falling between two frames.
    StepSeconds(AudioClip::Load("PlayerSounds/Pistol")->length() + 0.05);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace tvtest
