#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mosaic {

// The memory control group the process is in (its line in /proc/self/cgroup,
// the unified hierarchy's or the memory controller's) and the groups above
// it: their limit and use files, found and opened once. Which group a
// process is in and which of its files exist do not change while it runs,
// and the room is read again at every major collection's end: each reading
// reads the open files again (pread), where it found and opened ten files.
// `root` is prefixed to /proc and /sys/fs/cgroup (a test's fake tree).
class ControlGroupFiles {
public:
    explicit ControlGroupFiles(const std::string& root);
    ~ControlGroupFiles();
    ControlGroupFiles(const ControlGroupFiles&) = delete;
    ControlGroupFiles& operator=(const ControlGroupFiles&) = delete;

    // What the groups' limits leave beyond their use, the least of them
    // (each bounds all below it); SIZE_MAX when none is limited.
    size_t room() const;

private:
    struct Level {
        int limit = -1;  // the limit's file, or -1 where it has none
        int usage = -1;  // the use's file; a use that cannot be read is none
    };
    void openLevels(const std::string& mount, std::string folder, const char* limitFile,
                    const char* usageFile);

    std::vector<Level> _levels;
};

}  // namespace mosaic
