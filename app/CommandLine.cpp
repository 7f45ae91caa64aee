/*
 * Turns argv into Options and settles whether the program goes on: nullopt means run, a number is
 * the exit code to end with. CLI11 writes most values straight into `o` and refuses bad ones while
 * parsing. The rules that join several options are checked by hand afterwards, with a message on
 * stderr and code 2. A failure can leave `o` partly filled, so it counts only after nullopt.
 */
#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include <sstream>

#include "app/Options.h"

namespace app {
namespace {

// Reads "3-7" as 3 to 7 and "5" as 5 to 5; `o` is written only once the whole text has passed.
bool ParseBotLevels(const std::string& text, Options& o) {
    int first = 0, last = 0;
    char dash = 0;
    std::istringstream in(text);
    if (!(in >> first)) return false;
    last = first;
    // After a lone number the stream is at its end, so this read fails and `last` keeps the value
    // of `first`. A dash with no number behind it is refused.
    if (in >> dash && (dash != '-' || !(in >> last))) return false;
    // Refuses leftovers, as in "3-7x". "3--7" fails on last < first, since its second number reads
    // as -7.
    if (in >> dash || first < 0 || last < first) return false;
    o.botFirst = first;
    o.botLast = last;
    return true;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, Options& o) {
    CLI::App cli{"Tarnvale: cross a zombie-held map, free the trapped and lead them to the safe house."};
    cli.add_flag("--headless", o.headless, "Run without a window or sound, frame by frame");
    cli.add_option("--data-dir", o.dataDir, "Folder for the save (both data folders)");
    std::uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
    auto* dtOpt = cli.add_option("--dt", o.dt, "Fixed frame time in seconds (headless default 1/60)")->check(CLI::PositiveNumber);
    auto* sceneOpt = cli.add_option("--scene", o.scene, "Start in this scene (after the start menu's start-up)");
    int level = 0;
    auto* levelOpt = cli.add_option("--level", level, "Current level before the first scene")->check(CLI::NonNegativeNumber);
    auto* scriptOpt = cli.add_option("--script", o.script, "Automation commands from a file, or - for standard input");
    auto* screenshotOpt = cli.add_option("--screenshot", o.screenshot, "Render --frames frames, write this PNG and exit");
    auto* framesOpt = cli.add_option("--frames", o.frames, "Frames to run before --screenshot")->check(CLI::PositiveNumber);
    auto* networkOpt = cli.add_option("--network", o.network, "Internet reachability: none, wifi or carrier")
        ->check(CLI::IsMember({"none", "wifi", "carrier"}));
    auto* deviceOpt = cli.add_option("--device-class", o.deviceClass,
                   "Measure the device as a typical phone of this class: low, middle or high (default: this one)")
        ->check(CLI::IsMember({"low", "middle", "high"}));
    auto* adsOpt = cli.add_option("--ads", o.ads,
                                  "Stand-in rewarded videos: ready (play to the end), unready (never ready), "
                                  "fail (fail to show) or close (closed after 1 s)")
                       ->check(CLI::IsMember({"ready", "unready", "fail", "close"}));
    auto* botOpt = cli.add_flag("--bot", o.bot, "Headless: the bot plays from the start menu, one JSON line a level");
    std::string botLevels;
    auto* botLevelsOpt =
        cli.add_option("--bot-levels", botLevels, "Levels the bot plays, FIRST-LAST or one level (default 0-16)");
    auto* widthOpt = cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::PositiveNumber);
    auto* heightOpt = cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::PositiveNumber);
    auto* recordOpt = cli.add_option("--record", o.record, "Write every input of the session to this replay file");
    auto* replayOpt = cli.add_option("--replay", o.replay,
                                     "Play this replay file back (with --headless: without a window) and compare its end");
    // A replay brings the run's own settings; only the folder and the window are chosen anew.
    for (CLI::Option* shaping : {recordOpt, scriptOpt, seedOpt, dtOpt, sceneOpt, levelOpt, networkOpt, deviceOpt, adsOpt,
                                 screenshotOpt, framesOpt, widthOpt, heightOpt, botOpt, botLevelsOpt}) {
        // The exclusion makes the parse itself fail, so such a pair never reaches the checks
        // below.
        replayOpt->excludes(shaping);
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives here too: exit prints the help or the error and gives the matching code,
        // 0 for help.
        return cli.exit(e);
    }
    // Parsed into a local first, so that `o.seed` stays untouched when no seed was given.
    if (*seedOpt) o.seed = seed;
    if (!botLevels.empty() && !ParseBotLevels(botLevels, o)) {
        std::fprintf(stderr, "--bot-levels takes FIRST-LAST or one level, each 0 or more, got \"%s\"\n", botLevels.c_str());
        return 2;
    }
    if (o.bot && !o.headless) {
        std::fprintf(stderr, "--bot runs headless: add --headless\n");
        return 2;
    }
    if (o.bot && o.botFirst > 0) {
        // A fresh save starts at level 0: a later first level starts in its play scene.
        o.level = o.botFirst;
        // Replaces whatever --scene asked for.
        o.scene = "GameScene";
    }
    // Comes after the bot's choice, so an explicit --level wins. Testing the option, not the
    // value, lets a given 0 count.
    if (*levelOpt) o.level = level;
    if (!o.record.empty() && !o.script.empty() && o.script != "-") {
        // The recording is made before the script is read: it would wipe the script out.
        std::error_code ec;
        // Compares the files themselves, so another spelling of the same path is caught too. With
        // `ec` a recording that does not exist yet gives false instead of throwing.
        if (std::filesystem::equivalent(o.record, o.script, ec)) {
            std::fprintf(stderr, "--record would write over the --script file \"%s\"\n", o.script.c_str());
            return 2;
        }
    }
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "--screenshot needs a window: leave out --headless (SDL_VIDEODRIVER=offscreen works)\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace app
