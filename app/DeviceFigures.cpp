/*
 * Reads three figures from tv::Device in the order of DeviceFigures' members, and sets the same
 * three back to impose a measured set.
 */
#include "app/DeviceFigures.h"

#include "platform/device/Device.h"

namespace app {

DeviceFigures MeasureDevice() {
    return {tv::Device::systemMemorySize(), tv::Device::graphicsMemorySize(), tv::Device::processorCount()};
}

void HoldDevice(const DeviceFigures& figures) {
    tv::Device::SetSystemMemorySize(figures.systemMemoryMB);
    tv::Device::SetGraphicsMemorySize(figures.graphicsMemoryMB);
    tv::Device::SetProcessorCount(figures.processorCores);
}

}  // namespace app
