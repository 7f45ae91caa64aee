#pragma once
// Sprites by name for Image.sprite: the built-in generated ones, sprites the game registers at
// run time (a generator runs on first use), and PNG files found as assets/sprites/<name>.png.
// Built-ins: "ui/button", "ui/panel" and "ui/bar" (rounded, nine-sliced) and "ui/circle". They
// are white so an Image's colour tints them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tv {

struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width × height texels, 4 bytes each, straight alpha, top row first
    glm::vec4 border{0.0f};          ///< texels kept unstretched: left, bottom, right, top (0: not sliced)
    float pixelsPerUnit = 1.0f;      ///< texels per canvas unit, for the border's drawn size

    bool sliced() const { return border != glm::vec4(0.0f); }
};

namespace Sprites {
using Generator = std::function<SpriteImage()>;
/// Adds or replaces a sprite; the generator runs when the sprite is first drawn.
void Register(const std::string& name, Generator generate);
void Register(const std::string& name, SpriteImage image);
/// The sprite by name, made or loaded on first use; null (warned once) when there is none.
/// `revision` changes whenever the name is registered again.
const SpriteImage* Find(const std::string& name, std::uint32_t* revision = nullptr);
/// True for names that may name a file: letters, digits, "_", "-", "." and "/" between parts,
/// no "..", not absolute.
bool IsValidName(const std::string& name);
}  // namespace Sprites

}  // namespace tv
