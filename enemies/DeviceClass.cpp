/*
 * Sorts a device into one of three classes by its weakest figure and converts classes to and from
 * their names. CurrentDeviceClass feeds ClassOf the start menu's figures, so those must have been
 * measured before it is called.
 */
#include "enemies/DeviceClass.h"

#include "frontend/StartScript.h"

namespace enemies {

namespace {
constexpr DeviceFigures kLowLimit{2100, 700, 4};      // at or below any of these: low
constexpr DeviceFigures kMiddleLimit{3000, 1100, 8};  // at or below any of these: middle

bool AnyAtOrBelow(const DeviceFigures& f, const DeviceFigures& limit) {
    return f.systemMemoryMB <= limit.systemMemoryMB || f.graphicsMemoryMB <= limit.graphicsMemoryMB ||
           f.processorCores <= limit.processorCores;
}
}  // namespace

DeviceClass ClassOf(const DeviceFigures& figures) {
    // One weak figure is enough: {8192, 4096, 4} is low for its four cores alone. Low is tested
    // first because whatever meets a low limit also meets the middle one.
    if (AnyAtOrBelow(figures, kLowLimit)) return DeviceClass::Low;
    if (AnyAtOrBelow(figures, kMiddleLimit)) return DeviceClass::Middle;
    return DeviceClass::High;
}

DeviceClass CurrentDeviceClass() {
    return ClassOf({StartScript::SystemMemory, StartScript::GraphicsMemory, StartScript::ProcessCoreCount});
}

std::string_view DeviceClassName(DeviceClass c) {
    switch (c) {
        case DeviceClass::Low: return "low";
        case DeviceClass::Middle: return "middle";
        case DeviceClass::High: return "high";
    }
    return "high";
}

std::optional<DeviceClass> ParseDeviceClass(std::string_view name) {
    for (DeviceClass c : {DeviceClass::Low, DeviceClass::Middle, DeviceClass::High}) {
        if (name == DeviceClassName(c)) return c;
    }
    return std::nullopt;
}

DeviceFigures TypicalFigures(DeviceClass c) {
    switch (c) {
        case DeviceClass::Low: return {2048, 512, 4};
        // Over all the low limits; 1024 and 8 keep it in the middle although 3072 is above 3000.
        case DeviceClass::Middle: return {3072, 1024, 8};
        case DeviceClass::High: return {8192, 4096, 12};
    }
    return {8192, 4096, 12};
}

}  // namespace enemies
