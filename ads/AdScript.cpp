/*
 * Connects the rewarded-video service to the game's reward and error panels. Start initialises the
 * service and installs a handler, after which each event arrives in RewardVideoDelegate, which
 * logs it and either reports a failure, pays out through Rewarded or does nothing more. Rewarded
 * picks the payout from GiftProcess, so that flag must be set before the video ends. Panels are
 * reached through scene handles that are checked at the moment of use, so a missing one raises an
 * error only when an event needs it.
 */
#include "ads/AdScript.h"

#include <stdexcept>

#include "hud/ErrorMessageScript.h"
#include "hud/PanelScript.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/device/Device.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

TV_REGISTER_COMPONENT(AdScript) {
    t.Static("AdInstance", &AdScript::AdInstance);
    t.Field("panelscript", &AdScript::panelscript);
    t.Field("ErrorMessageScript", &AdScript::ErrorMessageScript);
    t.Field("GiftProcess", &AdScript::GiftProcess);
    t.Operation("GiftLoaded", &AdScript::GiftLoaded);
    t.Operation("ShowRewardAd", &AdScript::ShowRewardAd);
    t.Operation("Rewarded", &AdScript::Rewarded);
}

namespace {

const char kClosed[] = "Reward video advertising has been closed.";
const char kShowFailed[] = "Reward video advertising show failed.";

void Say(const std::string& line) {
    tv::Log::Info(tv::RewardedVideo::kLogTag + line);
}

}  // namespace

AdScript& AdScript::Instance() {
    return tv::Need(AdInstance, "AdScript.AdInstance (the scene's AdScript)");
}

void AdScript::Awake() {
    AdScript* older = AdInstance.get();
    // The old pointer is read before AdInstance is overwritten. The comparison with this keeps a
    // repeated Awake from destroying the component itself.
    if (older && older != this) tv::Destroy(older);
    AdInstance = this;
}

void AdScript::Start() {
    tv::RewardedVideo& service = tv::RewardedVideo::Get();
    service.Initialize();
    // Through a handle: an event that arrives after this component is gone is dropped.
    service.SetHandler(
        [self = tv::Handle<AdScript>(this)](tv::RewardedVideoEvent kind, const std::string& error) {
            if (AdScript* ads = self.get()) ads->RewardVideoDelegate(kind, error);
        });
}

bool AdScript::GiftLoaded() {
    // Reachability is tested first, so the service is not asked at all while the device is
    // offline.
    return tv::Device::internetReachability() != tv::NetworkReachability::NotReachable &&
           tv::RewardedVideo::Get().IsReady();
}

void AdScript::ShowRewardAd() {
    tv::RewardedVideo& service = tv::RewardedVideo::Get();
    if (service.IsReady()) service.Show();
}

void AdScript::RewardVideoDelegate(tv::RewardedVideoEvent kind, const std::string& error) {
    // Logged before the switch, so an event that ends in the exception below still leaves its name
    // and error text in the log.
    Say("RewardVideoDelegate:" + tv::EventName(kind) + "\n" + error);
    using Event = tv::RewardedVideoEvent;
    switch (kind) {
        case Event::Closed:
            Say(kClosed);
            tv::Need(ErrorMessageScript, "AdScript.ErrorMessageScript").OpenErrorMessage(kClosed);
            return;
        case Event::Finished:
            Say("Reward video advertising has been played finish, give rewards to the player.");
            // Of the five events only this one pays out; Closed and ShowFailed open the error
            // panel instead.
            Rewarded();
            return;
        case Event::Clicked:
            Say("Reward video advertising has been clicked.");
            return;
        case Event::Shown:
            Say("Reward video advertising has shown successful.");
            return;
        case Event::ShowFailed:
            Say("Reward video advertising show failed, the error message:" + error);
            tv::Need(ErrorMessageScript, "AdScript.ErrorMessageScript").OpenErrorMessage(kShowFailed);
            return;
    }
    // Every case returns, so this is reached only by a value that has no case above.
    throw std::runtime_error("AdScript: unknown rewarded-video event \"" + tv::EventName(kind) +
                             "\", nothing done");
}

void AdScript::Rewarded() {
    Player& player = Player::Find(*this);
    if (GiftProcess != 0) {
        // Cleared before the gift is handed out, so one request pays one gift even if a later line
        // raises an error. With GiftProcess at 1 the first Finished event grants the gift; a
        // second one finds 0 and takes the lose-panel branch.
        GiftProcess = 0;
        player.AddAttackElements_Via_Gift_Advertisment();
        tv::Need(player.Giftbtn, "Player.Giftbtn").SetActive(false);
        player.GiftEnabled = false;
        tv::Need(panelscript, "AdScript.panelscript").OpenGiftCongrats();
    } else {
        player.AddAttackElements_Via_Advertisment();
        player.PlayerBack();
        tv::Need(panelscript, "AdScript.panelscript").CloseLosePanel();
    }
}
