// The game binary records a session and plays it back: a few seconds of the play scene at level 1
// with keys, the joystick, a look around on the right-hand half and button presses reach the same
// digest and the same save when replayed, also when recorded in a window at real frame times; a
// session that began on an existing save replays into an empty folder; an edited event is caught
// at the end; and a replay that cannot be read, or a folder holding another save, stops the run
// before anything of the save is touched.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "GameRun.h"
#include "app/SaveState.h"
#include "savedata/EncryptandDecrypt.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// At 1280 x 720: the joystick's centre is at (190, 185), the jump button at (1170, 352); the
// right-hand half from x 640 on turns the camera.
const std::vector<std::string> kPlay = {
    "frames 5",
    "get Player",
    "call Player Player.AutoShootNo",
    "key w down",
    "frames 45",
    "touch 1 began 190 185",
    "frames 1",
    "touch 1 moved 250 235",
    "frames 80",
    "touch 2 began 900 450",
    "frames 1",
    "touch 2 moved 980 470",
    "frames 10",
    "touch 2 moved 1060 430",
    "frames 10",
    "touch 2 ended 1060 430",
    "touch 1 ended 250 235",
    "key w up",
    "touch 3 began 1170 352",
    "touch 3 ended 1170 352",
    "frames 30",
    "click Canvas/WeaponButton",
    "click Canvas/ShootButton",
    "frames 20",
    "click Canvas/ShootButton",
    "key space down",
    "frames 2",
    "key space up",
    "seconds 2",
    "get Player",
    "get Canvas/Counters/txtPistolBullets Text.text",
    "digest",
    "quit",
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string SavePath(const std::string& dir) {
    return dir + "/StreamingAssets/Tarnvale.db";
}

// "Table.Column=text" for every stored value; empty when the folder holds no save.
std::vector<std::string> SaveOf(const std::string& dir) {
    std::vector<std::string> values;
    if (!fs::exists(SavePath(dir))) return values;
    const EncryptandDecrypt codec;
    for (SaveValue v : app::SavedValues()) {
        values.push_back(SaveStore::Name(v) + "=" + SaveStore::ReadText(v, SavePath(dir), codec));
    }
    return values;
}

class ReplayRunTest : public EngineTest {
  protected:
    std::string Folder(const std::string& name) {
        const std::string dir = dataDir() + "/" + name;
        fs::create_directories(dir);
        return dir;
    }
    // Records `script` in `dir` (headless unless `window`); every answer must be ok.
    GameRun Record(const std::string& dir, const std::vector<std::string>& script, const std::string& replay,
                   std::vector<std::string> extra, bool window = false) {
        const std::string scriptPath = dir + "/script.txt";
        {
            std::ofstream s(scriptPath);
            for (const std::string& l : script) s << l << '\n';
        }
        std::vector<std::string> args = {"--data-dir", dir, "--script", scriptPath, "--record", replay};
        if (!window) args.insert(args.begin(), "--headless");
        args.insert(args.end(), extra.begin(), extra.end());
        // The GL driver keeps a few allocations to the end of a windowed process, which a leak
        // check under the sanitizers would count; headless runs are checked in full.
        GameRun run = RunTarnvale(
            dir, args,
            window ? std::vector<std::string>{"LSAN_OPTIONS=detect_leaks=0"} : std::vector<std::string>{});
        EXPECT_EQ(run.exitCode, 0) << run.log;
        for (const json& a : run.answers) EXPECT_TRUE(a.value("ok", false)) << a.dump() << "\n" << run.log;
        return run;
    }
    GameRun Replay(const std::string& dir, const std::string& replay) {
        return RunTarnvale(dir, {"--headless", "--data-dir", dir, "--replay", replay});
    }
    // The replay's one answer says it reached the recording's end; its digest is returned.
    std::string ReplayedDigest(const GameRun& run) {
        EXPECT_EQ(run.exitCode, 0) << run.log;
        if (run.answers.size() != 1u) {
            ADD_FAILURE() << "one answer expected\n" << run.log;
            return {};
        }
        EXPECT_EQ(run.answers[0]["ok"], true) << run.answers[0].dump();
        return run.answers[0].value("digest", std::string());
    }
};

const std::vector<std::string> kPlayOptions = {"--scene", "GameScene", "--level", "1", "--seed", "5"};

TEST_F(ReplayRunTest, APlayedSessionReplaysToTheSameDigestAndSave) {
    const std::string recorded = Folder("recorded"), replayed = Folder("replayed");
    const std::string file = dataDir() + "/play.replay";
    const GameRun run = Record(recorded, kPlay, file, kPlayOptions);
    ASSERT_EQ(run.answers.size(), kPlay.size()) << run.log;
    const json& before = run.answers[1]["object"];
    const json& after = run.answers[kPlay.size() - 4]["object"];
    ASSERT_TRUE(before.is_object() && after.is_object()) << run.log;
    EXPECT_NE(before["position"], after["position"]) << "the keys and the joystick moved the player";
    EXPECT_NE(before["rotation"], after["rotation"]) << "the drag on the right-hand half turned it";
    EXPECT_EQ(run.answers[kPlay.size() - 3]["value"], "28") << "two shots fired";
    const std::string digest = run.answers[kPlay.size() - 2]["digest"];
    const std::vector<std::string> lines = Lines(ReadAll(file));
    ASSERT_FALSE(lines.empty());
    const int frames = run.answers[kPlay.size() - 5]["frame"];  // after "seconds 2"
    EXPECT_EQ(lines.back(), "end " + std::to_string(frames) + " " + digest)
        << "the end line holds the frame count and the digest the session ended with";

    const std::string replayDigest = ReplayedDigest(Replay(replayed, file));
    EXPECT_EQ(replayDigest, digest);
    const std::vector<std::string> save = SaveOf(recorded);
    ASSERT_EQ(save.size(), 7u);
    EXPECT_EQ(SaveOf(replayed), save);
    EXPECT_NE(std::find(save.begin(), save.end(), "Attack.Pistol=28"), save.end())
        << "the shots are in the save";
}

TEST_F(ReplayRunTest, AWindowedSessionAtRealFrameTimesReplaysHeadless) {
    const std::string recorded = Folder("window"), replayed = Folder("replayed");
    const std::string file = dataDir() + "/window.replay";
    const GameRun run = Record(recorded, kPlay, file, kPlayOptions, true);
    ASSERT_EQ(run.answers.size(), kPlay.size()) << run.log;
    const std::string digest = run.answers[kPlay.size() - 2]["digest"];

    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("option headless false\n"), std::string::npos);
    std::set<std::string> frameTimes;
    for (const std::string& l : Lines(text)) {
        if (l.rfind("frame ", 0) == 0) frameTimes.insert(l.substr(l.rfind(' ') + 1));
    }
    EXPECT_GT(frameTimes.size(), 10u) << "the window's own frame times were recorded";

    EXPECT_EQ(ReplayedDigest(Replay(replayed, file)), digest);
    EXPECT_EQ(SaveOf(replayed), SaveOf(recorded));
}

