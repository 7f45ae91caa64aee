/*
 * Collects touch and key events as they arrive and turns them into one steady picture of the input
 * per frame. The queue functions append to a shared state object, BeginFrame drains that queue
 * into the touches, the key states and the smoothed axes, and the getters read the result. A
 * queued event is therefore invisible to the getters until the next BeginFrame. No locks are
 * taken, so queueing, frame start and reading belong on one thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Time.h"

namespace tv {
namespace {

constexpr const char* kKeys[] = {"up", "down", "left", "right", "w", "a", "s", "d", "space", "escape"};
constexpr float kAxisSensitivity = 3.0f;  // units per second towards the target
constexpr float kAxisGravity = 3.0f;      // units per second back to rest

// Keys enter the list with their first event, so null means "not touched yet" and the getters read
// it as not pressed. The pointer aims into a vector and goes stale when a new key is appended.
Input::KeyState* FindKey(Input::Data& d, std::string_view key) {
    for (auto& [name, state] : d.keys) {
        if (name == key) return &state;
    }
    return nullptr;
}

// Moves the axis by at most 3 * dt and lands exactly on the target instead of overshooting. With
// dt 0.1 the step is 0.3: 0.9 towards 1 gives 1, while 0.5 towards -1 restarts from 0 and gives
// -0.3.
float Smooth(float current, float target, float dt) {
    if (target == 0.0f) {
        float step = kAxisGravity * dt;
        if (std::abs(current) <= step) return 0.0f;
        return current - (current > 0 ? step : -step);
    }
    // Reversing snaps through zero first, as conventional input managers do.
    if (current * target < 0) current = 0;
    float step = kAxisSensitivity * dt;
    if (std::abs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

}  // namespace

Input::Data& Input::State() {
    static Data d;
    return d;
}

// Drops events still waiting in the queue too, and forgets held keys, so a key that is physically
// down reads as up until its next down event.
void Input::Reset() { State() = Data(); }

bool Input::IsKnownKey(std::string_view key) {
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

TouchPhase Input::ParsePhase(std::string_view t, bool* ok) {
    *ok = true;
    if (t == "began") return TouchPhase::Began;
    if (t == "moved") return TouchPhase::Moved;
    if (t == "stationary") return TouchPhase::Stationary;
    if (t == "ended") return TouchPhase::Ended;
    if (t == "canceled") return TouchPhase::Canceled;
    *ok = false;
    return TouchPhase::Began;
}

// The reference points into the vector that BeginFrame edits, so copy the touch to keep it beyond
// the current frame.
const Touch& Input::GetTouch(int index) {
    auto& t = State().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        throw std::out_of_range("Input.GetTouch: index " + std::to_string(index) + " out of bounds");
    }
    return t[static_cast<std::size_t>(index)];
}

bool Input::GetKey(std::string_view key) {
    auto* k = FindKey(State(), key);
    return k && k->held;
}
bool Input::GetKeyDown(std::string_view key) {
    auto* k = FindKey(State(), key);
    return k && k->down;
}
bool Input::GetKeyUp(std::string_view key) {
    auto* k = FindKey(State(), key);
    return k && k->up;
}

float Input::GetAxisRaw(std::string_view axis) {
    if (axis == "Horizontal") {
        // Two keys for the same side count once, and opposite sides cancel: right with d gives 1,
        // right with a gives 0.
        return static_cast<float>((GetKey("right") || GetKey("d")) - (GetKey("left") || GetKey("a")));
    }
    if (axis == "Vertical") {
        return static_cast<float>((GetKey("up") || GetKey("w")) - (GetKey("down") || GetKey("s")));
    }
    throw std::invalid_argument("Input axis \"" + std::string(axis) + "\" is not set up");
}

float Input::GetAxis(std::string_view axis) {
    if (axis == "Horizontal") return State().horizontal;
    if (axis == "Vertical") return State().vertical;
    return GetAxisRaw(axis);  // throws for unknown axes
}

namespace {
// Input is applied by its system at the start of each frame; the first event starts it.
void EnsureSystem() {
    if (Engine::Exists()) Engine::Current().GetSystem<InputSystem>();
}
}  // namespace

void Input::QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    EnsureSystem();
    State().queue.push_back({true, fingerId, phase, position, {}, false});
}

void Input::QueueKey(std::string_view key, bool down) {
    EnsureSystem();
    State().queue.push_back({false, 0, TouchPhase::Began, {}, std::string(key), down});
}

void Input::BeginFrame(double unscaledDt) {
    Data& d = State();
    // Touches that ended last frame leave; the rest rest until an event moves them.
    d.touches.erase(std::remove_if(d.touches.begin(), d.touches.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                    d.touches.end());
    for (Touch& t : d.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // The edge flags last one frame, while held survives until a release event arrives.
    for (auto& [name, state] : d.keys) state.down = state.up = false;

    std::vector<Event> later;
    std::vector<int> begunNow;  // fingers that went down in this batch: their later events wait a frame
    for (const Event& e : d.queue) {
        // Once a finger has begun in this batch, its later events are put off in order. Began,
        // moved and ended queued together show as Began in this frame, then as one Ended touch
        // carrying the whole movement in the next.
        if (e.isTouch && std::find(begunNow.begin(), begunNow.end(), e.finger) != begunNow.end()) {
            later.push_back(e);
            continue;
        }
        if (e.isTouch) {
            auto it = std::find_if(d.touches.begin(), d.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
            if (it == d.touches.end()) {
                if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
                    // A tap within one frame: show it as began now, ended next frame.
                    d.touches.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
                    begunNow.push_back(e.finger);
                    later.push_back(e);
                    continue;
                }
                d.touches.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
                begunNow.push_back(e.finger);
            } else {
                // Summed, because several moves can arrive in one batch: from x 10 to 14 to 17
                // leaves a delta of 7.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
                    it->phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
                }
            }
        } else {
            auto* k = FindKey(d, e.key);
            if (!k) {
                d.keys.emplace_back(e.key, KeyState{});
                k = &d.keys.back().second;
            }
            // Comparing with held filters out key repeat. A press and release in one batch set
            // both down and up and leave held false, so a quick tap is still seen.
            if (e.keyDown && !k->held) k->down = true;
            if (!e.keyDown && k->held) k->up = true;
            k->held = e.keyDown;
        }
    }
    d.queue = std::move(later);
    float dt = static_cast<float>(unscaledDt);
    // Runs after the key events, since GetAxisRaw reads the held flags they have just changed.
    d.horizontal = Smooth(d.horizontal, GetAxisRaw("Horizontal"), dt);
    d.vertical = Smooth(d.vertical, GetAxisRaw("Vertical"), dt);
}

void InputSystem::BeginFrame() { Input::BeginFrame(Time::unscaledDeltaTime); }

}  // namespace tv
