#pragma once
// Start-up shared by every way of running the game: the engine, its scene source, the seed,
// the device settings, then the start menu (and, with --scene, the requested scene after it).
#include <cstdint>
#include <functional>
#include <memory>

#include "app/Options.h"
#include "platform/core/Engine.h"

namespace app {

class Game {
public:
    explicit Game(const Options& options);
    ~Game();
    /// Loads "MainScene" (and --scene after its first frame). Throws when it cannot be built.
    void Boot(const std::function<void()>& runFrame);
    tv::Engine& engine() { return *engine_; }
    /// The random generator's seed: --seed, or one drawn at start-up.
    std::uint64_t seed() const { return seed_; }

private:
    Options options_;
    std::unique_ptr<tv::Engine> engine_;
    std::uint64_t seed_ = 0;
};

}  // namespace app
