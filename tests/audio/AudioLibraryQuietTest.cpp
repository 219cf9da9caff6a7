#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/linux/AudioDevice.h"

namespace audio_library_quiet_test {

using mosaic::AudioDevice;

constexpr const char* kBegin = "QUIET-PROBE-BEGIN";
constexpr const char* kEnd = "QUIET-PROBE-END";
constexpr const char* kLevel = "QUIET-PROBE-LEVEL ";

std::string quietLevel() {
    const char* level = std::getenv("ALSOFT_LOGLEVEL");
    return level ? level : "(unset)";
}

// Run only as the child below: opens the default device with whatever
// back end and environment the parent chose, between two marker lines.
TEST(AudioLibraryQuietChild, OpenTheDefaultDevice) {
    if (!std::getenv("MOSAIC_AUDIO_QUIET_CHILD")) GTEST_SKIP() << "only run as a child process";
    // What OpenAL's first call will read, and what is left after it.
    const std::string before = quietLevel();
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", kBegin);
    void* device = AudioDevice::acquire();
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", kEnd);
    std::fprintf(stderr, "%sbefore=%s after=%s\n", kLevel, before.c_str(), quietLevel().c_str());
    EXPECT_EQ(device, nullptr) << "the scratch ALSA configuration has no device";
    if (device) AudioDevice::release(device);
}

struct QuietCase {
    const char* name;
    // Set in the child beside the back end that finds no device.
    const char* userVariables;
    // The lines between the markers: the engine's alone, or at least one of
    // the library's.
    bool onlyTheEngineLine;
    const char* libraryLine;
    // ALSOFT_LOGLEVEL as the child's test body finds it before the device
    // call and after it: set before main, never written again.
    const char* level;
};

// The child's output between the markers, one line per entry, and its
// level line.
std::vector<std::string> quietChildLines(const std::string& userVariables, std::string* level) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = '\0';
    // ALSA reads only this file: no card, no default PCM. OpenAL Soft reads
    // an empty configuration and tries ALSA alone.
    const std::string alsaConf = mosaic::audiotest::tmpDir() + "no-card-asound.conf";
    const std::string alsoftConf = mosaic::audiotest::tmpDir() + "quiet-alsoft.conf";
    std::ofstream(alsaConf) << "# no devices\n";
    std::ofstream(alsoftConf) << "[general]\n";
    // The child runs its one case whatever shard its parent is.
    const std::string command = "env -u ALSOFT_LOGLEVEL -u ALSOFT_LOGFILE -u LIBASOUND_DEBUG "
                                "-u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHARD_STATUS_FILE "
                                "MOSAIC_AUDIO_QUIET_CHILD=1 ALSOFT_DRIVERS=alsa ALSOFT_CONF='" +
                                alsoftConf + "' ALSA_CONFIG_PATH='" + alsaConf + "' XDG_CONFIG_HOME='" +
                                mosaic::audiotest::tmpDir() + "' " + userVariables + " '" + self +
                                "' --gtest_filter=AudioLibraryQuietChild.OpenTheDefaultDevice 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return {};
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, child)) output += buffer;
    pclose(child);
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    bool inside = false;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line == kBegin) {
            inside = true;
        } else if (line == kEnd) {
            ended = inside;
            inside = false;
        } else if (inside) {
            lines.push_back(line);
        } else if (line.rfind(kLevel, 0) == 0) {
            *level = line.substr(std::string(kLevel).size());
        }
    }
    if (!ended) lines.push_back("(no end marker) " + output);
    return lines;
}

std::string quietJoin(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

class AudioLibraryQuietTable : public ::testing::TestWithParam<QuietCase> {};

TEST_P(AudioLibraryQuietTable, OpeningWithoutADevice) {
    const QuietCase& c = GetParam();
    std::string level;
    const std::vector<std::string> lines = quietChildLines(c.userVariables, &level);
    const std::string all = quietJoin(lines);
    ASSERT_FALSE(lines.empty()) << "the engine said nothing";
    size_t engineLines = 0;
    for (const std::string& l : lines)
        if (l.find("no audio device could be opened; sound stays off until one appears") != std::string::npos)
            ++engineLines;
    EXPECT_EQ(engineLines, 1u) << all;
    if (c.onlyTheEngineLine) {
        EXPECT_EQ(lines.size(), 1u) << all;
    }
    if (*c.libraryLine) {
        EXPECT_NE(all.find(c.libraryLine), std::string::npos) << all;
    }
    EXPECT_EQ(level, std::string("before=") + c.level + " after=" + c.level);
}

INSTANTIATE_TEST_SUITE_P(
    AudioLibraryQuiet, AudioLibraryQuietTable,
    mosaic_params::Values(QuietCase{"NoVariables", "", true, "", "0"},
                      // Errors and warnings: OpenAL Soft's own failure line.
                      QuietCase{"OpenALLogLevelSet", "ALSOFT_LOGLEVEL=2", false, "AL lib: (EE)", "2"},
                      QuietCase{"AlsaDebugSet", "LIBASOUND_DEBUG=1", false, "ALSA lib", "0"},
                      // A log file chosen by the user keeps OpenAL's own level.
                      QuietCase{"OpenALLogFileSet", "ALSOFT_LOGFILE=/dev/null", true, "", "(unset)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace audio_library_quiet_test
