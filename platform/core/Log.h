#pragma once
// The debug log. Lines go to standard error (and, in tests, to an in-memory sink that
// the automation interface's "log" command and the test fixture read).
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

/// Lines written since the last call, each as "info: …", "warning: …" or "error: …".
std::vector<std::string> TakeLines();
/// Every line kept in memory since start-up or the last Clear (at most 10,000, oldest dropped).
const std::vector<std::string>& Lines();
void Clear();
/// Standard error output on or off (headless runs keep it; tests may silence it).
void SetConsole(bool on);
}  // namespace Log

}  // namespace tv
