#pragma once
// The headless test fixture: a fresh engine per test with a fixed frame time, a seeded
// generator, every registered class static at its start value and a silent console. Build
// objects in code, load inline or real scene files, step frames, inject touches and keys, press
// buttons and read the log — the same commands the automation interface takes are available
// through Command().
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/ScratchDataDir.h"

namespace tvtest {

class EngineTest : public ::testing::Test, public app::AutomationHost {
protected:
    void SetUp() override;
    void TearDown() override;

    tv::Engine& engine() { return *engine_; }
    /// A new active object at the scene root or under `parent`.
    tv::Object& Make(const std::string& name, tv::Object* parent = nullptr);
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    /// Replaces the scene with one given as JSON text; fails the test on a load error.
    void LoadSceneText(const std::string& json);
    /// Loads a real scene from assets/scenes now.
    void LoadScene(const std::string& name);
    /// Runs an automation command and returns its answer (asserting nothing).
    nlohmann::json Command(const std::string& line);
    /// Runs an automation command that must succeed.
    nlohmann::json Ok(const std::string& line);
    /// Runs an automation command that must fail; returns its error.
    std::string Failed(const std::string& line);
    /// Every log line so far ("error: …").
    const std::vector<std::string>& LogLines() const { return tv::Log::Lines(); }
    std::vector<std::string> ErrorLines() const;

    double dt = 1.0 / 60.0;  ///< frame time used by Step
    /// This test's own empty data folder (Device::dataPath), removed after the test.
    const std::string& dataDir() const { return dataDir_->path(); }

    // AutomationHost
    void RunFrame() override { engine_->Frame(dt); }
    double frameDt() const override { return dt; }
    bool Screenshot(const std::string&, std::string* error) override {
        *error = "no window in tests";
        return false;
    }

private:
    std::unique_ptr<tv::Engine> engine_;
    std::unique_ptr<app::Automation> automation_;
    std::unique_ptr<ScratchDataDir> dataDir_;
};

}  // namespace tvtest
