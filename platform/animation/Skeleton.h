#pragma once
// The joints of one figure's mesh, and how a pose of the shared human joints becomes the skin
// matrices the renderer draws that mesh with.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/HumanPose.h"
#include "platform/mesh/MeshData.h"

namespace tv {

/// Proportions of the figure that clips need to keep feet on the ground and bodies on the floor.
struct ClipContext {
    /// Rest offsets of one leg, model space: hips to hip joint, hip to knee, knee to ankle.
    struct Leg {
        glm::vec3 hip, thigh, shin;
    };
    float hipsHeight = 0.95f;  ///< rest height of the hips above the ground, metres
    Leg left{{-0.08f, -0.05f, 0}, {0, -0.4f, 0}, {0, -0.42f, 0}};
    Leg right{{0.08f, -0.05f, 0}, {0, -0.4f, 0}, {0, -0.42f, 0}};
};

class Skeleton {
  public:
    /// From a mesh's joint list (parents first, rest positions in model space). Joints whose
    /// names are not human joints follow their parent.
    explicit Skeleton(const std::vector<MeshJoint>& joints);

    /// The skeleton of generated mesh `meshName` (meshes/<name>.tvm in the generated folder),
    /// read once and kept. Throws std::runtime_error naming the file when it cannot be read or
    /// holds no joints.
    static std::shared_ptr<const Skeleton> ForMesh(const std::string& meshName);

    std::size_t jointCount() const { return joints_.size(); }
    const ClipContext& context() const { return context_; }

    /// Per mesh joint: model-space pose × inverse rest pose.
    void SkinMatrices(const Pose& pose, std::vector<glm::mat4>& out) const;

    /// Joints of one pose worked out one at a time, each with the joints it hangs from.
    struct Chain {
        std::vector<glm::quat> rotation;  ///< model space, per worked-out joint
        std::vector<glm::vec3> position;  ///< model space, metres
        std::vector<glm::mat4> skin;
        std::vector<std::uint8_t> done;  ///< per joint: nothing yet, placed, or skinned too
    };
    /// Empties `chain` for a new pose.
    void BeginChain(Chain& chain) const;
    /// SkinMatrices(pose)[joint] (the same value), working out only that joint and its ancestors
    /// not yet in `chain`. `joint` < jointCount().
    const glm::mat4& ChainSkin(const Pose& pose, std::size_t joint, Chain& chain) const;
    /// Bit per HumanJoint whose pose rotation moves mesh joint `joint` (its own and those of
    /// the joints it hangs from): what ChainSkin(joint) reads of a pose besides its root offset.
    std::uint32_t HumanChain(std::size_t joint) const { return joints_[joint].chain; }
    /// Model-space position of each mesh joint in this pose.
    void JointPositions(const Pose& pose, std::vector<glm::vec3>& out) const;

  private:
    struct Joint {
        int parent;
        int human;            // HumanJoint, or -1
        glm::vec3 rest;       // model space
        glm::vec3 offset;     // from the parent's rest position (the root: from the origin)
        std::uint32_t chain;  // HumanChain
    };
    static constexpr std::uint8_t kPlaced = 1, kSkinned = 2;  // Chain::done

    /// One joint's model-space rotation and position under its parent's (null for the root).
    static void PlaceJoint(const Joint& j, const Pose& pose, const glm::quat* parentRotation,
                           const glm::vec3* parentPosition, glm::quat& rotation, glm::vec3& position);
    /// The skin matrix of a placed joint.
    static glm::mat4 SkinOf(const Joint& j, const glm::quat& rotation, const glm::vec3& position);
    /// Places a chain's joint and those it hangs from.
    void ChainPlace(const Pose& pose, std::size_t joint, Chain& chain) const;
    /// PlaceJoint, then SkinOf.
    static void PoseJoint(const Joint& j, const Pose& pose, const glm::quat* parentRotation,
                          const glm::vec3* parentPosition, glm::quat& rotation, glm::vec3& position,
                          glm::mat4& skin);

    std::vector<Joint> joints_;
    ClipContext context_;
};

}  // namespace tv
