#pragma once
// An empty temporary data folder made the device's data folder for as long as it lives, so a
// test or benchmark never reads or writes a real save. Removed, and the device reset, after.
#include <string>

namespace tvtest {

class ScratchDataDir {
public:
    ScratchDataDir();  ///< throws std::runtime_error when no folder can be made
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace tvtest
