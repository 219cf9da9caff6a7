/*
 * Opens and shares socket.io connections, speaking both the 0.9 and the 1.x protocol over one
 * WebSocket for each connection. A connect call either joins a namespace on a registered open link
 * or starts a new one: an HTTP handshake, then the transport, then a join for each namespace other
 * than "/". Incoming frames are decoded and routed by endpoint to the client of that namespace,
 * and outgoing ones go through the connection's send methods. Lifetimes are counted by hand: a
 * connection holds itself until its failure or close, and a client's creator reference goes when
 * it leaves.
 */
#include "engine/network/SocketIO.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/foundation/Base64.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/HttpClient.h"

namespace mosaic {
namespace network {

namespace {
constexpr const char* kHeartbeatKey = "heartbeat";
constexpr const char* kSilenceKey = "silence";
constexpr unsigned int kRepeatForever = 0xFFFFFFFE;
SocketIO* g_socketIO = nullptr;

// Null while no director exists, as may happen during shutdown, so callers test the result before
// they schedule or unschedule.
Scheduler* directorScheduler() {
    Director* director = Director::peekInstance();
    return director ? director->getScheduler() : nullptr;
}

// Tests can narrow these limits at run time, so the code reads them through get() at each use and
// keeps no copy.
NarrowableLimit g_attachmentCount{ContentLimits::kMaxSocketIOAttachments};
NarrowableLimit g_leastUpgrade{ContentLimits::kLeastSocketIOUpgradeMilliseconds};
NarrowableLimit g_attachmentBytes{ContentLimits::kMaxSocketIOAttachmentBytes};

size_t attachmentCountLimit() { return g_attachmentCount.get(); }

size_t attachmentByteLimit() { return g_attachmentBytes.get(); }
}  // namespace

// ---------------------------------------------------------------- registry

SocketIO* SocketIO::getInstance() {
    // The allocation does not throw: when memory runs out the result is null and the next call
    // tries again.
    if (!g_socketIO) g_socketIO = new (std::nothrow) SocketIO();
    return g_socketIO;
}

SIOClientImpl* SocketIO::getSocket(const std::string& uri) { return _sockets.at(uri); }

void SocketIO::addSocket(const std::string& uri, SIOClientImpl* socket) { _sockets.insert(uri, socket); }

void SocketIO::removeSocket(const std::string& uri) { _sockets.erase(uri); }

// Cuts the address up by hand after dropping the scheme. "host:3000/chat" gives host "host", port
// 3000 (atoi stops at the slash), path "/chat" and key "host:3000"; a bare "host" gives port 0,
// path "/" and key "host:0". The result is null when memory runs out.
SIOClient* SocketIO::connect(const std::string& uri, SIODelegate& delegate) {
    std::string text = uri;
    const size_t slashes = text.find("//");
    if (slashes != std::string::npos) text.erase(0, slashes + 2);
    const size_t colon = text.find(':');
    const size_t slash = text.find('/');
    const int port = colon != std::string::npos ? std::atoi(text.c_str() + colon + 1) : 0;
    const std::string path = slash != std::string::npos ? "/" + text.substr(slash + 1) : "/";
    std::string host;
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
    } else if (slash != std::string::npos) {
        host = text.substr(0, slash);
    } else {
        host = text;
    }
    const std::string key = host + ":" + std::to_string(port);
    // A connection is found here only after onOpen has registered it. Two connects to one host
    // made before the transport opens therefore each get a connection of their own.
    SIOClientImpl* socket = getSocket(key);
    if (socket && socket->getClient(path)) {
        // The same namespace again: the old client goes, a new connection comes.
        socket->getClient(path)->disconnect();
        // Dropping the pointer sends the code down the new-connection branch, even when the old
        // connection still serves other namespaces.
        socket = nullptr;
    }
    if (socket) {
        auto* client = new (std::nothrow) SIOClient(host, port, path, socket, delegate);
        if (!client) return nullptr;
        socket->addClient(path, client);
        // A "/" client on a link whose default namespace was already acknowledged has to ask
        // again, as that answer passed before the client existed. If the acknowledgement is still
        // to come, it will find this client by its path, so nothing is sent.
        if (path != "/" || socket->defaultJoined()) socket->joinEndpoint(path);
        return client;
    }
    socket = SIOClientImpl::create(host, port);
    if (!socket) return nullptr;
    auto* client = new (std::nothrow) SIOClient(host, port, path, socket, delegate);
    if (!client) return nullptr;
    // The client has to be in the map before the handshake starts, because a failed handshake is
    // reported to the clients found there.
    socket->addClient(path, client);
    socket->handshake();
    return client;
}

// ---------------------------------------------------------------- connection

SIOClientImpl* SIOClientImpl::create(const std::string& host, int port) {
    // The reference a new connection starts with is its own hold. It belongs to no caller and is
    // given up once, in failConnection or in onClose.
    return new (std::nothrow) SIOClientImpl(host, port);
}

SIOClientImpl::SIOClientImpl(const std::string& host, int port)
    : _host(host), _uri(host + ":" + std::to_string(port)) {}

SIOClientImpl::~SIOClientImpl() {
    // Only reached after the transport closed: both holds are gone then.
    if (Scheduler* scheduler = directorScheduler()) scheduler->unscheduleAllForTarget(this);
    // A client may outlive the connection, so its back pointer is cleared; send and emit then
    // report an error instead of reaching a deleted object.
    for (auto& entry : _clients) entry.second->_socket = nullptr;
    delete _ws;
}

// Starts the HTTP half of connecting. The answer comes to handshakeResponse, which either opens
// the transport or ends the connection through failConnection.
void SIOClientImpl::handshake() {
    auto* request = new (std::nothrow) HttpRequest();
    if (!request) return;
    request->setUrl(SocketIOPacket::handshakeUrl(_uri));
    request->setRequestType(HttpRequest::Type::GET);
    request->setResponseCallback(this, static_cast<HttpResponseSelector>(&SIOClientImpl::handshakeResponse));
    request->setTag("handshake");
    HttpClient::getInstance()->send(request);
    request->release();
}

// Checks the answer in order: the request itself, its status, then the parsed body. Each failure
// returns straight after failConnection, since that call gives up the connection's own hold and
// this object may be gone.
void SIOClientImpl::handshakeResponse(HttpClient*, HttpResponse* response) {
    if (!response->isSucceeded()) {
        const std::string error = response->getErrorBuffer();
        failConnection(error.empty() ? "no reason given" : error);
        return;
    }
    // Only a socket.io server's own answer opens a transport: a 404 page
    // read as a session opened a WebSocket to nowhere.
    if (response->getResponseCode() != 200) {
        failConnection("its handshake was answered with status " +
                       std::to_string(response->getResponseCode()));
        return;
    }
    const ResponseBody& body = *response->getResponseData();
    const SocketIOPacket::Handshake handshake =
        SocketIOPacket::parseHandshake(std::string(body.begin(), body.end()));
    if (!handshake.refused.empty()) {
        failConnection("its handshake is refused: " + handshake.refused);
        return;
    }
    _version = handshake.version;
    _sid = handshake.sid;
    _heartbeatMs = handshake.heartbeatMs;
    _silenceMs = handshake.silenceMs;
    openSocket();
}

// Ends a connection that has no transport to close. It works on a retained snapshot of the clients
// because an error handler may disconnect, which erases entries from _clients during the loop. All
// clients hear the error before the first is detached.
void SIOClientImpl::failConnection(const std::string& error) {
    {
        retain();
        log("socket.io: http://%s could not connect: %s", _uri.c_str(), error.c_str());
        std::vector<SIOClient*> clients;
        for (auto& entry : _clients) clients.push_back(entry.second);
        for (SIOClient* client : clients) client->retain();
        for (SIOClient* client : clients) client->getDelegate()->onError(client, error);
        // No transport will ever open or close: the connection ends here.
        for (SIOClient* client : clients) client->connectionFailed();
        _clients.clear();
        for (SIOClient* client : clients) client->release();
        // This release pairs with the retain at the top; the next one may destroy the object, so
        // no member may be touched after it.
        release();
        release();  // the connection's own hold
    }
}

void SIOClientImpl::openSocket() {
    SocketIOPacket::Handshake handshake;
    handshake.version = _version;
    handshake.sid = _sid;
    delete _ws;
    _ws = new (std::nothrow) WebSocket();
    if (!_ws) return;
    // Past the session's life unheard at the server no upgrade succeeds.
    const long long session = _version == SocketIOPacket::Version::V10x ? _silenceMs : _heartbeatMs;
    // The wait for the upgrade is the session's life, but not less than the floor: with a floor of
    // 8000 ms, a session of 5000 waits 8000 and one of 60000 waits 60000. A session of 0 leaves
    // the WebSocket's own bound in place.
    if (session > 0)
        _ws->setHandshakeBound(std::chrono::milliseconds(std::max<long long>(
            session, static_cast<long long>(g_leastUpgrade.get()))));
    _ws->init(*this, SocketIOPacket::transportUrl(_uri, handshake), nullptr);
}

// Makes the connection usable once the transport is up. _connected is set first because sendPacket
// drops packets without it, and the joins at the end go through sendPacket.
void SIOClientImpl::onOpen(WebSocket*) {
    _connected = true;
    SocketIO::getInstance()->addSocket(_uri, this);
    _registered = true;
    // In the 1.x transport protocol "5" is the upgrade packet; it has to go out before the
    // namespace joins below.
    if (_version == SocketIOPacket::Version::V10x) _ws->send("5");
    if (Scheduler* scheduler = directorScheduler()) {
        // A little before the server's interval, so a late frame is not late.
        if (_heartbeatMs > 0)
            scheduler->schedule([this](float dt) { sendHeartbeat(dt); }, this,
                                static_cast<float>(_heartbeatMs) * 0.9f / 1000.0f, kRepeatForever,
                                0.0f, false, kHeartbeatKey);
        // The silence clock starts at the opening, before the watch is scheduled; otherwise the
        // first check would measure from a stale time and could end a fresh link.
        _lastHeard = std::chrono::steady_clock::now();
        if (_silenceMs > 0)
            scheduler->schedule([this](float) { watchSilence(); }, this, 0.0f, kRepeatForever, 0.0f,
                                false, kSilenceKey);
    }
    std::vector<std::string> paths = _clients.keys();
    for (const std::string& path : paths) {
        // "/" is not asked for here: its client waits for the server's own connect packet, which
        // sets _defaultJoined.
        if (path != "/") joinEndpoint(path);
    }
}

// Stops the timers and takes the connection out of the registry. Both disconnect and onClose call
// it, and the _registered flag makes a second call harmless.
void SIOClientImpl::unregisterConnection() {
    if (Scheduler* scheduler = directorScheduler()) {
        scheduler->unschedule(kHeartbeatKey, this);
        scheduler->unschedule(kSilenceKey, this);
    }
    _connected = false;
    if (_registered) {
        _registered = false;
        // A newer connection may stand under the key by now.
        if (SocketIO::getInstance()->getSocket(_uri) == this) SocketIO::getInstance()->removeSocket(_uri);
    }
}

// Says goodbye if the transport is open, then closes it and waits. "0::" is the 0.9 disconnect;
// "41" is a 1.x message packet (4) carrying a disconnect (1). The heartbeat is stopped before the
// close so that it cannot send into a closing transport.
void SIOClientImpl::disconnect() {
    retain();  // the close below gives up this connection's own hold
    if (_ws && _ws->getReadyState() == WebSocket::ReadyState::OPEN) {
        _ws->send(_version == SocketIOPacket::Version::V09x ? "0::" : "41");
    }
    if (Scheduler* scheduler = directorScheduler()) scheduler->unschedule(kHeartbeatKey, this);
    if (_ws) _ws->closeAndWait();
    _connected = false;
    unregisterConnection();
    release();
}

// The packet may be null when it could not be made; sendPacket ignores that, so this beat is
// skipped and the next one tries again.
void SIOClientImpl::sendHeartbeat(float) {
    std::unique_ptr<SocketIOPacket> packet(SocketIOPacket::create("heartbeat", _version));
    sendPacket(packet.get());
}

// Checks the silence twice, now and again in a function posted to the main thread. With a limit of
// 45000 ms, 45 quiet seconds post the second check; if a queued message is read in between,
// _lastHeard moves forward and the link stays.
void SIOClientImpl::watchSilence() {
    if (!_connected || _silenceCheckPosted) return;
    if (std::chrono::steady_clock::now() - _lastHeard < std::chrono::milliseconds(_silenceMs))
        return;
    Scheduler* scheduler = directorScheduler();
    if (!scheduler) return;
    // Messages the transport posted while the main thread was held (a long
    // frame) are read first: only then is the silence the server's.
    _silenceCheckPosted = true;
    // The posted function uses this object later, so it holds a reference until it has run.
    // _silenceCheckPosted keeps further calls from posting a second check meanwhile.
    retain();
    scheduler->performFunctionInMainThread([this] {
        _silenceCheckPosted = false;
        if (_connected &&
            std::chrono::steady_clock::now() - _lastHeard >= std::chrono::milliseconds(_silenceMs))
            endSilentLink();
        release();
    });
}

// Closes without a leave text, unlike disconnect. The timers and the registry entry are cleared by
// onClose.
void SIOClientImpl::endSilentLink() {
    const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - _lastHeard);
    log("socket.io: http://%s said nothing for %lld ms, past its ping interval and timeout "
        "(%lld ms): the connection ends",
        _uri.c_str(), static_cast<long long>(silent.count()), _silenceMs);
    retain();  // the close gives up this connection's own hold
    // The peer answers nothing, not even a close: the transport ends here,
    // and its close tells every client as a closed transport does.
    if (_ws) _ws->closeAndWait();
    release();
}

