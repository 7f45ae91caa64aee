/*
 * Keeps one game process alive and talks to it over two pipes, one command line out and one JSON
 * line back. The constructor forks and wires the pipes, Send does the exchange, and Get builds on
 * Send. The log bypasses the pipes into a file, which can be read while the game still runs. Calls
 * must stay strictly in turn, since an answer is matched to its command only by order.
 */
#include "GameSession.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace tvtest {

GameSession::GameSession(const std::string& dataDir, const std::vector<std::string>& extra)
    : logPath_(dataDir + "/session-stderr.txt") {
    std::vector<std::string> args = {TARNVALE_BINARY, "--headless", "--data-dir", dataDir, "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int e = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (e < 0) _exit(126);
        dup2(toGame[0], STDIN_FILENO);
        dup2(fromGame[1], STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        // If the child kept its copy of the write end, the game would hold its own input open and
        // never see it end.
        close(toGame[1]);
        close(fromGame[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent drops the child's ends. Were fromGame[1] left open here, reading after the game
    // had died would block forever instead of reaching end of file.
    close(toGame[0]);
    close(fromGame[1]);
    in_ = fdopen(toGame[1], "w");
    out_ = fdopen(fromGame[0], "r");
}

// Closing in_ flushes the quit line and ends the game's input, so this has to come before the
// wait, which blocks until the process is gone.
GameSession::~GameSession() {
    if (in_) {
        std::fputs("quit\n", in_);
        std::fclose(in_);
    }
    if (out_) std::fclose(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

nlohmann::json GameSession::Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), in_);
    // Without the flush the command could sit in the buffer while the loop below waits for its
    // answer.
    std::fflush(in_);
    std::string answer;
    for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_))
        answer += static_cast<char>(c);
    // Empty means the output ended, or a blank line came, before any text. The log is added
    // because it may tell why.
    if (answer.empty()) throw std::runtime_error("the game gave no answer to: " + line + "\n" + Log());
    nlohmann::json j = nlohmann::json::parse(answer);
    if (!j.value("ok", false)) throw std::runtime_error(line + ": " + j.dump());
    return j;
}

// Dumping the path as JSON adds the quotes and escapes, so Canvas/My Button is sent as "Canvas/My
// Button".
nlohmann::json GameSession::Get(const std::string& path, const std::string& member) {
    return Send("get " + nlohmann::json(path).dump() + " " + member)["value"];
}

std::string GameSession::Log() const {
    std::ifstream in(logPath_, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The failure is not fatal, so all offending lines are reported in one pass. The tag must open the
// line.
void ExpectNoErrorsButExistingTables(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[error]", 0) == 0 && line.find("already exists") == std::string::npos)
            ADD_FAILURE() << line;
}

}  // namespace tvtest
