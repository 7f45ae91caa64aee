#pragma once
// Small stand-ins the player tests attach to scene objects.
#include <vector>

#include "ads/AdScript.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace tvtest {

/// Records the game time of every activation of its object (the alert box "shown").
class ShowProbe : public tv::Component {
public:
    std::vector<double> shownAt;
    void OnEnable() override { shownAt.push_back(tv::Time::time); }
};

/// A video service with a gift video ready or not, counting the questions.
class FakeAds : public AdScript {
public:
    bool ready = false;
    int asked = 0;
    bool GiftLoaded() override {
        ++asked;
        return ready;
    }
};

}  // namespace tvtest
