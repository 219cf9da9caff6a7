#include "engine/foundation/Console.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "engine/foundation/Base64.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Utils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

void consoleSendBytes(int fd, const char* bytes, size_t size) {
    // MSG_NOSIGNAL: a client that hung up must not kill the process.
    (void)::send(fd, bytes, size, MSG_NOSIGNAL);
}

// Reads one byte, retrying nothing: an interrupted read is reported as such
// so callers can count it as an attempt. 1 = byte read, 0 = end of stream,
// -1 = interrupted, -2 = failed.
int consoleReadByte(int fd, char* c) {
    ssize_t n = ::recv(fd, c, 1, 0);
    if (n == 1) return 1;
    if (n == 0) return 0;
    return errno == EINTR ? -1 : -2;
}

// A number item as the touch command takes it: a float that fills the whole
// item, no leading blank.
bool consoleIsFloat(const std::string& item) {
    std::istringstream in(item);
    in >> std::noskipws;
    float value;
    in >> value;
    return !in.fail() && in.eof();
}

std::vector<std::string> consoleSplitAtBlanks(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ' ');) items.push_back(item);
    return items;
}

// A swipe is replayed one pixel at a time along its longer side; anything
// longer than any screen is refused rather than queueing without end.
constexpr float kConsoleMaxSwipeSteps = 16384.0f;

const char kConsoleDirectorHelp[] =
    "available director directives:\n"
    "\tpause, pause all scheduled timers, the draw rate will be 4 FPS to reduce CPU consumption\n"
    "\tend, exit this app.\n"
    "\tresume, resume all scheduled timers\n"
    "\tstop, Stops the animation. Nothing will be drawn.\n"
    "\tstart, Restart the animation again, Call this function only if [director stop] was called earlier\n";

const char kConsoleTouchHelp[] =
    "available touch directives:\n"
    "\ttap x y: simulate touch tap at (x,y)\n"
    "\tswipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).\n";

const char kConsoleTouchInvalid[] = "touch: invalid arguments.\n";

}  // namespace

Console::Console() {
    FD_ZERO(&_read_set);

    using std::placeholders::_1;
    using std::placeholders::_2;
    addCommand("allocator", "Display allocator diagnostics for all allocators",
               std::bind(&Console::commandAllocator, this, _1, _2));
    addCommand("config", "Print the Configuration object", std::bind(&Console::commandConfig, this, _1, _2));
    addCommand("debugmsg", "Whether or not to forward the debug messages on the console. Args: [on | off]",
               std::bind(&Console::commandDebugMsg, this, _1, _2));
    addCommand("exit", "Close connection to the console", std::bind(&Console::commandExit, this, _1, _2));
    addCommand("fileutils", "Flush or print the FileUtils info. Args: [flush | ] ",
               std::bind(&Console::commandFileUtils, this, _1, _2));
    addCommand("fps", "Turn on / off the FPS. Args: [on | off] ", std::bind(&Console::commandFps, this, _1, _2));
    addCommand("help", "Print this message", std::bind(&Console::commandHelp, this, _1, _2));
    addCommand("projection", "Change or print the current projection. Args: [2d | 3d]",
               std::bind(&Console::commandProjection, this, _1, _2));
    addCommand("resolution", "Change or print the window resolution. Args: [width height resolution_policy | ]",
               std::bind(&Console::commandResolution, this, _1, _2));
    addCommand("scenegraph", "Print the scene graph", std::bind(&Console::commandSceneGraph, this, _1, _2));
    addCommand("texture", "Flush or print the TextureCache info. Args: [flush | ] ",
               std::bind(&Console::commandTextures, this, _1, _2));
    addCommand("director", "director commands, type -h or [director help] to list supported directives",
               std::bind(&Console::commandDirector, this, _1, _2));
    addCommand("touch", "simulate touch event via console, type -h or [touch help] to list supported directives",
               std::bind(&Console::commandTouch, this, _1, _2));
    addCommand("upload", "upload file. Args: [filename base64_encoded_data]",
               [this](int fd, const std::string&) { commandUpload(fd); });
    addCommand("version", "print version string ", std::bind(&Console::commandVersion, this, _1, _2));

    attachLogConsole(this);
}

Console::~Console() {
    // First, so no log line reaches a console being torn down.
    detachLogConsole(this);
    if (_running) {
        _endThread = true;
        if (_thread.joinable()) _thread.join();
    }
}

void Console::addCommand(const std::string& name, const std::string& help,
                         std::function<void(int, const std::string&)> callback) {
    _commands[name] = Command{name, help, std::move(callback)};
}

