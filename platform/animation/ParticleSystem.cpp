#include "platform/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/scenefile/Fields.h"

// Registered under its plain name, as scene files write it.
using tv::ParticleSystem;
TV_REGISTER_COMPONENT(ParticleSystem) {
    using P = tv::ParticleSystem;
    t.Field("preset", &P::preset);
    t.Field("playOnAwake", &P::playOnAwake);
    t.Field("looping", &P::looping);
    t.Field("duration", &P::duration);
    t.Field("rateOverTime", &P::rateOverTime);
    t.Field("bursts", &P::bursts);
    t.Field("startLifetime", &P::startLifetime);
    t.Field("startSpeed", &P::startSpeed);
    t.Field("startSize", &P::startSize);
    t.Field("startRotation", &P::startRotation);
    t.Field("rotationSpeed", &P::rotationSpeed);
    t.Field("startColor", &P::startColor);
    t.Field("startColor2", &P::startColor2);
    t.Field("colorOverLifetime", &P::colorOverLifetime);
    t.Field("sizeOverLifetime", &P::sizeOverLifetime);
    t.Field("gravityModifier", &P::gravityModifier);
    t.Field("drag", &P::drag);
    t.Field("shape", &P::shape);
    t.Field("angle", &P::angle);
    t.Field("radius", &P::radius);
    t.Field("maxParticles", &P::maxParticles);
    t.Field("randomSeed", &P::randomSeed);
    t.Computed("isPlaying", [](const P& p) { return p.isPlaying(); });
    t.Computed("particleCount", [](const P& p) { return p.particleCount(); });
    t.Operation("Play", &P::Play);
    t.Operation("Stop", &P::Stop);
    t.Operation("Clear", &P::Clear);
}

namespace tv {
namespace {

constexpr float kGravity = 9.81f;
constexpr double kMinDuration = 0.01;

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;  // SplitMix's step

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += kGolden);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uniform in [0, 1] from the next value of a generator.
float Next(std::uint64_t& state) {
    return static_cast<float>(SplitMix(state) >> 40) / static_cast<float>((1u << 24) - 1);
}
float Between(glm::vec2 range, std::uint64_t& state) {
    return range.x + (range.y - range.x) * Next(state);
}
// Draws one particle takes: its shape's, then speed, colour, size, rotation, spin, lifetime.
constexpr std::uint64_t kSphereDraws = 3 + 6, kConeDraws = 4 + 6;

std::uint64_t NameHash(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

template <class V>
V KeyAt(const std::vector<V>& keys, float u, V none) {
    if (keys.empty()) return none;
    if (keys.size() == 1) return keys[0];
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    const float f = x - static_cast<float>(i);
    return keys[i] + (keys[i + 1] - keys[i]) * f;
}

// Preset files, parsed once. A file that cannot be read or parsed is remembered as its error.
struct PresetFile {
    Json values;
    std::string error;
};
std::string PresetPath(const std::string& name) {
    return Resources::AssetDir() + "/particles/" + name + ".json";
}

const PresetFile& LoadPreset(const std::string& name) {
    static std::map<std::string, PresetFile> cache;
    const std::string path = PresetPath(name);
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    PresetFile f;
    if (name.find("..") != std::string::npos) {
        f.error = "\"" + name + "\" is not a preset name";
    } else {
        try {
            f.values = Json::parse(Resources::ReadText(path));
            if (!f.values.is_object()) f.error = path + ": expected an object of particle fields";
        } catch (const Json::parse_error& e) {
            f.error = path + ": not valid JSON: " + e.what();
        } catch (const std::exception&) {
            f.error = path + ": no such particle preset";
        }
    }
    return cache.emplace(path, std::move(f)).first->second;
}

}  // namespace

void ParticleSystem::ApplyPreset() {
    if (preset == appliedPreset_) return;
    appliedPreset_ = preset;
    if (preset.empty()) return;
    const PresetFile& file = LoadPreset(preset);
    const std::string owner = "ParticleSystem on \"" + gameObject().path() + "\": ";
    if (!file.error.empty()) {
        Log::Error(owner + file.error);
        return;
    }
    const std::string path = PresetPath(preset);
    static const ParticleSystem defaults;
    ComponentType& type = TypeOf<ParticleSystem>();
    type.EnsureDescribed();
    for (auto it = file.values.begin(); it != file.values.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f || !f->designer || it.key() == "preset") {
            Log::Error(owner + path + ": " + it.key() + ": not a particle field");
            continue;
        }
        const RefContext& refs = NullRefContext();
        if (f->get(*this, refs) != f->get(defaults, refs)) continue;  // set beside the preset: it wins
        try {
            f->set(*this, it.value(), refs);
        } catch (const std::exception& e) {
            Log::Error(owner + path + ": " + it.key() + ": " + e.what());
        }
    }
}

