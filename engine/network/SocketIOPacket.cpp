/*
 * Writes outgoing socket.io packets as text and reads incoming text back, for the 0.9 and 1.x
 * protocols. The base class holds the 0.9 form; the derived one swaps the type tables and
 * separators and overrides the number and the data, while encode, shared by both, joins the
 * pieces. decode and parseHandshake are static and keep nothing between calls. The version that
 * parseHandshake finds in the server's reply selects the form of transportUrl, and create and
 * decode take the same enum.
 */
#include "engine/network/SocketIOPacket.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/foundation/ContentBudget.h"

namespace mosaic {
namespace network {

namespace {

// A cut that starts beyond the end is empty; a negative length is empty.
std::string cut(const std::string& text, size_t start, long long length) {
    // substr throws when the start lies beyond the end, and decode computes starts and lengths
    // from text a peer sent, so both are checked first.
    if (start == std::string::npos || start >= text.size() || length <= 0) return "";
    return text.substr(start, static_cast<size_t>(length));
}

std::string cutFrom(const std::string& text, size_t start) {
    if (start == std::string::npos || start >= text.size()) return "";
    return text.substr(start);
}

// Signed, so that a missing character is -1 and the differences decode takes can go below zero
// instead of wrapping round.
long long position(size_t p) { return p == std::string::npos ? -1 : static_cast<long long>(p); }

// The cast matters: isdigit is undefined for the negative values a plain char can hold.
int digitValue(char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0; }

// Ids and attachment counts past this many digits are no number a peer
// means (and would not fit in 64 bits).
constexpr size_t kMaxNumberDigits = 18;

// A `from` at or beyond the end gives 0, so callers need not check it first.
size_t leadingDigits(const std::string& text, size_t from) {
    size_t n = 0;
    while (from + n < text.size() && std::isdigit(static_cast<unsigned char>(text[from + n]))) ++n;
    return n;
}

void skipSpace(const std::string& text, size_t* i) {
    while (*i < text.size() && std::isspace(static_cast<unsigned char>(text[*i]))) ++*i;
}

// An event's JSON array: its first element, a string, is the name; the
// text of the other elements (without the brackets) is the data. False when
// the array does not start with a string.
bool splitEventArray(const std::string& json, std::string* name, std::string* args) {
    size_t i = 0;
    skipSpace(json, &i);
    if (i >= json.size() || json[i] != '[') return false;
    ++i;
    skipSpace(json, &i);
    if (i >= json.size() || json[i] != '"') return false;
    const size_t open = i;
    bool escaped = false;
    // The character after a backslash is stepped over, so an escaped quote does not end the name.
    // A backslash at the very end leaves i one past the size, which is why the test below is >=
    // and not ==.
    for (++i; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\') {
            escaped = true;
            ++i;
        }
    }
    if (i >= json.size()) return false;
    const size_t close = i;
    // Only a name with escapes needs the JSON parser. The slice it gets includes both quotes, so
    // it is a complete JSON string by itself.
    if (escaped) {
        rapidjson::Document text;
        text.Parse(json.data() + open, close - open + 1);
        if (text.HasParseError() || !text.IsString()) return false;
        *name = std::string(text.GetString(), text.GetStringLength());
    } else {
        *name = json.substr(open + 1, close - open - 1);
    }
    size_t start = close + 1;
    skipSpace(json, &start);
    if (start < json.size() && json[start] == ',') ++start;
    skipSpace(json, &start);
    // The last ']' closes the array, so brackets nested in the arguments stay. ["news",{"a":1},2]
    // gives the name news and the text {"a":1},2 as it was written; ["news"] gives an empty text,
    // as start and end are both 7.
    const size_t end = json.find_last_of(']');
    *args =
        end == std::string::npos || end < start ? std::string() : json.substr(start, end - start);
    return true;
}

// A heartbeat's time as the handshake states it: a positive, finite number
// of milliseconds no longer than a day; -1 (and why) otherwise.
long long heartbeatMs(const rapidjson::Value& object, const char* name, std::string* why) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd()) {
        *why = std::string("it states no ") + name;
        return -1;
    }
    const rapidjson::Value& value = member->value;
    // The type is asked first because GetDouble may only be called on a number.
    const double ms = value.IsNumber() ? value.GetDouble() : 0;
    if (!value.IsNumber() || !std::isfinite(ms) || ms <= 0 ||
        ms > static_cast<double>(ContentLimits::kMostSocketIOHeartbeatMilliseconds)) {
        // The value may be of another JSON type, so it is written back as JSON for the reason,
        // which quotes at most 40 bytes of it.
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        value.Accept(writer);
        *why = std::string("its ") + name + " " + std::string(text.GetString()).substr(0, 40) +
               " is no heartbeat (a number of ms above 0, at most " +
               std::to_string(ContentLimits::kMostSocketIOHeartbeatMilliseconds) + ")";
        return -1;
    }
    // Rounded up, so that 0.5 becomes 1 and not 0, which in a Handshake stands for no heartbeat.
    return static_cast<long long>(std::ceil(ms));
}

}  // namespace

