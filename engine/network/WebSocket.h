#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pthread.h>

#include "engine/foundation/ContentBudget.h"

struct lws;
struct lws_context;
struct lws_protocols;
struct lws_sorted_usec_list;

namespace mosaic {
class EventListenerCustom;
namespace network {

class WebSocket;
class WebSocketFrame;
struct WsSendRequest;

// The socket's own thread and its outgoing queue.
class WsThreadHelper {
public:
    WsThreadHelper();
    ~WsThreadHelper();

    // False when the system gives no thread (the socket then reports an
    // error and closes).
    bool createWebSocketThread(WebSocket* owner);
    void quitWebSocketThread() { _needQuit = true; }
    bool isQuitRequested() const { return _needQuit; }
    void joinWebSocketThread();
    bool isJoinable() const;

    std::list<WsSendRequest*>* _subThreadWsMessageQueue;
    std::mutex _subThreadWsMessageQueueMutex;

private:
    static void* threadMain(void* helper);
    void wsThreadEntryFunc();

    pthread_t _thread{};
    bool _threadStarted = false;
    std::mutex _joinMutex;

    WebSocket* _ws = nullptr;
    std::atomic<bool> _needQuit{false};
};

// A WebSocket client ("ws://" and "wss://" URLs) over libwebsockets, one
// thread per socket, at most ContentLimits::kMostOpenWebSockets at once. Events reach the delegate
// on the main thread: onOpen at most once, messages, then onClose exactly once (or onError, then
// onClose). One a script makes is charged to the account where it is made:
// a socket past the most open at once only reports its error and close, but
// a game may make millions in a loop.
class WebSocket {
public:
    MOSAIC_CHARGED_ALLOCATION(ContentCosts::kWebSocketBytes, "WebSockets")

    enum class ReadyState : int32_t { CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3 };
    enum class ErrorKind : int32_t { ConnectFailed = 1 };

    struct Message {
        char* bytes = nullptr;
        int64_t len = 0;
        int64_t issued = 0;
        bool isBinary = false;
        WebSocketFrame* ext = nullptr;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Message& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorKind& error) = 0;
    };

    // Incoming messages above this size close the connection (1009); so
    // does a frame whose header states more, before its bytes are read.
    static constexpr size_t kMaxIncomingMessageSize = 16 * 1024 * 1024;
    static constexpr size_t kFrameSize = 65536;

    // Close codes the socket reports beside the peer's own.
    static constexpr int kCloseNormal = 1000;
    static constexpr int kCloseNoStatus = 1005;
    static constexpr int kCloseAbnormal = 1006;
    static constexpr int kCloseTooLarge = 1009;

    // Narrowed limits for sockets made after the call (0 restores each):
    // the largest message, what may wait for the main thread, and the
    // stack its thread asks for.
    static void setMessageLimitForTesting(size_t bytes);
    // The frames an unfinished message may arrive in
    // (ContentLimits::kMaxWebSocketMessageFragments).
    static void setFragmentLimitForTesting(size_t frames);
    static void setWaitingLimitsForTesting(size_t messages, size_t bytes);
    static void setThreadStackForTesting(size_t bytes);
    // The most sockets open at once (ContentLimits::kMostOpenWebSockets; 0
    // restores it), and how many are.
    static void setOpenLimitForTesting(size_t sockets);
    static size_t openForTesting();
    // The handshake timer of sockets started after the call cannot be
    // allocated, as in a process out of memory (false restores).
    static void failHandshakeTimerForTesting(bool fail);
    // Whether some socket stopped reading since the last call, its main
    // thread being behind; whether the main thread then asked one to read
    // again; the most messages that waited at once.
    static bool takeReadingPausedForTesting();
    static bool takeReadingResumedForTesting();
    static size_t takeWaitingHighWaterForTesting();

    // How long the opening handshake may take (TCP, TLS and the upgrade
    // answer) before the socket says so in a line naming the address,
    // reports ConnectFailed and closes (1006):
    // ContentLimits::kWebSocketHandshakeMilliseconds, unless a test
    // narrowed it for sockets made after the call (0 restores it).
    static void setHandshakeTimeoutForTesting(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds getHandshakeTimeout();
    // Why the socket could not connect, as its line said; empty before
    // (read on the main thread once onError came).
    std::string getFailureReason();

    WebSocket();
    virtual ~WebSocket();

    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Before init: its opening handshake fails past `most` if that is
    // sooner than the process's bound (0: the bound alone).
    void setHandshakeBound(std::chrono::milliseconds most) { _handshakeBound = most; }
    bool init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols = nullptr);

    void send(const std::string& message);
    void send(const unsigned char* binaryMsg, unsigned int len);
    void close();
    void closeAndWait();
    ReadyState getReadyState();
    // The code of the close: the peer's, or one of the codes above (an
    // abnormal end until the socket closed otherwise).
    int getCloseCode() const { return _closeCode; }

