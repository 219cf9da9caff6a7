#include "engine/network/SocketIOPacket.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <new>

namespace mosaic {
namespace network {

namespace {

// A cut that starts beyond the end is empty; a negative length is empty.
std::string cut(const std::string& text, size_t start, long long length) {
    if (start == std::string::npos || start >= text.size() || length <= 0) return "";
    return text.substr(start, static_cast<size_t>(length));
}

std::string cutFrom(const std::string& text, size_t start) {
    if (start == std::string::npos || start >= text.size()) return "";
    return text.substr(start);
}

long long position(size_t p) { return p == std::string::npos ? -1 : static_cast<long long>(p); }

int digitValue(char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0; }

}  // namespace

SocketIOPacket::SocketIOPacket()
    : _types{"disconnect", "connect", "heartbeat", "message", "json", "event", "ack", "error", "noop"} {}

SocketIOPacket::~SocketIOPacket() = default;

SocketIOPacketV10x::SocketIOPacketV10x()
    : _typesMessage{"connect", "disconnect", "event", "ack", "error", "binarevent", "binaryack"} {
    _separator = "";
    _endpointseparator = ",";
    _types = {"disconnected", "connected", "heartbeat", "pong", "message", "upgrade", "noop"};
}

SocketIOPacketV10x::~SocketIOPacketV10x() = default;

SocketIOPacket* SocketIOPacket::create(const std::string& type, Version version) {
    SocketIOPacket* packet = nullptr;
    if (version == Version::V09x) {
        packet = new (std::nothrow) SocketIOPacket();
    } else if (version == Version::V10x) {
        packet = new (std::nothrow) SocketIOPacketV10x();
    }
    if (packet) packet->setType(type);
    return packet;
}

int SocketIOPacket::typeNumber() {
    auto it = std::find(_types.begin(), _types.end(), _type);
    return it == _types.end() ? 0 : static_cast<int>(it - _types.begin());
}

int SocketIOPacketV10x::typeNumber() {
    auto message = std::find(_typesMessage.begin(), _typesMessage.end(), _type);
    if (message != _typesMessage.end()) return 40 + static_cast<int>(message - _typesMessage.begin());
    auto it = std::find(_types.begin(), _types.end(), _type);
    return static_cast<int>(it - _types.begin());
}

std::string SocketIOPacket::encodeData() {
    if (_type == "message") return _args.empty() ? "" : _args[0];
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("name");
    writer.String(_name.c_str(), static_cast<rapidjson::SizeType>(_name.size()));
    writer.Key("args");
    writer.StartArray();
    for (const std::string& arg : _args) writer.String(arg.c_str(), static_cast<rapidjson::SizeType>(arg.size()));
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string SocketIOPacketV10x::encodeData() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    writer.String(_name.c_str(), static_cast<rapidjson::SizeType>(_name.size()));
    for (const std::string& arg : _args) writer.String(arg.c_str(), static_cast<rapidjson::SizeType>(arg.size()));
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string SocketIOPacket::encode() {
    std::string text = std::to_string(typeNumber());
    text += _separator;
    text += _id;
    text += _separator;
    if (_endpoint != "/" && !_endpoint.empty() && _type != "ack" && _type != "heartbeat" && _type != "disconnect") {
        text += _endpoint + _endpointseparator;
    }
    text += _separator;
    if (!_args.empty()) text += encodeData();
    return text;
}

SocketIOPacket::Frame SocketIOPacket::decode(const std::string& raw, Version version) {
    Frame frame;
    // The message is read as a C string.
    const std::string text = raw.substr(0, raw.find('\0'));
    if (text.empty()) return frame;
    frame.control = digitValue(text[0]);
    frame.payload = text.substr(1);
    if (version == Version::V09x) {
        std::string payload = frame.payload;
        size_t colon = payload.find(':');
        if (colon != std::string::npos) payload.erase(0, colon + 1);
        colon = payload.find(':');
        if (colon != std::string::npos) payload.erase(0, colon + 1);
        colon = payload.find(':');
        if (colon != std::string::npos) {
            frame.endpoint = payload.substr(0, colon);
            frame.data = payload.substr(colon + 1);
        } else {
            frame.endpoint = payload;
            frame.data = payload;
        }
        if (frame.endpoint.empty()) frame.endpoint = "/";
        if (frame.control == 5) {
            const long long p = position(frame.data.find(':'));
            const long long q = position(frame.data.find(','));
            // A missing ',' counts as past the end.
            const long long qq = q < 0 ? static_cast<long long>(frame.data.size()) + 1 : q;
            if (p >= 0 && p < qq) {
                frame.eventName = cut(frame.data, static_cast<size_t>(p + 2), qq - p - 3);
                const long long start = qq + 9;
                const long long end = static_cast<long long>(frame.data.size()) - 2;
                frame.data = start < end ? frame.data.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)) : "";
            }
        }
        return frame;
    }
    if (frame.control != 4) return frame;
    const std::string& payload = frame.payload;
    if (payload.empty()) return frame;
    frame.messageType = digitValue(payload[0]);
    const size_t a = payload.find('/');
    const size_t b = payload.find('[');
    std::string endpoint;
    if (b != std::string::npos) {
        if (a != std::string::npos && a < b) endpoint = cut(payload, a, static_cast<long long>(b) - static_cast<long long>(a) - 1);
    } else if (a != std::string::npos) {
        endpoint = payload.substr(a);
    }
    frame.endpoint = endpoint.empty() ? "/" : endpoint;
    std::string data = payload.substr(1);
    if (frame.endpoint != "/") {
        data = cutFrom(data, frame.endpoint.size());
        if (!data.empty()) data.erase(0, 1);
    }
    if (frame.messageType == 2) {
        const long long q1 = position(data.find('"'));
        const long long q2 = q1 < 0 ? -1 : position(data.substr(static_cast<size_t>(q1) + 1).find('"'));
        if (q1 >= 0 && q2 >= 0) {
            frame.eventName = cut(data, static_cast<size_t>(q1 + 1), q2 - q1 + 1);
            const long long start = q2 + 4;
            const long long end = static_cast<long long>(data.size()) - 1;
            data = start < end ? data.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)) : "";
        } else {
            data.clear();
        }
    }
    frame.data = data;
    return frame;
}