// A type's place in this list is its number on the wire: "heartbeat" is 2, "event" is 5. The order
// must not change.
SocketIOPacket::SocketIOPacket()
    : _types{"disconnect", "connect", "heartbeat", "message", "json", "event", "ack", "error", "noop"} {}

SocketIOPacket::~SocketIOPacket() = default;

// The base constructor has already filled in the 0.9 values; the body replaces them. With an empty
// separator the three that encode writes vanish, and the endpoint is closed by a comma instead.
// Both lists are ordered by wire number.
SocketIOPacketV10x::SocketIOPacketV10x()
    : _typesMessage{"connect", "disconnect", "event", "ack", "error", "binarevent", "binaryack"} {
    _separator = "";
    _endpointseparator = ",";
    _types = {"disconnected", "connected", "heartbeat", "pong", "message", "upgrade", "noop"};
}

SocketIOPacketV10x::~SocketIOPacketV10x() = default;

// The caller owns the packet. Null also comes back when memory runs out, as the allocation does
// not throw.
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

// Socket.io types travel inside the engine.io type 4, so their place is added to 40: "connect" is
// 40, "event" is 42. Names not found there are looked up among the engine.io types, where
// "heartbeat" is 2.
int SocketIOPacketV10x::typeNumber() {
    auto message = std::find(_typesMessage.begin(), _typesMessage.end(), _type);
    if (message != _typesMessage.end()) return 40 + static_cast<int>(message - _typesMessage.begin());
    auto it = std::find(_types.begin(), _types.end(), _type);
    return static_cast<int>(it - _types.begin());
}

// A 0.9 message is its first argument, sent as it is. Other types become an object such as
// {"name":"chat","args":["hi"]}, with each argument written as a JSON string.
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

