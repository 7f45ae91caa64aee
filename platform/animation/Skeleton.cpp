/*
 * Turns a mesh's joint list into a skeleton, and a pose into skin matrices by carrying rotation
 * and position from parent to child. SkinMatrices does the whole figure in one forward pass, while
 * ChainSkin works out one joint and its ancestors and keeps the results in the caller's Chain.
 * Both rest on PlaceJoint and SkinOf, so they agree on the values. A Chain does not remember which
 * pose it was filled from, so BeginChain has to run before the first ChainSkin of each new pose.
 */
#include "platform/animation/Skeleton.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/core/Resources.h"

namespace tv {
namespace {

// Per joint: model-space rotation and position of the posed joint.
struct Posed {
    glm::quat rotation;
    glm::vec3 position;
};

}  // namespace

Skeleton::Skeleton(const std::vector<MeshJoint>& joints) {
    joints_.reserve(joints.size());
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const MeshJoint& m = joints[i];
        // Parents first is what lets SkinMatrices read a parent's result in a single forward pass,
        // and what makes the recursion in ChainPlace end. The test also refuses a joint that names
        // itself; a negative parent marks a root.
        if (m.parent >= static_cast<int>(i)) {
            throw std::runtime_error("joint \"" + m.name + "\" comes before its parent");
        }
        const HumanJoint h = HumanJointByName(m.name);
        Joint j;
        j.parent = m.parent;
        j.human = h == kHumanJointCount ? -1 : h;
        j.rest = m.restPosition;
        j.offset = m.parent < 0 ? m.restPosition : m.restPosition - joints[m.parent].restPosition;
        // The parent's bits plus the joint's own. Under a parent with mask 0b0011, human joint 3
        // gets 0b1011, and a joint that is not human gets 0b0011 unchanged.
        j.chain = (m.parent < 0 ? 0u : joints_[m.parent].chain) | (j.human >= 0 ? 1u << j.human : 0u);
        joints_.push_back(j);
    }
    // Gives a pointer into joints_, which stays valid because the list no longer grows from here
    // on. If two mesh joints map to the same human joint, the first is used.
    auto rest = [&](HumanJoint h) -> const glm::vec3* {
        for (const Joint& j : joints_) {
            if (j.human == h) return &j.rest;
        }
        return nullptr;
    };
    const glm::vec3* hips = rest(kHips);
    if (hips) context_.hipsHeight = hips->y;
    auto leg = [&](HumanJoint upper, ClipContext::Leg& out) {
        const glm::vec3 *hip = rest(upper), *knee = rest(HumanJoint(upper + 1)),
                        *ankle = rest(HumanJoint(upper + 2));
        // A leg is taken whole or not at all: with one joint missing, the default proportions from
        // ClipContext stay.
        if (!hips || !hip || !knee || !ankle) return;
        out = {*hip - *hips, *knee - *hip, *ankle - *knee};
    };
    leg(kUpperLegL, context_.left);
    leg(kUpperLegR, context_.right);
}

std::shared_ptr<const Skeleton> Skeleton::ForMesh(const std::string& meshName) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const Skeleton>> cache;
    // Held during the load as well, so two threads asking for the same mesh read it once. A
    // failure throws before the cache is filled, so the next call tries the file again.
    std::lock_guard<std::mutex> guard(lock);
    const std::string path = Resources::GeneratedDir() + "/meshes/" + meshName + ".tvm";
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    MeshData mesh = LoadMesh(path);
    if (mesh.joints.empty()) throw std::runtime_error(path + ": the mesh has no joints to animate");
    std::shared_ptr<const Skeleton> s;
    try {
        s = std::make_shared<const Skeleton>(mesh.joints);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    cache.emplace(path, s);
    return s;
}