// The one road for encoded packets. Without an open transport the packet is dropped silently; it
// is not queued.
void SIOClientImpl::sendPacket(SocketIOPacket* packet) {
    if (!packet) return;
    const std::string text = packet->encode();
    // The text is cut at its first NUL byte, so "ab", NUL, "c" goes out as "ab". Without a NUL,
    // find gives npos and substr keeps the whole text.
    if (_connected && _ws) _ws->send(text.substr(0, text.find('\0')));
}

void SIOClientImpl::joinEndpoint(const std::string& endpoint) {
    std::unique_ptr<SocketIOPacket> packet(SocketIOPacket::create("connect", _version));
    if (!packet) return;
    packet->setEndpoint(endpoint);
    sendPacket(packet.get());
}

// A plain message has a packet type of its own in 0.9. In 1.x it travels as an event named
// "message".
void SIOClientImpl::sendMessage(const std::string& endpoint, const std::string& message) {
    if (_version == SocketIOPacket::Version::V10x) {
        emitEvent(endpoint, "message", message);
        return;
    }
    std::unique_ptr<SocketIOPacket> packet(SocketIOPacket::create("message", _version));
    packet->setEndpoint(endpoint);
    packet->appendArgument(message);
    sendPacket(packet.get());
}

void SIOClientImpl::emitEvent(const std::string& endpoint, const std::string& eventname, const std::string& args) {
    std::unique_ptr<SocketIOPacket> packet(SocketIOPacket::create("event", _version));
    if (!packet) return;
    // The default namespace is written as an empty endpoint in an event packet, though its client
    // is stored under "/".
    packet->setEndpoint(endpoint == "/" ? "" : endpoint);
    packet->setEvent(eventname);
    packet->appendArgument(args);
    sendPacket(packet.get());
}

