#pragma once
// The figures the game sizes itself by (the spawners read them): a recorded session holds the
// ones it measured, and its replay measures the same, whatever machine it runs on.
namespace app {

struct DeviceFigures {
    int systemMemoryMB = 0;    ///< main memory, megabytes
    int graphicsMemoryMB = 0;  ///< graphics memory, megabytes
    int processorCores = 0;    ///< logical processor cores
    bool operator==(const DeviceFigures&) const = default;
};

/// What the device reports now (a window's GL context, when one is current, tells the graphics memory).
DeviceFigures MeasureDevice();
/// Makes the device report these figures until the process ends.
void HoldDevice(const DeviceFigures& figures);

}  // namespace app