// The name is the array's first element and the arguments follow as strings: ["chat","hi"].
// splitEventArray reads the same layout.
std::string SocketIOPacketV10x::encodeData() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    writer.String(_name.c_str(), static_cast<rapidjson::SizeType>(_name.size()));
    for (const std::string& arg : _args) writer.String(arg.c_str(), static_cast<rapidjson::SizeType>(arg.size()));
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// With an empty _id, an event "chat" with the argument "hi" for /room becomes
// 5::/room:{"name":"chat","args":["hi"]} in 0.9 and 42/room,["chat","hi"] in 1.x.
std::string SocketIOPacket::encode() {
    std::string text = std::to_string(typeNumber());
    text += _separator;
    text += _id;
    text += _separator;
    // The default namespace is never named.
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
    // An empty text gives the defaults: control 0, endpoint "/", no ack id.
    if (text.empty()) return frame;
    frame.control = digitValue(text[0]);
    frame.payload = text.substr(1);
    if (version == Version::V09x) {
        // Two fields are dropped and the third colon ends the endpoint: 5:1:/room:{...} leaves
        // /room and {...}. Later colons belong to the data and are not touched.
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
            // Without a third colon the rest serves as both: 1::/room gives /room as endpoint and
            // as data.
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
                // The fixed offsets expect compact JSON with "name" first and "args" next. In
                // {"name":"chat","args":["hi"]} p is 7 and qq is 14: the name is 4 characters from
                // 9, and the data runs from 23, past ,"args":[ up to 27, before the closing ]},
                // which leaves "hi" with its quotes.
                frame.eventName = cut(frame.data, static_cast<size_t>(p + 2), qq - p - 3);
                const long long start = qq + 9;
                const long long end = static_cast<long long>(frame.data.size()) - 2;
                frame.data = start < end ? frame.data.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)) : "";
            }
        }
        return frame;
    }
    // Only control 4 carries a socket.io packet; for the others the caller has the control digit
    // and the raw payload.
    if (frame.control != 4) return frame;
    const std::string& payload = frame.payload;
    if (payload.empty()) return frame;
    // A socket.io packet: its type digit, for a binary one the count of
    // attachments and '-', the namespace up to ',', an ack id, then JSON.
    frame.messageType = digitValue(payload[0]);
    // For 451-/room,12["pic",{"num":0}] the steps below read type 5, one attachment, the endpoint
    // /room, the ack id 12, the name pic and the data {"num":0}.
    size_t i = 1;
    if (frame.messageType == 5 || frame.messageType == 6) {
        const size_t digits = leadingDigits(payload, i);
        // On a bad count i stays where it is, so 5["pic"] still yields its name beside the -1.
        if (digits == 0 || digits > kMaxNumberDigits || i + digits >= payload.size() ||
            payload[i + digits] != '-') {
            frame.attachments = -1;
        } else {
            frame.attachments = std::atoll(payload.c_str() + i);
            i += digits + 1;
        }
    }
    if (i < payload.size() && payload[i] == '/') {
        const size_t comma = payload.find(',', i);
        frame.endpoint =
            payload.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
        // Without a comma the namespace is the whole rest, as in 40/room, and no id or data
        // follows.
        i = comma == std::string::npos ? payload.size() : comma + 1;
    }
    const size_t idDigits = leadingDigits(payload, i);
    // An id too long to be a number asks for nothing this client can answer.
    if (idDigits > 0 && idDigits <= kMaxNumberDigits) frame.ackId = std::atoll(payload.c_str() + i);
    // The digits are skipped even when they are too many for an id, so that the data still begins
    // at the JSON.
    i += idDigits;
    frame.data = cutFrom(payload, i);
    // Events alone are split; for the other types data keeps its JSON text whole.
    if (frame.messageType == 2 || frame.messageType == 5) {
        std::string name;
        std::string args;
        if (splitEventArray(frame.data, &name, &args)) {
            frame.eventName = name;
            frame.data = args;
        } else {
            // An event without a readable name ends with both name and data empty; payload still
            // has the raw text.
            frame.data.clear();
        }
    }
    return frame;
}

// encode leaves the endpoint out of a "disconnect", so the text that ends a single namespace is
// built here: 41/room, for /room and plain 41 for the default one.
std::string SocketIOPacket::leaveNamespaceText(const std::string& endpoint) {
    return "41" + (endpoint.empty() || endpoint == "/" ? std::string() : endpoint + ",");
}

// The id stands directly before the array: 43/room,12["ok"], or 4312[] for the default namespace
// and no arguments.
std::string SocketIOPacket::ackText(const std::string& endpoint, long long id,
                                    const std::vector<std::string>& args) {
    std::string text = "43";
    if (!endpoint.empty() && endpoint != "/") text += endpoint + ",";
    text += std::to_string(id);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& arg : args)
        writer.String(arg.c_str(), static_cast<rapidjson::SizeType>(arg.size()));
    writer.EndArray();
    return text + std::string(buffer.GetString(), buffer.GetSize());
}

