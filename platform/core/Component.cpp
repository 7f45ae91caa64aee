/*
 * Passes enabling and timed sequences on to the current Engine along with this component, and
 * reads the type name through type_.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace tv {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) { Engine::Current().SetEnabled(*this, enabled); }

void Component::StartSequence(Sequence sequence) { Engine::Current().AdoptSequence(*this, sequence.Release()); }

const std::string& Component::typeName() const { return type_->name; }

}  // namespace tv
