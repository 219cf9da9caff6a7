/*
 * Runs a WebSocket client connection on a thread of its own, with its own libwebsockets context,
 * and tells the delegate about it on the main thread through the scheduler. Setup parses the URL,
 * takes one of a limited number of open slots and starts the thread, which creates the context,
 * connects and then services it until asked to quit. Sends, closes and resumed reading cross to
 * that thread as queued requests or flags followed by a wake-up, and its callbacks pick them up.
 * Messages that arrive are counted until the main thread takes them, and reading pauses when too
 * many wait. The ready state, guarded by its mutex, decides which side reports the close, so that
 * it is told once.
 */
#include "engine/network/WebSocket.h"

#include <libwebsockets.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/NetworkThreads.h"
#include "engine/network/NetworkTls.h"
#include "engine/network/WebSocketFrame.h"

namespace mosaic {
namespace network {

namespace {

constexpr size_t kReceiveReserve = 4096;
// What one socket's library context holds open: its connection, the pipe
// that wakes its service loop, and room for a reconnect.
constexpr unsigned kContextDescriptors = 8;

// The message, fragment, waiting, handshake and stack limits are copied into a socket by init, so
// narrowing one affects sockets initialised afterwards. The limit on open sockets is read afresh
// at each opening and release.
NarrowableLimit g_messageLimit{WebSocket::kMaxIncomingMessageSize};
NarrowableLimit g_fragmentLimit{ContentLimits::kMaxWebSocketMessageFragments};
NarrowableLimit g_handshakeMilliseconds{ContentLimits::kWebSocketHandshakeMilliseconds};
NarrowableLimit g_waitingMessages{ContentLimits::kMaxWebSocketWaitingMessages};
NarrowableLimit g_waitingBytes{ContentLimits::kMaxWebSocketWaitingBytes};
NarrowableLimit g_threadStack{ContentCosts::kWebSocketThreadStackBytes};
NarrowableLimit g_mostOpen{ContentLimits::kMostOpenWebSockets};
// Counts the slots taken in init. A slot is held from before the thread starts until that thread
// is joined, so sockets still connecting or winding down count too.
std::atomic<size_t> g_open{0};
std::atomic<bool> g_openRefusalSaid{false};
std::atomic<bool> g_failHandshakeTimer{false};
std::atomic<bool> g_readingPaused{false};
std::atomic<bool> g_readingResumed{false};
std::atomic<size_t> g_waitingHighWater{0};

// Entry point for every protocol entry a socket registers. The socket is found through the
// context's user pointer, not through the connection, so this also works for callbacks that come
// before the connection is established. A nonzero result makes the library close the connection.
int webSocketCallback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in,
                      size_t len) {
    if (!wsi) return 0;
    struct lws_context* context = lws_get_context(wsi);
    auto* socket = context ? static_cast<WebSocket*>(lws_context_user(context)) : nullptr;
    if (!socket) return 0;
    // For this reason the library passes OpenSSL's store context in user and the outcome of the
    // check so far in len, so a len of 0 means the certificate has failed.
    if (reason == LWS_CALLBACK_OPENSSL_PERFORM_SERVER_CERT_VERIFICATION) {
        // The verifier's own word for a refused certificate: the library's
        // connection error only says the handshake failed. The verdict
        // itself is left as it is.
        if (len == 0 && user) {
            const int error = X509_STORE_CTX_get_error(static_cast<X509_STORE_CTX*>(user));
            socket->noteCertificateRefused(X509_verify_cert_error_string(error));
        }
        return 0;
    }
    try {
        return socket->onSocketCallback(wsi, static_cast<int>(reason), in, len);
    } catch (const std::bad_alloc&) {
        // Not thrown through the library: the connection ends instead.
        socket->onOutOfMemory();
        return -1;
    }
}

void discardLog(int, const char*) {}

// Frees a queued outgoing message, its byte array and any half-sent frame. The Message built for
// onMessage must not come here: it lives on the stack and borrows its bytes from a vector.
void freeMessage(WebSocket::Message* message) {
    if (!message) return;
    delete[] message->bytes;
    delete message->ext;
    delete message;
}

}  // namespace

// The library's scheduler keeps a pointer to event while the timer is armed, so this must stay at
// one address and be cancelled before it is freed, as onSubThreadEnded does.
struct WebSocket::HandshakeTimer {
    lws_sorted_usec_list_t event{};  // first: the scheduler hands back its address
    WebSocket* owner = nullptr;
};

// ---------------------------------------------------------------- frame

bool WebSocketFrame::init(const unsigned char* buf, int64_t len) {
    // A frame is filled once; a second call on one that has data fails. A null buffer is accepted
    // only with length 0, which gives a frame with an empty payload.
    if ((!buf && len > 0) || !_data.empty()) return false;
    _data.reserve(static_cast<size_t>(len) + LWS_PRE);
    // lws_write puts the protocol header in the LWS_PRE bytes just before the payload, so they
    // must belong to this buffer. A 10-byte payload therefore occupies LWS_PRE + 10 bytes, and the
    // payload pointer is taken after the last insert, when the storage no longer moves.
    _data.insert(_data.end(), LWS_PRE, 0);
    if (len > 0) _data.insert(_data.end(), buf, buf + len);
    _payload = _data.data() + LWS_PRE;
    _payloadLength = len;
    _frameLength = len;
    return true;
}

// ---------------------------------------------------------------- helper

WsThreadHelper::WsThreadHelper() : _subThreadWsMessageQueue(new std::list<WsSendRequest*>()) {}

WsThreadHelper::~WsThreadHelper() {
    // The thread must be gone before the queue is emptied, because it reads the same list.
    // Whatever is still queued by then was not sent and is freed here.
    joinWebSocketThread();
    for (WsSendRequest* request : *_subThreadWsMessageQueue) {
        freeMessage(request->data);
        delete request;
    }
    delete _subThreadWsMessageQueue;
}

bool WsThreadHelper::createWebSocketThread(WebSocket* owner) {
    // Set before the thread starts, since its entry function uses the owner at once.
    _ws = owner;
    // The socket's thread costs what it uses, not a default 8 MiB stack.
    const int result =
        startNetworkThread(&_thread, owner->_threadStack, &WsThreadHelper::threadMain, this, false);
    if (result != 0) {
        log("WebSocket: no thread for the socket to %s:%d (%s)", owner->getHost().c_str(),
            owner->getPort(), std::strerror(result));
        return false;
    }
    _threadStarted = true;
    return true;
}

void* WsThreadHelper::threadMain(void* helper) {
    // Named, so a count of the process's threads can say whose each is.
    pthread_setname_np(pthread_self(), "mosaic-socket");
    static_cast<WsThreadHelper*>(helper)->wsThreadEntryFunc();
    return nullptr;
}

bool WsThreadHelper::isJoinable() const {
    return _threadStarted;
}

void WsThreadHelper::joinWebSocketThread() {
    std::lock_guard<std::mutex> lock(_joinMutex);
    // Reached from closeAndWait, from the posted close and from the destructor. The flag is
    // cleared under the mutex, so the thread is joined once; a call on the socket's own thread
    // returns, because a thread cannot wait for itself.
    if (!_threadStarted || pthread_equal(_thread, pthread_self())) return;
    pthread_join(_thread, nullptr);
    _threadStarted = false;
    // Its stack is given back only now: a socket counts among the open ones
    // until then, or thousands that fail at once would each hold one.
    if (_ws) _ws->releaseOpenSlot();
}

void WsThreadHelper::wsThreadEntryFunc() {
    // Memory that runs out on the socket's thread ends its connection, not
    // the process.
    try {
        _ws->onSubThreadStarted();
        while (!_needQuit) _ws->onSubThreadLoop();
    } catch (const std::bad_alloc&) {
        _ws->onOutOfMemory();
    }
    try {
        // Runs even after memory ran out in the loop, so the context is still destroyed and the
        // close still posted.
        _ws->onSubThreadEnded();
    } catch (const std::bad_alloc&) {
        log("WebSocket: memory ran out while the socket to %s:%d ended; its close is not told",
            _ws->getHost().c_str(), _ws->getPort());
    }
}

// ---------------------------------------------------------------- socket

void WebSocket::setMessageLimitForTesting(size_t bytes) {
    g_messageLimit.narrowForTesting(bytes);
}

void WebSocket::setFragmentLimitForTesting(size_t frames) {
    g_fragmentLimit.narrowForTesting(frames);
}

void WebSocket::setWaitingLimitsForTesting(size_t messages, size_t bytes) {
    g_waitingMessages.narrowForTesting(messages);
    g_waitingBytes.narrowForTesting(bytes);
}

void WebSocket::setThreadStackForTesting(size_t bytes) {
    g_threadStack.narrowForTesting(bytes);
}

void WebSocket::setOpenLimitForTesting(size_t sockets) {
    g_mostOpen.narrowForTesting(sockets);
}

void WebSocket::failHandshakeTimerForTesting(bool fail) {
    g_failHandshakeTimer = fail;
}

size_t WebSocket::openForTesting() {
    return g_open.load();
}

void WebSocket::releaseOpenSlot() {
    // The exchange gives the slot back once, though a join, a failed thread start and the
    // destructor all come through here.
    if (!_holdsOpenSlot.exchange(false)) return;
    // With a limit of 100, a refusal that has been logged may be logged again once 50 or fewer
    // sockets remain open.
    if (--g_open <= g_mostOpen.get() / 2) g_openRefusalSaid = false;
}

void WebSocket::onOutOfMemory() {
    log("WebSocket: %s://%s:%d%s: memory ran out on the socket's thread; the connection ends",
        _SSLConnection ? "wss" : "ws", _host.c_str(), _port, _path.c_str());
    // Told as an error (once), then closed, whether or not it had opened.
    try {
        onConnectionError();
    } catch (const std::bad_alloc&) {
        // Posting the error allocates and can itself run out. The thread is then only told to
        // quit, and onSubThreadEnded still tries to report the close.
        if (_wsHelper) _wsHelper->quitWebSocketThread();
    }
}

bool WebSocket::takeReadingPausedForTesting() {
    // Reading the flag also clears it, so a pause is seen by one caller.
    return g_readingPaused.exchange(false);
}

bool WebSocket::takeReadingResumedForTesting() {
    return g_readingResumed.exchange(false);
}

size_t WebSocket::takeWaitingHighWaterForTesting() {
    return g_waitingHighWater.exchange(0);
}

WebSocket::WebSocket() : _isDestroyed(std::make_shared<std::atomic<bool>>(false)) {
    _receivedData.reserve(kReceiveReserve);
    // The flag outlives the socket because the functions that capture it share its ownership. They
    // test it before touching the socket.
    std::shared_ptr<std::atomic<bool>> destroyed = _isDestroyed;
    if (Director* director = Director::getInstance()) {
        _resetDirectorListener = director->getEventDispatcher()->addCustomEventListener(
            "director_reset", [this, destroyed](EventCustom*) {
                if (!*destroyed) closeAndWait();
            });
        if (_resetDirectorListener) _resetDirectorListener->retain();
    }
}

WebSocket::~WebSocket() {
    // The quit request has to come before the wake-up, or the service loop could wake, find
    // nothing to do and wait again while the deletion below waits for the thread to end.
    if (_wsHelper) _wsHelper->quitWebSocketThread();
    wakeThread();
    delete _wsHelper;
    _wsHelper = nullptr;
    releaseOpenSlot();
    // Freed after the helper, whose destructor joins the thread: until then the library's context
    // still points at this table.
    delete[] _wsProtocols;
    if (_resetDirectorListener) {
        if (Director* director = Director::peekInstance()) {
            director->getEventDispatcher()->removeEventListener(_resetDirectorListener);
        }
        _resetDirectorListener->release();
    }
    *_isDestroyed = true;
}

// Splits a URL into host, port, path and security. The parts are written only after every check
// has passed, so a false result leaves them as they were. A URL without a scheme is taken as plain
// ws.
bool WebSocket::parseUrl(const std::string& url, UrlParts* parts) {
    std::string rest = url;
    bool secure = false;
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        std::string name = rest.substr(0, scheme);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "wss") {
            secure = true;
        } else if (name != "ws") {
            return false;
        }
        rest.erase(0, scheme + 3);
    }
    // Host and port come from the authority alone: a ':' in the path is
    // no port.
    const size_t slash = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    // A query straight after the host gets a root path: "?room=1" becomes "/?room=1".
    if (path[0] != '/') path = "/" + path;
    // Credentials before the host are dropped and not passed on. The last '@' is the one that
    // counts, so one inside a password goes with them.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    std::string port;
    // An IPv6 host has colons of its own, so it is written in brackets and the port is looked for
    // only after the closing one. The brackets are not kept in the host, and anything but a colon
    // after them is refused.
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            port = authority.substr(close + 2);
        }
    } else {
        // Without brackets the first colon ends the host. Any further colon lands in the port text
        // and fails the number check below.
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) return false;
    int portNumber = secure ? 443 : 80;
    // An absent port and an empty one, as in "game:", both keep the scheme's default.
    if (!port.empty()) {
        char* end = nullptr;
        const long value = std::strtol(port.c_str(), &end, 10);
        // The whole text must be a number from 1 to 65535: "80a" stops before the end, and "0" and
        // "65536" are out of range. A number too large for long comes back as its maximum and is
        // refused as well.
        if (*end != '\0' || value <= 0 || value > 65535) return false;
        portNumber = static_cast<int>(value);
    }
    parts->host = host;
    parts->port = portNumber;
    parts->path = path;
    parts->secure = secure;
    return true;
}

