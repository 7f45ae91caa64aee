// Writes the game's low-poly meshes, checks them, and draws debug pictures of them.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "Catalog.h"
#include "Check.h"
#include "Preview.h"

namespace {

using namespace tv::meshgen;
namespace fs = std::filesystem;

// Exit code 2 is kept for a wrong command line; a failed check or an exception gives 1.
int Usage() {
    std::cerr << "usage: tarnvale_meshgen --out DIR           write every mesh and manifest.txt into DIR\n"
                 "       tarnvale_meshgen --check DIR [--quiet]  reload and check every mesh in DIR\n"
                 "       tarnvale_meshgen --preview DIR PNG [NAME...]  contact sheet, front and 3/4 views\n"
                 "       tarnvale_meshgen --lineup DIR PNG [NAME...]   side by side at one scale\n";
    return 2;
}

int Generate(const std::string& dir) {
    // Must come first, because an output stream does not create missing directories.
    fs::create_directories(dir);
    std::ofstream manifest(fs::path(dir) / "manifest.txt", std::ios::trunc);
    for (const MeshRecipe& recipe : AllRecipes()) {
        // The seed comes from the name, not from the place in the list, so adding or reordering
        // recipes leaves the other seeds alone.
        tv::SaveMesh((fs::path(dir) / (recipe.name + ".tvm")).string(), recipe.build(SeedFor(recipe.name)));
        manifest << recipe.name << "\n";
    }
    // Closing flushes the buffer, so a late write error still reaches the test below, as does a
    // failed open.
    manifest.close();
    if (!manifest) throw std::runtime_error("cannot write " + (fs::path(dir) / "manifest.txt").string());
    return 0;
}

// Takes mesh names from argv[first] onwards; with none given, the manifest supplies them in the
// order Generate wrote them.
std::vector<NamedMesh> LoadNamed(const std::string& dir, int argc, char** argv, int first) {
    std::vector<std::string> names;
    for (int i = first; i < argc; ++i) names.push_back(argv[i]);
    if (names.empty()) {
        std::ifstream manifest(fs::path(dir) / "manifest.txt");
        for (std::string line; std::getline(manifest, line);)
            if (!line.empty()) names.push_back(line);
    }
    std::vector<NamedMesh> meshes;
    for (const std::string& name : names)
        meshes.push_back({name, tv::LoadMesh((fs::path(dir) / (name + ".tvm")).string())});
    return meshes;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && !std::strcmp(argv[1], "--out")) return Generate(argv[2]);
        // A fourth argument gets through only if it is --quiet, so argc == 4 can serve as the
        // quiet flag in the call.
        if ((argc == 3 || (argc == 4 && !std::strcmp(argv[3], "--quiet"))) && !std::strcmp(argv[1], "--check"))
            return CheckMeshes(argv[2], std::cout, argc == 4) == 0 ? 0 : 1;
        // argv[3] is the picture to write and names start at index 4; with argc == 4 there are
        // none, so the whole manifest is drawn.
        if (argc >= 4 && !std::strcmp(argv[1], "--preview")) {
            WriteContactSheet(argv[3], LoadNamed(argv[2], argc, argv, 4));
            return 0;
        }
        if (argc >= 4 && !std::strcmp(argv[1], "--lineup")) {
            WriteLineup(argv[3], LoadNamed(argv[2], argc, argv, 4));
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "tarnvale_meshgen: " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
