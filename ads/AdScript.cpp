#include "ads/AdScript.h"

#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(AdScript) { t.Static("AdInstance", &AdScript::AdInstance); }

AdScript& AdScript::Instance() {
    AdScript* a = AdInstance.get();
    if (!a) throw tv::MissingReferenceError("AdScript.AdInstance is not set: the scene has no AdScript");
    return *a;
}

bool AdScript::GiftLoaded() { return false; }

void AdScript::Awake() {
    AdScript* older = AdInstance.get();
    if (older && older != this) tv::Destroy(older);
    AdInstance = this;
}
