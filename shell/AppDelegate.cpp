#include "shell/AppDelegate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include <rapidjson/document.h>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListener.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Utils.h"
#include "engine/network/NetworkTls.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/linux/FrameClock.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_extension_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_audioengine_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_video_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_webView_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_navmesh_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/3d/jsb_mosaic_3d_manual.h"
#include "engine/scripting/js-bindings/manual/builder/js_bindings_ccbreader.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"
#include "engine/scripting/js-bindings/manual/experimental/jsb_mosaic_experimental_video_manual.h"
#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_experimental_webView_manual.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "engine/scripting/js-bindings/manual/localstorage/js_bindings_system_functions.h"
#include "engine/scripting/js-bindings/manual/navmesh/jsb_mosaic_navmesh_manual.h"
#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"
#include "engine/scripting/js-bindings/manual/network/jsb_socketio.h"
#include "engine/scripting/js-bindings/manual/network/jsb_websocket.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_registration.h"
#include "engine/scripting/js-bindings/manual/physics3d/jsb_mosaic_physics3d_manual.h"
#include "engine/scripting/js-bindings/manual/skeletal/jsb_mosaic_skeletal_manual.h"
#include "engine/scripting/js-bindings/manual/studio/jsb_mosaic_studio_manual.h"
#include "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/Manifest.h"
#include "shell/Classes/js_DrawNode3D_bindings.h"
#include "shell/Classes/js_Effect3D_bindings.h"
#include "shell/JavaScriptObjCBridge.h"
#include "shell/StartupErrorScene.h"
#include "shell/StartupScripts.h"
#include "shell/services/DeviceServices.h"

