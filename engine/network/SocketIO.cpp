#include "engine/network/SocketIO.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/HttpClient.h"

namespace mosaic {
namespace network {

namespace {
constexpr const char* kHeartbeatKey = "heartbeat";
constexpr unsigned int kRepeatForever = 0xFFFFFFFE;
SocketIO* g_socketIO = nullptr;

Scheduler* directorScheduler() {
    Director* director = Director::peekInstance();
    return director ? director->getScheduler() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- registry

SocketIO* SocketIO::getInstance() {
    if (!g_socketIO) g_socketIO = new (std::nothrow) SocketIO();
    return g_socketIO;
}

SIOClientImpl* SocketIO::getSocket(const std::string& uri) { return _sockets.at(uri); }

void SocketIO::addSocket(const std::string& uri, SIOClientImpl* socket) { _sockets.insert(uri, socket); }

void SocketIO::removeSocket(const std::string& uri) { _sockets.erase(uri); }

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
    SIOClientImpl* socket = getSocket(key);
    if (socket && socket->getClient(path)) {
        // The same namespace again: the old client goes, a new connection comes.
        socket->getClient(path)->disconnect();
        socket = nullptr;
    }
    if (socket) {
        auto* client = new (std::nothrow) SIOClient(host, port, path, socket, delegate);
        if (!client) return nullptr;
        socket->addClient(path, client);
        socket->joinEndpoint(path);
        return client;
    }
    socket = SIOClientImpl::create(host, port);
    if (!socket) return nullptr;
    auto* client = new (std::nothrow) SIOClient(host, port, path, socket, delegate);
    if (!client) return nullptr;
    socket->addClient(path, client);
    socket->handshake();
    return client;
}

// ---------------------------------------------------------------- connection

SIOClientImpl* SIOClientImpl::create(const std::string& host, int port) {
    return new (std::nothrow) SIOClientImpl(host, port);
}

SIOClientImpl::SIOClientImpl(const std::string& host, int port)
    : _host(host), _uri(host + ":" + std::to_string(port)) {}

SIOClientImpl::~SIOClientImpl() {
    // Only reached after the transport closed: both holds are gone then.
    if (Scheduler* scheduler = directorScheduler()) scheduler->unscheduleAllForTarget(this);
    for (auto& entry : _clients) entry.second->_socket = nullptr;
    delete _ws;
}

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

void SIOClientImpl::handshakeResponse(HttpClient*, HttpResponse* response) {
    if (!response->isSucceeded()) {
        retain();
        const std::string error = response->getErrorBuffer();
        std::vector<SIOClient*> clients;
        for (auto& entry : _clients) clients.push_back(entry.second);
        for (SIOClient* client : clients) client->retain();
        for (SIOClient* client : clients) client->getDelegate()->onError(client, error);
        // No transport will ever open or close: the connection ends here.
        for (SIOClient* client : clients) client->connectionFailed();
        _clients.clear();
        for (SIOClient* client : clients) client->release();
        release();
        release();  // the connection's own hold
        return;
    }
    const std::vector<char>& body = *response->getResponseData();
    const SocketIOPacket::Handshake handshake = SocketIOPacket::parseHandshake(std::string(body.begin(), body.end()));
    _version = handshake.version;
    _sid = handshake.sid;
    _heartbeat = handshake.heartbeat;
    openSocket();
}

void SIOClientImpl::openSocket() {
    SocketIOPacket::Handshake handshake;
    handshake.version = _version;
    handshake.sid = _sid;
    delete _ws;
    _ws = new (std::nothrow) WebSocket();
    if (!_ws) return;
    _ws->init(*this, SocketIOPacket::transportUrl(_uri, handshake), nullptr);
}

void SIOClientImpl::onOpen(WebSocket*) {
    _connected = true;
    SocketIO::getInstance()->addSocket(_uri, this);
    _registered = true;
    if (_version == SocketIOPacket::Version::V10x) _ws->send("5");
    if (Scheduler* scheduler = directorScheduler()) {
        scheduler->schedule([this](float dt) { sendHeartbeat(dt); }, this, static_cast<float>(_heartbeat) * 0.9f,
                            kRepeatForever, 0.0f, false, kHeartbeatKey);
    }
    std::vector<std::string> paths = _clients.keys();
    for (const std::string& path : paths) {
        if (path != "/") joinEndpoint(path);
    }
}

void SIOClientImpl::unregisterConnection() {
    if (Scheduler* scheduler = directorScheduler()) scheduler->unschedule(kHeartbeatKey, this);
    _connected = false;
    if (_registered) {
        _registered = false;
        // A newer connection may stand under the key by now.
        if (SocketIO::getInstance()->getSocket(_uri) == this) SocketIO::getInstance()->removeSocket(_uri);
    }
}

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

void SIOClientImpl::sendHeartbeat(float) {
    std::unique_ptr<SocketIOPacket> packet(SocketIOPacket::create("heartbeat", _version));
    sendPacket(packet.get());
}

void SIOClientImpl::sendPacket(SocketIOPacket* packet) {
    if (!packet) return;
    const std::string text = packet->encode();
    if (_connected && _ws) _ws->send(text.substr(0, text.find('\0')));
}

void SIOClientImpl::joinEndpoint(const std::string& endpoint) {
    std::unique_ptr<SocketIOPacket> packet(SocketIOPacket::create("connect", _version));
    if (!packet) return;
    packet->setEndpoint(endpoint);
    sendPacket(packet.get());
}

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
    packet->setEndpoint(endpoint == "/" ? "" : endpoint);
    packet->setEvent(eventname);
    packet->appendArgument(args);
    sendPacket(packet.get());
}

void SIOClientImpl::addClient(const std::string& endpoint, SIOClient* client) {
    if (SIOClient* old = _clients.at(endpoint)) {
        if (old != client) old->_socket = nullptr;
    }
    _clients.insert(endpoint, client);
}

SIOClient* SIOClientImpl::getClient(const std::string& endpoint) { return _clients.at(endpoint); }

void SIOClientImpl::leaveEndpoint(const std::string& endpoint) {
    retain();
    if (SIOClient* client = _clients.at(endpoint)) {
        client->_socket = nullptr;
        _clients.erase(endpoint);
    }
    if (_clients.size() > 0 && endpoint != "/") {
        if (_ws) _ws->send("0::" + endpoint);
    } else if (_connected) {
        disconnect();
    }
    release();
}

void SIOClientImpl::onMessage(WebSocket*, const WebSocket::Message& message) {
    const std::string text(message.bytes, static_cast<size_t>(message.len));
    const SocketIOPacket::Frame frame = SocketIOPacket::decode(text, _version);
    retain();  // a handler may disconnect and release this connection
    SIOClient* client = getClient(frame.endpoint);
    if (client) client->retain();
    if (_version == SocketIOPacket::Version::V09x) {
        switch (frame.control) {
            case 0:
                leaveEndpoint(frame.endpoint);
                if (client) client->fireEvent("disconnect", frame.data);
                break;
            case 1:
                if (client) {
                    client->onConnect();
                    client->fireEvent("connect", frame.data);
                }
                break;
            case 3:
            case 4:
                if (client) {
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
                if (_ws) _ws->send("3" + frame.payload);
                break;
            case 3:
                if (frame.payload == "probe" && _ws) _ws->send("5");
                break;
            case 4:
                switch (frame.messageType) {
                    case 0:
                        if (client) {
                            client->onConnect();
                            client->fireEvent("connect", frame.data);
                        }
                        break;
                    case 1:
                        leaveEndpoint(frame.endpoint);
                        if (client) client->fireEvent("disconnect", frame.data);
                        break;
                    case 2:
                        if (client) {
                            client->fireEvent(frame.eventName, frame.data);
                            client->getDelegate()->onMessage(client, frame.data);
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
    release();
}

void SIOClientImpl::onClose(WebSocket*) {
    retain();
    // A transport that closed without a disconnect leaves the registry too,
    // so a later connect starts a fresh connection.
    unregisterConnection();
    std::vector<SIOClient*> clients;
    for (auto& entry : _clients) clients.push_back(entry.second);
    for (SIOClient* client : clients) client->retain();
    for (SIOClient* client : clients) client->socketClosed();
    for (SIOClient* client : clients) client->release();
    release();
    release();  // the connection's own hold
}

void SIOClientImpl::onError(WebSocket*, const WebSocket::ErrorKind&) {}

// ---------------------------------------------------------------- client

SIOClient::SIOClient(const std::string& host, int port, const std::string& path, SIOClientImpl* impl,
                     SocketIO::SIODelegate& delegate)
    : _host(host), _path(path), _socket(impl), _delegate(&delegate) {}

SIOClient::~SIOClient() = default;

void SIOClient::onOpen() {}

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

void SIOClient::disconnect() {
    _connected = false;
    SIOClientImpl* socket = _socket;
    if (!socket) return;  // already left: nothing more to give up
    retain();
    socket->leaveEndpoint(_path);
    release();
    release();  // the creator's reference
}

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
