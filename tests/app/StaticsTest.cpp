// Class statics through the registry that `static` and `setstatic` use: each one goes back to
// the value it held at registration, and the play scene's clip slots bind once again after that.
#include "ads/AdScript.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentType.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using nlohmann::json;

struct StaticCase {
    const char* name;  ///< as `static` names it
    json start;        ///< the class's own start value
    json changed;
};

const StaticCase kStatics[] = {
    {"LoadingScript.Level", 0, 5},
    {"Player.Winning", false, true},
    {"Player.max", 4, 1},
    {"Player.KilledEnemy", 0, 12},
    {"Player.SkyIndex", 0, 3},
    {"SafeZoneTrigger.EntryStart", false, true},
    {"SafeZoneTrigger.FallBack", false, true},
    {"PlayerAtack.Punching", false, true},
    {"DbScript.ConnectionString", "", "/somewhere/Tarnvale.db"},
    {"StartScript.SystemMemory", 0, 512},
    {"StartScript.ButtonClickSound", nullptr, "CanvasSound/Button Click Sound"},
    {"GameSceneAudioSourceClips.ButtonAudio", nullptr, "CanvasSound/Button Click Sound"},
    {"GameSceneAudioSourceClips.EnemyDeadAudio", json::array(), json::array({"EnemySound/YakuDead"})},
    {"GameSceneAudioSourceClips.AudioBinded", false, true},
    {"RenderSettings.skybox", 0, 4},
    {"RenderSettings.fog", true, false},
    {"RenderSettings.lodBias", 1.0, 2.5},
    {"Physics.queriesHitTriggers", true, false},
    {"Physics.gravity", json::array({0.0f, -9.81f, 0.0f}), json::array({0.0, -1.0, 0.0})},
    {"Time.timeScale", 1.0, 0.5},
    {"Time.fixedDeltaTime", 0.02, 0.05},
};

class StaticsTest : public EngineTest {
protected:
    json Static(const std::string& name) { return Ok("static " + name)["value"]; }
};

TEST_F(StaticsTest, EveryStaticStartsAtItsStartValueAndGoesBackToIt) {
    for (const StaticCase& c : kStatics) {
        EXPECT_EQ(Static(c.name), c.start) << c.name << ": the fixture starts every test from the start values";
        Ok(std::string("setstatic ") + c.name + " " + c.changed.dump());
        EXPECT_EQ(Static(c.name), c.changed) << c.name;
    }
    tv::Object& ads = Make("Ads");
    ads.AddComponent<AdScript>();
    EXPECT_EQ(Static("AdScript.AdInstance"), json({{"path", "Ads"}, {"component", "AdScript"}}));

    tv::registry::ResetStatics();
    for (const StaticCase& c : kStatics) EXPECT_EQ(Static(c.name), c.start) << c.name;
    EXPECT_TRUE(Static("AdScript.AdInstance").is_null());
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

constexpr const char* kPlayScene = R"({"scene": "Play", "objects": [
    {"name": "Audio", "components": [{"type": "GameSceneAudioSourceClips"}]}]})";

TEST_F(StaticsTest, ClipSlotsAreResetTogetherAndBindOnceAgain) {
    LoadSceneText(kPlayScene);
    Step();
    ASSERT_EQ(Static("GameSceneAudioSourceClips.AudioBinded"), true);
    ASSERT_TRUE(GameSceneAudioSourceClips::PlayerPistolSound);

    // Slots and their flag go back together: never a bound flag over empty slots.
    tv::registry::ResetStatics();
    EXPECT_EQ(Static("GameSceneAudioSourceClips.AudioBinded"), false);
    EXPECT_FALSE(GameSceneAudioSourceClips::PlayerPistolSound);

    LoadSceneText(kPlayScene);
    Step();
    EXPECT_EQ(Static("GameSceneAudioSourceClips.AudioBinded"), true);
    EXPECT_EQ(Static("GameSceneAudioSourceClips.PlayerPistolSound"), "PlayerSounds/Pistol");
    // Bound once: a later play scene leaves the slots as they are.
    Ok(R"(setstatic GameSceneAudioSourceClips.PlayerPistolSound "PlayerSounds/PistolEmpty")");
    LoadSceneText(kPlayScene);
    Step();
    EXPECT_EQ(Static("GameSceneAudioSourceClips.PlayerPistolSound"), "PlayerSounds/PistolEmpty");
}

}  // namespace
}  // namespace tvtest