void Console::log(const char* text) {
    if (!text || !_sendDebugStrings.load()) return;
    std::lock_guard<std::mutex> lock(_debugStringsMutex);
    _debugStrings.emplace_back(text);
}

std::vector<std::string> Console::getDebugStrings() const {
    std::lock_guard<std::mutex> lock(_debugStringsMutex);
    return _debugStrings;
}

void Console::sendFormatted(int fd, const char* format, ...) {
    char buffer[16386];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    consoleSendBytes(fd, buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

void Console::sendPrompt(int fd) { consoleSendBytes(fd, "> ", 2); }

void Console::queueOnEngineThread(std::function<void()> function) {
    if (_poster) {
        _poster(std::move(function));
        return;
    }
    postToDirectorScheduler(std::move(function));
}

void Console::postToDirectorScheduler(std::function<void()> function) {
    Director* director = Director::getInstance();
    Scheduler* scheduler = director ? director->getScheduler() : nullptr;
    if (scheduler) scheduler->performFunctionInMainThread(std::move(function));
}

void Console::sendTouchToGLView(TouchPhase phase, intptr_t id, float x, float y) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    intptr_t ids[1] = {id};
    float xs[1] = {x};
    float ys[1] = {y};
    switch (phase) {
        case TouchPhase::Begin:
            view->handleTouchesBegin(1, ids, xs, ys);
            break;
        case TouchPhase::Move:
            view->handleTouchesMove(1, ids, xs, ys);
            break;
        case TouchPhase::End:
            view->handleTouchesEnd(1, ids, xs, ys);
            break;
    }
}

void Console::commandAllocator(int fd, const std::string&) {
    sendFormatted(fd, "allocator diagnostics not available. CC_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in ccConfig");
}

void Console::commandConfig(int fd, const std::string&) {
    queueOnEngineThread([fd] {
        sendFormatted(fd, "%s", Configuration::getInstance()->getInfo().c_str());
        sendPrompt(fd);
    });
}

void Console::commandDebugMsg(int fd, const std::string& args) {
    if (args == "on" || args == "off") {
        _sendDebugStrings.store(args == "on");
        return;
    }
    sendFormatted(fd, "Debug message is: %s\n", _sendDebugStrings.load() ? "on" : "off");
}

void Console::commandExit(int fd, const std::string&) {
    FD_CLR(fd, &_read_set);
    _fds.erase(std::remove(_fds.begin(), _fds.end(), fd), _fds.end());
    ::close(fd);
}

void Console::commandFileUtils(int fd, const std::string& args) {
    if (args == "flush") {
        if (FileUtils* files = FileUtils::getInstance()) files->purgeCachedEntries();
        return;
    }
    if (!args.empty()) {
        sendFormatted(fd, "Unsupported argument: '%s'. Supported arguments: 'flush' or nothing", args.c_str());
        return;
    }
    queueOnEngineThread([fd] {
        FileUtils* files = FileUtils::getInstance();
        if (!files) return;
        sendFormatted(fd, "\nSearch Paths:\n");
        for (const auto& path : files->getSearchPaths()) sendFormatted(fd, "%s\n", path.c_str());
        sendFormatted(fd, "\nResolution Order:\n");
        for (const auto& order : files->getSearchResolutionsOrder()) sendFormatted(fd, "%s\n", order.c_str());
        sendFormatted(fd, "\nWritable Path:\n%s\n", files->getWritablePath().c_str());
        sendFormatted(fd, "\nFull Path Cache:\n");
        for (const auto& entry : files->getFullPathCache())
            sendFormatted(fd, "%s -> %s\n", entry.first.c_str(), entry.second.c_str());
        sendPrompt(fd);
    });
}

void Console::commandFps(int fd, const std::string& args) {
    if (args == "on" || args == "off") {
        const bool on = args == "on";
        queueOnEngineThread([on] { Director::getInstance()->setDisplayStats(on); });
        return;
    }
    sendFormatted(fd, "FPS is: %s\n", Director::getInstance()->isDisplayStats() ? "on" : "off");
}

void Console::commandProjection(int fd, const std::string& args) {
    if (args.empty()) {
        const char* name = "unknown";
        switch (Director::getInstance()->getProjection()) {
            case Director::Projection::_2D:
                name = "2d";
                break;
            case Director::Projection::_3D:
                name = "3d";
                break;
            case Director::Projection::CUSTOM:
                name = "custom";
                break;
        }
        sendFormatted(fd, "Current projection: %s\n", name);
        return;
    }
    if (args == "2d" || args == "3d") {
        const Director::Projection projection = args == "2d" ? Director::Projection::_2D : Director::Projection::_3D;
        queueOnEngineThread([projection] { Director::getInstance()->setProjection(projection); });
        return;
    }
    sendFormatted(fd, "Unsupported argument: '%s'. Supported arguments: '2d' or '3d'\n", args.c_str());
}

void Console::commandResolution(int fd, const std::string& args) {
    if (args.empty()) {
        Director* director = Director::getInstance();
        GLView* view = director->getOpenGLView();
        if (!view) {
            sendFormatted(fd, "No GL view\n");
            return;
        }
        const Size points = director->getWinSize();
        const Size pixels = points * director->getContentScaleFactor();
        const Size design = view->getDesignResolutionSize();
        const Rect visible = view->getVisibleRect();
        sendFormatted(fd,
                      "Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t%d x %d (design resolution)\n"
                      "Resolution Policy: %d\nVisible Rect:\n\torigin: %d x %d\n\tsize: %d x %d\n",
                      static_cast<int>(points.width), static_cast<int>(points.height),
                      static_cast<int>(pixels.width), static_cast<int>(pixels.height),
                      static_cast<int>(design.width), static_cast<int>(design.height),
                      static_cast<int>(view->getResolutionPolicy()), static_cast<int>(visible.origin.x),
                      static_cast<int>(visible.origin.y), static_cast<int>(visible.size.width),
                      static_cast<int>(visible.size.height));
        return;
    }
    std::istringstream in(args);
    int width = 0, height = 0, policy = 0;
    in >> width >> height >> policy;
    // Only the policies the view knows; anything else would be an enum value
    // the view has no branch for.
    if (policy < static_cast<int>(ResolutionPolicy::EXACT_FIT) || policy > static_cast<int>(ResolutionPolicy::UNKNOWN)) {
        sendFormatted(fd, "Unsupported resolution policy: %d\n", policy);
        return;
    }
    const auto resolutionPolicy = static_cast<ResolutionPolicy>(policy);
    queueOnEngineThread([width, height, resolutionPolicy] {
        if (GLView* view = Director::getInstance()->getOpenGLView())
            view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height), resolutionPolicy);
    });
}

