#pragma once

#include <list>
#include <string>

#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUScriptLexer.h"

namespace mosaic {

enum PUConcreteNodeType : unsigned int {
    CNT_VARIABLE = 0,
    CNT_VARIABLE_ASSIGN = 1,
    CNT_WORD = 2,
    CNT_IMPORT = 3,
    CNT_QUOTE = 4,
    CNT_LBRACE = 5,
    CNT_RBRACE = 6,
    CNT_COLON = 7,
};

// A node of the parse tree, mirroring the script text. Owns its children.
struct PUConcreteNode {
    ~PUConcreteNode();

    std::string token;
    std::string file;
    unsigned int line = 0;
    unsigned int type = CNT_WORD;
    PUConcreteNodeList children;
    PUConcreteNode* parent = nullptr;
};

// Builds concrete nodes from tokens. Malformed input prints one of its
// fixed messages (with the line) to standard output and goes on.
class PUScriptParser {
public:
    // Appends the top-level nodes to `nodes`; the caller deletes them.
    void parse(PUConcreteNodeList& nodes, const PUScriptTokenList& tokens);
};

void deleteConcreteNodes(PUConcreteNodeList& nodes);

}  // namespace mosaic
