#include "platform/animation/JointAttachment.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/mesh/MeshData.h"
#include "platform/scenefile/Fields.h"

using tv::JointAttachment;
TV_REGISTER_COMPONENT(JointAttachment) {
    t.Field("joint", &tv::JointAttachment::joint);
    t.State("jointIndex", &tv::JointAttachment::jointIndex_);
}

namespace tv {
namespace {

// The joint names of a generated figure mesh, read once: every copy of a figure (a wave of
// zombies) attaches its limbs without reading the file again.
const std::vector<std::string>& JointNames(const std::string& mesh) {
    static std::mutex lock;
    static std::map<std::string, std::vector<std::string>> cache;
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = cache.find(mesh); it != cache.end()) return it->second;
    const MeshData data = LoadMesh(Resources::GeneratedDir() + "/meshes/" + mesh + ".tvm");
    std::vector<std::string> names;
    names.reserve(data.joints.size());
    for (const MeshJoint& j : data.joints) names.push_back(j.name);
    return cache.emplace(mesh, std::move(names)).first->second;
}

}  // namespace

void JointAttachment::Start() {
    jointIndex_ = -1;
    Transform* parent = transform().parent();
    Animator* animator = parent ? parent->gameObject().GetComponentInParent<Animator>(true) : nullptr;
    if (!animator || animator->mesh.empty()) {
        Log::Warning("JointAttachment on \"" + gameObject().path() + "\": no figure above it to hold it");
        return;
    }
    const std::vector<std::string>& joints = JointNames(animator->mesh);
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i] == joint) jointIndex_ = static_cast<int>(i);
    if (jointIndex_ < 0) {
        Log::Warning("JointAttachment on \"" + gameObject().path() + "\": the figure \"" + animator->mesh +
                     "\" has no joint \"" + joint + "\"");
        return;
    }
    animator_ = animator;
    rest_ = animator->transform().worldToLocalMatrix() * transform().localToWorldMatrix();
}

void JointAttachment::LateUpdate() {
    Animator* animator = animator_.get();
    if (!animator) return;
    const glm::mat4* skin = animator->jointSkin(static_cast<std::size_t>(jointIndex_));
    const glm::mat4 model = skin ? *skin * rest_ : rest_;
    const glm::mat4 world = animator->transform().localToWorldMatrix() * model;
    // Skinning is rigid: the columns only carry the figure's own scale.
    const glm::mat3 turn(glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                         glm::normalize(glm::vec3(world[2])));
    transform().SetPositionAndRotation(glm::vec3(world[3]), glm::normalize(glm::quat_cast(turn)));
}

}  // namespace tv