namespace mosaic {

namespace {

constexpr const char* kAppDelegateViewName = "tavo";
constexpr const char* kAppDelegateAppManifest = "res/project.manifest";
constexpr const char* kAppDelegateVersionFile = "tessaroios.txt";
constexpr const char* kAppDelegateCaptureFile = "wxcapture_screen.png";
constexpr const char* kAppDelegateLoadingPicture = "res/login/z_loading.png";
constexpr float kAppDelegateRestartDelay = 0.02f;

// The host reports a script's error where it happens (file, line, message
// and stack); the shell adds which start-up script it ended. A script that
// ran to its end did not fail, even when something it started (a listener,
// a queued function) threw and the host reported it. False when the script
// did not run to its end; then the failure's report (as the log got it)
// goes to *report unless that holds one already: the first error is the
// one a window shows.
bool runStartupScript(ScriptingCore* core, const char* path, std::string* report) {
    core->clearLastError();
    const bool completed = core->runScript(path);
    if (completed) return true;
    const bool said = !core->getLastError().empty() || core->runEndedForMemory();
    log("tessaro: %s failed%s", path, said ? " (reported above)" : ": (no message)");
    if (report->empty()) {
        *report = core->runEndedForMemory() ? core->runEndedLine() : core->getLastErrorReport();
        if (report->empty()) *report = std::string("tessaro: ") + path + " failed: (no message)";
    }
    return false;
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    removeShellListeners();
    ScriptEngineManager::destroyInstance();
}

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs = {8, 8, 8, 8, 24, 8};
    GLView::setGLContextAttrs(attrs);
}

const std::vector<AppDelegate::Registration>& AppDelegate::registrationOrder() {
    // The order is part of the interface: later modules extend what earlier
    // ones defined.
    static const std::vector<Registration> order = {
        {"js_mosaic_register_all", js_mosaic_register_all},
        {"register_mosaic_js_core", register_mosaic_js_core},
        {"jsb_register_system", jsb_register_system},
        {"js_mosaic_extension_register_all", js_mosaic_extension_register_all},
        {"js_mosaic_extension_register_manual", js_mosaic_extension_register_manual},
        {"JSB_cp_register_all", JSB_cp_register_all},
        {"JSB_gl_register_all", JSB_gl_register_all},
        {"js_register_XMLHttpRequest", js_register_XMLHttpRequest},
        {"js_register_WebSocket", js_register_WebSocket},
        {"js_register_SocketIO", js_register_SocketIO},
        {"js_mosaic_builder_register_all", js_mosaic_builder_register_all},
        {"js_mosaic_builder_register_manual", js_mosaic_builder_register_manual},
        {"js_mosaic_ui_register_all", js_mosaic_ui_register_all},
        {"js_mosaic_ui_register_manual", js_mosaic_ui_register_manual},
        {"js_mosaic_studio_register_all", js_mosaic_studio_register_all},
        {"js_mosaic_studio_register_manual", js_mosaic_studio_register_manual},
        {"js_mosaic_skeletal_register_all", js_mosaic_skeletal_register_all},
        {"js_mosaic_skeletal_register_manual", js_mosaic_skeletal_register_manual},
        {"js_mosaic_3d_register_all", js_mosaic_3d_register_all},
        {"js_mosaic_3d_register_manual", js_mosaic_3d_register_manual},
        {"js_mosaic_3d_extension_register_all", js_mosaic_3d_extension_register_all},
        {"js_mosaic_physics3d_register_all", js_mosaic_physics3d_register_all},
        {"js_mosaic_physics3d_register_manual", js_mosaic_physics3d_register_manual},
        {"js_mosaic_navmesh_register_all", js_mosaic_navmesh_register_all},
        {"js_mosaic_navmesh_register_manual", js_mosaic_navmesh_register_manual},
        {"register_javascript_objc_bridge", register_javascript_objc_bridge},
        {"js_register_DrawNode3D", js_register_DrawNode3D},
        {"js_register_Effect3D", js_register_Effect3D},
        {"js_mosaic_experimental_webView_register_all", js_mosaic_experimental_webView_register_all},
        {"js_mosaic_experimental_webView_register_manual", js_mosaic_experimental_webView_register_manual},
        {"js_mosaic_experimental_video_register_all", js_mosaic_experimental_video_register_all},
        {"js_mosaic_experimental_video_register_manual", js_mosaic_experimental_video_register_manual},
        {"js_mosaic_audioengine_register_all", js_mosaic_audioengine_register_all},
    };
    return order;
}

int AppDelegate::compareVersions(const std::string& a, const std::string& b) {
    // The asset manager decides what to download by the same order.
    return extension::AssetsManagerEx::compareVersions(a, b);
}

bool AppDelegate::readManifestVersion(const std::string& text, std::string* version) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto it = doc.FindMember("version");
    if (it == doc.MemberEnd() || !it->value.IsString()) return false;
    if (version) version->assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

std::string AppDelegate::getUpdateFolder() const { return FileUtils::getInstance()->getWritablePath() + "update"; }

std::string AppDelegate::versionString() {
    return DeviceServices::getVersion() + "." + DeviceServices::getBuildVersion();
}

AppDelegate::UpdateCheck AppDelegate::prepareUpdateFolder() {
    FileUtils* files = FileUtils::getInstance();
    const std::string update = getUpdateFolder();
    const std::string updateEntry = update + "/";

    // A restart finds what the last run's hot update listed: the update
    // folder (wherever it stands), the folders below it, and the folders the
    // asset manager added for a manifest (the application's own "res/"
    // among them). They go, so a restart lists what a first start does.
    const std::vector<std::string> added = extension::Manifest::takeSearchPathsAdded();
    std::vector<std::string> paths = files->getSearchPaths();
    const size_t listed = paths.size();
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const std::string& p) {
                                   return p.compare(0, updateEntry.size(), updateEntry) == 0 ||
                                          std::find(added.begin(), added.end(), p) != added.end();
                               }),
                paths.end());
    if (paths.size() != listed) files->setSearchPaths(paths);
    // An update stopped while its files moved into place is finished first.
    extension::AssetsManagerEx::finishPendingUpdate(updateEntry);

    UpdateCheck result = UpdateCheck::NoManifest;
    const std::string updateManifest = update + "/project.manifest";
    if (files->isFileExist(updateManifest)) {
        std::string updateVersion, appVersion;
        const bool updateOk = readManifestVersion(files->getStringFromFile(updateManifest), &updateVersion);
        const bool appOk = readManifestVersion(files->getStringFromFile(kAppDelegateAppManifest), &appVersion);
        if (!updateOk || !appOk) {
            // Downloaded input that does not say which version it is (or an
            // application that does not say its own) cannot be trusted to be
            // newer: drop it rather than let it override the application.
            log("hot update: %s manifest has no string \"version\"; removing %s", updateOk ? "the application" : "the update",
                updateEntry.c_str());
            files->removeDirectory(updateEntry);
            result = UpdateCheck::RemovedInvalid;
        } else if (compareVersions(appVersion, updateVersion) > 0) {
            log("hot update: application %s is newer than update %s; removing %s", appVersion.c_str(),
                updateVersion.c_str(), updateEntry.c_str());
            files->removeDirectory(updateEntry);
            result = UpdateCheck::RemovedOlder;
        } else {
            result = UpdateCheck::Kept;
        }
    }

    files->createDirectory(update);
    // Only a finished update (its manifest is written last) is searched; a
    // folder without one holds at most an unfinished update's resume data.
    if (result == UpdateCheck::Kept) {
        files->addSearchPath(update, true);
        // The installed release is searched whole before its first script is
        // looked up: its manifest's folders stand in front of update/ as the
        // asset manager puts them (which then adds none twice), so main.js
        // and what it requires come from the release that was installed.
        if (auto* installed = new (std::nothrow) extension::Manifest(updateManifest)) {
            if (installed->isLoaded()) installed->prependSearchPaths();
            installed->release();
        }
    }
    return result;
}

