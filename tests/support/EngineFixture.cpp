#include "support/EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/scenefile/SceneFile.h"

namespace tvtest {
namespace {
// Tests never need a display or a sound card: SDL draws offscreen, OpenAL plays to nowhere.
const bool kQuietDevices = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();
}  // namespace

void EngineTest::SetUp() {
    tv::Log::SetConsole(std::getenv("TARNVALE_TEST_LOG") != nullptr);
    tv::Log::Clear();
    tv::Random::Seed(1);
    tv::Input::Reset();
    tv::Application::Reset();
    tv::Screen::width = 1280;
    tv::Screen::height = 720;
    // Every test gets its own empty data folder: a save never leaks between tests, and the
    // developer's own save is never touched.
    dataDir_ = std::make_unique<ScratchDataDir>();
    engine_ = std::make_unique<tv::Engine>();
    engine_->SetSceneSource(std::make_unique<tv::FileSceneSource>());
    engine_->ResetScene("Test");
    // Class statics outlive scenes and tests: every test starts from their start values.
    tv::registry::ResetStatics();
    automation_ = std::make_unique<app::Automation>(*this);
}

void EngineTest::TearDown() {
    automation_.reset();
    engine_.reset();
    dataDir_.reset();
}

tv::Object& EngineTest::Make(const std::string& name, tv::Object* parent) { return tv::Object::Create(name, parent); }

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(dt);
}

void EngineTest::StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds / dt - 1e-9))); }

void EngineTest::LoadSceneText(const std::string& json) {
    try {
        tv::SceneFile::LoadFromText(json);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}

void EngineTest::LoadScene(const std::string& name) {
    try {
        engine_->LoadSceneNow(name);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}

nlohmann::json EngineTest::Command(const std::string& line) { return nlohmann::json::parse(automation_->Execute(line)); }

nlohmann::json EngineTest::Ok(const std::string& line) {
    nlohmann::json answer = Command(line);
    EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
    return answer;
}

std::string EngineTest::Failed(const std::string& line) {
    nlohmann::json answer = Command(line);
    EXPECT_FALSE(answer.value("ok", true)) << line << " -> " << answer.dump();
    return answer.value("error", "");
}

std::vector<std::string> EngineTest::ErrorLines() const {
    std::vector<std::string> out;
    for (const auto& l : tv::Log::Lines()) {
        if (l.rfind("error: ", 0) == 0) out.push_back(l);
    }
    return out;
}

}  // namespace tvtest
