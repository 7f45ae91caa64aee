/*
 * Acts on the game through text commands and reads its state straight from the live objects.
 * Clicks, keys, touches and frames pass through Send, which throws when a command is refused,
 * while Read, Position and Text look objects up and inspect their components. WalkTowards ties the
 * two together: called again and again, it turns the camera, sets the keys and runs some frames.
 * Between calls it keeps the held keys, the goal, the detour countdown and the planned path in
 * members, so one walk spans many calls.
 */
#include "app/BotBody.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/Automation.h"
#include "app/BotMap.h"
#include "hud/SceneNames.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/Fields.h"

namespace app {
namespace {

using nlohmann::json;
namespace object = names::object;

}  // namespace

glm::vec3 BotBody::PastBarrels(const glm::vec3& me, const glm::vec3& point) {
    // The burning ring round a whole barrel reaches about 1.3 m from its middle: a barrel near
    // the line ahead is passed on the side away from it, one nearer than that is stepped away from.
    const glm::vec2 from(me.x, me.z), to(point.x, point.z);
    const float length = glm::distance(from, to);
    // With no distance there is no direction to divide out, so the point stands.
    if (length < 0.01f) return point;
    const glm::vec2 ahead = (to - from) / length, left(-ahead.y, ahead.x);
    std::optional<glm::vec2> nearest;
    for (const glm::vec3& b : WholeBarrels()) {
        if (std::fabs(b.y - me.y) > 1.5f) continue;  // up on a roof or a rock
        const glm::vec2 at = glm::vec2(b.x, b.z) - from;
        const float along = glm::dot(at, ahead), aside = glm::dot(at, left);
        // Barrels slightly behind still count, as do those up to 1 m beyond the point, but none
        // over 4 m ahead.
        if (along < -0.3f || along > std::min(length + 1.0f, 4.0f) || std::fabs(aside) > 1.9f) continue;
        if (!nearest || glm::length(at) < glm::length(*nearest)) nearest = at;
    }
    if (!nearest) return point;
    if (glm::length(*nearest) < 1.4f) {
        const glm::vec2 away = from - glm::normalize(*nearest) * 3.0f;
        return {away.x, point.y, away.y};
    }
    // Walking along +z from (0, 0) with a barrel at (0.5, 3), left is -x and the barrel lies
    // right, so the aim becomes (-1.7, 3).
    const float side = glm::dot(*nearest, left) >= 0 ? -1.0f : 1.0f;
    const glm::vec2 by = from + *nearest + left * side * 2.2f;
    return {by.x, point.y, by.y};
}

json BotBody::Send(const std::string& line) {
    const json answer = json::parse(automation_.Execute(line));
    if (!answer.value("ok", false))
        throw BotError(line + ": " + answer.value("error", std::string("refused")));
    return answer;
}

std::string BotBody::Scene() {
    return Send("scene")["scene"].get<std::string>();
}

tv::Object* BotBody::Find(const std::string& path) {
    return Automation::ResolvePath(path);
}

std::vector<tv::Object*> BotBody::Tagged(const char* tag) {
    return tv::Object::FindGameObjectsWithTag(tag);
}

// `typeField` is "Component.field". A missing object or component gives null, which callers test
// for; an unknown field throws. "enabled" is answered by the component itself, before the field
// lookup.
json BotBody::Read(tv::Object* o, const std::string& typeField) {
    if (!o) return nullptr;
    const auto dot = typeField.find('.');
    const tv::Component* c = o->GetComponent(typeField.substr(0, dot));
    if (!c) return nullptr;
    const std::string field = typeField.substr(dot + 1);
    if (field == "enabled") return c->enabled();
    const tv::FieldInfo* f = c->type().FindField(field);
    if (!f) throw BotError("no field " + typeField);
    return f->get(*c, tv::NullRefContext());
}

glm::vec3 BotBody::Position(const tv::Object& o) {
    return o.transform().position();
}

std::optional<glm::vec3> BotBody::Position(const std::string& path) {
    if (tv::Object* o = Find(path)) return Position(*o);
    return std::nullopt;
}

bool BotBody::Shown(const std::string& path) {
    tv::Object* o = Find(path);
    return o && o->activeInHierarchy();
}

std::string BotBody::Text(const std::string& path) {
    const json t = Read(path, "Text.text");
    return t.is_string() ? t.get<std::string>() : std::string();
}

// Gives -1 unless the text is digits throughout, so "", "-5" and "3/10" all give -1.
int BotBody::Number(const std::string& path) {
    const std::string t = Text(path);
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoi(t);
}

json BotBody::Static(const std::string& name) {
    const tv::StaticInfo* s = tv::registry::FindStatic(name);
    if (!s) throw BotError("no static " + name);
    return s->get();
}

std::vector<glm::vec3> BotBody::WholeBarrels() {
    std::vector<glm::vec3> out;
    // A barrel lacking the script reads as null, which is not equal to false, so it is left out.
    for (tv::Object* o : Tagged(names::tag::Barrel))
        if (o->activeInHierarchy() && Read(o, "BarrelScript.Bullethit") == false) out.push_back(Position(*o));
    return out;
}

void BotBody::Frames(int n) {
    Send("frames " + std::to_string(n));
    seconds_ += n * dt_;
}

void BotBody::Click(const std::string& path) {
    Send("click " + json(path).dump());
}

// Sends just the changes: from "w" to "s" that is w up, then s down. An empty string releases what
// is held.
void BotBody::Hold(const std::string& keys) {
    for (char k : std::string("wasd")) {
        const bool down = keys.find(k) != std::string::npos;
        if (down == (held_.find(k) != std::string::npos)) continue;
        Send(std::string("key ") + k + (down ? " down" : " up"));
    }
    held_ = keys;
}

void BotBody::Look(const glm::vec3& point, std::optional<float> height) {
    const auto camera = Position(object::MainCamera);
    const auto pivot = Position(names::Path({object::Player, object::CameraTarget}));
    if (!camera || !pivot) return;
    const json yAngle = Read(object::MainCamera, "CameraScript.yAngle");
    // The fallback of 50 makes the pitch turn zero when no height is given.
    const aim::Turn turn =
        aim::TurnOnto(*camera, *pivot, point, height, yAngle.is_number() ? yAngle.get<float>() : 50);
    if (turn.Worth()) Drag(turn.yaw, turn.pitch);
}

// A frame follows each touch phase, so a yaw of 120 becomes drags of 90 and 30 and takes six
// frames, with the held keys still down.
void BotBody::Drag(float yaw, float pitch) {
    for (const std::string& touch : aim::DragTouches({yaw, pitch})) {
        Send(touch);
        Frames(1);
    }
}

// Makes one step of a walk and returns true, keys released, once the player is within `near`.
// False means call again, or that there is no player.
bool BotBody::WalkTowards(const glm::vec3& point, float near, std::optional<float> lookHeight) {
    const auto me = Position(object::Player);
    if (!me) return false;
    const float d = Flat(*me, point);
    if (d < near) {
        Hold("");
        detour_ = 0;
        return true;
    }
    // A new goal, or one come nearer than ever: the detours so far did their work.
    if (Flat(goal_, point) > 3) {
        // Another goal; one headed for a moment ago (before stepping off a barrel, say) is taken
        // up again with what its walk had learnt.
        goals_.push_back({goal_, best_, tries_, plan_});
        if (goals_.size() > 4) goals_.erase(goals_.begin());
        const auto again = std::find_if(goals_.begin(), goals_.end(), [&](const Goal& g) {
            return Flat(g.at, point) < 3 && g.at != goal_;
        });
        if (again != goals_.end()) {
            // The values are copied out before the erase, which invalidates `again`.
            std::tie(best_, tries_, plan_) = std::tie(again->best, again->tries, again->plan);
            goals_.erase(again);
        } else {
            best_ = d;
            tries_ = 0;
            plan_.clear();
        }
        goal_ = point;
        // A one-time request: the next change of goal starts from a map plan, even in place of a
        // resumed one.
        if (planNext_) {
            planNext_ = false;
            plan_ = PlanWalk(*this, *me, point);
        }
    }
    if (d < best_ - 2) {
        best_ = d;
        tries_ = 0;
    }
    best_ = std::min(best_, d);
    while (!plan_.empty() && Flat(*me, plan_.front()) < 1.0f) plan_.erase(plan_.begin());
    Look(PastBarrels(*me, plan_.empty() ? point : plan_.front()), lookHeight);
    std::string keys = "w";
    if (detour_ > 0) {
        // Round something in the way: back off, step aside (farther each try), then on again.
        --detour_;
        // Counted in calls: 8 on the first try, 24 from the fifth on.
        const int aside = 4 + 4 * std::min(tries_, 5);
        const char* side = (tries_ / 2) % 2 ? "d" : "a";  // each side twice: round a corner, not to and fro
        // On try 1 `detour_` starts at 20: 19 and 18 back off, 17 to 10 step aside, 9 to 0 walk
        // on.
        keys = detour_ >= aside + 10 ? "s" : detour_ >= 10 ? side : "w";
        stuck_ = 0;
    } else {
        // Two calls in a row with under 0.3 m gained count as stuck.
        stuck_ = Flat(last_, *me) < 0.3f ? stuck_ + 1 : 0;
        if (stuck_ >= 2) {
            ++tries_;
            // Met again and again: a way round on the map, after a step back.
            if (tries_ % 3 == 0) plan_ = PlanWalk(*this, *me, point);
            // With a plan, two calls of walking follow the step back; an empty plan falls back to
            // the full detour.
            detour_ = tries_ % 3 == 0 && !plan_.empty() ? 2 : 2 + (4 + 4 * std::min(tries_, 5)) + 10;
            keys = "s";
        }
    }
    Hold(keys);
    last_ = *me;
    Frames(10);
    return false;
}

}  // namespace app
