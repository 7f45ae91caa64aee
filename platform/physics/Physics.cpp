/*
 * Keeps the process-wide physics settings and resolves a hit to its scene objects. The layer
 * matrix is private to this file, while the trigger and gravity statics are public and also
 * registered by name. Edits to the matrix go through functions that finish by telling the running
 * world, if there is one, that it changed.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/Fields.h"

namespace tv {
namespace {

constexpr std::uint32_t kAll = 0xffffffffu;
// Row i has a bit for each layer that layer i collides with. Both rows of a pair are written
// together, so the matrix stays symmetric and either row answers for the pair.
std::array<std::uint32_t, 32> gMatrix = [] {
    std::array<std::uint32_t, 32> m;
    m.fill(kAll);
    return m;
}();

void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0-31");
    }
}

// Reachable from the automation interface as `static Physics.queriesHitTriggers` and so on.
template <class V>
bool RegisterStatic(const char* name, V* value) {
    registry::AddStatic({std::string("Physics.") + name,
                         [value] { return FieldCodec<V>::Get(*value, NullRefContext()); },
                         [value](const Json& j) { FieldCodec<V>::Set(*value, j, NullRefContext()); }});
    return true;
}
[[maybe_unused]] const bool kStatics = RegisterStatic("queriesHitTriggers", &Physics::queriesHitTriggers) &&
                                       RegisterStatic("gravity", &Physics::gravity);

void MatrixChanged() {
    // Settings may be changed before an engine or physics world exists; colliders read the matrix
    // when they are built.
    if (!Engine::Exists()) return;
    if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->LayerMatrixChanged();
}

}  // namespace

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody.get()) return &body->transform();
    if (Collider* c = collider.get()) return &c->transform();
    return nullptr;
}

Object* RaycastHit::gameObject() const {
    Transform* t = transform();
    return t ? &t->gameObject() : nullptr;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayer(layer1);
    CheckLayer(layer2);
    // For layers 3 and 5, row 3 loses bit 5 (value 32) and row 5 loses bit 3 (value 8).
    const std::uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        gMatrix[layer1] &= ~bit2;
        gMatrix[layer2] &= ~bit1;
    } else {
        gMatrix[layer1] |= bit2;
        gMatrix[layer2] |= bit1;
    }
    MatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    CheckLayer(layer1);
    CheckLayer(layer2);
    return (gMatrix[layer1] & (1u << layer2)) == 0;
}

std::uint32_t Physics::CollisionMaskOf(int layer) {
    // Out of range gives an empty mask instead of the exception the other layer functions throw.
    return layer >= 0 && layer < 32 ? gMatrix[layer] : 0;
}

void Physics::ResetSettings() {
    gMatrix.fill(kAll);
    queriesHitTriggers = true;
    gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    MatrixChanged();
}

}  // namespace tv
