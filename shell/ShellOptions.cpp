/*
 * Turns the command line into a ShellOptions value and builds the help text. The argc/argv form of
 * parse converts its arguments to strings and hands them to the other form, which walks them once
 * and then checks the options that depend on each other. Values collect in a local object that is
 * copied to the caller at the very end, so a refused command line leaves *out untouched. The
 * specs() table feeds the help text, while parse compares option names itself, so a new option has
 * to be added in both places.
 */
#include "shell/ShellOptions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace mosaic {

namespace {

// Whole-text decimal numbers only: "12x" or "" is not a count.
bool shellOptionsCount(const std::string& text, uint64_t min, uint64_t max, uint64_t* out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // With digits alone let through, strtoull never meets the spaces or signs it would accept; it
    // would turn "-1" into a huge unsigned value.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an older error must be
    // wiped first. This catches 18446744073709551616 even when max is UINT64_MAX, where the range
    // test could not.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

std::string shellOptionsUsageText() {
    std::string text = "usage: tessaro [GAME_FOLDER] [options]\n";
    auto line = [&text](std::string left, const char* help) {
        // The name column is 26 characters wide, indent included: "  --size WxH" takes 12 and gets
        // 14 spaces.
        left = "  " + left;
        // The descriptions line up; a longer name pushes its own over.
        if (left.size() < 26) left.resize(26, ' ');
        else left += ' ';
        text += left + help + "\n";
    };
    line("GAME_FOLDER",
         "the game to play: a folder holding main.js, or that main.js (the same as --resources)");
    // A switch has "" as its value, so no space is added after its name. The value is dereferenced
    // here and must not be null in the table.
    for (const ShellOptions::Spec& spec : ShellOptions::specs())
        line(std::string(spec.name) + (*spec.value ? " " : "") + spec.value, spec.help);
    return text;
}

// The folder that holds a path ("." for a bare name).
std::string shellOptionsFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // Cutting "/main.js" before its slash would leave an empty path, so the root is returned by
    // name.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A game named by its main script ("tessaro mygame/main.js") is played from
// the folder holding it; any other file is refused with the folder to give,
// since a game is always a whole folder (its resources sit beside main.js).
bool shellOptionsGameFolder(const std::string& given, std::string* folder, std::string* error) {
    struct stat st;
    // A path that cannot be examined is passed on unchanged and is not an error here.
    if (stat(given.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        *folder = given;  // a folder, or nothing: the controller says which
        return true;
    }
    const std::string holder = shellOptionsFolderOf(given);
    const size_t slash = given.find_last_of('/');
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    if (name == "main.js" || name == "main.jsc") {
        *folder = holder;
        return true;
    }
    *error = "\"" + given +
             "\" is a file, not a game folder: give the folder that holds the game's main.js (\"" +
             holder + "\" holds this file)";
    return false;
}

}  // namespace

const std::vector<ShellOptions::Spec>& ShellOptions::specs() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Spec> list = {
        {"--resources", "DIR", "the game's folder (default: res/ beside the program)"},
        {"--writable", "DIR",
         "where the game saves (default: a folder of its own under $XDG_DATA_HOME/tessaro/games/)"},
        {"--headless", "", "draw off screen, without a window"},
        {"--size", "WxH", "the window's (or the off-screen surface's) size in pixels, default 960x640"},
        {"--frames", "N", "stop after N frames"},
        {"--fixed-step", "", "advance the game 1/60 s a frame, as fast as it draws, not in real time"},
        {"--capture-every", "N", "write every Nth frame as a PNG picture into --capture-dir"},
        {"--capture-dir", "DIR", "the folder those pictures go to"},
        {"--help", "", "print this and exit (also -h)"},
    };
    return list;
}

const char* ShellOptions::usage() {
    // The string is static because callers get a bare pointer into it.
    static const std::string text = shellOptionsUsageText();
    return text.c_str();
}

bool ShellOptions::parse(int argc, char** argv, ShellOptions* out, std::string* error) {
    std::vector<std::string> args;
    // argv[0], the program's name, is skipped. A null entry becomes "", which parse then refuses
    // as an unknown option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args, out, error);
}

bool ShellOptions::parse(const std::vector<std::string>& args, ShellOptions* out, std::string* error) {
    ShellOptions o;
    // Returns false so that a caller can write "return fail(...)"; the message is dropped when the
    // caller passed no error string.
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    auto gameFolder = [&o, &fail](const std::string& given) {
        // Both spellings of the game folder come through here, so "--resources a b" is refused
        // just like "a b". An empty o.resources can stand for "not given yet" because neither
        // caller passes an empty path.
        if (!o.resources.empty())
            return fail("two game folders: \"" + o.resources + "\" and \"" + given + "\"");
        std::string folder, refusal;
        if (!shellOptionsGameFolder(given, &folder, &refusal)) return fail(refusal);
        o.resources = folder;
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that begins with "-", and moves i past it
        // so the loop does not read it again as an option. At the end of the list it returns false
        // and leaves v empty.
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
            // Parsing goes on after a help request, so a bad argument later in the list still
            // makes the whole call fail.
            o.help = true;
        } else if (a == "--resources" || a == "--writable" || a == "--capture-dir") {
            // An empty folder is refused because an empty field means the default, or no captures.
            if (!value(&v) || v.empty()) return fail(a + " needs a folder");
            if (a == "--resources") {
                if (!gameFolder(v)) return false;
            } else if (a == "--writable") {
                o.writable = v;
            } else {
                o.captureDir = v;
            }
        } else if (a == "--size") {
            if (!value(&v)) return fail("--size needs WIDTHxHEIGHT");
            const size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            // The text is split at the first "x": "800x600" gives 800 and 600, while "800x600x2"
            // leaves "600x2", which is not a count. The upper limit also keeps the casts to int
            // below in range.
            if (x == std::string::npos || !shellOptionsCount(v.substr(0, x), 1, 16384, &w) ||
                !shellOptionsCount(v.substr(x + 1), 1, 16384, &h))
                return fail("--size needs WIDTHxHEIGHT (1 to 16384 each), got \"" + v + "\"");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--frames" || a == "--capture-every") {
            uint64_t n = 0;
            // The minimum of 1 keeps 0 free to mean "no limit" for frames and "no captures" for
            // captureEvery.
            if (!value(&v) || !shellOptionsCount(v, 1, UINT64_MAX, &n))
                return fail(a + " needs a positive whole number" + (v.empty() ? std::string() : ", got \"" + v + "\""));
            if (a == "--frames")
                o.frames = n;
            else
                o.captureEvery = n;
        } else if (!a.empty() && a[0] != '-') {
            // "tessaro mygame/": the game's folder without its option.
            if (!gameFolder(a)) return false;
        } else {
            // An empty argument and a lone "-" end up here too.
            return fail("unknown option \"" + a + "\"");
        }
    }
    // The pair is checked after the loop, so the two capture options may come in either order.
    if (o.captureEvery > 0 && o.captureDir.empty()) return fail("--capture-every needs --capture-dir DIR");
    if (!o.captureDir.empty() && o.captureEvery == 0) return fail("--capture-dir needs --capture-every N");
    *out = o;
    return true;
}

}  // namespace mosaic
