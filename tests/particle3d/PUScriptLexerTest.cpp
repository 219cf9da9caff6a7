/*
 * Runs texts through the lexer and compares the tokens as short strings that show kind, lexeme and
 * line. The table test captures what the lexer prints, turns the tokens into strings and frees
 * them before comparing, so a failed check leaks nothing. Two further tests cover appending to a
 * filled list and the message for an unclosed quote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particle3d/script/PUScriptLexer.h"

namespace pu_script_lexer_test {

using namespace mosaic;

// "W:word@1" — kind letter, lexeme, line.
std::string describe(const PUScriptToken& token) {
    // The token type is used as the index, so the order here has to follow the values of the type
    // constants. A type of 7 or more prints as a question mark instead of reading past the array.
    static const char* kinds[] = {"{", "}", ":", "V", "W", "Q", "NL"};
    std::string lexeme = token.lexeme;
    // Line ends are spelled out to keep the expected strings readable. A lexeme other than a lone
    // carriage return shows as LF.
    if (token.type == TID_NEWLINE) lexeme = token.lexeme == "\r" ? "CR" : "LF";
    const std::string kind = token.type < 7 ? kinds[token.type] : "?";
    return kind + ":" + lexeme + "@" + std::to_string(token.line);
}

// An empty printed field means that no exception text may appear; otherwise it is the beginning
// the output must have.
struct LexCase {
    const char* name;
    std::string text;
    std::vector<std::string> tokens;
    std::string printed;
};

class LexerTable : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerTable, GivesTheTokensWithTheirKindsAndLines) {
    const LexCase& c = GetParam();
    PUScriptTokenList tokens;
    ::testing::internal::CaptureStdout();
    PUScriptLexer().openLexer(c.text, "test.pu", tokens);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    std::vector<std::string> seen;
    for (PUScriptToken* token : tokens) {
        seen.push_back(describe(*token));
        EXPECT_EQ(token->file, "test.pu");
    }
    deleteTokens(tokens);
    EXPECT_EQ(seen, c.tokens);
    if (c.printed.empty()) {
        EXPECT_EQ(printed.find("Exception"), std::string::npos) << printed;
    } else {
        EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LexerTable,
    mosaic_params::Values(
        LexCase{"HeaderLine", "system name {\n", {"W:system@1", "W:name@1", "{:{@1", "NL:LF@1"}, ""},
        LexCase{"SeparatorStartsAWord", "{a a{ }} a:b", {"W:{a@1", "W:a@1", "{:{@1", "}:}@1", "}:}@1", "W:a@1", ":::@1", "W:b@1"}, ""},
        LexCase{"SlashesInsideAWord", "word//text", {"W:word//text@1"}, ""},
        LexCase{"CommentEndsAtItsLineFeed", "word //c\nnext", {"W:word@1", "NL:LF@1", "W:next@2"}, ""},
        LexCase{"CommentEndsAtItsCrLf", "word //c\r\nnext", {"W:word@1", "NL:CR@1", "W:next@2"}, ""},
        LexCase{"CommentAfterAValueEndsAtItsLineFeed", "visual_particle_quota 10 // note\nemitter Point",
                {"W:visual_particle_quota@1", "W:10@1", "NL:LF@1", "W:emitter@2", "W:Point@2"}, ""},
        LexCase{"CommentAfterAValueEndsAtItsCrLf", "visual_particle_quota 10 // note\r\nemitter Point",
                {"W:visual_particle_quota@1", "W:10@1", "NL:CR@1", "W:emitter@2", "W:Point@2"}, ""},
        LexCase{"CommentOnItsOwnLineLeavesOneLineEnd", "a\n// c\nb", {"W:a@1", "NL:LF@1", "W:b@3"}, ""},
        LexCase{"CommentAtTheEndOfTheText", "a // c", {"W:a@1"}, ""},
        LexCase{"SlashAfterBlockCommentOpensALineComment", "/*c*//x y\nz", {"NL:LF@1", "W:z@2"}, ""},
        LexCase{"AsteriskAfterBlockCommentOpensABlockComment", "/*c*/*x*/y", {"W:y@1"}, ""},
        LexCase{"EscapedQuoteStaysInside", "\"a\\\"b\"", {"Q:\"a\"b\"@1"}, ""},
        LexCase{"OtherEscapesKeepTheBackslash", "\"a\\nb\"", {"Q:\"a\\nb\"@1"}, ""},
        LexCase{"RunOfBackslashesCountsAsOne", "\"a\\\\\\q\"", {"Q:\"a\\q\"@1"}, ""},
        LexCase{"UnterminatedQuoteIsDropped", "x \"abc", {"W:x@1"}, "Exception\n"},
        LexCase{"TrailingLoneSlashIsDropped", "a /", {"W:a@1"}, ""},
        LexCase{"LoneSlashBeforeABlankIsAWord", "/ b", {"W:/@1", "W:b@1"}, ""},
        LexCase{"BlankLinesCollapse", "a\n\n\n\nb", {"W:a@1", "NL:LF@1", "W:b@5"}, ""},
        LexCase{"QuoteSpanningLinesCarriesItsClosingLine", "\"a\nb\" c", {"Q:\"a\nb\"@2", "W:c@2"}, ""},
        LexCase{"ScriptMayStartWithALineEnd", "\n\na", {"NL:LF@1", "W:a@3"}, ""},
        LexCase{"CarriageReturnAloneEndsALine", "a\rb", {"W:a@1", "NL:CR@1", "W:b@2"}, ""},
        LexCase{"VariablesAndWordsAtTheEnd", "$speed 10", {"V:$speed@1", "W:10@1"}, ""},
        LexCase{"EmptyText", "", {}, ""}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return info.param.name; });

TEST(LexerTest, AppendsToTheTokensAlreadyInTheList) {
    PUScriptTokenList tokens;
    PUScriptLexer lexer;
    lexer.openLexer("a\n", "one.pu", tokens);
    // Collapsing looks at the last token already in the list, even when it came from another text.
    // The tokens are therefore a, one line end and b, three instead of four.
    lexer.openLexer("\nb", "two.pu", tokens);
    ASSERT_EQ(tokens.size(), 3u);  // the second text's line end joins the first's
    EXPECT_EQ(tokens[2]->lexeme, "b");
    EXPECT_EQ(tokens[2]->file, "two.pu");
    deleteTokens(tokens);
    EXPECT_TRUE(tokens.empty());
}

TEST(LexerTest, UnterminatedQuoteNamesTheFileAndLine) {
    PUScriptTokenList tokens;
    ::testing::internal::CaptureStdout();
    PUScriptLexer().openLexer("a\nb \"never closed\n", "fx/fire.pu", tokens);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    deleteTokens(tokens);
    EXPECT_NE(printed.find("Exception\n"), std::string::npos);
    EXPECT_NE(printed.find("fx/fire.pu:3: a quoted text opened on line 2 is not closed"), std::string::npos)
        << printed;
}

}  // namespace pu_script_lexer_test