void SIOClientImpl::addClient(const std::string& endpoint, SIOClient* client) {
    if (SIOClient* old = _clients.at(endpoint)) {
        // A replaced client loses its link, so it can no longer send on a namespace that now
        // belongs to another.
        if (old != client) old->_socket = nullptr;
    }
    _clients.insert(endpoint, client);
}

SIOClient* SIOClientImpl::getClient(const std::string& endpoint) { return _clients.at(endpoint); }

void SIOClientImpl::leaveEndpoint(const std::string& endpoint) {
    leaveEndpoint(endpoint, true);
}

// Detaches the client first, then decides what becomes of the link. While other namespaces remain,
// leaving "/chat" sends just a leave text; leaving "/" or the last namespace closes the whole
// connection. Erasing the client beforehand keeps the close from reaching it through onClose and
// giving up its reference twice.
void SIOClientImpl::leaveEndpoint(const std::string& endpoint, bool tellServer) {
    retain();
    if (SIOClient* client = _clients.at(endpoint)) {
        // Left, by either side: it sends nothing more and says so.
        client->_connected = false;
        client->_socket = nullptr;
        _clients.erase(endpoint);
    }
    if (_clients.size() > 0 && endpoint != "/") {
        // Each version has its own leave text: a 1.x server ignores 0.9's.
        if (_ws && tellServer) {
            _ws->send(_version == SocketIOPacket::Version::V09x
                          ? "0::" + endpoint
                          : SocketIOPacket::leaveNamespaceText(endpoint));
        }
    } else if (_connected) {
        disconnect();
    }
    release();
}

