#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/FrameClock.h"
#include "engine/platform/linux/Locale.h"
#include "engine/platform/linux/ProcessStart.h"

extern char** environ;

namespace mosaic {

Application* Application::s_sharedApplication = nullptr;

namespace {

constexpr auto kReapEvery = std::chrono::milliseconds(20);

// xdg-open may wait for the program it hands the URL to: its exit is awaited
// aside so the frame loop does not wait and no zombie is left. The reaper
// threads look at every started program in turn, so a script that opens a
// thousand URLs still holds only ContentLimits::kMostURLReaperThreads.
class URLReaper {
public:
    void add(pid_t pid) {
        std::lock_guard<std::mutex> lock(_mutex);
        _pids.push_back(pid);
        if (_threads < ContentLimits::kMostURLReaperThreads) {
            ++_threads;
            std::thread([this] { reap(); }).detach();
        }
        _wake.notify_one();
    }

private:
    void reap() {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return !_pids.empty(); });
            _pids.erase(std::remove_if(_pids.begin(), _pids.end(),
                                       [](pid_t pid) {
                                           int status = 0;
                                           const pid_t done = waitpid(pid, &status, WNOHANG);
                                           // Gone (or not ours any more) either way.
                                           return done == pid || (done < 0 && errno != EINTR);
                                       }),
                        _pids.end());
            if (!_pids.empty()) _wake.wait_for(lock, kReapEvery);
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<pid_t> _pids;
    size_t _threads = 0;
};

void reapAside(pid_t pid) {
    // Never destroyed: its detached threads outlive every static.
    static URLReaper* reaper = new URLReaper;
    reaper->add(pid);
}

}  // namespace

ApplicationProtocol::~ApplicationProtocol() {
    ScriptEngineManager::destroyInstance();
    PoolManager::destroyInstance();
}

Application::Application() { s_sharedApplication = this; }

Application::~Application() {
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

Application* Application::getInstance() { return s_sharedApplication; }

int Application::run() {
    // The director restarts the ticking through the application whenever its
    // animation interval changes.
    Director::getInstance()->setAnimationIntervalHandler([](float interval) {
        if (Application* app = Application::getInstance()) app->setAnimationInterval(interval);
    });
    if (!applicationDidFinishLaunching()) return 0;
    FrameClock* clock = FrameClock::sharedFrameClock();
    clock->startMainLoop();
    clock->run();
    return 0;
}

void Application::setAnimationInterval(float interval) {
    FrameClock::sharedFrameClock()->setAnimationInterval(static_cast<double>(interval));
}

LanguageType Application::getCurrentLanguage() {
    const std::string code = languageCodeFromLocale(currentLocaleName());
    return static_cast<LanguageType>(languageNumberFromCode(code));
}

const char* Application::getCurrentLanguageCode() {
    // Longer codes ("fil", "haw") are answered whole rather than cut to two
    // letters that may name another language.
    static char code[16] = {0};
    const std::string language = languageCodeFromLocale(currentLocaleName());
    std::strncpy(code, language.c_str(), sizeof(code) - 1);
    code[sizeof(code) - 1] = '\0';
    return code;
}

std::string Application::getVersion() {
    FileUtils* files = FileUtils::getInstance();
    if (!files) return {};
    const std::string path = files->getDefaultResourceRootPath() + "Info.plist";
    if (!files->isFileExist(path)) return {};
    const ValueMap info = files->getValueMapFromFile(path);
    auto found = info.find("CFBundleShortVersionString");
    if (found == info.end() || found->second.getType() != Value::Type::STRING) return {};
    return found->second.asString();
}

bool Application::openURL(const std::string& url) {
    if (url.empty()) return false;
    std::vector<char*> argv;
    std::string program = "xdg-open";
    argv.push_back(&program[0]);
    std::string argument = url;
    argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    // glibc's posix_spawnp reports a program that cannot be executed.
    bool spawned = false;
    withStartingStackLimit([&] {
        spawned = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) == 0;
    });
    if (!spawned) return false;
    reapAside(pid);
    return true;
}

}  // namespace mosaic
