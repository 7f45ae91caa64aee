#pragma once
// The play scene's plan: layers, the map's extent and areas, and a deterministic generator so
// every run writes the same files.
#include <cstdint>
#include <string>
#include <vector>

#include "Json.h"
#include "hud/SceneNames.h"

namespace scenegen {

// Layers (0-31). Shots cast against layers 0 and 2 first, then against every layer but 2; the
// zombies' and people's probes use every layer but 2.
constexpr int kDefault = 0;        // props, zombies, barrels: what shots and probes meet
constexpr int kIgnoreRaycast = 2;  // trigger volumes no ray should stop at
constexpr int kGround = 8;         // the ground, the player's GroundLayer
constexpr int kPlayerLayer = 9;    // the player: rays from the camera pass over it
constexpr int kPeople = 10;
constexpr int kMinimap = 11;       // markers, drawn by the minimap camera only
constexpr int kPickups = 12;
constexpr int Bit(int layer) { return 1 << layer; }

// The ground: a 200 x 200 m plateau of 10 m cells centred on the origin, 12 m above the abyss.
constexpr float kCell = 10;
constexpr int kCells = 20;
constexpr float kMapHalf = kCell * kCells / 2;
constexpr float kAbyssDepth = 12;

// Areas (x from the first corner to the second, z from the third to the first): missions, the
// player and the lamp houses go in the play area, barrels and pickups in the tool area. Both
// stay clear of the holes and the rim.
constexpr float kPlayHalf = 56;
constexpr float kToolHalf = 48;
// A mission's respawn rectangle reaches this far each way from the mission, which stands in the
// play area: the holes lie beyond kPlayHalf + kMissionSpawnHalf, so no zombie is made over one.
constexpr float kMissionSpawnHalf = 12;

/// Cell kinds of the ground grid, indexed [i][j] with x = -100 + 10 i, z = -100 + 10 j.
struct GroundPlan {
    bool solid[kCells][kCells];
    bool Solid(int i, int j) const { return i >= 0 && j >= 0 && i < kCells && j < kCells && solid[i][j]; }
    static float CellMin(int i) { return -kMapHalf + kCell * static_cast<float>(i); }
};
GroundPlan MakeGroundPlan();
/// True when (x, z) stands on solid ground at least `margin` metres from any edge or hole.
bool OnSolidGround(const GroundPlan& plan, float x, float z, float margin);

class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    std::uint32_t Next();
    float Uniform(float lo, float hi);  ///< [lo, hi)
    int Int(int lo, int hi);            ///< [lo, hi)

private:
    std::uint32_t state_;
};

// The parts of the scene, in the files that build them.
std::vector<J> MapObjects(const GroundPlan& plan);  // WorldPosition, ground, props, lamp houses, barrels, spawners
J PlayerObject();
J MainCamera();
J MinimapCamera();
J SafeZone();
J Hud();
/// The panel after a won level, under the HUD's canvas (WinningPanel.cpp).
J WinningPanel();
/// The templates' roots, in the order they are written; each template is named after its root.
std::vector<J> Templates();

// Shared pieces.
J Mesh(const std::string& mesh, bool isStatic = false, bool castShadow = false);
J Tinted(const std::string& mesh, float r, float g, float b);
J Box(V3 size, V3 center = {}, bool trigger = false);
J Sphere(float radius, V3 center = {}, bool trigger = false);
J Capsule(float radius, float height, V3 center = {}, bool trigger = false);
/// A minimap marker child: a flat disc (or the player's arrow) 20 m above its parent.
J MapMarker(float r, float g, float b, float size, bool follows = true, const std::string& mesh = "map_marker");
/// Three empty corner markers under `holder` at (-half, 0, half), (half, 0, half) and
/// (half, 0, -half): the first corner has the smaller x, the third the smaller z.
void Corners(J& holder, const char* first, const char* second, const char* third, float half);
/// A spawn rectangle: "TriggerPostion" holding "Cube1", "Cube2" and "Cube3" `half` metres each way.
J SpawnArea(float half);
/// An object with an audio source: a voice, footsteps, a blast.
J AudioChild(const std::string& name, float volume = 1);
/// A zombie of the kind of the template `templateName`, named `name`; `rootPath` is its path
/// from the root of the file it is written in (its references start with it).
J Zombie(const std::string& templateName, const std::string& name, const std::string& rootPath, bool screaming);
/// A spawner component (`type` bushEnemyTrigger or EnemyRespawnTrigger) with its spawn
/// rectangle at `triggerPostion` and the zombie and effect templates.
J SpawnerComponent(const char* type, const std::string& triggerPostion);

}  // namespace scenegen
