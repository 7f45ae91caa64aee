#include "app/Game.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "enemies/DeviceClass.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/ads/SimulatedVideo.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/scenefile/SceneFile.h"

namespace app {

Game::Game(const Options& options) : options_(options) {
    engine_ = std::make_unique<tv::Engine>();
    engine_->SetSceneSource(std::make_unique<tv::FileSceneSource>());
    // A new game: the class statics the scenes share start from their start values.
    tv::registry::ResetStatics();
    // Only a run someone watches opens the sound device and hands addresses to the system;
    // headless and offscreen runs (tests, bots, screenshots) stay silent and just record them.
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = video && (std::string_view(video) == "offscreen" || std::string_view(video) == "dummy");
    const bool watched = !options_.headless && !offscreen;
    tv::AudioSystem::useDevice = watched;
    if (tv::AudioSystem::useDevice) engine_->GetSystem<tv::AudioSystem>();
    seed_ = options.seed.value_or(static_cast<std::uint64_t>(std::random_device{}()));
    tv::Random::Seed(seed_);
    if (!options_.dataDir.empty()) tv::Device::SetDataDir(options_.dataDir);
    tv::Device::SetInternetReachability(tv::ParseReachability(options_.network));
    tv::Device::SetOpensAddresses(watched);
    engine_->GetSystem<tv::RewardedVideo>().SetBackend(
        std::make_unique<tv::SimulatedVideo>(tv::ParseSimulatedVideoMode(options_.ads)));
    if (!options_.deviceClass.empty()) {
        const auto device = enemies::ParseDeviceClass(options_.deviceClass);
        if (!device) throw std::invalid_argument("unknown device class \"" + options_.deviceClass + "\"");
        const enemies::DeviceFigures figures = enemies::TypicalFigures(*device);
        tv::Device::SetSystemMemorySize(figures.systemMemoryMB);
        tv::Device::SetGraphicsMemorySize(figures.graphicsMemoryMB);
        tv::Device::SetProcessorCount(figures.processorCores);
    }
}

Game::~Game() { engine_.reset(); }

void Game::Boot(const std::function<void()>& runFrame) {
    if (options_.level) {
        if (const tv::StaticInfo* level = tv::registry::FindStatic("LoadingScript.Level")) level->set(*options_.level);
    }
    engine_->LoadSceneNow("MainScene");
    if (!options_.scene.empty() && options_.scene != "MainScene") {
        // The menu's start-up (the save) runs in its first frame; the scene follows it.
        engine_->RequestScene(options_.scene);
        runFrame();
        if (engine_->activeSceneName() != options_.scene) {
            throw std::runtime_error("scene \"" + options_.scene + "\" could not be loaded (see the log)");
        }
    }
}

}  // namespace app
