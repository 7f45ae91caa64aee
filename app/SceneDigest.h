#pragma once
// One number that stands for what a player could see of the scene: its name, every object (name,
// active flag, world position and rotation, local scale, in scene order, inactive ones included)
// and the text of every Text. Two runs that reach the same state give the same digest; a replay
// compares it with the one its recording ended with.
#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

struct SceneDigest {
    std::uint64_t value = 0;  ///< FNV-1a over the exact bytes of what it covers
    std::size_t objects = 0;
    std::size_t texts = 0;

    /// Sixteen lower-case hexadecimal digits.
    std::string hex() const;
};

/// The digest of the current engine's scene.
SceneDigest DigestScene();

}  // namespace app
