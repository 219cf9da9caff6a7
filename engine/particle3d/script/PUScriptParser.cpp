/*
 * Builds a parse tree from the token list in one pass with two states: Ready at the start of a
 * line or block, Object inside a header or property line. A word in Ready opens a node, and what
 * follows on its line becomes its children. A block hangs as a "{" node under its header word,
 * with the body below it and the matching "}" as the next child of the header; the script compiler
 * recognises objects by that pair. `parent` is the node that receives new children. Faults are
 * reported, and parsing goes on where it can.
 */
#include "engine/particle3d/script/PUScriptParser.h"

#include <cstdio>
#include <new>

#include "engine/foundation/Log.h"

namespace mosaic {

// Each node owns its children, so deleting a top-level node frees its whole tree.
PUConcreteNode::~PUConcreteNode() {
    for (PUConcreteNode* child : children) delete child;
}

void deleteConcreteNodes(PUConcreteNodeList& nodes) {
    for (PUConcreteNode* node : nodes) delete node;
    nodes.clear();
}

namespace {

// Copies the token's strings, so the tree outlives the tokens. The parent is only recorded here;
// the caller must still add the node to that parent's children, or nothing owns it.
PUConcreteNode* makeNode(const PUScriptToken& token, unsigned int type, PUConcreteNode* parent) {
    auto* node = new (std::nothrow) PUConcreteNode;
    if (!node) return nullptr;
    node->token = token.lexeme;
    node->file = token.file;
    node->line = token.line;
    node->type = type;
    node->parent = parent;
    return node;
}

// A word stays as it is; a quoted string loses its quotes.
PUConcreteNode* makeValueNode(const PUScriptToken& token, PUConcreteNode* parent) {
    PUConcreteNode* node = makeNode(token, token.type == TID_WORD ? CNT_WORD : CNT_QUOTE, parent);
    if (node && token.type != TID_WORD) {
        const std::string& text = token.lexeme;
        // Cuts the first and last character: "a b" with its quotes, five characters, becomes the
        // three of a b. The length test keeps size() - 2 from wrapping round on a shorter text.
        node->token = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    }
    return node;
}

constexpr unsigned int kMaxBlockDepth = 200;

// Counts the "{" nodes from `node` up to the root, `node` included. For c in `a { b { c` it gives
// 2; 0 means that no block is open and a "}" has nothing to close.
unsigned int braceDepth(const PUConcreteNode* node) {
    unsigned int depth = 0;
    for (; node; node = node->parent) {
        if (node->type == CNT_LBRACE) ++depth;
    }
    return depth;
}

// The fixed messages say only the line; the next line names the file too.
void reportAt(const PUScriptToken& token, bool endLine = false) {
    // The import messages end without a line end of their own.
    if (endLine) std::printf("\n");
    // Flushed so that the message printed before is not still in the buffer when the log line is
    // written.
    std::fflush(stdout);
    log("%s:%u: malformed particle script", token.file.c_str(), token.line);
}

bool isValueToken(const PUScriptToken& token) { return token.type == TID_WORD || token.type == TID_QUOTE; }

// A "}" with no block open is left out: it would end nothing but the file's
// meaning for the lines after it.
void reportStrayBrace(const PUScriptToken& token) {
    log("%s:%u: this } closes no block; it is ignored", token.file.c_str(), token.line);
}

// The blocks still open at the end of the text are closed there, innermost
// first, so what they hold is read; each is named at the line of its "{".
void closeOpenBlocks(PUConcreteNode* parent) {
    // Walks from the innermost open node to the root and passes over the words on the way. In `a {
    // b { c 1` the block of b is closed first, then that of a.
    for (PUConcreteNode* node = parent; node; node = node->parent) {
        if (node->type != CNT_LBRACE || !node->parent) continue;
        log("%s:%u: this { is not closed; the block ends at the end of the file", node->file.c_str(), node->line);
        PUConcreteNode* owner = node->parent;
        auto* close = new (std::nothrow) PUConcreteNode;
        if (!close) return;
        // The added "}" must be the child right after its "{". Without it the script compiler
        // would take the block for a property.
        close->token = "}";
        close->file = node->file;
        close->line = node->line;
        close->type = CNT_RBRACE;
        close->parent = owner;
        owner->children.push_back(close);
    }
}

}  // namespace

// Nodes are appended to `nodes`, which the caller owns and deletes, also when parsing stops early.
void PUScriptParser::parse(PUConcreteNodeList& nodes, const PUScriptTokenList& tokens) {
    enum class State { Ready, Object };
    State state = State::Ready;
    PUConcreteNode* parent = nullptr;
    const size_t count = tokens.size();
    // Adds to the current `parent`. The node must have been made with that same parent, as its own
    // pointer is not touched here.
    auto append = [&](PUConcreteNode* node) {
        if (!node) return;
        if (parent) {
            parent->children.push_back(node);
        } else {
            nodes.push_back(node);
        }
    };
    // Adds `node` under `owner`, or at the top level without one.
    auto appendTo = [&](PUConcreteNode* owner, PUConcreteNode* node) {
        if (!node) return;
        node->parent = owner;
        if (owner) {
            owner->children.push_back(node);
        } else {
            nodes.push_back(node);
        }
    };

    size_t i = 0;
    while (i < count) {
        const PUScriptToken& token = *tokens[i];
        // In this state `parent` is null at the top level, otherwise the "{" node of the innermost
        // open block.
        if (state == State::Ready) {
            if (token.type == TID_RBRACKET && braceDepth(parent) == 0) {
                reportStrayBrace(token);
                ++i;
            } else if (token.type == TID_RBRACKET) {
                // `parent` is the "{" node and `grand` its header word. The "}" goes under the
                // header, and parsing goes on at the level the header stands on.
                PUConcreteNode* grand = parent ? parent->parent : nullptr;
                appendTo(grand, makeNode(token, CNT_RBRACE, grand));
                parent = grand ? grand->parent : nullptr;
                ++i;
            } else if (token.type == TID_WORD && token.lexeme == "import") {
                // For `import a from b` at token i, a is at i + 1 and b at i + 3. The word between
                // them is skipped unchecked, and the whole statement takes four tokens. The script
                // compiler later sees a property "import" with the values a and b.
                PUConcreteNode* node = makeNode(token, CNT_IMPORT, parent);
                // Target, then (after the "from" word) the source.
                const size_t parts[2] = {i + 1, i + 3};
                const char* messages[2] = {"Except,expected import target at line :%u,ScriptParser::parse",
                                           "expected import source at line :%u,ScriptParser::parse"};
                for (int k = 0; k < 2; ++k) {
                    const bool present = parts[k] < count;
                    // A token of the wrong kind is reported but still used, and the loop goes on.
                    // A missing token ends the parse.
                    if (!present || !isValueToken(*tokens[parts[k]])) {
                        std::printf(messages[k], token.line);
                        reportAt(token, true);
                        if (!present) {
                            // Not yet appended, so no other node owns it; deleting it also frees a
                            // target already added.
                            delete node;
                            return;
                        }
                    }
                    PUConcreteNode* child = makeValueNode(*tokens[parts[k]], node);
                    if (node && child) node->children.push_back(child);
                }
                append(node);
                i += 4;
            } else if (token.type == TID_WORD && token.lexeme == "set") {
                PUConcreteNode* node = makeNode(token, CNT_VARIABLE_ASSIGN, parent);
                if (i + 1 >= count) {
                    std::printf("Exception\n");
                    reportAt(token);
                    delete node;
                    return;
                }
                // Only reported: the token is still stored as the variable, and parsing goes on
                // with the value behind it.
                if (tokens[i + 1]->type != TID_VARIABLE) {
                    std::printf("Exception\n");
                    reportAt(token);
                }
                PUConcreteNode* variable = makeNode(*tokens[i + 1], CNT_VARIABLE, node);
                if (node && variable) node->children.push_back(variable);
                if (i + 2 >= count || !isValueToken(*tokens[i + 2])) {
                    std::printf("expected variable value at line %u ScriptParser::parse\n", token.line);
                    reportAt(token);
                    // Only a missing value stops the parse; one of the wrong kind is kept after
                    // the message.
                    if (i + 2 >= count) {
                        delete node;
                        return;
                    }
                }
                PUConcreteNode* value = makeValueNode(*tokens[i + 2], node);
                if (node && value) node->children.push_back(value);
                append(node);
                i += 3;
            } else if (token.type == TID_WORD) {
                PUConcreteNode* node = makeNode(token, CNT_WORD, parent);
                append(node);
                if (node) {
                    // The tokens that follow on this line are added to this word. If it could not
                    // be allocated, the state stays Ready and the next word opens a node of its
                    // own.
                    parent = node;
                    state = State::Object;
                }
                ++i;
            } else {
                // Line ends land here, as do other tokens that cannot open a line, such as a
                // quoted text.
                ++i;
            }
            continue;
        }

        // Inside an object header or a property line.
        switch (token.type) {
        case TID_LBRACKET: {
            // Tested before the block is made: 200 nested blocks pass, and the next "{" ends the
            // parse.
            if (braceDepth(parent) >= kMaxBlockDepth) {
                // Deeper nesting is no script anyone writes; the later stages recurse.
                std::printf("expected at most %u nested blocks at line %u ScriptParser::parse\n", kMaxBlockDepth,
                            token.line);
                reportAt(token);
                return;
            }
            PUConcreteNode* node = makeNode(token, CNT_LBRACE, parent);
            append(node);
            // The body is collected under the "{" node, not under the header word.
            if (node) parent = node;
            state = State::Ready;
            ++i;
            break;
        }
        case TID_RBRACKET: {
            if (braceDepth(parent) == 0) {
                reportStrayBrace(token);
                state = State::Ready;
                // At depth 0 the unfinished line stands at the top level, so null is the right
                // parent for what follows.
                parent = nullptr;
                ++i;
                break;
            }
            PUConcreteNode* grand = parent ? parent->parent : nullptr;
            // Here the block ends on the line of its last property. In `a { b 1 }` `parent` is b
            // and its parent the "{" node, so one more step up is needed to reach a, which gets
            // the "}".
            if (grand && grand->type == CNT_LBRACE && grand->parent) grand = grand->parent;
            appendTo(grand, makeNode(token, CNT_RBRACE, grand));
            parent = grand ? grand->parent : nullptr;
            state = State::Ready;
            ++i;
            break;
        }
        case TID_COLON: {
            PUConcreteNode* node = makeNode(token, CNT_COLON, parent);
            // Steps past the colon and any line ends behind it, so the names may start on a later
            // line.
            ++i;
            while (i < count && tokens[i]->type == TID_NEWLINE) ++i;
            if (i >= count) {
                std::printf("expected object identifier at line %u ScriptParser::parse\n", token.line);
                reportAt(token);
                append(node);
                return;
            }
            if (!isValueToken(*tokens[i])) {
                std::printf("expected object identifier at line %u ScriptParser::parse\n", token.line);
                reportAt(token);
            }
            // Takes the whole run of words and quoted texts as children of the colon: in `a b : c
            // d {` c and d go under ":", and the "{" goes under a.
            while (i < count && isValueToken(*tokens[i])) {
                PUConcreteNode* base = makeNode(*tokens[i], tokens[i]->type == TID_WORD ? CNT_WORD : CNT_QUOTE, node);
                if (node && base) node->children.push_back(base);
                ++i;
            }
            append(node);
            break;
        }
        case TID_VARIABLE:
            append(makeNode(token, CNT_VARIABLE, parent));
            ++i;
            break;
        case TID_WORD:
        case TID_QUOTE:
            append(makeValueNode(token, parent));
            ++i;
            break;
        case TID_NEWLINE: {
            // Looks past the line ends before deciding whether the line is over, because a "{"
            // next still belongs to this header.
            size_t j = i + 1;
            while (j < count && tokens[j]->type == TID_NEWLINE) ++j;
            if (j < count && tokens[j]->type == TID_LBRACKET) {
                // A header and its "{" may stand on different lines.
                i = j;
                break;
            }
            state = State::Ready;
            // Leaves the finished word, back to the block that holds it or to the top level.
            parent = parent ? parent->parent : nullptr;
            i = j;
            break;
        }
        default:
            ++i;
            break;
        }
    }
    // Reached when the tokens run out. With no block open it adds and logs nothing.
    closeOpenBlocks(parent);
}

}  // namespace mosaic