int Console::dumpNode(int fd, Node* node, int depth) {
    sendFormatted(fd, "%s %s\n", std::string(static_cast<size_t>(depth), '-').c_str(),
                  node->getDescription().c_str());
    int count = 1;
    for (Node* child : node->getChildren()) count += dumpNode(fd, child, depth + 1);
    return count;
}

void Console::commandSceneGraph(int fd, const std::string&) {
    queueOnEngineThread([fd] {
        sendFormatted(fd, "\n");
        int total = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene()) total = dumpNode(fd, scene, 0);
        sendFormatted(fd, "Total Nodes: %d\n", total);
        sendPrompt(fd);
    });
}

void Console::commandTextures(int fd, const std::string& args) {
    if (args == "flush") {
        queueOnEngineThread([] {
            if (TextureCache* cache = Director::getInstance()->getTextureCache()) cache->removeAllTextures();
        });
        return;
    }
    if (!args.empty()) {
        sendFormatted(fd, "Unsupported argument: '%s'. Supported arguments: 'flush' or nothing", args.c_str());
        return;
    }
    queueOnEngineThread([fd] {
        if (TextureCache* cache = Director::getInstance()->getTextureCache())
            sendFormatted(fd, "%s", cache->getCachedTextureInfo().c_str());
        sendPrompt(fd);
    });
}

void Console::commandDirector(int fd, const std::string& args) {
    if (args == "help" || args == "-h") {
        consoleSendBytes(fd, kConsoleDirectorHelp, sizeof kConsoleDirectorHelp - 1);
    } else if (args == "pause") {
        queueOnEngineThread([] { Director::getInstance()->pause(); });
    } else if (args == "resume") {
        Director::getInstance()->resume();
    } else if (args == "stop") {
        queueOnEngineThread([] { Director::getInstance()->stopAnimation(); });
    } else if (args == "start") {
        Director::getInstance()->startAnimation();
    } else if (args == "end") {
        Director::getInstance()->end();
    }
}

void Console::commandHelp(int fd, const std::string&) {
    static const char header[] = "\nAvailable commands:\n";
    consoleSendBytes(fd, header, sizeof header);  // the terminator goes out too
    for (const auto& entry : _commands) {
        const Command& command = entry.second;
        std::string line = "\t" + command.name;
        int tabs = 3 - static_cast<int>(command.name.size() / 8);
        if (tabs > 0) line.append(static_cast<size_t>(tabs), '\t');
        line += command.help;
        line += "\n";
        consoleSendBytes(fd, line.data(), line.size());
    }
}

