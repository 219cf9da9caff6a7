#include "shell/ShellOptions.h"

#include <cerrno>
#include <cstdlib>

namespace mosaic {

namespace {

// Whole-text decimal numbers only: "12x" or "" is not a count.
bool shellOptionsCount(const std::string& text, uint64_t min, uint64_t max, uint64_t* out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

}  // namespace

const char* ShellOptions::usage() {
    return "usage: tessaro [--resources DIR] [--writable DIR] [--headless] [--size WxH] [--frames N]\n"
           "               [--fixed-step] [--capture-every N --capture-dir DIR]\n";
}

bool ShellOptions::parse(int argc, char** argv, ShellOptions* out, std::string* error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args, out, error);
}

bool ShellOptions::parse(const std::vector<std::string>& args, ShellOptions* out, std::string* error) {
    ShellOptions o;
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string* v) {
            if (i + 1 >= args.size()) return false;
            *v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--resources" || a == "--writable" || a == "--capture-dir") {
            if (!value(&v) || v.empty()) return fail(a + " needs a folder");
            if (a == "--resources")
                o.resources = v;
            else if (a == "--writable")
                o.writable = v;
            else
                o.captureDir = v;
        } else if (a == "--size") {
            if (!value(&v)) return fail("--size needs WIDTHxHEIGHT");
            const size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            if (x == std::string::npos || !shellOptionsCount(v.substr(0, x), 1, 16384, &w) ||
                !shellOptionsCount(v.substr(x + 1), 1, 16384, &h))
                return fail("--size needs WIDTHxHEIGHT (1 to 16384 each), got \"" + v + "\"");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--frames" || a == "--capture-every") {
            uint64_t n = 0;
            if (!value(&v) || !shellOptionsCount(v, 1, UINT64_MAX, &n))
                return fail(a + " needs a positive whole number" + (v.empty() ? std::string() : ", got \"" + v + "\""));
            if (a == "--frames")
                o.frames = n;
            else
                o.captureEvery = n;
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    if (o.captureEvery > 0 && o.captureDir.empty()) return fail("--capture-every needs --capture-dir DIR");
    if (!o.captureDir.empty() && o.captureEvery == 0) return fail("--capture-dir needs --capture-every N");
    *out = o;
    return true;
}

}  // namespace mosaic
