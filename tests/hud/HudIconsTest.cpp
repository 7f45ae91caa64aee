// The HUD's icons are registered by the game and painted as the engine's built-ins are.
#include "support/EngineFixture.h"
#include "support/SpriteChecks.h"

namespace tvtest {
namespace {

class HudIconsTest : public EngineTest {};

TEST_F(HudIconsTest, AreWhiteShapesOnAClearSurround) {
    for (const char* name : {"ui/icon-pistol", "ui/icon-shotgun", "ui/icon-fist", "ui/icon-heart", "ui/icon-person",
                             "ui/icon-pause", "ui/icon-gift", "ui/icon-star", "ui/icon-jump", "ui/icon-fire"}) {
        ExpectWhiteShape(name, false);
    }
}

}  // namespace
}  // namespace tvtest
