#pragma once
// The sky's geometry: a dome of unit directions from just under the horizon to the zenith, with
// rings packed near the horizon where the gradient changes fastest. Colours are worked out per
// vertex from the sky material; under the dome the camera's clear colour (the fog) shows.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tv::SkyDome {

struct Geometry {
    std::vector<glm::vec3> directions;
    std::vector<std::uint32_t> indices;
};

Geometry Build(int segments = 32);

}  // namespace tv::SkyDome
