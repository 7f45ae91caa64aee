#pragma once
// Test components for the UI: an operation target that counts calls, and a pointer listener
// that records every event it gets.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace tvtest {

class UiProbe : public tv::Component {
public:
    int played = 0;
    int other = 0;
    void Play() { ++played; }
    void Other() { ++other; }
    void Fail() { throw std::runtime_error("probe failed on purpose"); }
};

class PointerProbe : public tv::Component, public tv::PointerDownHandler, public tv::DragHandler, public tv::PointerUpHandler {
public:
    struct Event {
        std::string kind;
        tv::PointerEventData data;
        glm::vec2 local;  // the position in this object's rectangle, as a joystick reads it
    };
    std::vector<Event> events;
    void OnPointerDown(const tv::PointerEventData& e) override { Record("down", e); }
    void OnDrag(const tv::PointerEventData& e) override { Record("drag", e); }
    void OnPointerUp(const tv::PointerEventData& e) override { Record("up", e); }
    void Record(const char* kind, const tv::PointerEventData& e) {
        glm::vec2 local{0.0f};
        if (auto* rect = GetComponent<tv::RectTransform>()) {
            tv::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, e.pressEventCamera, local);
        }
        events.push_back({kind, e, local});
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.kind);
        return out;
    }
};

}  // namespace tvtest
