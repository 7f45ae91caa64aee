// The level set-up before the first frame, the missions, placement on the map and the alert box.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "ads/AdScript.h"
#include "frontend/LoadingScript.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "people/SafeZoneTrigger.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatching.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PickupGround.h"
#include "player/PlayArea.h"
#include "player/Player.h"

namespace {

// The order of the fields matters, since the table fills them by position: level 5 reads as 5
// missions, 5 barrels, 3 bush enemies and 6 dynamic enemies.
struct LevelRow {
    int missions, barrels, bushEnemies, dynamicEnemies;
};

// Levels 0 to 16; every level above 16 plays as 16.
constexpr LevelRow kLevels[] = {
    {1, 2, 0, 1},    {1, 4, 1, 4},    {2, 5, 1, 4},    {3, 5, 2, 4},    {4, 4, 2, 5},    {5, 5, 3, 6},
    {6, 7, 3, 7},    {7, 9, 3, 7},    {8, 10, 4, 7},   {9, 10, 4, 7},   {10, 12, 4, 7},  {11, 14, 5, 8},
    {12, 14, 5, 9},  {13, 14, 5, 10}, {14, 15, 5, 11}, {15, 18, 6, 12}, {16, 18, 6, 12},
};
// Taken from the table's size, 17 rows giving 16, so adding a row extends the levels without a
// change here.
constexpr int kLastLevel = static_cast<int>(std::size(kLevels)) - 1;
constexpr float kPickupDrop = 4;  // metres above the ground a pickup is placed at
constexpr float kSafeZoneHeight = 7.5f;  // the house's root; what stands on the ground hangs 7.5 m below

}  // namespace

// The order of the calls matters. TakeParts comes first for the components. LoctionAllocation
// places the player and lamp houses that missions and pickups must keep clear of. AnalizeLevel
// sets the counts that MissionAllocation and BarrelAllocation use, and PeopleList fills the list
// before the first mission.
void Player::Start() {
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    TakeParts();

    ASEmptySGBulletTime = 4;
    HitRatio = 7;
    BulletTime = 0;
    BulletExitDuration = 1;
    ASEmptyPistolBulletTime = 4;

    // Hidden before AnalizeLevel starts the alert sequence that turns the box on; done afterwards,
    // it could hide the first message.
    Need(AlertGo, "AlertGo").SetActive(false);

    // These two are static and would keep their values from the previous level. EntryStart must be
    // false before MissionAllocation, which raises the safe house only while nobody is entering
    // it.
    SafeZoneTrigger::EntryStart = false;
    SafeZoneTrigger::FallBack = false;
    PlayerFallBack = false;
    Winning = false;
    EntryStartExit = false;
    WinningExist = false;
    AutoShoot = false;
    GiftEnabled = false;

    Need(HandImage, "HandImage").SetEnabled(true);
    Need(PistolImage, "PistolImage").SetEnabled(false);
    Need(RifleImage, "RifleImage").SetEnabled(false);
    Need(PistolGO, "PistolGO").SetActive(false);
    Need(RifleGO, "RifleGO").SetActive(false);
    Need(TonicGO, "TonicGO").SetActive(false);
    Need(ShootButton, "ShootButton").SetActive(false);
    Need(ShootButtonLeft, "ShootButtonLeft").SetActive(false);
    Need(AimRound, "AimRound").SetActive(false);
    Need(CrossAim, "CrossAim").SetActive(false);
    Need(EnableAutoShoot, "EnableAutoShoot").SetActive(false);
    Need(DisableAutoShoot, "DisableAutoShoot").SetActive(true);
    Need(LeftPunchVfx, "LeftPunchVfx").Stop();
    Need(RightPunchVfx, "RightPunchVfx").Stop();

    LoctionAllocation();
    AnalizeLevel();
    PeopleList();
    MissionAllocation();
    BarrelAllocation();

    ToolAllocation(Tonic);
    ToolAllocation(PistolBullets);
    ToolAllocation(ShotGunBullets);
    ToolAllocation(PowerAttack);

    AutoShootYes();

    // Needs the LevelName set by AnalizeLevel, and so must stay after it.
    Need(SwitchHandImage, "SwitchHandImage").SetActive(LevelName <= 0);

    HitFallTime = 0;
    GiftTime = 0;
    HitFall = false;

    // Levels 0 and 1 never offer the gift at the start; the controller may offer it later.
    const bool offered = LoadingScript::Level > 1 && AdScript::Instance().GiftLoaded();
    Need(Giftbtn, "Giftbtn").SetActive(offered);
    Need(HandGo, "HandGo").SetActive(offered);
    GiftTime = 0;
    // An offer made here also stops OfferGift from making another in the first steps of the level.
    GiftEnabled = offered;
}

