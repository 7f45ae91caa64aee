// A person's lines: the level of each voice, silence while the voice plays, unknown voices.
#include "hud/GameSceneAudioSourceClips.h"
#include "people/People.h"
#include "platform/audio/AudioSource.h"
#include "player/PlayerFixture.h"

namespace tvtest {
namespace {

// A volume of 0.7 afterwards means that PlayAudio left the level alone, as it does for an unknown
// voice or line.
struct LineCase {
    const char* name;
    const char* voice;  // name of the person's audio object
    const char* line;
    float volume;      // afterwards (the source starts at 0.7)
    const char* clip;  // heard; empty: nothing
};

class PeopleLines : public PlayerTest, public ::testing::WithParamInterface<LineCase> {
  protected:
    // The child's name is what tells PlayAudio which voice the person has. playOnAwake is off so
    // that nothing is already sounding when the test makes its call.
    void AddPerson(const std::string& voice) {
        Scene()["objects"].push_back(
            {{"name", "Person"},
             {"components", {{{"type", "People"}}}},
             {"children",
              {{{"name", voice},
                {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}, {"volume", 0.7}}}}}}}});
    }
};

TEST_P(PeopleLines, PlaysTheLineAtTheVoicesLevel) {
    const LineCase& c = GetParam();
    // The person has to be in the scene description before Start() runs.
    AddPerson(c.voice);
    Start(1);
    People& person = *Obj("Person").GetComponent<People>();
    tv::AudioSource& audio = *Obj(std::string("Person/") + c.voice).GetComponent<tv::AudioSource>();

    person.PlayAudio(c.line);

    EXPECT_FLOAT_EQ(audio.volume, c.volume);
    // Tests the first character: an empty clip name means that nothing may be heard.
    if (*c.clip) {
        EXPECT_EQ(audio.voiceClips(), std::vector<std::string>{c.clip});
    } else {
        EXPECT_TRUE(audio.voiceClips().empty());
    }
    // Only the "SafeZone" line sets the flag. Claire's "Release" plays the same clip and must
    // leave it clear.
    EXPECT_EQ(person.SafeZoneSound, std::string(c.line) == "SafeZone");

    if (*c.clip) {
        // The first line is still sounding, as no time has passed since. The voice count of 1
        // shows that the second call neither replaced it with another voice nor added one.
        person.PlayAudio("Terrified");  // while the line plays: nothing, not even the volume
        EXPECT_FLOAT_EQ(audio.volume, c.volume);
        EXPECT_EQ(audio.voiceCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    People, PeopleLines,
    ::testing::Values(
        LineCase{"BossIsTerrified", "BossAudio", "Terrified", 1.0f, "PeopleSound/Boss Terrified Clip"},
        LineCase{"ClaireReachesTheSafeZone", "claireAudio", "SafeZone", 0.25f,
                 "PeopleSound/Clarie SafeZone Clip"},
        LineCase{"AjIsReleased", "ajAudio", "Release", 1.0f, "PeopleSound/Aj Release Clip"},
        LineCase{"ClaireIsReleasedWithHerSafeZoneClip", "claireAudio", "Release", 0.25f,
                 "PeopleSound/Clarie SafeZone Clip"},
        LineCase{"JasperIsTerrified", "jasperAudio", "Terrified", 0.5f, "PeopleSound/jasper Terrified Clip"},
        LineCase{"AnUnknownVoiceIsSilentAtItsOwnLevel", "StrangerAudio", "Release", 0.7f, ""},
        LineCase{"AnUnknownLineDoesNothing", "BossAudio", "Dance", 0.7f, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvtest
