#pragma once
// A scene's own entries in the layer collision matrix: pairs of layers whose colliders never
// touch (no contacts, no trigger events) while the component lives. Queries are not affected:
// they choose their layers by mask.
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class LayerCollisions final : public Component {
public:
    /// Layer pairs, two numbers (0–31) each: [a1, b1, a2, b2, …].
    std::vector<int> ignore;

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<int> applied_;  // the pairs this component turned off, to turn on again
};

}  // namespace tv
