#include "ads/AdScript.h"

#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(AdScript) { t.Static("AdInstance", &AdScript::AdInstance); }

AdScript& AdScript::Instance() {
    return tv::Need(AdInstance, "AdScript.AdInstance (the scene's AdScript)");
}

bool AdScript::GiftLoaded() { return false; }

void AdScript::Awake() {
    AdScript* older = AdInstance.get();
    if (older && older != this) tv::Destroy(older);
    AdInstance = this;
}
