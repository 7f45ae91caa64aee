#include "Props.h"

namespace tv::meshgen {
namespace {

// Minimap markers, seen only from straight above: white, so the scene's tint gives the colour.
MeshData MapMarker(std::uint32_t seed) {
    MeshBuilder m(seed, 0.0f);
    m.prism(Place({0, 0, 0}), 12, 1.0f, 1.0f, 0.2f, Hex(0xffffff));
    return m.finish();
}

// Points along +z: the player's facing on the minimap.
MeshData MapArrow(std::uint32_t seed) {
    MeshBuilder m(seed, 0.0f);
    const glm::vec3 tip(0, 0.2f, 1.4f), left(-1.0f, 0.2f, -1.0f), right(1.0f, 0.2f, -1.0f), notch(0, 0.2f, -0.4f);
    m.polygon({tip, right, notch}, {0, 1, 0}, Hex(0xffffff));
    m.polygon({tip, notch, left}, {0, 1, 0}, Hex(0xffffff));
    return m.finish();
}

}  // namespace

std::vector<MeshRecipe> MapMarkerRecipes() { return {{"map_marker", false, MapMarker, 100}, {"map_arrow", false, MapArrow, 20}}; }

}  // namespace tv::meshgen