// The last character decides the version: a 1.x reply ends with its JSON object's brace. Callers
// must look at `refused` before the other fields, since version and sid may be set in a refused
// result too.
SocketIOPacket::Handshake SocketIOPacket::parseHandshake(const std::string& body) {
    Handshake result;
    if (!body.empty() && body.back() == '}') {
        // engine.io's open packet, after its length and type: a JSON object.
        result.version = Version::V10x;
        const size_t brace = body.find('{');
        rapidjson::Document open;
        // The parser stops at the end of the first object, so text after it is not taken for an
        // error.
        if (brace != std::string::npos)
            open.Parse<rapidjson::kParseStopWhenDoneFlag>(body.data() + brace, body.size() - brace);
        if (brace == std::string::npos || open.HasParseError() || !open.IsObject()) {
            result.refused = "its open packet is no JSON object";
            return result;
        }
        const auto sid = open.FindMember("sid");
        if (sid == open.MemberEnd() || !sid->value.IsString() ||
            sid->value.GetStringLength() == 0) {
            result.refused = "it states no session (sid)";
            return result;
        }
        result.sid.assign(sid->value.GetString(), sid->value.GetStringLength());
        // Both times are required and stored only once both are valid. An interval of 25000 and a
        // timeout of 60000 give a silence limit of 85000.
        const long long interval = heartbeatMs(open, "pingInterval", &result.refused);
        if (interval < 0) return result;
        const long long timeout = heartbeatMs(open, "pingTimeout", &result.refused);
        if (timeout < 0) return result;
        result.heartbeatMs = interval;
        result.silenceMs = interval + timeout;
        return result;
    }
    // 0.9: "sid:heartbeat timeout:close timeout:transports", in seconds; an
    // empty heartbeat timeout asks for none.
    result.version = Version::V09x;
    const size_t colon = body.find(':');
    if (colon == std::string::npos || colon == 0) {
        result.refused = "it states no session";
        return result;
    }
    result.sid = body.substr(0, colon);
    // A missing second colon gives npos, which min turns into the end of the body, so abc:60 is
    // read like abc:60:60:websocket.
    const size_t end = std::min(body.find(':', colon + 1), body.size());
    const std::string seconds = body.substr(colon + 1, end - colon - 1);
    if (seconds.empty()) return result;
    char* after = nullptr;
    const double value = std::strtod(seconds.c_str(), &after);
    // strtod stops at what it cannot read, so 60s is refused by the first test; it also accepts
    // inf and nan, which the second one catches.
    if (*after != '\0' || !std::isfinite(value) || value <= 0 ||
        value * 1000 > static_cast<double>(ContentLimits::kMostSocketIOHeartbeatMilliseconds)) {
        result.refused = "its heartbeat timeout " + seconds.substr(0, 40) +
                         " is no heartbeat (a number of seconds above 0, at most a day)";
        return result;
    }
    // Rounded up as in 1.x: 60 gives 60000, and 0.0004 gives 1 rather than the 0 that means none.
    result.heartbeatMs = static_cast<long long>(std::ceil(value * 1000));
    return result;
}

// The request is the same for both versions; parseHandshake learns from the reply which one
// answered.
std::string SocketIOPacket::handshakeUrl(const std::string& hostAndPort) {
    return "http://" + hostAndPort + "/socket.io/1/?EIO=2&transport=polling&b64=true";
}

// The session goes into the query in 1.x and is the last part of the path in 0.9. The result
// carries no scheme, unlike handshakeUrl's.
std::string SocketIOPacket::transportUrl(const std::string& hostAndPort, const Handshake& handshake) {
    if (handshake.version == Version::V10x) {
        return hostAndPort + "/socket.io/1/websocket/?EIO=2&transport=websocket&sid=" + handshake.sid;
    }
    return hostAndPort + "/socket.io/1/websocket/" + handshake.sid;
}

}  // namespace network
}  // namespace mosaic
