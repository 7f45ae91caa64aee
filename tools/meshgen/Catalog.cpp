/*
 * Joins the figure and prop recipes into one list, and hashes mesh names into seeds.
 */
#include "Catalog.h"

namespace tv::meshgen {

std::vector<MeshRecipe> AllRecipes() {
    std::vector<MeshRecipe> all = FigureRecipes();
    for (MeshRecipe& prop : PropRecipes()) all.push_back(std::move(prop));
    return all;
}

std::uint32_t SeedFor(const std::string& name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // Unsigned multiplication wraps modulo 2^32, as the hash needs.
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

}  // namespace tv::meshgen