void ParticleSystem::Play() {
    ApplyPreset();
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    const std::uint64_t base =
        randomSeed != 0 ? static_cast<std::uint64_t>(randomSeed) : NameHash(gameObject().name);
    rng_ = base ^ (0xD1B54A32D192ED03ull * ++plays_);
}

void ParticleSystem::Stop() {
    emitting_ = false;
    if (alive_ == 0) playing_ = false;
}

void ParticleSystem::Clear() {
    live_.clear();
    alive_ = 0;
    timed_ = 0;
    deaths_.clear();
    runs_.clear();
    unmade_ = false;
    view_.clear();
    viewStale_ = false;
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    // Compared in place: this runs every frame of emission.
    auto is = [&](const char* name, std::size_t n) { return shape.size() == n && std::memcmp(shape.data(), name, n) == 0; };
    const bool sphere = is("sphere", 6);
    if (!sphere && !is("cone", 4) && !warnedShape_) {
        warnedShape_ = true;
        Log::Warning("ParticleSystem on \"" + gameObject().path() + "\": shape \"" + shape +
                     "\" is not \"cone\" or \"sphere\"; emitting as a cone");
    }
    // Most frames of a steady rate emit nothing.
    if (count <= 0 || static_cast<int>(alive_) >= maxParticles) return;
    const Emission now{startColor, startColor2,   startSpeed, startSize, startRotation,
                       rotationSpeed, angle, radius, sphere ? 1u : 0u};
    static_assert(sizeof(Emission) == 19 * sizeof(float), "Emission is compared as plain bits");
    if (std::memcmp(&now, &emission_, sizeof now) != 0) {
        if (unmade_) MakeAll();  // with what they were emitted with
        emission_ = now;
    }
    const Transform& tr = transform();
    const glm::vec3 origin = tr.position();
    const glm::quat rot = tr.rotation();
    const std::uint64_t draws = sphere ? kSphereDraws : kConeDraws;
    for (int n = 0; n < count && static_cast<int>(alive_) < maxParticles; ++n) {
        // Only the lifetime (the last draw) is needed now: the rest are worked out when the
        // particle is looked at, from the generator's state, which steps by a constant.
        Live p;
        p.seed = rng_;
        rng_ += (draws - 1) * kGolden;
        p.lifetime = std::max(1e-3f, Between(startLifetime, rng_));
        p.position = origin;
        p.emitterRotation = rot;
        p.made = false;
        p.age = 0;
        p.moved = steps_;
        p.timed = true;
        p.born = p.dies = tick_;
        if (tableDt_ != 0) {
            // The first step whose age reaches the lifetime (the table grows as far as needed;
            // a lifetime too long for it, or one the sums never reach, is kept by the particle).
            constexpr std::size_t kMostSteps = 1u << 16;
            while (ages_.back() < p.lifetime && ages_.size() < kMostSteps) {
                const float next = ages_.back() + tableDt_;
                if (!(next > ages_.back())) break;
                ages_.push_back(next);
            }
            if (ages_.back() >= p.lifetime) {
                const auto k = std::lower_bound(ages_.begin(), ages_.end(), p.lifetime) - ages_.begin();
                p.timed = false;
                p.dies = tick_ + static_cast<std::uint32_t>(k);
                deaths_.push_back(p.dies);
                std::push_heap(deaths_.begin(), deaths_.end(), std::greater<>());
            }
        }
        if (p.timed) ++timed_;
        live_.push_back(p);
        ++alive_;
    }
    unmade_ = true;
}

