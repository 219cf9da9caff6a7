#pragma once

// The command line of the `tessaro` executable:
//
//   tessaro [GAME_FOLDER] [--resources DIR] [--writable DIR] [--headless]
//           [--size WxH] [--frames N] [--fixed-step]
//           [--capture-every N --capture-dir DIR]
//
// A game folder given alone ("tessaro mygame/") is the same as
// --resources mygame/; so is its main script ("tessaro mygame/main.js"),
// while any other file is refused with the folder to give. An unknown option, a missing or
// malformed value, two game folders, or --capture-every without --capture-dir is an error: the
// caller prints the message and the usage and exits with status 2.

#include <cstdint>
#include <string>
#include <vector>

namespace mosaic {

struct ShellOptions {
    std::string resources;   // empty: the platform default ("res/" beside the executable)
    std::string writable;    // empty: the game's own save folder (SaveFolder.h)
    bool headless = false;   // otherwise a window when a display exists
    int width = 960;
    int height = 640;
    uint64_t frames = 0;     // 0: until the window closes or the game ends
    bool fixedStep = false;
    uint64_t captureEvery = 0;  // 0: no captures
    std::string captureDir;
    bool help = false;

    // False with *error set when the arguments are not acceptable.
    static bool parse(const std::vector<std::string>& args, ShellOptions* out, std::string* error);
    static bool parse(int argc, char** argv, ShellOptions* out, std::string* error);
    // An option as --help lists it: its name, its value's placeholder ("" for
    // a switch) and what it does.
    struct Spec {
        const char* name;
        const char* value;
        const char* help;
    };
    static const std::vector<Spec>& specs();
    // The synopsis, then one line for the game folder and each option.
    static const char* usage();
};

}  // namespace mosaic
