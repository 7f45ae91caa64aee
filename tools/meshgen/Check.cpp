/*
 * Checks a folder of built meshes against the recipe catalogue. CheckMeshes gathers names from the
 * manifest and from the .tvm files on disk, reports where those and the recipes differ, then loads
 * each gathered name and passes the mesh to Inspect with its recipe, if it has one. Inspect
 * returns phrases, which CheckMeshes prints and counts, so the number returned covers both the
 * folder's contents and the meshes themselves.
 */
#include "Check.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Catalog.h"
#include "Humanoid.h"

namespace tv::meshgen {
namespace {

std::string Vec(const glm::vec3& v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// Problems with one loaded mesh, as short phrases.
std::vector<std::string> Inspect(const MeshData& mesh, const MeshRecipe* recipe) {
    std::vector<std::string> problems;
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0) problems.push_back("no triangles");
    std::size_t wrong = 0;
    for (std::size_t t = 0; t < triangles; ++t) {
        const MeshVertex& a = mesh.vertices[mesh.indices[3 * t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[3 * t + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[3 * t + 2]];
        // The meshes' winding makes cross(c - a, b - a) point outward: a (0,0,0), b (1,0,0), c
        // (0,1,0) gives (0,0,-1). A triangle of no area gives a zero vector, so its dot products
        // are 0 and it counts as wrong.
        const glm::vec3 face = glm::cross(c.position - a.position, b.position - a.position);
        for (const MeshVertex* v : {&a, &b, &c})
            if (glm::dot(face, v->normal) <= 0.0f || std::abs(glm::length(v->normal) - 1.0f) > 1e-3f) {
                ++wrong;
                // One bad corner is enough; stopping here counts triangles, not vertices.
                break;
            }
    }
    if (wrong) problems.push_back(std::to_string(wrong) + " triangles whose normals disagree with their winding");
    // Without a recipe there is no budget or figure flag to test against.
    if (!recipe) return problems;

    if (int(triangles) > recipe->maxTriangles)
        problems.push_back("over budget: " + std::to_string(triangles) + " > " + std::to_string(recipe->maxTriangles));
    if (!recipe->figure) {
        if (!mesh.joints.empty()) problems.push_back("a static prop with joints");
        return problems;
    }
    if (int(triangles) < kFigureMinTriangles) problems.push_back("too plain for a figure: " + std::to_string(triangles));
    // Return on a mismatch, because the loops below index by JointCount and would run past a
    // shorter joint list.
    if (mesh.joints.size() != JointCount) {
        problems.push_back("has " + std::to_string(mesh.joints.size()) + " joints, not the humanoid " +
                           std::to_string(int(JointCount)));
        return problems;
    }
    std::vector<int> used(JointCount, 0);
    for (const MeshVertex& v : mesh.vertices) ++used[v.joint];
    for (int j = 0; j < JointCount; ++j) {
        if (mesh.joints[j].name != kJoints[j].name || mesh.joints[j].parent != kJoints[j].parent)
            problems.push_back("joint " + std::to_string(j) + " is '" + mesh.joints[j].name + "' under " +
                               std::to_string(mesh.joints[j].parent));
        if (!used[j]) problems.push_back("joint " + mesh.joints[j].name + " moves nothing");
    }
    if (mesh.joints[UpperArmL].restPosition.x >= 0 || mesh.joints[UpperArmR].restPosition.x <= 0)
        problems.push_back("left and right are swapped (left must be -x)");
    if (std::abs(mesh.boundsMin.y) > 0.02f) problems.push_back("feet are not on the ground: min y " + Vec(mesh.boundsMin));
    return problems;
}

}  // namespace

int CheckMeshes(const std::string& dir, std::ostream& out, bool quiet) {
    namespace fs = std::filesystem;
    std::map<std::string, MeshRecipe> recipes;
    for (MeshRecipe& r : AllRecipes()) recipes.emplace(r.name, std::move(r));

    std::set<std::string> names;
    int problems = 0;
    std::ifstream manifest(fs::path(dir) / "manifest.txt");
    if (!manifest) {
        out << "missing " << (fs::path(dir) / "manifest.txt").string() << "\n";
        ++problems;
    }
    // With no manifest this reads nothing, so each mesh on disk is then reported as unlisted too.
    for (std::string line; std::getline(manifest, line);)
        if (!line.empty()) names.insert(line);
    std::error_code error;
    // The error_code form does not throw for a missing folder: the loop runs over nothing and the
    // error is tested after it.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error))
        if (entry.path().extension() == ".tvm") {
            const std::string name = entry.path().stem().string();
            if (!names.count(name)) {
                out << name << ": not listed in manifest.txt\n";
                ++problems;
                // Added so that an unlisted file is still loaded and inspected below.
                names.insert(name);
            }
        }
    if (error) {
        out << "cannot list " << dir << ": " << error.message() << "\n";
        return problems + 1;
    }
    // Only recipes with neither a manifest line nor a file are caught here; a name that is listed
    // but has no file goes on to LoadMesh below.
    for (const auto& [name, recipe] : recipes)
        if (!names.count(name)) {
            out << name << ": missing\n";
            ++problems;
        }

    int totalTriangles = 0;
    for (const std::string& name : names) {
        const std::string path = (fs::path(dir) / (name + ".tvm")).string();
        MeshData mesh;
        // A file that fails to load costs one problem and the rest are still checked; its
        // triangles stay out of the total.
        try {
            mesh = LoadMesh(path);
        } catch (const std::exception& e) {
            out << name << ": " << e.what() << "\n";
            ++problems;
            continue;
        }
        const auto found = recipes.find(name);
        const std::size_t triangles = mesh.indices.size() / 3;
        totalTriangles += int(triangles);
        if (!quiet)
            out << std::left << std::setw(16) << name << std::right << std::setw(5) << triangles << " tris  "
            << std::setw(2) << mesh.joints.size() << " joints  size " << Vec(mesh.boundsMax - mesh.boundsMin) << "  bounds "
            << Vec(mesh.boundsMin) << " .. " << Vec(mesh.boundsMax) << "\n";
        for (const std::string& problem : Inspect(mesh, found == recipes.end() ? nullptr : &found->second)) {
            out << (quiet ? name + ": " : std::string("  problem: ")) << problem << "\n";
            ++problems;
        }
    }
    // A quiet run with no problems prints nothing.
    if (!quiet || problems)
        out << names.size() << " meshes, " << totalTriangles << " triangles, " << problems << " problems\n";
    return problems;
}

}  // namespace tv::meshgen
