#pragma once
// Animator: runs a controller file (assets/animators/<controller>.json: parameters, states,
// transitions) for one object, and poses its figure's mesh from the current states.
//
// The state machine is evaluated once a frame, at step 6 (after Update and the timed
// sequences, before LateUpdate), advancing by Time::deltaTime × speed; a trigger set during
// Update or a fixed step is consumed in the same frame. It runs identically headless and in a
// window: poses only follow from it. Deactivating the object or disabling the animator resets
// the state machine to its entry states and every parameter to its default.
//
// A parameter name the controller lacks, or a setter of the wrong type, is logged once as a
// warning and ignored; a controller that cannot be loaded is logged once as an error and the
// animator then does nothing (its current state name is empty).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimatorStateMachine.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Component.h"

namespace tv {

class Animator : public Component {
  public:
    std::string controller;  ///< controller file in assets/animators, without ".json"
    std::string mesh;        ///< generated figure mesh (meshes/<mesh>.tvm) the poses drive; empty: no poses
    float speed = 1;         ///< playback speed factor; 0 holds every state

    /// When set (a windowed loop may turn it on), every active animator also poses its figure at
    /// step 6. Otherwise a pose is evaluated only when skinMatrices() is asked for it.
    static inline bool evaluatePoses = false;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  ///< also reads whether a trigger is set
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    /// Jumps straight to a state at its start, ending any cross-fade (the name reads at once).
    void Play(const std::string& stateName, int layer = 0);

    /// Name of the current state on layer 0; during a cross-fade, its source.
    const std::string& GetCurrentStateName() const;
    AnimatorStateInfo currentState(int layer = 0) const;
    /// Destination of the cross-fade under way on the layer (empty name when there is none).
    AnimatorStateInfo nextState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// True once the controller file has loaded.
    bool hasController() const { return Machine() != nullptr; }

    /// Per joint of the figure's mesh: model-space pose × inverse rest pose. Empty before the
    /// first evaluated pose (the renderer then draws the rest pose).
    const std::vector<glm::mat4>& skinMatrices() const;
    /// skinMatrices()[joint] (the same value), or null when that has no such joint. Unless the
    /// whole pose is made anyway, works out only that joint and those it hangs from: what a
    /// figure holds reads a joint or two, and headless nothing reads the rest.
    const glm::mat4* jointSkin(std::size_t joint) const;

    /// One evaluation of the state machine (the animator system calls it at step 6).
    void Evaluate(double dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeDescriber<Animator>;  // the field table (TV_COMPONENT without the heavy header)
    friend class AnimatorSystem;

    AnimatorStateMachine* Machine() const;
    const Skeleton* Figure() const;
    void UpdatePose() const;
    bool ChainHolds(const AnimatorStateMachine* m, const Skeleton* s) const;  ///< pose_ is m's pose now
    /// The parameter's index when it exists and has a type `wanted` accepts; otherwise warns once.
    int Param(const std::string& name, bool (*wanted)(ParameterType), const char* what) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    mutable std::unique_ptr<AnimatorStateMachine> machine_;
    mutable std::string loadedController_;  // what machine_ runs, or what failed to load
    mutable std::shared_ptr<const Skeleton> skeleton_;
    mutable std::string loadedMesh_;
    mutable std::vector<glm::mat4> skin_;
    mutable std::uint64_t poseVersion_ = 0;
    mutable bool posed_ = false;
    // The pose of chainVersion_, its joints worked out as asked for (jointSkin).
    mutable Pose pose_;
    mutable Skeleton::Chain chain_;
    mutable std::uint64_t chainVersion_ = 0;
    mutable const Skeleton* chainFigure_ = nullptr;  // null: no pose kept
    mutable const AnimatorStateMachine* chainMachine_ = nullptr;
    mutable std::uint32_t poseJoints_ = 0;   // the HumanJoints pose_ holds
    mutable std::uint32_t chainWanted_ = 0;  // the HumanJoints jointSkin has needed so far
    mutable std::vector<std::string> warned_;
    std::size_t systemIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace tv
