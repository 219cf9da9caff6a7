/*
 * Checks the device helpers: pixel density, turning of acceleration axes, text bitmap geometry,
 * font family names, battery level and a few services. Most groups pair a struct of inputs and
 * expected results with one parameterised test that passes them to a free function. Battery cases
 * first write a small folder of files and then have the level read from it. The tests that call
 * `Device` itself work on state shared by the whole process, such as the cached density and the
 * power-supply folder, so they put back what they change.
 */
#include "engine/platform/Device.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace device_test {

namespace fs = std::filesystem;

// --- density ------------------------------------------------------------------

struct DeviceDensityCase {
    // `scale` multiplies a base density that depends on the idiom; `dpi` is the whole number
    // expected.
    DeviceIdiom idiom;
    float scale;
    int dpi;
};

class DeviceDensityTable : public ::testing::TestWithParam<DeviceDensityCase> {};

TEST_P(DeviceDensityTable, ScaleTimesTheIdiomsBase) {
    EXPECT_EQ(deviceDensityFor(GetParam().idiom, GetParam().scale), GetParam().dpi);
}

// The rows imply a base of 132 for `PAD`, 163 for `PHONE` and `UNSPECIFIED`, and 160 for `OTHER`.
// The product is cut off, not rounded: 163 * 1.5 = 244.5 gives 244.
INSTANTIATE_TEST_SUITE_P(Idioms, DeviceDensityTable,
                         mosaic_params::Values(DeviceDensityCase{DeviceIdiom::PAD, 1.0f, 132},
                                           DeviceDensityCase{DeviceIdiom::PAD, 2.0f, 264},
                                           DeviceDensityCase{DeviceIdiom::PHONE, 2.0f, 326},
                                           DeviceDensityCase{DeviceIdiom::PHONE, 3.0f, 489},
                                           DeviceDensityCase{DeviceIdiom::UNSPECIFIED, 1.0f, 163},
                                           DeviceDensityCase{DeviceIdiom::OTHER, 1.0f, 160},
                                           DeviceDensityCase{DeviceIdiom::OTHER, 1.5f, 240},
                                           DeviceDensityCase{DeviceIdiom::PHONE, 1.5f, 244}));

struct DeviceDensitySettingCase {
    // May be null, which stands for a setting that is not there.
    const char* setting;
    int dpi;
};

class DeviceDensitySettingTable : public ::testing::TestWithParam<DeviceDensitySettingCase> {};

// Anything that is not a plain positive number in range must give the default of 160 and not a
// partly parsed value.
TEST_P(DeviceDensitySettingTable, PositiveIntegersOnly) {
    EXPECT_EQ(deviceDensityFromSetting(GetParam().setting), GetParam().dpi)
        << (GetParam().setting ? GetParam().setting : "(null)");
}

// White space around the digits is accepted, but not between them, and a sign, unit or fraction
// rejects the whole text. 100000 is the largest value taken. The twenty-digit row makes sure that
// a number too large for the integer type falls back as well instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Settings, DeviceDensitySettingTable,
                         mosaic_params::Values(DeviceDensitySettingCase{nullptr, 160}, DeviceDensitySettingCase{"", 160},
                                           DeviceDensitySettingCase{"96", 96}, DeviceDensitySettingCase{" 326\n", 326},
                                           DeviceDensitySettingCase{"1", 1}, DeviceDensitySettingCase{"100000", 100000},
                                           DeviceDensitySettingCase{"0", 160}, DeviceDensitySettingCase{"-96", 160},
                                           DeviceDensitySettingCase{"+96", 160}, DeviceDensitySettingCase{"96dpi", 160},
                                           DeviceDensitySettingCase{"9 6", 160}, DeviceDensitySettingCase{"1.5", 160},
                                           DeviceDensitySettingCase{"100001", 160},
                                           DeviceDensitySettingCase{"99999999999999999999", 160}));

TEST(DeviceDensity, ComputedOnceAndKept) {
    // The value is settled by the first call in the process, which may have happened in an earlier
    // test, so the test only requires it to be positive.
    const int first = Device::getDPI();
    EXPECT_GT(first, 0);
    const char* old = std::getenv(Device::DPI_ENVIRONMENT_VARIABLE);
    // The text is copied because the pointer from `getenv` may no longer be valid once `setenv`
    // has changed the variable.
    const std::string saved = old != nullptr ? old : "";
    // The new setting must differ from the cached value or a recomputation would go unnoticed,
    // hence 322 in case the density is already 321.
    setenv(Device::DPI_ENVIRONMENT_VARIABLE, first == 321 ? "322" : "321", 1);
    EXPECT_EQ(Device::getDPI(), first);
    // A variable that did not exist is removed again, so code run later sees the same environment
    // as before. The check above does not return on failure, so this is reached either way.
    if (old != nullptr) {
        setenv(Device::DPI_ENVIRONMENT_VARIABLE, saved.c_str(), 1);
    } else {
        unsetenv(Device::DPI_ENVIRONMENT_VARIABLE);
    }
}

