#include "ads/AdScript.h"

#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(AdScript) {
    t.Static("AdInstance", &AdScript::AdInstance);
    t.Field("GiftProcess", &AdScript::GiftProcess);
    t.Operation("ShowRewardAd", &AdScript::ShowRewardAd);
}

AdScript& AdScript::Instance() {
    return tv::Need(AdInstance, "AdScript.AdInstance (the scene's AdScript)");
}

bool AdScript::GiftLoaded() { return false; }

void AdScript::ShowRewardAd() {
    // No service yet, so never a video ready.
}

void AdScript::Awake() {
    AdScript* older = AdInstance.get();
    if (older && older != this) tv::Destroy(older);
    AdInstance = this;
}