// Joins the names as the handshake's protocol header lists them: "chat" and "game" give "chat,
// game".
std::string WebSocket::getOfferedProtocols() const {
    std::string joined;
    for (const std::string& name : _protocolNames) {
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined;
}

void WebSocket::setHandshakeTimeoutForTesting(std::chrono::milliseconds timeout) {
    g_handshakeMilliseconds.narrowForTesting(
        static_cast<size_t>(std::max<long long>(0, timeout.count())));
}

std::chrono::milliseconds WebSocket::getHandshakeTimeout() {
    return std::chrono::milliseconds(g_handshakeMilliseconds.get());
}

// Returns true in every case: a bad URL, too many sockets or a thread that will not start reach
// the delegate as a posted error followed by a close. It allocates the helper and the protocol
// table, so it is meant to run once for a socket.
bool WebSocket::init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols) {
    _handshakeTimeout = getHandshakeTimeout();
    if (_handshakeBound.count() > 0)
        _handshakeTimeout = std::min(_handshakeTimeout, _handshakeBound);
    // The deadline runs from the game's asking: a socket thread that a busy
    // machine starts late (hundreds of them, each loading its certificates)
    // has that much less of it.
    _connectStartedAt = std::chrono::steady_clock::now();
    _delegate = &delegate;
    _messageLimit = g_messageLimit.get();
    _fragmentLimit = g_fragmentLimit.get();
    // Shared with the posted message functions, which must still count down when the socket has
    // been destroyed before they run.
    _waiting = std::make_shared<Waiting>();
    _waiting->maxMessages = g_waitingMessages.get();
    _waiting->maxBytes = g_waitingBytes.get();
    _threadStack = g_threadStack.get();
    UrlParts parts;
    const bool parsed = parseUrl(url, &parts);
    if (parsed) {
        _host = parts.host;
        _port = parts.port;
        _path = parts.path;
        _SSLConnection = parts.secure ? 1 : 0;
    }
    _protocolNames.clear();
    if (protocols) {
        for (const std::string& name : *protocols) _protocolNames.push_back(name);
    }
    // The table needs at least one entry, because the callback is registered through it. With no
    // names given, this one is also what the handshake offers.
    if (_protocolNames.empty()) _protocolNames.push_back("default-protocol");
    _wsProtocols = new lws_protocols[_protocolNames.size() + 1];
    // The extra zeroed entry marks the end of the table for the library.
    std::memset(_wsProtocols, 0, sizeof(lws_protocols) * (_protocolNames.size() + 1));
    for (size_t i = 0; i < _protocolNames.size(); ++i) {
        // Points into _protocolNames, so that vector must not change while a context uses the
        // table.
        _wsProtocols[i].name = _protocolNames[i].c_str();
        _wsProtocols[i].callback = webSocketCallback;
        _wsProtocols[i].per_session_data_size = 0;
        _wsProtocols[i].rx_buffer_size = kFrameSize;
    }
    _caFile = NetworkTls::getExtraCaFile();
    _wsHelper = new WsThreadHelper();
    // The count is raised first and compared afterwards, so two sockets opening at the same time
    // cannot both take the last slot. With a limit of 8, the ninth raises it to 9, is refused and
    // lowers it again. A URL that did not parse takes no slot.
    if (parsed && ++g_open > g_mostOpen.get()) {
        --g_open;
        // Said once, and again once half the sockets have closed: a game
        // that opens thousands gets a line, not thousands.
        if (!g_openRefusalSaid.exchange(true))
            log("WebSocket: %s://%s:%d%s is not opened: %zu sockets are open or opening, the most "
                "a "
                "game may have at once (ContentLimits::kMostOpenWebSockets); each past it "
                "reports an error and a close",
                _SSLConnection ? "wss" : "ws", _host.c_str(), _port, _path.c_str(),
                g_mostOpen.get());
        // The order matters: the error is posted before the close, and after the close has set the
        // state to CLOSED an error would no longer be reported.
        onConnectionError();
        onConnectionClosed();
        return true;
    }
    _holdsOpenSlot = parsed;
    if (!parsed) {
        // Nothing to connect to: report it like a refused connection.
        onConnectionError();
        onConnectionClosed();
        return true;
    }
    if (!_wsHelper->createWebSocketThread(this)) {
        // The script hears it as a connection that failed.
        releaseOpenSlot();
        onConnectionError();
        onConnectionClosed();
    }
    return true;
}

