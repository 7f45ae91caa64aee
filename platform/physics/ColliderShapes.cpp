// Bullet shapes built from the colliders: boxes, spheres, capsules and triangle meshes, at the
// object's scale.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/mesh/MeshData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WorldImpl.h"

namespace tv {

using bullet::ToBt;
using detail::ColliderRecord;
using detail::MakeShapeKey;
using detail::ShapeKey;

namespace {

// BuildShape goes below this once the smallest half extent is under 0.2: a half extent of 0.1 gets
// a margin of 0.02.
constexpr float kBoxMargin = 0.04f;   // Bullet's default; inside the box, it only rounds corners
constexpr float kMeshMargin = 0.01f;  // outside the triangles: queries near a mesh see it this early
constexpr float kMinSize = 1e-4f;     // metres: smaller shapes are this big

// Reads a generated mesh into the collider once, when no triangles were set from code.
void LoadNamedMesh(MeshCollider& m) {
    const std::string path = Resources::GeneratedDir() + "/meshes/" + m.mesh + ".tvm";
    // A failed load is logged and not passed on, so the collider stays without triangles and
    // BuildShape gives it an empty shape.
    try {
        MeshData data = LoadMesh(path);
        std::vector<glm::vec3> vertices;
        vertices.reserve(data.vertices.size());
        for (const MeshVertex& v : data.vertices) vertices.push_back(v.position);
        m.SetMesh(std::move(vertices), std::move(data.indices));
    } catch (const std::exception& e) {
        Log::Error("MeshCollider on '" + m.gameObject().path() + "': " + e.what());
    }
}

}  // namespace

namespace detail {

// Gathers the values a shape is built from, so that a later comparison can tell whether the built
// shape still fits. Only the fields of the collider's own kind are filled in; the others keep
// their defaults.
ShapeKey MakeShapeKey(const Collider& c, const glm::vec3& scale) {
    ShapeKey k;
    k.kind = c.kind();
    k.trigger = c.isTrigger;
    k.center = c.center;
    k.scale = scale;
    switch (k.kind) {
        case Collider::Kind::Box:
            k.size = static_cast<const BoxCollider&>(c).size;
            break;
        case Collider::Kind::Sphere:
            k.radius = static_cast<const SphereCollider&>(c).radius;
            break;
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            k.radius = cap.radius;
            k.height = cap.height;
            k.direction = cap.direction;
            break;
        }
        case Collider::Kind::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            k.meshRevision = m.meshRevision();
            k.meshVertexCount = m.vertices().size();
            k.meshIndexCount = m.indices().size();
            // The name counts only while there are no vertices, because only then does BuildShape
            // load by name.
            if (m.vertices().empty()) k.meshName = m.mesh;
            break;
        }
    }
    return k;
}

bool ShapeKeyHolds(const Collider& c, const glm::vec3& scale, const ShapeKey& k) {
    // A collider's kind is its class's: the key's kind, once taken from it, holds for good.
    if (scale != k.scale) return false;
    if (k.kind != Collider::Kind::Mesh) return ShapeFieldsHold(c, k);
    if (c.isTrigger != k.trigger || c.center != k.center) return false;
    // Triangles set from code leave the key no name; a key with vertices has none.
    const auto& m = static_cast<const MeshCollider&>(c);
    // Once the key has vertices, a change of name alone leaves it holding, just as BuildShape
    // would not load the new name while triangles are present.
    return m.meshRevision() == k.meshRevision && m.vertices().size() == k.meshVertexCount &&
           m.indices().size() == k.meshIndexCount && (k.meshVertexCount != 0 || m.mesh == k.meshName);
}

}  // namespace detail

// Takes the shape out of use before freeing it. The order matters: the body and the node let go
// first, then the shape goes before the triangle array it refers to, and the array before the
// vertex and index buffers it points into.
void PhysicsWorld::Impl::ReleaseShape(ColliderRecord& r) {
    // Nothing in the world may point at a shape that goes.
    if (r.owner &&
        std::find(r.owner->children.begin(), r.owner->children.end(), &r) != r.owner->children.end()) {
        // A record listed among its owner's children is part of that body's shape, so the body has
        // to be detached first.
        DetachBody(*r.owner);
    }
    RemoveNode(r.node);
    r.shape.reset();
    r.meshArray.reset();
    r.meshVertices.clear();
    r.meshIndices.clear();
    r.hasShape = false;
}