void SIOClientImpl::serverEndedEndpoint(SIOClient* client, const std::string& endpoint,
                                       bool tellServer) {
    // The client has left as if it had disconnected: the creator's
    // reference goes as it does when the connection closes.
    const bool joined = client && client->_socket;
    leaveEndpoint(endpoint, tellServer);
    if (joined) client->release();
}

void SIOClientImpl::setLeastUpgradeForTesting(size_t milliseconds) {
    g_leastUpgrade.narrowForTesting(milliseconds);
}

void SIOClientImpl::setAttachmentLimitsForTesting(size_t count, size_t bytes) {
    g_attachmentCount.narrowForTesting(count);
    g_attachmentBytes.narrowForTesting(bytes);
}

// Sorts a transport message into a binary attachment, its base64 form, or a text frame. Whatever
// its kind, a message counts as a sign of life and resets the silence clock.
void SIOClientImpl::onMessage(WebSocket*, const WebSocket::Message& message) {
    retain();  // a handler may disconnect and release this connection
    _lastHeard = std::chrono::steady_clock::now();
    const size_t length = static_cast<size_t>(message.len);
    if (message.isBinary) {
        // An engine.io binary packet: its type byte (4, a message), then
        // the bytes of one attachment.
        if (length > 0 && message.bytes[0] == 4) {
            onBinaryMessage(message.bytes + 1, length - 1);
        } else {
            log("socket.io: a binary packet from %s of type %d is ignored (%zu bytes)",
                _uri.c_str(), length > 0 ? message.bytes[0] : -1, length);
        }
    } else if (_version == SocketIOPacket::Version::V10x && length >= 2 &&
               message.bytes[0] == 'b' && message.bytes[1] == '4') {
        // The same packet as base64 text, for a transport without binary.
        unsigned char* decoded = nullptr;
        // The two marker characters are skipped: "b4AQID" decodes "AQID" to the three bytes 1, 2,
        // 3. The decoder allocates the buffer, which is freed below once onBinaryMessage has
        // copied it.
        const int n = base64Decode(reinterpret_cast<const unsigned char*>(message.bytes) + 2,
                                   static_cast<unsigned int>(length - 2), &decoded);
        onBinaryMessage(reinterpret_cast<const char*>(decoded),
                        decoded ? static_cast<size_t>(n) : 0);
        std::free(decoded);
    } else {
        onTextMessage(std::string(message.bytes, length));
    }
    release();
}

