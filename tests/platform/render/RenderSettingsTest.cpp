/*
 * Checks how the list of skies is read from a JSON file, what replaces it when the file is missing
 * or broken, and how the skybox index picks one. The skies and the asset folder are global state.
 * The fixture therefore points the asset folder at a temporary one, reloads after every change and
 * puts the original back at the end. Problems with the file are visible through the log, which the
 * tests search for fragments of text.
 */
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Resources.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

class RenderSettingsTest : public EngineTest {
protected:
    // Each test reads its own sky file from a folder of its own: nothing carries over, in any order.
    void SetUp() override {
        EngineTest::SetUp();
        tv::RenderSettings::ReloadSkies();
    }
    // The original folder has to be back before the reload, or the skies would be read from the
    // temporary one again. That one is deleted afterwards, and only if a test made it.
    void TearDown() override {
        tv::Resources::SetAssetDir(original_);
        tv::RenderSettings::ReloadSkies();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    // Writes the text as the sky file and reloads. An empty text writes no file, which is how the
    // missing case is made. It can be called repeatedly in one test.
    void UseAssets(const std::string& skiesJson) {
        if (dir_.empty()) {
            std::string made = (std::filesystem::temp_directory_path() / "tv_skies_XXXXXX").string();
            // mkdtemp replaces the X's in the string itself, so the buffer must be writable and
            // holds the real path afterwards.
            ASSERT_NE(mkdtemp(made.data()), nullptr) << "cannot make a folder in " << made;
            dir_ = made;
        }
        // The folder is emptied first, so that a file from an earlier call cannot stand in for a
        // missing one.
        std::filesystem::remove_all(dir_ / "render");
        std::filesystem::create_directories(dir_ / "render");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reload.
        if (!skiesJson.empty()) std::ofstream(dir_ / "render" / "skies.json") << skiesJson;
        tv::Resources::SetAssetDir(dir_.string());
        tv::RenderSettings::ReloadSkies();
    }
    std::string original_ = tv::Resources::AssetDir();
    std::filesystem::path dir_;
};

TEST_F(RenderSettingsTest, TheShippedFileHasNineSkiesLikeTheBuiltInOnes) {
    tv::RenderSettings::ReloadSkies();
    const auto& skies = tv::RenderSettings::skies();
    ASSERT_EQ(skies.size(), 9u);
    auto builtIn = tv::RenderSettings::BuiltInSkies();
    for (std::size_t i = 0; i < skies.size(); ++i) {
        EXPECT_EQ(skies[i].name, builtIn[i].name);
        EXPECT_NEAR(glm::length(skies[i].zenith - builtIn[i].zenith), 0, 1e-4f) << skies[i].name;
        EXPECT_NEAR(glm::length(skies[i].sunDirection), 1, 1e-4f);
        EXPECT_GT(skies[i].fogEnd, skies[i].fogStart);
    }
    // A file that could not be used falls back to the built-in skies and would match them just as
    // well, so the error log is checked too.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(RenderSettingsTest, AMissingOrBrokenFileFallsBackToTheBuiltInSkies) {
    struct Case {
        const char* what;
        std::string json;
        const char* logged;
    } cases[] = {
        {"missing", "", "warning: no sky file"},
        {"not JSON", "{ skies: [", "not valid JSON"},
        {"no list", R"({"sky": []})", "\"skies\" array"},
        {"bad colour", R"({"skies": [{"zenith": [1, 2], "horizon": [0,0,0], "fog": [0,0,0], "fogStart": 1, "fogEnd": 2,
             "sunDirection": [0,-1,0], "sunColor": [1,1,1], "ambient": [0,0,0]}]})", "sky 0: \"zenith\""},
        {"fog backwards", R"({"skies": [{"zenith": [1,1,1], "horizon": [0,0,0], "fog": [0,0,0], "fogStart": 50, "fogEnd": 20,
             "sunDirection": [0,-1,0], "sunColor": [1,1,1], "ambient": [0,0,0]}]})", "fogEnd"},
    };
    for (const Case& c : cases) {
        // The log is cleared before the reload, so a line from the previous case cannot satisfy
        // this one.
        tv::Log::Clear();
        UseAssets(c.json);
        const auto& skies = tv::RenderSettings::skies();
        EXPECT_EQ(skies.size(), 9u) << c.what;
        EXPECT_EQ(skies[0].name, "clear_day") << c.what;
        bool found = false;
        for (const auto& line : LogLines()) found |= line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected a line with " << c.logged;
    }
}

TEST_F(RenderSettingsTest, AShortFileIsFilledUpAndTheIndexChoosesTheSky) {
    // The file holds one sky, so the built-in ones fill places 1 to 8. The sun direction has
    // length 2 and must come back with length 1.
    UseAssets(R"({"skies": [{"name": "mine", "zenith": [1, 0, 0], "horizon": [0, 1, 0], "fog": [0, 0, 1], "fogStart": 5,
        "fogEnd": 20, "sunDirection": [0, -2, 0], "sunColor": [1, 1, 1], "ambient": [0.1, 0.1, 0.1]}]})");
    ASSERT_EQ(tv::RenderSettings::skies().size(), 9u);
    EXPECT_EQ(tv::RenderSettings::sky().name, "mine");
    EXPECT_EQ(tv::RenderSettings::sky().sunDirection, glm::vec3(0, -1, 0));
    Ok("setstatic RenderSettings.skybox 7");
    EXPECT_EQ(tv::RenderSettings::sky().name, "night_moon");
    // Valid indices run from 0 to 8, so 42 is held to 8. The second read below must not repeat the
    // warning.
    tv::RenderSettings::skybox = 42;
    EXPECT_EQ(tv::RenderSettings::sky().name, "dawn") << "the nearest one";
    tv::RenderSettings::sky();
    int warnings = 0;
    for (const auto& line : LogLines()) warnings += line.find("skybox 42") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "said once";
}

}  // namespace
}  // namespace tvtest
