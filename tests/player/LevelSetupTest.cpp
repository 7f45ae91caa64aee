/*
 * Starts the level scene and checks what the Player's set-up and each later MissionAllocation
 * leave behind: the level's numbers, HUD counters, placed objects, sky, characters, alerts and the
 * safe zone. Scene data is edited before the scene starts, because the set-up reads it in the
 * first frame. Tests that need a fake or a probe in place by then call Load, add it and Step,
 * where the others call Start. The set-up already places the first mission, so a test's own first
 * call to MissionAllocation counts that one as cleared. Several values are static on Player and
 * SafeZoneTrigger and outlive a scene, so tests that depend on them set them first.
 */
#include <algorithm>
#include <set>

#include "PlayerFixture.h"
#include "PlayerProbes.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tvtest {
namespace {

namespace object = names::object;
namespace tag = names::tag;
namespace templates = names::templates;

// A level and the numbers its set-up must produce. The missions column is the total, including the
// one placed at the start.
struct LevelCase {
    const char* name;
    int level;
    int missions, barrels, bushEnemies, dynamicEnemies;
};

class LevelTable : public PlayerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTable, SetsTheLevelsNumbersAndPlacesTheFirstMission) {
    const LevelCase& c = GetParam();
    Start(c.level);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    Player& p = player();
    // LevelName keeps the level asked for, even past the last one: level 20 stays 20 although its
    // other numbers are those of level 16.
    EXPECT_EQ(p.LevelName, c.level);
    EXPECT_EQ(p.TotalMissions, c.missions);
    // The set-up has taken one mission from the stock. On level 3 the total is 3, two are left to
    // place and the counter reads "0/3", because none is cleared yet.
    EXPECT_EQ(p.Missions, c.missions - 1);
    EXPECT_EQ(p.BarrelCount, c.barrels);
    EXPECT_EQ(Player::bushEnemyCount, c.bushEnemies);
    EXPECT_EQ(Player::DynamicEnemyCount, c.dynamicEnemies);
    EXPECT_EQ(ActiveChildren(object::BarrelHeadGo), c.barrels);
    EXPECT_EQ(Obj("HUD/txtPeopleSaveCount").GetComponent<tv::Text>()->text, "0/" + std::to_string(c.missions));
    EXPECT_EQ(tv::Object::FindGameObjectsWithTag(tag::PlayerMission).size(), 1u);
    // Holds for levels with a single mission too: Missions is then 0 already, but the zone opens
    // only when that mission is cleared.
    EXPECT_FALSE(Obj(object::SafeZoneGo).activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Player, LevelTable,
                         ::testing::Values(LevelCase{"Demonstration", 0, 1, 2, 0, 1}, LevelCase{"First", 1, 1, 4, 1, 4},
                                           LevelCase{"Third", 3, 3, 5, 2, 4}, LevelCase{"Last", 16, 16, 18, 6, 12},
                                           LevelCase{"BeyondTheLastPlaysTheLast", 20, 16, 18, 6, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ANegativeLevelKeepsTheNumbersAndHasNoMissions) {
    // Neither value is zero, so a set-up that cleared these statics would be told apart from one
    // that leaves them alone.
    Player::bushEnemyCount = 7;
    Player::DynamicEnemyCount = 9;
    Start(-1);
    Player& p = player();
    EXPECT_EQ(Player::bushEnemyCount, 7);
    EXPECT_EQ(Player::DynamicEnemyCount, 9);
    EXPECT_EQ(p.Missions, 0);
    EXPECT_EQ(p.TotalMissions, 0);
    EXPECT_EQ(p.BarrelCount, 0);
    EXPECT_EQ(ActiveChildren(object::BarrelHeadGo), 0);
    EXPECT_EQ(Obj("HUD/txtPeopleSaveCount").GetComponent<tv::Text>()->text, "0/0");
    // Nothing to free: the safe zone opens at once.
    EXPECT_TRUE(Obj(object::SafeZoneGo).activeSelf());
    EXPECT_TRUE(tv::Object::FindGameObjectsWithTag(tag::PlayerMission).empty());
}

TEST_F(PlayerTest, DemonstrationLevelPlacesTwoBarrelsAndShowsTheSwitchHint) {
    Load(0);
    auto& ads = Obj("Ads").AddComponent<FakeAds>();
    // A video is ready, so the zero in ads.asked below is due to the level and not to a lack of
    // videos.
    ads.ready = true;
    Step();
    // The scene holds 18 barrels, as many as the last level uses. Level 0 shows Barrel0 and
    // Barrel1, gives them a drawn place, and leaves the other 16 hidden.
    for (int i = 0; i < 18; ++i) {
        tv::Object& barrel = Obj(names::Path({object::BarrelHeadGo, "Barrel"}) + std::to_string(i));
        EXPECT_EQ(barrel.activeSelf(), i < 2) << barrel.name;
        if (i < 2) {
            EXPECT_FLOAT_EQ(barrel.transform().position().y, 0.5f);
            EXPECT_GE(barrel.transform().position().z, -40);
            EXPECT_LE(barrel.transform().position().z, 40);
        }
    }
    EXPECT_TRUE(Obj("HUD/SwitchHandImage").activeSelf());
    // The gift is not asked for on levels 0 and 1.
    EXPECT_EQ(ads.asked, 0);
    EXPECT_FALSE(Obj("HUD/Giftbtn").activeSelf());
    EXPECT_FALSE(player().GiftEnabled);
}

// What the ads answer at the start and what must follow. The asked field counts the queries, which
// separates "never asked" (level 1) from "asked, but nothing ready" (level 2 without a video).
struct GiftCase {
    const char* name;
    int level;
    bool ready;
    int asked;
    bool offered;
};

class GiftAtStart : public PlayerTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftAtStart, IsOfferedAboveLevelOneWhenAVideoIsReady) {
    // Load instead of Start, so that the fake ads exist before the first frame runs the set-up
    // that queries them.
    Load(GetParam().level);
    auto& ads = Obj("Ads").AddComponent<FakeAds>();
    ads.ready = GetParam().ready;
    Step();
    EXPECT_EQ(ads.asked, GetParam().asked);
    EXPECT_EQ(Obj("HUD/Giftbtn").activeSelf(), GetParam().offered);
    EXPECT_EQ(Obj("HUD/HandGo").activeSelf(), GetParam().offered);
    EXPECT_EQ(player().GiftEnabled, GetParam().offered);
    // The switch hint belongs to level 0 and below, so it must stay hidden in these cases, which
    // use levels 1 and 2.
    EXPECT_EQ(Obj("HUD/SwitchHandImage").activeSelf(), GetParam().level <= 0);
}

INSTANTIATE_TEST_SUITE_P(Player, GiftAtStart,
                         ::testing::Values(GiftCase{"LevelOneIsNotAsked", 1, true, 0, false},
                                           GiftCase{"LevelTwoWithAVideo", 2, true, 1, true},
                                           GiftCase{"LevelTwoWithoutAVideo", 2, false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, SetUpResetsTheDisplayAndTheStatesOfTheLastLevel) {
    // These statics survive from one level to the next. They are raised here so that finding them
    // false afterwards proves that the set-up lowers them.
    Player::Winning = true;
    SafeZoneTrigger::EntryStart = true;
    SafeZoneTrigger::FallBack = true;
    Start(3);
    Player& p = player();
    EXPECT_FALSE(Player::Winning);
    EXPECT_FALSE(SafeZoneTrigger::EntryStart);
    EXPECT_FALSE(SafeZoneTrigger::FallBack);
    EXPECT_TRUE(Obj("HUD/HandImage").GetComponent<tv::Image>()->enabled());
    EXPECT_FALSE(Obj("HUD/PistolImage").GetComponent<tv::Image>()->enabled());
    EXPECT_FALSE(Obj("HUD/RifleImage").GetComponent<tv::Image>()->enabled());
    for (const char* hidden : {"Player/PistolGO", "Player/RifleGO", "Player/TonicGO", "HUD/ShootButton",
                               "HUD/ShootButtonLeft", "HUD/AimRound", "HUD/CrossAim", "HUD/DisableAutoShoot",
                               "HUD/SwitchHandImage"}) {
        EXPECT_FALSE(Obj(hidden).activeSelf()) << hidden;
    }
    // Auto-shoot is switched on after the pickups are placed.
    EXPECT_TRUE(p.AutoShoot);
    EXPECT_TRUE(Obj("HUD/EnableAutoShoot").activeSelf());
    EXPECT_EQ(p.HitRatio, 7);
    EXPECT_EQ(p.BulletExitDuration, 1);
    EXPECT_EQ(p.ASEmptyPistolBulletTime, 4);
    EXPECT_EQ(p.ASEmptySGBulletTime, 4);
    EXPECT_TRUE(p.EncryptInstance);
    // The set-up must have found the player's animator, rigid body and capsule; the camera checked
    // next is the scene's main camera object.
    EXPECT_TRUE(p.anim && p.Rbody && p.CapsuleCol);
    EXPECT_EQ(p.cam.get(), &Obj(object::MainCamera));
}

TEST_F(PlayerTest, SetUpAddsTheCarriedStocksToTheCounters) {
    // The stock is added to the number the text already shows, not written over it: 5 + 30 gives
    // 35 pistol bullets, and -10 + 10 gives 0 power attacks. The second sum is chosen to land on
    // zero, where the HUD must swap the count image for the zero image.
    SceneObject("HUD/txtPistolBullets")["components"][0]["text"] = "5";
    SceneObject("HUD/txtPunchCount")["components"][0]["text"] = "-10";
    Start(3);
    // The save's first rows carry 30 pistol bullets, 40 shotgun bullets and 10 power attacks.
    EXPECT_EQ(Obj("HUD/txtPistolBullets").GetComponent<tv::Text>()->text, "35");
    EXPECT_EQ(Obj("HUD/txtShotGunBullets").GetComponent<tv::Text>()->text, "40");
    EXPECT_EQ(Obj("HUD/txtPunchCount").GetComponent<tv::Text>()->text, "0");
    EXPECT_TRUE(Obj("HUD/ImagePistolBulletCount").activeSelf());
    EXPECT_FALSE(Obj("HUD/ImagePistolBulletsZero").activeSelf());
    EXPECT_TRUE(Obj("HUD/ImagePunchZero").activeSelf());
    EXPECT_FALSE(Obj("HUD/ImagePunchCount").activeSelf());
}

TEST_F(PlayerTest, AnUnreadableCounterEndsTheSetUpWithAClearError) {
    SceneObject("HUD/txtShotGunBullets")["components"][0]["text"] = "lots";
    Start(3);
    std::vector<std::string> errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    // The message must name the field and quote the text found in it, so that a wrong scene can be
    // corrected from the log alone.
    EXPECT_NE(errors[0].find("Player.txtShotGunBullets does not hold a whole number: \"lots\""), std::string::npos)
        << errors[0];
    // The greeting and the rest of the set-up are skipped.
    EXPECT_EQ(tv::Object::FindGameObjectsWithTag(tag::PlayerMission).size(), 0u);
}

TEST_F(PlayerTest, AMissingFieldNamesItselfInTheError) {
    // The reference is emptied in the scene data before the start, as if it had never been
    // assigned.
    PlayerFields()["AlertGo"] = nullptr;
    Start(3);
    std::vector<std::string> errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Player.AlertGo is not set"), std::string::npos) << errors[0];
}

TEST_F(PlayerTest, ThePlayerTheMinimapAndTheLampHousesTakeSpotsKeptApart) {
    // A play area of one point: every spot is (5, 7), so only the corrections move things.
    for (const char* corner : {object::Cube1, object::Cube2, object::Cube3}) {
        // With the three corners on one point there is nothing left to chance, so exact positions
        // can be expected below.
        SceneObject(names::Path({object::WorldPosition, corner}))["position"] = {5, 0, 7};
    }
    Start(3);
    EXPECT_EQ(Obj(object::Player).transform().position().x, 5);
    // The minimap camera stands 50 above the player's spot, with the same x and z.
    EXPECT_EQ(Obj(object::MinimapCamera).transform().position(), glm::vec3(5, 50, 7));
    EXPECT_EQ(Obj(names::Path({object::LampHouseParent, "Lamp0"})).transform().position(),
              glm::vec3(5, 0, 7));
    // Too near the one before: 15 up, which leaves the area, so 30 back.
    EXPECT_EQ(Obj(names::Path({object::LampHouseParent, "Lamp1"})).transform().position(),
              glm::vec3(-10, 0, 7));
    // The same sum again for the third house: 5 + 15 = 20 is outside the area, and 20 - 30 = -10.
    EXPECT_EQ(Obj(names::Path({object::LampHouseParent, "Lamp2"})).transform().position(),
              glm::vec3(-10, 0, 7));
    // The mission's spot at the player's x moves 30 up and comes back 30: it stays.
    tv::Object* mission = tv::Object::FindWithTag(tag::PlayerMission);
    ASSERT_NE(mission, nullptr);
    // The tag sits on a child of the mission place, so the position to check is that of its
    // parent.
    EXPECT_EQ(mission->transform().parent()->position(), glm::vec3(5, 3, 7));
}

TEST_F(PlayerTest, ThePeopleCounterCountsClearedMissionsUpToTheTotal) {
    Start(3);
    auto counter = [&] { return Ok("get HUD/txtPeopleSaveCount Text.text")["value"].get<std::string>(); };
    EXPECT_EQ(counter(), "0/3");
    // Level 3 has three missions and the set-up placed the first, so each call clears one. The
    // fourth call has nothing left to clear and must stay at "3/3".
    for (const char* expected : {"1/3", "2/3", "3/3", "3/3"}) {
        Ok("call #PlayerHeadGo Player.MissionAllocation");
        EXPECT_EQ(counter(), expected);
        Step();
    }
    EXPECT_EQ(player().SavedPeople, 3);
    EXPECT_EQ(player().Missions, 0);
}

TEST_F(PlayerTest, EveryMissionTurnsToTheNextSkyAndIndexEightIsFollowedByZero) {
    // The entry at index i is 18 - i, so the skybox value shows which index was used and cannot be
    // mistaken for the index itself.
    PlayerFields()["SkyBoxMaterial"] = {18, 17, 16, 15, 14, 13, 12, 11, 10};
    // Level 16 has enough missions for the three calls below to place ordinary ones, without
    // reaching the safe zone.
    Start(16);
    // Drawn from 0 to 7 at the start, then moved on by the first mission.
    EXPECT_GE(Player::SkyIndex, 1);
    EXPECT_LE(Player::SkyIndex, 8);
    EXPECT_EQ(tv::RenderSettings::skybox, 18 - Player::SkyIndex);
    // Replaces the random start, so that the calls step from 7 to 8, then wrap to 0, then go on to
    // 1.
    Player::SkyIndex = 7;
    for (int expected : {8, 0, 1}) {
        player().MissionAllocation();
        EXPECT_EQ(Player::SkyIndex, expected);
        EXPECT_EQ(tv::RenderSettings::skybox, 18 - expected);
    }
}

TEST_F(PlayerTest, TooFewSkiesIsAnError) {
    // Eight entries fill the indices 0 to 7, one short of the index 8 that the sky count runs to.
    PlayerFields()["SkyBoxMaterial"] = {0, 1, 2, 3, 4, 5, 6, 7};
    Start(16);
    Player::SkyIndex = 7;
    EXPECT_NE(Failed("call #PlayerHeadGo Player.MissionAllocation").find("no sky at index 8"), std::string::npos);
    std::vector<std::string> errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    // The last error is checked, not the first: the set-up draws 0 to 7 and adds one, so it may
    // itself have reached index 8 and logged an error before this call.
    EXPECT_NE(errors.back().find("SkyBoxMaterial has no sky at index 8"), std::string::npos) << errors.back();
}

TEST_F(PlayerTest, TheFifthMissionRefillsTheCharacters) {
    Start(5);
    Player& p = player();
    std::set<std::string> kept;
    // Returns the name of the character shown by the mission placed last. It takes the last root
    // named MissionPlace, which relies on the engine listing roots in the order they were made,
    // and it needs a frame to have passed since the mission was placed, because the unwanted
    // characters are gone only then.
    auto keptCharacter = [&] {
        // The newest mission: its character holder keeps one child after the frame.
        std::vector<tv::Object*> holders;
        for (tv::Object* root : engine().roots()) {
            if (root->name == templates::MissionPlace) holders.push_back(root);
        }
        tv::Transform* characters = holders.back()->transform().Find("Characters");
        EXPECT_EQ(characters->childCount(), 1);
        return characters->GetChild(0).gameObject().name;
    };
    kept.insert(keptCharacter());
    // PeopleValue holds the characters not yet shown and max follows its size: four at first,
    // three after the first mission has drawn one.
    EXPECT_EQ(p.PeopleValue.size(), 3u);
    EXPECT_EQ(Player::max, 3);
    for (int mission = 2; mission <= 4; ++mission) {
        p.MissionAllocation();
        Step();
        kept.insert(keptCharacter());
    }
    // A set drops repeats, so four names mean that no character came twice before the list ran
    // out.
    EXPECT_EQ(kept.size(), 4u) << "four missions show the four characters";
    EXPECT_TRUE(p.PeopleValue.empty());
    EXPECT_EQ(Player::max, 0);

    // The refill happens inside the call, while the draw waits for the new mission's first frame.
    // That is why the list is whole here with 0 to 3, and down to three entries after the Step.
    p.MissionAllocation();
    EXPECT_EQ(p.PeopleValue, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Player::max, 4);
    Step();
    EXPECT_EQ(p.PeopleValue.size(), 3u);
    EXPECT_EQ(Player::max, 3);
    // Called for the check inside it, that one character is left; the name is not needed.
    keptCharacter();
}

TEST_F(PlayerTest, AfterTheLastMissionTheSafeZoneOpensAndAFurtherCallMovesIt) {
    // Load leaves time to attach the probe before the set-up runs. Level 1 has one mission, placed
    // by the set-up, so the next MissionAllocation is already the one that opens the safe zone.
    Load(1);
    auto& shows = Obj("HUD/AlertGo").AddComponent<ShowProbe>();
    Step();
    auto& music = *Obj("Audio/Music").GetComponent<tv::AudioSource>();
    tv::Object& zone = Obj(object::SafeZoneGo);
    EXPECT_FALSE(zone.activeSelf());

    // Both counts are taken after the greeting has started its own sequences and showings, so the
    // checks below measure only what the call adds.
    std::size_t sequences = engine().sequenceCount();
    std::size_t shown = shows.shownAt.size();
    player().MissionAllocation();
    EXPECT_TRUE(zone.activeSelf());
    EXPECT_FLOAT_EQ(zone.transform().position().y, 7.5f);
    glm::vec3 toPlayer = Obj(object::Player).transform().position() - zone.transform().position();
    // The height difference is dropped, since the zone turns about the upright axis only. Two unit
    // vectors with a dot product of 1 point the same way.
    toPlayer.y = 0;
    EXPECT_NEAR(glm::dot(zone.transform().forward(), glm::normalize(toPlayer)), 1.0f, 1e-4f)
        << "facing the player, upright";
    EXPECT_EQ(music.clip, GameSceneAudioSourceClips::PlayerHurryUpSound);
    EXPECT_FLOAT_EQ(music.volume, 0.25f);
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text,
              "Use map to find the \"Safe Zone\" to Save people..!!");
    EXPECT_EQ(engine().sequenceCount(), sequences + 3);
    // All three showings are noted before another frame runs, unlike the greeting, whose showings
    // are spread over time.
    EXPECT_EQ(shows.shownAt.size(), shown + 3);
    EXPECT_EQ(Obj("HUD/txtPeopleSaveCount").GetComponent<tv::Text>()->text, "1/1");

    // Lets the music get well past its beginning; otherwise a time near zero after the second call
    // would not prove a restart.
    StepSeconds(2);
    EXPECT_GT(music.time(), 1.5);
    const glm::vec3 before = zone.transform().position();
    const int sky = Player::SkyIndex;
    sequences = engine().sequenceCount();
    player().MissionAllocation();
    EXPECT_NE(zone.transform().position(), before);
    EXPECT_LT(music.time(), 0.1) << "the music starts again";
    EXPECT_EQ(engine().sequenceCount(), sequences + 3);
    EXPECT_EQ(Obj("HUD/txtPeopleSaveCount").GetComponent<tv::Text>()->text, "1/1");
    // The sky still moves on although no mission is left, and index 8 is followed by 0, hence the
    // remainder by nine.
    EXPECT_EQ(Player::SkyIndex, (sky + 1) % 9);
}

TEST_F(PlayerTest, TheSafeZoneStandsUprightWhereverThePlayerIs) {
    // A play area of one x: the clearance from the player moves the spot 30 and back again, so
    // the house lands in the same x as the player, as near as the draw of z makes it.
    for (const char* corner : {object::Cube1, object::Cube2, object::Cube3})
        SceneObject(names::Path({object::WorldPosition, corner}))["position"] = {5, 0, 7};
    // Only z is still drawn, between 7 and 9, while x stays at 5.
    SceneObject(names::Path({object::WorldPosition, object::Cube1}))["position"] = {5, 0, 9};
    Start(1);
    tv::Transform& house = Obj(object::SafeZoneGo).transform();
    // The player a few metres off, on the ground and up in a jump.
    for (const glm::vec3 at : {glm::vec3(5, 0, 2), glm::vec3(5, 3, 40), glm::vec3(-3, 0, 6)}) {
        Obj(object::Player).transform().SetPosition(at);
        player().MissionAllocation();
        // The house stands at 7.5 and these players are lower and at times only metres away, so
        // turning it straight at them would tip it over. An up vector with y near 1 shows that it
        // turned without tilting.
        EXPECT_NEAR(house.up().y, 1.0f, 1e-5f) << at.x << " " << at.y << " " << at.z;
        glm::vec3 toPlayer = at - house.position();
        toPlayer.y = 0;
        EXPECT_NEAR(glm::dot(house.forward(), glm::normalize(toPlayer)), 1.0f, 1e-4f);
    }
}

TEST_F(PlayerTest, OnceTheWalkInHasBegunOnlyTheCounterAndTheSkyChange) {
    Start(1);
    tv::Object& zone = Obj(object::SafeZoneGo);
    // Set after Start, because the set-up lowers this flag.
    SafeZoneTrigger::EntryStart = true;
    const std::size_t sequences = engine().sequenceCount();
    // Two calls, to show that a repeated one changes no more than the first: the count stays at
    // the total and the zone stays closed.
    for (const char* counter : {"1/1", "1/1"}) {
        const int sky = Player::SkyIndex;
        player().MissionAllocation();
        EXPECT_EQ(Obj("HUD/txtPeopleSaveCount").GetComponent<tv::Text>()->text, counter);
        EXPECT_EQ(Player::SkyIndex, (sky + 1) % 9);
        EXPECT_FALSE(zone.activeSelf());
        EXPECT_EQ(engine().sequenceCount(), sequences);
        EXPECT_FALSE(Obj("Audio/Music").GetComponent<tv::AudioSource>()->isPlaying());
    }
}

TEST_F(PlayerTest, TheGreetingShowsTheAlertBoxThreeTimesFiveSecondsApart) {
    Load(3);
    auto& shows = Obj("HUD/AlertGo").AddComponent<ShowProbe>();
    // Forgets showings noted while the probe was being attached, so that the first entry is the
    // greeting's own.
    shows.shownAt.clear();
    Step();
    tv::Text& text = *Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>();
    EXPECT_EQ(text.text, "Use map to find the \"helping\" people..!!");
    EXPECT_EQ(text.fontSize, 16);
    ASSERT_EQ(shows.shownAt.size(), 1u);
    auto& canvas = *Obj("Audio/Canvas").GetComponent<tv::AudioSource>();
    EXPECT_EQ(canvas.voiceClips(), std::vector<std::string>{GameSceneAudioSourceClips::PlayerMessageAlertSound->name()});

    // Long enough to pass the showings due at about 5 and 10 seconds after the first.
    StepSeconds(12);
    ASSERT_EQ(shows.shownAt.size(), 3u);
    // A showing can fall only on a frame, so the gap may differ from 5 seconds by up to one frame.
    EXPECT_NEAR(shows.shownAt[1] - shows.shownAt[0], 5.0, dt + 1e-9);
    EXPECT_NEAR(shows.shownAt[2] - shows.shownAt[1], 5.0, dt + 1e-9);
    EXPECT_TRUE(Obj("HUD/AlertGo").activeSelf()) << "the box stays shown";
    // The chime plays each time the canvas is quiet.
    EXPECT_EQ(Ok("get Audio/Canvas AudioSource.plays")["value"], 3);
}

TEST_F(PlayerTest, PickupsGoUnderToolPropertiesTheDrinkUprightTheRestOnTheirSide) {
    Start(3);
    tv::Transform& tools = Obj(tag::ToolProperties).transform();
    ASSERT_EQ(tools.childCount(), 4);
    // The order in which the set-up adds the pickups; the drink comes first, which the check on
    // index 0 below relies on.
    const char* order[] = {templates::Tonic, templates::PistolBullets, templates::ShotGunBullets,
                           templates::PowerAttack};
    for (int i = 0; i < 4; ++i) {
        tv::Transform& pickup = tools.GetChild(i);
        EXPECT_EQ(pickup.gameObject().name, order[i]);
        EXPECT_FLOAT_EQ(pickup.position().y, 4.0f);
        const glm::vec3 up = pickup.up();
        if (i == 0) {
            EXPECT_NEAR(up.y, 1.0f, 1e-5f);
        } else {
            // The pickup's own up axis must lie along the world's x axis. The absolute value
            // accepts a turn to either side.
            EXPECT_NEAR(std::abs(up.x), 1.0f, 1e-5f) << order[i] << " lies on its side";
        }
    }
}

TEST_F(PlayerTest, PeopleAllocationWithAnEmptyListIsAClearError) {
    Start(3);
    // Empties the list and its count together, as they are after the last character is drawn, but
    // without the refill that MissionAllocation would do.
    player().PeopleValue.clear();
    Player::max = 0;
    // Places a mission directly, past MissionAllocation. Its characters are drawn in the next
    // frame, so the error is expected only after the Step.
    tv::Instantiate(*tv::Templates::Find(templates::MissionPlace));
    Step();
    std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PeopleValue holds 0"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace tvtest
