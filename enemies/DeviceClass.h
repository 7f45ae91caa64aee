#pragma once
// How much a phone can carry, from the three figures the start menu measures before its first
// frame (StartScript.SystemMemory, GraphicsMemory, ProcessCoreCount). The zombie spawners allow
// fewer zombies on the weaker classes.
#include <optional>
#include <string_view>

namespace enemies {

enum class DeviceClass { Low, Middle, High };

/// The figures of a device: what the engine reports, or what --device-class pretends.
struct DeviceFigures {
    int systemMemoryMB = 0;    ///< main memory, megabytes
    int graphicsMemoryMB = 0;  ///< graphics memory, megabytes
    int processorCores = 0;    ///< logical processor cores
};

/// Low: memory ≤ 2100 MB or graphics memory ≤ 700 MB or ≤ 4 cores. Middle: not low, and
/// memory ≤ 3000 MB or graphics memory ≤ 1100 MB or ≤ 8 cores. High: neither.
DeviceClass ClassOf(const DeviceFigures& figures);
/// The class of this device, from the start menu's figures.
DeviceClass CurrentDeviceClass();

/// "low", "middle", "high".
std::string_view DeviceClassName(DeviceClass c);
/// The class of a name above; nullopt for any other text.
std::optional<DeviceClass> ParseDeviceClass(std::string_view name);
/// Figures of a typical phone of the class, well inside it (for trying a class on a desktop).
DeviceFigures TypicalFigures(DeviceClass c);

}  // namespace enemies
