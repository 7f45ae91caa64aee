#pragma once
// The device the game runs on: its platform kind, its folders and files, reading a file by
// address, internet reachability, the figures the game sizes itself by, and opening addresses
// with the system. Process-wide, like the engine it mirrors; tests set every part of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/AddressRead.h"

namespace tv {

enum class PlatformKind {
    Android,
    Other,  ///< desktop Linux and everything that is not Android
};

enum class NetworkReachability {
    NotReachable,
    ViaCarrier,    ///< mobile data
    ViaLocalArea,  ///< wifi or cable
};

/// "none", "carrier" or "wifi" (the --network option); throws std::invalid_argument otherwise.
NetworkReachability ParseReachability(std::string_view text);

struct Device {
    static PlatformKind platform();
    static void SetPlatform(PlatformKind kind);

    /// Folder for the game's own data files. Default `$XDG_DATA_HOME/tarnvale`, else
    /// `~/.local/share/tarnvale`; absolute, without a trailing slash.
    static const std::string& dataPath();
    /// Writable per-user folder that survives updates; the same folder as dataPath() here.
    static const std::string& persistentDataPath();
    /// Moves both folders (--data-dir); a relative folder is made absolute.
    static void SetDataDir(const std::string& dir);

    /// Where the installed application lies. On the Android kind this is the package, read
    /// through "jar:file://<path>!/assets/<name>"; here a package is an unpacked folder holding
    /// assets/<name>. Default: the game's asset folder.
    static const std::string& applicationDataPath();
    static void SetApplicationDataPath(const std::string& path);

    static bool FileExists(const std::string& path);
    /// Creates an empty file and its missing parent folders. An existing file is left as it
    /// is, never truncated. Throws std::runtime_error with the reason.
    static void CreateEmptyFile(const std::string& path);
    /// Replaces the file's contents with `bytes`, creating parent folders. The bytes go to a
    /// temporary file that is renamed over the target, so a failed write leaves the old file.
    static void WriteAllBytes(const std::string& path, std::string_view bytes);
    /// Starts reading a file by address: "file://<path>" or
    /// "jar:file://<package>!/<entry>". Never throws; the result reports done and any error.
    static AddressRead ReadAddress(const std::string& url);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    /// Graphics memory in megabytes: from the GL driver when a context is current and the
    /// driver tells, else kDefaultGraphicsMemoryMB.
    static int graphicsMemorySize();
    static int systemMemorySize();  ///< main memory in megabytes (SDL)
    static int processorCount();    ///< logical processor cores (SDL)
    /// Fixed figures for tests; nullopt returns to what the machine reports.
    static void SetGraphicsMemorySize(std::optional<int> mb);
    static void SetSystemMemorySize(std::optional<int> mb);
    static void SetProcessorCount(std::optional<int> count);
    static constexpr int kDefaultGraphicsMemoryMB = 2048;

    /// Asks the system to open an address (SDL_OpenURL, no shell). The address is always
    /// recorded; it is only handed to the system when opening is allowed, which windowed runs
    /// turn on, so headless runs and tests never start a browser. Failures are logged.
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedUrl();
    static void SetOpensAddresses(bool on);
    static bool opensAddresses();

    /// Back to the defaults: Other kind, default folders, wifi, machine figures, addresses
    /// recorded only, nothing recorded yet.
    static void Reset();
};

}  // namespace tv