    // The parts of a URL as this client reads them; false for a URL that
    // has no host. Without a port: 443 for "wss://", 80 otherwise.
    struct UrlParts {
        std::string host;
        int port = 80;
        std::string path = "/";
        bool secure = false;
    };
    static bool parseUrl(const std::string& url, UrlParts* parts);

    const std::string& getHost() const { return _host; }
    int getPort() const { return _port; }
    const std::string& getPath() const { return _path; }
    bool isSecure() const { return _SSLConnection != 0; }
    // The protocol names offered, joined with ", ".
    std::string getOfferedProtocols() const;

    // Called by the library on the socket thread.
    int onSocketCallback(struct lws* wsi, int reason, void* in, size_t len);
    // Memory ran out on the socket's thread: the line, an error, the end.
    void onOutOfMemory();
    // The certificate verifier's reason, said with the connection's failure.
    void noteCertificateRefused(const char* why) { _certificateRefusal = why ? why : "refused"; }

private:
    // Still connecting past the handshake deadline.
    bool handshakeOverdue();
    // Gives back the socket's place among the open ones, once.
    void releaseOpenSlot();
    std::atomic<bool> _holdsOpenSlot{false};
    friend class WsThreadHelper;
    void onSubThreadStarted();
    void onSubThreadLoop();
    void onSubThreadEnded();

    void onConnectionError();
    // One line naming the address and the library's reason for a failed connection.
    void sayConnectionError(const char* why, size_t len);
    void onConnectionOpened();
    void onConnectionClosed();
    void onClientReceivedData(struct lws* wsi, void* in, size_t len);
    // A message or frame past the limit (`what` says which): reading stops
    // and the socket closes with 1009 when it can write.
    void refuseTooLarge(struct lws* wsi, const std::string& what);
    // The handshake deadline has passed: the line, then the connection's end.
    void giveUpHandshake();
    // The deadline's event in the context's own scheduler, which ends the
    // service loop's wait: a timer on the connection itself is not kept
    // past the first seconds of a connection the library still works on.
    struct HandshakeTimer;
    static void onHandshakeDeadline(struct lws_sorted_usec_list* event);
    void scheduleHandshakeDeadline();
    std::unique_ptr<HandshakeTimer> _handshakeTimer;
    void onClientWritable();
    void post(std::function<void()> function);
    void wakeThread();

    std::mutex _readyStateMutex;
    ReadyState _readyState = ReadyState::CONNECTING;
    std::string _host;
    int _port = 80;
    std::string _path = "/";
    std::vector<char> _receivedData;
    bool _receiveTooLarge = false;
    size_t _messageLimit = kMaxIncomingMessageSize;
    // Frames the unfinished message has arrived in, and their bound.
    size_t _receivedFrames = 0;
    size_t _fragmentLimit = 0;
    std::atomic<int> _closeCode{kCloseAbnormal};
    // What waits for the main thread; past the bounds reading stops until
    // the main thread has taken half (it asks the socket thread to resume).
    struct Waiting {
        std::atomic<size_t> messages{0};
        std::atomic<size_t> bytes{0};
        std::atomic<bool> paused{false};
        std::atomic<bool> resume{false};
        size_t maxMessages = 0;
        size_t maxBytes = 0;
    };
    std::shared_ptr<Waiting> _waiting;
    size_t _threadStack = 0;
    // close(): the socket thread sends a close frame, then ends.
    std::atomic<bool> _closeRequested{false};
    // A failed connection is told once, whichever of the deadline and the
    // library's own error comes first.
    std::atomic<bool> _errorReported{false};
    bool _closeSeen = false;
    std::chrono::milliseconds _handshakeTimeout{30000};
    std::chrono::milliseconds _handshakeBound{0};
    std::chrono::steady_clock::time_point _connectStartedAt;
    std::chrono::steady_clock::time_point _closeSeenAt;
    WsThreadHelper* _wsHelper = nullptr;
    struct lws* _wsInstance = nullptr;
    std::atomic<struct lws_context*> _wsContext{nullptr};
    std::mutex _contextMutex;  // guards waking against the context's end
    std::shared_ptr<std::atomic<bool>> _isDestroyed;
    Delegate* _delegate = nullptr;
    int _SSLConnection = 0;
    struct lws_protocols* _wsProtocols = nullptr;
    std::vector<std::string> _protocolNames;
    std::string _caFile;
    std::string _certificateRefusal;
    std::string _failureReason;  // guarded by _readyStateMutex
    EventListenerCustom* _resetDirectorListener = nullptr;
};

// One queued send: kind 0 text, 1 binary; the message is owned until the
// socket thread has written it.
struct WsSendRequest {
    int what = 0;
    WebSocket::Message* data = nullptr;
};

}  // namespace network
}  // namespace mosaic
