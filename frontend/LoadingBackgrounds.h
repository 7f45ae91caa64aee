#pragma once
// The six loading-screen pictures, painted in code: dusk town, misty forest, burning barrels,
// the safe house at night, graveyard, road. Dark and soft, so the captions over them read.
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Sprites.h"

namespace frontend {
/// Sprite name and painter of each picture, in the order of the loading screen's SpriteImages.
const std::vector<std::pair<std::string, tv::Sprites::Generator>>& LoadingBackgrounds();
}  // namespace frontend
