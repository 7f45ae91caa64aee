/*
 * Runs a shared, read-only controller. The constructor sorts transitions by the state they leave,
 * Update moves each layer's clocks and starts or finishes cross-fades, and EvaluatePose turns
 * those clocks into joint rotations without changing them. Fire only notes the triggers it used in
 * consumed_, and Update clears them after the last layer, so several layers can react to one
 * trigger in the same update. Reset, Update and Play raise version_; the parameter setters do not,
 * since a parameter reaches the pose only through a later Update.
 */
#include "platform/animation/AnimatorStateMachine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/MathUtil.h"

namespace tv {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // sums of frame times must not miss an exit time by round-off

// A state's pose at a time, and which joints it drives.
struct Sample {
    const Pose* pose;
    std::uint32_t joints;
};

// The last few samples made: figures that came together (a wave of zombies) play the same
// clips at the same times, and a clip is a function of its time and the figure's proportions.
struct KeptSample {
    PoseClipFn clip = nullptr;
    float n = 0;
    ClipContext ctx;
    Pose pose;
};
constexpr std::size_t kKeptSamples = 16;

// Bitwise, as the times are: the clip sees exactly these numbers.
bool SameContext(const ClipContext& a, const ClipContext& b) {
    // memcmp would also compare padding, so the build must stop if the struct stops being exactly
    // these floats.
    static_assert(sizeof(ClipContext) == 19 * sizeof(float), "ClipContext is compared as plain floats");
    return std::memcmp(&a, &b, sizeof(ClipContext)) == 0;
}

// The pose is one of the kept ones (or the rest pose): read it before `keep` more are made.
// `keep` is never overwritten by this call.
Sample SampleState(const AnimatorState& s, double time, const ClipContext& ctx, const Pose* keep = nullptr) {
    static const Pose rest;
    if (!s.clip) return {&rest, 0};
    double n = time / s.length;
    // With length 2, time 2.5 gives 1.25: a looping state samples 0.25, any other holds its end at
    // 1.
    n = s.loop ? n - std::floor(n) : std::clamp(n, 0.0, 1.0);
    const float t = static_cast<float>(n);
    // One ring per thread, so lookups need no lock; a returned pointer refers to the calling
    // thread's slots.
    thread_local std::array<KeptSample, kKeptSamples> kept;
    thread_local std::size_t next = 0;
    for (const KeptSample& k : kept) {
        if (k.clip == s.clip->pose && std::bit_cast<std::uint32_t>(k.n) == std::bit_cast<std::uint32_t>(t) &&
            SameContext(k.ctx, ctx)) {
            return {&k.pose, s.clip->joints};
        }
    }
    // A cache hit can lie in the very slot due for reuse. If `keep` is in slot 5 and next is 5,
    // the new sample goes to slot 6 and the pose already handed out survives.
    if (&kept[next].pose == keep) next = (next + 1) % kKeptSamples;
    KeptSample& k = kept[next];
    next = (next + 1) % kKeptSamples;
    k.clip = nullptr;  // until it holds this sample
    // A clip may leave joints unset, and those must show the rest pose rather than what the slot
    // held before.
    k.pose = Pose();
    s.clip->pose(t, ctx, k.pose);
    k.clip = s.clip->pose;
    k.n = t;
    k.ctx = ctx;
    return {&k.pose, s.clip->joints};
}
}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    leaving_.resize(controller_->layers.size());
    for (std::size_t li = 0; li < controller_->layers.size(); ++li) {
        const AnimatorLayer& layer = controller_->layers[li];
        leaving_[li].resize(layer.states.size());
        for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            const AnimatorTransition& t = layer.transitions[ti];
            for (std::size_t si = 0; si < layer.states.size(); ++si) {
                const int state = static_cast<int>(si);
                // An any-state transition to state 2 is listed for every state but 2, unless it
                // may go to itself. A transition that names its sources may name its own target,
                // whatever that flag says.
                const bool leaves = t.from.empty()
                                        ? t.to != state || t.canTransitionToSelf
                                        : std::find(t.from.begin(), t.from.end(), state) != t.from.end();
                if (leaves) leaving_[li][si].push_back(static_cast<int>(ti));
            }
        }
    }
    Reset();
}

