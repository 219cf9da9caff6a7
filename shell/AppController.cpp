#include "shell/AppController.h"

#include <errno.h>
#include <limits.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>

#include <GLFW/glfw3.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/linux/FileUtilsLinux.h"
#include "engine/platform/linux/FrameClock.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/platform/linux/LazyLibrary.h"
#include "engine/platform/linux/PluginLibrary.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/ui/WebViewBackend.h"
#include "shell/AppDelegate.h"
#include "shell/LoginService.h"
#include "shell/RootViewController.h"
#include "shell/SaveFolder.h"
#include "shell/services/AppControllerServices.h"

namespace mosaic {

namespace {

// What making the view takes of the process's room: the context and a
// rasteriser thread a core the process may run on (or as many as
// LP_NUM_THREADS asks the software driver for).
size_t roomForGLView() {
    size_t threads = 1;
    if (const char* asked = std::getenv("LP_NUM_THREADS")) {
        threads = std::strtoul(asked, nullptr, 10);
    } else {
        cpu_set_t cpus;
        if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) threads = CPU_COUNT(&cpus);
    }
    threads = std::min(std::max<size_t>(threads, 1), ContentLimits::kMostGLDriverThreads);
    return ContentLimits::kLeastRoomForGLView + threads * ContentLimits::kRoomForGLDriverThread;
}

// Web views in a window are WebKit's, from a library of their own that the
// first web view opens (GTK and WebKit are large: a start-up without a web
// view never loads them). Without it, or without a display GTK can open,
// web views keep the in-process back end.
void installWindowWebViews() {
    using experimental::ui::WebViewBackend;
    using experimental::ui::WebViewBackendDelegate;
    WebViewBackend::setFactory([](WebViewBackendDelegate& delegate) -> std::unique_ptr<WebViewBackend> {
        using Make = WebViewBackend* (*)(WebViewBackendDelegate&);
        static const Make make = plugin::pluginFunction<Make>("mosaic_ui_gtk", "mosaic_ui_gtk_make_web_view");
        return std::unique_ptr<WebViewBackend>(make ? make(delegate) : nullptr);
    });
}

AppController* appControllerCurrent = nullptr;
GLFWwindowiconifyfun appControllerPreviousIconify = nullptr;

// A window beside others keeps playing: on a desktop an unfocused window is
// still on screen. Minimising it is what the phone's leaving the foreground
// is: the game resigns active (the director pauses), then goes to the
// background (the view's own handler: frames stop, "game_on_hide", sound
// paused); restoring undoes both in the opposite order.
void appControllerOnIconify(GLFWwindow* window, int iconified) {
    if (iconified && appControllerCurrent) appControllerCurrent->applicationWillResignActive();
    if (appControllerPreviousIconify) appControllerPreviousIconify(window, iconified);
    if (!iconified && appControllerCurrent) appControllerCurrent->applicationDidBecomeActive();
}

// An absolute folder path ending in "/", creating the folder (and its
// parents) when asked. Empty when the path cannot be used.
std::string appControllerFolder(const std::string& path, bool create) {
    if (path.empty()) return {};
    if (create) {
        std::string partial;
        for (size_t i = 0; i <= path.size(); ++i) {
            if (i == path.size() || path[i] == '/') {
                if (!partial.empty()) mkdir(partial.c_str(), 0755);
            }
            if (i < path.size()) partial.push_back(path[i]);
        }
    }
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return {};
    struct stat st;
    if (stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    std::string out = resolved;
    if (out.back() != '/') out += '/';
    return out;
}

}  // namespace

AppController::AppController(ShellOptions options) : _options(std::move(options)) { appControllerCurrent = this; }

AppController::~AppController() {
    shutDown();
    if (appControllerCurrent == this) appControllerCurrent = nullptr;
}

AppController* AppController::current() { return appControllerCurrent; }

bool AppController::didFinishLaunching() {
    FileUtils* files = FileUtils::getInstance();
    if (!_options.resources.empty()) {
        const std::string root = appControllerFolder(_options.resources, false);
        if (root.empty()) {
            log("tessaro: the resource folder %s does not exist", _options.resources.c_str());
            return false;
        }
        files->setDefaultResourceRootPath(root);
        files->setSearchPaths({root});
    }
    // Without --writable each game saves in a folder of its own, so one game
    // never reads or overwrites another's stored keys.
    std::string writableFolder = _options.writable;
    if (writableFolder.empty() && !_options.resources.empty()) {
        writableFolder = SaveFolder::forGame(files->getDefaultResourceRootPath(),
                                             FileUtilsLinux::getDefaultResourceRoot(),
                                             FileUtilsLinux::getDefaultWritablePath());
        // The shell's own game keeps the platform's default folder.
        if (writableFolder == FileUtilsLinux::getDefaultWritablePath()) writableFolder.clear();
    }
    if (!writableFolder.empty()) {
        const std::string writable = appControllerFolder(writableFolder, true);
        if (writable.empty()) {
            log("tessaro: cannot use %s as the writable folder", writableFolder.c_str());
            return false;
        }
        files->setWritablePath(writable);
    }
    files->purgeCachedEntries();

    // 1. The messaging kit learns the application identifier; the shell's
    // services become reachable from scripts as class methods of
    // "AppController".
    LoginService::getInstance()->registerApp();
    registerAppControllerServices();

    // 2. The context attributes the engine application wants.
    Application* app = Application::getInstance();
    if (app) app->initGLContextAttrs();
    GLViewImpl::convertAttrs();

    // 3.-7. The window (or the headless surface) with the GL view.
    const GLViewImpl::Backend backend = _options.headless ? GLViewImpl::Backend::HEADLESS : GLViewImpl::Backend::AUTO;
    const Rect rect(0, 0, static_cast<float>(_options.width), static_cast<float>(_options.height));
    // The game's frames: scripts and scene on the main thread, the driver's
    // work on the view's render thread beside them.
    const bool renderThreadByDefault = GLViewImpl::isRenderThreadByDefault();
    const std::string shortfall = ProcessRoom::read().shortOf(roomForGLView());
    if (!shortfall.empty()) {
        log("tessaro: no OpenGL ES 2.0 view could be made: %s its GL driver takes",
            shortfall.c_str());
        return false;
    }
    GLViewImpl::setRenderThreadByDefault(true);
    _view = GLViewImpl::createWithRect("Tessaro", rect, 1.0f, backend);
    GLViewImpl::setRenderThreadByDefault(renderThreadByDefault);
    if (!_view) {
        // Its driver's threads may be what could not be made.
        log("tessaro: no OpenGL ES 2.0 view could be made: %s",
            ProcessRoom::describeForThread().c_str());
        return false;
    }
    _view->retain();
    _viewController.reset(new RootViewController(_view));
    // The game's first screen has text: its libraries load beside the
    // scripts' start. Not sooner, where they would wait for the GL driver's.
    lazylibrary::openSystemFontLibrariesInBackground();
    // Every drawn batch's key is hashed by libxxhash: the engine's own need,
    // opened before the room of content is taken, not at a first frame of
    // quads that may find no room left to map it.
    std::string why;
    if (!lazylibrary::openOrSayWhy("libxxhash.so", &why)) {
        log("tessaro: cannot open libxxhash, which drawing needs: %s", why.c_str());
        return false;
    }

    // 8. Status bar and idle timer have no counterpart on Linux.
    log("tessaro: status bar hidden and idle timer off (nothing to do on Linux)");

    // 9. The director draws into the view; in a window, minimising and
    // restoring drive pause and resume; with --capture-every, captures are
    // written as frames are presented.
    Director::getInstance()->setOpenGLView(_view);
    installWindowCallbacks();
    installCaptureHook();
    // Web views show real pages over a window; headless runs keep the
    // in-process back end.
    if (_view->getBackend() == GLViewImpl::Backend::WINDOW) installWindowWebViews();

    // 10. The writable folder would be kept out of device backups; Linux
    // has none, so this only logs. Then the frame clock gets its fixed step
    // and frame limit from the command line.
    addNotBackUpiCloud();

    FrameClock* clock = FrameClock::sharedFrameClock();
    clock->setFixedStep(_options.fixedStep);
    clock->setFrameLimit(_options.frames);
    return true;
}

int AppController::run() {
    // Loading the headless GL driver is the longest step of start-up and
    // needs nothing the script engine does: it goes on on a thread of its
    // own while this one loads SpiderMonkey's self-hosted code, and the view
    // waits for it.
    const GLViewImpl::Backend backend = _options.headless ? GLViewImpl::Backend::HEADLESS : GLViewImpl::Backend::AUTO;
    ScriptingCore::getInstance()->prepareEngine([backend] { GLViewImpl::prepareBackend(backend); });
    // However the run ends, the driver's loading started above has ended
    // before the process exits (a start refused before its view ended with
    // "double free or corruption", a segmentation fault or a hang in exit).
    struct BackendAwaited {
        ~BackendAwaited() { GLViewImpl::awaitPreparedBackend(); }
    } backendAwaited;
    // No script runtime (its line said why and how much room there was): no
    // game, and nothing else is made.
    ScriptingCore* core = ScriptingCore::getInstance();
    if (!core->hasPreparedEngine() && !core->getGlobalContext()) return 1;
    if (!didFinishLaunching()) {
        // No script will run: the context made ahead goes too.
        ScriptingCore::getInstance()->cleanup();
        return 1;
    }
    Application* app = Application::getInstance();
    if (!app) {
        log("tessaro: no engine application");
        return 1;
    }
    auto* delegate = dynamic_cast<AppDelegate*>(app);
    if (delegate) delegate->setEndRunOnStartScriptFailure(_view->getBackend() != GLViewImpl::Backend::WINDOW);
    // 11. applicationDidFinishLaunching, then frames.
    app->run();
    // A window that went away from outside ends the run as a failure: the
    // player did not close it.
    const bool windowLost = _view->isWindowLost();
    if (!_options.captureDir.empty())
        std::printf("tessaro: %" PRIu64 " capture(s) written to %s\n", _capturesWritten, _options.captureDir.c_str());
    shutDown();
    // A pipeline running the game must see that its scripts did not start.
    return windowLost || (delegate && delegate->didStartScriptFail()) ? 1 : 0;
}

void AppController::installWindowCallbacks() {
    if (!_view || _view->getBackend() != GLViewImpl::Backend::WINDOW) return;
    auto* window = static_cast<GLFWwindow*>(_view->getEAGLView());
    if (!window) return;
    GLFWwindowiconifyfun previous = glfwSetWindowIconifyCallback(window, appControllerOnIconify);
    if (previous != appControllerOnIconify) appControllerPreviousIconify = previous;
}

void AppController::installCaptureHook() {
    if (_options.captureEvery == 0 || _options.captureDir.empty() || !_view) return;
    _nextCapture = _options.captureEvery;
    const std::string dir = appControllerFolder(_options.captureDir, true);
    if (dir.empty()) {
        log("tessaro: cannot write captures to %s", _options.captureDir.c_str());
        return;
    }
    // On the view, not on the director's event dispatcher: a game restart
    // resets the director (which drops every listener) and a scene
    // transition mutes the dispatcher, yet the player sees every frame.
    _view->setFramePresentHandler([this, dir](GLViewImpl& view) {
        // The frame's number in the run is the frame clock's tick, as
        // --frames counts them: a tick that presents nothing (the one that
        // restarts the director for a restarted game, those of a minimised
        // window) still counts, and a capture it was due goes to the next
        // frame shown.
        const FrameClock* clock = FrameClock::peekFrameClock();
        _framesSeen = clock ? std::max(clock->getTickCount(), _framesSeen + 1) : _framesSeen + 1;
        if (_framesSeen < _nextCapture) return;
        _nextCapture = (_framesSeen / _options.captureEvery + 1) * _options.captureEvery;
        char name[64];
        std::snprintf(name, sizeof(name), "frame_%06" PRIu64 ".png", _framesSeen);
        std::string error;
        const std::string path = dir + name;
        if (view.saveFrameToPNG(path, &error)) {
            ++_capturesWritten;
            _lastCapture = path;
        } else {
            log("tessaro: capture %s failed: %s", path.c_str(), error.c_str());
        }
    });
}

void AppController::shutDown() {
    Director* director = Director::peekInstance();
    if (!_view) return;
    // No capture from the shutdown's own steps.
    _view->setFramePresentHandler(nullptr);
    // The scripts go before the engine objects they hold.
    ScriptingCore::getInstance()->cleanup();
    // Sounds still playing run on the director's scheduler: they stop first.
    experimental::AudioEngine::end();
    ::simpleaudio::SimpleAudioEngine::end();
    if (director) {
        director->end();
        director->mainLoop();  // runs the purge that end() asked for
    }
    _viewController.reset();
    _view->release();
    _view = nullptr;
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void AppController::applicationWillResignActive() { Director::getInstance()->pause(); }

void AppController::applicationDidBecomeActive() { Director::getInstance()->resume(); }

void AppController::applicationDidEnterBackground() {
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    log("tessaro: idle timer back on (nothing to do on Linux)");
}

void AppController::applicationWillEnterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void AppController::applicationDidReceiveMemoryWarning() { Director::getInstance()->purgeCachedData(); }

bool AppController::handleOpenURL(const std::string& url) { return LoginService::getInstance()->handleOpenURL(url); }

void AppController::addNotBackUpiCloud() {
    log("tessaro: backup exclusion is not needed on Linux; %s stays as it is",
        FileUtils::getInstance()->getWritablePath().c_str());
}

}  // namespace mosaic
