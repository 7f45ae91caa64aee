/*
 * Holds the two asset directories and reads whole files; each directory comes from its environment
 * variable, or else a built-in default, on first use, and its setter can replace it at any time.
 */
#include "platform/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tv::Resources {
namespace {
std::string FromEnv(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? v : fallback;
}
std::string& Assets() {
    static std::string dir = FromEnv("TARNVALE_ASSETS", TARNVALE_ASSET_DIR);
    return dir;
}
std::string& Generated() {
    static std::string dir = FromEnv("TARNVALE_GENERATED", TARNVALE_GENERATED_DIR);
    return dir;
}
}  // namespace

const std::string& AssetDir() { return Assets(); }
const std::string& GeneratedDir() { return Generated(); }
void SetAssetDir(std::string dir) { Assets() = std::move(dir); }
void SetGeneratedDir(std::string dir) { Generated() = std::move(dir); }

std::string ReadText(const std::string& path) {
    // Binary mode keeps line endings and byte counts unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read \"" + path + "\"");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace tv::Resources
