/*
 * Keeps local poses and derives world poses from them along the parent chain. A setter stores the
 * new local value and calls Touch, which gives this transform and its whole subtree a new version;
 * the world getters compare that version with the one their kept value was made at and recompute
 * on a mismatch. World setters convert into the parent's space first, then go the same way. Touch
 * also logs tracked transforms in the shared list moved_, which fills until ClearMoved empties it.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"

namespace tv {

Transform::~Transform() {
    // moved_ holds raw pointers, so a logged transform takes itself out before it dies; otherwise
    // the next ClearMoved would write through a dangling pointer.
    if (logged_) moved_.erase(std::find(moved_.begin(), moved_.end(), this));
}

void Transform::Touch() {
    // Wraps from 4294967295 to 1, because 0 in positionAt_ and its siblings has to keep meaning
    // that nothing is kept.
    if (++version_ == 0) version_ = 1;  // 0 names no kept world value
    ++anyVersion_;
    if (trackers_ > 0 && !logged_) {
        logged_ = true;
        moved_.push_back(this);
    }
    // A parent's move changes the world pose of its descendants, and the getters look only at
    // their own version_, so the walk has to reach the whole subtree.
    for (Transform* c : children_) c->Touch();
}

void Transform::ClearMoved() {
    for (Transform* t : moved_) t->logged_ = false;
    moved_.clear();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
}
glm::vec3 Transform::localEulerAngles() const {
    return math::ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(math::Euler(degrees));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (matrixAt_ != version_) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                                glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        matrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        matrixAt_ = version_;
    }
    return matrix_;
}
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (positionAt_ != version_) {
        position_ = parent_->TransformPoint(localPosition_);
        positionAt_ = version_;
    }
    return position_;
}
glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (rotationAt_ != version_) {
        rotation_ = parent_->rotation() * localRotation_;
        rotationAt_ = version_;
    }
    return rotation_;
}
glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (scaleAt_ != version_) {
        scale_ = parent_->lossyScale() * localScale_;
        scaleAt_ = version_;
    }
    return scale_;
}

// Used when the chain above changes without a Touch: version_ stays the same then, so the kept
// values would still look current. Setting the marks to 0 forces a recompute, since version_ is
// never 0.
void Transform::Forget() {
    positionAt_ = rotationAt_ = scaleAt_ = matrixAt_ = 0;
    for (Transform* c : children_) c->Forget();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // With scale 2, no rotation and position (1,0,0), the point (3,0,0) becomes (6,0,0) and then
    // (7,0,0) before the parent takes over.
    glm::vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}
// Undoes TransformPoint from the outermost ancestor inwards, so (7,0,0) in that example comes back
// as (3,0,0). The division needs a scale without zero components.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return unrotated / localScale_;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    glm::vec3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(local) : local;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}
void Transform::SetRotation(const glm::quat& q) {
    glm::quat n = glm::normalize(q);
    // Solves parent * local = n for local: under a parent turned 30 degrees about y, a world turn
    // of 90 about the same axis is stored as 60.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
    Touch();
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Neither local value depends on the other: one change, one walk down the children.
    const glm::quat n = glm::normalize(q);
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * n);
    } else {
        localPosition_ = p;
        localRotation_ = n;
    }
    Touch();
}
glm::vec3 Transform::eulerAngles() const {
    return math::ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(math::Euler(degrees));
}

void Transform::SetForward(const glm::vec3& direction) {
    SetRotation(math::LookRotation(direction));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}
void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat r = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + r * (position() - point));
    // SetPosition has left the rotation alone, so rotation() still gives the old one here.
    SetRotation(r * rotation());
}
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    Forget();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so making a transform its own parent is caught as well, and
    // throws before anything has changed.
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this)
            throw std::logic_error("SetParent: '" + owner_->name + "' cannot become its own descendant");
    }
    // Read before Reparent, because afterwards the getters would answer for the new chain.
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();
    Engine::Current().Reparent(*owner_, newParent ? &newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : r;
        localScale_ = parent_ ? s / parent_->lossyScale() : s;
    }
    Touch();
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("Transform child out of bounds: index " + std::to_string(index) + " of '" +
                                owner_->name + "' with " + std::to_string(childCount()) + " children");
    }
    return *children_[static_cast<std::size_t>(index)];
}

// Goes down one name per round. The first child with a matching name is taken and there is no
// backtracking: if two children are called A and only the second holds B, "A/B" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this, which counts as not found.
    return const_cast<Transform*>(at == this ? nullptr : at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return Engine::Current().RootIndexOf(*owner_);
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace tv
