/*
 * Keeps log lines in memory and echoes them to standard error while the console is on. The level
 * functions all go through Write, which appends to one shared state, and TakeLines uses a cursor
 * into the same list to return only what is new.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace tv {
namespace {

struct LogState {
    std::vector<std::string> lines;
    std::size_t taken = 0;
    std::shared_ptr<spdlog::logger> console;
    bool consoleOn = true;

    LogState() {
        console = std::make_shared<spdlog::logger>("tarnvale", std::make_shared<spdlog::sinks::stderr_sink_st>());
        console->set_pattern("[%l] %v");
        console->set_level(spdlog::level::info);
    }
};

// Built on first use, so logging works even during static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info: ";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    constexpr std::size_t kMaxLines = 10000;
    // A full list loses its older half, and the cursor moves back with it: taken 7000 becomes
    // 2000, while 3000 becomes 0 because the untaken lines up to 5000 are gone.
    if (s.lines.size() >= kMaxLines) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
        s.taken = s.taken > kMaxLines / 2 ? s.taken - kMaxLines / 2 : 0;
    }
    s.lines.push_back(std::string(Prefix(level)) + std::string(message));
    if (s.consoleOn) {
        switch (level) {
            // The message is passed as an argument, so braces in it are not read as format fields.
            case LogLevel::Info: s.console->info("{}", message); break;
            case LogLevel::Warning: s.console->warn("{}", message); break;
            case LogLevel::Error: s.console->error("{}", message); break;
        }
    }
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

std::vector<std::string> TakeLines() {
    LogState& s = State();
    std::vector<std::string> out(s.lines.begin() + static_cast<std::ptrdiff_t>(s.taken), s.lines.end());
    s.taken = s.lines.size();
    return out;
}

const std::vector<std::string>& Lines() { return State().lines; }

// Both are reset together, since a cursor beyond the end would give TakeLines an invalid range.
void Clear() {
    State().lines.clear();
    State().taken = 0;
}

void SetConsole(bool on) { State().consoleOn = on; }

}  // namespace Log
}  // namespace tv