void ParticleSystem::Make(Live& p) const {
    const Emission& e = emission_;
    std::uint64_t r = p.seed;
    glm::vec3 pos, dir;
    if (e.sphere) {
        // Uniform in the ball: direction on the sphere, radius by the cube root.
        const float z = 2 * Next(r) - 1, a = 6.2831853f * Next(r);
        const float rr = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = glm::vec3(rr * std::cos(a), rr * std::sin(a), z);
        pos = dir * (e.radius * std::cbrt(Next(r)));
    } else {
        const float cosMax = std::cos(glm::radians(std::clamp(e.angle, 0.0f, 180.0f)));
        const float c = 1 - (1 - cosMax) * Next(r), a = 6.2831853f * Next(r);
        const float s = std::sqrt(std::max(0.0f, 1 - c * c));
        dir = glm::vec3(s * std::cos(a), s * std::sin(a), c);
        const float rr = e.radius * std::sqrt(Next(r)), b = 6.2831853f * Next(r);
        pos = glm::vec3(rr * std::cos(b), rr * std::sin(b), 0);
    }
    const glm::quat& rot = p.emitterRotation;
    p.position = p.position + rot * pos;
    p.velocity = rot * dir * Between(e.startSpeed, r);
    const float mix = Next(r);
    p.color = e.startColor + (e.startColor2 - e.startColor) * mix;
    p.size = Between(e.startSize, r);
    p.rotation = Between(e.startRotation, r);
    p.spin = Between(e.rotationSpeed, r);
    p.made = true;
}

void ParticleSystem::MakeAll() const {
    for (Live& p : live_) {
        if (!p.made && !Dead(p)) Make(p);
    }
    unmade_ = false;
}

void ParticleSystem::Owe(const Motion& m) {
    static_assert(sizeof(Motion) == 5 * sizeof(float), "Motion is compared as plain bits");
    if (!runs_.empty() && std::memcmp(&runs_.back().motion, &m, sizeof m) == 0) {
        ++runs_.back().end;
    } else {
        runs_.push_back({m, steps_ + 1});
    }
    ++steps_;
}

void ParticleSystem::Simulate(double dt) {
    if (!playing_) return;
    if (dt < 0) dt = 0;
    const float fdt = static_cast<float>(dt);
    const float damping = std::max(0.0f, 1 - drag * fdt);
    const glm::vec3 gravity(0, -kGravity * gravityModifier, 0);
    Age(fdt);
    if (alive_ == 0) {
        live_.clear();
        runs_.clear();
        unmade_ = false;
    } else {
        if (live_.size() - alive_ > std::max<std::size_t>(alive_, 32)) DropDead();
        Owe({gravity, fdt, damping});
        if (runs_.size() >= kMostRuns) CatchUp();
    }

    if (emitting_) {
        const double cycle = std::max(kMinDuration, static_cast<double>(duration));
        double remaining = dt;
        do {
            const double from = cycleTime_;
            const double to = std::min(cycle, from + remaining);
            remaining -= to - from;
            // Bursts due in [from, to): one at 0 fires with the first frame of a cycle.
            int burst = 0;
            for (const glm::vec2& b : bursts) {
                if (b.x >= from && b.x < to) burst += std::max(0, static_cast<int>(std::lround(b.y)));
            }
            pending_ += std::max(0.0f, rateOverTime) * (to - from);
            const int steady = static_cast<int>(pending_);
            pending_ -= steady;
            Emit(burst + steady);
            cycleTime_ = to;
            if (cycleTime_ >= cycle) {
                if (looping) {
                    cycleTime_ = 0;
                } else {
                    emitting_ = false;
                    break;
                }
            }
        } while (remaining > 1e-12);
    }
    if (!emitting_ && alive_ == 0) playing_ = false;
    viewStale_ = true;
}

