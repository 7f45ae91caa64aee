#pragma once
// The set-up the benchmarks on the small play scene of the tests share: a fresh engine with a
// silent console, no sound device and a fixed seed, a save in its own temporary folder, the
// level to start and the player's templates registered. The folder goes with the bench.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/LoadingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "player/PlayerSceneJson.h"
#include "savedata/DbScript.h"

namespace tvbench {

class PlayerSceneBench {
  public:
    /// `folder`: the temporary data folder's name, one per benchmark program.
    PlayerSceneBench(const std::string& folder, int level) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        tv::Log::SetConsole(false);
        tv::Random::Seed(1);
        dir_ = (std::filesystem::temp_directory_path() / folder).string();
        std::filesystem::remove_all(dir_);
        tv::Device::SetDataDir(dir_);
        engine_ = std::make_unique<tv::Engine>();
        engine_->ResetScene("Bench");
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
        LoadingScript::Level = level;
        tvtest::RegisterPlayerTemplates();
    }
    ~PlayerSceneBench() {
        engine_.reset();
        std::filesystem::remove_all(dir_);
        tv::Device::Reset();
    }
    PlayerSceneBench(const PlayerSceneBench&) = delete;
    PlayerSceneBench& operator=(const PlayerSceneBench&) = delete;

    void Frame() { engine_->Frame(tv::Time::fixedDeltaTime); }
    /// The first error logged, or empty: a benchmark of a failing step measures nothing.
    static std::string FirstError() {
        for (const std::string& line : tv::Log::Lines()) {
            if (line.rfind("error: ", 0) == 0) return line;
        }
        return {};
    }

  private:
    std::string dir_;
    std::unique_ptr<tv::Engine> engine_;
};

}  // namespace tvbench
