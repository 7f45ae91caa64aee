#pragma once

#include "Catalog.h"
#include "MeshBuilder.h"

// Static props, grouped by kind; none has joints.
namespace tv::meshgen {

std::vector<MeshRecipe> BuildingRecipes();
std::vector<MeshRecipe> NatureRecipes();
std::vector<MeshRecipe> PickupRecipes();
std::vector<MeshRecipe> WeaponRecipes();
std::vector<MeshRecipe> MapMarkerRecipes();

}  // namespace tv::meshgen
