/*
 * Checks what the script console's functions print, by evaluating script code and capturing
 * standard output meanwhile. The `printed` helper does both and is shared by the table of
 * single-line cases and the tests for errors, long containers and long texts. The sizes used for
 * long input are worked out from the console's own constants, so the tests follow when those
 * change. The last test evaluates code directly, because it looks at the names a game may redefine
 * and not at output.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scripting/js-bindings/manual/ScriptConsole.h"
#include "tests/scripting/CoreBindingTestSupport.h"

namespace mosaic {
namespace script_console_test {

class ScriptConsole : public CoreBindingHostTest {
protected:
    // What the code printed (the engine log's lines, each ending in "\n").
    std::string printed(const std::string& code) {
        ::testing::internal::CaptureStdout();
        const std::string result = eval(code);
        const std::string out = ::testing::internal::GetCapturedStdout();
        // The printing calls return nothing, so any other result means that the code failed. This
        // is checked after the capture has ended, which keeps GoogleTest's own failure message out
        // of the text returned.
        EXPECT_EQ(result, "undefined") << code << " printed " << out;
        return out;
    }
};

struct ConsoleCase {
    // Written as a call to `f`; the test puts the name of a real function in its place.
    const char* code;
    // Without the newline that ends the line, so the empty text of the `f()` row stands for an
    // empty line.
    const char* expected;
};
void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.code; }

class ScriptConsoleCases : public ScriptConsole, public ::testing::WithParamInterface<ConsoleCase> {};

// Every printing function takes any number of values onto one line.
TEST_P(ScriptConsoleCases, PrintsOneLine) {
    for (const char* fn : {"console.log", "console.info", "console.warn", "console.error", "cc.log", "log"}) {
        std::string code = GetParam().code;
        // Everything before the first parenthesis is replaced: "f('score', 10)" becomes
        // "console.log('score', 10)". Later parentheses in the code are left as they are.
        code = std::string(fn) + code.substr(code.find('('));
        EXPECT_EQ(printed(code + ";"), std::string(GetParam().expected) + "\n") << code;
    }
}

// Strings are bare as arguments but quoted inside a container. [Circular] marks an object met
// again inside itself, while one that is merely shared is printed in full both times. Getters are
// named and not run, or the one that throws would fail its row. Of seven nested arrays six are
// opened and the innermost is shown as [Array].
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptConsoleCases,
    mosaic_params::Values(
        ConsoleCase{"f('score', 10)", "score 10"},
        ConsoleCase{"f({x: 1})", "{\"x\": 1}"},
        ConsoleCase{"f([1, 2])", "[1, 2]"},
        ConsoleCase{"f('a', 'b c', 'd')", "a b c d"},
        ConsoleCase{"f(['s', 'q\"t', 1.5, -0, NaN, true, null, undefined])",
                    "[\"s\", \"q\\\"t\", 1.5, -0, NaN, true, null, undefined]"},
        ConsoleCase{"f({a: {b: {c: []}}, 'two words': 2})", "{\"a\": {\"b\": {\"c\": []}}, \"two words\": 2}"},
        ConsoleCase{"f((function () { var o = {n: 1}; o.me = o; o.list = [o]; return o; })())",
                    "{\"n\": 1, \"me\": [Circular], \"list\": [[Circular]]}"},
        ConsoleCase{"f((function () { var shared = {s: 1}; return [shared, shared]; })())",
                    "[{\"s\": 1}, {\"s\": 1}]"},
        ConsoleCase{"f({get g() { throw new Error('no'); }, set s(v) {}})", "{\"g\": [Getter], \"s\": [Setter]}"},
        ConsoleCase{"f(function named() {}, Symbol('s'), 10n)", "[Function: named] Symbol(\"s\") 10n"},
        ConsoleCase{"f(new Date(0), /a+/g, new Number(3))", "1970-01-01T00:00:00.000Z /a+/g [Number: 3]"},
        ConsoleCase{"f({e: new RangeError('too far')})", "{\"e\": [RangeError: too far]}"},
        ConsoleCase{"f([[[[[[[1]]]]]]])", "[[[[[[[Array]]]]]]]"},
        ConsoleCase{"f(new cc.Node())", "Node {}"},
        ConsoleCase{"f()", ""}));

TEST_F(ScriptConsole, ErrorsGiveMessageAndStack) {
    const std::string out = printed("function thrower() { return new TypeError('bad thing'); }\n"
                                    "console.error('failed:', thrower());");
    // rfind with position 0 can match at the start alone, so nothing may be printed before the
    // message.
    EXPECT_EQ(out.rfind("failed: TypeError: bad thing\n", 0), 0u) << out;
    EXPECT_NE(out.find("thrower@"), std::string::npos) << "the stack follows: " << out;
}

// Long arrays and objects show their first items and count the rest.
TEST_F(ScriptConsole, LongContainersCountWhatIsNotShown) {
    const unsigned n = kScriptConsoleItems + 3;
    std::string expected = "[";
    // Each item shown is followed by a comma, the last one too, because the count of the remaining
    // three comes after it.
    for (unsigned i = 0; i < kScriptConsoleItems; ++i) expected += std::to_string(i) + ", ";
    expected += "... 3 more items]\n";
    EXPECT_EQ(printed("console.log(Array.from({length: " + std::to_string(n) + "}, function (_, i) { return i; }));"),
              expected);
}

// A text longer than the engine log's line goes out whole, in pieces.
TEST_F(ScriptConsole, LongTextIsSplitNotCut) {
    const size_t n = kScriptConsoleChunk * 2 + 10;
    const std::string out = printed("console.log('x'.repeat(" + std::to_string(n) + ") + 'END');");
    std::string joined;
    // Each piece ends in a newline that the text did not have, so these are taken out before
    // comparing.
    for (char c : out)
        if (c != '\n') joined += c;
    EXPECT_EQ(joined, std::string(n, 'x') + "END");
    // The text is two chunks and 13 characters long (10 and "END"), which makes two full pieces
    // and a short third.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3);
}

// Multi-byte characters across the piece boundary stay whole.
TEST_F(ScriptConsole, LongTextSplitsBetweenCharacters) {
    const size_t n = kScriptConsoleChunk;  // two-byte characters: the boundary falls inside one
    const std::string out = printed("console.log('\u00e9'.repeat(" + std::to_string(n) + "));");
    std::string joined;
    for (char c : out)
        if (c != '\n') joined += c;
    std::string expected;
    for (size_t i = 0; i < n; ++i) expected += "\xc3\xa9";
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    // 0xC3 is the first of the two bytes of this character in UTF-8, so finding it right before a
    // newline means that its second byte went to the next piece.
    EXPECT_EQ(out.find("\xc3\n"), std::string::npos) << "a character cut in two";
}

// A game's own log and close are its own.
TEST_F(ScriptConsole, GamesDefineTheirOwnLogAndClose) {
    // The array shows that the call reached the game's function and not the console's. The global
    // `log` must therefore allow a script to assign over it.
    EXPECT_EQ(eval("var seen = []; var log = function (t) { seen.push(t); }; log('mine'); seen.join()"), "mine");
    // Declaring a function over a global that cannot be redefined is a TypeError in JavaScript, so
    // this also fails if `close` were ever made a fixed property.
    EXPECT_EQ(eval("function close() { return 'closed by the game'; } close()"), "closed by the game");
}

}  // namespace script_console_test
}  // namespace mosaic
