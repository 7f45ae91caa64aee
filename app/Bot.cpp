#include "app/Bot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/BotBody.h"
#include "app/BotMap.h"
#include "hud/SceneNames.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace app {
namespace {

using nlohmann::json;
namespace object = names::object;
namespace tag = names::tag;
namespace hud = names::hud;

// Lines of what the bot saw kept for the log when it dies or gives up; TARNVALE_BOT_TRACE keeps them all.
const std::size_t kTrace = std::getenv("TARNVALE_BOT_TRACE") ? 1000000 : 25;

struct LevelReport {
    int level = 0;
    bool won = false;
    double gameSeconds = 0;
    int livesUsed = 0;
    int kills = 0;
    int shots = 0;
    int videoRevivals = 0;  ///< brought back by the lose panel's video, with no life left
    std::string reason;     ///< why the bot gave up; empty when won
};

struct Zombie {
    glm::vec3 position;
    bool awake;  ///< not a screaming guard
};

class LevelPlayer {
  public:
    LevelPlayer(BotBody& body, int level) : b_(body) { report_.level = level; }

    /// From wherever the game stands (menu, loading screen, the scene between levels) into the
    /// play scene; false when it never comes.
    bool Arrive();
    LevelReport Play();

  private:
    void Tick();
    bool Panels();
    void CountShots();
    /// A gun with bullets in hand, the pistol first; the hand when both are empty.
    void ChooseWeapon();
    /// A whole barrel with zombies crowding round it, far enough off to burst it without harm.
    std::optional<glm::vec3> BarrelByACrowd(const std::vector<Zombie>& living);
    std::vector<Zombie> Living();
    const Zombie* Nearest(const std::vector<Zombie>& zombies, bool awakeOnly);
    bool SeesAZombie();
    std::optional<glm::vec3> NearestTagged(std::initializer_list<const char*> tags, float within);
    void Fight(const std::vector<Zombie>& living, std::optional<glm::vec3> mission);
    void Lead(const std::vector<Zombie>& living);
    void Wait(int frames) {
        b_.Hold("");
        b_.Frames(frames);
    }