void AppDelegate::writeVersionFile() {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kAppDelegateVersionFile;
    const std::string version = versionString();
    // Every launch after the first finds the file as the last one left it:
    // reading it back is cheaper than replacing it.
    if (files->isFileExist(path)) {
        const Data current = files->getDataFromFile(path);
        if (!current.isNull() && static_cast<size_t>(current.getSize()) == version.size() &&
            std::memcmp(current.getBytes(), version.data(), version.size()) == 0)
            return;
    }
    files->writeStringToFile(version, path);
}

void AppDelegate::removeShellListeners() {
    Director* director = Director::peekInstance();
    EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    for (EventListenerCustom** slot : {&_captureListener, &_restartListener}) {
        if (!*slot) continue;
        // Removing a listener the director already dropped does nothing.
        if (dispatcher) dispatcher->removeEventListener(*slot);
        (*slot)->release();
        *slot = nullptr;
    }
}

void AppDelegate::addShellListeners() {
    // Every start-up runs this, restarts included: the previous pair goes
    // first, so there is exactly one of each however often the game restarts.
    removeShellListeners();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

    _captureListener = EventListenerCustom::create("capture_screen", [this](EventCustom*) {
        const std::string file = FileUtils::getInstance()->getWritablePath() + kAppDelegateCaptureFile;
        utils::captureScreen(
            [this](bool succeeded, const std::string&) {
                Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                    succeeded ? "captureScreen_OK" : "captureScreen_False", this);
            },
            file);
    });
    _captureListener->retain();
    dispatcher->addEventListenerWithFixedPriority(_captureListener, 1);

    _restartListener = EventListenerCustom::create("restartGame", [this](EventCustom*) { restartGame(); });
    _restartListener->retain();
    dispatcher->addEventListenerWithFixedPriority(_restartListener, 1);
}

void AppDelegate::restartGame() {
    Director* director = Director::getInstance();
    if (director->getRunningScene()) director->popToRootScene();

    Scene* scene = Scene::create();
    if (!scene) return;
    // The loading picture is the card game's: another game restarts on an
    // empty scene, and its log has no line about a picture it never had.
    Sprite* loading =
        FileUtils::getInstance()->isFileExist(kAppDelegateLoadingPicture) ? Sprite::create(kAppDelegateLoadingPicture) : nullptr;
    if (loading) {
        const Size win = director->getWinSize();
        const Size size = loading->getContentSize();
        if (size.width > 0 && size.height > 0) {
            // Cover the window: the larger ratio wins, the other side is cut.
            loading->setScale(std::max(win.width / size.width, win.height / size.height));
        }
        loading->setPosition(Vec2(win.width / 2, win.height / 2));
        scene->addChild(loading);
    }
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);

    scene->scheduleOnce(
        [](float) {
            Director::getInstance()->purgeCachedData();
            // Nothing of the old release is kept under a file's name: the
            // restarted game reads every file as a first start does.
            ReleaseCaches::clearAll();
            ScriptingCore::getInstance()->reset();
        },
        kAppDelegateRestartDelay, "restartGame");
}

void AppDelegate::trustAuthorityFromEnvironment() {
    const char* ca = std::getenv("TESSARO_CA_FILE");
    if (ca && *ca) network::NetworkTls::setExtraCaFile(ca);
}