// Runs the function on the main thread unless the socket has been destroyed by then. Without a
// director there is nowhere to run it, and it is dropped.
void WebSocket::post(std::function<void()> function) {
    Director* director = Director::peekInstance();
    if (!director) return;
    std::shared_ptr<std::atomic<bool>> destroyed = _isDestroyed;
    director->getScheduler()->performFunctionInMainThread([destroyed, function] {
        if (!*destroyed) function();
    });
}

void WebSocket::wakeThread() {
    // Held across the call so the socket's thread cannot destroy the context in between. A null
    // context, before the connection starts or after it ends, makes this do nothing.
    std::lock_guard<std::mutex> lock(_contextMutex);
    if (struct lws_context* context = _wsContext.load()) lws_cancel_service(context);
}

WebSocket::ReadyState WebSocket::getReadyState() {
    std::lock_guard<std::mutex> lock(_readyStateMutex);
    return _readyState;
}

void WebSocket::send(const std::string& message) {
    // A message sent before the socket opens or after it starts closing is dropped without a
    // report.
    if (getReadyState() != ReadyState::OPEN) return;
    auto* data = new Message();
    data->bytes = new char[message.size() + 1];
    std::memcpy(data->bytes, message.data(), message.size());
    // The closing zero is not counted in len, so it is not sent.
    data->bytes[message.size()] = 0;
    data->len = static_cast<int64_t>(message.size());
    // The leading 0 marks text and 1 marks binary; onClientWritable picks the frame type by it.
    // Once queued, the request and its message belong to the queue.
    auto* request = new WsSendRequest{0, data};
    {
        std::lock_guard<std::mutex> lock(_wsHelper->_subThreadWsMessageQueueMutex);
        _wsHelper->_subThreadWsMessageQueue->push_back(request);
    }
    wakeThread();
}

