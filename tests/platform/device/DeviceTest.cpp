/*
 * Exercises tv::Device, which keeps its settings in static state: data folders, file helpers,
 * address reads, network state and machine figures. Because that state outlives a test, the
 * fixture resets it before and after each one and hands out a fresh temporary folder as `root`.
 * Tests that change environment variables do so through ScopedEnv and then call Device::Reset, so
 * that paths are worked out from the new values. The last test checks that constructing app::Game
 * passes its options on to the same state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/Game.h"
#include "platform/device/Device.h"

namespace {

namespace fs = std::filesystem;
using tv::Device;

std::string FileBytes(const fs::path& path) {
    // Binary mode keeps each byte as stored, zero bytes included. A file that cannot be opened
    // yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change. A null `value` removes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist, so it is removed again rather than set
    // to an empty string.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::Reset();
        std::string dir = (fs::temp_directory_path() / "tarnvale-device-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so `dir` holds the real folder name
        // afterwards. `root` is set only once that has worked.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        root = dir;
    }
    void TearDown() override {
        Device::Reset();
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

TEST_F(DeviceTest, DataFoldersFollowXdgThenHomeAndTheOverrideMovesBoth) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        Device::Reset();
        EXPECT_EQ(Device::dataPath(), "/srv/xdg/tarnvale");
        EXPECT_EQ(Device::persistentDataPath(), "/srv/xdg/tarnvale");
    }
    {
        // A relative XDG_DATA_HOME counts as not set, so the path falls back to .local/share under
        // HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", "/home/player");
        Device::Reset();
        EXPECT_EQ(Device::dataPath(), "/home/player/.local/share/tarnvale");
    }
    Device::SetDataDir((root / "saves/").string());
    EXPECT_EQ(Device::dataPath(), (root / "saves").string()) << "absolute, no trailing slash";
    EXPECT_EQ(Device::persistentDataPath(), (root / "saves").string());

    const fs::path before = fs::current_path();
    fs::current_path(root);
    Device::SetDataDir("here");
    // The working folder is process-wide and must be put back. Doing so before the check also
    // proves that "here" was resolved when it was set, not when it is read.
    fs::current_path(before);
    EXPECT_EQ(Device::dataPath(), (root / "here").string()) << "a relative folder is made absolute";
}

TEST_F(DeviceTest, PlatformKindAndApplicationPathAreSettable) {
    EXPECT_EQ(Device::platform(), tv::PlatformKind::Other) << "desktop Linux";
    Device::SetPlatform(tv::PlatformKind::Android);
    EXPECT_EQ(Device::platform(), tv::PlatformKind::Android);
    EXPECT_TRUE(fs::path(Device::applicationDataPath()).is_absolute());
    Device::SetApplicationDataPath((root / "game.apk").string());
    EXPECT_EQ(Device::applicationDataPath(), (root / "game.apk").string());
}

TEST_F(DeviceTest, CreateEmptyFileMakesFoldersAndNeverTruncates) {
    const fs::path file = root / "a/b/c.db";
    Device::CreateEmptyFile(file.string());
    EXPECT_TRUE(Device::FileExists(file.string()));
    EXPECT_EQ(fs::file_size(file), 0u);
    // Opening the stream truncates and writes "kept"; the second CreateEmptyFile must leave those
    // bytes alone.
    std::ofstream(file) << "kept";
    Device::CreateEmptyFile(file.string());
    EXPECT_EQ(FileBytes(file), "kept");
    EXPECT_FALSE(Device::FileExists((root / "a").string())) << "a folder is not a file";
    EXPECT_THROW(Device::CreateEmptyFile((root / "a/b").string()), std::runtime_error);
}

TEST_F(DeviceTest, WriteAllBytesReplacesTheFileWholeAndLeavesNoTemporary) {
    const fs::path file = root / "deep/er/file.bin";
    // The length is given because the text holds a zero byte: 6 + 1 + 6 + 1 = 14. Without it the
    // string would end after "SQLite".
    const std::string bytes("SQLite\0format\xff", 14);
    Device::WriteAllBytes(file.string(), bytes);
    EXPECT_EQ(FileBytes(file), bytes);
    Device::WriteAllBytes(file.string(), "x");
    EXPECT_EQ(FileBytes(file), "x");
    // Counts the entries of the folder: 1 means that only file.bin is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    fs::create_directories(root / "folder");
    EXPECT_THROW(Device::WriteAllBytes((root / "folder").string(), "y"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(root / "folder"));
}

struct AddressCase {
    const char* name;
    std::string url;          ///< "$" stands for the test's folder
    std::string bytes;        ///< expected on success
    const char* error;        ///< part of the expected error, or null for success
    // GoogleTest calls this to show a parameter, so a failure prints the case's name.
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceAddresses : public DeviceTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(DeviceAddresses, ReadThroughOneCallThatReportsDoneAndErrors) {
    fs::create_directories(root / "pkg/assets/sub");
    // Here an unpacked package is a plain folder, "pkg", standing where the archive would be.
    // packed.apk below is a regular file, for the case that must be refused.
    std::ofstream(root / "pkg/assets/Tarnvale.db", std::ios::binary) << "package bytes";
    std::ofstream(root / "pkg/assets/sub/x.txt") << "nested";
    std::ofstream(root / "plain.txt") << "plain";
    std::ofstream(root / "packed.apk") << "PK\x03\x04";
    std::string url = GetParam().url;
    // Replaces the first "$" only, which is enough because no case has more than one. WebAddress
    // has none and is used as written.
    if (auto at = url.find('$'); at != std::string::npos) url.replace(at, 1, root.string());

    const tv::AddressRead read = Device::ReadAddress(url);
    // A failed read is done as well, so code that waits for isDone() does not wait forever.
    EXPECT_TRUE(read.isDone());
    EXPECT_EQ(read.url(), url);
    if (!GetParam().error) {
        EXPECT_FALSE(read.failed()) << read.error();
        EXPECT_EQ(read.bytes(), GetParam().bytes);
    } else {
        EXPECT_TRUE(read.failed());
        EXPECT_TRUE(read.bytes().empty());
        // The message must quote the full address as well as give the reason.
        EXPECT_NE(read.error().find(url), std::string::npos) << read.error();
        EXPECT_NE(read.error().find(GetParam().error), std::string::npos) << read.error();
    }
}

// The names become part of the test names, so they must be unique and free of spaces.
// EntryLeavesPackage points at plain.txt, which does exist, so its error can only come from
// stepping out of the package.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceAddresses,
    ::testing::Values(
        AddressCase{"PackageEntry", "jar:file://$/pkg!/assets/Tarnvale.db", "package bytes", nullptr},
        AddressCase{"NestedEntry", "jar:file://$/pkg!/assets/sub/x.txt", "nested", nullptr},
        AddressCase{"PlainFile", "file://$/plain.txt", "plain", nullptr},
        AddressCase{"MissingEntry", "jar:file://$/pkg!/assets/none.db", "", "cannot open"},
        AddressCase{"MissingPackage", "jar:file://$/nopkg!/assets/Tarnvale.db", "", "no package"},
        AddressCase{"PackedPackage", "jar:file://$/packed.apk!/assets/Tarnvale.db", "", "not an unpacked package"},
        AddressCase{"EntryLeavesPackage", "jar:file://$/pkg!/../plain.txt", "", "leaves the package"},
        AddressCase{"EntryIsAFolder", "jar:file://$/pkg!/assets", "", "is a folder"},
        AddressCase{"NoSeparator", "jar:file://$/pkg/assets/Tarnvale.db", "", "no \"!/\""},
        AddressCase{"RelativeFile", "file://plain.txt", "", "absolute path"},
        AddressCase{"WebAddress", "https://example.com/Tarnvale.db", "", "only file:// and jar:file://"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, ReachabilityComesFromTheNetworkSetting) {
    EXPECT_EQ(Device::internetReachability(), tv::NetworkReachability::ViaLocalArea) << "default wifi";
    const std::pair<const char*, tv::NetworkReachability> cases[] = {
        {"none", tv::NetworkReachability::NotReachable},
        {"carrier", tv::NetworkReachability::ViaCarrier},
        {"wifi", tv::NetworkReachability::ViaLocalArea},
    };
    for (auto [text, kind] : cases) {
        Device::SetInternetReachability(tv::ParseReachability(text));
        EXPECT_EQ(Device::internetReachability(), kind) << text;
    }
    // An unknown word is an error and does not fall back to the wifi default.
    EXPECT_THROW(tv::ParseReachability("wlan"), std::invalid_argument);
}

TEST_F(DeviceTest, FiguresComeFromTheMachineUnlessSet) {
    EXPECT_GT(Device::systemMemorySize(), 0);
    EXPECT_GT(Device::processorCount(), 0);
    EXPECT_EQ(Device::graphicsMemorySize(), Device::kDefaultGraphicsMemoryMB) << "no GL context in tests";
    Device::SetGraphicsMemorySize(512);
    Device::SetSystemMemorySize(2048);
    Device::SetProcessorCount(4);
    EXPECT_EQ(Device::graphicsMemorySize(), 512);
    EXPECT_EQ(Device::systemMemorySize(), 2048);
    EXPECT_EQ(Device::processorCount(), 4);
    // nullopt withdraws the value set above, and the figure comes from the machine again.
    Device::SetProcessorCount(std::nullopt);
    EXPECT_GT(Device::processorCount(), 0);
}

TEST_F(DeviceTest, OpenedAddressesAreRecordedAndByDefaultNotHandedOn) {
    EXPECT_FALSE(Device::opensAddresses());
    EXPECT_EQ(Device::lastOpenedUrl(), "");
    Device::OpenURL("https://example.com/a?b=1&c=$(touch /tmp/x)");
    // The address is recorded character for character, and only the latest one is kept.
    EXPECT_EQ(Device::lastOpenedUrl(), "https://example.com/a?b=1&c=$(touch /tmp/x)");
    Device::OpenURL("https://example.com/second");
    EXPECT_EQ(Device::lastOpenedUrl(), "https://example.com/second");
}

TEST_F(DeviceTest, TheGameAppliesItsDeviceOptions) {
    app::Options options;
    options.headless = true;
    options.dataDir = (root / "cli").string();
    options.network = "carrier";
    // Set to true first, so that the false seen below must come from the Game constructor.
    Device::SetOpensAddresses(true);
    {
        app::Game game(options);
        EXPECT_EQ(Device::dataPath(), (root / "cli").string());
        EXPECT_EQ(Device::internetReachability(), tv::NetworkReachability::ViaCarrier);
        EXPECT_FALSE(Device::opensAddresses()) << "a headless run never starts a browser";
    }
    options.headless = false;
    // Declared before the Game so that it is destroyed after it: the variable keeps its value for
    // the Game's whole life.
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    app::Game offscreen(options);
    EXPECT_FALSE(Device::opensAddresses()) << "nor does an offscreen window";
}

}  // namespace
