#pragma once
// Hides its object a while after it is shown, in real time (pauses and slow motion do not
// stretch it). Hiding and showing the object again starts the count afresh: the alert box and
// the blood splash are restarted that way.
#include "platform/core/Component.h"

class HideAfterShown : public tv::Component {
    friend struct tv::TypeDescriber<HideAfterShown>;

public:
    float Seconds = 4;  ///< how long the object stays shown, real seconds

    void OnEnable() override;
    void Update() override;

private:
    double shownAt_ = 0;  ///< real time when the object was last shown
};