void WebSocket::send(const unsigned char* binaryMsg, unsigned int len) {
    if (getReadyState() != ReadyState::OPEN) return;
    auto* data = new Message();
    data->isBinary = true;
    // An empty message still gets a one-byte buffer, so bytes is not null, and binaryMsg is not
    // read at all.
    if (len == 0) {
        data->bytes = new char[1];
        data->bytes[0] = 0;
    } else {
        data->bytes = new char[len];
        std::memcpy(data->bytes, binaryMsg, len);
    }
    data->len = len;
    auto* request = new WsSendRequest{1, data};
    {
        std::lock_guard<std::mutex> lock(_wsHelper->_subThreadWsMessageQueueMutex);
        _wsHelper->_subThreadWsMessageQueue->push_back(request);
    }
    wakeThread();
}

void WebSocket::close() {
    int open = kCloseAbnormal;
    // Takes effect only while the code is still the abnormal default, so one already received from
    // the peer or set by a refused message is kept.
    _closeCode.compare_exchange_strong(open, kCloseNormal);
    // Set before the wake-up so the woken thread finds it. This call does not wait: the socket's
    // thread ends the connection, and the close is reported later.
    _closeRequested = true;
    wakeThread();
}

void WebSocket::closeAndWait() {
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        if (_readyState == ReadyState::CLOSED) return;
        // Claiming CLOSED here makes the thread's own onConnectionClosed return early, so onClose
        // is called once, directly below, after the join. The mutex is released before joining
        // because the ending thread takes it too.
        _readyState = ReadyState::CLOSED;
    }
    if (_wsHelper) {
        _wsHelper->quitWebSocketThread();
        wakeThread();
        _wsHelper->joinWebSocketThread();
    }
    if (_delegate) _delegate->onClose(this);
}

