#pragma once
// Touches, keys and axes for one frame. Platform events (SDL in a window, the automation
// interface headless) are queued and applied at the start of the next frame, so every
// component sees the same input for a whole frame. The mouse acts as touch 0 in a window.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace tv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       ///< pixels, origin bottom left
    glm::vec2 deltaPosition{0.0f};  ///< since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int touchCount() { return static_cast<int>(State().touches.size()); }
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches() { return State().touches; }
    /// "Horizontal" (left/right, A/D) or "Vertical" (down/up, S/W), smoothed towards ±1 at
    /// 3 units a second (snapping back through 0 when the direction reverses).
    static float GetAxis(std::string_view axis);
    /// The same axes without smoothing: −1, 0 or 1.
    static float GetAxisRaw(std::string_view axis);
    /// Held keys by name: "up", "down", "left", "right", "w", "a", "s", "d", "space", "escape".
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);  ///< pressed in this frame
    static bool GetKeyUp(std::string_view key);    ///< released in this frame

    static void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    static void QueueKey(std::string_view key, bool down);
    static bool IsKnownKey(std::string_view key);
    static TouchPhase ParsePhase(std::string_view text, bool* ok);
    /// Forgets all input (a new engine, a test).
    static void Reset();

    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct Event {
        bool isTouch;
        int finger;
        TouchPhase phase;
        glm::vec2 position;
        std::string key;
        bool keyDown;
    };
    struct Data {
        std::vector<Touch> touches;
        std::vector<Event> queue;
        std::vector<std::pair<std::string, KeyState>> keys;
        float horizontal = 0, vertical = 0;
    };
    static Data& State();
    /// Applies the queued events and smooths the axes; run once at the start of each frame.
    static void BeginFrame(double unscaledDt);
};

class InputSystem : public EngineSystem {
public:
    int order() const override { return -100; }
    void BeginFrame() override;
};

}  // namespace tv