// Drops the event being gathered and tells its client through an "error" event. The connection
// itself stays open.
void SIOClientImpl::refuseBinaryEvent(const std::string& why) {
    // The frame is copied because the reset below destroys the pending event, while its name and
    // endpoint are still needed for the report.
    const SocketIOPacket::Frame frame =
        _pendingBinary ? _pendingBinary->frame : SocketIOPacket::Frame();
    _pendingBinary.reset();
    // Attachments of the refused event may still be on their way. They are ignored until the next
    // text frame clears this flag, so they cannot be taken for another event's.
    _skippingAttachments = true;
    const std::string text = "binary event \"" + frame.eventName + "\" refused: " + why;
    log("socket.io: %s on %s of %s", text.c_str(), frame.endpoint.c_str(), _uri.c_str());
    if (SIOClient* client = getClient(frame.endpoint)) {
        client->retain();
        client->fireEvent("error", text);
        client->release();
    }
}

// Gathers attachments in order of arrival until the count announced by the event's text frame is
// reached, then delivers the event.
void SIOClientImpl::onBinaryMessage(const char* bytes, size_t len) {
    if (_skippingAttachments) return;
    if (!_pendingBinary) {
        log("socket.io: a binary message from %s belongs to no event and is ignored (%zu bytes)",
            _uri.c_str(), len);
        return;
    }
    const size_t limit = attachmentByteLimit();
    // Subtracting from the limit avoids the overflow that adding len to the held bytes could
    // cause. With a limit of 100 and 60 bytes held, 40 more are taken and 41 refuse the event.
    if (len > limit - _pendingBinary->bytes) {
        refuseBinaryEvent("its attachments pass " + std::to_string(limit) + " bytes");
        return;
    }
    // A failed or empty base64 decode arrives as a null pointer with length 0. It is stored as an
    // empty attachment, so the count still comes out right.
    _pendingBinary->attachments.emplace_back(bytes ? bytes : "", len);
    _pendingBinary->bytes += len;
    if (_pendingBinary->attachments.size() < static_cast<size_t>(_pendingBinary->frame.attachments))
        return;
    // The event is moved out before any handler runs, so _pendingBinary is already empty during
    // delivery.
    std::unique_ptr<PendingBinary> whole = std::move(_pendingBinary);
    deliverEvent(whole->frame, std::move(whole->attachments));
}

