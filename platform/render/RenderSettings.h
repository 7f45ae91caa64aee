#pragma once
// The scene's look: which of the sky materials is used (gradient sky, fog and sun), and fog on
// or off. Game code sets RenderSettings::skybox; the automation reaches it as
// "RenderSettings.skybox".
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

/// One sky: a gradient from the horizon to the zenith, the fog that distant things fade into,
/// and the light of the sun (or the moon).
struct SkyMaterial {
    std::string name;
    glm::vec3 zenith{0.22f, 0.48f, 0.86f};   ///< RGB 0–1, straight up
    glm::vec3 horizon{0.66f, 0.82f, 0.95f};  ///< RGB 0–1, at eye level
    glm::vec3 fog{0.72f, 0.84f, 0.94f};      ///< RGB 0–1, what distant things fade into
    float fogStart = 45;                     ///< metres from the camera where fog begins
    float fogEnd = 130;                      ///< metres where everything is fog
    glm::vec3 sunDirection{-0.35f, -0.85f, 0.4f};  ///< unit, from the sun towards the ground
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};  ///< RGB, light on a face turned to the sun
    glm::vec3 ambient{0.42f, 0.46f, 0.52f};  ///< RGB, light on every face
};

class RenderSettings : public Component {
public:
    static inline int skybox = 0;   ///< index into skies()
    static inline bool fog = true;  ///< off: nothing fades and the draw distance is the camera's far plane
    static inline float lodBias = 1;  ///< over 1 keeps full detail further away, under 1 less far

    /// The sky materials of assets/render/skies.json, or the built-in ones when the file is
    /// missing or broken (logged once). Always nine or more.
    static const std::vector<SkyMaterial>& skies();
    /// The material of `skybox`; an index out of range is logged once and the nearest used.
    static const SkyMaterial& sky();
    /// Reads the sky file again (tests, after moving the asset folder); an index out of range is
    /// then logged again.
    static void ReloadSkies();
    /// The list the game ships with when the sky file is absent.
    static std::vector<SkyMaterial> BuiltInSkies();
    /// Reads a sky list in the file's form; throws std::runtime_error saying what is wrong.
    static std::vector<SkyMaterial> ParseSkies(const std::string& jsonText);
};

}  // namespace tv