bool AppDelegate::applicationDidFinishLaunching() {
    ++_launchCount;
    trustAuthorityFromEnvironment();
    Director* director = Director::getInstance();

    // The platform layer normally set a view already.
    if (!director->getOpenGLView()) {
        GLViewImpl* view = GLViewImpl::createWithRect(kAppDelegateViewName, Rect(0, 0, 720, 480), 1.0f);
        if (view) director->setOpenGLView(view);
    }
    director->setAnimationInterval(1.0f / 60.0f);
    // A newer bundle drops an older hot update before its path is searched.
    _lastUpdateCheck = prepareUpdateFolder();
    writeVersionFile();
    addShellListeners();
    _startScriptFailed = false;
    _startScriptReport.clear();
    // A script found nowhere is named with the folders searched; running the
    // others would only bury that line under their own errors, and with
    // nothing run there is no game to show, in a window either.
    if (!StartupScripts::locate()) return startScriptFailed(nullptr, true);
    ScriptingCore* core = ScriptingCore::getInstance();
    for (const Registration& r : registrationOrder()) core->addRegisterCallback(r.fn);
    // A run that ends for want of memory leaves the engine running: the
    // host and all the script held go, and the screen shows the line.
    core->setRunEndedHandler([this](const std::string& line) { scriptRunEnded(line); });
    core->start();
    // Without the script runtime (too little room for it: its line says how
    // much there was) there is no game; the run ends.
    if (!core->getGlobalContext()) return startScriptFailed(nullptr, true);
    // The script runtime's reservation is made: what is left of the
    // process's memory bounds what content may hold.
    ContentAccount::process().fitToProcess();
    core->fitHeapToProcess();
    bool scriptsRan = runStartupScript(core, "script/jsb_boot.js", &_startScriptReport);
    ScriptEngineManager::getInstance()->setScriptEngine(core);
    // Without the boot script main.js would only add errors of its own to
    // the log of a run that is about to end.
    if (scriptsRan || !_endRunOnStartScriptFailure)
        scriptsRan = runStartupScript(core, "main.js", &_startScriptReport) && scriptsRan;
    if (scriptsRan) return true;
    return startScriptFailed("tessaro: a start-up script failed; the run ends", _endRunOnStartScriptFailure);
}

bool AppDelegate::startScriptFailed(const char* endLine, bool endRun) {
    _startScriptFailed = true;
    if (!endRun) {
        showStartScriptError();
        return true;
    }
    // A restart runs inside a frame: stopping the ticking ends the run
    // there; a first launch never starts it.
    if (FrameClock* clock = FrameClock::peekFrameClock()) clock->stopMainLoop();
    if (endLine) log("%s", endLine);
    return false;
}

void AppDelegate::scriptRunEnded(const std::string& line) {
    _startScriptReport = line;
    ScriptingCore::getInstance()->cleanup();
    showStartScriptError();
}

void AppDelegate::showStartScriptError() {
    Director* director = Director::getInstance();
    // No view, nothing to show the report on: the log has it.
    if (!director->getOpenGLView()) return;
    // What the failed game started stops: its timers and schedules (the
    // engine's own, such as the actions, run on) and its input listeners,
    // so that nothing of it takes the screen back.
    director->getScheduler()->unscheduleAllWithMinPriority(Scheduler::PRIORITY_NON_SYSTEM_MIN);
    EventDispatcher* dispatcher = director->getEventDispatcher();
    for (EventListener::Type kind :
         {EventListener::Type::TOUCH_ONE_BY_ONE, EventListener::Type::TOUCH_ALL_AT_ONCE,
          EventListener::Type::KEYBOARD, EventListener::Type::MOUSE, EventListener::Type::ACCELERATION,
          EventListener::Type::FOCUS})
        dispatcher->removeEventListenersOfKind(kind);
    Scene* scene = createStartupErrorScene(_startScriptReport, director->getVisibleOrigin(), director->getVisibleSize());
    if (!scene) return;
    // In place of whatever the game put up, a scene that is running or one
    // that was only asked for.
    director->replaceScene(scene);
    director->startAnimation();
}

void AppDelegate::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    director->stopAnimation();
    director->getEventDispatcher()->dispatchCustomEvent("game_on_hide");
    if (auto* audio = ::simpleaudio::SimpleAudioEngine::getInstance()) {
        audio->pauseBackgroundMusic();
        audio->pauseAllEffects();
    }
}

void AppDelegate::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    director->getEventDispatcher()->dispatchCustomEvent("game_on_show");
    if (auto* audio = ::simpleaudio::SimpleAudioEngine::getInstance()) {
        audio->resumeBackgroundMusic();
        audio->resumeAllEffects();
    }
}

}  // namespace mosaic