// The corner names choose the region: Cube1 to Cube3 bound the player, lamp houses, missions and
// safe house, while CubeTool1 to CubeTool3 bound barrels and pickups.
PlayArea Player::Area(const char* first, const char* second, const char* third) const {
    return PlayArea::FromCorners(Need(WorldPosition, "WorldPosition"), first, second, third);
}

// Used at the start and again by PlayerBack, so it must work on a map already in play. Spots are
// flat pairs: their y is the world's z.
void Player::LoctionAllocation() {
    const PlayArea area = Area(names::object::Cube1, names::object::Cube2, names::object::Cube3);
    const glm::vec2 spot = area.RandomSpot();
    transform().SetPosition({spot.x, 2, spot.y});
    // PlacedTime and Settling go together with the move: Playerfall uses them to ignore the ground
    // exits reported while the player drops from a height of 2. A placement without them could
    // start the lose sequence.
    PlacedTime = tv::Time::time;
    Settling = true;
    tv::Object& minimap = tv::Object::RequireWithTag(names::tag::MinimapCamera, *this);
    minimap.transform().SetPosition({spot.x, 50, spot.y});

    tv::Transform& lamps = Need(LampHouseParent, "LampHouseParent").transform();
    for (int i = 0; i < lamps.childCount(); ++i) {
        glm::vec2 p = area.RandomSpot();
        // Spacing is checked against the previous lamp house only, and only x is adjusted; the
        // first has no neighbour to compare with.
        if (i > 0) p.x = area.SpacedFrom(p, lamps.GetChild(i - 1).position());
        lamps.GetChild(i).SetPosition({p.x, 0, p.y});
    }
    // Brought back after a defeat, the lamp houses move while the pickups lie on the map.
    MovePickupsFromUnderLampHouses();
}

void Player::AnalizeLevel() {
    LevelName = LoadingScript::Level;
    // Not the sky the level opens with: the MissionAllocation call in Start moves on by one, so a
    // draw of 3 opens with sky 4.
    SkyIndex = tv::Random::Range(0, 8);
    UseSky();

    // A negative level leaves the counts as they were. Above the table the last row is used: level
    // 20 reads row 16.
    if (LevelName >= 0) {
        const LevelRow& row = kLevels[std::min(LevelName, kLastLevel)];
        bushEnemyCount = row.bushEnemies;
        DynamicEnemyCount = row.dynamicEnemies;
        BarrelCount = row.barrels;
        Missions = row.missions;
    }
    // Must be copied before MissionAllocation begins to count Missions down, or the counter would
    // show too small a total.
    TotalMissions = Missions;
    WritePeopleCounter();
    // Tells the next MissionAllocation that it opens the level, so that no rescue is counted for
    // it.
    StartNow = true;

    LoadAttackProperties();

    tv::Text& alert = Need(AlertText, "AlertText");
    alert.text = "Use map to find the \"helping\" people..!!";
    alert.fontSize = 16;
    StartSequence(WaitforAlertBox());
}

// Checks the index against the list really assigned, so a short list gives a readable error
// instead of a read past its end.
void Player::UseSky() {
    if (SkyIndex < 0 || SkyIndex >= static_cast<int>(SkyBoxMaterial.size())) {
        throw std::out_of_range("Player.SkyBoxMaterial has no sky at index " + std::to_string(SkyIndex) + " (it holds " +
                                std::to_string(SkyBoxMaterial.size()) + "; a level needs nine)");
    }
    tv::RenderSettings::skybox = SkyBoxMaterial[SkyIndex];
}

