/*
 * Drives the SocketIO script binding by evaluating script text against a node server on the
 * loopback, with events arriving over a real connection. Handlers append strings to the script's
 * global array `seen`; a test pumps until a condition over `seen` holds, then compares its
 * contents. Script variables outlive the eval that made them, so one step builds on the last and
 * some steps clear `seen` first. A script exception comes back from eval as text starting with
 * "throws: ", which is how refusals are checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "engine/network/SocketIO.h"
#include "engine/scripting/js-bindings/manual/network/jsb_socketio.h"

namespace socketio_script_test {

using network_test_support::LoopbackPeer;

class SocketIOScriptTest : public network_script_support::NetworkScriptTest {
protected:
    // The order matters: the peer is up before the base fixture starts, and `seen` can be created
    // only once the base has made eval usable. A skip or a failed assertion returns from here at
    // once, so the later steps do not run.
    void SetUp() override {
        const std::string npm = MOSAIC_NPM_DIR;
        const std::string missing = network_test_support::npmPeersMissing(npm);
        if (!missing.empty()) GTEST_SKIP() << missing;
        peer = std::make_unique<LoopbackPeer>(
            std::vector<std::string>{"node", network_test_support::peersDir() + "/sio_peer.js", npm});
        ASSERT_TRUE(peer->ok());
        NetworkScriptTest::SetUp();
        eval("var seen = [];");
    }
    void registerClasses() override { core->addRegisterCallback(mosaic::js_register_SocketIO); }
    std::string uri(const std::string& path = "") {
        return "http://127.0.0.1:" + std::to_string(peer->port()) + path;
    }
    std::unique_ptr<LoopbackPeer> peer;
};

TEST_F(SocketIOScriptTest, SessionWithEventsAndANamespace) {
    // The last emit runs before any frame is pumped, so the client cannot be connected yet. The
    // "error" function must already be registered, because it is called from inside that emit.
    eval("var s = SocketIO.connect('" + uri() + "');"
         "s.on('connect', function (d) { seen.push('connect:' + d); })"
         " .on('echo', function (d) { seen.push('echo:' + d + ':' + (this === s)); })"
         " .on('message', function (d) { seen.push('message:' + d); })"
         " .on('error', function (d) { seen.push('error:' + d); });"
         "s.emit('echo', 'early');");
    // Nothing was pumped since the emit, so this also shows that the error is delivered
    // synchronously.
    EXPECT_EQ(eval("seen.join()"), "error:Client not yet connected");
    ASSERT_TRUE(pumpUntilTrue("seen.indexOf('connect:null') >= 0")) << eval("seen.join()");
    // A text event's data reaches the function as JSON text. The string {"a":1} therefore comes
    // back quoted, with its inner quotes escaped, and not as an object.
    eval("seen = []; s.emit('echo', '{\"a\":1}');");
    ASSERT_TRUE(pumpUntilTrue("seen.length >= 2")) << eval("seen.join()");
    // The named event first, then the same data as a message.
    EXPECT_EQ(eval("seen.join('|')"), "echo:\"{\\\"a\\\":1}\":true|message:\"{\\\"a\\\":1}\"");
    // The number 7 is sent as its text and is heard as "7" with quotes. `seen` still holds the
    // earlier entries, so the wait looks for one entry and not for a length.
    eval("var r = SocketIO.connect('" + uri("/room") + "'); r.on('connect', function () { r.emit('echo', 7); })"
         ".on('echo', function (d) { seen.push('room:' + d); });");
    ASSERT_TRUE(pumpUntilTrue("seen.indexOf('room:\"7\"') >= 0")) << eval("seen.join()");
    EXPECT_EQ(eval("s.emit('x')"), "throws: JSB SocketIO.emit: Wrong number of arguments");
    // Disconnecting parts the script object from its native client. From then on every use tried
    // below throws: a method, reading the tag, even a second disconnect.
    eval("r.disconnect(); s.disconnect();");
    EXPECT_EQ(eval("s.emit('echo', 'late')"), "throws: Invalid Native Object");
    EXPECT_EQ(eval("s.tag"), "throws: Invalid Native Object");
    EXPECT_EQ(eval("r.disconnect()"), "throws: Invalid Native Object");
    // `s` and `r` are still global variables here, so the collection meets them in their unbound
    // state.
    endFrame();
    gc();
}

TEST_F(SocketIOScriptTest, ServerDisconnectReachesTheScriptAndUnbinds) {
    // The connect function records nothing, so the first entry in `seen` can come only from
    // "disconnect". The script never calls disconnect itself: losing the connection is enough to
    // unbind `s`.
    eval("var s = SocketIO.connect('" + uri() + "');"
         "s.on('connect', function () { s.emit('kill', ''); })"
         " .on('disconnect', function (d) { seen.push('disconnect:' + d); });");
    ASSERT_TRUE(pumpUntilTrue("seen.length > 0")) << eval("seen.join()");
    EXPECT_EQ(eval("seen.join()"), "disconnect:null");
    EXPECT_EQ(eval("s.send('x')"), "throws: Invalid Native Object");
}

TEST_F(SocketIOScriptTest, AnEventAskingForAnAnswerIsAnsweredWithWhatItsFunctionReturns) {
    struct Row {
        const char* body;
        const char* answered;
    };
    // The server's callback prints what it was given.
    const Row rows[] = {{"return 'yes:' + d;", R"(["yes:\"q\""])"},
                        {"return 7;", R"(["7"])"},
                        {"return { a: 1 };", "[]"},
                        {"seen.push('ran');", "[]"},
                        {"throw new Error('handler failed');", "[]"}};
    // The server sends back its callback's arguments as a JSON string, which arrives encoded once
    // more. One JSON.parse removes the outer layer and leaves text such as ["7"].
    eval("var s = SocketIO.connect('" + uri() +
         "'); s.on('answered', function (d) { seen.push(JSON.parse(d)); });");
    ASSERT_TRUE(pumpUntilTrue("true"));
    eval("s.on('connect', function () { seen.push('connect'); });");
    ASSERT_TRUE(pumpUntilTrue("seen.indexOf('connect') >= 0")) << eval("seen.join()");
    for (const Row& row : rows) {
        // Registering "question" again replaces the previous row's function, so each row is
        // answered by its own body alone.
        eval("seen = []; s.on('question', function (d) { " + std::string(row.body) +
             " }); s.emit('ask', 'q');");
        // The length alone would end the wait too early: the fourth row pushes "ran" before the
        // server's answer arrives. Only the answer starts with a bracket.
        ASSERT_TRUE(pumpUntilTrue("seen.length > 0 && seen[seen.length - 1][0] === '['"))
            << eval("seen.join()");
        EXPECT_EQ(eval("seen[seen.length - 1]"), row.answered) << row.body;
    }
    eval("s.disconnect();");
}

TEST_F(SocketIOScriptTest, BinaryEventsReachTheScriptWithArrayBuffers) {
    // Unlike text events, a binary event hands over its arguments separately and already parsed,
    // with ArrayBuffers in place. The helper prints "no" for anything else, so a wrong type shows
    // up in the comparison. The request "2,3" asks for two buffers of three bytes, where byte i of
    // buffer k is k + i: 0.1.2 and 1.2.3. The first buffer is sent again as the second argument.
    eval("var s = SocketIO.connect('" + uri("/room") +
         "');"
         "function bytes(b) { return b instanceof ArrayBuffer ? Array.from(new "
         "Uint8Array(b)).join('.') : 'no'; }"
         "function show(tag, set, first) {"
         "  seen.push(tag + ':' + set.label + ':' + set.list.map(bytes).join('|') + ':' + "
         "bytes(first)); }"
         "s.on('connect', function () { s.emit('blobs', '2,3'); })"
         " .on('blobs', function (set, first) { show('blobs', set, first); })"
         " .on('message', function (set, first) { show('message', set, first); });");
    ASSERT_TRUE(pumpUntilTrue("seen.length >= 2")) << eval("seen.join()");
    EXPECT_EQ(eval("seen.join(' ')"), "blobs:set:0.1.2|1.2.3:0.1.2 message:set:0.1.2|1.2.3:0.1.2");
    // Past the limits the script hears an error, not silence.
    mosaic::network::SIOClientImpl::setAttachmentLimitsForTesting(2, 0);
    eval(
        "seen = []; s.on('error', function (d) { seen.push('error:' + d); }); s.emit('blobs', "
        "'4,1');");
    // The result is kept and asserted after the limits are put back. An assertion here would
    // return early on failure and leave the narrowed limits to later tests.
    const bool refused = pumpUntilTrue("seen.length > 0");
    mosaic::network::SIOClientImpl::setAttachmentLimitsForTesting(0, 0);
    ASSERT_TRUE(refused);
    // "4,1" asks for four buffers, and the repeated first one makes five attachments.
    EXPECT_EQ(eval("seen.join()"),
              "error:binary event \"blobs\" refused: 5 attachments (at most 2)");
    eval("s.disconnect();");
}

TEST_F(SocketIOScriptTest, LeavingALobbyTellsTheServerAndFiresDisconnect) {
    // The lobby is left from inside its own connect function, so the client must survive being
    // disconnected while it is delivering an event. "left" is heard on the default namespace,
    // which stays connected.
    eval("var s = SocketIO.connect('" + uri() +
         "'); var lobby = null;"
         "s.on('connect', function () {"
         "  lobby = SocketIO.connect('" +
         uri("/lobby") +
         "');"
         "  lobby.on('connect', function () { seen.push('joined'); lobby.disconnect(); })"
         "   .on('disconnect', function (d) { seen.push('lobby-disconnect:' + d + ':' + (this === "
         "lobby)); });"
         "}).on('left', function (d) { seen.push('left:' + d); });");
    ASSERT_TRUE(pumpUntilTrue("seen.length >= 3")) << eval("seen.join()");
    // The lobby's "disconnect" fires locally during the call, so it comes before "left", which
    // needs a trip to the server and back.
    EXPECT_EQ(eval("seen.join(' ')"),
              "joined lobby-disconnect:null:true left:\"/lobby:client namespace disconnect\"");
    EXPECT_EQ(eval("lobby.emit('x', 'y')"), "throws: Invalid Native Object");
    eval("s.disconnect();");
}

// The wire carries text: what is not a string or a number is refused by
// name with what to send instead, and the log names no file of the build.
TEST_F(SocketIOScriptTest, ArgumentsThatAreNoTextAreRefusedByName) {
    struct Row {
        const char* call;
        const char* said;
    };
    // The JSON.stringify hint appears for data that is an object, an array or an ArrayBuffer.
    // Other refused data, and an object given as the event's name, get the message without it.
    const Row rows[] = {
        {"s.emit('x', {a: 1})",
         "SocketIO.emit: the event's data must be a string or a number, not an object (send an "
         "object as its JSON text: JSON.stringify)"},
        {"s.emit('x', new ArrayBuffer(4))",
         "SocketIO.emit: the event's data must be a string or a number, not an ArrayBuffer (send "
         "an object as its JSON text: JSON.stringify)"},
        {"s.emit('x', [1, 2])",
         "SocketIO.emit: the event's data must be a string or a number, not an array (send an "
         "object as its JSON text: JSON.stringify)"},
        {"s.emit('e', true)",
         "SocketIO.emit: the event's data must be a string or a number, not a boolean"},
        {"s.emit('x', undefined)",
         "SocketIO.emit: the event's data must be a string or a number, not undefined"},
        {"s.emit({}, 'y')",
         "SocketIO.emit: the event's name must be a string or a number, not an object"},
        {"s.emit('x', 'y', function () {})",
         "SocketIO.emit: takes an event's name and one string or number; an acknowledgement "
         "function is not taken"},
        {"s.send(null)", "SocketIO.send: the message must be a string or a number, not null"},
        {"s.on(true, function () {})",
         "SocketIO.on: the event's name must be a string or a number, not a boolean"},
        {"SocketIO.connect(function () {})",
         "SocketIO.connect: the address must be a string or a number, not a function"},
    };
    // No frame is pumped before the rows run, so `s` is not connected yet. Bad arguments must
    // throw even so, which means they are checked before the connection state is reported through
    // "error".
    eval("var s = SocketIO.connect('" + uri() + "');");
    for (const Row& row : rows) {
        ::testing::internal::CaptureStdout();
        const std::string got = eval(row.call);
        // The capture ends before the expectations, so their failure text is printed normally and
        // the next row can start a new capture.
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(got, "throws: " + std::string(row.said)) << row.call;
        EXPECT_EQ(log.find(".cpp"), std::string::npos) << log;
    }
    ASSERT_TRUE(pumpUntilTrue("true"));
    eval("s.disconnect();");
}

// A second connect to a namespace that is open ends the first client: it
// hears "disconnect" and sends nothing after; the new one works.
TEST_F(SocketIOScriptTest, ASecondConnectToAnOpenAddressEndsTheFirst) {
    eval("var first = SocketIO.connect('" + uri() +
         "');"
         "first.on('connect', function () { seen.push('first-connect'); })"
         " .on('disconnect', function (d) { seen.push('first-disconnect:' + d); });");
    ASSERT_TRUE(pumpUntilTrue("seen.indexOf('first-connect') >= 0")) << eval("seen.join()");
    eval(
        "var second = SocketIO.connect('" + uri() +
        "');"
        "second.on('connect', function () { seen.push('second-connect'); second.emit('echo', 2); })"
        " .on('echo', function (d) { seen.push('second-echo:' + d); });");
    ASSERT_TRUE(pumpUntilTrue("seen.indexOf('second-echo:\"2\"') >= 0")) << eval("seen.join()");
    // The first client hears its end before the second one connects. The number 2 comes back as
    // the quoted text "2".
    EXPECT_EQ(eval("seen.join(' ')"),
              "first-connect first-disconnect:null second-connect second-echo:\"2\"");
    EXPECT_EQ(eval("first === second"), "false");
    // The first sends nothing more: its calls are told so.
    eval(
        "first.on('error', function (d) { seen.push('first-error:' + d); }); first.emit('echo', "
        "1);");
    EXPECT_EQ(eval("seen[seen.length - 1]"), "first-error:Client not yet connected");
    eval("second.disconnect();");
}

TEST_F(SocketIOScriptTest, ClassRulesAndTag) {
    // The script catches the exception itself so that the error's type can be compared along with
    // its message.
    EXPECT_EQ(eval("try { new SocketIO(); } catch (e) { e.name + ': ' + e.message }"),
              "TypeError: SocketIO cannot be constructed with new");
    EXPECT_EQ(eval("SocketIO.connect()"), "throws: JSB SocketIO.connect: Wrong number of arguments");
    EXPECT_EQ(eval("SocketIO.connect(1, 2, 3)"), "throws: JSB SocketIO.connect: Wrong number of arguments");
    EXPECT_EQ(eval("SocketIO.close(1)"), "throws: JSB SocketIO.close: Wrong number of arguments");
    EXPECT_EQ(eval("String(SocketIO.close())"), "undefined");
    // The two functions add different amounts to tell the outcomes apart: 10 means the second
    // replaced the first, 11 would mean both ran, and 1 that the first was kept.
    eval("var s = SocketIO.connect('" + uri() + "'); var calls = 0;"
         "s.on('error', function () { calls += 1; }); s.on('error', function () { calls += 10; });");
    EXPECT_EQ(eval("s.tag"), "");
    EXPECT_EQ(eval("s.tag = 'lobby'; s.tag"), "lobby");
    // Sending before the connection is open triggers "error" once, within the call, so `calls` can
    // be read without pumping.
    eval("s.send('too early');");
    EXPECT_EQ(eval("calls"), "10");
    ASSERT_TRUE(pumpUntilTrue("true"));
    eval("s.disconnect();");
}

}  // namespace socketio_script_test