// First step on the socket's thread: create the context, publish it for wakeThread, begin
// connecting and arm the handshake deadline. A failure asks the thread to quit, so its loop is not
// entered.
void WebSocket::onSubThreadStarted() {
    lws_set_log_level(LLL_ERR | LLL_WARN | LLL_NOTICE | LLL_INFO | LLL_DEBUG | LLL_PARSER | LLL_HEADER |
                          LLL_EXT | LLL_CLIENT | LLL_LATENCY,
                      discardLog);
    lws_set_log_level(0, discardLog);
    struct lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = _wsProtocols;
    // No compression extension is offered: the library's permessage-deflate
    // client path delivers an inflated message again and again.
    info.extensions = nullptr;
    // -1 tells the library not to switch the process to another group or user.
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    // The context serves one connection: its tables are sized to a handful
    // of descriptors, not to the process's limit (eight bytes twice over for
    // each of up to a million, for each of hundreds of sockets).
    info.fd_limit_per_thread = kContextDescriptors;
    // A plain ws:// socket starts no TLS: with it the library would load and
    // parse the system's certificate store for every socket.
    if (_SSLConnection) {
        info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        if (!_caFile.empty()) info.client_ssl_ca_filepath = _caFile.c_str();
    }
    struct lws_context* context = lws_create_context(&info);
    if (!context) {
        log("WebSocket: the library could not start the socket to %s:%d", _host.c_str(), _port);
        onConnectionError();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_contextMutex);
        _wsContext = context;
    }
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        // A closeAndWait that came first has already set CLOSED. That is kept, and the loop then
        // quits at once.
        if (_readyState != ReadyState::CLOSED) _readyState = ReadyState::CONNECTING;
    }
    const std::string hostHeader = _host + ":" + std::to_string(_port);
    const std::string protocols = getOfferedProtocols();
    struct lws_client_connect_info connect;
    std::memset(&connect, 0, sizeof connect);
    connect.context = context;
    connect.address = _host.c_str();
    connect.port = _port;
    connect.ssl_connection = _SSLConnection ? LCCSCF_USE_SSL : 0;
    connect.path = _path.c_str();
    connect.host = hostHeader.c_str();
    connect.origin = hostHeader.c_str();
    connect.protocol = protocols.c_str();
    connect.ietf_version_or_minus_one = -1;
    // The library stores the connection here early in the call, since callbacks can arrive before
    // it returns.
    connect.pwsi = &_wsInstance;
    struct lws* wsi = lws_client_connect_via_info(&connect);
    if (!wsi) {
        _wsInstance = nullptr;
        // The library may already have reported this failure through the callback during the call.
        // onConnectionError tells the delegate only the first time.
        onConnectionError();
        return;
    }
    // A peer that takes the connection and never answers the upgrade would
    // leave the socket connecting for ever: the deadline ends the handshake.
    if (g_failHandshakeTimer) throw std::bad_alloc();
    _handshakeTimer = std::make_unique<HandshakeTimer>();
    _handshakeTimer->owner = this;
    scheduleHandshakeDeadline();
}

void WebSocket::scheduleHandshakeDeadline() {
    struct lws_context* context = _wsContext.load();
    if (!context || !_handshakeTimer) return;
    // What is left counts from init, not from now: of a 10 s limit with 4 s gone, 6,000,000
    // microseconds remain. With 12 s gone the result is negative, and the minimum of 1000 makes
    // the timer fire almost at once.
    const auto left = _handshakeTimeout - (std::chrono::steady_clock::now() - _connectStartedAt);
    const lws_usec_t us = std::max<lws_usec_t>(
        1000, std::chrono::duration_cast<std::chrono::microseconds>(left).count());
    lws_sul_schedule(context, 0, &_handshakeTimer->event, &WebSocket::onHandshakeDeadline, us);
}

void WebSocket::onHandshakeDeadline(struct lws_sorted_usec_list* event) {
    WebSocket* socket = reinterpret_cast<HandshakeTimer*>(event)->owner;
    // The handshake may have finished or failed since the timer was set, and then nothing is left
    // to do.
    if (socket->getReadyState() != ReadyState::CONNECTING) return;
    if (socket->handshakeOverdue()) {
        // The service loop sees the socket no longer connecting and ends it.
        socket->giveUpHandshake();
    } else {
        socket->scheduleHandshakeDeadline();  // early: the rest of the wait
    }
}

bool WebSocket::handshakeOverdue() {
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        if (_readyState != ReadyState::CONNECTING) return false;
    }
    // Both values are set in init before the thread starts and are only read here, so they need no
    // lock.
    return std::chrono::steady_clock::now() - _connectStartedAt >= _handshakeTimeout;
}

