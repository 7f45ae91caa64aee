/*
 * Stamps the unscaled time when the object is enabled, then deactivates it in the first update at
 * least `Seconds` later.
 */
#include "hud/HideAfterShown.h"

#include "platform/core/Time.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(HideAfterShown) {
    t.Field("Seconds", &HideAfterShown::Seconds);
    t.State("shownAt", &HideAfterShown::shownAt_);
}

void HideAfterShown::OnEnable() { shownAt_ = tv::Time::unscaledTime; }

void HideAfterShown::Update() {
    if (tv::Time::unscaledTime - shownAt_ >= Seconds) gameObject().SetActive(false);
}
