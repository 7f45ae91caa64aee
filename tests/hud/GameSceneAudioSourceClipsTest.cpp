/*
 * Checks that the play scene fills the static clip slots of GameSceneAudioSourceClips one time per
 * process. Two tables hold the expected slot names and resource paths; the fixture resets the
 * statics through engine commands, loads a tiny scene and steps it so that its components start.
 * The slots, the AudioBinded flag and the clip cache outlive a scene and so carry over from test
 * to test. A test that needs a fresh load therefore calls FirstStartOfTheProcess before
 * StartPlayScene, while the others accept slots that are already bound.
 */
#include <filesystem>
#include <set>

#include <unistd.h>

#include "hud/GameSceneAudioSourceClips.h"
#include "platform/core/Resources.h"
#include "platform/scenefile/Fields.h"
#include "support/EngineFixture.h"

namespace tvtest {

// Copies a slot in its own Start, as the player's punch and the people and zombies do.
class SlotCopier : public tv::Component {
public:
    tv::AudioClipRef punch;
    std::vector<tv::AudioClipRef> attacks;
    void Start() override {
        punch = GameSceneAudioSourceClips::PlayerPunchSound;
        attacks = GameSceneAudioSourceClips::EnemyAttackAudio;
    }
};

}  // namespace tvtest

// Registered at global scope under its qualified name, which is the string kPlayScene uses as the
// component type.
TV_REGISTER_COMPONENT(tvtest::SlotCopier) {}

namespace tvtest {
namespace {

using Clips = GameSceneAudioSourceClips;
using tv::AudioClip;

struct Slot {
    const char* name;
    const char* path;
};
// Paths are compared exactly with the loaded clips' names, so odd spellings, spaces and letter
// case have to stay as they are.
constexpr Slot kSlots[] = {
    {"PlayerWalkSound", "PlayerSounds/FootStepUpgrade"},
    {"PlayerRunSound", "PlayerSounds/RunUpgrage"},
    {"PlayerPistolSound", "PlayerSounds/Pistol"},
    {"PlayerPistolSoundEmpty", "PlayerSounds/PistolEmpty"},
    {"PlayerShotGunSound", "PlayerSounds/ShotGun Sound"},
    {"PlayerShotGunSoundEmpty", "PlayerSounds/Shot Gun Empty"},
    {"PlayerPunchSound", "PlayerSounds/PunchFireAttack"},
    {"PlayerPunchSoundEmpty", "PlayerSounds/Empty PowerAttack"},
    {"PlayerFallSound", "PlayerSounds/PlayerFallSound"},
    {"PlayerHurryUpSound", "CanvasSound/Hurryup Music"},
    {"PlayerWinningSound", "CanvasSound/Winning Music"},
    {"ButtonAudio", "CanvasSound/Button Click Sound"},
    {"SafeZoneBompBlast", "PlayerSounds/Bomb Blast"},
    {"PlayerBompBlastTerrified", "PlayerSounds/FallBackSound"},
    {"WallBreakSoundClip", "PlayerSounds/wall Breaking Sound"},
    {"PlayerGunReloadSound", "PlayerSounds/GunReloadSound"},
    {"PlayerMessageAlertSound", "PlayerSounds/AlertSound"},
    {"PlayerImportantAlertSound", "CanvasSound/Important Alert"},
    {"PlayerBarrelSound", "CanvasSound/Empty Barrel Sound"},
    {"PlayerEventuallySound", "CanvasSound/eventually Alert"},
};

struct List {
    const char* name;
    std::vector<std::string> paths;
};
// Order matters: index 1 is the Clarie entry in all three People lists. Her SafeZone path stands
// in two of them, so the 20 slots and 24 list entries make 44 loads but 43 distinct paths.
const List kLists[] = {
    {"PeopleTerrifyAudioClip",
     {"PeopleSound/Boss Terrified Clip", "PeopleSound/Clarie Terrified Clip", "PeopleSound/Aj Terrified Clip",
      "PeopleSound/jasper Terrified Clip"}},
    {"PeopleSaveAudioClip",
     {"PeopleSound/Boss SafeZone Clip", "PeopleSound/Clarie SafeZone Clip", "PeopleSound/Aj SafeZone Clip",
      "PeopleSound/Jasper SafeZone Clip"}},
    {"PeopleReleasedAudioClip",
     {"PeopleSound/Boss Release Clip", "PeopleSound/Clarie SafeZone Clip", "PeopleSound/Aj Release Clip",
      "PeopleSound/Jasper Released Clip"}},
    {"EnemyRespawnAudio",
     {"EnemySound/WarZombie Respawn Audio", "EnemySound/Yaku Respawn Audio", "EnemySound/ZombieGirl Respawn Audio"}},
    {"EnemyAttackAudio", {"EnemySound/WarZombie Attack", "EnemySound/Yaku Attack", "EnemySound/ZombieGirl Attack"}},
    {"EnemyGutAudio", {"EnemySound/WarZombieGut", "EnemySound/YakuGut", "EnemySound/zombieGirlGut"}},
    {"EnemyDeadAudio", {"EnemySound/WarZombieDead", "EnemySound/YakuDead", "EnemySound/ZomieGirlDead"}},
};

// Copier stands ahead of Audio on purpose, so that scene order alone would not give it filled
// slots.
constexpr const char* kPlayScene = R"({"scene": "Play", "objects": [
    {"name": "Copier", "components": [{"type": "tvtest::SlotCopier"}]},
    {"name": "Audio", "components": [{"type": "GameSceneAudioSourceClips"}]}]})";