// One turn of the thread's loop: look at a requested close, then the handshake deadline, then let
// the library wait for events. Any state other than connecting or open ends the thread.
void WebSocket::onSubThreadLoop() {
    ReadyState state;
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        state = _readyState;
    }
    struct lws_context* context = _wsContext.load();
    if (_closeRequested) {
        // Not yet open, or the peer does not answer the close in time: end.
        const auto now = std::chrono::steady_clock::now();
        // The time is taken once, when this thread first notices the request, so later turns
        // measure the peer's one second from that moment.
        if (!_closeSeen) {
            _closeSeen = true;
            _closeSeenAt = now;
        }
        if (state != ReadyState::OPEN || !_wsInstance || now - _closeSeenAt > std::chrono::seconds(1)) {
            _wsHelper->quitWebSocketThread();
            return;
        }
        // The close frame is sent from the writable callback, so the loop only asks for one and
        // goes on servicing.
        lws_callback_on_writable(_wsInstance);
    }
    if (state == ReadyState::CONNECTING && context && handshakeOverdue()) {
        giveUpHandshake();
        return;
    }
    if (context && (state == ReadyState::CONNECTING || state == ReadyState::OPEN)) {
        // Woken by lws_cancel_service for sends and closes.
        lws_service(context, 0);
    } else {
        _wsHelper->quitWebSocketThread();
    }
}

void WebSocket::onSubThreadEnded() {
    struct lws_context* context = _wsContext.load();
    if (context) {
        // The timer is cancelled while its context still exists, and its memory is released
        // further down.
        if (_handshakeTimer) lws_sul_cancel(&_handshakeTimer->event);
        {
            std::lock_guard<std::mutex> lock(_contextMutex);
            // Hidden under the mutex before the destruction, so a wakeThread on another thread
            // either finishes first or finds null.
            _wsContext = nullptr;
        }
        // Destroying the context can still deliver a closing callback, so the connection pointer
        // and the helper must remain valid until it returns.
        lws_context_destroy(context);
    }
    _handshakeTimer.reset();
    _wsInstance = nullptr;
    // Whatever the library reported, the connection is over now.
    onConnectionClosed();
}

// Handles the library's events on the socket's thread. Returning -1 makes the library close the
// connection; 0 lets it go on.
int WebSocket::onSocketCallback(struct lws* wsi, int reason, void* in, size_t len) {
    switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            // After the deadline's line the library's own adds nothing.
            if (!_errorReported) sayConnectionError(static_cast<const char*>(in), len);
            onConnectionError();
            break;
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            _wsInstance = wsi;
            onConnectionOpened();
            break;
        case LWS_CALLBACK_CLOSED:
        case LWS_CALLBACK_CLIENT_CLOSED:
            // Clearing the pointer keeps later turns from using a connection the library has
            // freed. A close of any other connection is ignored.
            if (wsi == _wsInstance) {
                _wsInstance = nullptr;
                _wsHelper->quitWebSocketThread();
            }
            break;
        case LWS_CALLBACK_RECEIVE:
        case LWS_CALLBACK_CLIENT_RECEIVE:
            // A refused message stops the reading here and closes from the
            // writable callback, the way every close of this socket goes.
            onClientReceivedData(wsi, in, len);
            break;
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: {
            const auto* code = static_cast<const unsigned char*>(in);
            // A close frame starts with its code in two bytes, high byte first: 0x03 0xE8 gives
            // 768 + 232 = 1000. A shorter body carries no code.
            _closeCode = code && len >= 2 ? (code[0] << 8) | code[1] : kCloseNoStatus;
            break;
        }
        case LWS_CALLBACK_CLIENT_WRITEABLE:
            // Tested before an ordinary close, so the peer learns that its message was too big
            // even when a close was also requested.
            if (_receiveTooLarge) {
                static const char kReason[] = "message too big";
                lws_close_reason(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE,
                                 reinterpret_cast<unsigned char*>(const_cast<char*>(kReason)), sizeof kReason - 1);
                return -1;
            }
            if (_closeRequested || _wsHelper->isQuitRequested()) {
                lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
                return -1;
            }
            onClientWritable();
            // A failed write has asked to quit, and the connection ends now instead of at the next
            // event.
            if (_wsHelper->isQuitRequested()) return -1;
            break;
        // This is where wakeThread arrives. Flow control and writable requests belong on the
        // thread that services the context, so other threads leave a flag or a queued request and
        // the work is done here.
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED: {
            if (!_wsInstance) break;
            // The main thread has taken half of what waited: read again.
            if (_waiting->resume.exchange(false) && !_receiveTooLarge) {
                lws_rx_flow_control(_wsInstance, LWS_RXFLOW_REASON_APPLIES_ENABLE |
                                                     LWS_RXFLOW_REASON_USER_BOOL |
                                                     LWS_RXFLOW_REASON_FLAG_PROCESS_NOW);
            }
            size_t queued = 0;
            {
                std::lock_guard<std::mutex> lock(_wsHelper->_subThreadWsMessageQueueMutex);
                queued = _wsHelper->_subThreadWsMessageQueue->size();
            }
            // A close goes out through the writable callback, which ends
            // the connection with a close frame.
            if (queued > 0 || _closeRequested) lws_callback_on_writable(_wsInstance);
            break;
        }
        default:
            break;
    }
    return 0;
}

