/*
 * Turns the text of a script into a tree of objects, properties and atoms and keeps that tree
 * under the file name. A request that misses the store runs through the lexer and the parser;
 * convertToAST() then walks the parse tree with visit() and stores the result. During the walk
 * _nodes is the list for top-level nodes and _current the node being filled, so one compiler can
 * do one conversion at a time. The stored lists own their nodes, and callers get a pointer into
 * the store that clear() makes invalid.
 */
#include "engine/particle3d/script/PUScriptCompiler.h"

#include <new>

#include "engine/foundation/Log.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/particle3d/script/PUScriptLexer.h"
#include "engine/particle3d/script/PUScriptParser.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

// Deleting a node runs its virtual destructor, which deletes the node's own lists in turn, so one
// call frees whole subtrees.
void deleteList(PUAbstractNodeList& list) {
    for (PUAbstractNode* node : list) delete node;
    list.clear();
}

// clone() gives a copy the parent of its original, so the parent is set anew here; otherwise the
// copies would point back into the source tree. A sub-node that cannot be allocated is left out,
// so `to` may gain fewer nodes than `from` holds.
void cloneList(const PUAbstractNodeList& from, PUAbstractNodeList& to, PUAbstractNode* parent) {
    for (PUAbstractNode* node : from) {
        PUAbstractNode* copy = node->clone();
        if (!copy) continue;
        copy->parent = parent;
        to.push_back(copy);
    }
}

}  // namespace

PUAtomAbstractNode::PUAtomAbstractNode(PUAbstractNode* ptr) : PUAbstractNode(ptr) { type = ANT_ATOM; }

PUAbstractNode* PUAtomAbstractNode::clone() const {
    auto* node = new (std::nothrow) PUAtomAbstractNode(parent);
    if (!node) return nullptr;
    node->file = file;
    node->line = line;
    node->id = id;
    node->value = value;
    return node;
}

PUObjectAbstractNode::PUObjectAbstractNode(PUAbstractNode* ptr) : PUAbstractNode(ptr) { type = ANT_OBJECT; }

PUObjectAbstractNode::~PUObjectAbstractNode() {
    deleteList(children);
    deleteList(values);
    deleteList(overrides);
}

PUAbstractNode* PUObjectAbstractNode::clone() const {
    auto* node = new (std::nothrow) PUObjectAbstractNode(parent);
    if (!node) return nullptr;
    node->file = file;
    node->line = line;
    node->name = name;
    node->cls = cls;
    node->id = id;
    node->abstract = abstract;
    // Copies the pointer alone: both nodes then refer to the same engine object, and neither
    // deletes it.
    node->context = context;
    node->_env = _env;
    cloneList(children, node->children, node);
    cloneList(values, node->values, node);
    return node;
}

PUPropertyAbstractNode::PUPropertyAbstractNode(PUAbstractNode* ptr) : PUAbstractNode(ptr) { type = ANT_PROPERTY; }

PUPropertyAbstractNode::~PUPropertyAbstractNode() { deleteList(values); }

PUAbstractNode* PUPropertyAbstractNode::clone() const {
    auto* node = new (std::nothrow) PUPropertyAbstractNode(parent);
    if (!node) return nullptr;
    node->file = file;
    node->line = line;
    node->name = name;
    node->id = id;
    cloneList(values, node->values, node);
    return node;
}

PUScriptCompiler* PUScriptCompiler::Instance() {
    static PUScriptCompiler compiler;
    // Initialising a static makes the registration run once, on the first call. The inner lambdas
    // can name `compiler` without capturing it because it has static storage.
    static const bool listed = [] {
        ReleaseCaches::add({"particle scripts", [] { compiler.clear(); },
                            [] { return compiler._compiledScripts.size(); }, 0});
        return true;
    }();
    (void)listed;
    return &compiler;
}

PUScriptCompiler::~PUScriptCompiler() { clear(); }

// Ends the life of the nodes handed out by compile() and compileText(), so no caller may keep such
// a pointer across it. With _reported emptied too, a fault found again after a new compile is
// logged again.
void PUScriptCompiler::clear() {
    for (auto& entry : _compiledScripts) deleteList(entry.second);
    _compiledScripts.clear();
    _reported.clear();
}

void PUScriptCompiler::reportAt(const PUAbstractNode& node, const std::string& text) {
    const std::string line = node.file + ":" + std::to_string(node.line) + ": " + text;
    // insert() tells whether the text is new. File, line and text form the key, so two different
    // faults at one line are both logged.
    if (_reported.insert(line).second) log("%s", line.c_str());
}