TEST_F(ReplayRunTest, ASessionBegunOnASaveReplaysIntoAnEmptyFolderFromTheMenu) {
    const std::string played = Folder("played"), empty = Folder("empty");
    Record(played, kPlay, dataDir() + "/first.replay", kPlayOptions);
    // From the menu, on the save the first session left, through the loading screen into play.
    const std::string file = dataDir() + "/menu.replay";
    const GameRun run =
        Record(played,
               {"frames 2", "click Canvas/PlayButton", "frames 705", "scene", "key d down", "frames 30",
                "call Player Player.AutoShootNo", "click Canvas/WeaponButton", "click Canvas/ShootButton",
                "frames 10", "load MainScene", "frames 2", "digest", "quit"},
               file, {"--seed", "11"});
    ASSERT_EQ(run.answers.size(), 14u) << run.log;
    EXPECT_EQ(run.answers[3]["scene"], "GameScene");
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("save Attack.Pistol \"28\"\n"), std::string::npos)
        << "it began on the first session's save";
    EXPECT_NE(text.find("\nrequest MainScene\n"), std::string::npos);

    EXPECT_EQ(ReplayedDigest(Replay(empty, file)), run.answers[12]["digest"]);
    EXPECT_EQ(SaveOf(empty), SaveOf(played));
    EXPECT_NE(std::find(SaveOf(empty).begin(), SaveOf(empty).end(), "Attack.Pistol=27"), SaveOf(empty).end());
}

// A bot game is a player's inputs too: recorded, it replays into an empty folder to the same end
// and the same save.
TEST_F(ReplayRunTest, ARecordedBotGameReplaysToTheSameSave) {
    const std::string played = Folder("bot"), replayed = Folder("replayed");
    const std::string file = dataDir() + "/bot.replay";
    const GameRun bot = RunTarnvale(played, {"--headless", "--bot", "--bot-levels", "0-0", "--seed", "5",
                                             "--data-dir", played, "--record", file});
    ASSERT_EQ(bot.exitCode, 0) << bot.log;
    ASSERT_EQ(bot.answers.size(), 2u) << bot.log;
    EXPECT_EQ(bot.answers[0]["won"], true) << bot.answers[0].dump();

    const GameRun run = Replay(replayed, file);
    const std::string digest = ReplayedDigest(run);
    const std::vector<std::string> lines = Lines(ReadAll(file));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "end " + std::to_string(run.answers[0].value("frames", -1)) + " " + digest);
    const std::vector<std::string> save = SaveOf(played);
    ASSERT_EQ(save.size(), 7u);
    EXPECT_EQ(SaveOf(replayed), save);
    EXPECT_NE(std::find(save.begin(), save.end(), "Levels.UnlockLevels=1"), save.end()) << "NEXT stored level 1";
}