// Shows saved and total, such as 2/5, and must be called after either number changes.
void Player::WritePeopleCounter() {
    Need(txtPeopleSaveCount, "txtPeopleSaveCount").text = std::to_string(SavedPeople) + "/" + std::to_string(TotalMissions);
}

// Refills the list with 0 to 3; max is the number of entries and has to change with them.
void Player::PeopleList() {
    PeopleValue = std::vector<int>();
    PeopleValue.reserve(4);
    for (int i = 0; i < 4; ++i) PeopleValue.push_back(i);
    max = 4;
}

// Each call opens the next stage and, except at the level's start, counts a rescue. With 2
// missions and nobody saved: the first call leaves 1 mission and shows 0/2, the second leaves 0
// and shows 1/2, the third finds none, raises the safe house and shows 2/2.
void Player::MissionAllocation() {
    // A cleared mission's freed people have already moved to the released group.
    if (tv::Object* done = tv::Object::FindWithTag(names::tag::PlayerMission)) tv::Destroy(done);

    if (Missions > 0) {
        --Missions;
        if (PeopleValue.empty()) PeopleList();
        const PlayArea area = Area(names::object::Cube1, names::object::Cube2, names::object::Cube3);
        glm::vec2 p = area.RandomSpot();
        // Only x is shifted away from the player; z stays as drawn.
        p.x = area.ClearOfPlayer(p.x, transform().position().x);
        tv::Instantiate(Need(MissionPlace, "MissionPlace"), {p.x, 3, p.y}, glm::quat(1, 0, 0, 0));
    } else if (!SafeZoneTrigger::EntryStart) {
        const PlayArea area = Area(names::object::Cube1, names::object::Cube2, names::object::Cube3);
        glm::vec2 p = area.RandomSpot();
        p.x = area.ClearOfPlayer(p.x, transform().position().x);
        tv::Object& zone = Need(SafeZoneGo, "SafeZoneGo");
        zone.SetActive(true);
        // Position comes before LookAt, because the turn is worked out from where the house
        // stands.
        zone.transform().SetPosition({p.x, kSafeZoneHeight, p.y});
        // Turned toward the player about the vertical only: tilted toward a point above a player
        // close by, the house sank its gate into the ground, where no one could ever enter it.
        const glm::vec3 player = transform().position();
        zone.transform().LookAt({player.x, kSafeZoneHeight, player.z});
        tv::StaticBatching::Combine(zone);

        tv::AudioSource& music = Need(BackgroundAudio, "BackgroundAudio");
        music.clip = GameSceneAudioSourceClips::PlayerHurryUpSound;
        music.volume = 0.25f;
        music.loop = true;
        music.Play();

        Need(AlertText, "AlertText").text = "Use map to find the \"Safe Zone\" to Save people..!!";
        for (int i = 0; i < 3; ++i) StartSequence(WaitforAlertBox());
    }

    if (StartNow) {
        StartNow = false;
    } else {
        // The cap keeps the counter from passing the total when a further call comes after the
        // last mission.
        if (SavedPeople < TotalMissions) ++SavedPeople;
        WritePeopleCounter();
    }

    ++SkyIndex;
    // Wraps after index 8, which is why UseSky needs nine skies.
    if (SkyIndex >= 9) SkyIndex = 0;
    UseSky();
}

// Relies on the order of the children: those with an index below BarrelCount are placed and the
// rest hidden. With a count of 2, children 0 and 1 stay. A count above the number of children
// simply places them all.
void Player::BarrelAllocation() {
    const PlayArea area = Area(names::object::CubeTool1, names::object::CubeTool2, names::object::CubeTool3);
    tv::Transform& barrels = Need(BarrelHeadGo, "BarrelHeadGo").transform();
    for (int i = 0; i < barrels.childCount(); ++i) {
        tv::Transform& barrel = barrels.GetChild(i);
        // Barrels within the count are shown by the scene, not here.
        if (i > BarrelCount - 1) {
            barrel.gameObject().SetActive(false);
            continue;
        }
        glm::vec2 p = area.RandomSpot();
        // The previous child has already been moved in this loop, so the distance is taken from
        // its new place.
        if (i > 0) p.x = area.SpacedFrom(p, barrels.GetChild(i - 1).position());
        barrel.SetPosition({p.x, 0.5f, p.y});
    }
}