// Builds the Bullet shape and volume from r.key. The mesh buffers must be empty on entry, as
// ReleaseShape leaves them, because the mesh case appends to them.
void PhysicsWorld::Impl::BuildShape(ColliderRecord& r) {
    const ShapeKey& k = r.key;
    const glm::vec3& s = k.scale;
    switch (k.kind) {
        case Collider::Kind::Box: {
            // Negative sizes count as positive and flat sides get a minimum thickness: size (2, 0,
            // 1) at scale 1 gives half extents (1, 0.0001, 0.5).
            glm::vec3 half = glm::max(glm::abs(k.size) * s * 0.5f, glm::vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Small boxes need a smaller margin to keep their shape.
            box->setMargin(std::min(kBoxMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
            r.volume = 8.0f * half.x * half.y * half.z;
            r.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest scale component sets its radius: radius
            // 0.5 at scale (1, 3, 2) gives 1.5.
            const float radius = std::max(std::abs(k.radius) * std::max(s.x, std::max(s.y, s.z)), kMinSize);
            r.shape = std::make_unique<btSphereShape>(radius);
            r.volume = 4.18879f * radius * radius * radius;
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(*r.collider);
            const float radius = std::max(cap.ScaledRadius(s), kMinSize);
            // Bullet's capsule height is the distance between the two cap centres, so the whole
            // capsule measures segment + 2 * radius from tip to tip.
            const float segment = cap.ScaledSegment(s);
            // An out-of-range direction falls to the nearest axis: -1 is taken as X and 5 as Z.
            switch (std::clamp(k.direction, 0, 2)) {
                case 0:
                    r.shape = std::make_unique<btCapsuleShapeX>(radius, segment);
                    break;
                case 1:
                    r.shape = std::make_unique<btCapsuleShape>(radius, segment);
                    break;
                default:
                    r.shape = std::make_unique<btCapsuleShapeZ>(radius, segment);
                    break;
            }
            // Cylinder plus the two caps, which make one sphere: radius 0.5 and segment 1 give
            // about 1.309.
            r.volume = 3.14159265f * radius * radius * (segment + 4.0f / 3.0f * radius);
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<MeshCollider&>(*r.collider);
            if (m.vertices().empty() && !m.mesh.empty()) {
                LoadNamedMesh(m);
                // Loading goes through SetMesh, which changes the revision and the counts. Without
                // a fresh key, r.built would describe the collider before the load and the next
                // ShapeKeyHolds would fail.
                r.key = MakeShapeKey(m, s);
            }
            const auto& vs = m.vertices();
            const auto& is = m.indices();
            r.meshVertices.reserve(vs.size() * 3);
            for (const glm::vec3& v : vs) {
                // The scale is baked into the vertices, so a change of scale needs a new shape,
                // which is why the key carries it.
                r.meshVertices.push_back(v.x * s.x);
                r.meshVertices.push_back(v.y * s.y);
                r.meshVertices.push_back(v.z * s.z);
            }
            std::size_t dropped = 0;
            // The bound stops before an incomplete triple: with 7 indices, i takes 0 and 3, and
            // the last index is left out.
            for (std::size_t i = 0; i + 2 < is.size(); i += 3) {
                // Bullet reads the vertices through these indices unchecked, so one past the end
                // would read outside the buffer.
                if (is[i] >= vs.size() || is[i + 1] >= vs.size() || is[i + 2] >= vs.size()) {
                    ++dropped;
                    continue;
                }
                for (int j = 0; j < 3; ++j) r.meshIndices.push_back(static_cast<int>(is[i + j]));
            }
            if (dropped || is.size() % 3) {
                Log::Warning("MeshCollider on '" + m.gameObject().path() + "': " + std::to_string(dropped) +
                             " triangles with indices past the " + std::to_string(vs.size()) + " vertices" +
                             (is.size() % 3 ? " and a trailing partial triangle" : "") + " were left out");
            }
            if (r.meshIndices.empty()) {
                // An empty shape keeps r.shape non-null for the user pointer set below.
                r.shape = std::make_unique<btEmptyShape>();
            } else {
                // The array keeps pointers into r.meshIndices and r.meshVertices and copies
                // nothing, so neither may grow or be freed while the shape lives.
                r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(vs.size()), r.meshVertices.data(),
                    static_cast<int>(3 * sizeof(btScalar)));
                auto shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
                shape->setMargin(kMeshMargin);
                r.shape = std::move(shape);
            }
            r.volume = 0.0f;
            break;
        }
    }
    // Leads from a Bullet shape back to its record, so the record must stay at this address as
    // long as the shape does.
    r.shape->setUserPointer(&r);
    // Taken at the end because the mesh case may have replaced r.key.
    r.built = r.key;
    r.hasShape = true;
}

}  // namespace tv
