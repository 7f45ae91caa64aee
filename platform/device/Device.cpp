/*
 * Answers questions about the machine and does the game's file access, with one process-wide state
 * behind it. Setters store overrides in that state; getters return what is stored there, and where
 * nothing is set they ask the environment, SDL or the GL driver. The two folder paths are worked
 * out on first use and then kept, while memory and core figures are asked for anew on each call.
 * Writing reports failure by throwing, whereas ReadAddress puts the reason into the AddressRead it
 * returns.
 */
#include "platform/device/Device.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace tv {
namespace fs = std::filesystem;

namespace {

struct DeviceState {
    PlatformKind platform = PlatformKind::Other;
    std::string dataDir;         ///< empty: the default folder
    std::string applicationDir;  ///< empty: the asset folder
    NetworkReachability reachability = NetworkReachability::ViaLocalArea;
    std::optional<int> graphicsMB, systemMB, cores;
    bool opensAddresses = false;
    std::string lastOpenedUrl;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
DeviceState& State() {
    static DeviceState s;
    return s;
}

// An empty HOME counts as unset. The user database comes next, and the current folder is the last
// resort.
std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return fs::current_path().string();
}

std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/tarnvale";
    return HomeDir() + "/.local/share/tarnvale";
}

std::string Absolute(const std::string& dir) {
    // Normalises the text alone, so the folder need not exist and symbolic links stay unresolved:
    // "/a/b/../c/" becomes "/a/c". The loop stops at one character so that the root stays "/".
    std::string out = fs::absolute(fs::path(dir)).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

void MakeParents(const fs::path& file) {
    fs::path parent = file.parent_path();
    if (parent.empty()) return;
    std::error_code ec;
    // Returns false for a folder that already exists, so only ec tells a failure.
    fs::create_directories(parent, ec);
    if (ec) throw std::runtime_error("cannot create the folder \"" + parent.string() + "\": " + ec.message());
}

std::string Errno() { return std::strerror(errno); }

/// Reads a whole local file; the reason of a failure, or empty.
std::string ReadLocal(const fs::path& path, std::string& bytes) {
    std::error_code ec;
    // On Linux a folder can be opened for reading and fails only later, so it is caught here with
    // a clear reason.
    if (fs::is_directory(path, ec)) return "\"" + path.string() + "\" is a folder";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open \"" + path.string() + "\": " + Errno();
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, not on in, so it still counts as read, with empty
    // bytes.
    ss << in.rdbuf();
    if (in.bad()) return "cannot read \"" + path.string() + "\"";
    bytes = ss.str();
    return {};
}

/// An entry inside a package must stay inside it.
bool SafeEntry(const std::string& entry) {
    // Joining a path with an absolute one drops the left side, so a leading slash would lose the
    // package folder.
    if (entry.empty() || entry.front() == '/') return false;
    // Compares whole components: "a..b" passes, while "a/../b" is refused although it would end up
    // inside.
    for (const auto& part : fs::path(entry)) {
        if (part == "..") return false;
    }
    return true;
}

int GraphicsMemoryFromDriver() {
    // The GL queries need a current context; 0 tells the caller that nothing is known.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GL_GetCurrentContext() == nullptr) return 0;
    GLint kb[4] = {0, 0, 0, 0};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(0x9047 /* GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX */, kb);
    } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        glGetIntegerv(0x87FC /* GL_TEXTURE_FREE_MEMORY_ATI */, kb);  // free texture memory: a floor
    }
    // The drivers report kilobytes: 8388608 becomes 8192 megabytes.
    return kb[0] / 1024;
}

}  // namespace

NetworkReachability ParseReachability(std::string_view text) {
    if (text == "none") return NetworkReachability::NotReachable;
    if (text == "carrier") return NetworkReachability::ViaCarrier;
    if (text == "wifi") return NetworkReachability::ViaLocalArea;
    throw std::invalid_argument("unknown network \"" + std::string(text) + "\" (expected none, carrier or wifi)");
}

PlatformKind Device::platform() { return State().platform; }
void Device::SetPlatform(PlatformKind kind) { State().platform = kind; }

const std::string& Device::dataPath() {
    DeviceState& s = State();
    // Kept once worked out, so a later change of the environment has no effect until SetDataDir or
    // Reset empties the field.
    if (s.dataDir.empty()) s.dataDir = Absolute(DefaultDataDir());
    return s.dataDir;
}

const std::string& Device::persistentDataPath() { return dataPath(); }

