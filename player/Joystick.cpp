/*
 * Turns a finger's position on the joystick background into a direction of length at most 1.
 * Pointer events write `inputVector` and move the knob to match, and the two getters read the
 * vector whenever they are called. Lifting the finger clears it and tells the player to stop,
 * which also lets the named axes take over again.
 */
#include "player/Joystick.h"

#include <stdexcept>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "player/Player.h"

TV_REGISTER_COMPONENT(Joystick) {
    t.State("bgImage", &Joystick::bgImage);
    t.State("joystickImg", &Joystick::joystickImg);
    // Settable for tests and bots that drive the player without touches.
    t.State("inputVector", &Joystick::inputVector);
}

float Joystick::Horizontal() const {
    // Each axis falls back on its own, so a purely vertical deflection still leaves the sideways
    // value to the keyboard or game pad.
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

// A press counts as a drag of no length, so the knob jumps to the finger before it moves.
void Joystick::OnPointerDown(const tv::PointerEventData& eventData) { OnDrag(eventData); }

void Joystick::OnDrag(const tv::PointerEventData& eventData) {
    const tv::RectTransform& bgRect =
        tv::Need(bgImage, "Joystick.bgImage").gameObject().Require<tv::RectTransform>(*this);
    tv::Image& knob = tv::Need(joystickImg, "Joystick.joystickImg");
    glm::vec2 p;
    if (!tv::RectTransformUtility::ScreenPointToLocalPointInRectangle(bgRect, eventData.position,
                                                                      eventData.pressEventCamera, p)) {
        // The finger could not be mapped onto the background, so the last deflection stays.
        return;
    }
    const tv::UiRect size = bgRect.rect();
    p.x /= size.width();
    p.y /= size.height();
    // On a background 300 wide, a finger 50 to the right gives 3 × 50 / 300 = 0.5 and a knob
    // offset of 50.
    inputVector = glm::vec3(3.0f * p.x, 0.0f, 3.0f * p.y);
    // Only longer vectors are shortened: small deflections keep their strength, and a zero vector
    // is never normalized.
    if (glm::length(inputVector) > 1.0f) inputVector = glm::normalize(inputVector);
    // The width serves for both directions, so the knob's travel stays a circle on a background
    // that is not square.
    knob.gameObject().Require<tv::RectTransform>(*this).anchoredPosition =
        glm::vec2(inputVector.x * size.width() / 3.0f, inputVector.z * size.width() / 3.0f);
}

void Joystick::OnPointerUp(const tv::PointerEventData&) {
    inputVector = glm::vec3(0.0f);
    // A missing knob is tolerated here, so the player is still told to stop.
    if (tv::Image* knob = joystickImg.get()) {
        knob->gameObject().Require<tv::RectTransform>(*this).anchoredPosition = glm::vec2(0.0f);
    }
    Player& player = Player::Find(*this);
    player.gameObject().Require<tv::Animator>(*this).SetBool("Run", false);
    player.StopInput();
}
