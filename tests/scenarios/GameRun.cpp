/*
 * Runs the game binary to its end as a child process and gathers what it left behind. The script
 * variants write the commands to a file in the data folder, add the headless options and hand over
 * to the general launcher, which forks, sends both output streams to files and waits. Only then
 * are the files read, one JSON answer per line of standard output and the log from standard error.
 * The file names are fixed, so each run overwrites the last one's script and output in the same
 * folder, and two runs must not share a folder at the same time.
 */
#include "GameRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace tvtest {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

GameRun RunGame(const std::string& dataDir, const std::vector<std::string>& lines, const std::vector<std::string>& extra) {
    const std::string script = dataDir + "/script.txt";
    {
        // The enclosing block closes the stream, and so flushes the script, before the game opens
        // it.
        std::ofstream s(script);
        for (const auto& l : lines) s << l << '\n';
    }
    std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--script", script};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTarnvale(dataDir, args);
}

// Uses EXPECT because the fatal ASSERT forms cannot be used in a function that returns a value.
// The run comes back even after a failure, so callers still check the answer count before
// indexing. An answer without an "ok" field counts as failed.
GameRun RunGameOk(const std::string& dataDir, const std::vector<std::string>& lines,
                  const std::vector<std::string>& extra) {
    GameRun run = RunGame(dataDir, lines, extra);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    for (const nlohmann::json& a : run.answers) EXPECT_TRUE(a.value("ok", false)) << a.dump() << "\n" << run.log;
    return run;
}

GameRun RunTarnvale(const std::string& workDir, const std::vector<std::string>& given,
                    const std::vector<std::string>& env) {
    const std::string out = workDir + "/stdout.txt", err = workDir + "/stderr.txt";
    std::vector<std::string> args = {TARNVALE_BINARY};
    args.insert(args.end(), given.begin(), given.end());
    // These pointers lead into the strings of args, so args must not grow or change until execve
    // has used them.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The environment is made before the fork: the child only calls what is safe there.
    std::vector<std::string> settings;
    for (char** e = environ; *e; ++e) {
        const std::string setting = *e;
        // The name keeps its '=', so a given "PATH=x" replaces "PATH=/bin" but leaves "PATHS=y"
        // alone.
        const std::string name = setting.substr(0, setting.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : env) replaced = replaced || given.rfind(name, 0) == 0;
        if (!replaced) settings.push_back(setting);
    }
    settings.insert(settings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& s : settings) envp.push_back(s.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit ends the child without flushing stdio buffers or running exit handlers copied from
        // the test process. The caller sees 126 when an output file could not be opened and 127
        // when execve failed.
        if (o < 0 || e < 0) _exit(126);
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);

    GameRun run;
    // An exit code exists only after a normal exit, so a game killed by a signal is reported as
    // -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream answers(ReadAll(out));
    // A line that is not valid JSON makes parse throw, so stray text on standard output ends the
    // calling test.
    for (std::string line; std::getline(answers, line);) run.answers.push_back(nlohmann::json::parse(line));
    run.log = ReadAll(err);
    return run;
}

}  // namespace tvtest
