#pragma once
// One running copy of a controller: parameter values and, per layer, the current state, its
// time and any cross-fade under way. It knows nothing of objects or frames, so it runs the same
// headless, in a window and in benchmarks.
//
// Each Update(dt), layer by layer: the current state (and the destination of a cross-fade)
// advance by dt × state speed; a cross-fade that has run its duration completes; then, when no
// cross-fade is under way, the first transition in file order whose source matches, whose exit
// time has come and whose conditions all hold fires. Triggers it tested are reset once every
// layer has been evaluated; a trigger no transition takes stays set. One transition per layer
// per update; during a cross-fade the source is still the current state and transitions wait.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanPose.h"

namespace tv {

/// What the game reads of a layer's current state.
struct AnimatorStateInfo {
    std::string name;  ///< empty when the animator runs no controller
    double normalizedTime =
        0;              ///< 0 at the start, 1 after one length; keeps counting in loops and after the end
    double length = 0;  ///< seconds of one pass at the state's speed
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class AnimatorStateMachine {
  public:
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *controller_; }
    /// Back to the entry states with every parameter at its default.
    void Reset();
    void Update(double dt);
    /// Jumps straight to a state of a layer, at its start, ending any cross-fade. False when the
    /// layer has no such state.
    bool Play(const std::string& stateName, int layer = 0);

    // Parameters by index (AnimatorController::FindParameter); a trigger is a bool that the
    // transition using it resets.
    void SetFloat(int p, float v);
    void SetInt(int p, int v);
    void SetBool(int p, bool v);
    float GetFloat(int p) const;
    int GetInt(int p) const;
    bool GetBool(int p) const;

    std::size_t layerCount() const { return layers_.size(); }
    AnimatorStateInfo currentState(int layer = 0) const;
    /// The destination of the cross-fade under way; empty name when there is none.
    AnimatorStateInfo nextState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    const std::string& currentStateName(int layer = 0) const;

    /// Poses every layer, cross-fades included, into `out` (which starts from the rest pose).
    /// Only the joints in `joints` (bit per HumanJoint) and the root offset are written; each
    /// has the value a whole pose gives it.
    void EvaluatePose(const ClipContext& ctx, Pose& out, std::uint32_t joints = ~0u) const;

    /// Changes whenever the state machine moves or is reset, so a pose can be cached.
    std::uint64_t version() const { return version_; }

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = 0;
        double time = 0;  // seconds into the current state, speed applied
        int next = -1;    // cross-fade destination
        double nextTime = 0;
        double fadeElapsed = 0;
        double fadeDuration = 0;
    };

    bool ConditionHolds(const AnimatorCondition& c) const;
    bool ExitTimeReached(const AnimatorState& s, double before, double now, double exitTime) const;
    void StepLayer(std::size_t index, double dt);
    void Fire(LayerRun& run, const AnimatorTransition& t);
    AnimatorStateInfo Info(int layer, int state, double time) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    std::vector<int> consumed_;  // triggers to reset after this update's layers
    // Per layer, per state: the transitions that may leave it, in file order.
    std::vector<std::vector<std::vector<int>>> leaving_;
    std::uint64_t version_ = 0;
};

}  // namespace tv
