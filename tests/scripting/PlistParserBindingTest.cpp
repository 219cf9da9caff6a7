/*
 * Feeds property lists to cc.PlistParser from a script and compares the JSON text of what comes
 * back. A registration function builds the class through the generated binding and then adds two
 * hand-written natives, and the fixture hands that function to the core as a callback. A table of
 * small documents pins what parses and what fails, and a separate test pins the errors for bad
 * arguments. The last test has Python write 40 random lists and takes Python's own reading of them
 * as the expected answer.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/scripting/js-bindings/auto/PlistParserBindings.h"
#include "engine/scripting/js-bindings/manual/js_plist_parser.h"
#include "tests/scripting/BindingTestSupport.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace plist_parser_binding_test {

// The generated registration runs first because the lookups after it need cc.PlistParser in place.
// A lookup that fails ends the function quietly, which leaves the class without getInstance or
// parse, and the scripts below then fail when they call them.
void plistParserBindingRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    js_mosaic_SAXParser_register(ctx);
    // What the host's core registration adds to the class.
    JS::RootedObject cc(cx);
    // One rooted value serves all the lookups. Each object found is moved into a root of its own
    // before the next lookup overwrites v, otherwise nothing here would keep it rooted.
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, "cc", &v) || !v.isObject()) return;
    cc = &v.toObject();
    if (!JS_GetProperty(cx, cc, "PlistParser", &v) || !v.isObject()) return;
    JS::RootedObject ctor(cx, &v.toObject());
    // Defined on the constructor, so a script calls it without an instance, while parse goes on
    // the prototype. The flags stop scripts from replacing or deleting either one. The number
    // before the flags only sets the function's length property, so the natives must count their
    // arguments themselves.
    JS_DefineFunction(cx, ctor, "getInstance", js_PlistParser_getInstance, 0, JSPROP_READONLY | JSPROP_PERMANENT);
    if (!JS_GetProperty(cx, ctor, "prototype", &v) || !v.isObject()) return;
    JS::RootedObject proto(cx, &v.toObject());
    JS_DefineFunction(cx, proto, "parse", js_PlistParser_parse, 1, JSPROP_READONLY | JSPROP_PERMANENT);
}

class PlistParserBindingHost : public BindingHostTest {
protected:
    void registerMore() override { core->addRegisterCallback(plistParserBindingRegister); }

    // Parses `plist` (a script expression) and returns JSON.stringify of the
    // result, "undefined", or "throws: ...".
    std::string parsed(const std::string& plist) {
        // JSON.stringify(undefined) is itself undefined, so a failed parse is spelled out as a
        // word. It can't be confused with a plist string of that word, which would come back with
        // double quotes around it.
        return eval("var r = cc.PlistParser.getInstance().parse(" + plist +
                    "); r === undefined ? 'undefined' : JSON.stringify(r)");
    }
    // Builds a single-quoted script literal. Quotes and backslashes get a backslash in front, and
    // a line feed becomes the two characters \n because a raw one would end the literal with a
    // syntax error. Thus it's becomes 'it\'s'; tabs and UTF-8 bytes pass through unchanged.
    static std::string quoted(const std::string& text) {
        std::string out = "'";
        for (char c : text) {
            if (c == '\'' || c == '\\') out += '\\';
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            out += c;
        }
        return out + "'";
    }
};

// Leaves the plist element open; the table test appends the body and the closing tag.
const char* const kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

struct PlistCase {
    const char* body;    // between <plist> and </plist>
    const char* expect;  // JSON.stringify of the result, or "undefined"
};

// GoogleTest finds this by argument lookup and prints the body instead of the raw bytes of the
// struct.
void PrintTo(const PlistCase& c, std::ostream* os) { *os << c.body; }

class PlistParserCaseTest : public PlistParserBindingHost, public ::testing::WithParamInterface<PlistCase> {};

TEST_P(PlistParserCaseTest, Case) {
    // The check at the end searches the last error, so text left from earlier work must be gone
    // before the parse.
    core->clearLastError();
    const std::string text = std::string(kPlistHead) + GetParam().body + "\n</plist>\n";
    EXPECT_EQ(parsed(quoted(text)), GetParam().expect) << GetParam().body;
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    // Compared as a boolean, so the check works both ways: a failing document must record the
    // parse error, and one that parses must not. No exception is left pending in either case.
    const bool failed = std::string(GetParam().expect) == "undefined";
    EXPECT_EQ(core->getLastError().find("js_PlistParser_parse : parse error") != std::string::npos, failed)
        << core->getLastError();
}

// In the backslash case the body holds two backslashes. The quoting doubles them, the script
// literal reads them back as two, and JSON.stringify writes four. The truncated case never closes
// its dict, so the appended plist end tag does not match the open element.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistParserCaseTest,
    mosaic_params::Values(
        PlistCase{"<dict><key>a</key><integer>1</integer><key>b</key><array><string>x</string><true/></array></dict>",
                  "{\"a\":1,\"b\":[\"x\",true]}"},
        PlistCase{"<dict/>", "{}"},
        PlistCase{"<array/>", "[]"},
        PlistCase{"<dict><key>e</key><string></string></dict>", "{\"e\":\"\"}"},
        PlistCase{"<array><real>2.5</real><integer>-7</integer><false/></array>", "[2.5,-7,false]"},
        PlistCase{"<string>only</string>", "\"only\""},
        // A line feed arrives as a space; quotes, backslashes and tabs as they are.
        PlistCase{"<array><string>two\nlines</string></array>", "[\"two lines\"]"},
        PlistCase{"<array><string>q\"b\\\\t\tend</string></array>", "[\"q\\\"b\\\\\\\\t\\tend\"]"},
        PlistCase{"<dict><key>k\"ey</key><string>&lt;&amp;&gt;</string></dict>", "{\"k\\\"ey\":\"<&>\"}"},
        PlistCase{"<dict>\n\t<key>a</key>\n\t<array>\n\t\t<integer>1</integer>\n\t</array>\n</dict>", "{\"a\":[1]}"},
        // Dates, data and numbers JSON does not write make the whole parse fail.
        PlistCase{"<dict><key>when</key><date>2020-01-01T00:00:00Z</date></dict>", "undefined"},
        PlistCase{"<array><integer>1</integer><data>AAEC</data></array>", "undefined"},
        // Alone in an array a data element simply leaves nothing behind.
        PlistCase{"<array><data>AAEC</data></array>", "[]"},
        PlistCase{"<array><integer>0x1F</integer></array>", "undefined"},
        PlistCase{"<array><real>.5</real></array>", "undefined"},
        // Truncated XML delivers nothing.
        PlistCase{"<dict><key>a</key><integer>1</integer>", "undefined"}));

// Bad arguments throw, unlike bad documents, which give undefined.
TEST_F(PlistParserBindingHost, InstanceAndArgumentErrors) {
    EXPECT_EQ(eval("cc.PlistParser.getInstance() === cc.PlistParser.getInstance()"), "true");
    EXPECT_EQ(eval("[cc.PlistParser.prototype._className, cc.PlistParser.prototype.__is_ref].join()"), "SAXParser,false");
    EXPECT_EQ(eval("new cc.PlistParser()"), "throws: cc.PlistParser cannot be constructed with new");
    EXPECT_EQ(eval("cc.PlistParser.getInstance().init('UTF-8')"), "true");
    EXPECT_EQ(eval("cc.PlistParser.getInstance().parse()"),
              "throws: js_PlistParser_parse : wrong number of arguments: 0, was expecting 1");
    EXPECT_EQ(eval("cc.PlistParser.getInstance().parse('a', 'b')"),
              "throws: js_PlistParser_parse : wrong number of arguments: 2, was expecting 1");
    EXPECT_EQ(eval("cc.PlistParser.getInstance().parse({})"), "throws: Error processing arguments");
    // Any receiver: the work is the shared parser's.
    EXPECT_EQ(eval("JSON.stringify(cc.PlistParser.prototype.parse.call(null, '<plist><array/></plist>'))"), "[]");
}

// Random nested lists written by Python's plistlib, compared with what its
// own reader and json.dumps make of them.
TEST_F(PlistParserBindingHost, MatchesPythonPlistlibOnRandomLists) {
    // The process id keeps the output of test processes that share the same root apart.
    const std::string dir = root + "plists_" + std::to_string(getpid()) + "/";
    const std::string script = root + "make_plists.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python starts. The fixed seed makes the lists repeatable, and depth 4 ends the
    // nesting. The alphabet has no line feed, since the parser would turn it into a space and the
    // texts would differ.
    std::ofstream(script) << R"PY(
import json, plistlib, random, sys
out = sys.argv[1]
rng = random.Random(20261216)
alphabet = 'abcXYZ019 "\\\t<>&\u00e9\u20ac\U0001F600'
def text(allow_empty=True):
    n = rng.randint(0 if allow_empty else 1, 8)
    s = ''.join(rng.choice(alphabet) for _ in range(n))
    # Text of white space only is indentation to the XML reader.
    return s if s.strip() or not s else s + 'w'
def key():
    return rng.choice('kqz') + text()
def value(depth):
    kind = rng.randint(0, 5 if depth < 4 else 3)
    if kind == 0: return text()
    if kind == 1: return rng.randint(-10**9, 10**9)
    if kind == 2: return rng.choice([True, False])
    if kind == 3: return round(rng.uniform(-1000, 1000), 3)
    if kind == 4: return [value(depth + 1) for _ in range(rng.randint(0, 4))]
    return {key(): value(depth + 1) for _ in range(rng.randint(0, 4))}
import os
os.makedirs(out, exist_ok=True)
for i in range(40):
    root = {key(): value(1) for _ in range(rng.randint(1, 5))} if i % 3 else [value(1) for _ in range(rng.randint(0, 5))]
    data = plistlib.dumps(root)
    with open(os.path.join(out, 'case%d.plist' % i), 'wb') as f: f.write(data)
    with open(os.path.join(out, 'case%d.json' % i), 'w') as f: f.write(json.dumps(plistlib.loads(data)))
)PY";
    ASSERT_EQ(std::system((test_python::shell() + " '" + script + "' '" + dir + "'").c_str()), 0);
    // The count must match range(40) in the script.
    for (int i = 0; i < 40; ++i) {
        const std::string base = dir + "case" + std::to_string(i);
        std::ifstream plist(base + ".plist"), json(base + ".json");
        ASSERT_TRUE(plist && json) << base;
        std::stringstream p, j;
        p << plist.rdbuf();
        j << json.rdbuf();
        // Both sides through the script's own JSON writer, so number
        // spelling does not matter.
        const std::string expected = eval("JSON.stringify(JSON.parse(" + quoted(j.str()) + "))");
        // This compares text, so the order of keys counts too. The generated keys start with k, q
        // or z, so none is an integer index, which the script engine would list ahead of the
        // others.
        EXPECT_EQ(parsed(quoted(p.str())), expected) << base;
    }
}

}  // namespace plist_parser_binding_test
}  // namespace mosaic
