/*
 * Cuts script text into words, quoted texts, variables, braces, colons and line ends, reading one
 * byte at a time through a small state machine. openLexer() collects bytes in `lexeme` until
 * something ends it, and setToken() then decides the token type from the finished text. Line ends
 * are tokens because the parser uses them to end a property. Comments yield nothing, and each
 * token carries its file and line for later messages.
 */
#include "engine/particle3d/script/PUScriptLexer.h"

#include <cstdio>
#include <new>

#include "engine/foundation/Log.h"

namespace mosaic {

namespace {

enum class LexState { Ready, Comment, MultiComment, Word, Quote, Var, PossibleComment };

bool isNewline(char c) { return c == '\n' || c == '\r'; }
// '\r' is listed here too, but openLexer() tests isNewline() first, so it counts as a line end
// there.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isSeparator(char c) { return c == '{' || c == '}' || c == ':'; }

}  // namespace

void deleteTokens(PUScriptTokenList& tokens) {
    for (PUScriptToken* token : tokens) delete token;
    tokens.clear();
}

void PUScriptLexer::openLexer(const std::string& text, const std::string& source, PUScriptTokenList& tokens) {
    LexState state = LexState::Ready;
    std::string lexeme;
    int line = 1;
    char previous = 0;
    unsigned int quoteLine = 0;
    for (char c : text) {
        switch (state) {
        case LexState::Ready:
            // `previous` can be a slash in this state only right after the end of a block comment.
            // An ordinary first slash goes through PossibleComment instead.
            if (previous == '/' && c == '/') {
                lexeme.clear();
                state = LexState::Comment;
            } else if (previous == '/' && c == '*') {
                lexeme.clear();
                state = LexState::MultiComment;
            } else if (c == '"') {
                lexeme = c;
                // Kept apart from `line` because a quoted text may run over several lines. The
                // token gets the line of its closing quote, the message at the end the line of its
                // opening one.
                quoteLine = static_cast<unsigned int>(line);
                state = LexState::Quote;
            } else if (isNewline(c)) {
                setToken(std::string(1, c), line, source, &tokens);
            } else if (c == '$') {
                lexeme = c;
                state = LexState::Var;
            } else if (!isBlank(c)) {
                lexeme = c;
                state = c == '/' ? LexState::PossibleComment : LexState::Word;
            }
            break;
        case LexState::Comment:
            // The line end closes the comment and still ends the line.
            if (isNewline(c)) {
                setToken(std::string(1, c), line, source, &tokens);
                state = LexState::Ready;
            }
            break;
        case LexState::MultiComment:
            // Line ends inside the comment make no token, so the words before and after a comment
            // of several lines still belong to one script line.
            if (previous == '*' && c == '/') state = LexState::Ready;
            break;
        case LexState::Quote:
            if (c == '\\') {
                // The byte after the backslash decides what it stands for.
            } else if (previous == '\\' && c == '"') {
                // An escaped quote is kept without its backslash and does not end the text.
                lexeme += '"';
            } else if (c == '"') {
                lexeme += c;
                setToken(lexeme, line, source, &tokens);
                state = LexState::Ready;
            } else if (previous == '\\') {
                lexeme += '\\';
                lexeme += c;
            } else {
                lexeme += c;
            }
            break;
        case LexState::PossibleComment:
            // A comment can open only where a word could start. Inside a word slashes are plain
            // characters, so `a//b` remains one word.
            if (c == '/') {
                lexeme.clear();
                state = LexState::Comment;
                break;
            }
            if (c == '*') {
                lexeme.clear();
                state = LexState::MultiComment;
                break;
            }
            // The slash was the first byte of a word and is already in `lexeme`; the current byte
            // still has to be handled, hence the fall through.
            state = LexState::Word;
            [[fallthrough]];
        case LexState::Word:
        case LexState::Var:
            if (isNewline(c)) {
                setToken(lexeme, line, source, &tokens);
                setToken(std::string(1, c), line, source, &tokens);
                state = LexState::Ready;
            } else if (isBlank(c)) {
                setToken(lexeme, line, source, &tokens);
                state = LexState::Ready;
            } else if (isSeparator(c)) {
                // A separator ends a word without a blank between them: `a{` gives `a` and `{`.
                setToken(lexeme, line, source, &tokens);
                setToken(std::string(1, c), line, source, &tokens);
                state = LexState::Ready;
            } else {
                lexeme += c;
            }
            break;
        }
        // Counted after the switch, so a line-end token carries the number of the line it ends.
        // "\r\n" adds one: '\r' counts, and the '\n' behind it does not.
        if (c == '\r' || (c == '\n' && previous != '\r')) ++line;
        previous = c;
    }
    // The last word has no byte after it to end it when the text stops without a line end.
    if ((state == LexState::Word || state == LexState::Var) && !lexeme.empty()) {
        setToken(lexeme, line, source, &tokens);
    } else if (state == LexState::Quote) {
        std::printf("Exception\n");
        std::fflush(stdout);
        log("%s:%u: a quoted text opened on line %u is not closed", source.c_str(), static_cast<unsigned int>(line),
            quoteLine);
    }
}

void PUScriptLexer::setToken(const std::string& lexeme, int line, const std::string& source,
                             PUScriptTokenList* tokens) {
    unsigned int type = TID_WORD;
    // Tests the bare lexeme. Quoted texts arrive with their quotes, which is what keeps "{" in
    // quotes from being taken for a brace.
    const bool newline = lexeme.size() == 1 && isNewline(lexeme[0]);
    if (newline) {
        type = TID_NEWLINE;
    } else if (lexeme == "{") {
        type = TID_LBRACKET;
    } else if (lexeme == "}") {
        type = TID_RBRACKET;
    } else if (lexeme == ":") {
        type = TID_COLON;
    } else if (!lexeme.empty() && lexeme[0] == '$') {
        type = TID_VARIABLE;
    } else if (lexeme.size() >= 2 && lexeme.front() == '"' && lexeme.back() == '"') {
        type = TID_QUOTE;
    }
    // Runs of line ends arrive as one token.
    if (type == TID_NEWLINE && !tokens->empty() && tokens->back()->type == TID_NEWLINE) return;
    auto* token = new (std::nothrow) PUScriptToken;
    if (!token) return;
    token->lexeme = lexeme;
    token->file = source;
    token->type = type;
    token->line = static_cast<unsigned int>(line);
    tokens->push_back(token);
}

}  // namespace mosaic