class ClipSlots : public EngineTest {
protected:
    /// As at process start: nothing bound, no clip cached.
    void FirstStartOfTheProcess() {
        // The flag has to fall along with the slots: while it is true, a new scene start loads
        // nothing and the nulls would stay.
        Ok("setstatic GameSceneAudioSourceClips.AudioBinded false");
        for (const Slot& s : kSlots) Ok(std::string("setstatic GameSceneAudioSourceClips.") + s.name + " null");
        for (const List& l : kLists) Ok(std::string("setstatic GameSceneAudioSourceClips.") + l.name + " []");
        AudioClip::ClearCache();
    }
    void StartPlayScene() {
        LoadSceneText(kPlayScene);
        Step();
    }
    // Gives a slot as its clip's path or null, and a list as an array of the same.
    nlohmann::json Static(const std::string& name) { return Ok("static GameSceneAudioSourceClips." + name)["value"]; }
};

TEST_F(ClipSlots, FirstStartLoadsEverySlotFromItsPathOnce) {
    FirstStartOfTheProcess();
    EXPECT_EQ(Static("AudioBinded"), false);
    // The counter runs on for the whole process, so the tests compare differences, never its
    // absolute value.
    const std::size_t loads = AudioClip::loadCount();
    StartPlayScene();
    EXPECT_EQ(Static("AudioBinded"), true);
    EXPECT_EQ(AudioClip::loadCount() - loads, 43u) << "44 loads of 43 distinct paths";
    for (const Slot& s : kSlots) EXPECT_EQ(Static(s.name), s.path) << s.name;
    for (const List& l : kLists) EXPECT_EQ(Static(l.name), nlohmann::json(l.paths)) << l.name;
    // Loading the path again must give the very clip in the slot, which shows that the slot shares
    // the cached one.
    EXPECT_EQ(Clips::PlayerPistolSound, AudioClip::Load("PlayerSounds/Pistol"));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ClipSlots, BindingIsDoneBeforeAnyOtherComponentStarts) {
    FirstStartOfTheProcess();
    StartPlayScene();  // the copier comes first in the scene
    auto* copier = tv::Object::Find("Copier")->GetComponent<SlotCopier>();
    // Stops here on an empty slot, since the next line dereferences it.
    ASSERT_TRUE(copier->punch);
    EXPECT_EQ(copier->punch->name(), "PlayerSounds/PunchFireAttack");
    EXPECT_EQ(copier->attacks.size(), 3u);
}

