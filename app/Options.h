#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

/// The command line of the game (see README.md for each option).
struct Options {
    bool headless = false;
    std::string dataDir;            ///< empty: the platform's default folders
    std::optional<std::uint64_t> seed;
    double dt = 0;                  ///< fixed frame time; 0 = 1/60 headless, real time in a window
    std::string scene;              ///< start here instead of "MainScene" (after its start-up)
    std::optional<int> level;       ///< LoadingScript.Level before the first scene
    std::string script;             ///< command file, or "-" for standard input
    std::string screenshot;         ///< write a PNG after `frames` frames and exit
    int frames = 1;
    std::string network = "wifi";   ///< none, wifi or carrier
    std::string deviceClass;        ///< low, middle or high: the figures of such a phone; empty: the machine's
    std::string ads = "ready";      ///< the stand-in video service: ready, unready, fail or close
    std::string record;             ///< write the session's replay to this file
    std::string replay;             ///< play this replay back instead of taking input
    bool bot = false;               ///< play levels botFirst to botLast as a player would (app/Bot.h)
    int botFirst = 0;
    int botLast = 16;
    int width = 1280;
    int height = 720;
};

/// Parses argv; returns an exit code to stop with (help shown, bad options) or nullopt.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

}  // namespace app