// Also the last step of construction. The version rises instead of returning to 0, so a pose
// cached before the reset does not pass for current.
void AnimatorStateMachine::Reset() {
    const AnimatorController& c = *controller_;
    values_.assign(c.parameters.size(), Value{});
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        values_[i].f = c.parameters[i].defaultFloat;
        values_[i].i = c.parameters[i].defaultInt;
        values_[i].b = c.parameters[i].defaultBool;
    }
    layers_.assign(c.layers.size(), LayerRun{});
    for (std::size_t i = 0; i < c.layers.size(); ++i) layers_[i].state = c.layers[i].entry;
    ++version_;
}

void AnimatorStateMachine::SetFloat(int p, float v) {
    values_[p].f = v;
}
void AnimatorStateMachine::SetInt(int p, int v) {
    values_[p].i = v;
}
void AnimatorStateMachine::SetBool(int p, bool v) {
    values_[p].b = v;
}
float AnimatorStateMachine::GetFloat(int p) const {
    return values_[p].f;
}
int AnimatorStateMachine::GetInt(int p) const {
    return values_[p].i;
}
bool AnimatorStateMachine::GetBool(int p) const {
    return values_[p].b;
}

// The parameter's type picks which field of Value is read. Greater and Less are strict, so an
// equal value satisfies neither.
bool AnimatorStateMachine::ConditionHolds(const AnimatorCondition& c) const {
    const Value& v = values_[c.parameter];
    using Op = AnimatorCondition::Op;
    switch (controller_->parameters[c.parameter].type) {
        case ParameterType::Trigger:
        case ParameterType::Bool:
            return c.op == Op::Set ? v.b : v.b == (c.value != 0);
        case ParameterType::Float:
            return c.op == Op::Greater ? v.f > c.value : v.f < c.value;
        case ParameterType::Int: {
            const int x = static_cast<int>(c.value);
            switch (c.op) {
                case Op::Equals:
                    return v.i == x;
                case Op::NotEquals:
                    return v.i != x;
                case Op::Greater:
                    return v.i > x;
                case Op::Less:
                    return v.i < x;
                case Op::Set:
                    return false;
            }
        }
    }
    return false;
}

// `before` and `now` are normalised times around one step, counted on through loops. The first
// test stays true once the time is reached, so such a transition can wait for its conditions; the
// looping test is true only on the step that crosses the point.
bool AnimatorStateMachine::ExitTimeReached(const AnimatorState& s, double before, double now,
                                           double exitTime) const {
    if (!s.loop || exitTime >= 1) return now + kTimeEpsilon >= exitTime;
    // A looping state offers its exit point once a loop, when the time passes it.
    const double n = std::floor(now - exitTime + kTimeEpsilon);
    return n >= 0 && exitTime + n > before + kTimeEpsilon;
}

void AnimatorStateMachine::Fire(LayerRun& run, const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        if (controller_->parameters[c.parameter].type == ParameterType::Trigger)
            consumed_.push_back(c.parameter);
    }
    // No fade: the target is current at once, and IsInTransition does not report it.
    if (t.duration <= 0) {
        run.state = t.to;
        run.time = 0;
        run.next = -1;
        return;
    }
    run.next = t.to;
    run.nextTime = 0;
    run.fadeElapsed = 0;
    run.fadeDuration = t.duration;
}

void AnimatorStateMachine::StepLayer(std::size_t index, double dt) {
    LayerRun& run = layers_[index];
    const AnimatorLayer& layer = controller_->layers[index];
    const AnimatorState* cur = &layer.states[run.state];
    // Taken before the clock moves, as ExitTimeReached needs both ends of the step.
    double before = run.time / cur->length;
    run.time += dt * cur->speed;
    if (run.next >= 0) {
        const double step = dt * layer.states[run.next].speed;
        run.nextTime += step;
        // Fades run in plain seconds; state speed does not shorten them.
        run.fadeElapsed += dt;
        if (run.fadeElapsed + kTimeEpsilon < run.fadeDuration) return;  // transitions wait for the fade
        run.state = run.next;
        // The new current state carries on from the time it played during the fade, so the pose
        // does not jump.
        run.time = run.nextTime;
        run.next = -1;
        cur = &layer.states[run.state];
        // Restated in the new state's own length, so an exit point it crossed during this very
        // step still counts.
        before = std::max(0.0, run.time - step) / cur->length;
    }
    const double now = run.time / cur->length;
    for (int ti : leaving_[index][run.state]) {
        const AnimatorTransition& t = layer.transitions[ti];
        if (t.hasExitTime && !ExitTimeReached(*cur, before, now, t.exitTime)) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions) holds = holds && ConditionHolds(c);
        if (!holds) continue;
        Fire(run, t);
        return;
    }
}

