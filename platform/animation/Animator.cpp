/*
 * Connects a component's controller and mesh names to a running state machine and to the matrices
 * that skin its figure. Machine and Figure load what the fields name on first use and again when a
 * name changes, so nearly every method starts with one of them. Evaluate advances the machine;
 * poses are made from it on demand and reused while its version stays the same. There are two
 * routes to a pose: UpdatePose makes all joints, and jointSkin makes only the chain it needs, with
 * pose_ shared between them.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/animation/AnimatorSystem.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/Fields.h"

// Registered under its plain name, as scene files write it.
using tv::Animator;
// The first three entries are plain fields; the computed ones ask the state machine through
// Machine(), so reading one can load the controller.
TV_REGISTER_COMPONENT(Animator) {
    t.Field("controller", &tv::Animator::controller);
    t.Field("mesh", &tv::Animator::mesh);
    t.Field("speed", &tv::Animator::speed);
    t.Computed("state", [](const tv::Animator& a) { return a.GetCurrentStateName(); });
    t.Computed("normalizedTime", [](const tv::Animator& a) { return a.currentState().normalizedTime; });
    t.Computed("nextState", [](const tv::Animator& a) { return a.nextState().name; });
    t.Computed("parameters", [](const tv::Animator& a) {
        tv::Json out = tv::Json::object();
        const tv::AnimatorStateMachine* m = a.Machine();
        // With no controller the result is an empty object, not null.
        if (!m) return out;
        const auto& params = m->controller().parameters;
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int p = static_cast<int>(i);
            switch (params[i].type) {
                case tv::ParameterType::Float:
                    out[params[i].name] = m->GetFloat(p);
                    break;
                case tv::ParameterType::Int:
                    out[params[i].name] = m->GetInt(p);
                    break;
                case tv::ParameterType::Bool:
                // The machine keeps triggers and bools alike, so GetBool reads both.
                case tv::ParameterType::Trigger:
                    out[params[i].name] = m->GetBool(p);
                    break;
            }
        }
        return out;
    });
}

namespace tv {
namespace {
// GetCurrentStateName returns a reference, so the empty answer needs a string that outlives the
// call.
const std::string kNoState;

bool IsTrigger(ParameterType t) {
    return t == ParameterType::Trigger;
}
bool IsBool(ParameterType t) {
    return t == ParameterType::Bool;
}
bool IsBoolOrTrigger(ParameterType t) {
    return t == ParameterType::Bool || t == ParameterType::Trigger;
}
bool IsFloat(ParameterType t) {
    return t == ParameterType::Float;
}
bool IsInt(ParameterType t) {
    return t == ParameterType::Int;
}
}  // namespace

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The key decides what counts as a repeat, not the message. The prefixes "?" and "!" and the
    // setter's name keep a missing parameter, a missing state and a wrong type with the same name
    // apart.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("Animator on \"" + gameObject().path() + "\": " + message);
}

AnimatorStateMachine* Animator::Machine() const {
    // The controller field is public and can be assigned at any time; comparing names here makes a
    // change take effect at the next call.
    if (loadedController_ != controller) {
        machine_.reset();
        // Noted before loading, so a controller that fails is not read and logged again on every
        // call.
        loadedController_ = controller;
        // Kept poses came from the old machine. They must be dropped because a new machine's
        // version could happen to equal the remembered one.
        posed_ = false;
        chainFigure_ = nullptr;
        skin_.clear();
        if (controller.empty()) return nullptr;
        try {
            machine_ = std::make_unique<AnimatorStateMachine>(AnimatorController::Load(controller));
        } catch (const std::exception& e) {
            Log::Error("Animator on \"" + gameObject().path() + "\": " + e.what());
        }
    }
    return machine_.get();
}

const Skeleton* Animator::Figure() const {
    // Works as Machine() does, but for the mesh name: a change discards poses made for other
    // joints, and an empty or failed mesh leaves no figure, so nothing is posed.
    if (loadedMesh_ != mesh) {
        skeleton_.reset();
        loadedMesh_ = mesh;
        posed_ = false;
        chainFigure_ = nullptr;
        skin_.clear();
        if (!mesh.empty()) {
            try {
                skeleton_ = Skeleton::ForMesh(mesh);
            } catch (const std::exception& e) {
                Log::Error("Animator on \"" + gameObject().path() + "\": " + e.what());
            }
        }
    }
    return skeleton_.get();
}

// An index of 0 or more also promises that machine_ is loaded, because Machine() ran first; the
// setters and getters below rely on that and use machine_ directly.
int Animator::Param(const std::string& name, bool (*wanted)(ParameterType), const char* what) const {
    const AnimatorStateMachine* m = Machine();
    if (!m) return -1;
    const int p = m->controller().FindParameter(name);
    if (p < 0) {
        WarnOnce("?" + name, "controller \"" + controller + "\" has no parameter \"" + name + "\"");
        return -1;
    }
    // Calling SetBool on a trigger "Jump" ends here: one warning, then -1, and the trigger keeps
    // its value.
    if (!wanted(m->controller().parameters[p].type)) {
        WarnOnce(std::string(what) + name,
                 std::string(what) + " on \"" + name + "\", which is not of that type");
        return -1;
    }
    return p;
}

void Animator::SetTrigger(const std::string& name) {
    // A trigger is stored as a bool that is set here and cleared by ResetTrigger.
    if (int p = Param(name, IsTrigger, "SetTrigger"); p >= 0) machine_->SetBool(p, true);
}
void Animator::ResetTrigger(const std::string& name) {
    if (int p = Param(name, IsTrigger, "ResetTrigger"); p >= 0) machine_->SetBool(p, false);
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int p = Param(name, IsBool, "SetBool"); p >= 0) machine_->SetBool(p, value);
}
bool Animator::GetBool(const std::string& name) const {
    const int p = Param(name, IsBoolOrTrigger, "GetBool");
    // A missing parameter or one of another type reads as false, just like one that is not set.
    return p >= 0 && machine_->GetBool(p);
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int p = Param(name, IsFloat, "SetFloat"); p >= 0) machine_->SetFloat(p, value);
}
float Animator::GetFloat(const std::string& name) const {
    const int p = Param(name, IsFloat, "GetFloat");
    return p >= 0 ? machine_->GetFloat(p) : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int p = Param(name, IsInt, "SetInteger"); p >= 0) machine_->SetInt(p, value);
}
int Animator::GetInteger(const std::string& name) const {
    const int p = Param(name, IsInt, "GetInteger");
    return p >= 0 ? machine_->GetInt(p) : 0;
}

void Animator::Play(const std::string& stateName, int layer) {
    AnimatorStateMachine* m = Machine();
    if (m && !m->Play(stateName, layer)) {
        WarnOnce("!" + stateName, "controller \"" + controller + "\" has no state \"" + stateName +
                                      "\" on layer " + std::to_string(layer));
    }
}

const std::string& Animator::GetCurrentStateName() const {
    const AnimatorStateMachine* m = Machine();
    return m ? m->currentStateName() : kNoState;
}

AnimatorStateInfo Animator::currentState(int layer) const {
    const AnimatorStateMachine* m = Machine();
    return m ? m->currentState(layer) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::nextState(int layer) const {
    const AnimatorStateMachine* m = Machine();
    return m ? m->nextState(layer) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    const AnimatorStateMachine* m = Machine();
    return m && m->IsInTransition(layer);
}

void Animator::Evaluate(double dt) {
    AnimatorStateMachine* m = Machine();
    if (!m) return;
    // Speed scales the step: 0.02 s at speed 2 advances the machine by 0.04 s.
    m->Update(dt * speed);
    // Comes after the update, so the pose shows the states of this frame.
    if (evaluatePoses) UpdatePose();
}

void Animator::UpdatePose() const {
    const AnimatorStateMachine* m = Machine();
    const Skeleton* s = Figure();
    if (!m || !s) return;
    // The version stands for the machine's pose: while it is unchanged, skin_ is still right and
    // repeated calls cost little.
    if (posed_ && poseVersion_ == m->version()) return;
    // When jointSkin has already posed some joints for this version, only the others are
    // evaluated; if every bit is set, pose_ is complete as it is.
    if (!ChainHolds(m, s)) {
        m->EvaluatePose(s->context(), pose_);
    } else if (poseJoints_ != ~0u) {
        m->EvaluatePose(s->context(), pose_, ~poseJoints_);
    }
    s->SkinMatrices(pose_, skin_);
    poseVersion_ = m->version();
    posed_ = true;
    chainFigure_ = nullptr;  // skin_ answers from now on
}

bool Animator::ChainHolds(const AnimatorStateMachine* m, const Skeleton* s) const {
    // All three must match: the same figure, the same machine and the same version. Setting
    // chainFigure_ to null is therefore enough to discard the partial pose.
    return chainFigure_ == s && chainMachine_ == m && chainVersion_ == m->version();
}

const glm::mat4* Animator::jointSkin(std::size_t joint) const {
    const AnimatorStateMachine* m = Machine();
    const Skeleton* s = Figure();
    // A complete, current pose answers straight from skin_. Without a machine or a figure skin_ is
    // empty, so the result is null.
    if (!m || !s || (posed_ && poseVersion_ == m->version()))
        return joint < skin_.size() ? &skin_[joint] : nullptr;
    if (joint >= s->jointCount()) return nullptr;
    // Only the joints a chain reads are posed; what is held on this figure asks for the same
    // joints every frame, so one evaluation serves them all.
    const std::uint32_t need = s->HumanChain(joint);
    // The wanted joints add up over time and are not cleared with each version, so the next new
    // pose covers everything asked for before in one evaluation.
    chainWanted_ |= need;
    if (!ChainHolds(m, s)) {
        m->EvaluatePose(s->context(), pose_, chainWanted_);
        poseJoints_ = chainWanted_;
        // The chain's earlier results belong to the previous pose and must not serve the new one.
        s->BeginChain(chain_);
        chainFigure_ = s;
        chainMachine_ = m;
        chainVersion_ = m->version();
    } else if (need & ~poseJoints_) {
        m->EvaluatePose(s->context(), pose_, need & ~poseJoints_);
        poseJoints_ |= need;
    }
    return &s->ChainSkin(pose_, joint, chain_);
}

const std::vector<glm::mat4>& Animator::skinMatrices() const {
    UpdatePose();
    return skin_;
}

void Animator::Awake() {
    // Scene files set the fields before Awake: report a bad controller or mesh at load time.
    Machine();
    Figure();
}

void Animator::OnEnable() {
    Engine::Current().GetSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // The system may not exist at this point, in which case there is nothing to leave.
    if (AnimatorSystem* s = Engine::Current().FindSystem<AnimatorSystem>()) s->Remove(*this);
    // Uses machine_ and not Machine(), so disabling an animator never loads a controller just to
    // reset it.
    if (machine_) machine_->Reset();
}

}  // namespace tv