void ParticleSystem::Retable(float dt) {
    for (Live& p : live_) {
        if (p.timed) continue;
        if (p.dies <= tick_) {
            p.age = p.lifetime;  // dead already: that age keeps it so
        } else {
            p.age = AgeOf(p);
            ++timed_;
        }
        p.timed = true;
    }
    deaths_.clear();
    ages_.assign(1, 0.0f);
    tableDt_ = dt;
    tick_ = 0;
}

void ParticleSystem::Age(float dt) {
    if (dt == 0) return;  // age + 0 is age: nothing dies
    if (dt != tableDt_) Retable(dt);
    ++tick_;
    while (!deaths_.empty() && deaths_.front() <= tick_) {
        std::pop_heap(deaths_.begin(), deaths_.end(), std::greater<>());
        deaths_.pop_back();
        --alive_;
    }
    if (timed_ == 0) return;
    for (Live& p : live_) {
        if (!p.timed || p.age >= p.lifetime) continue;  // tabled, or died in an earlier frame
        p.age += dt;
        if (p.age >= p.lifetime) --alive_, --timed_;
    }
}

void ParticleSystem::CatchUp() const {
    // Frame by frame, as if each had moved it at once: the same run gives the same particles
    // whenever they are looked at.
    for (Live& p : live_) {
        if (Dead(p)) continue;  // a particle that died unseen is never made or moved
        if (!p.made) Make(p);
        std::uint64_t k = p.moved;
        for (const Run& run : runs_) {
            const Motion& m = run.motion;
            for (; k < run.end; ++k) {
                p.velocity = (p.velocity + m.gravity * m.dt) * m.damping;
                p.position += p.velocity * m.dt;
                p.rotation += p.spin * m.dt;
            }
        }
        p.moved = steps_;
    }
    runs_.clear();
    unmade_ = false;
}

void ParticleSystem::DropDead() const {
    live_.erase(std::remove_if(live_.begin(), live_.end(), [this](const Live& p) { return Dead(p); }),
                live_.end());
}

void ParticleSystem::RebuildView() const {
    viewStale_ = false;
    CatchUp();
    DropDead();
    view_.resize(live_.size());
    for (std::size_t i = 0; i < live_.size(); ++i) {
        const Live& p = live_[i];
        const float u = AgeOf(p) / p.lifetime;
        Particle& v = view_[i];
        v.position = p.position;
        v.size = p.size * KeyAt(sizeOverLifetime, u, 1.0f);
        v.color = p.color * KeyAt(colorOverLifetime, u, glm::vec4(1.0f));
        v.rotation = p.rotation;
    }
}

void ParticleSystem::Awake() {
    ApplyPreset();
}

namespace {
std::vector<Handle<ParticleSystem>>& EnabledList() {
    static std::vector<Handle<ParticleSystem>> list;
    return list;
}
}  // namespace

const std::vector<Handle<ParticleSystem>>& ParticleSystem::Enabled() {
    auto& list = EnabledList();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<ParticleSystem>& h) { return !h; }),
               list.end());
    return list;
}

void ParticleSystem::OnEnable() {
    auto& list = EnabledList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Handle<ParticleSystem>& h) { return h == this || !h; }),
               list.end());
    emitting_ = false;
    Clear();
}

void ParticleSystem::LateUpdate() {
    ApplyPreset();
    Simulate(Time::deltaTime);
}

}  // namespace tv
