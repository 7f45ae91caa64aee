#pragma once
// Position, rotation and scale of an object, local to its parent, in a left-handed y-up world
// (+x right, +y up, +z forward). World values are derived from the parent chain on demand, and
// kept until this transform or an ancestor changes (the same values, without the walk up).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

class Object;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;  ///< degrees, each in [0, 360)
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 eulerAngles() const;  ///< world rotation, degrees, each in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void SetForward(const glm::vec3& direction);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    /// Turns the forward axis towards a world point.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Transform* parent() const { return parent_; }
    Transform* root();
    /// Re-parents, keeping the world pose unless told otherwise; the child goes last.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// A direct child by index; inactive children count. Throws when out of range.
    Transform& GetChild(int index) const;
    /// A direct child by name, or a descendant by a path "A/B"; inactive ones included.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    const std::vector<Transform*>& children() const { return children_; }

    /// Changes whenever the world pose of this transform changes (own or an ancestor's move).
    std::uint32_t version() const { return version_; }
    /// Changes whenever any transform's world pose changes: a cheap "has anything moved" check.
    static std::uint64_t anyVersion() { return anyVersion_; }
    /// Changes whenever an object in the scene is re-parented: ancestor chains may differ.
    static std::uint64_t reparentVersion() { return reparentVersion_; }

    /// For a system that mirrors poses (physics): a tracked transform whose world pose changes
    /// is logged once until the log is cleared, so the system visits what moved rather than
    /// everything it mirrors. Tracking is counted (several trackers may share a transform).
    void Track() { ++trackers_; }
    void Untrack() {
        if (trackers_ > 0) --trackers_;
    }
    /// Tracked transforms moved since the last ClearMoved, each once, in the order they first moved.
    static const std::vector<Transform*>& moved() { return moved_; }
    static void ClearMoved();

  private:
    friend class Object;
    friend class Engine;
    void Touch();
    void DetachFromParent();
    void Forget();  // drops the kept world values of this transform and its descendants

    Object* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint32_t version_ = 1;
    // World values as of a version (0: none kept).
    mutable std::uint32_t positionAt_ = 0, rotationAt_ = 0, scaleAt_ = 0;
    mutable glm::vec3 position_{0.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 scale_{1.0f};
    mutable std::uint32_t matrixAt_ = 0;
    mutable glm::mat4 matrix_{1.0f};
    std::uint32_t trackers_ = 0;
    bool logged_ = false;  // in moved_
    static inline std::uint64_t anyVersion_ = 1;
    static inline std::uint64_t reparentVersion_ = 1;
    static inline std::vector<Transform*> moved_;
};

}  // namespace tv
