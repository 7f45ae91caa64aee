#pragma once
// The game's side of the rewarded-video service. So far only what the player and the panels ask:
// the registered instance, whether a gift video can be offered, and showing one. No video
// service is connected yet, so no video is ever ready and showing does nothing; tests stand in a
// ready one by overriding GiftLoaded.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class AdScript : public tv::Component {
public:
    /// The most recently created AdScript; every caller goes through it.
    static inline tv::Handle<AdScript> AdInstance;
    /// AdInstance, or an error when the scene has no AdScript.
    static AdScript& Instance();

    /// 1 while the video was asked for by the gift offer; 0 for the lose panel's video.
    int GiftProcess = 0;

    /// True when a gift video can be shown now.
    virtual bool GiftLoaded();
    /// Shows the rewarded video when one is ready; otherwise nothing at all.
    void ShowRewardAd();

    /// Replaces (and removes) an older living instance.
    void Awake() override;
};