void Skeleton::PlaceJoint(const Joint& j, const Pose& pose, const glm::quat* parentRotation,
                          const glm::vec3* parentPosition, glm::quat& rotation, glm::vec3& position) {
    // The identity rotation makes a joint that is not human follow its parent rigidly.
    const glm::quat local = j.human >= 0 ? pose.rotation[j.human] : glm::quat(1, 0, 0, 0);
    if (!parentRotation) {
        rotation = local;
        // The root offset is added here only; the other joints receive it through their parent's
        // position.
        position = j.offset + pose.rootOffset;
    } else {
        rotation = *parentRotation * local;
        position = *parentPosition + *parentRotation * j.offset;
    }
}

glm::mat4 Skeleton::SkinOf(const Joint& j, const glm::quat& rotation, const glm::vec3& position) {
    // pose × inverse rest: rotate about the joint, then carry it to its posed place.
    glm::mat4 m = glm::mat4_cast(rotation);
    // A vertex v ends at rotation * (v - rest) + position, so a vertex at the joint's rest point
    // lands exactly on the posed joint. Without rotation, a rest height of 1.0 and a posed height
    // of 0.9 give a translation of -0.1.
    m[3] = glm::vec4(position - rotation * j.rest, 1.0f);
    return m;
}

void Skeleton::PoseJoint(const Joint& j, const Pose& pose, const glm::quat* parentRotation,
                         const glm::vec3* parentPosition, glm::quat& rotation, glm::vec3& position,
                         glm::mat4& skin) {
    PlaceJoint(j, pose, parentRotation, parentPosition, rotation, position);
    skin = SkinOf(j, rotation, position);
}

void Skeleton::SkinMatrices(const Pose& pose, std::vector<glm::mat4>& out) const {
    out.resize(joints_.size());
    // Scratch space reused between calls, one per thread so that concurrent calls do not mix. Old
    // contents do no harm, since each entry is written before a child reads it.
    thread_local std::vector<Posed> posed;
    posed.resize(joints_.size());
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        const Joint& j = joints_[i];
        const Posed* p = j.parent < 0 ? nullptr : &posed[j.parent];
        PoseJoint(j, pose, p ? &p->rotation : nullptr, p ? &p->position : nullptr, posed[i].rotation,
                  posed[i].position, out[i]);
    }
}

void Skeleton::BeginChain(Chain& chain) const {
    chain.rotation.resize(joints_.size());
    chain.position.resize(joints_.size());
    chain.skin.resize(joints_.size());
    // Only the flags are reset; the other arrays may hold values of an earlier pose until a
    // joint's flag is set again.
    chain.done.assign(joints_.size(), 0);
}

void Skeleton::ChainPlace(const Pose& pose, std::size_t joint, Chain& chain) const {
    // Either flag will do, because a skinned joint has been placed too.
    if (chain.done[joint]) return;
    const Joint& j = joints_[joint];
    const bool root = j.parent < 0;
    if (!root) ChainPlace(pose, static_cast<std::size_t>(j.parent), chain);
    PlaceJoint(j, pose, root ? nullptr : &chain.rotation[j.parent],
               root ? nullptr : &chain.position[j.parent], chain.rotation[joint], chain.position[joint]);
    chain.done[joint] = kPlaced;
}

const glm::mat4& Skeleton::ChainSkin(const Pose& pose, std::size_t joint, Chain& chain) const {
    // The joints it hangs from are placed, not skinned: nothing may ask for their matrices.
    if (chain.done[joint] != kSkinned) {
        ChainPlace(pose, joint, chain);
        chain.skin[joint] = SkinOf(joints_[joint], chain.rotation[joint], chain.position[joint]);
        chain.done[joint] = kSkinned;
    }
    // The reference points into the chain, so a later BeginChain can invalidate it or let its
    // value be overwritten.
    return chain.skin[joint];
}

// Sends each joint's rest point through its own skin matrix, which yields the posed position.
void Skeleton::JointPositions(const Pose& pose, std::vector<glm::vec3>& out) const {
    std::vector<glm::mat4> skin;
    SkinMatrices(pose, skin);
    out.resize(joints_.size());
    for (std::size_t i = 0; i < joints_.size(); ++i)
        out[i] = glm::vec3(skin[i] * glm::vec4(joints_[i].rest, 1.0f));
}

}  // namespace tv
