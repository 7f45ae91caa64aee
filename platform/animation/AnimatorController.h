#pragma once
// An animator controller: the parameters, layers, states and transitions read from
// assets/animators/<name>.json (the format is in assets/animators/README.md). Loaded once per
// name and shared, read-only, by every animator that runs it.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/PoseClip.h"

namespace tv {

/// A malformed controller file; the message names the file and the field.
class AnimatorControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    /// Set: a trigger is set or a bool is true. The others compare with `value`.
    enum class Op { Set, Equals, NotEquals, Greater, Less };
    int parameter = 0;  ///< index into AnimatorController::parameters
    Op op = Op::Set;
    float value = 0;    ///< bools as 0 / 1
};

struct AnimatorState {
    std::string name;
    const PoseClip* clip = nullptr;  ///< null: the state poses nothing (an empty upper-layer state)
    double length = 1;               ///< seconds at speed 1
    bool loop = false;
    double speed = 1;
    /// On layer 0: while this state plays, the layers above are faded out.
    bool fullBody = false;
};

struct AnimatorTransition {
    std::vector<int> from;        ///< source states; empty: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;  ///< all must hold
    bool hasExitTime = false;
    double exitTime = 1;          ///< normalised time of the source state
    double duration = 0.1;        ///< cross-fade, seconds
    bool canTransitionToSelf = false;  ///< for any-state transitions
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    std::uint32_t mask = kAllJoints;  ///< joints this layer may drive
    int entry = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  ///< in priority order

    /// Index of the state with this name, or -1.
    int FindState(const std::string& name) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;  ///< at least one; layer 0 is what the game reads

    /// Index of the parameter with this name, or -1.
    int FindParameter(const std::string& name) const;

    /// The controller assets/animators/<name>.json, read and checked on first use and kept.
    /// Throws AnimatorControllerError naming the file and the field.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    /// Reads a controller from JSON text; `label` names it in errors.
    static std::shared_ptr<AnimatorController> Parse(const std::string& jsonText, const std::string& label);
    /// Makes a controller available under a name, as if its file held this text (tests).
    /// Throws AnimatorControllerError as Load does.
    static void Register(const std::string& name, const std::string& jsonText);
    static std::string PathOf(const std::string& name);
};

}  // namespace tv
