#include "shell/services/BatteryMonitor.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace mosaic {

namespace {

// The first line of a sysfs attribute, without the trailing newline.
bool batteryReadAttribute(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::getline(in, out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return true;
}

}  // namespace

int BatteryMonitor::readCapacity() const {
    DIR* dir = opendir(_root.c_str());
    if (!dir) return -1;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        const std::string base = _root + "/" + name + "/";
        std::string text;
        // Mains adapters and USB ports have no level; a mouse's battery is not ours.
        if (batteryReadAttribute(base + "type", text) && text != "Battery") continue;
        if (batteryReadAttribute(base + "scope", text) && text == "Device") continue;
        if (!batteryReadAttribute(base + "capacity", text) || text.empty()) continue;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str() || *end != '\0' || value < 0) continue;
        return int(std::min(value, 100L));
    }
    return -1;
}

float BatteryMonitor::batteryLevel() const {
    const int capacity = readCapacity();
    return capacity < 0 ? -1.0f : float(capacity) / 100.0f;
}

int BatteryMonitor::batteryPercent() const {
    // The kernel already counts in whole percent; going through a float level
    // would turn some of them into the percent below (53 and 59 do).
    const int capacity = readCapacity();
    return capacity < 0 ? percentFromLevel(-1.0f) : capacity;
}

int BatteryMonitor::percentFromLevel(float level) {
    const float scaled = level * 100.0f;
    return int(std::floor(scaled));
}

}  // namespace mosaic