// --- orientation --------------------------------------------------------------

struct DeviceRemapCase {
    const char* name;
    InterfaceOrientation orientation;
    double x;
    double y;
};

class DeviceRemapTable : public ::testing::TestWithParam<DeviceRemapCase> {};

TEST_P(DeviceRemapTable, TurnsTheAxes) {
    // The start value 99 matches no expected result, so an output that is never written fails the
    // check.
    double x = 99;
    double y = 99;
    // The inputs differ in both size and sign, so swapped axes and a wrong sign each give a
    // distinct result.
    remapAccelerationAxes(GetParam().orientation, 0.25, -0.5, &x, &y);
    EXPECT_DOUBLE_EQ(x, GetParam().x);
    EXPECT_DOUBLE_EQ(y, GetParam().y);
}

// Upside down negates both axes. `LANDSCAPE_RIGHT` gives (-y, x), so (0.25, -0.5) becomes (0.5,
// 0.25); `LANDSCAPE_LEFT` gives (y, -x). An unknown orientation is treated like portrait.
INSTANTIATE_TEST_SUITE_P(
    Orientations, DeviceRemapTable,
    mosaic_params::Values(DeviceRemapCase{"Portrait", InterfaceOrientation::PORTRAIT, 0.25, -0.5},
                      DeviceRemapCase{"UpsideDown", InterfaceOrientation::PORTRAIT_UPSIDE_DOWN, -0.25, 0.5},
                      DeviceRemapCase{"LandscapeRight", InterfaceOrientation::LANDSCAPE_RIGHT, 0.5, 0.25},
                      DeviceRemapCase{"LandscapeLeft", InterfaceOrientation::LANDSCAPE_LEFT, -0.5, -0.25},
                      DeviceRemapCase{"Unknown", InterfaceOrientation::UNKNOWN, 0.25, -0.5}),
    [](const ::testing::TestParamInfo<DeviceRemapCase>& info) { return std::string(info.param.name); });

// --- text bitmap geometry -----------------------------------------------------

struct DeviceGeometryCase {
    const char* name;
    float textWidth, textHeight;
    // Zero means no limit in that direction.
    unsigned constraintWidth, constraintHeight;
    unsigned align;
    bool stroke;
    float strokeSize;
    // The results: bitmap size including the stroke, the stroke's margin on each side, and the
    // text's vertical start without that margin.
    int width, height, padding, startY;
};

class DeviceGeometryTable : public ::testing::TestWithParam<DeviceGeometryCase> {};

TEST_P(DeviceGeometryTable, SizePaddingAndStart) {
    const DeviceGeometryCase& c = GetParam();
    const DeviceTextGeometry g = deviceTextGeometry(c.textWidth, c.textHeight, c.constraintWidth, c.constraintHeight,
                                                    c.align, c.stroke, c.strokeSize);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.padding, c.padding);
    EXPECT_EQ(g.startY, c.startY);
}

