#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/network/SocketIOPacket.h"
#include "engine/network/WebSocket.h"

namespace mosaic {
namespace network {

class HttpClient;
class HttpResponse;
class SIOClient;
class SIOClientImpl;

// The registry of socket.io connections, one per host and port.
class SocketIO {
public:
    static SocketIO* getInstance();

    // A named event from a 1.x server: the JSON text of its arguments
    // (without the enclosing brackets) and, for a binary event, the bytes of
    // its attachments, in the order of the placeholders' "num".
    struct Event {
        std::string name;
        std::string data;
        bool binary = false;
        std::vector<std::string> attachments;
        // The server waits for an answer.
        bool wantsAck = false;
    };

    // Receives one client's events, on the main thread.
    class SIODelegate {
    public:
        virtual ~SIODelegate() = default;
        virtual void onConnect(SIOClient* client) {}
        virtual void onMessage(SIOClient* client, const std::string& data) {}
        virtual void onClose(SIOClient* client) = 0;
        virtual void onError(SIOClient* client, const std::string& data) = 0;
        virtual void fireEventToScript(SIOClient* client, const std::string& eventName, const std::string& data) {}
        // A 1.x named event. Returns whether a handler took it; for an event
        // that wants an answer, the handler's answer goes in `ackArgs` (each
        // sent as a JSON string). By default the event is fired by name with
        // its text.
        virtual bool onEvent(SIOClient* client, const Event& event,
                             std::vector<std::string>* ackArgs) {
            fireEventToScript(client, event.name, event.data);
            return true;
        }
    };

    // A client for the namespace of the uri ("http://host:port/namespace"),
    // not yet connected; its creator holds one reference.
    SIOClient* connect(const std::string& uri, SIODelegate& delegate);

    SIOClientImpl* getSocket(const std::string& uri);
    void addSocket(const std::string& uri, SIOClientImpl* socket);
    void removeSocket(const std::string& uri);

private:
    SocketIO() = default;
    virtual ~SocketIO() = default;

    Map<std::string, SIOClientImpl*> _sockets;
};

// One connection: the handshake, its WebSocket transport, the heartbeat and
// the endpoints on it.
class SIOClientImpl : public Ref, public WebSocket::Delegate {
public:
    static SIOClientImpl* create(const std::string& host, int port);

    void handshake();
    void handshakeResponse(HttpClient* sender, HttpResponse* response);
    // Every client hears `error` with the reason, the log one line; the
    // connection ends.
    void failConnection(const std::string& error);
    void openSocket();
    void joinEndpoint(const std::string& endpoint);
    void leaveEndpoint(const std::string& endpoint);
    void disconnect();
    void sendHeartbeat(float dt);
    void sendPacket(SocketIOPacket* packet);
    void sendMessage(const std::string& endpoint, const std::string& message);
    void emitEvent(const std::string& endpoint, const std::string& eventname, const std::string& args);

    void addClient(const std::string& endpoint, SIOClient* client);
    SIOClient* getClient(const std::string& endpoint);
    // Whether the server has said the default namespace is connected.
    bool defaultJoined() const { return _defaultJoined; }

    // Narrows the bounds of a binary event's attachments (count, bytes);
    // zeros restore ContentLimits'.
    static void setAttachmentLimitsForTesting(size_t count, size_t bytes);
    // The least an upgrade is given (kLeastSocketIOUpgradeMilliseconds);
    // 0 restores it.
    static void setLeastUpgradeForTesting(size_t milliseconds);
    // Watches this connection for a shorter silence than its server's.
    void setSilenceLimitForTesting(long long ms) { _silenceMs = ms; }

    void onOpen(WebSocket* ws) override;
    void onMessage(WebSocket* ws, const WebSocket::Message& data) override;
    void onClose(WebSocket* ws) override;
    void onError(WebSocket* ws, const WebSocket::ErrorKind& error) override;

    bool isConnected() const { return _connected; }
    SocketIOPacket::Version getVersion() const { return _version; }
    long long getHeartbeatMs() const { return _heartbeatMs; }
    // How long the server may say nothing before the link counts as cut
    // (0: not watched).
    long long getSilenceLimitMs() const { return _silenceMs; }
    const std::string& getUri() const { return _uri; }

private:
    SIOClientImpl(const std::string& host, int port);
    ~SIOClientImpl() override;
    void unregisterConnection();
    // `tellServer`: false when the server itself ended the namespace.
    void leaveEndpoint(const std::string& endpoint, bool tellServer);
    // A namespace the server ended: left, and the client's creator's
    // reference given up (`client` is held by the caller).
    void serverEndedEndpoint(SIOClient* client, const std::string& endpoint, bool tellServer);
    // Each frame: a server that said nothing for its pingInterval +
    // pingTimeout (a network cut, a stopped server) is taken for gone.
    void watchSilence();
    void endSilentLink();
    void onBinaryMessage(const char* bytes, size_t len);
    void onTextMessage(const std::string& text);
    void deliverEvent(const SocketIOPacket::Frame& frame, std::vector<std::string> attachments);
    // A binary event that cannot be made whole is said in a line and to
    // its client's "error"; its attachments still to come are skipped.
    void refuseBinaryEvent(const std::string& why);

    // A binary event waiting for its attachments.
    struct PendingBinary {
        SocketIOPacket::Frame frame;
        std::vector<std::string> attachments;
        size_t bytes = 0;
    };
    std::unique_ptr<PendingBinary> _pendingBinary;
    // Binary messages that belong to a refused event, until the next text.
    bool _skippingAttachments = false;

    long long _heartbeatMs = 0;
    long long _silenceMs = 0;
    std::chrono::steady_clock::time_point _lastHeard;
    // The deadline is decided once what arrived before it has been read.
    bool _silenceCheckPosted = false;
    // The transport failed before it opened: the clients heard `error`.
    bool _transportFailed = false;
    std::string _host;
    std::string _sid;
    std::string _uri;
    bool _connected = false;
    bool _registered = false;
    // The server connects the default namespace by itself as the transport
    // opens; a client of it added before that connect arrives must not ask
    // for it again, or it hears connect twice.
    bool _defaultJoined = false;
    SocketIOPacket::Version _version = SocketIOPacket::Version::V10x;
    WebSocket* _ws = nullptr;
    Map<std::string, SIOClient*> _clients;
};

// One namespace (endpoint) of a connection.
class SIOClient : public Ref {
public:
    SIOClient(const std::string& host, int port, const std::string& path, SIOClientImpl* impl,
              SocketIO::SIODelegate& delegate);
    ~SIOClient() override;

    void send(const std::string& s);
    void emit(const std::string& eventname, const std::string& args);
    void disconnect();

    void setTag(const char* tag) { _tag = tag ? tag : ""; }
    const char* getTag() const { return _tag.c_str(); }
    SocketIO::SIODelegate* getDelegate() const { return _delegate; }
    const std::string& getPath() const { return _path; }
    bool isConnected() const { return _connected; }

    void fireEvent(const std::string& eventName, const std::string& data);

private:
    friend class SIOClientImpl;
    void onOpen();
    void onConnect();
    void socketClosed();
    // The connection never opened: the client lets go of it (and of its
    // creator's reference) without a close event.
    void connectionFailed();

    std::string _host;
    std::string _path;
    std::string _tag;
    bool _connected = false;
    SIOClientImpl* _socket;  // not retained
    SocketIO::SIODelegate* _delegate;
};

}  // namespace network
}  // namespace mosaic