void Console::commandTouch(int fd, const std::string& args) {
    if (args == "help" || args == "-h") {
        consoleSendBytes(fd, kConsoleTouchHelp, sizeof kConsoleTouchHelp - 1);
        return;
    }
    std::vector<std::string> items = consoleSplitAtBlanks(args);
    if (items.empty()) return;
    const bool tap = items[0] == "tap";
    const bool swipe = items[0] == "swipe";
    if (!tap && !swipe) return;

    const size_t wanted = tap ? 3 : 5;
    bool valid = items.size() == wanted;
    for (size_t i = 1; valid && i < items.size(); ++i) valid = consoleIsFloat(items[i]);
    std::vector<float> numbers;
    if (valid) {
        for (size_t i = 1; i < items.size(); ++i) numbers.push_back(static_cast<float>(utils::atof(items[i].c_str())));
    }
    if (valid && swipe) {
        const float longest = std::max(std::fabs(numbers[0] - numbers[2]), std::fabs(numbers[1] - numbers[3]));
        valid = longest <= kConsoleMaxSwipeSteps;
    }
    if (!valid) {
        consoleSendBytes(fd, kConsoleTouchInvalid, sizeof kConsoleTouchInvalid - 1);
        return;
    }

    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    _touchId = std::rand();
    const intptr_t id = _touchId;
    // Queued functions hold their own copies: the console may be gone when
    // they run.
    TouchSink sink = _touchSink ? _touchSink : TouchSink(&Console::sendTouchToGLView);

    if (tap) {
        const float x = numbers[0];
        const float y = numbers[1];
        queueOnEngineThread([sink, id, x, y] {
            sink(TouchPhase::Begin, id, x, y);
            sink(TouchPhase::End, id, x, y);
        });
        return;
    }

    const float x1 = numbers[0], y1 = numbers[1], x2 = numbers[2], y2 = numbers[3];
    queueOnEngineThread([sink, id, x1, y1] { sink(TouchPhase::Begin, id, x1, y1); });

    auto toward = [](float from, float to, float step) { return from < to ? step : (from > to ? -step : 0.0f); };
    float dx = std::fabs(x1 - x2);
    float dy = std::fabs(y1 - y2);
    float px = x1;
    float py = y1;
    if (dx > dy) {
        while (dx > 1) {
            px += toward(x1, x2, 1.0f);
            py += toward(y1, y2, dy / dx);
            const float mx = px, my = py;
            queueOnEngineThread([sink, id, mx, my] { sink(TouchPhase::Move, id, mx, my); });
            dx -= 1;
        }
    } else {
        while (dy > 1) {
            px += toward(x1, x2, dx / dy);
            py += toward(y1, y2, 1.0f);
            const float mx = px, my = py;
            queueOnEngineThread([sink, id, mx, my] { sink(TouchPhase::Move, id, mx, my); });
            dy -= 1;
        }
    }
    queueOnEngineThread([sink, id, x2, y2] { sink(TouchPhase::End, id, x2, y2); });
}

void Console::commandUpload(int fd) {
    // The file name runs up to the first blank.
    std::string name;
    for (int attempt = 0; attempt < 511; ++attempt) {
        char c;
        int r = consoleReadByte(fd, &c);
        if (r == -1) continue;
        if (r != 1 || c == ' ') break;
        name.push_back(c);
    }
    static const char invalidChars[] = ":/\\?%*<>\"|\r\n\t";
    if (name.find_first_of(invalidChars, 0, sizeof invalidChars - 1) != std::string::npos) {
        static const char reply[] = "upload: invalid file name!\n";
        consoleSendBytes(fd, reply, sizeof reply);
        return;
    }

    FileUtils* files = FileUtils::getInstance();
    FILE* out = nullptr;
    if (files && !name.empty()) {
        // Asked every time: the writable folder may be moved while running.
        const std::string path = files->getSuitableFOpen(files->getWritablePath() + name);
        out = std::fopen(path.c_str(), "wb");
    }
    if (!out) {
        static const char reply[] = "can't create file!\n";
        consoleSendBytes(fd, reply, sizeof reply);
        return;
    }

    for (;;) {
        unsigned char group[4];
        unsigned int count = 0;
        while (count < 4) {
            char c;
            int r = consoleReadByte(fd, &c);
            if (r == -1) continue;
            if (r != 1) break;
            group[count++] = static_cast<unsigned char>(c);
            if (c == '\n') break;
        }
        if (count < 4) break;
        unsigned char* decoded = nullptr;
        int length = base64Decode(group, 4, &decoded);
        if (length > 0) std::fwrite(decoded, 1, static_cast<size_t>(length), out);
        std::free(decoded);
    }
    std::fclose(out);
}

void Console::commandVersion(int fd, const std::string&) { sendFormatted(fd, "%s\n", mosaicVersion()); }

}  // namespace mosaic
