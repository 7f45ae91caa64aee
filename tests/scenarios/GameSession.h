#pragma once
// The real game binary, headless, driven one command at a time as a bot plays: each Send waits
// for the game's answer, so the next command can depend on what the last one read. The log
// (standard error) goes to a file in the data folder. The process is started directly, without
// a shell, and is asked to quit (then reaped) when the session ends.
#include <cstdio>
#include <string>
#include <vector>

#include <sys/types.h>
#include <nlohmann/json.hpp>

namespace tvtest {

class GameSession {
  public:
    /// `tarnvale --headless --data-dir DIR --script - [extra…]`.
    GameSession(const std::string& dataDir, const std::vector<std::string>& extra);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// One command and its answer; an answer that says ok false throws, naming the command.
    nlohmann::json Send(const std::string& line);
    /// The answer's "value" of `get PATH MEMBER` (PATH quoted, so names may hold blanks).
    nlohmann::json Get(const std::string& path, const std::string& member);
    /// Everything the game has logged so far.
    std::string Log() const;

  private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;   // the game's standard input
    std::FILE* out_ = nullptr;  // its standard output
    std::string logPath_;
};

/// Fails the test once for every "[error]" line of `log` but the start menu's table creation,
/// which fails harmlessly once the tables exist.
void ExpectNoErrorsButExistingTables(const std::string& log);

}  // namespace tvtest
