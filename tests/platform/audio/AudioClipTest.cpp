/*
 * Loads clips by resource path and checks the decoded format, the cache, the refusal of bad paths,
 * and the clip field in scene files and commands. The load counter stands in for disk access: a
 * test reads it, loads, and compares. Tests that need files of their own point the resource folder
 * at a temporary one and put the old folder back afterwards. The others use the generated sounds,
 * which must exist.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "WavBytes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"
#include "platform/scenefile/SceneFile.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::AudioClip;
using tv::Object;

// Blank lines are skipped. A manifest that cannot be opened gives an empty list, which the count
// check in the next test turns into a failure.
std::vector<std::string> ManifestPaths() {
    std::ifstream in(tv::Resources::GeneratedDir() + "/sounds/manifest.txt");
    std::vector<std::string> paths;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) paths.push_back(line);
    }
    return paths;
}

TEST(AudioClipLoad, EveryGeneratedSoundLoadsAsMonoPcm) {
    const std::vector<std::string> paths = ManifestPaths();
    // This number has to change together with the generator whenever a sound is added or removed.
    ASSERT_EQ(paths.size(), 43u) << "the sound generator's manifest";
    for (const std::string& p : paths) {
        tv::AudioClipRef clip = AudioClip::Load(p);
        ASSERT_TRUE(clip) << p;
        EXPECT_EQ(clip->name(), p);
        EXPECT_EQ(clip->frequency(), 22050) << p;
        EXPECT_EQ(clip->channels(), 1) << p;
        EXPECT_GT(clip->samples(), 0) << p;
        EXPECT_DOUBLE_EQ(clip->length(), clip->samples() / 22050.0) << p;
    }
}

TEST(AudioClipLoad, EachPathGoesToDiskOnceAndGivesTheSameClip) {
    const std::vector<std::string> paths = ManifestPaths();
    std::vector<tv::AudioClipRef> first;
    for (const std::string& p : paths) first.push_back(AudioClip::Load(p));
    // Read after the first round, so the test holds whether or not earlier tests had already
    // cached some of these clips. The second round must return the very same objects without
    // raising it.
    const std::size_t loads = AudioClip::loadCount();
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(AudioClip::Load(paths[i]), first[i]) << paths[i];
    EXPECT_EQ(AudioClip::loadCount(), loads);
}

// Resource paths never leave the sound folder; none of these reaches the disk.
TEST(AudioClipLoad, PathsOutsideTheSoundFolderAreMissing) {
    // The variants of "CanvasSound/Important Alert" point at a sound that does exist, so it is the
    // spelling that gets them refused. One clip therefore cannot enter the cache under several
    // names.
    for (const char* p : {"", "/etc/passwd", "../sounds/CanvasSound/Button Click Sound", "CanvasSound/../CanvasSound/Important Alert",
                          "CanvasSound//Important Alert", "./CanvasSound/Important Alert", "CanvasSound\\Important Alert"}) {
        const std::size_t loads = AudioClip::loadCount();
        EXPECT_FALSE(AudioClip::Load(p)) << p;
        EXPECT_EQ(AudioClip::loadCount(), loads) << p;
    }
}

class AudioClipFiles : public EngineTest {
protected:
    void SetUp() override {
        // The process id and test name make the folder unique, so test processes running side by
        // side do not delete each other's files.
        EngineTest::SetUp();
        saved_ = tv::Resources::GeneratedDir();
        dir_ = std::filesystem::temp_directory_path() /
               ("tarnvale_clips_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Write needs this folder to exist, as opening a stream does not create directories.
        std::filesystem::create_directories(dir_ / "sounds" / "Test");
        tv::Resources::SetGeneratedDir(dir_.string());
    }
    void TearDown() override {
        // The old folder is restored before the temporary one is deleted, so the setting never
        // names a folder that is gone.
        tv::Resources::SetGeneratedDir(saved_);
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    void Write(const std::string& path, const Bytes& bytes) {
        std::ofstream out(dir_ / "sounds" / (path + ".wav"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir_;
    std::string saved_;
};

TEST_F(AudioClipFiles, MissingPathIsNullWithoutAMessageAndIsNotLookedUpAgain) {
    const std::size_t loads = AudioClip::loadCount();
    EXPECT_FALSE(AudioClip::Load("Test/Nothing Here"));
    EXPECT_FALSE(AudioClip::Load("Test/Nothing Here"));
    // Two loads raise the count by one: the failed lookup is itself remembered.
    EXPECT_EQ(AudioClip::loadCount(), loads + 1);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(AudioClipFiles, CorruptFileIsNullWithAnErrorNamingIt) {
    // Seven bytes: the RIFF tag is there, but the file ends inside the size field that follows it.
    Write("Test/Broken", Bytes{'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_FALSE(AudioClip::Load("Test/Broken"));
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("\"Test/Broken\""), std::string::npos) << ErrorLines()[0];
    EXPECT_NE(ErrorLines()[0].find("no RIFF WAVE header"), std::string::npos) << ErrorLines()[0];
}

TEST_F(AudioClipFiles, ClearingTheCacheReadsTheFileAgain) {
    Write("Test/Tone", Wav16({1, 2, 3, 4}, 8000));
    tv::AudioClipRef first = AudioClip::Load("Test/Tone");
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->length(), 4 / 8000.0);
    AudioClip::ClearCache();
    const std::size_t loads = AudioClip::loadCount();
    tv::AudioClipRef second = AudioClip::Load("Test/Tone");
    EXPECT_EQ(AudioClip::loadCount(), loads + 1);
    // The caller's reference keeps the first clip alive after the cache lets go of it, so the
    // reload is a separate object with equal samples.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->data(), second->data());  // the first clip is still whole
}

class AudioClipField : public EngineTest {};

TEST_F(AudioClipField, SceneFilesNameClipsByPathAndGetShowsIt) {
    LoadSceneText(R"({"scene": "S", "objects": [
        {"name": "Gun", "components": [{"type": "AudioSource", "clip": "PlayerSounds/Pistol", "playOnAwake": false}]},
        {"name": "Quiet", "components": [{"type": "AudioSource"}]}]})");
    EXPECT_EQ(Ok("get Gun AudioSource.clip")["value"], "PlayerSounds/Pistol");
    EXPECT_TRUE(Ok("get Quiet AudioSource.clip")["value"].is_null());
    // The scene loader goes through the same cache as Load, so both give the same object.
    EXPECT_EQ(Object::Find("Gun")->GetComponent<tv::AudioSource>()->clip, AudioClip::Load("PlayerSounds/Pistol"));

    Ok(R"(set Quiet AudioSource.clip "CanvasSound/Important Alert")");
    EXPECT_EQ(Ok("get Quiet AudioSource.clip")["value"], "CanvasSound/Important Alert");
    Ok("set Gun AudioSource.clip null");
    EXPECT_TRUE(Ok("get Gun AudioSource.clip")["value"].is_null());
}

TEST_F(AudioClipField, UnknownPathOrWrongTypeIsRefusedWhereItWasWritten) {
    try {
        tv::SceneFile::LoadFromText(R"({"scene": "S", "objects": [
            {"name": "Gun", "components": [{"type": "AudioSource", "clip": "PlayerSounds/Pistoll"}]}]})",
                                    "gun.json");
        FAIL() << "loaded";
    } catch (const std::exception& e) {
        // The message has to carry the file, the field and the bad value, which is what someone
        // needs to find the mistake in a scene.
        const std::string m = e.what();
        EXPECT_NE(m.find("gun.json"), std::string::npos) << m;
        EXPECT_NE(m.find("clip"), std::string::npos) << m;
        EXPECT_NE(m.find("PlayerSounds/Pistoll"), std::string::npos) << m;
    }
    LoadSceneText(R"({"scene": "S", "objects": [{"name": "Gun", "components": [{"type": "AudioSource"}]}]})");
    EXPECT_FALSE(Command("set Gun AudioSource.clip 5")["ok"]);
    EXPECT_FALSE(Command(R"(set Gun AudioSource.clip "No/Such Sound")")["ok"]);
    // Both refused commands must leave the field as it was, still null.
    EXPECT_TRUE(Ok("get Gun AudioSource.clip")["value"].is_null());
}

}  // namespace
}  // namespace tvtest
