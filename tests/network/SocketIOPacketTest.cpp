/*
 * Checks SocketIOPacket against literal wire texts in both protocol versions: what it writes, what
 * it reads back, and how it opens a session. Each parameterized suite pairs a case struct with one
 * test body, so a new frame or reply is a new row in a table and needs no new code. The encode
 * suite builds a packet through setters, while the decode, header and handshake suites pass a text
 * to a static function and compare the fields of the returned struct. Plain tests cover the
 * unknown version, the leave and ack texts and the URLs. The cases share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/network/SocketIOPacket.h"

namespace socketio_packet_test {

using mosaic::network::SocketIOPacket;
using Version = SocketIOPacket::Version;

// One packet to build and the exact text it must encode to. An empty endpoint or event stands for
// none, and args are plain texts in the order they are appended.
struct EncodeCase {
    const char* name;
    Version version;
    const char* type;
    const char* endpoint;
    const char* event;
    std::vector<std::string> args;
    std::string expected;
};

class SocketIOEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(SocketIOEncodeTest, EncodesPackets) {
    const EncodeCase& c = GetParam();
    // The unique_ptr takes ownership of the raw pointer create returns, so the packet is freed
    // even when the assertion below leaves the test early.
    std::unique_ptr<SocketIOPacket> packet(SocketIOPacket::create(c.type, c.version));
    // ASSERT rather than EXPECT: the setters below would otherwise run on a null packet.
    ASSERT_NE(packet, nullptr);
    packet->setEndpoint(c.endpoint);
    packet->setEvent(c.event);
    for (const auto& a : c.args) packet->appendArgument(a);
    EXPECT_EQ(packet->encode(), c.expected);
}

// In the 1.x row 42/room,["chat","hi"] the 4 is a message, the 2 an event, the namespace ends at
// its comma, and the event name is the first array element. 0.9 puts type, id and endpoint between
// colons and names the event in an object. Heartbeats drop the endpoint even when one is set, and
// "/" is written like no endpoint. An argument that is itself JSON goes out as a quoted string, so
// {"a":1} arrives as text, not as an object.
INSTANTIATE_TEST_SUITE_P(
    Packets, SocketIOEncodeTest,
    mosaic_params::Values(
        EncodeCase{"v09_event", Version::V09x, "event", "", "chat", {"hi"}, R"(5:::{"name":"chat","args":["hi"]})"},
        EncodeCase{"v09_event_room", Version::V09x, "event", "/room", "chat", {"hi"},
                   R"(5::/room:{"name":"chat","args":["hi"]})"},
        EncodeCase{"v10_event", Version::V10x, "event", "", "chat", {"hi"}, R"(42["chat","hi"])"},
        EncodeCase{"v10_event_room", Version::V10x, "event", "/room", "chat", {"hi"}, R"(42/room,["chat","hi"])"},
        EncodeCase{"v09_join", Version::V09x, "connect", "/room", "", {}, "1::/room:"},
        EncodeCase{"v10_join", Version::V10x, "connect", "/room", "", {}, "40/room,"},
        EncodeCase{"v09_heartbeat", Version::V09x, "heartbeat", "/room", "", {}, "2:::"},
        EncodeCase{"v10_heartbeat", Version::V10x, "heartbeat", "/room", "", {}, "2"},
        EncodeCase{"v09_message", Version::V09x, "message", "", "", {"d"}, "3:::d"},
        EncodeCase{"v09_message_room", Version::V09x, "message", "/r", "", {"d"}, "3::/r:d"},
        EncodeCase{"quote_escaped", Version::V10x, "event", "", "n", {"say \"x\"\\\n"}, R"(42["n","say \"x\"\\\n"])"},
        EncodeCase{"json_becomes_string", Version::V10x, "event", "", "n", {"{\"a\":1}"}, R"(42["n","{\"a\":1}"])"},
        EncodeCase{"default_endpoint", Version::V10x, "event", "/", "n", {"d"}, R"(42["n","d"])"}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

TEST(SocketIOPacketTest, UnknownVersionMakesNothing) {
    // 7 is cast in to get a version that is neither of the two used here; create answers with
    // null, so callers have to check its result.
    EXPECT_EQ(SocketIOPacket::create("event", static_cast<Version>(7)), nullptr);
}

// A received frame and the fields decode must find in it. control is the leading digit, and
// messageType is the second digit of a 1.x message; it stays 0 for 0.9 frames, for a bare ping and
// for frames that cannot be read.
struct DecodeCase {
    const char* name;
    Version version;
    // A std::string, unlike the other texts, so that a row can give a length and carry a zero
    // byte: "40/a\0junk" with length 9 reaches decode whole, and its namespace still ends at the
    // zero.
    std::string frame;
    int control;
    int messageType;
    const char* endpoint;
    const char* event;
    const char* data;
};

class SocketIODecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(SocketIODecodeTest, DecodesFrames) {
    const DecodeCase& c = GetParam();
    const SocketIOPacket::Frame f = SocketIOPacket::decode(c.frame, c.version);
    EXPECT_EQ(f.control, c.control);
    EXPECT_EQ(f.messageType, c.messageType);
    EXPECT_EQ(f.endpoint, c.endpoint);
    EXPECT_EQ(f.eventName, c.event);
    EXPECT_EQ(f.data, c.data);
}

// Input cut short must give empty fields, not a failure: an empty frame or one that starts with a
// letter gives control 0, and 42[1,2] keeps 4 and 2 but has no event name. A missing namespace
// reads as "/", and one without a closing comma, as in 42/r, runs to the end of the frame. data is
// the raw JSON after the event name, so "hi" keeps its quotes.
INSTANTIATE_TEST_SUITE_P(
    Frames, SocketIODecodeTest,
    mosaic_params::Values(
        DecodeCase{"v09_join", Version::V09x, "1::/room", 1, 0, "/room", "", "/room"},
        DecodeCase{"v09_message", Version::V09x, "3:::hello", 3, 0, "/", "", "hello"},
        DecodeCase{"v09_event", Version::V09x, R"(5:::{"name":"chat","args":["hi"]})", 5, 0, "/", "chat", R"("hi")"},
        DecodeCase{"v10_event_room", Version::V10x, R"(42/room,["chat","hi"])", 4, 2, "/room", "chat", R"("hi")"},
        DecodeCase{"v10_event", Version::V10x, R"(42["chat",{"a":1}])", 4, 2, "/", "chat", R"({"a":1})"},
        DecodeCase{"v10_connect_room", Version::V10x, "40/room", 4, 0, "/room", "", ""},
        DecodeCase{"v10_connect", Version::V10x, "40", 4, 0, "/", "", ""},
        DecodeCase{"v10_ping", Version::V10x, "2probe", 2, 0, "/", "", ""},
        DecodeCase{"empty", Version::V10x, "", 0, 0, "/", "", ""},
        DecodeCase{"non_digit", Version::V10x, "x42", 0, 0, "/", "", ""},
        DecodeCase{"v10_event_no_quotes", Version::V10x, "42[1,2]", 4, 2, "/", "", ""},
        DecodeCase{"v10_event_one_quote", Version::V10x, "42[\"x", 4, 2, "/", "", ""},
        DecodeCase{"v10_short_room", Version::V10x, "42/r", 4, 2, "/r", "", ""},
        DecodeCase{"v09_event_no_comma", Version::V09x, "5:::{\"name\":\"x\"}", 5, 0, "/", "x\"}", ""},
        DecodeCase{"v09_colons_only", Version::V09x, "5:::", 5, 0, "/", "", ""},
        DecodeCase{"embedded_zero", Version::V10x, std::string("40/a\0junk", 9), 4, 0, "/a", "", ""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// The parts of a 1.x packet a socket.io 1.x server writes beside the data:
// the ack id, a binary event's attachment count and the namespace.
struct HeaderCase {
    const char* name;
    std::string frame;
    int messageType;
    // -1 when the packet has no id or one with too many digits; 0 is therefore not the mark for
    // "no ack wanted".
    long long ackId;
    // 0 for packets that are not binary, -1 for a binary one whose count is absent or too long.
    long long attachments;
    const char* endpoint;
    const char* event;
    const char* data;
};

class SocketIOHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SocketIOHeaderTest, ReadsIdsCountsAndNamespaces) {
    const HeaderCase& c = GetParam();
    const SocketIOPacket::Frame f = SocketIOPacket::decode(c.frame, Version::V10x);
    EXPECT_EQ(f.control, 4);
    EXPECT_EQ(f.messageType, c.messageType);
    EXPECT_EQ(f.ackId, c.ackId);
    EXPECT_EQ(f.attachments, c.attachments);
    EXPECT_EQ(f.endpoint, c.endpoint);
    EXPECT_EQ(f.eventName, c.event);
    EXPECT_EQ(f.data, c.data);
}

// 452-/lobby,9["b",...] reads from left to right: message 4, binary event 5, two attachments up to
// the dash, namespace up to the comma, ack id 9, then the array. The overlong numbers have 19
// digits and would still fit a signed 64-bit integer, so the limit is tighter than overflow. A bad
// id loses just the id and the event is still read, while a bad count leaves event and data empty.
// The event name comes back unescaped, whereas data stays as written, down to the space in "1 ".
INSTANTIATE_TEST_SUITE_P(
    Packets, SocketIOHeaderTest,
    mosaic_params::Values(
        HeaderCase{"ack", R"(421["question","hi"])", 2, 1, 0, "/", "question", R"("hi")"},
        HeaderCase{"ack_room", R"(42/lobby,17["q",{"a":1}])", 2, 17, 0, "/lobby", "q",
                   R"({"a":1})"},
        HeaderCase{"binary", R"(451-["b",{"_placeholder":true,"num":0}])", 5, -1, 1, "/", "b",
                   R"({"_placeholder":true,"num":0})"},
        HeaderCase{"binary_room_ack", R"(452-/lobby,9["b",{"_placeholder":true,"num":0},2])", 5, 9,
                   2, "/lobby", "b", R"({"_placeholder":true,"num":0},2)"},
        HeaderCase{"binary_no_count", R"(45["b"])", 5, -1, -1, "/", "b", ""},
        HeaderCase{"binary_count_too_long", R"(451234567890123456789-["b"])", 5, -1, -1, "/", "",
                   ""},
        HeaderCase{"id_too_long", R"(421234567890123456789["n"])", 2, -1, 0, "/", "n", ""},
        HeaderCase{"disconnect_room", "41/lobby", 1, -1, 0, "/lobby", "", ""},
        HeaderCase{"disconnect_room_comma", "41/lobby,", 1, -1, 0, "/lobby", "", ""},
        HeaderCase{"escaped_name", R"(42["say \"hi\"","x"])", 2, -1, 0, "/", "say \"hi\"",
                   R"("x")"},
        HeaderCase{"spaced_array", R"(42[ "n" , 1 ])", 2, -1, 0, "/", "n", "1 "},
        HeaderCase{"unterminated", R"(42["n)", 2, -1, 0, "/", "", ""}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

// An ack is 43, the namespace with its comma, the id and the arguments as an array: id 12 in the
// default namespace gives 4312[...]. Both "/" and "" count as the default and write no namespace,
// and an ack without arguments still carries [].
TEST(SocketIOPacketTest, LeaveAndAckTexts) {
    EXPECT_EQ(SocketIOPacket::leaveNamespaceText("/lobby"), "41/lobby,");
    EXPECT_EQ(SocketIOPacket::leaveNamespaceText("/"), "41");
    EXPECT_EQ(SocketIOPacket::ackText("/lobby", 7, {"ok"}), R"(43/lobby,7["ok"])");
    EXPECT_EQ(SocketIOPacket::ackText("/", 3, {}), "433[]");
    EXPECT_EQ(SocketIOPacket::ackText("", 12, {"a\"b"}), R"(4312["a\"b"])");
}

struct HandshakeCase {
    const char* name;
    std::string body;
    Version version;
    const char* sid;
    // Milliseconds for both versions: the 0.9 reply counts in seconds, so its 60 becomes 60000.
    long long heartbeatMs;
    long long silenceMs;  // pingInterval + pingTimeout
    const char* refused;  // a part of the reason, or "" when kept
};

class SocketIOHandshakeTest : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(SocketIOHandshakeTest, ReadsSessionAndHeartbeat) {
    const HandshakeCase& c = GetParam();
    const SocketIOPacket::Handshake h = SocketIOPacket::parseHandshake(c.body);
    EXPECT_EQ(h.version, c.version);
    // A non-empty text marks a refused reply. The reason is matched by a part of it, so its
    // wording can change around the named member and value.
    if (*c.refused) {
        EXPECT_NE(h.refused.find(c.refused), std::string::npos) << h.refused;
        // The version is checked for refused replies too, but the session columns of those rows
        // are just fillers and are not compared.
        return;
    }
    EXPECT_EQ(h.refused, "");
    EXPECT_EQ(h.sid, c.sid);
    EXPECT_EQ(h.heartbeatMs, c.heartbeatMs);
    EXPECT_EQ(h.silenceMs, c.silenceMs);
}

// A 1.x open packet with the given pingInterval and pingTimeout texts.
std::string openPacket(const std::string& interval, const std::string& timeout = "5000") {
    // The values are pasted in as text, not numbers, so rows can send what no integer parameter
    // could hold, such as 1e400, 100.5 or a quoted string.
    return R"(0{"sid":"s","upgrades":["websocket","polling"],"pingInterval":)" + interval +
           R"(,"pingTimeout":)" + timeout + "}";
}

// The interval and the timeout are each limited to a day, not their sum: 86400000 for both is kept
// and gives 172800000, while 86400001 is refused. 100.5 becomes 101, and with a timeout of 1 the
// silence is 102. In 0.9 an empty heartbeat field is kept as 0, yet a written 0 is refused, and
// silenceMs stays 0 because the second number does not feed it. 9007199254740993 is one past 2^53,
// which a double cannot hold exactly, so that row names the member without its digits.
INSTANTIATE_TEST_SUITE_P(
    Replies, SocketIOHandshakeTest,
    mosaic_params::Values(
        HandshakeCase{"v10",
                      R"(97:0{"sid":"abc","upgrades":["websocket"],)"
                      R"("pingInterval":25000,"pingTimeout":60000})",
                      Version::V10x, "abc", 25000, 85000, ""},
        // Milliseconds as they are: under a second is no zero, and two
        // upgrades' comma does not move the interval.
        HandshakeCase{"v10_half_a_second", openPacket("500"), Version::V10x, "s", 500, 5500, ""},
        HandshakeCase{"v10_fraction", openPacket("100.5", "1"), Version::V10x, "s", 101, 102, ""},
        HandshakeCase{"v10_a_day", openPacket("86400000", "86400000"), Version::V10x, "s", 86400000,
                      172800000, ""},
        // The members read by name, in any order.
        HandshakeCase{"v10_timeout_first",
                      R"(0{"sid":"abc","upgrades":[],"pingTimeout":5000,"pingInterval":5000})",
                      Version::V10x, "abc", 5000, 10000, ""},
        // No heartbeat a link can keep: refused by name.
        HandshakeCase{"v10_zero", openPacket("0"), Version::V10x, "", 0, 0, "pingInterval 0"},
        HandshakeCase{"v10_negative", openPacket("-5000"), Version::V10x, "", 0, 0,
                      "pingInterval -5000"},
        HandshakeCase{"v10_past_a_day", openPacket("86400001"), Version::V10x, "", 0, 0,
                      "pingInterval 86400001"},
        HandshakeCase{"v10_uint32", openPacket("4294967295"), Version::V10x, "", 0, 0,
                      "pingInterval 4294967295"},
        HandshakeCase{"v10_past_2_53", openPacket("9007199254740993"), Version::V10x, "", 0, 0,
                      "pingInterval"},
        HandshakeCase{"v10_too_big", openPacket("1e400"), Version::V10x, "", 0, 0, "JSON"},
        HandshakeCase{"v10_text", openPacket("\"x\""), Version::V10x, "", 0, 0,
                      "pingInterval \"x\""},
        HandshakeCase{"v10_bad_timeout", openPacket("5000", "0"), Version::V10x, "", 0, 0,
                      "pingTimeout 0"},
        HandshakeCase{"v10_no_timeout", R"(0{"sid":"s","upgrades":[],"pingInterval":5000})",
                      Version::V10x, "", 0, 0, "no pingTimeout"},
        HandshakeCase{"no_interval", R"(0{"sid":"s","upgrades":[]})", Version::V10x, "", 0, 0,
                      "no pingInterval"},
        HandshakeCase{"no_sid", R"(0{"pingInterval":5000,"pingTimeout":5000})", Version::V10x, "",
                      0, 0, "session"},
        HandshakeCase{"brace_only", "}", Version::V10x, "", 0, 0, "JSON"},
        HandshakeCase{"v09", "abc:60:60:websocket,xhr-polling", Version::V09x, "abc", 60000, 0, ""},
        HandshakeCase{"v09_other", "abc:15:25:websocket", Version::V09x, "abc", 15000, 0, ""},
        HandshakeCase{"v09_no_heartbeat", "abc::25:websocket", Version::V09x, "abc", 0, 0, ""},
        HandshakeCase{"v09_zero", "abc:0:25:websocket", Version::V09x, "", 0, 0, "heartbeat"},
        HandshakeCase{"v09_text", "abc:x:25:websocket", Version::V09x, "", 0, 0, "heartbeat"},
        HandshakeCase{"v09_no_colon", "garbage", Version::V09x, "", 0, 0, "session"},
        HandshakeCase{"empty", "", Version::V09x, "", 0, 0, "session"}),
    [](const ::testing::TestParamInfo<HandshakeCase>& info) { return info.param.name; });

TEST(SocketIOPacketTest, HandshakeAndTransportUrls) {
    EXPECT_EQ(SocketIOPacket::handshakeUrl("h:3000"), "http://h:3000/socket.io/1/?EIO=2&transport=polling&b64=true");
    SocketIOPacket::Handshake h;
    h.sid = "s1";
    h.version = Version::V10x;
    EXPECT_EQ(SocketIOPacket::transportUrl("h:3000", h), "h:3000/socket.io/1/websocket/?EIO=2&transport=websocket&sid=s1");
    h.version = Version::V09x;
    EXPECT_EQ(SocketIOPacket::transportUrl("h:3000", h), "h:3000/socket.io/1/websocket/s1");
}

}  // namespace socketio_packet_test
