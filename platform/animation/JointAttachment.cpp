#include "platform/animation/JointAttachment.h"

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

void JointAttachment::Start() {
    jointIndex_ = -1;
    Transform* parent = transform().parent();
    Animator* animator = parent ? parent->gameObject().GetComponentInParent<Animator>(true) : nullptr;
    if (!animator || animator->mesh.empty()) {
        Log::Warning("JointAttachment on \"" + gameObject().path() + "\": no figure above it to hold it");
        return;
    }
    const MeshData mesh = LoadMesh(Resources::GeneratedDir() + "/meshes/" + animator->mesh + ".tvm");
    for (std::size_t i = 0; i < mesh.joints.size(); ++i)
        if (mesh.joints[i].name == joint) jointIndex_ = static_cast<int>(i);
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
    const std::vector<glm::mat4>& skin = animator->skinMatrices();
    const glm::mat4 model = static_cast<std::size_t>(jointIndex_) < skin.size() ? skin[jointIndex_] * rest_ : rest_;
    const glm::mat4 world = animator->transform().localToWorldMatrix() * model;
    // Skinning is rigid: the columns only carry the figure's own scale.
    const glm::mat3 turn(glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                         glm::normalize(glm::vec3(world[2])));
    transform().SetPositionAndRotation(glm::vec3(world[3]), glm::normalize(glm::quat_cast(turn)));
}

}  // namespace tv
