#include "player/Joystick.h"

#include <stdexcept>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

TV_REGISTER_COMPONENT(Joystick) {
    t.State("bgImage", &Joystick::bgImage);
    t.State("joystickImg", &Joystick::joystickImg);
    // Settable for tests and bots that drive the player without touches.
    t.State("inputVector", &Joystick::inputVector);
}

namespace {
tv::RectTransform& RectOf(const tv::Component& c, const char* what) {
    auto* rect = c.GetComponent<tv::RectTransform>();
    if (!rect) throw std::runtime_error(std::string("the joystick's ") + what + " \"" + c.gameObject().path() + "\" has no rect");
    return *rect;
}
}  // namespace

float Joystick::Horizontal() const {
    if (inputVector.x != 0) return inputVector.x;
    return tv::Input::GetAxis("Horizontal");
}

float Joystick::Vertical() const {
    if (inputVector.z != 0) return inputVector.z;
    return tv::Input::GetAxis("Vertical");
}

void Joystick::Start() {
    bgImage = GetComponent<tv::Image>();
    if (transform().childCount() == 0) throw std::runtime_error("the joystick \"" + gameObject().path() + "\" has no knob");
    joystickImg = transform().GetChild(0).gameObject().GetComponent<tv::Image>();
}

void Joystick::OnPointerDown(const tv::PointerEventData& eventData) { OnDrag(eventData); }

void Joystick::OnDrag(const tv::PointerEventData& eventData) {
    tv::Image* bg = bgImage.get();
    tv::Image* knob = joystickImg.get();
    if (!bg || !knob) throw std::runtime_error("the joystick \"" + gameObject().path() + "\" lacks its background or knob image");
    const tv::RectTransform& bgRect = RectOf(*bg, "background");
    glm::vec2 p;
    if (!tv::RectTransformUtility::ScreenPointToLocalPointInRectangle(bgRect, eventData.position,
                                                                      eventData.pressEventCamera, p)) {
        return;
    }
    const tv::UiRect size = bgRect.rect();
    p.x /= size.width();
    p.y /= size.height();
    inputVector = glm::vec3(3.0f * p.x, 0.0f, 3.0f * p.y);
    if (glm::length(inputVector) > 1.0f) inputVector = glm::normalize(inputVector);
    RectOf(*knob, "knob").anchoredPosition =
        glm::vec2(inputVector.x * size.width() / 3.0f, inputVector.z * size.width() / 3.0f);
}

void Joystick::OnPointerUp(const tv::PointerEventData&) {
    inputVector = glm::vec3(0.0f);
    if (tv::Image* knob = joystickImg.get()) RectOf(*knob, "knob").anchoredPosition = glm::vec2(0.0f);
    tv::Object* player = tv::Object::FindWithTag("PlayerHeadGo");
    if (!player) throw std::runtime_error("no object tagged \"PlayerHeadGo\" to stop");
    auto* anim = player->GetComponent<tv::Animator>();
    if (!anim) throw std::runtime_error("\"" + player->path() + "\" has no Animator");
    anim->SetBool("Run", false);
    tv::Component* p = player->GetComponent("Player");
    if (!p) throw std::runtime_error("\"" + player->path() + "\" has no Player component");
    const tv::OperationInfo* stop = p->type().FindOperation("StopInput");
    if (!stop) throw std::runtime_error("Player has no operation StopInput");
    stop->call(*p);
}
