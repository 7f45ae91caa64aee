/*
 * Joins the recipe lists of the five prop groups into one, keeping the groups in order.
 */
#include "Props.h"

namespace tv::meshgen {

std::vector<MeshRecipe> PropRecipes() {
    std::vector<MeshRecipe> all;
    for (auto group : {BuildingRecipes, NatureRecipes, PickupRecipes, WeaponRecipes, MapMarkerRecipes})
        for (MeshRecipe& recipe : group()) all.push_back(std::move(recipe));
    return all;
}

}  // namespace tv::meshgen