    BotBody& b_;
    LevelReport report_;
    bool done_ = false;
    double start_ = 0;
    int killsAtStart_ = 0;
    int pistol_ = -1, shotgun_ = -1;  ///< the counters as last read
    float lastHealth_ = 0, fullHealth_ = 0;
    bool atFront_ = false;  ///< standing before the safe house, waiting for the people
    bool chasing_ = false;  ///< after the spawned zombies that frighten the people
    bool doorway_ = false;  ///< on the way to the safe house's doorway, for one shut in there
    std::string counter_;
    std::vector<glm::vec3> barrelTries_;  ///< barrels aimed at, once for each try
    int videos_ = 0;                      ///< the lose panel's video asked for, for want of a life
    bool revivalPending_ = false;         ///< the video was asked for and the player not yet back
    double videoAt_ = -1e9;               ///< when it was last asked for, game seconds
    bool giftWatched_ = false;            ///< the gift panel's video was played since it opened
    std::vector<glm::vec3> unreachable_;  ///< pickups the walks never came nearer to
    std::deque<std::string> trace_;       ///< what the bot saw lately, logged when it dies
    // Progress: where the player stood and what was done, every 30 s of game time.
    std::deque<std::tuple<double, glm::vec3, int, std::string>> marks_;
};

bool LevelPlayer::Arrive() {
    for (int t = 0; t < 4000; ++t) {
        const std::string scene = b_.Scene();
        if (scene == names::GameScene) return true;
        if (scene == names::MainScene && b_.Shown("Canvas/PlayButton")) {
            b_.Click("Canvas/PlayButton");
        } else if (scene == names::NextLevel && b_.Shown("Canvas/ButtonSaveNow")) {
            if (b_.Shown("Canvas/RatePanel")) b_.Click("Canvas/RatePanel/Window/LaterButton");
            b_.Click("Canvas/ButtonSaveNow");
        }
        b_.Frames(scene == "Loading" ? 60 : 5);
    }
    return false;
}

LevelReport LevelPlayer::Play() {
    start_ = b_.gameSeconds();
    killsAtStart_ = b_.Static("Player.KilledEnemy").get<int>();
    b_.Frames(2);
    fullHealth_ = lastHealth_ = b_.Read(object::Player, "HealthScript.Hitpoint").get<float>();
    const json total = b_.Read(object::Player, "Player.TotalMissions");
    const double limit = 300 + 240 * (total.is_number() ? total.get<int>() : 1);
    while (!done_) {
        if (b_.gameSeconds() - start_ > limit) {
            report_.reason = "time out";
            break;
        }
        if (b_.Scene() != names::GameScene) {
            report_.reason = "left the play scene";
            break;
        }
        Tick();
    }
    b_.Hold("");
    report_.gameSeconds = b_.gameSeconds() - start_;
    report_.kills = b_.Static("Player.KilledEnemy").get<int>() - killsAtStart_;
    return report_;
}

// The panels that stop the game; true when one was dealt with (or the level ended on one).
bool LevelPlayer::Panels() {
    if (revivalPending_ && !b_.Shown(hud::LosePanel)) {
        revivalPending_ = false;
        ++report_.videoRevivals;
    }
    if (b_.Shown(hud::WinningPanel)) {
        if (b_.Shown(hud::NextBtn)) {
            b_.Click(hud::NextBtn);
            b_.Frames(2);
            report_.won = b_.Scene() == names::NextLevel &&
                          b_.Static("LoadingScript.Level").get<int>() == report_.level + 1;
            if (!report_.won) report_.reason = "NEXT did not lead on";
            done_ = true;
        } else {
            Wait(30);
        }
        return true;
    }
    if (b_.Shown(hud::LosePanel)) {
        if (!trace_.empty()) {
            std::string seen;
            for (const std::string& t : trace_) seen += "\n  " + t;
            tv::Log::Info("[bot] level " + std::to_string(report_.level) + ": died; lately:" + seen);
            trace_.clear();
        }
        if (b_.Shown(hud::UseLifeButton)) {
            b_.Click(hud::UseLifeButton);
            ++report_.livesUsed;
            b_.Frames(2);
            pistol_ = shotgun_ = -1;
        } else if (b_.Shown(hud::LoseVideoButton) && videos_ < 6) {
            // No life left: the video brings the player back as a life would. It plays a while;
            // one that failed says so in the error panel, and is asked for again.
            if (b_.gameSeconds() - videoAt_ < 30 && !b_.Shown(hud::ErrorMessagePanel)) {
                Wait(10);
                return true;
            }
            if (b_.Shown(hud::ErrorCloseButton)) b_.Click(hud::ErrorCloseButton);
            b_.Click(hud::LoseVideoButton);
            ++videos_;
            revivalPending_ = true;
            videoAt_ = b_.gameSeconds();
            b_.Frames(2);
            pistol_ = shotgun_ = -1;
        } else {
            report_.reason = "out of lives";
            done_ = true;
        }
        return true;
    }
    // The gift's panel: its video once (bullets), then closed.
    if (b_.Shown(hud::GiftVideoPanel) && !giftWatched_ && b_.Shown(hud::GetGiftButton)) {
        b_.Click(hud::GetGiftButton);
        giftWatched_ = true;
        b_.Frames(2);
        return true;
    }
    if (!b_.Shown(hud::GiftVideoPanel)) giftWatched_ = false;
    for (const auto& [panel, button] : {std::pair{hud::PausePanel, hud::ResumeButton},
                                        {hud::GiftVideoPanel, hud::GiftCloseButton},
                                        {hud::GiftCongratsPanel, hud::GiftCongratsOkButton},
                                        {hud::ErrorMessagePanel, hud::ErrorCloseButton},
                                        {hud::PeopleCountPanel, hud::PeopleCountOkButton},
                                        {hud::AutoShootPanel, hud::AutoShootYesButton}}) {
        if (b_.Shown(panel) && b_.Shown(button)) {
            b_.Click(button);
            b_.Frames(2);
            return true;
        }
    }
    return false;
}

void LevelPlayer::CountShots() {
    const int p = b_.Number(hud::txtPistolBullets), s = b_.Number(hud::txtShotGunBullets);
    if (pistol_ >= 0 && p >= 0 && p < pistol_) report_.shots += pistol_ - p;
    if (shotgun_ >= 0 && s >= 0 && s < shotgun_) report_.shots += shotgun_ - s;
    pistol_ = p;
    shotgun_ = s;
}

// The weapon button goes hand, pistol, shotgun, hand: a gun with bullets in hand, the pistol first.
void LevelPlayer::ChooseWeapon() {
    if (!b_.Shown(hud::WeaponButton)) return;
    auto enabled = [&](const char* image) { return b_.Read(image, "Image.enabled") == true; };
    const int want = pistol_ > 0 ? 2 : shotgun_ > 0 ? 3 : 1;
    for (int i = 0; i < 3; ++i) {
        const int now = enabled(hud::PistolImage) ? 2 : enabled(hud::RifleImage) ? 3 : 1;
        if (now == want) return;
        b_.Click(hud::WeaponButton);
        b_.Frames(1);
    }
}

std::vector<Zombie> LevelPlayer::Living() {
    std::vector<Zombie> out;
    for (tv::Object* o : b_.Tagged(tag::Enemy)) {
        const json health = b_.Read(o, "Target.Health");
        if (!health.is_number() || health.get<int>() <= 0) continue;
        out.push_back({BotBody::Position(*o), b_.Read(o, "Enemy.IsScream") != true});
    }
    return out;
}

const Zombie* LevelPlayer::Nearest(const std::vector<Zombie>& zombies, bool awakeOnly) {
    const glm::vec3 me = *b_.Position(object::Player);
    const Zombie* near = nullptr;
    for (const Zombie& z : zombies)
        if ((z.awake || !awakeOnly) && (!near || Flat(z.position, me) < Flat(near->position, me))) near = &z;
    return near;
}

std::optional<glm::vec3> LevelPlayer::BarrelByACrowd(const std::vector<Zombie>& living) {
    const glm::vec3 me = *b_.Position(object::Player);
    std::optional<glm::vec3> best;
    int most = 0;
    for (const glm::vec3& barrel : b_.WholeBarrels()) {
        const float d = Flat(barrel, me);
        // Out of the blast's hurting rings (6 m), within the pistol's reach.
        if (d < 7.5f || d > 9.5f || std::fabs(barrel.y - me.y) > 1.5f) continue;
        // One the aim never met (a wall or a rock between) is left alone.
        if (std::count_if(barrelTries_.begin(), barrelTries_.end(),
                          [&](const glm::vec3& t) { return Flat(t, barrel) < 0.5f; }) >= 6)
            continue;
        int near = 0;
        for (const Zombie& z : living) near += z.awake && Flat(z.position, barrel) < 4.5f;
        if (near >= 2 && near > most) {
            most = near;
            best = barrel;
        }
    }
    return best;
}

// What auto-shoot's aim ray meets now: a zombie within 10 m.
bool LevelPlayer::SeesAZombie() {
    const json hit = b_.Read(object::Player, "Player.hitting");
    if (!hit.is_object()) return false;
    const std::string o = hit["object"].get<std::string>();
    return hit["distance"].get<float>() < 10 &&
           (o.rfind(std::string(tag::DynamicZombies) + "/", 0) == 0 ||
            o.find(std::string("/") + object::StaticZombies + "/") != std::string::npos);
}

std::optional<glm::vec3> LevelPlayer::NearestTagged(std::initializer_list<const char*> tags, float within) {
    const glm::vec3 me = *b_.Position(object::Player);
    std::optional<glm::vec3> best;
    for (const char* t : tags)
        for (tv::Object* o : b_.Tagged(t)) {
            const glm::vec3 p = BotBody::Position(*o);
            // One lying on a roof or a rock is out of reach; so is one the walks never got nearer.
            if (p.y - me.y > 1.5f) continue;
            if (std::any_of(unreachable_.begin(), unreachable_.end(),
                            [&](const glm::vec3& u) { return Flat(u, p) < 1; }))
                continue;
            if (Flat(p, me) < within && (!best || Flat(p, me) < Flat(*best, me))) best = p;
        }
    return best;
}

void LevelPlayer::Tick() {
    if (Panels()) return;
    if (b_.Read(object::Player, "Player.Dead") == true || !b_.Shown(hud::Joystick)) {
        const auto at = b_.Position(object::Player);
        char line[160];
        std::snprintf(line, sizeof line, "t %.1f waiting at %.1f %.1f %.1f dead %d fall %d health %.0f",
                      b_.gameSeconds() - start_, at->x, at->y, at->z,
                      b_.Read(object::Player, "Player.Dead") == true,
                      b_.Read(object::Player, "Player.fall") == true,
                      b_.Read(object::Player, "HealthScript.Hitpoint").get<float>());
        trace_.push_back(line);
        if (trace_.size() > kTrace) trace_.pop_front();
        Wait(10);  // falling, the lose panel on its way, or the walk into the safe house
        return;
    }
    CountShots();

    // Progress: a player that stays on one spot and gets nothing done for two minutes is stuck.
    const glm::vec3 me = *b_.Position(object::Player);
    const int kills = b_.Static("Player.KilledEnemy").get<int>();
    const std::string counter = b_.Text(hud::txtPeopleSaveCount);
    if (marks_.empty() || b_.gameSeconds() - std::get<0>(marks_.back()) > 30)
        marks_.emplace_back(b_.gameSeconds(), me, kills, counter);
    while (marks_.size() > 5) marks_.pop_front();
    if (marks_.size() == 5) {
        bool moved = false;
        for (const auto& m : marks_) moved = moved || Flat(std::get<1>(m), me) > 5;
        const auto& [t0, p0, k0, c0] = marks_.front();
        if (!moved && k0 == kills && c0 == counter && !atFront_) {
            report_.reason = "stuck";
            done_ = true;
            std::string seen;
            for (const std::string& t : trace_) seen += "\n  " + t;
            tv::Log::Info("[bot] level " + std::to_string(report_.level) + ": stuck; lately:" + seen);
            return;
        }
    }

    const std::vector<Zombie> living = Living();
    if (b_.Shown(object::SafeZoneGo)) {
        Lead(living);
        return;
    }
    std::optional<glm::vec3> mission = NearestTagged({tag::MissionEnemyTrigger}, 1e9f);
    Fight(living, mission);
}

void LevelPlayer::Fight(const std::vector<Zombie>& living, std::optional<glm::vec3> mission) {
    const glm::vec3 me = *b_.Position(object::Player);
    const float health = b_.Read(object::Player, "HealthScript.Hitpoint").get<float>();
    const Zombie* near = Nearest(living, true);
    const float nearest = near ? Flat(near->position, me) : 1e9f;
    const bool armed = pistol_ > 0 || shotgun_ > 0;
    char line[260];
    const glm::vec3 zp = near ? near->position : glm::vec3(0);
    std::snprintf(line, sizeof line,
                  "t %.1f at %.1f %.2f %.1f health %.0f bullets %d/%d zombies %zu nearest %.1f (%.1f %.1f "
                  "%.1f) sees %d "
                  "fall %d",
                  b_.gameSeconds() - start_, me.x, me.y, me.z, health, pistol_, shotgun_, living.size(),
                  nearest, zp.x, zp.y, zp.z, SeesAZombie() ? 1 : 0,
                  b_.Read(object::Player, "Player.fall") == true ? 1 : 0);
    trace_.push_back(line);
    if (trace_.size() > kTrace) trace_.pop_front();
    for (tv::Object* o : b_.Tagged(tag::Tonic)) {
        const glm::vec3 p = BotBody::Position(*o);
        char t[80];
        std::snprintf(t, sizeof t, " tonic %.1f %.1f %.1f", p.x, p.y, p.z);
        trace_.back() += t;
    }

    const int punches = b_.Number(hud::txtPunchCount);
    const int stock = std::max(0, pistol_) + std::max(0, shotgun_);
    int close = 0, crowd = 0;  // awake zombies at arm's length, and near enough to close in soon
    for (const Zombie& z : living) {
        close += z.awake && Flat(z.position, me) < 2.4f;
        crowd += z.awake && Flat(z.position, me) < 6;
    }
    auto walk = [&](const glm::vec3& to, const char* why, std::optional<float> look = std::nullopt) {
        char m[80];
        std::snprintf(m, sizeof m, " %s %.1f %.1f %.1f", why, to.x, to.y, to.z);
        trace_.back() += m;
        b_.WalkTowards(to, 0, look);
        if (std::string(why) == "to pickup" && b_.detours() > 8) unreachable_.push_back(to);
        lastHealth_ = health;
    };

    ChooseWeapon();
    // A crowd round a barrel: a shot into it throws them all.
    if (pistol_ > 0 && nearest > 4) {
        if (auto barrel = BarrelByACrowd(living)) {
            trace_.back() += " barrel";
            barrelTries_.push_back(*barrel);
            b_.Look(*barrel, 0.0f);
            Wait(4);
            return;
        }
    }
    // A whole barrel burns whoever stands against it.
    for (const glm::vec3& barrel : b_.WholeBarrels())
        if (Flat(barrel, me) < 1.5f && std::fabs(barrel.y - me.y) < 1.5f) {
            const glm::vec3 away(me.x - barrel.x + 0.01f, 0, me.z - barrel.z);
            walk(me + glm::normalize(away) * 3.0f, "off a barrel");
            // The straight way on may lead back against it: the next walk goes round.
            b_.PlanNextGoal();
            return;
        }

    // Low on bullets, and the gift on offer: its video brings more.
    if (pistol_ >= 0 && shotgun_ >= 0 && (pistol_ < 4 || shotgun_ < 3) && b_.Shown(hud::Giftbtn) &&
        nearest > 4) {
        trace_.back() += " gift";
        b_.Click(hud::Giftbtn);
        Wait(2);
        return;
    }
    // A power punch when zombies crowd in (the punching player takes no harm), or when the guns are empty.
    if (near && nearest < 2.2f && punches > 0 && b_.Shown(hud::PunchButton) && (!armed || close >= 2)) {
        // The punch goes where the player faces: a step toward the zombie turns it round.
        b_.Look(near->position, 0.9f);
        b_.Hold("w");
        b_.Frames(2);
        b_.Hold("");
        b_.Click(hud::PunchButton);
        trace_.back() += " punch";
        Wait(20);
        lastHealth_ = health;
        return;
    }
    // Out of bullets: away to the nearest box of them, keeping ahead of the zombies.
    if (!armed) {
        if (auto box = NearestTagged({tag::PistolBullet, tag::ShotGunBullet}, 1e9f))
            return walk(*box, "to pickup");
        if (near && nearest < 6 && punches <= 0) {
            // Nothing to fight with: keep away from them.
            return walk(me + glm::normalize(me - near->position + glm::vec3(0.01f, 0, 0)) * 10.0f, "away");
        }
    }
    // Drinks and bullets on the way: the nearer the zombies, the nearer the pickup must lie.
    if (nearest > 8) {
        std::optional<glm::vec3> pickup;
        if (health < fullHealth_ * 0.5f) pickup = NearestTagged({tag::Tonic}, nearest > 12 ? 80 : 25);
        if (!pickup && stock < 8) pickup = NearestTagged({tag::PistolBullet, tag::ShotGunBullet}, 1e9f);
        if (!pickup && stock < 40) pickup = NearestTagged({tag::PistolBullet, tag::ShotGunBullet}, 25);
        if (!pickup && punches >= 0 && punches < 6) pickup = NearestTagged({tag::PowerAttack}, 20);
        if (pickup) return walk(*pickup, "to pickup");
    }
    if (nearest > 12 && mission) {
        walk(*mission, "to mission");  // on the way to the mission's trigger
        return;
    } else if (armed && SeesAZombie()) {
        // Auto-shoot fires along this line: hold it, backing off while they close in.
        b_.Hold(nearest < 3 || (crowd >= 3 && nearest < 5) ? "s" : "");
        b_.Frames(6);
    } else if (health < lastHealth_ && nearest > 2.5f && nearest < 6) {
        // Hurt by one out of sight: look round for it.
        b_.Drag(60, 0);
        Wait(6);
    } else if (!living.empty()) {
        const Zombie* target = near ? near : Nearest(living, false);
        const float d = Flat(target->position, me);
        tv::Object* house = b_.Shown(object::SafeZoneGo) ? b_.Find(object::SafeZoneGo) : nullptr;
        const std::optional<glm::vec3> doorway =
            house ? TowardsTheDoorway(BotBody::Position(*house), house->transform().rotation(), me,
                                      target->position)
                  : std::nullopt;
        if (doorway && target->awake) {
            // Shut in the safe house: it comes out once the player stands in the doorway.
            if (!doorway_)
                tv::Log::Info("[bot] level " + std::to_string(report_.level) +
                              ": a zombie shut in the safe house; to its doorway");
            doorway_ = true;
            walk(*doorway, "to the doorway");
            return;
        }
        doorway_ = false;
        if (d < 2.5f && target->awake && armed) {
            b_.Look(target->position, 0.9f);
            b_.Hold("s");
            b_.Frames(6);
        } else if (d > 1.2f) {
            // Closer, until the aim meets it: round whatever stands between.
            walk(target->position, "to zombie", 0.9f);
            return;
        } else {
            b_.Look(target->position, 0.9f);
            Wait(6);
        }
    } else {
        Wait(6);
    }
    lastHealth_ = health;
}

// The people follow; the gate lets the player in once the first of them is calm.
void LevelPlayer::Lead(const std::vector<Zombie>& living) {
    const glm::vec3 me = *b_.Position(object::Player);
    const Zombie* near = Nearest(living, true);
    if (near && Flat(near->position, me) < 15) {
        atFront_ = false;
        Fight(living, std::nullopt);
        return;
    }
    // The people stay frightened while any spawned zombie lives, however far: after it, then to the
    // gate again (the safe house moves when the last one dies).
    tv::Object* released = b_.Find(tag::ReleasedPeople);
    tv::Object* first = released && released->transform().childCount() > 0
                            ? &released->transform().GetChild(0).gameObject()
                            : nullptr;
    const bool frightened = first && b_.Read(first, "People.Terrified") == true;
    if (frightened) {
        std::vector<Zombie> spawned;
        for (tv::Object* group : b_.Tagged(tag::DynamicZombies))
            for (tv::Transform* z : group->transform().children()) {
                const json health = b_.Read(&z->gameObject(), "Target.Health");
                if (health.is_number() && health.get<int>() > 0) spawned.push_back({z->position(), true});
            }
        if (!spawned.empty()) {
            if (atFront_ || !chasing_)
                tv::Log::Info("[bot] level " + std::to_string(report_.level) +
                              ": the people are frightened; after " + std::to_string(spawned.size()) +
                              " spawned zombies");
            chasing_ = true;
            atFront_ = false;
            Fight(spawned, std::nullopt);
            return;
        }
    }
    chasing_ = false;
    const auto gate = b_.Position(names::Path({object::SafeZoneGo, object::EntryTrigger21}));
    const auto door = b_.Position(names::Path({object::SafeZoneGo, object::EntryTrigger3}));
    if (!gate || !door) {
        Wait(10);
        return;
    }
    // Before the gate, on a spot no lamp house stands on (they are placed without regard to it).
    glm::vec3 front = *gate + (*gate - *door) * 1.5f;
    const glm::vec3 out = *gate - *door, side(out.z, 0, -out.x);
    for (const glm::vec3& spot :
         {*gate + out * 1.5f, *gate + out * 0.8f, *gate + out * 0.8f + side * 0.8f,
          *gate + out * 0.8f - side * 0.8f, *gate + side * 1.0f, *gate - side * 1.0f}) {
        bool clear = true;
        if (tv::Object* houses = b_.Find(object::LampHouseParent))
            for (tv::Transform* h : houses->transform().children())
                clear = clear && !(h->gameObject().activeInHierarchy() && Flat(h->position(), spot) < 3.5f);
        if (clear) {
            front = spot;
            break;
        }
    }
    if (Flat(me, front) > 6) atFront_ = false;
    char line[160];
    std::snprintf(
        line, sizeof line, "t %.1f at %.1f %.2f %.1f leading to %.1f %.1f (gate %.1f %.1f) at the front %d",
        b_.gameSeconds() - start_, me.x, me.y, me.z, front.x, front.z, gate->x, gate->z, atFront_ ? 1 : 0);
    trace_.push_back(line);
    if (trace_.size() > kTrace) trace_.pop_front();
    if (!atFront_) {
        atFront_ = b_.WalkTowards(front, 1.5f);
        return;
    }
    if (first && (Flat(BotBody::Position(*first), me) > 3 || frightened)) {
        Wait(10);
        return;
    }
    b_.WalkTowards(*gate, 0);
}

nlohmann::ordered_json Line(const LevelReport& r) {
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["won"] = r.won;
    j["gameSeconds"] = std::round(r.gameSeconds * 10) / 10;
    j["livesUsed"] = r.livesUsed;
    j["kills"] = r.kills;
    j["shots"] = r.shots;
    j["videoRevivals"] = r.videoRevivals;
    j["reason"] = r.won ? json(nullptr) : json(r.reason);
    return j;
}

}  // namespace

int RunBot(const Options& options, Automation& automation, AutomationHost& host) {
    BotBody body(automation, host.frameDt());
    const auto wallStart = std::chrono::steady_clock::now();
    int won = 0, played = 0;
    for (int level = options.botFirst; level <= options.botLast; ++level) {
        LevelPlayer player(body, level);
        LevelReport report;
        report.level = level;
        try {
            if (!player.Arrive()) {
                report.reason = "stuck";
            } else {
                report = player.Play();
            }
        } catch (const std::exception& e) {
            tv::Log::Error(std::string("bot: ") + e.what());
            report.reason = "stuck";
        }
        ++played;
        const std::string line = Line(report).dump();
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (!report.won) break;
        ++won;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::ordered_json summary;
    summary["summary"] = true;
    summary["levels"] = played;
    summary["won"] = won;
    summary["gameSeconds"] = std::round(body.gameSeconds() * 10) / 10;
    summary["wallSeconds"] = std::round(wall * 100) / 100;
    summary["speed"] = wall > 0 ? std::round(body.gameSeconds() / wall) : 0;
    std::printf("%s\n", summary.dump().c_str());
    std::fflush(stdout);
    return won == options.botLast - options.botFirst + 1 ? 0 : 1;
}

}  // namespace app
