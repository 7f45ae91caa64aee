#pragma once
// ParticleSystem: emits, moves and ages particles in world space, for the renderer to draw as
// camera-facing quads (platform/render/ParticleDrawing reads Enabled()). Simulated once a frame in LateUpdate
// by Time::deltaTime (so it holds at time scale 0), with its own seeded generator: the same run gives the
// same particles, headless or in a window, and emitting never disturbs the game's random sequence.
//
// Play starts an emission cycle of `duration` seconds (repeated while `looping`): a steady
// `rateOverTime` plus `bursts`. Stop ends emission; the particles already out live on, and
// isPlaying stays true until the last of them has died. Clear removes the particles at once.
// Deactivation stops and clears; activation plays again when `playOnAwake` is set.
//
// `preset` names assets/particles/<preset>.json, whose values are taken by every field still
// at its construction default when the system wakes or plays (fields set beside the preset win).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace tv {

class ParticleSystem : public Component {
  public:
    /// One live particle as the renderer draws it.
    struct Particle {
        glm::vec3 position{0.0f};  ///< world space, metres
        float size = 1;            ///< quad edge, metres
        glm::vec4 color{1.0f};     ///< RGBA, 0–1
        float rotation = 0;        ///< about the view axis, degrees
    };

    std::string preset;  ///< assets/particles/<preset>.json; empty: none
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;                 ///< seconds of one emission cycle
    float rateOverTime = 10;            ///< particles per second while emitting
    std::vector<glm::vec2> bursts;      ///< (seconds into the cycle, particle count)
    glm::vec2 startLifetime{5, 5};      ///< seconds, min and max
    glm::vec2 startSpeed{5, 5};         ///< metres per second along the emission direction, min and max
    glm::vec2 startSize{1, 1};          ///< metres, min and max
    glm::vec2 startRotation{0, 0};      ///< degrees, min and max
    glm::vec2 rotationSpeed{0, 0};      ///< degrees per second, min and max
    glm::vec4 startColor{1, 1, 1, 1};   ///< RGBA; each particle takes a colour between this
    glm::vec4 startColor2{1, 1, 1, 1};  ///< and this
    std::vector<glm::vec4>
        colorOverLifetime;                ///< evenly spaced keys multiplying the start colour; empty: none
    std::vector<float> sizeOverLifetime;  ///< evenly spaced keys multiplying the start size; empty: none
    float gravityModifier = 0;            ///< × 9.81 m/s² downwards
    float drag = 0;                       ///< fraction of its speed a particle loses per second
    std::string shape = "cone";           ///< "cone" (opening along the object's +z) or "sphere"
    float angle = 25;                     ///< cone half-angle, degrees
    float radius = 1;                     ///< cone base or sphere radius, metres
    int maxParticles = 1000;
    int randomSeed = 0;  ///< 0: taken from the object's name

    void Play();
    void Stop();
    void Clear();
    /// True from Play until emission has ended and the last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return alive_; }
    /// The live particles, oldest first (updated once a frame; worked out when first asked for,
    /// so headless runs that draw nothing never pay for it: a particle's draws and motion are
    /// owed until then, and one that dies unseen is never made or moved).
    const std::vector<Particle>& particles() const {
        if (viewStale_) RebuildView();
        return view_;
    }

    /// Advances the simulation (LateUpdate does this with Time::deltaTime).
    void Simulate(double dt);
    /// Every enabled system, in the order they were enabled: what the renderer draws.
    static const std::vector<Handle<ParticleSystem>>& Enabled();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Live {
        glm::vec3 position, velocity;  // until made: position is where the emitter stood
        glm::vec4 color;
        glm::quat emitterRotation;  // until made: how the emitter was turned
        float size, rotation, spin;
        float age, lifetime;  // age: kept by the particle while `timed`, else ages_[tick_ - born]
        std::uint64_t seed;   // generator state before its draws
        std::uint64_t moved;  // owed steps before this one are in its position, velocity and rotation
        std::uint32_t born, dies;  // ticks, while not `timed`: dies in the step to tick `dies`
        bool timed;
        bool made;  // its draws are worked out (a particle that dies unseen never needs them)
    };
    /// One frame's motion, owed by the particles alive in it.
    struct Motion {
        glm::vec3 gravity;  ///< metres per second²
        float dt;           ///< seconds
        float damping;      ///< velocity factor
    };
    /// Frames of one motion in a row: steps [previous run's end, end).
    struct Run {
        Motion motion;
        std::uint64_t end;
    };
    /// The fields a particle's draws are made from, as they were when it was emitted.
    struct Emission {
        glm::vec4 startColor, startColor2;
        glm::vec2 startSpeed, startSize, startRotation, rotationSpeed;
        float angle, radius;
        std::uint32_t sphere;
    };
    static constexpr std::size_t kMostRuns = 256;  // runs of motion kept owed before it is paid

    bool Dead(const Live& p) const { return p.timed ? p.age >= p.lifetime : p.dies <= tick_; }
    void CatchUp() const;
    void DropDead() const;
    /// Works out the draws of every particle emitted but not yet made.
    void MakeAll() const;
    void Make(Live& p) const;
    /// Steps every particle's age by dt, as `age += dt` each would.
    void Age(float dt);
    float AgeOf(const Live& p) const { return p.timed ? p.age : ages_[tick_ - p.born]; }
    /// Hands the particles that age by the table their ages, and starts a table for dt.
    void Retable(float dt);
    void Owe(const Motion& m);

    void ApplyPreset();
    void Emit(int count);
    void RebuildView() const;

    /// Dead or alive, in the order they were emitted: the dead are dropped a batch at a time,
    /// not one by one with every later particle moved down.
    mutable std::vector<Live> live_;
    std::size_t alive_ = 0;
    // While frames step by one dt, every particle born in one has the age ages_[k] k steps
    // later (the same sums of the same numbers): its death step is known at birth, and deaths_
    // holds it, soonest first. A frame of another dt ends the table; the particles then keep
    // their own ages. Frames of no time change no age.
    std::vector<float> ages_{0.0f};
    std::vector<std::uint32_t> deaths_;  // heap of the death ticks of the tabled live particles
    float tableDt_ = 0;                  // 0: no table; particles born now keep their own age
    std::uint32_t tick_ = 0;             // steps of tableDt_ since the table began
    std::size_t timed_ = 0;              // live particles that keep their own age
    // Owed motion, oldest first: steps [steps_ - owed, steps_) in runs.
    mutable std::vector<Run> runs_;
    std::uint64_t steps_ = 0;
    // What the particles not yet made were emitted with (any change makes them first).
    mutable bool unmade_ = false;
    Emission emission_{};
    mutable std::vector<Particle> view_;
    mutable bool viewStale_ = false;  // the simulation moved on since view_ was made
    std::string appliedPreset_;
    std::uint64_t rng_ = 0;
    std::uint32_t plays_ = 0;
    double cycleTime_ = 0;  // seconds into the current emission cycle
    double pending_ = 0;    // fractional particles owed by the steady rate
    bool playing_ = false;
    bool emitting_ = false;
    bool warnedShape_ = false;
};

}  // namespace tv
