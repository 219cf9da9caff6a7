/*
 * Lexes and parses short scripts, then compares the resulting tree, written out as one string,
 * with the expected form. Well-formed scripts must print nothing; malformed ones must print a
 * fixed message and still leave the stated tree. parse() ties the steps together and frees nodes
 * and tokens before it returns, so the tests handle strings alone. The last test checks the limit
 * on nesting.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/particle3d/script/PUScriptLexer.h"
#include "engine/particle3d/script/PUScriptParser.h"

namespace pu_script_parser_test {

using namespace mosaic;

// The tree as text: "word(child child)" with kinds as prefixes for the
// non-word nodes ({ } : set import quote variable).
std::string shape(const PUConcreteNode* node) {
    // Indexed by node type, so the order must match the type constants; a type beyond the array
    // prints a question mark. The prefix comes on top of the token's own text: the variable $speed
    // shows as $$speed, while a bare speed used as a variable shows as $speed.
    static const char* prefix[] = {"$", "set:", "", "import:", "q:", "", "", ""};
    std::string out = std::string(node->type < 8 ? prefix[node->type] : "?") + node->token;
    // Children follow in parentheses, separated by blanks. A block's contents hang beneath its
    // opening brace, and the closing brace is that brace's sibling, as in "t {(a) }".
    if (!node->children.empty()) {
        out += "(";
        bool first = true;
        for (const PUConcreteNode* child : node->children) {
            if (!first) out += " ";
            out += shape(child);
            first = false;
        }
        out += ")";
    }
    return out;
}

struct Parsed {
    std::string tree;
    std::string printed;
};

// Returns the top-level nodes joined by blanks, along with the parser's output.
Parsed parse(const std::string& text) {
    PUScriptTokenList tokens;
    PUScriptLexer().openLexer(text, "fx/test.pu", tokens);
    PUConcreteNodeList nodes;
    ::testing::internal::CaptureStdout();
    // Capturing starts after lexing, so the printed text holds the parser's messages and not the
    // lexer's.
    PUScriptParser().parse(nodes, tokens);
    Parsed result;
    result.printed = ::testing::internal::GetCapturedStdout();
    for (const PUConcreteNode* node : nodes) {
        if (!result.tree.empty()) result.tree += " ";
        result.tree += shape(node);
    }
    // The tree has been copied into a string by now, so nodes and tokens can both go.
    deleteConcreteNodes(nodes);
    deleteTokens(tokens);
    return result;
}

struct ShapeCase {
    const char* name;
    const char* text;
    const char* tree;
};

class ParserShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ParserShapes, BuildsTheTree) {
    const Parsed parsed = parse(GetParam().text);
    EXPECT_EQ(parsed.tree, GetParam().tree);
    // A valid script must be silent, so even a harmless notice fails the case.
    EXPECT_EQ(parsed.printed, "");
}

// Blank lines between a header and its brace do not separate them. A closing brace ends a property
// as a line end does, so "scale 1 2 3 }" keeps its three values. A quoted string alone on a line
// leaves no node, whereas after a word it becomes a child without its quotes.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ParserShapes,
    mosaic_params::Values(
        ShapeCase{"HeaderAndBraceOnOneLine", "technique t1 {\n}\n", "technique(t1 { })"},
        ShapeCase{"BraceOnTheNextLine", "technique t1\n\n{\n}\n", "technique(t1 { })"},
        ShapeCase{"PropertyLineThenNextLineAtTheBlock", "technique t {\nvisual_particle_quota 100\nmaterial m\n}\n",
                  "technique(t {(visual_particle_quota(100) material(m)) })"},
        ShapeCase{"QuotedStringsAfterAWordLoseTheirQuotes", "system s {\n\"alone\"\ntexture \"a b.png\"\n}\n",
                  "system(s {(texture(q:a b.png)) })"},
        ShapeCase{"SetBuildsAnAssignment", "set $speed 10\n", "set:set($$speed 10)"},
        ShapeCase{"ImportBuildsAnImport", "import a from b\n", "import:import(a b)"},
        ShapeCase{"ColonListsTheBases", "technique t2 : t1\n{\n}\n", "technique(t2 :(t1) { })"},
        ShapeCase{"PropertyEndingWithTheBlock", "system s {\nscale 1 2 3 }\n", "system(s {(scale(1 2 3)) })"},
        ShapeCase{"NestedBlocks", "system s {\ntechnique t {\nemitter Box e {\n}\n}\n}\n",
                  "system(s {(technique(t {(emitter(Box e { })) })) })"},
        ShapeCase{"NoTokens", "", ""}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// The message must start the output, while where may stand at any place in it. The tree is what
// remains after the error.
struct MessageCase {
    const char* name;
    const char* text;
    const char* message;
    const char* where;
    const char* tree;
};

class ParserMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ParserMessages, PrintTheFixedTextThenTheFileAndLine) {
    const MessageCase& c = GetParam();
    const Parsed parsed = parse(c.text);
    EXPECT_EQ(parsed.printed.rfind(c.message, 0), 0u) << parsed.printed;
    EXPECT_NE(parsed.printed.find(c.where), std::string::npos) << parsed.printed;
    EXPECT_EQ(parsed.tree, c.tree);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, ParserMessages,
    mosaic_params::Values(
        MessageCase{"ImportWithoutTarget", "a b\n\nimport", "Except,expected import target at line :3,ScriptParser::parse\n",
                    "fx/test.pu:3: malformed particle script", "a(b)"},
        MessageCase{"ImportWithoutSourceEndsParsing", "import a", "expected import source at line :1,ScriptParser::parse\n",
                    "fx/test.pu:1:", ""},
        MessageCase{"SetWithoutAVariableStillBuilds", "set speed 10\n", "Exception\n", "fx/test.pu:1:",
                    "set:set($speed 10)"},
        MessageCase{"SetWithoutAValue", "x\nset $v {\n", "expected variable value at line 2 ScriptParser::parse\n",
                    "fx/test.pu:2:", "x set:set($$v q:)"},
        MessageCase{"ColonWithoutIdentifier", "technique t :", "expected object identifier at line 1 ScriptParser::parse\n",
                    "fx/test.pu:1:", "technique(t :)"},
        // Braces that do not pair up are named at their line, and the rest is read.
        MessageCase{"UnbalancedCloseAtTheTop", "}\na\n", "fx/test.pu:1: this } closes no block; it is ignored\n",
                    "fx/test.pu:1:", "a"},
        MessageCase{"UnbalancedCloseAfterATopProperty", "a 1 }\nb\n",
                    "fx/test.pu:1: this } closes no block; it is ignored\n", "fx/test.pu:1:", "a(1) b"},
        MessageCase{"UnclosedBlocksEndWithTheFile", "system s {\ntechnique t\n{\nemitter Box e {\nrate 5\n",
                    "fx/test.pu:4: this { is not closed; the block ends at the end of the file\n",
                    "fx/test.pu:1: this { is not closed",
                    "system(s {(technique(t {(emitter(Box e {(rate(5)) })) })) })"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST(ParserTest, RefusesNestingBeyondItsDepthWithAMessage) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "a {\n";
    const Parsed parsed = parse(text);
    EXPECT_NE(parsed.printed.find("expected at most 200 nested blocks at line 201 ScriptParser::parse"),
              std::string::npos)
        << parsed.printed.substr(0, 200);
}

}  // namespace pu_script_parser_test
