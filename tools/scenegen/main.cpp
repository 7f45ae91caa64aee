// Writes the play scene "GameScene" and its templates:
//   tarnvale_scenegen --out assets
// The same input always gives the same files.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Layout.h"

namespace fs = std::filesystem;
using namespace scenegen;

namespace {

bool WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

J Scene() {
    J objects = J::array();
    // The clip slots bind before anything else starts.
    J clips = Obj("GameSceneAudio");
    AddComp(clips, Comp("GameSceneAudioSourceClips"));
    objects.push_back(clips);
    // The rewarded videos: the gift offer asks it from the first frame.
    J ads = Obj("AdScript");
    AddComp(ads, Comp("AdScript", {
                                      {"panelscript", Ref(names::hud::Canvas, "PanelScript")},
                                      {"ErrorMessageScript", Ref(names::hud::Canvas, "ErrorMessageScript")},
                                  }));
    objects.push_back(ads);
    // The player comes first of the rest: its level set-up places the player and the minimap
    // camera before the camera takes its offset.
    objects.push_back(PlayerObject());
    objects.push_back(MainCamera());
    objects.push_back(MinimapCamera());
    for (J& o : MapObjects(MakeGroundPlan())) objects.push_back(std::move(o));
    for (const char* group : {names::tag::DynamicZombies, names::tag::ReleasedPeople, names::tag::ToolProperties}) {
        J g = Obj(group);
        Tag(g, group);
        objects.push_back(g);
    }
    objects.push_back(SafeZone());
    objects.push_back(Hud());
    return {{"scene", names::GameScene}, {"objects", objects}};
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out = "assets";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: tarnvale_scenegen [--out ASSETS_DIR]\n";
            return 2;
        }
    }
    bool ok = WriteFile(out / "scenes" / "GameScene.json", Write(Scene()));
    for (const J& root : Templates()) {
        const std::string name = root["name"];
        ok = WriteFile(out / "templates" / (name + ".json"), Write(J{{"template", name}, {"root", root}})) && ok;
    }
    return ok ? 0 : 1;
}
