#pragma once

#include <string>
#include <vector>

namespace mosaic {
namespace network {

// One outgoing socket.io packet, of version 0.9 or 1.x (engine.io revision
// 2), and the reading rules of incoming frames and handshake replies.
class SocketIOPacket {
public:
    enum class Version : int { V09x = 0, V10x = 1 };

    SocketIOPacket();
    virtual ~SocketIOPacket();

    // Null for an unknown version.
    static SocketIOPacket* create(const std::string& type, Version version);

    void setType(const std::string& type) { _type = type; }
    const std::string& getType() const { return _type; }
    void setEndpoint(const std::string& endpoint) { _endpoint = endpoint; }
    const std::string& getEndpoint() const { return _endpoint; }
    void setEvent(const std::string& event) { _name = event; }
    const std::string& getEvent() const { return _name; }
    void appendArgument(const std::string& argument) { _args.push_back(argument); }

    std::string encode();
    virtual int typeNumber();
    virtual std::string encodeData();

    // A decoded incoming frame.
    struct Frame {
        int control = 0;
        int messageType = 0;  // 1.x: the socket.io type of a control-4 frame
        std::string payload;  // everything after the control digit
        std::string endpoint = "/";
        std::string eventName;
        std::string data;
        // 1.x: the id of an event the server wants acknowledged (-1: none),
        // and the binary attachments that follow a binary event or ack
        // (-1: the count is missing or unreadable).
        long long ackId = -1;
        long long attachments = 0;
    };
    static Frame decode(const std::string& text, Version version);

    // 1.x texts the client writes without a packet object: leaving one
    // namespace, and the answer to an event that asked for one (its
    // arguments as JSON strings).
    static std::string leaveNamespaceText(const std::string& endpoint);
    static std::string ackText(const std::string& endpoint, long long id,
                               const std::vector<std::string>& args);

    struct Handshake {
        Version version = Version::V09x;
        std::string sid;
        // How often the server wants to hear the client (1.x: pingInterval;
        // 0.9: its heartbeat timeout), ms; 0 for none (0.9's empty one).
        long long heartbeatMs = 0;
        // 1.x: how long the server may be heard saying nothing before the
        // link counts as cut (its pingInterval + pingTimeout, ms); 0 in 0.9.
        long long silenceMs = 0;
        // Why the reply is no handshake a link can keep (no session, a
        // heartbeat that is no positive number of ms within a day); empty
        // when it is one.
        std::string refused;
    };
    static Handshake parseHandshake(const std::string& body);

    static std::string handshakeUrl(const std::string& hostAndPort);
    static std::string transportUrl(const std::string& hostAndPort, const Handshake& handshake);

protected:
    std::string _separator = ":";
    std::string _endpointseparator;
    std::vector<std::string> _types;
    std::string _id;
    std::string _name;
    std::vector<std::string> _args;
    std::string _endpoint;
    std::string _type;
};

class SocketIOPacketV10x : public SocketIOPacket {
public:
    SocketIOPacketV10x();
    ~SocketIOPacketV10x() override;
    int typeNumber() override;
    std::string encodeData() override;

private:
    std::vector<std::string> _typesMessage;
};

}  // namespace network
}  // namespace mosaic