void AnimatorStateMachine::Update(double dt) {
    // Conditions are still tested when dt is 0, so a changed parameter can start a transition
    // without time passing.
    if (dt < 0) dt = 0;
    consumed_.clear();
    for (std::size_t i = 0; i < layers_.size(); ++i) StepLayer(i, dt);
    for (int p : consumed_) values_[p].b = false;
    ++version_;
}

// On failure nothing changes. Parameters and set triggers are kept, so the next Update may leave
// the new state straight away.
bool AnimatorStateMachine::Play(const std::string& stateName, int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    const int s = controller_->layers[layer].FindState(stateName);
    if (s < 0) return false;
    LayerRun& run = layers_[layer];
    run.state = s;
    run.time = 0;
    run.next = -1;
    ++version_;
    return true;
}

AnimatorStateInfo AnimatorStateMachine::Info(int layer, int state, double time) const {
    const AnimatorState& s = controller_->layers[layer].states[state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.normalizedTime = time / s.length;
    // A 1 second state at speed 2 reports 0.5. At speed 0 or below the plain length is given,
    // which avoids dividing by zero.
    info.length = s.speed > 0 ? s.length / s.speed : s.length;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo AnimatorStateMachine::currentState(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo AnimatorStateMachine::nextState(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].next < 0) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool AnimatorStateMachine::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].next >= 0;
}

// `layer` must be in range, unlike in currentState. The reference points into the controller.
const std::string& AnimatorStateMachine::currentStateName(int layer) const {
    return controller_->layers[layer].states[layers_[layer].state].name;
}

// Layers are applied in order, each blended over the result of those below. Joints outside
// `joints` keep what the caller had in `out`.
void AnimatorStateMachine::EvaluatePose(const ClipContext& ctx, Pose& out, std::uint32_t joints) const {
    for (int j = 0; j < kHumanJointCount; ++j) {
        if (joints & (1u << j)) out.rotation[j] = glm::quat(1, 0, 0, 0);
    }
    out.rootOffset = glm::vec3(0.0f);
    float upper = 1;  // how much the layers above 0 may show: less while layer 0 holds the whole body
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const LayerRun& run = layers_[li];
        const AnimatorLayer& layer = controller_->layers[li];
        const AnimatorState& sa = layer.states[run.state];
        const Sample a = SampleState(sa, run.time, ctx);
        // Drives no joints until a fade supplies a real sample.
        Sample b{a.pose, 0};
        float w = 0;
        const AnimatorState* sb = nullptr;
        if (run.next >= 0) {
            sb = &layer.states[run.next];
            b = SampleState(*sb, run.nextTime, ctx, a.pose);
            w = run.fadeDuration > 0 ? static_cast<float>(std::min(1.0, run.fadeElapsed / run.fadeDuration))
                                     : 1.0f;
        }
        // Layer 0 ignores its own weight, as there is nothing beneath it but the rest pose.
        const float layerWeight = li == 0 ? 1.0f : layer.weight * upper;
        for (int j = 0; j < kHumanJointCount; ++j) {
            const std::uint32_t bit = 1u << j;
            if (!(layer.mask & joints & bit)) continue;
            // A joint driven by both states blends between them. One driven by a single state
            // fades against the layers below: a quarter into the fade, a source-only joint has
            // alpha 0.75 and a destination-only joint 0.25.
            const bool inA = a.joints & bit, inB = sb && (b.joints & bit);
            float alpha;
            glm::quat r;
            if (inA && inB) {
                alpha = 1;
                r = math::Nlerp(a.pose->rotation[j], b.pose->rotation[j], w);
            } else if (inA) {
                alpha = 1 - w;
                r = a.pose->rotation[j];
            } else if (inB) {
                alpha = w;
                r = b.pose->rotation[j];
            } else {
                continue;
            }
            alpha *= layerWeight;
            if (alpha >= 1) {
                out.rotation[j] = r;
            } else if (alpha > 0) {
                out.rotation[j] = math::Nlerp(out.rotation[j], r, alpha);
            }
        }
        if (li == 0) {
            out.rootOffset =
                sb ? a.pose->rootOffset + (b.pose->rootOffset - a.pose->rootOffset) * w : a.pose->rootOffset;
            const float fa = sa.fullBody ? 1.0f : 0.0f, fb = sb && sb->fullBody ? 1.0f : 0.0f;
            // Set after layer 0 is posed and used by the layers that follow. A quarter into a fade
            // to a full-body state, they keep 0.75 of their weight.
            upper = 1 - (sb ? fa + (fb - fa) * w : fa);
        }
    }
}

}  // namespace tv