// Hands a 1.x event to its client twice: first as a named event, then as a message. An event for a
// namespace without a client is dropped, and no acknowledgement is sent for it.
void SIOClientImpl::deliverEvent(const SocketIOPacket::Frame& frame,
                                 std::vector<std::string> attachments) {
    SIOClient* client = getClient(frame.endpoint);
    if (!client) return;
    client->retain();
    SocketIO::Event event;
    event.name = frame.eventName;
    event.data = frame.data;
    event.binary = frame.messageType == 5;
    event.attachments = std::move(attachments);
    // A negative id means the server asked for no acknowledgement; 0 is a valid id.
    event.wantsAck = frame.ackId >= 0;
    std::vector<std::string> ackArgs;
    const bool handled = client->getDelegate()->onEvent(client, event, &ackArgs);
    // The server's callback runs once a handler has taken the event.
    if (handled && event.wantsAck && _ws)
        _ws->send(SocketIOPacket::ackText(frame.endpoint, frame.ackId, ackArgs));
    // Every named event reaches the message road too, with the same data.
    if (event.binary) {
        event.name = "message";
        // The second delivery cannot answer the server: the acknowledgement belongs to the first,
        // so the flag is cleared and no argument list is passed. A binary event goes through
        // onEvent again because onMessage has no place for attachments.
        event.wantsAck = false;
        client->getDelegate()->onEvent(client, event, nullptr);
    } else {
        client->getDelegate()->onMessage(client, frame.data);
    }
    client->release();
}