// The upper hex digit of `align` sets the vertical place: 1 is top, 2 bottom, 3 centre, and 0
// counts as top. Centred text of height 20 in a box of 100 starts at 80 / 2 = 40; a spare 79 is
// cut to 39. A box smaller than the text is ignored. A stroke of 2.5 rounds up to a margin of 3 on
// each side, so 50 becomes 56, yet the start stays at 40. A stroke of zero or less adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceGeometryTable,
    mosaic_params::Values(
        DeviceGeometryCase{"Unconstrained", 50, 20, 0, 0, 0x33, false, 0, 50, 20, 0, 0},
        DeviceGeometryCase{"BoxCentre", 50, 20, 200, 100, 0x33, false, 0, 200, 100, 0, 40},
        DeviceGeometryCase{"BoxTop", 50, 20, 200, 100, 0x13, false, 0, 200, 100, 0, 0},
        DeviceGeometryCase{"BoxBottom", 50, 20, 200, 100, 0x23, false, 0, 200, 100, 0, 80},
        DeviceGeometryCase{"OddSpareTruncates", 50, 21, 200, 100, 0x31, false, 0, 200, 100, 0, 39},
        DeviceGeometryCase{"UnknownVerticalIsTop", 50, 20, 200, 100, 0x03, false, 0, 200, 100, 0, 0},
        DeviceGeometryCase{"SmallBoxKeepsTheText", 50, 20, 30, 10, 0x23, false, 0, 50, 20, 0, 0},
        DeviceGeometryCase{"HeightOnly", 50, 20, 0, 100, 0x23, false, 0, 50, 100, 0, 80},
        DeviceGeometryCase{"WidthOnly", 50, 20, 200, 0, 0x23, false, 0, 200, 20, 0, 0},
        DeviceGeometryCase{"StrokeRoundsUp", 50, 20, 0, 0, 0x33, true, 2.5f, 56, 26, 3, 0},
        DeviceGeometryCase{"StrokeAroundTheBox", 50, 20, 200, 100, 0x33, true, 2.5f, 206, 106, 3, 40},
        DeviceGeometryCase{"WholeStroke", 50, 20, 0, 0, 0x33, true, 2.0f, 54, 24, 2, 0},
        DeviceGeometryCase{"StrokeOff", 50, 20, 0, 0, 0x33, false, 5.0f, 50, 20, 0, 0},
        DeviceGeometryCase{"StrokeOfZero", 50, 20, 0, 0, 0x33, true, 0.0f, 50, 20, 0, 0},
        DeviceGeometryCase{"NegativeStroke", 50, 20, 0, 0, 0x33, true, -3.0f, 50, 20, 0, 0},
        DeviceGeometryCase{"NothingMeasured", 0, 0, 0, 0, 0x33, false, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<DeviceGeometryCase>& info) { return std::string(info.param.name); });

struct DeviceFamilyNameCase {
    const char* fontName;
    const char* family;
};

class DeviceFamilyNameTable : public ::testing::TestWithParam<DeviceFamilyNameCase> {};

// The folder part is dropped before the extension is looked for, so the dot in `dir.v2/Plain` cuts
// nothing. Only the last extension goes: `c.d.otf` becomes `c.d`.
TEST_P(DeviceFamilyNameTable, LastPathComponentWithoutExtension) {
    EXPECT_EQ(deviceFontFamilyFromName(GetParam().fontName), GetParam().family);
}

INSTANTIATE_TEST_SUITE_P(Names, DeviceFamilyNameTable,
                         mosaic_params::Values(DeviceFamilyNameCase{"fonts/Marker Felt.ttf", "Marker Felt"},
                                           DeviceFamilyNameCase{"Arial", "Arial"},
                                           DeviceFamilyNameCase{"a/b/c.d.otf", "c.d"},
                                           DeviceFamilyNameCase{"/abs/Font.TTF", "Font"},
                                           DeviceFamilyNameCase{"dir.v2/Plain", "Plain"},
                                           DeviceFamilyNameCase{"", ""}));

// --- battery --------------------------------------------------------------------

// A power-supply folder made of the given files (relative path → contents).
std::string devicePowerSupplyTree(const std::map<std::string, std::string>& files) {
    // The returned path ends in a slash, and the keys of `files` are appended to it directly.
    const std::string dir = filestest::makeScratchDir() + "power_supply/";
    fs::create_directories(dir);
    // Each value gets a line end, as in the kernel's own power-supply files, so the reader has to
    // cope with trailing white space before it parses a number or compares a type.
    for (const auto& [path, contents] : files) filestest::writeRaw(dir + path, contents + "\n");
    return dir;
}

struct DeviceBatteryCase {
    const char* name;
    std::map<std::string, std::string> files;
    // A fraction from 0 to 1, or -1 when no level can be found.
    float level;
};

class DeviceBatteryTable : public ::testing::TestWithParam<DeviceBatteryCase> {};

TEST_P(DeviceBatteryTable, ReadsTheLevel) {
    const std::string root = devicePowerSupplyTree(GetParam().files);
    // The tolerance absorbs float rounding in quotients such as 40 / 60.
    EXPECT_NEAR(readBatteryLevel(root), GetParam().level, 1e-5);
}

