#pragma once
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace app {

/// Lines of an automation script: a file, or standard input for "-".
class ScriptReader {
public:
    explicit ScriptReader(const std::string& source) {
        if (source != "-") {
            file_ = std::make_unique<std::ifstream>(source);
            if (!*file_) throw std::runtime_error("cannot read the script \"" + source + "\"");
        }
    }
    bool Next(std::string& line) { return static_cast<bool>(std::getline(file_ ? *file_ : std::cin, line)); }

private:
    std::unique_ptr<std::ifstream> file_;
};

}  // namespace app
