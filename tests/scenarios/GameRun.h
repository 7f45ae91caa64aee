#pragma once
// Runs the real game binary headless on a data folder with an automation script, as a bot or a
// test harness would, and collects its JSON answers (standard output) and its log (standard
// error). The process is started directly, without a shell.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tvtest {

struct GameRun {
    int exitCode = -1;
    std::vector<nlohmann::json> answers;  ///< one per command answered, in order
    std::string log;                      ///< everything written to standard error
};

/// `tarnvale --headless --data-dir DIR --script FILE [extra…]`, the script being `lines`.
GameRun RunGame(const std::string& dataDir, const std::vector<std::string>& lines,
                const std::vector<std::string>& extra = {});

/// RunGame, expecting a clean exit and every answer ok (each failure names the answer and the log).
GameRun RunGameOk(const std::string& dataDir, const std::vector<std::string>& lines,
                  const std::vector<std::string>& extra = {});

/// The level-1 start the short scenario runs share: `--scene GameScene --level 1 --seed 3`.
inline const std::vector<std::string> kLevelOneSeed3 = {"--scene", "GameScene", "--level", "1", "--seed", "3"};

/// The script line `get PATH WHAT`, by default whether the object is active.
inline std::string GetLine(const char* path, const char* what = "Object.active") {
    return std::string("get ") + path + " " + what;
}

/// `tarnvale ARGS…` exactly as given (a window with SDL_VIDEODRIVER=offscreen, a replay …), with
/// `env` ("NAME=value") added to its environment; its standard output and error are kept in
/// files under `workDir`.
GameRun RunTarnvale(const std::string& workDir, const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {});

}  // namespace tvtest