// Decodes one text frame and acts on it by protocol version. The first switch reads 0.9 packet
// types; the second reads the 1.x transport type and, inside a message (4), the socket.io type.
void SIOClientImpl::onTextMessage(const std::string& text) {
    // Attachments follow their event directly, so a text frame arriving first means the rest will
    // not come. The incomplete event is refused, not held open.
    if (_pendingBinary) {
        refuseBinaryEvent("another packet came before its " +
                          std::to_string(_pendingBinary->frame.attachments) + " attachments (" +
                          std::to_string(_pendingBinary->attachments.size()) + " came)");
    }
    // A text frame starts a new packet, so skipping ends here. This comes after the refusal above,
    // which sets the flag.
    _skippingAttachments = false;
    const SocketIOPacket::Frame frame = SocketIOPacket::decode(text, _version);
    SIOClient* client = getClient(frame.endpoint);
    // The client is held for the whole frame: a server disconnect erases it and gives up the
    // creator's reference, yet it still has to hear its "disconnect" event.
    if (client) client->retain();
    if (_version == SocketIOPacket::Version::V09x) {
        switch (frame.control) {
            case 0:
                // The server ended the namespace: nothing to tell it.
                serverEndedEndpoint(client, frame.endpoint, false);
                if (client) client->fireEvent("disconnect", frame.data);
                break;
            case 1:
                // Recorded even without a "/" client, so that connect knows a later one has to ask
                // for its own join.
                if (frame.endpoint == "/") _defaultJoined = true;
                if (client) {
                    client->onConnect();
                    client->fireEvent("connect", frame.data);
                }
                break;
            case 3:
            case 4:
                if (client) {
                    // Messages and JSON both reach the delegate's onMessage; the event fired to
                    // script afterwards tells them apart by name.
                    client->getDelegate()->onMessage(client, frame.data);
                    client->fireEvent(frame.control == 3 ? "message" : "json", frame.data);
                }
                break;
            case 5:
                if (client) client->fireEvent(frame.eventName, frame.data);
                break;
            case 7:
                if (client) client->fireEvent("error", frame.data);
                break;
            default:
                break;
        }
    } else {
        switch (frame.control) {
            case 2:
                // A ping is answered with a pong (3) that repeats its payload: "2abc" is answered
                // with "3abc".
                if (_ws) _ws->send("3" + frame.payload);
                break;
            case 3:
                if (frame.payload == "probe" && _ws) _ws->send("5");
                break;
            case 4:
                switch (frame.messageType) {
                    case 0:
                        if (frame.endpoint == "/") _defaultJoined = true;
                        if (client) {
                            client->onConnect();
                            client->fireEvent("connect", frame.data);
                        }
                        break;
                    case 1:
                        // The server ended the namespace: nothing to tell it.
                        serverEndedEndpoint(client, frame.endpoint, false);
                        if (client) client->fireEvent("disconnect", frame.data);
                        break;
                    case 2:
                        deliverEvent(frame, {});
                        break;
                    case 5:
                        // The count is checked before an attachment is accepted, and the negative
                        // test comes first so that the cast to unsigned sees no negative number.
                        if (frame.attachments < 0 ||
                            static_cast<unsigned long long>(frame.attachments) >
                                attachmentCountLimit()) {
                            // A pending event is set up just to be refused: refuseBinaryEvent
                            // takes the name and the endpoint for its report from there.
                            _pendingBinary = std::make_unique<PendingBinary>();
                            _pendingBinary->frame = frame;
                            refuseBinaryEvent(
                                (frame.attachments < 0
                                     ? std::string("its count of attachments is unreadable")
                                     : std::to_string(frame.attachments) + " attachments") +
                                " (at most " + std::to_string(attachmentCountLimit()) + ")");
                        } else if (frame.attachments == 0) {
                            // With no attachments to wait for, no binary message would ever
                            // complete the event, so it is delivered at once.
                            deliverEvent(frame, {});
                        } else {
                            _pendingBinary = std::make_unique<PendingBinary>();
                            _pendingBinary->frame = frame;
                        }
                        break;
                    case 4:
                        if (client) client->fireEvent("error", frame.data);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    if (client) client->release();
}

// The end of every transport, whether asked for or not. Unregistering comes first and clears
// _connected, so a client that disconnects from its close handler does not start a second close.
// The clients are retained in a snapshot, as their handlers may change _clients.
void SIOClientImpl::onClose(WebSocket*) {
    retain();
    // A transport that closed without a disconnect leaves the registry too,
    // so a later connect starts a fresh connection.
    unregisterConnection();
    std::vector<SIOClient*> clients;
    for (auto& entry : _clients) clients.push_back(entry.second);
    for (SIOClient* client : clients) client->retain();
    for (SIOClient* client : clients) {
        // A link that never opened heard its error: it was never connected.
        if (_transportFailed)
            client->connectionFailed();
        else
            client->socketClosed();
    }
    for (SIOClient* client : clients) client->release();
    release();
    release();  // the connection's own hold
}

void SIOClientImpl::onError(WebSocket* ws, const WebSocket::ErrorKind&) {
    // An open link's end is told by its close; one that never opened (its
    // upgrade refused or never answered) is a connection that failed, told
    // as a failed handshake is (the WebSocket's line says why).
    if (_connected || _transportFailed) return;
    // Tells onClose to detach the clients without a close event, and keeps a repeated error from
    // being reported twice. The connection's own hold is left for onClose to give up.
    _transportFailed = true;
    std::string reason = ws ? ws->getFailureReason() : std::string();
    reason = "its WebSocket could not connect: " + (reason.empty() ? "no reason given" : reason);
    retain();
    std::vector<SIOClient*> clients;
    for (auto& entry : _clients) clients.push_back(entry.second);
    for (SIOClient* client : clients) client->retain();
    for (SIOClient* client : clients) client->getDelegate()->onError(client, reason);
    for (SIOClient* client : clients) client->release();
    release();
}

// ---------------------------------------------------------------- client

SIOClient::SIOClient(const std::string& host, int port, const std::string& path, SIOClientImpl* impl,
                     SocketIO::SIODelegate& delegate)
    : _host(host), _path(path), _socket(impl), _delegate(&delegate) {}

SIOClient::~SIOClient() = default;

void SIOClient::onOpen() {}

// Set by the server's connect packet for this namespace, not by the opening of the transport.
// Until then send and emit report an error to the delegate.
void SIOClient::onConnect() { _connected = true; }

void SIOClient::send(const std::string& s) {
    if (_connected && _socket) {
        _socket->sendMessage(_path, s);
    } else {
        _delegate->onError(this, "Client not yet connected");
    }
}

void SIOClient::emit(const std::string& eventname, const std::string& args) {
    if (_connected && _socket) {
        _socket->emitEvent(_path, eventname, args);
    } else {
        _delegate->onError(this, "Client not yet connected");
    }
}

// A non-null _socket means that the creator's reference has not been given up yet. A second call,
// even from the "disconnect" handler below, finds it null and returns, so that reference is
// released once.
void SIOClient::disconnect() {
    const bool wasConnected = _connected;
    _connected = false;
    SIOClientImpl* socket = _socket;
    if (!socket) return;  // already left: nothing more to give up
    // Keeps the client alive through leaveEndpoint, which erases it from the connection, and
    // through the event fired afterwards.
    retain();
    socket->leaveEndpoint(_path);
    // The client hears its own leaving, as it hears the server's.
    if (wasConnected) fireEvent("disconnect", "");
    release();
    release();  // the creator's reference
}

// Detaches without a close event: the delegate has already heard the failure through onError.
void SIOClient::connectionFailed() {
    _connected = false;
    if (_socket) {
        _socket = nullptr;
        release();  // the creator's reference
    }
}

void SIOClient::socketClosed() {
    _connected = false;
    _delegate->onClose(this);
    // Tested after the delegate's onClose, because that handler may call disconnect, which clears
    // _socket and releases the creator's reference itself.
    if (_socket) {
        _socket = nullptr;
        release();  // the creator's reference
    }
}

void SIOClient::fireEvent(const std::string& eventName, const std::string& data) {
    _delegate->fireEventToScript(this, eventName, data);
}

}  // namespace network
}  // namespace mosaic