const PUAbstractNodeList* PUScriptCompiler::compile(const std::string& file, bool& isFirstCompile) {
    auto found = _compiledScripts.find(file);
    if (found != _compiledScripts.end()) {
        isFirstCompile = false;
        // The address stays good while other files are added, since a std::map does not move its
        // entries.
        return &found->second;
    }
    return compileText(FileUtils::getInstance()->getStringFromFile(file), file, isFirstCompile);
}

const PUAbstractNodeList* PUScriptCompiler::compileText(const std::string& text, const std::string& file,
                                                        bool& isFirstCompile) {
    // Looked up here as well because callers can skip compile(). The name alone decides: a
    // different text under a stored name is not read, and the earlier nodes come back.
    auto found = _compiledScripts.find(file);
    if (found != _compiledScripts.end()) {
        isFirstCompile = false;
        return &found->second;
    }
    PUScriptTokenList tokens;
    PUScriptLexer().openLexer(text, file, tokens);
    PUConcreteNodeList creteNodes;
    PUScriptParser().parse(creteNodes, tokens);
    const bool converted = convertToAST(creteNodes, file);
    // The abstract nodes hold their own copies of the strings, so the parse tree and the tokens
    // can go now.
    deleteConcreteNodes(creteNodes);
    deleteTokens(tokens);
    // Also true when nothing came out. Such a file is not stored, so the next request reads it
    // again.
    isFirstCompile = true;
    return converted ? &_compiledScripts[file] : nullptr;
}

bool PUScriptCompiler::convertToAST(const PUConcreteNodeList& nodes, const std::string& file) {
    if (nodes.empty()) return false;
    PUAbstractNodeList aNodes;
    _current = nullptr;
    // Points at a local list, hence the reset to null straight after the walk.
    _nodes = &aNodes;
    visitList(nodes);
    _nodes = nullptr;
    _current = nullptr;
    PUAbstractNodeList& stored = _compiledScripts[file];
    // A direct call may find the file already stored. Its old nodes are freed first, because the
    // swap would move them into aNodes, whose end deletes no nodes.
    deleteList(stored);
    stored.swap(aNodes);
    return true;
}

void PUScriptCompiler::visitList(const PUConcreteNodeList& nodes) {
    for (PUConcreteNode* node : nodes) visit(node);
}

// Makes one abstract node from a parse node and its children. `a b 5 { c 1 }` gives an object of
// class a, named b, with the value 5 and a child property c holding 1. A word with values but no
// block becomes a property, a lone word an atom.
void PUScriptCompiler::visit(PUConcreteNode* node) {
    PUAbstractNode* made = nullptr;
    bool isObject = false;
    // The parser hangs "{" and "}" side by side under the header word, with the body below "{".
    // The last two children therefore tell a block from a property line.
    if (node->children.size() >= 2) {
        auto last = node->children.rbegin();
        auto beforeLast = std::next(last);
        isObject = (*last)->type == CNT_RBRACE && (*beforeLast)->type == CNT_LBRACE;
    }
    if (isObject) {
        auto* object = new (std::nothrow) PUObjectAbstractNode(_current);
        if (!object) return;
        object->file = node->file;
        object->line = node->line;
        object->cls = node->token;
        auto brace = std::prev(node->children.end(), 2);
        auto child = node->children.begin();
        // A bare word in first place is the name. A quoted text there is a value, like whatever
        // follows the name.
        if (child != brace && (*child)->type == CNT_WORD) {
            object->name = (*child)->token;
            ++child;
        }
        for (; child != brace; ++child) {
            auto* atom = new (std::nothrow) PUAtomAbstractNode(object);
            if (!atom) continue;
            atom->file = (*child)->file;
            atom->line = (*child)->line;
            atom->value = (*child)->token;
            object->values.push_back(atom);
        }
        made = object;
        // Saved and put back so that, after the nested visits, _current is again the node that
        // `made` belongs to.
        PUAbstractNode* previous = _current;
        _current = object;
        visitList((*brace)->children);
        _current = previous;
    } else if (!node->children.empty()) {
        auto* property = new (std::nothrow) PUPropertyAbstractNode(_current);
        if (!property) return;
        property->file = node->file;
        property->line = node->line;
        property->name = node->token;
        made = property;
        PUAbstractNode* previous = _current;
        _current = property;
        visitList(node->children);
        _current = previous;
    } else {
        auto* atom = new (std::nothrow) PUAtomAbstractNode(_current);
        if (!atom) return;
        atom->file = node->file;
        atom->line = node->line;
        atom->value = node->token;
        made = atom;
    }

    if (!_current) {
        _nodes->push_back(made);
    } else if (_current->type == ANT_PROPERTY) {
        static_cast<PUPropertyAbstractNode*>(_current)->values.push_back(made);
    } else if (_current->type == ANT_OBJECT) {
        static_cast<PUObjectAbstractNode*>(_current)->children.push_back(made);
    } else {
        delete made;
    }
}

}  // namespace mosaic