// Energy or charge figures win over the stored percentage: 30000 / 60000 gives 0.5 despite a
// capacity of 99. Two batteries with energy figures are summed, (10 + 30) / (20 + 40), which
// differs from the mean of their levels, 0.625. If one has only a percentage the levels are
// averaged: (0.2 + 0.6) / 2 = 0.4. Supplies of another type, with scope `Device` or marked absent
// are skipped, and results above 1 are clamped.
INSTANTIATE_TEST_SUITE_P(
    Supplies, DeviceBatteryTable,
    mosaic_params::Values(
        DeviceBatteryCase{"NoSupplies", {}, -1.0f},
        DeviceBatteryCase{"OnlyMains", {{"AC/type", "Mains"}, {"AC/online", "1"}}, -1.0f},
        DeviceBatteryCase{"Capacity", {{"BAT0/type", "Battery"}, {"BAT0/capacity", "85"}}, 0.85f},
        DeviceBatteryCase{"EnergyBeforeCapacity",
                          {{"BAT0/type", "Battery"}, {"BAT0/energy_now", "30000"}, {"BAT0/energy_full", "60000"},
                           {"BAT0/capacity", "99"}},
                          0.5f},
        DeviceBatteryCase{"Charge",
                          {{"BAT0/type", "Battery"}, {"BAT0/charge_now", "1000"}, {"BAT0/charge_full", "4000"}},
                          0.25f},
        DeviceBatteryCase{"TwoBatteriesByEnergy",
                          {{"BAT0/type", "Battery"}, {"BAT0/energy_now", "10"}, {"BAT0/energy_full", "20"},
                           {"BAT1/type", "Battery"}, {"BAT1/energy_now", "30"}, {"BAT1/energy_full", "40"}},
                          40.0f / 60.0f},
        DeviceBatteryCase{"TwoBatteriesByMean",
                          {{"BAT0/type", "Battery"}, {"BAT0/capacity", "20"}, {"BAT1/type", "Battery"},
                           {"BAT1/energy_now", "30"}, {"BAT1/energy_full", "50"}},
                          0.4f},
        DeviceBatteryCase{"PeripheralsDoNotCount",
                          {{"hid-mouse/type", "Battery"}, {"hid-mouse/scope", "Device"}, {"hid-mouse/capacity", "10"},
                           {"BAT0/type", "Battery"}, {"BAT0/scope", "System"}, {"BAT0/capacity", "70"}},
                          0.7f},
        DeviceBatteryCase{"AbsentBattery",
                          {{"BAT0/type", "Battery"}, {"BAT0/present", "0"}, {"BAT0/capacity", "50"}}, -1.0f},
        DeviceBatteryCase{"OverfullClamps",
                          {{"BAT0/type", "Battery"}, {"BAT0/energy_now", "61000"}, {"BAT0/energy_full", "60000"}},
                          1.0f},
        DeviceBatteryCase{"CapacityOverHundredClamps", {{"BAT0/type", "Battery"}, {"BAT0/capacity", "120"}}, 1.0f},
        DeviceBatteryCase{"GarbageIsNoLevel",
                          {{"BAT0/type", "Battery"}, {"BAT0/capacity", "lots"}, {"BAT0/energy_full", "0"},
                           {"BAT0/energy_now", "5"}},
                          -1.0f}),
    [](const ::testing::TestParamInfo<DeviceBatteryCase>& info) { return std::string(info.param.name); });

TEST(DeviceBattery, MissingRootAndTheDeviceRoot) {
    EXPECT_EQ(readBatteryLevel("/nonexistent/power_supply"), -1.0f);
    // This holds only while no earlier test has left another folder set.
    EXPECT_EQ(Device::getPowerSupplyRoot(), Device::DEFAULT_POWER_SUPPLY_ROOT);
    const std::string root = devicePowerSupplyTree({{"BAT0/type", "Battery"}, {"BAT0/capacity", "42"}});
    Device::setPowerSupplyRoot(root);
    EXPECT_NEAR(Device::getBatteryLevel(), 0.42f, 1e-6);
    // Returns the shared setting to its default, as the next line confirms, so that later tests do
    // not read the scratch folder.
    Device::setPowerSupplyRoot("");
    EXPECT_EQ(Device::getPowerSupplyRoot(), Device::DEFAULT_POWER_SUPPLY_ROOT);
}

// Both values are set and read back, so a getter with a fixed answer would fail, and the flag is
// left off at the end.
TEST(DeviceServices, KeepScreenOnIsRememberedAndVibrateIsHarmless) {
    Device::setKeepScreenOn(true);
    EXPECT_TRUE(Device::isKeepScreenOn());
    Device::setKeepScreenOn(false);
    EXPECT_FALSE(Device::isKeepScreenOn());
    ::testing::internal::CaptureStdout();
    // The call is expected to print a message containing its name, so it must run between the
    // start of the capture and its end below.
    Device::vibrate(0.5f);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("vibrate"), std::string::npos);
}

}  // namespace device_test
}  // namespace mosaic
