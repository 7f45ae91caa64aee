/*
 * Makes a uniquely named folder under the system's temporary path and points the device at it; the
 * destructor deletes the folder before resetting the device.
 */
#include "support/ScratchDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/device/Device.h"

namespace tvtest {

ScratchDataDir::ScratchDataDir() {
    tv::Device::Reset();
    std::string dir = (std::filesystem::temp_directory_path() / "tarnvale-test-XXXXXX").string();
    if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a temporary data folder in " + dir);
    path_ = dir;
    tv::Device::SetDataDir(path_);
}

ScratchDataDir::~ScratchDataDir() {
    // With an error_code, a failed removal is dropped instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    tv::Device::Reset();
}

}  // namespace tvtest
