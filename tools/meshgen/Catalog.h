#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/mesh/MeshData.h"

namespace tv::meshgen {

// One mesh the game ships: its file name (without .tvm) and how to make it.
struct MeshRecipe {
    std::string name;
    bool figure;  // articulated, with the shared humanoid skeleton
    std::function<MeshData(std::uint32_t seed)> build;
    int maxTriangles;  // keeps phones fast; --check enforces it
};

// Figures must carry enough detail to read at phone size and no more.
constexpr int kFigureMinTriangles = 600;
constexpr int kFigureMaxTriangles = 1500;

std::vector<MeshRecipe> FigureRecipes();
std::vector<MeshRecipe> PropRecipes();
std::vector<MeshRecipe> AllRecipes();

// Fixed seed per mesh name, so rebuilding never changes a file.
std::uint32_t SeedFor(const std::string& name);

}  // namespace tv::meshgen
