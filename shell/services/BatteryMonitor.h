#pragma once

#include <string>

namespace mosaic {

// The battery level from the kernel's power-supply folder: the first entry
// (in name order) of type "Battery" that is not a peripheral's and has a
// readable "capacity" (percent). The root is injectable for tests.
class BatteryMonitor {
public:
    static constexpr const char* kDefaultRoot = "/sys/class/power_supply";

    explicit BatteryMonitor(std::string root = kDefaultRoot) : _root(std::move(root)) {}

    void setRoot(std::string root) { _root = std::move(root); }
    const std::string& getRoot() const { return _root; }

    // 0 to 1, or -1 when no battery reports a level.
    float batteryLevel() const;
    // The whole percentage scripts receive: -100 when unavailable.
    int batteryPercent() const;

    // floor(level × 100) in single precision: 0.85 gives 85, -1 gives -100.
    static int percentFromLevel(float level);

private:
    // The capacity in percent (0 to 100), or -1.
    int readCapacity() const;

    std::string _root;
};

}  // namespace mosaic
