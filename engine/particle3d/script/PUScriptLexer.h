#pragma once

#include <string>
#include <vector>

namespace mosaic {

enum PUScriptTokenType : unsigned int {
    TID_LBRACKET = 0,  // {
    TID_RBRACKET = 1,  // }
    TID_COLON = 2,     // :
    TID_VARIABLE = 3,  // $name
    TID_WORD = 4,
    TID_QUOTE = 5,     // "text", quotes kept
    TID_NEWLINE = 6,
    TID_UNKNOWN = 7,
    TID_END = 8,
};

// One lexeme of a particle or material script.
struct PUScriptToken {
    std::string lexeme;
    std::string file;
    unsigned int type = TID_UNKNOWN;
    unsigned int line = 0;
};

using PUScriptTokenList = std::vector<PUScriptToken*>;

// Cuts a script into tokens. Holds no state between calls.
class PUScriptLexer {
public:
    // Appends the tokens of `text` to `tokens`; the caller deletes them.
    // An unterminated quote prints "Exception" and drops that token.
    void openLexer(const std::string& text, const std::string& source, PUScriptTokenList& tokens);
    // Classifies one finished lexeme and appends it.
    void setToken(const std::string& lexeme, int line, const std::string& source, PUScriptTokenList* tokens);
};

// Deletes every token of the list and empties it.
void deleteTokens(PUScriptTokenList& tokens);

}  // namespace mosaic
