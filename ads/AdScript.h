#pragma once
// The game's side of the rewarded-video service: it starts the service, says whether a gift video
// can be offered, shows a video, receives the service's events and hands out the reward. A
// finished video from the lose panel brings the player back with a little ammunition; one from
// the gift offer grants the gift. A closed or failed video is reported in the error message panel.
//
// The lose panel's video button clears GiftProcess before asking for the video, so a gift video
// that was never finished cannot turn the lose panel's reward into a gift.
#include <string>

#include "platform/ads/RewardedVideo.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class ErrorMessageScript;
class PanelScript;

class AdScript : public tv::Component {
  public:
    /// The most recently created AdScript; every caller goes through it.
    static inline tv::Handle<AdScript> AdInstance;
    /// AdInstance, or an error when the scene has no AdScript.
    static AdScript& Instance();

    tv::Handle<PanelScript> panelscript;  ///< scene: closes the lose panel, opens the congratulations
    tv::Handle<::ErrorMessageScript> ErrorMessageScript;  ///< scene: shows the failures
    /// 1 while the video was asked for by the gift offer; 0 for the lose panel's video.
    int GiftProcess = 0;

    /// True when some network is reachable and the service has a video ready.
    virtual bool GiftLoaded();
    /// Shows the rewarded video when one is ready; otherwise nothing at all.
    void ShowRewardAd();
    /// The reward of a finished video: the gift, or the way back into the level.
    void Rewarded();
    /// The service's handler: logs the event and acts on it.
    void RewardVideoDelegate(tv::RewardedVideoEvent kind, const std::string& error);

    /// Replaces (and removes) an older living instance.
    void Awake() override;
    /// Initialises the service and becomes its handler.
    void Start() override;
};
