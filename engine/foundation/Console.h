#pragma once

#include <sys/select.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/Ref.h"

namespace mosaic {

class Node;

// The director's debug console: a table of named commands that inspect and
// steer the running engine, and a queue for forwarded log lines. Each handler
// writes its reply to a client descriptor. The console opens no socket and
// runs no reading loop; only a caller holding a descriptor (the tests) reaches
// the handlers.
class Console : public Ref {
public:
    struct Command {
        std::string name;
        std::string help;
        std::function<void(int fd, const std::string& args)> callback;
    };

    // How handlers hand work to the engine thread; by default the director's
    // scheduler (performFunctionInMainThread).
    using MainThreadPoster = std::function<void(std::function<void()>)>;

    // Where simulated touches go when their queued function runs; by default
    // the director's GL view (handleTouchesBegin / Move / End).
    enum class TouchPhase { Begin, Move, End };
    using TouchSink = std::function<void(TouchPhase phase, intptr_t id, float x, float y)>;

    Console();
    ~Console() override;

    // Queues a copy of the text while forwarding ("debugmsg on") is on.
    // Callable from any thread.
    void log(const char* text);

    const std::map<std::string, Command>& getCommands() const { return _commands; }
    bool isSendingDebugStrings() const { return _sendDebugStrings.load(); }
    // A snapshot of the forwarded lines.
    std::vector<std::string> getDebugStrings() const;
    intptr_t getTouchId() const { return _touchId; }

    void setMainThreadPoster(MainThreadPoster poster) { _poster = std::move(poster); }
    void setTouchSink(TouchSink sink) { _touchSink = std::move(sink); }

    // Formats into a 16386-byte buffer (longer replies are cut) and sends the
    // text without its terminator. Send failures are ignored.
    static void sendFormatted(int fd, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // The two bytes "> ".
    static void sendPrompt(int fd);

private:
    void addCommand(const std::string& name, const std::string& help,
                    std::function<void(int, const std::string&)> callback);
    void queueOnEngineThread(std::function<void()> function);
    static void postToDirectorScheduler(std::function<void()> function);
    static void sendTouchToGLView(TouchPhase phase, intptr_t id, float x, float y);
    static int dumpNode(int fd, Node* node, int depth);

    void commandAllocator(int fd, const std::string& args);
    void commandConfig(int fd, const std::string& args);
    void commandDebugMsg(int fd, const std::string& args);
    void commandExit(int fd, const std::string& args);
    void commandFileUtils(int fd, const std::string& args);
    void commandFps(int fd, const std::string& args);
    void commandHelp(int fd, const std::string& args);
    void commandProjection(int fd, const std::string& args);
    void commandResolution(int fd, const std::string& args);
    void commandSceneGraph(int fd, const std::string& args);
    void commandTextures(int fd, const std::string& args);
    void commandDirector(int fd, const std::string& args);
    void commandTouch(int fd, const std::string& args);
    void commandUpload(int fd);
    void commandVersion(int fd, const std::string& args);

    std::vector<int> _fds;
    std::thread _thread;
    fd_set _read_set;
    bool _running = false;
    bool _endThread = false;

    std::map<std::string, Command> _commands;

    // Read by log() on any thread.
    std::atomic<bool> _sendDebugStrings{false};
    mutable std::mutex _debugStringsMutex;
    std::vector<std::string> _debugStrings;

    intptr_t _touchId = 0;
    std::string _bindAddress;

    MainThreadPoster _poster;
    TouchSink _touchSink;
};

}  // namespace mosaic