// The first start may bind the clips or find them bound by an earlier test; either way the slots
// are full when they are copied for comparison.
TEST_F(ClipSlots, SecondPlaySceneLoadsNothingAndKeepsTheClips) {
    StartPlayScene();
    const tv::AudioClipRef pistol = Clips::PlayerPistolSound;
    const std::vector<tv::AudioClipRef> dead = Clips::EnemyDeadAudio;
    ASSERT_TRUE(pistol);
    // Even with the clip cache emptied, a second start goes nowhere near the disk.
    AudioClip::ClearCache();
    const std::size_t loads = AudioClip::loadCount();
    StartPlayScene();
    EXPECT_EQ(AudioClip::loadCount(), loads);
    EXPECT_EQ(Clips::PlayerPistolSound, pistol);
    EXPECT_EQ(Clips::EnemyDeadAudio, dead);
    EXPECT_EQ(Static("AudioBinded"), true);
}

TEST_F(ClipSlots, ClairesReleasedClipIsHerSafeZoneClip) {
    StartPlayScene();
    ASSERT_EQ(Clips::PeopleReleasedAudioClip.size(), 4u);
    // Without this, two missing clips would compare equal as nulls and the test would pass.
    ASSERT_TRUE(Clips::PeopleReleasedAudioClip[1]);
    EXPECT_EQ(Clips::PeopleReleasedAudioClip[1], Clips::PeopleSaveAudioClip[1]);
    // Every other slot and entry is a clip of its own.
    std::set<const AudioClip*> distinct;
    std::size_t entries = 0;
    // Three lists of four and four lists of three give 24 entries; the shared Clarie clip brings
    // the distinct pointers to 23. Several missing clips would fold into one null and lower that
    // number.
    for (const auto* list : {&Clips::PeopleTerrifyAudioClip, &Clips::PeopleSaveAudioClip, &Clips::PeopleReleasedAudioClip,
                             &Clips::EnemyRespawnAudio, &Clips::EnemyAttackAudio, &Clips::EnemyGutAudio,
                             &Clips::EnemyDeadAudio}) {
        for (const auto& c : *list) distinct.insert(c.get()), ++entries;
    }
    EXPECT_EQ(entries, 24u);
    EXPECT_EQ(distinct.size(), 23u);
}

// Binding counts as done even when no file was found, and the lists keep their length with null
// entries. The reset at the end matters because a true flag over empty slots would leave later
// tests in this process without sounds.
TEST_F(ClipSlots, MissingSoundsLeaveTheirSlotsEmptyAndSayNothing) {
    const std::string saved = tv::Resources::GeneratedDir();
    // The process id keeps test processes running side by side from sharing, and deleting, one
    // directory.
    const auto empty = std::filesystem::temp_directory_path() / ("tarnvale_nosounds_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    tv::Resources::SetGeneratedDir(empty.string());
    // Comes after the directory switch and empties the cache, as clips loaded by earlier tests
    // would otherwise still be found.
    FirstStartOfTheProcess();
    StartPlayScene();
    tv::Resources::SetGeneratedDir(saved);
    std::filesystem::remove_all(empty);

    EXPECT_EQ(Static("AudioBinded"), true);
    for (const Slot& s : kSlots) EXPECT_TRUE(Static(s.name).is_null()) << s.name;
    EXPECT_EQ(Static("PeopleSaveAudioClip"), nlohmann::json({nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(Static("EnemyGutAudio"), nlohmann::json({nullptr, nullptr, nullptr}));
    EXPECT_TRUE(LogLines().empty());
    // Leave the process as a first start would find it.
    FirstStartOfTheProcess();
}

}  // namespace
}  // namespace tvtest