void Player::ToolAllocation(const tv::Handle<tv::Object>& Prefarb) {
    const PlayArea area = Area(names::object::CubeTool1, names::object::CubeTool2, names::object::CubeTool3);
    glm::vec2 p = area.RandomSpot();
    p.x = area.ClearOfPlayer(p.x, transform().position().x);
    // Comes last so that the final spot is the one tested against the blockers; shifting x
    // afterwards could put the pickup back under a house.
    p = pickupground::NearestOpen(p, PickupBlockers());
    const tv::Object& pickup = tv::Need(Prefarb, "the pickup template of Player.ToolAllocation");
    // Everything but the drink lies on its side.
    const glm::quat rotation =
        pickup.name == names::templates::Tonic ? glm::quat(1, 0, 0, 0) : tv::math::Euler(0, 0, -90);
    tv::Object& copy = tv::Instantiate(pickup, {p.x, kPickupDrop, p.y}, rotation);
    // The common parent is how MovePickupsFromUnderLampHouses later finds this copy.
    copy.transform().SetParent(&tv::Object::RequireWithTag(names::tag::ToolProperties, *this).transform(),
                               true);
}

// The hidden ones too: the safe house hides those before its gate only while it stands there.
std::vector<Footprint> Player::LampHouseFootprints() const {
    std::vector<Footprint> houses;
    for (const tv::Transform* lamp : Need(LampHouseParent, "LampHouseParent").transform().children())
        pickupground::AddEach(lamp->gameObject(), houses, true);
    return houses;
}

// Gathers all that may cover a pickup: lamp houses, tagged obstacles, and the safe house while it
// is active. The list is built anew at each call because these move during a level.
std::vector<Footprint> Player::PickupBlockers() const {
    std::vector<Footprint> blockers = LampHouseFootprints();
    for (const tv::Object* o : tv::Object::FindGameObjectsWithTag(names::tag::Obstacles))
        pickupground::AddEach(*o, blockers);
    // The house as a whole: a pickup between its walls is as far out of reach as one on them.
    if (const tv::Object* house = SafeZoneGo.get(); house && house->activeInHierarchy())
        pickupground::AddEnclosing(*house, blockers);
    return blockers;
}

void Player::MovePickupsFromUnderLampHouses() {
    const tv::Object* pickups = tv::Object::FindWithTag(names::tag::ToolProperties);
    // Nothing to rescue, as when no pickup has been placed yet; this also saves gathering the
    // footprints.
    if (!pickups || pickups->transform().childCount() == 0) return;
    // Two lists on purpose: only the lamp houses have just moved, so they alone decide whether a
    // pickup must go, but its new spot has to avoid every blocker.
    const std::vector<Footprint> houses = LampHouseFootprints();
    const std::vector<Footprint> blockers = PickupBlockers();
    for (tv::Transform* pickup : pickups->transform().children()) {
        const glm::vec3 at = pickup->position();
        if (pickupground::Open({at.x, at.z}, houses)) continue;
        const glm::vec2 p = pickupground::NearestOpen({at.x, at.z}, blockers);
        // Lifted to the drop height again, since the new spot is treated like a fresh placement.
        pickup->SetPosition({p.x, kPickupDrop, p.y});
    }
}

// Switching off first makes a real change of state even when the box is already showing; switching
// on alone would then do nothing.
void Player::ShowAlertBox() {
    tv::Object& box = Need(AlertGo, "AlertGo");
    box.SetActive(false);
    box.SetActive(true);
}

// Shows the box at 0, 5 and 10 s. The message is not passed in, so a change of AlertText during
// the sequence appears in the remaining showings.
tv::Sequence Player::WaitforAlertBox() {
    auto chime = [this] {
        tv::AudioSource& audio = Need(CanvasAudio, "CanvasAudio");
        // Skipped while the canvas source is playing, so overlapping sequences do not pile up the
        // chime.
        if (!audio.isPlaying()) audio.PlayOneShot(GameSceneAudioSourceClips::PlayerMessageAlertSound);
    };
    ShowAlertBox();
    chime();
    co_await tv::Wait(5);
    chime();
    ShowAlertBox();
    co_await tv::Wait(5);
    chime();
    ShowAlertBox();
}
