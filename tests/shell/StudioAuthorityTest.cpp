/*
 * Checks that a certificate authority named in the environment reaches all three network clients a
 * script can use. SetUp() starts the https and wss peers and lays out an update: a 1.0 manifest in
 * the shell's folder, and a 2.0 manifest with one file on the server. The test sets the variable,
 * launches the shell, and lets startTransfers() run one script that notes each outcome in the
 * global got. TearDown() lets go of the script's objects while the peers still run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "NetworkTestPeer.h"
#include "engine/network/NetworkTls.h"
#include "tests/shell/ShellTestSupport.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace studio_authority_test {

using network_test_support::LoopbackPeer;

// A studio's staging peers with a certificate of their own authority: an
// https file server and a wss echo server. The shell, launched with
// TESSARO_CA_FILE naming that authority, must reach both from a script
// through XMLHttpRequest, WebSocket and the asset manager. (Without the
// setting each of the three refuses such a peer: their own suites test that.)
class StudioAuthorityTest : public ShellStartupTest {
protected:
    void SetUp() override {
        ShellStartupTest::SetUp();
        if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        certs = network_test_support::testCertificates();
        ASSERT_FALSE(certs.empty());
        server = base + "server/";
        shellTestMkdirs(server);
        https = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs(server, certs));
        wss = std::make_unique<LoopbackPeer>(std::vector<std::string>{
            MOSAIC_PYTHON, test_python::kNoSite, network_test_support::peersDir() + "/ws_raw_peer.py",
            certs + "/server.pem", certs + "/server.key"});
        ASSERT_TRUE(https->ok());
        ASSERT_TRUE(wss->ok());
        // Cleared first, so that the path the test later reads from getExtraCaFile() can only have
        // come from launch().
        network::NetworkTls::setExtraCaFile("");

        // Version 1.0 installed, 2.0 with one file on the peer.
        writeFile("a.txt", "staged bytes", server);
        const std::string files = https->url("/files/", "https");
        // Builds a manifest whose URLs all point at the https peer; assets is the inside of the
        // JSON object, without its braces.
        auto manifest = [&](const std::string& version, const std::string& assets) {
            return "{\"version\":\"" + version + "\",\"remoteVersionUrl\":\"" + files +
                   "version.manifest\",\"remoteManifestUrl\":\"" + files + "project.manifest\",\"packageUrl\":\"" +
                   files + "\",\"assets\":{" + assets + "}}";
        };
        // The digest is taken from the same text that was written to a.txt, so the two literals
        // must change together.
        writeFile("project.manifest", manifest("2.0", "\"a.txt\":{\"md5\":\"" + md5("staged bytes") + "\"}"), server);
        writeFile("version.manifest", manifest("2.0", ""), server);
        writeFile("am/project.manifest", manifest("1.0", ""));
    }
    void TearDown() override {
        if (glReady()) {
            // A test may end before startTransfers() made these objects; asking through globalThis
            // gives undefined where a bare name would throw.
            eval("if (globalThis.listener) cc.Director.getInstance().getEventDispatcher().removeListener(listener);"
                 "if (globalThis.am) am.release(); if (globalThis.ws) ws.close(); 'done'");
            // The condition is never true, so the whole step budget is spent, which gives the
            // closing socket and the released manager turns to finish.
            stepUntil([] { return false; }, 10);
        }
        // The environment and the TLS setting belong to the process, not to the fixture, and would
        // otherwise carry over into later tests.
        unsetenv("TESSARO_CA_FILE");
        network::NetworkTls::setExtraCaFile("");
        https.reset();
        wss.reset();
        ShellStartupTest::TearDown();
    }
    // Lets md5sum do the work and keeps the 32 hex digits that start its line. printf %s adds no
    // newline, which would change the digest. The text is put between single quotes, so it must
    // contain none. Answers "" when the command gives no output.
    static std::string md5(const std::string& text) {
        FILE* p = popen(("printf %s '" + text + "' | md5sum").c_str(), "r");
        char line[128] = {0};
        std::string out;
        if (p && fgets(line, sizeof line, p)) out = std::string(line).substr(0, 32);
        if (p) pclose(p);
        return out;
    }

    // Starts the three transfers from the script; each records how it ended.
    void startTransfers() {
        // Error handlers record an outcome too, so a failed transfer ends the wait instead of
        // running it out. A socket error does not replace a message already received. The update
        // listener notes only the listed event codes and ignores the others. x, ws, am and
        // listener are globals, which is how TearDown() finds them.
        const std::string script =
            "var got = {};"
            "var x = new XMLHttpRequest();"
            "x.onload = function () { got.xhr = x.status + ' ' + x.responseText; };"
            "x.onerror = function () { got.xhr = 'error ' + x.status; };"
            "x.open('GET', '" + https->url("/hello", "https") + "'); x.send();"
            "var ws = new WebSocket('wss://127.0.0.1:" + std::to_string(wss->port()) + "/');"
            "ws.onopen = function () { ws.send('echo:secure'); };"
            "ws.onmessage = function (e) { got.ws = String(e.data); };"
            "ws.onerror = function () { if (!got.ws) got.ws = 'error'; };"
            "var am = new cc.AssetsManager('" + root + "am/project.manifest', '" + writable + "update'); am.retain();"
            "var listener = cc.EventListenerAssetsManager.create(am, function (e) {"
            "  var c = e.getEventCode(); if (c === 8 || c === 9 || c === 1 || c === 2 || c === 7) got.am = c; });"
            "cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);"
            "am.update(); 'started'";
        ASSERT_EQ(eval(script), "started");
        // The !! turns the last recorded value into a plain true or false for the comparison.
        ASSERT_TRUE(stepUntil([&] { return eval("!!(got.xhr && got.ws && got.am)") == "true"; }, 4000))
            << eval("JSON.stringify(got)");
    }

    std::string certs, server;
    std::unique_ptr<LoopbackPeer> https, wss;
};

TEST_F(StudioAuthorityTest, TheSettingReachesXhrWebSocketAndTheAssetManager) {
    // Has to come before launch(), which takes the setting over, as the next check shows.
    setenv("TESSARO_CA_FILE", (certs + "/ca.pem").c_str(), 1);
    ASSERT_TRUE(launch());
    EXPECT_EQ(network::NetworkTls::getExtraCaFile(), certs + "/ca.pem");
    startTransfers();
    // A fatal assertion inside startTransfers() leaves only that function, so the test has to stop
    // by itself.
    if (HasFatalFailure()) return;
    // The status and the body joined by a space. The socket sent "echo:secure" and expects the
    // part after the prefix back.
    EXPECT_EQ(eval("got.xhr"), "200 hello");
    EXPECT_EQ(eval("got.ws"), "secure");
    EXPECT_EQ(eval("got.am"), "8") << "the update finished";
    // The file is read from the storage folder given to the AssetsManager, which proves that the
    // bytes arrived and not only the event.
    std::ifstream updated(writable + "update/a.txt");
    std::stringstream text;
    text << updated.rdbuf();
    EXPECT_EQ(text.str(), "staged bytes");
}

}  // namespace studio_authority_test
}  // namespace mosaic
