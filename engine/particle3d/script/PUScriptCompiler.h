#pragma once

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mosaic {

class PUAbstractNode;
struct PUConcreteNode;
using PUAbstractNodeList = std::list<PUAbstractNode*>;
using PUConcreteNodeList = std::list<PUConcreteNode*>;

enum PUAbstractNodeType : unsigned int { ANT_UNKNOWN = 0, ANT_ATOM = 1, ANT_OBJECT = 2, ANT_PROPERTY = 3 };

// A node of a compiled particle script: an object, a property or an atom.
// Nodes own their sub-nodes.
class PUAbstractNode {
public:
    explicit PUAbstractNode(PUAbstractNode* ptr) : parent(ptr) {}
    virtual ~PUAbstractNode() = default;

    PUAbstractNode(const PUAbstractNode&) = delete;
    PUAbstractNode& operator=(const PUAbstractNode&) = delete;

    // A deep copy whose sub-nodes point at the copy.
    virtual PUAbstractNode* clone() const = 0;
    // An object's class word, a property's name, an atom's text.
    virtual std::string getValue() const = 0;

    std::string file;
    unsigned int line = 0;
    unsigned int type = ANT_UNKNOWN;
    PUAbstractNode* parent = nullptr;
    // The engine object a translator made for this node, so that the
    // translators of child nodes find it; not owned.
    void* context = nullptr;
};

// One value.
class PUAtomAbstractNode : public PUAbstractNode {
public:
    explicit PUAtomAbstractNode(PUAbstractNode* ptr);
    PUAbstractNode* clone() const override;
    std::string getValue() const override { return value; }

    std::string value;
    unsigned int id = 0;
};

// `class [name] [values...] { children }`.
class PUObjectAbstractNode : public PUAbstractNode {
public:
    explicit PUObjectAbstractNode(PUAbstractNode* ptr);
    ~PUObjectAbstractNode() override;
    PUAbstractNode* clone() const override;
    std::string getValue() const override { return cls; }

    void addVariable(const std::string& variable) { _env.insert(std::make_pair(variable, std::string())); }
    void setVariable(const std::string& variable, const std::string& value) { _env[variable] = value; }
    const std::map<std::string, std::string>& getVariables() const { return _env; }

    std::string name;
    std::string cls;
    std::vector<std::string> bases;
    unsigned int id = 0;
    bool abstract = false;
    PUAbstractNodeList children;
    PUAbstractNodeList values;
    PUAbstractNodeList overrides;

private:
    std::map<std::string, std::string> _env;
};

// `keyword value value ...` on one line.
class PUPropertyAbstractNode : public PUAbstractNode {
public:
    explicit PUPropertyAbstractNode(PUAbstractNode* ptr);
    ~PUPropertyAbstractNode() override;
    PUAbstractNode* clone() const override;
    std::string getValue() const override { return name; }

    std::string name;
    unsigned int id = 0;
    PUAbstractNodeList values;
};

// Turns particle and material scripts into abstract nodes, once per file
// name for the life of the program.
class PUScriptCompiler {
public:
    static PUScriptCompiler* Instance();

    // The nodes of `file`, or null when it yields none. isFirstCompile is
    // set to true when this call read the file, false when the stored nodes
    // were returned.
    const PUAbstractNodeList* compile(const std::string& file, bool& isFirstCompile);
    // The same for a text already in memory, stored under `file`.
    const PUAbstractNodeList* compileText(const std::string& text, const std::string& file, bool& isFirstCompile);

    // Converts the parse tree and stores the result under `file`; false for no nodes.
    bool convertToAST(const PUConcreteNodeList& nodes, const std::string& file);
    // Forgets every stored file (tests and tools).
    void clear();
    bool isCompiled(const std::string& file) const { return _compiledScripts.count(file) != 0; }
    // A fault of the script at the node's file and line, logged as
    // "FILE:LINE: TEXT" once: the stored nodes are translated again for every
    // system made from the file, the fault is the file's.
    void reportAt(const PUAbstractNode& node, const std::string& text);

    PUScriptCompiler() = default;
    virtual ~PUScriptCompiler();

private:
    void visit(PUConcreteNode* node);
    void visitList(const PUConcreteNodeList& nodes);

    std::map<std::string, std::string> _env;
    std::map<std::string, PUAbstractNodeList> _compiledScripts;
    std::set<std::string> _reported;
    PUAbstractNode* _current = nullptr;
    PUAbstractNodeList* _nodes = nullptr;
};

}  // namespace mosaic
