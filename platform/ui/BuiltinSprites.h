#pragma once
// The sprites every build has ("ui/button", "ui/circle" …), painted in code on first use.
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Sprites.h"

namespace tv::ui {
std::vector<std::pair<std::string, Sprites::Generator>> BuiltinSprites();
}  // namespace tv::ui