std::string WebSocket::getFailureReason() {
    std::lock_guard<std::mutex> lock(_readyStateMutex);
    return _failureReason;
}

void WebSocket::sayConnectionError(const char* why, size_t len) {
    // The library's reason (a refused certificate, a refused connection, a
    // bad handshake) is all a game's developer has to go on: onerror
    // carries no text.
    std::string reason =
        why && len ? std::string(why, strnlen(why, len)) : std::string("no reason given");
    if (!_certificateRefusal.empty())
        reason = "the server's certificate was refused (" + _certificateRefusal + "): " + reason;
    log("WebSocket: %s://%s:%d%s could not connect: %s", _SSLConnection ? "wss" : "ws",
        _host.c_str(), _port, _path.c_str(), reason.c_str());
    std::lock_guard<std::mutex> lock(_readyStateMutex);
    _failureReason = std::move(reason);
}

// Ends a connection that is still connecting. Each lock is released before the next step because
// onConnectionError takes the same mutex, and that call also marks the error as reported, which
// silences the library's later message.
void WebSocket::giveUpHandshake() {
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        if (_readyState != ReadyState::CONNECTING) return;
    }
    log("WebSocket: %s://%s:%d%s could not connect: no answer to the opening handshake within "
        "%lld ms",
        _SSLConnection ? "wss" : "ws", _host.c_str(), _port, _path.c_str(),
        static_cast<long long>(_handshakeTimeout.count()));
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        _failureReason = "no answer to the opening handshake within " +
                         std::to_string(_handshakeTimeout.count()) + " ms";
    }
    onConnectionError();
}

// Moves the socket to CLOSING, asks the thread to quit and posts onError the first time only. The
// close is reported separately, by onSubThreadEnded or by init when no thread runs.
void WebSocket::onConnectionError() {
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        if (_readyState == ReadyState::CLOSED) return;
        _readyState = ReadyState::CLOSING;
    }
    if (_wsHelper) _wsHelper->quitWebSocketThread();
    if (_errorReported.exchange(true)) return;
    post([this] {
        if (_delegate) _delegate->onError(this, ErrorKind::ConnectFailed);
    });
}

void WebSocket::onConnectionOpened() {
    if (_wsInstance) lws_callback_on_writable(_wsInstance);
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        // A socket already closed by closeAndWait must not become open again.
        if (_readyState == ReadyState::CLOSED) return;
        _readyState = ReadyState::OPEN;
    }
    post([this] {
        if (_delegate) _delegate->onOpen(this);
    });
}

void WebSocket::onConnectionClosed() {
    {
        std::lock_guard<std::mutex> lock(_readyStateMutex);
        // Whoever sets CLOSED first reports the close, so a second call posts nothing.
        if (_readyState == ReadyState::CLOSED) return;
        _readyState = ReadyState::CLOSED;
    }
    if (_wsHelper) _wsHelper->quitWebSocketThread();
    post([this] {
        // The join is left to the main thread because this method usually runs on the very thread
        // to be joined. Doing it before onClose means the thread is finished and its slot is free
        // when the delegate hears of the close.
        if (_wsHelper) _wsHelper->joinWebSocketThread();
        if (_delegate) _delegate->onClose(this);
    });
}

void WebSocket::refuseTooLarge(struct lws* wsi, const std::string& what) {
    _receiveTooLarge = true;
    // Assigning a new vector gives the collected bytes back at once; clear would keep the
    // capacity.
    _receivedData = std::vector<char>();
    _receivedFrames = 0;
    _closeCode = kCloseTooLarge;
    log("WebSocket: a message from %s:%d passes %s: the connection closes (%d)", _host.c_str(),
        _port, what.c_str(), kCloseTooLarge);
    // Stops reading while the close is pending. The writable callback asked for next sends the
    // reason and ends the connection.
    lws_rx_flow_control(wsi, 0);
    lws_callback_on_writable(wsi);
}