SocketIOPacket::Handshake SocketIOPacket::parseHandshake(const std::string& body) {
    Handshake result;
    if (!body.empty() && body.back() == '}') {
        result.version = Version::V10x;
        std::string text = cutFrom(body, body.find('{'));
        const long long m = position(text.find(':'));
        const long long o = position(text.find(','));
        if (m >= 0 && o >= 0) result.sid = cut(text, static_cast<size_t>(m + 2), o - m - 3);
        for (int i = 0; i < 2; ++i) {
            const size_t comma = text.find(',');
            text = comma == std::string::npos ? std::string() : text.substr(comma + 1);
        }
        const size_t colon = text.find(':');
        if (colon != std::string::npos) result.heartbeat = std::atoi(text.c_str() + colon + 1) / 1000;
        return result;
    }
    result.version = Version::V09x;
    const size_t colon = body.find(':');
    if (colon == std::string::npos) return result;
    result.sid = body.substr(0, colon);
    result.heartbeat = std::atoi(body.c_str() + colon + 1);
    return result;
}

std::string SocketIOPacket::handshakeUrl(const std::string& hostAndPort) {
    return "http://" + hostAndPort + "/socket.io/1/?EIO=2&transport=polling&b64=true";
}

std::string SocketIOPacket::transportUrl(const std::string& hostAndPort, const Handshake& handshake) {
    if (handshake.version == Version::V10x) {
        return hostAndPort + "/socket.io/1/websocket/?EIO=2&transport=websocket&sid=" + handshake.sid;
    }
    return hostAndPort + "/socket.io/1/websocket/" + handshake.sid;
}

}  // namespace network
}  // namespace mosaic