void Device::SetDataDir(const std::string& dir) { State().dataDir = dir.empty() ? std::string() : Absolute(dir); }

const std::string& Device::applicationDataPath() {
    DeviceState& s = State();
    if (s.applicationDir.empty()) s.applicationDir = Absolute(Resources::AssetDir());
    return s.applicationDir;
}

void Device::SetApplicationDataPath(const std::string& path) {
    State().applicationDir = path.empty() ? std::string() : Absolute(path);
}

bool Device::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

void Device::CreateEmptyFile(const std::string& path) {
    MakeParents(path);
    // Append mode creates a missing file and never truncates an existing one.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) throw std::runtime_error("cannot create \"" + path + "\": " + Errno());
}

void Device::WriteAllBytes(const std::string& path, std::string_view bytes) {
    MakeParents(path);
    // In the same folder as the target, so the rename stays within one file system; "save.dat"
    // goes through "save.dat.part".
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write \"" + path + "\": " + Errno());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the check below and not
        // unnoticed at close.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw std::runtime_error("cannot write \"" + path + "\": " + Errno());
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        // A second error code keeps the rename's reason in ec for the message.
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw std::runtime_error("cannot write \"" + path + "\": " + ec.message());
    }
}

AddressRead Device::ReadAddress(const std::string& url) {
    static constexpr std::string_view kFile = "file://";
    static constexpr std::string_view kJar = "jar:file://";
    auto fail = [&](const std::string& why) { return AddressRead(url, {}, "cannot read \"" + url + "\": " + why); };
    std::string bytes;
    std::string error;
    // Addresses carry paths as they are (no percent-encoding), as the game builds them.
    if (url.rfind(kJar, 0) == 0) {
        const std::string rest = url.substr(kJar.size());
        // Splits at the first "!/": "/opt/pkg!/assets/a.txt" gives the package "/opt/pkg" and the
        // entry "assets/a.txt".
        const std::size_t bang = rest.find("!/");
        if (bang == std::string::npos) return fail("no \"!/\" between the package and the entry");
        const fs::path package = rest.substr(0, bang);
        const std::string entry = rest.substr(bang + 2);
        if (!SafeEntry(entry)) return fail("the entry \"" + entry + "\" leaves the package");
        std::error_code ec;
        if (!fs::exists(package, ec)) return fail("no package at \"" + package.string() + "\"");
        if (!fs::is_directory(package, ec)) {
            return fail("the package \"" + package.string() + "\" is not an unpacked package folder");
        }
        error = ReadLocal(package / entry, bytes);
    } else if (url.rfind(kFile, 0) == 0) {
        const std::string path = url.substr(kFile.size());
        if (path.empty() || path.front() != '/') return fail("a file address needs an absolute path");
        error = ReadLocal(path, bytes);
    } else {
        return fail("only file:// and jar:file:// addresses can be read");
    }
    if (!error.empty()) return fail(error);
    return AddressRead(url, std::move(bytes), {});
}

NetworkReachability Device::internetReachability() { return State().reachability; }
void Device::SetInternetReachability(NetworkReachability r) { State().reachability = r; }

int Device::graphicsMemorySize() {
    if (State().graphicsMB) return *State().graphicsMB;
    // Not kept, so a call before the GL context exists gives the default of 2048 and a later one
    // may give the driver's figure.
    int mb = GraphicsMemoryFromDriver();
    return mb > 0 ? mb : kDefaultGraphicsMemoryMB;
}

int Device::systemMemorySize() { return State().systemMB ? *State().systemMB : SDL_GetSystemRAM(); }
int Device::processorCount() { return State().cores ? *State().cores : SDL_GetCPUCount(); }
void Device::SetGraphicsMemorySize(std::optional<int> mb) { State().graphicsMB = mb; }
void Device::SetSystemMemorySize(std::optional<int> mb) { State().systemMB = mb; }
void Device::SetProcessorCount(std::optional<int> count) { State().cores = count; }

void Device::OpenURL(const std::string& url) {
    DeviceState& s = State();
    s.lastOpenedUrl = url;
    if (!s.opensAddresses) return;
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open \"" + url + "\": " + SDL_GetError());
}

const std::string& Device::lastOpenedUrl() { return State().lastOpenedUrl; }
void Device::SetOpensAddresses(bool on) { State().opensAddresses = on; }
bool Device::opensAddresses() { return State().opensAddresses; }

// Strings handed out by reference before this stay valid objects but change their contents; the
// folders are worked out again on next use.
void Device::Reset() { State() = DeviceState{}; }

}  // namespace tv
