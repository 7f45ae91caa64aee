#include "platform/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>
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

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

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

float ParticleSystem::Next() {
    return static_cast<float>(SplitMix(rng_) >> 40) / static_cast<float>((1u << 24) - 1);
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
    nextDeath_ = UINT32_MAX;
    steps_.clear();
    view_.clear();
    viewStale_ = false;
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    const bool sphere = shape == "sphere";
    if (!sphere && shape != "cone" && !warnedShape_) {
        warnedShape_ = true;
        Log::Warning("ParticleSystem on \"" + gameObject().path() + "\": shape \"" + shape +
                     "\" is not \"cone\" or \"sphere\"; emitting as a cone");
    }
    // Most frames of a steady rate emit nothing.
    if (count <= 0 || static_cast<int>(alive_) >= maxParticles) return;
    const Transform& tr = transform();
    const glm::vec3 origin = tr.position();
    const glm::quat rot = tr.rotation();
    const float cosMax = std::cos(glm::radians(std::clamp(angle, 0.0f, 180.0f)));
    for (int n = 0; n < count && static_cast<int>(alive_) < maxParticles; ++n) {
        glm::vec3 pos, dir;
        if (sphere) {
            // Uniform in the ball: direction on the sphere, radius by the cube root.
            const float z = 2 * Next() - 1, a = 6.2831853f * Next();
            const float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = glm::vec3(r * std::cos(a), r * std::sin(a), z);
            pos = dir * (radius * std::cbrt(Next()));
        } else {
            const float c = 1 - (1 - cosMax) * Next(), a = 6.2831853f * Next();
            const float s = std::sqrt(std::max(0.0f, 1 - c * c));
            dir = glm::vec3(s * std::cos(a), s * std::sin(a), c);
            const float r = radius * std::sqrt(Next()), b = 6.2831853f * Next();
            pos = glm::vec3(r * std::cos(b), r * std::sin(b), 0);
        }
        Live p;
        p.position = origin + rot * pos;
        p.velocity = rot * dir * Between(startSpeed);
        const float mix = Next();
        p.color = startColor + (startColor2 - startColor) * mix;
        p.size = Between(startSize);
        p.rotation = Between(startRotation);
        p.spin = Between(rotationSpeed);
        p.age = 0;
        p.lifetime = std::max(1e-3f, Between(startLifetime));
        p.moved = static_cast<std::uint32_t>(steps_.size());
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
                nextDeath_ = std::min(nextDeath_, p.dies);
            }
        }
        if (p.timed) ++timed_;
        live_.push_back(p);
        ++alive_;
    }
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
        steps_.clear();
    } else {
        if (live_.size() - alive_ > std::max<std::size_t>(alive_, 32)) DropDead();
        steps_.push_back({gravity, fdt, damping});
        if (steps_.size() >= kMostOwed) CatchUp();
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
        p.age = AgeOf(p);
        p.timed = true;
        ++timed_;
    }
    ages_.assign(1, 0.0f);
    tableDt_ = dt;
    tick_ = 0;
    nextDeath_ = UINT32_MAX;
}

void ParticleSystem::Age(float dt) {
    if (dt == 0) return;  // age + 0 is age: nothing dies
    if (dt != tableDt_) Retable(dt);
    ++tick_;
    if (timed_ == 0 && tick_ < nextDeath_) return;
    nextDeath_ = UINT32_MAX;
    for (Live& p : live_) {
        if (p.timed) {
            if (p.age >= p.lifetime) continue;  // died in an earlier frame
            p.age += dt;
            if (p.age >= p.lifetime) --alive_, --timed_;
        } else if (p.dies <= tick_) {
            p.age = AgeOf(p);  // dead from now on: it keeps that age
            p.timed = true;
            --alive_;
        } else {
            nextDeath_ = std::min(nextDeath_, p.dies);
        }
    }
}

void ParticleSystem::CatchUp() const {
    // Frame by frame, as if each had moved it at once: the same run gives the same particles
    // whenever they are looked at.
    const std::uint32_t owed = static_cast<std::uint32_t>(steps_.size());
    for (Live& p : live_) {
        if (p.timed && p.age >= p.lifetime) continue;  // a particle that died unseen is never moved
        for (std::uint32_t k = p.moved; k < owed; ++k) {
            const Motion& m = steps_[k];
            p.velocity = (p.velocity + m.gravity * m.dt) * m.damping;
            p.position += p.velocity * m.dt;
            p.rotation += p.spin * m.dt;
        }
        p.moved = 0;
    }
    steps_.clear();
}

void ParticleSystem::DropDead() const {
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [](const Live& p) { return p.timed && p.age >= p.lifetime; }),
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