void WebSocket::onClientReceivedData(struct lws* wsi, void* in, size_t len) {
    if (_receiveTooLarge) return;  // what the library still hands over is dropped
    // The frame's header states what is still to come of it: a frame that
    // cannot fit is refused before its bytes are read.
    const size_t remaining = lws_remaining_packet_payload(wsi);
    // The min keeps the unsigned subtraction from wrapping; at the limit the room is 0.
    const size_t room = _messageLimit - std::min(_messageLimit, _receivedData.size());
    // With a limit of 1000 and 600 bytes held, the room is 400. A piece of 100 with 350 still to
    // come is refused, as 350 exceeds the 300 left. The first test guards the subtraction in the
    // second.
    if ((in ? len : 0) > room || remaining > room - (in ? len : 0)) {
        refuseTooLarge(wsi, std::to_string(_messageLimit) + " bytes");
        return;
    }
    if (in && len > 0) {
        const char* bytes = static_cast<const char*>(in);
        _receivedData.insert(_receivedData.end(), bytes, bytes + len);
    }
    if (remaining != 0) return;  // more of this frame is to come
    const bool final = lws_is_final_fragment(wsi) != 0;
    // Each frame is work however empty it is: an unfinished message arrives
    // in a bounded number of them.
    if (!final && ++_receivedFrames >= _fragmentLimit) {
        refuseTooLarge(wsi, std::to_string(_fragmentLimit) +
                                " frames (ContentLimits::kMaxWebSocketMessageFragments)");
        return;
    }
    if (!final) return;
    _receivedFrames = 0;
    auto data = std::make_shared<std::vector<char>>(std::move(_receivedData));
    _receivedData = std::vector<char>();
    _receivedData.reserve(kReceiveReserve);
    // Taken before the zero is appended to text, so the length tells the message's own bytes.
    const int64_t length = static_cast<int64_t>(data->size());
    const bool binary = lws_frame_is_binary(wsi) != 0;
    if (!binary) data->push_back(0);
    // Counted before it is posted, so the main thread's taking it always
    // sees a pause this message caused.
    std::shared_ptr<Waiting> waiting = _waiting;
    const size_t messages = ++waiting->messages;
    const size_t bytes = waiting->bytes += static_cast<size_t>(length);
    size_t highest = g_waitingHighWater.load();
    // Keeps the highest count seen across all sockets. A failed exchange reloads highest, so the
    // loop ends when this count is stored or a higher one is already there.
    while (messages > highest && !g_waitingHighWater.compare_exchange_weak(highest, messages)) {
    }
    if ((messages >= waiting->maxMessages || bytes >= waiting->maxBytes) && !waiting->paused) {
        waiting->paused = true;
        g_readingPaused = true;
        // The message that reaches the limit is still delivered; only further reading stops.
        lws_rx_flow_control(wsi, 0);
    }
    Director* director = Director::peekInstance();
    if (!director) return;
    std::shared_ptr<std::atomic<bool>> destroyed = _isDestroyed;
    director->getScheduler()->performFunctionInMainThread(
        [this, destroyed, waiting, data, length, binary] {
            // Counted down before the destroyed test, using only the shared counters. The socket
            // itself may be touched only after that test.
            const size_t left = --waiting->messages;
            const size_t leftBytes = waiting->bytes -= static_cast<size_t>(length);
            if (*destroyed) return;
            // Both counts must fall to half before reading resumes: paused at 64 messages, it
            // waits for 32 or fewer. The gap keeps the socket from pausing and resuming on each
            // message.
            if (waiting->paused && left <= waiting->maxMessages / 2 &&
                leftBytes <= waiting->maxBytes / 2) {
                waiting->paused = false;
                waiting->resume = true;
                g_readingResumed = true;
                wakeThread();
            }
            Message message;
            // Borrowed from the vector this function keeps alive, so the bytes are valid only
            // during onMessage; a delegate that needs them longer must copy them.
            message.bytes = data->data();
            message.len = length;
            message.isBinary = binary;
            if (_delegate) _delegate->onMessage(this, message);
        });
}

// Writes at most one frame per callback and asks for another while the queue is not empty. The
// queue's mutex is held throughout, so a send from the main thread waits for the write.
void WebSocket::onClientWritable() {
    std::lock_guard<std::mutex> lock(_wsHelper->_subThreadWsMessageQueueMutex);
    std::list<WsSendRequest*>& queue = *_wsHelper->_subThreadWsMessageQueue;
    if (queue.empty()) return;
    WsSendRequest* request = queue.front();
    Message* data = request->data;
    const int64_t remaining = data->len - data->issued;
    // If kFrameSize were 1000, a 2500-byte message would go out as frames of 1000, 1000 and 500
    // bytes.
    const int64_t n = std::min<int64_t>(remaining, static_cast<int64_t>(kFrameSize));
    // Frees the front message with its frame and request, so none of the three may be used
    // afterwards.
    auto drop = [&] {
        freeMessage(data);
        delete request;
        queue.pop_front();
    };
    // A frame is built once and kept on the message until it has been written whole.
    if (!data->ext) {
        auto* frame = new WebSocketFrame();
        if (!frame->init(reinterpret_cast<unsigned char*>(data->bytes) + data->issued, n)) {
            delete frame;
            drop();
            return;
        }
        data->ext = frame;
    }
    WebSocketFrame* frame = data->ext;
    int mode;
    // Only the first frame names the type; later ones are continuations, and all but the last say
    // more will follow. Three binary frames go as binary without the final mark, continuation
    // without it, then continuation with it.
    if (data->issued == 0) {
        mode = request->what == 0 ? LWS_WRITE_TEXT : LWS_WRITE_BINARY;
        if (data->len > static_cast<int64_t>(kFrameSize)) mode |= LWS_WRITE_NO_FIN;
    } else {
        mode = LWS_WRITE_CONTINUATION;
        if (remaining != n) mode |= LWS_WRITE_NO_FIN;
    }
    const int written = lws_write(_wsInstance, frame->getPayload(), static_cast<size_t>(frame->getPayloadLength()),
                                  static_cast<enum lws_write_protocol>(mode));
    // After a failed write this message is lost and the connection ends. Others still queued are
    // freed by the helper's destructor.
    if (written < 0) {
        drop();
        _wsHelper->quitWebSocketThread();
    } else if (written < frame->getPayloadLength()) {
        frame->update(written);
    } else if (remaining > frame->getFrameLength()) {
        // Moves past the frame just sent. Clearing ext makes the next callback build the following
        // one from the new position.
        data->issued += frame->getFrameLength();
        delete data->ext;
        data->ext = nullptr;
    } else {
        drop();
    }
    if (!queue.empty()) lws_callback_on_writable(_wsInstance);
}

}  // namespace network
}  // namespace mosaic
