/*
 * Sorts a device into Low, Middle or High from its memory, graphics memory and core count, and
 * checks each way those figures arrive. ClassOf takes them directly, CurrentDeviceClass reads them
 * from the StartScript statics, and the device class option changes what tv::Device reports once a
 * Game is built from it. The StartScript statics and tv::Device are shared by the whole process,
 * so the tests that change them reset them before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "enemies/DeviceClass.h"
#include "frontend/StartScript.h"
#include "platform/device/Device.h"
#include "support/ScratchDataDir.h"

namespace {

using enemies::DeviceClass;
using enemies::DeviceFigures;

struct ClassCase {
    const char* name;
    DeviceFigures figures;
    DeviceClass expected;
};

class DeviceClasses : public ::testing::TestWithParam<ClassCase> {};

// Both routes must give the same class for a row: the figures handed straight to ClassOf, and the
// same figures stored in the statics for CurrentDeviceClass. Since the other two figures are high,
// the lowest one alone decides: {2101, 4096, 12} is Middle because of its memory.
TEST_P(DeviceClasses, FollowTheThresholdsOfEachFigure) {
    const ClassCase& c = GetParam();
    EXPECT_EQ(enemies::ClassOf(c.figures), c.expected);

    // The spawners read the figures the start menu stored.
    StartScript::SystemMemory = c.figures.systemMemoryMB;
    StartScript::GraphicsMemory = c.figures.graphicsMemoryMB;
    StartScript::ProcessCoreCount = c.figures.processorCores;
    EXPECT_EQ(enemies::CurrentDeviceClass(), c.expected);
    // The statics outlive the test, so they go back to zero. EXPECT failures do not return early,
    // so this line is reached after a mismatch too.
    StartScript::SystemMemory = StartScript::GraphicsMemory = StartScript::ProcessCoreCount = 0;
}

// Each row moves one figure across its thresholds while the other two stay high.
INSTANTIATE_TEST_SUITE_P(
    Spawners, DeviceClasses,
    ::testing::Values(ClassCase{"Memory2100IsLow", {2100, 4096, 12}, DeviceClass::Low},
                      ClassCase{"Memory2101IsMiddle", {2101, 4096, 12}, DeviceClass::Middle},
                      ClassCase{"Memory3000IsMiddle", {3000, 4096, 12}, DeviceClass::Middle},
                      ClassCase{"Memory3001IsHigh", {3001, 4096, 12}, DeviceClass::High},
                      ClassCase{"Graphics700IsLow", {8192, 700, 12}, DeviceClass::Low},
                      ClassCase{"Graphics701IsMiddle", {8192, 701, 12}, DeviceClass::Middle},
                      ClassCase{"Graphics1100IsMiddle", {8192, 1100, 12}, DeviceClass::Middle},
                      ClassCase{"Graphics1101IsHigh", {8192, 1101, 12}, DeviceClass::High},
                      ClassCase{"FourCoresIsLow", {8192, 4096, 4}, DeviceClass::Low},
                      ClassCase{"FiveCoresIsMiddle", {8192, 4096, 5}, DeviceClass::Middle},
                      ClassCase{"EightCoresIsMiddle", {8192, 4096, 8}, DeviceClass::Middle},
                      ClassCase{"NineCoresIsHigh", {8192, 4096, 9}, DeviceClass::High},
                      ClassCase{"OneLowFigureMakesItLow", {8192, 4096, 2}, DeviceClass::Low},
                      ClassCase{"NothingMeasuredIsLow", {0, 0, 0}, DeviceClass::Low}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceClassNames, RoundTripAndTypicalFiguresFallInTheirClass) {
    for (DeviceClass c : {DeviceClass::Low, DeviceClass::Middle, DeviceClass::High}) {
        EXPECT_EQ(enemies::ParseDeviceClass(enemies::DeviceClassName(c)), c);
        EXPECT_EQ(enemies::ClassOf(enemies::TypicalFigures(c)), c) << enemies::DeviceClassName(c);
    }
    // Names must match exactly: a capital letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "Low", "medium", "low "}) {
        EXPECT_EQ(enemies::ParseDeviceClass(bad), std::nullopt) << bad;
    }
}

TEST(DeviceClassOption, TheGameMeasuresTheDeviceAsAPhoneOfTheClass) {
    tvtest::ScratchDataDir dir;
    app::Options options;
    options.headless = true;
    options.dataDir = dir.path();
    for (DeviceClass c : {DeviceClass::Low, DeviceClass::Middle, DeviceClass::High}) {
        options.deviceClass = enemies::DeviceClassName(c);
        app::Game game(options);
        const DeviceFigures f{tv::Device::systemMemorySize(), tv::Device::graphicsMemorySize(),
                              tv::Device::processorCount()};
        // Only the class of the reported figures is compared, so the typical figures may change as
        // long as they stay within their thresholds.
        EXPECT_EQ(enemies::ClassOf(f), c) << options.deviceClass;
    }
    options.deviceClass = "tablet";
    // An unknown class name is refused by the Game constructor itself, with an exception.
    EXPECT_THROW(app::Game{options}, std::invalid_argument);
    tv::Device::Reset();
}

TEST(DeviceClassOption, IsParsedAndTheMachinesFiguresAreTheDefault) {
    // Takes the arguments by value because argv needs writable strings that live through the call.
    // The program name goes in before the pointers are collected, as an insertion would invalidate
    // them; {"--headless"} arrives as an argc of 2.
    auto parse = [](std::vector<std::string> args, app::Options& o) {
        args.insert(args.begin(), "tarnvale");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
    };
    app::Options o;
    EXPECT_EQ(parse({"--headless"}, o), std::nullopt);
    EXPECT_EQ(o.deviceClass, "");
    EXPECT_EQ(parse({"--device-class", "middle"}, o), std::nullopt);
    EXPECT_EQ(o.deviceClass, "middle");
}

}  // namespace
