#pragma once
// Scene queries and global physics settings. Queries see the world as it stands: objects moved
// outside the step since the last one are brought up to date first.
//
// Layer masks: bit i selects layer i (mask 5 = layers 0 and 2). Ray and capsule queries skip
// layer 2 ("ignore raycast") unless the mask names it.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"

namespace tv {

class Collider;
class Rigidbody;
class Transform;
class Object;

/// Whether a query sees trigger volumes.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

struct RaycastHit {
    glm::vec3 point{0.0f};        ///< where the ray meets the surface, world space
    glm::vec3 normal{0.0f};       ///< surface normal there, unit length
    float distance = 0.0f;        ///< metres from the ray's origin
    Handle<Collider> collider;    ///< the collider hit
    Handle<Rigidbody> rigidbody;  ///< its rigid body, or null for a static collider

    /// The rigid body's transform if the collider has one, else the collider's; null without a hit.
    Transform* transform() const;
    Object* gameObject() const;
};

struct Physics {
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Whether queries hit trigger volumes when they do not say (QueryTriggerInteraction::UseGlobal).
    static inline bool queriesHitTriggers = true;
    /// Metres per second², applied to bodies that use gravity.
    static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    /// Nearest surface along the ray within maxDistance metres; a ray starting inside a shape does
    /// not hit that shape. `direction` need not be unit length; a zero direction hits nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, one hit each (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere, each once, in the order they joined the world.
    /// The pointers are valid until something is destroyed: do not keep them across frames.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Whether any collider on the mask touches the capsule whose end spheres (of `radius`) are
    /// centred on p0 and p1.
    static bool CheckCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Layer collision matrix (all layers collide by default): ignored pairs neither touch nor
    /// report trigger events. Throws std::out_of_range for a layer outside 0–31.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Bit i set: layer i collides with `layer`.
    static std::uint32_t CollisionMaskOf(int layer);
    /// Back to the defaults: gravity, queriesHitTriggers and a matrix where every layer collides.
    static void ResetSettings();
};

}  // namespace tv
