#pragma once
// The automation interface: one command a line, one JSON answer a line. The same commands
// drive headless runs, windowed runs with --script and the test fixture.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tv {
class Object;
}

namespace app {

/// What the automation needs from the loop it runs in.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    virtual void RunFrame() = 0;
    virtual double frameDt() const = 0;
    /// Writes a PNG of the last drawn frame; false with a reason when it cannot.
    virtual bool Screenshot(const std::string& path, std::string* error) = 0;
};

class Automation {
public:
    explicit Automation(AutomationHost& host) : host_(host) {}

    /// Runs one command line; never throws. Blank lines and lines starting with '#' give an
    /// empty string (no answer); everything else one line of JSON.
    std::string Execute(const std::string& line);
    bool quitRequested() const { return quit_; }

    /// PATH: an object path from the scene root, "#Tag" (first active object with the tag) or
    /// "@Type" (first object with a component of that type); null when nothing matches.
    static tv::Object* ResolvePath(const std::string& path);

private:
    nlohmann::ordered_json Run(const std::string& line);
    AutomationHost& host_;
    bool quit_ = false;
};

}  // namespace app
