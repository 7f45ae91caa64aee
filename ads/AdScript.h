#pragma once
// The game's side of the rewarded-video service. So far only what the player asks: the
// registered instance, and whether a gift video can be offered. No video service is connected
// yet, so no video is ever ready; tests stand in a ready one by overriding GiftLoaded.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class AdScript : public tv::Component {
public:
    /// The most recently created AdScript; every caller goes through it.
    static inline tv::Handle<AdScript> AdInstance;
    /// AdInstance, or an error when the scene has no AdScript.
    static AdScript& Instance();

    /// True when a gift video can be shown now.
    virtual bool GiftLoaded();

    /// Replaces (and removes) an older living instance.
    void Awake() override;
};
