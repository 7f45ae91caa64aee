/*
 * Supplies the sky, fog and sun values the scene is drawn with. The first call of skies() reads
 * the sky file, checks it through ParseSkies and keeps the list; a missing or faulty file is
 * replaced by the built-in skies, and a short one is filled up from them. sky() then picks an
 * entry by the static skybox index on each call, so a change of index takes effect at once.
 * ReloadSkies drops the kept list, and the next call reads the file again.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/scenefile/Fields.h"

namespace tv {
namespace {

// An empty optional means that nothing has been read yet, which is different from a list that was
// read.
std::optional<std::vector<SkyMaterial>>& Loaded() {
    static std::optional<std::vector<SkyMaterial>> skies;
    return skies;
}

// The out-of-range index last warned about; it belongs to the loaded list and goes with it.
int& WarnedFor() {
    static int index = -1;
    return index;
}

// Normalises the direction because the shaders use it in dot products as a unit vector, and the
// rounded decimals in the table are only nearly of length 1.
SkyMaterial Make(const char* name, glm::vec3 zenith, glm::vec3 horizon, glm::vec3 fog, float fogStart, float fogEnd,
                 glm::vec3 sunDirection, glm::vec3 sunColor, glm::vec3 ambient) {
    return {name, zenith, horizon, fog, fogStart, fogEnd, glm::normalize(sunDirection), sunColor, ambient};
}

glm::vec3 ReadVec3(const Json& entry, const char* key, std::size_t index) {
    const Json* v = entry.contains(key) ? &entry.at(key) : nullptr;
    // The order matters: the pointer, the type and the size are checked before any element is
    // indexed, since indexing a const array past its end is undefined.
    if (!v || !v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number()) {
        throw std::runtime_error("sky " + std::to_string(index) + ": \"" + key + "\" must be an array of 3 numbers");
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// Like ReadVec3, names the sky and the key in its error, which skies() passes on to the log.
float ReadNumber(const Json& entry, const char* key, std::size_t index) {
    if (!entry.contains(key) || !entry.at(key).is_number()) {
        throw std::runtime_error("sky " + std::to_string(index) + ": \"" + key + "\" must be a number");
    }
    return entry.at(key).get<float>();
}

}  // namespace

// The position in this list is the value of skybox, and skies() fills short files by position, so
// moving an entry changes which sky an index shows.
std::vector<SkyMaterial> RenderSettings::BuiltInSkies() {
    return {
        Make("clear_day", {0.22f, 0.48f, 0.86f}, {0.66f, 0.82f, 0.95f}, {0.72f, 0.84f, 0.94f}, 45, 130,
             {-0.349f, -0.848f, 0.399f}, {1.0f, 0.96f, 0.88f}, {0.42f, 0.46f, 0.52f}),
        Make("late_afternoon", {0.28f, 0.5f, 0.8f}, {0.86f, 0.8f, 0.66f}, {0.84f, 0.78f, 0.66f}, 40, 125,
             {-0.702f, -0.451f, 0.551f}, {1.0f, 0.86f, 0.64f}, {0.4f, 0.38f, 0.36f}),
        Make("sunset", {0.26f, 0.24f, 0.52f}, {0.98f, 0.54f, 0.28f}, {0.88f, 0.56f, 0.4f}, 35, 115,
             {-0.903f, -0.151f, 0.402f}, {1.0f, 0.58f, 0.32f}, {0.36f, 0.28f, 0.3f}),
        Make("dusk", {0.1f, 0.1f, 0.28f}, {0.52f, 0.36f, 0.5f}, {0.34f, 0.28f, 0.4f}, 30, 100,
             {-0.85f, -0.08f, -0.52f}, {0.62f, 0.44f, 0.6f}, {0.2f, 0.18f, 0.26f}),
        Make("overcast", {0.5f, 0.53f, 0.57f}, {0.7f, 0.72f, 0.74f}, {0.66f, 0.68f, 0.7f}, 35, 110,
             {-0.2f, -0.948f, 0.249f}, {0.72f, 0.72f, 0.74f}, {0.48f, 0.49f, 0.52f}),
        Make("foggy_morning", {0.7f, 0.74f, 0.76f}, {0.84f, 0.85f, 0.84f}, {0.82f, 0.83f, 0.82f}, 12, 60,
             {0.551f, -0.401f, 0.732f}, {0.92f, 0.88f, 0.78f}, {0.52f, 0.54f, 0.56f}),
        Make("stormy", {0.16f, 0.18f, 0.22f}, {0.36f, 0.4f, 0.42f}, {0.3f, 0.33f, 0.36f}, 25, 90,
             {0.302f, -0.905f, -0.302f}, {0.46f, 0.5f, 0.56f}, {0.24f, 0.26f, 0.3f}),
        Make("night_moon", {0.02f, 0.03f, 0.09f}, {0.08f, 0.11f, 0.22f}, {0.05f, 0.07f, 0.14f}, 25, 95,
             {0.4f, -0.701f, -0.591f}, {0.44f, 0.52f, 0.72f}, {0.1f, 0.12f, 0.2f}),
        Make("dawn", {0.34f, 0.42f, 0.66f}, {0.96f, 0.74f, 0.62f}, {0.84f, 0.72f, 0.68f}, 35, 115,
             {0.88f, -0.2f, 0.43f}, {1.0f, 0.76f, 0.58f}, {0.34f, 0.32f, 0.38f}),
    };
}

std::vector<SkyMaterial> RenderSettings::ParseSkies(const std::string& text) {
    // The last argument turns exceptions off: bad text comes back as a discarded value, which the
    // next line turns into this function's own error.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error("not valid JSON");
    if (!doc.is_object() || !doc.contains("skies") || !doc.at("skies").is_array()) {
        throw std::runtime_error("expected an object with a \"skies\" array");
    }
    std::vector<SkyMaterial> out;
    for (const Json& entry : doc.at("skies")) {
        // Equals the entry's position in the file, because each pass either adds exactly one sky
        // or throws.
        std::size_t i = out.size();
        if (!entry.is_object()) throw std::runtime_error("sky " + std::to_string(i) + " is not an object");
        SkyMaterial m;
        // A missing name is no error: the fourth entry would be called "sky 3".
        m.name = entry.contains("name") && entry.at("name").is_string() ? entry.at("name").get<std::string>()
                                                                         : "sky " + std::to_string(i);
        m.zenith = ReadVec3(entry, "zenith", i);
        m.horizon = ReadVec3(entry, "horizon", i);
        m.fog = ReadVec3(entry, "fog", i);
        m.fogStart = ReadNumber(entry, "fogStart", i);
        m.fogEnd = ReadNumber(entry, "fogEnd", i);
        // Equal ends are refused too: 45 and 45 would leave no range to fade over, and the drawing
        // code would take it as no fog at all.
        if (!(m.fogEnd > m.fogStart) || m.fogStart < 0) {
            throw std::runtime_error("sky " + std::to_string(i) + ": fogEnd must lie beyond fogStart, both ≥ 0");
        }
        glm::vec3 sun = ReadVec3(entry, "sunDirection", i);
        // Normalising a zero vector would divide by zero and put NaN into the lighting.
        if (glm::length(sun) < 1e-4f) throw std::runtime_error("sky " + std::to_string(i) + ": sunDirection is zero");
        m.sunDirection = glm::normalize(sun);
        m.sunColor = ReadVec3(entry, "sunColor", i);
        m.ambient = ReadVec3(entry, "ambient", i);
        out.push_back(std::move(m));
    }
    if (out.empty()) throw std::runtime_error("the \"skies\" array is empty");
    return out;
}

// The fallback is stored like a good list, so a missing or broken file is reported once per load
// and not on each call. The reference stays good until ReloadSkies.
const std::vector<SkyMaterial>& RenderSettings::skies() {
    auto& loaded = Loaded();
    if (!loaded) {
        std::string path = Resources::AssetDir() + "/render/skies.json";
        std::vector<SkyMaterial> builtIn = BuiltInSkies();
        if (!std::filesystem::exists(path)) {
            Log::Warning("no sky file \"" + path + "\": using the built-in skies");
            loaded = std::move(builtIn);
        } else {
            try {
                // One faulty entry throws and gives up the whole file, so valid entries before it
                // are not kept. A valid file of four skies is then filled with built-in skies 4 to
                // 8, which makes index 4 "overcast".
                loaded = ParseSkies(Resources::ReadText(path));
                // A short file still leaves every index the game may choose drawable.
                for (std::size_t i = loaded->size(); i < builtIn.size(); ++i) loaded->push_back(builtIn[i]);
            } catch (const std::exception& e) {
                Log::Error("sky file \"" + path + "\": " + e.what() + "; using the built-in skies");
                loaded = std::move(builtIn);
            }
        }
    }
    return *loaded;
}

const SkyMaterial& RenderSettings::sky() {
    const auto& all = skies();
    // With nine skies, a skybox of 12 draws sky 8. The upper bound needs a list that is not empty,
    // which holds because ParseSkies refuses an empty array.
    int index = std::clamp(skybox, 0, static_cast<int>(all.size()) - 1);
    if (index != skybox && WarnedFor() != skybox) {
        WarnedFor() = skybox;
        Log::Warning("RenderSettings.skybox " + std::to_string(skybox) + " is out of range 0.." +
                     std::to_string(all.size() - 1) + ": drawing sky " + std::to_string(index));
    }
    return all[static_cast<std::size_t>(index)];
}

void RenderSettings::ReloadSkies() {
    // Destroys the list, so references obtained earlier from skies() or sky() must not be used
    // afterwards.
    Loaded().reset();
    WarnedFor() = -1;
}

// Registers the statics under the names by which they are reached from outside, so renaming a
// string here breaks whoever uses it.
TV_REGISTER_COMPONENT(RenderSettings) {
    t.Static("skybox", &RenderSettings::skybox);
    t.Static("fog", &RenderSettings::fog);
    t.Static("lodBias", &RenderSettings::lodBias);
}

}  // namespace tv