TEST_F(ReplayRunTest, AnEventEditedByHandIsCaughtAtTheEnd) {
    const std::string recorded = Folder("recorded"), replayed = Folder("replayed");
    const std::string file = dataDir() + "/play.replay";
    Record(recorded, kPlay, file, kPlayOptions);
    std::string text = ReadAll(file);
    const auto at = text.find("\nkey w down\n");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 12, "\nkey s down\n");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    const GameRun run = Replay(replayed, file);
    EXPECT_EQ(run.exitCode, 1) << run.log;
    ASSERT_EQ(run.answers.size(), 1u) << run.log;
    EXPECT_EQ(run.answers[0]["ok"], false);
    EXPECT_NE(run.answers[0]["error"].get<std::string>().find("the scene's digest is"), std::string::npos)
        << run.answers[0].dump();
}

TEST_F(ReplayRunTest, ARecordingIsNeverWrittenOverItsOwnScript) {
    const std::string dir = Folder("run");
    const std::string script = dir + "/script.txt";
    std::ofstream(script) << "frames 1\nquit\n";
    const GameRun run =
        RunTarnvale(dir, {"--headless", "--data-dir", dir, "--script", script, "--record", script});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log.find("--record would write over the --script file"), std::string::npos) << run.log;
    EXPECT_EQ(ReadAll(script), "frames 1\nquit\n");
}

// A replay that cannot be played, with a save in the folder that must stay as it was.
struct BadReplayCase {
    const char* name;
    std::string (*edit)(const std::string& text);
    const char* message;  ///< after "tarnvale: FILE"
};

std::string DropLast(const std::string& text) {
    std::vector<std::string> lines = Lines(text);
    lines.pop_back();
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::string ReplaceFirst(const std::string& text, const std::string& what, const std::string& by) {
    std::string out = text;
    const auto at = out.find(what);
    if (at != std::string::npos) out.replace(at, what.size(), by);
    return out;
}

const BadReplayCase kBadReplays[] = {
    {"Truncated", [](const std::string& t) { return DropLast(t); }, "without its end line: it is cut short"},
    {"CutInsideALine", [](const std::string& t) { return t.substr(0, t.size() - 3); }, "no line end"},
    {"AnotherVersion",
     [](const std::string& t) { return ReplaceFirst(t, "tarnvale-replay 1", "tarnvale-replay 7"); },
     ":1: replay format version \"7\"; this build reads version 1"},
    {"MalformedLine",
     [](const std::string& t) { return ReplaceFirst(t, "\nkey w down\n", "\nkey w sideways\n"); },
     "key NAME takes down or up"},
    {"UnknownEvent",
     [](const std::string& t) { return ReplaceFirst(t, "\nkey w down\n", "\nwarp 10 0 10\n"); },
     "unknown event \"warp\""},
    {"FramesOutOfOrder",
     [](const std::string& t) { return ReplaceFirst(t, "\nframe 6 ", "\nframe 999999 "); },
     "frames are out of order"},
    {"AnotherSaveInTheFolder", [](const std::string& t) { return t; },
     "is not the one the recording started from (found a save, expected no save); replay into an empty "
     "--data-dir"},
};

class ReplayRunBadFile : public ReplayRunTest, public ::testing::WithParamInterface<BadReplayCase> {};

TEST_P(ReplayRunBadFile, StopsBeforeTheSaveIsTouched) {
    const BadReplayCase& c = GetParam();
    const std::string recorded = Folder("recorded");
    const std::string file = dataDir() + "/play.replay";
    Record(recorded, kPlay, file, kPlayOptions);
    const std::string bad = dataDir() + "/bad.replay";
    std::ofstream(bad, std::ios::binary | std::ios::trunc) << c.edit(ReadAll(file));
    // The folder holds a save of its own (the recording started without one).
    const std::string bytes = ReadAll(SavePath(recorded));
    const auto time = fs::last_write_time(SavePath(recorded));

    const GameRun run = Replay(recorded, bad);
    EXPECT_EQ(run.exitCode, 2) << run.log;
    EXPECT_TRUE(run.answers.empty());
    EXPECT_EQ(run.log.rfind("tarnvale: " + bad, 0), 0u) << run.log;
    EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
    EXPECT_EQ(ReadAll(SavePath(recorded)), bytes);
    EXPECT_EQ(fs::last_write_time(SavePath(recorded)), time);
    if (std::string(c.name) != "AnotherSaveInTheFolder") {
        const std::string empty = Folder("empty");
        EXPECT_EQ(Replay(empty, bad).exitCode, 2);
        EXPECT_FALSE(fs::exists(SavePath(empty))) << "no save is made for a replay that cannot be read";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayRunBadFile, ::testing::ValuesIn(kBadReplays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvtest
