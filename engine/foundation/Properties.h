#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mosaic {

class Mat4;
class Quaternion;
class Vec2;
class Vec3;
class Vec4;

// One block ("namespace") of a property file: named values, child blocks and
// variables. A file parses into a tree whose root stands for the file itself.
// Not reference counted: whoever receives a Properties from
// createNonRefCounted owns it, and deleting it deletes its whole subtree.
class Properties {
public:
    enum Type { NONE = 0, STRING = 1, NUMBER = 2, VECTOR2 = 3, VECTOR3 = 4, VECTOR4 = 5, MATRIX = 6 };

    // url is "file" or "file#id/id/...". The file is parsed, inheritance is
    // resolved and the id path followed from the root. Null for an empty url
    // or an id path that names no block. A missing file gives an empty root.
    // A file nested deeper than kMaxNesting blocks, or whose inheritance
    // grows past kMaxResolvedBlocks blocks or kMaxResolvedBytes of text, is
    // refused: null, with a logged line naming the file.
    static Properties* createNonRefCounted(const std::string& url);

    static constexpr int kMaxNesting = 64;
    static constexpr size_t kMaxResolvedBlocks = 20000;
    static constexpr size_t kMaxResolvedBytes = size_t(16) << 20;
    static constexpr size_t kMaxVariableName = 255;

    ~Properties();
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    // The block's name (first word of its header; empty for the root), id
    // and the id of the block it inherits from.
    const char* getNamespace() const { return _namespace.c_str(); }
    const char* getId() const { return _id.c_str(); }
    const char* getParentId() const { return _parentId.c_str(); }

    // Cyclic iteration: null after the last element, then the first again.
    // The property reached becomes the current property of the null-name
    // getters below.
    const char* getNextProperty();
    Properties* getNextNamespace();
    void rewind();

    // The first child whose id (or with searchNames, whose name) equals id;
    // with recurse each child's subtree is searched right after the child.
    Properties* getNamespace(const char* id, bool searchNames = false, bool recurse = true) const;

    bool exists(const char* name) const;
    // The kind of the value (a null name: the current property).
    Type getType(const char* name = nullptr) const;

    // The value of the first property of that name, variables resolved; a
    // null name reads the current property. defaultValue when absent.
    const char* getString(const char* name = nullptr, const char* defaultValue = nullptr) const;
    // With a name: replaces the first such property's value or appends one.
    // A null name sets the current property; false when there is none.
    bool setString(const char* name, const char* value);

    bool getBool(const char* name = nullptr, bool defaultValue = false) const;
    int getInt(const char* name = nullptr) const;
    float getFloat(const char* name = nullptr) const;
    long getLong(const char* name = nullptr) const;
    // Sixteen comma-separated numbers; identity and false otherwise.
    bool getMat4(const char* name, Mat4* out) const;
    bool getVec2(const char* name, Vec2* out) const;
    bool getVec3(const char* name, Vec3* out) const;
    bool getVec4(const char* name, Vec4* out) const;
    // "x,y,z,degrees": the rotation about that axis; identity and false otherwise.
    bool getQuaternionFromAxisAngle(const char* name, Quaternion* out) const;
    // "#RRGGBB" into a Vec3, "#RRGGBBAA" into a Vec4, each byte / 255.
    bool getColor(const char* name, Vec3* out) const;
    bool getColor(const char* name, Vec4* out) const;

    // The variable's value from this block or the nearest enclosing block
    // that defines it.
    const char* getVariable(const char* name, const char* defaultValue = nullptr) const;
    // Changes the outermost existing definition, else defines it here.
    void setVariable(const char* name, const char* value);

    // Parsers of the typed getters. A non-null out receives zeros (the
    // identity rotation for parseAxisAngle) when the text does not parse.
    static bool parseVec2(const char* str, Vec2* out);
    static bool parseVec3(const char* str, Vec3* out);
    static bool parseVec4(const char* str, Vec4* out);
    static bool parseAxisAngle(const char* str, Quaternion* out);
    static bool parseColor(const char* str, Vec3* out);
    static bool parseColor(const char* str, Vec4* out);

private:
    struct Property {
        std::string name;
        std::string value;
    };
    class Reader;
    struct Budget;
    enum class Resolution { NOT_STARTED, IN_PROGRESS, DONE };

    Properties();
    Properties(std::string name, std::string id, std::string parentId, Properties* enclosing);

    // Reads this block's lines until its closing line or the end of data;
    // false once the nesting passes kMaxNesting (depth is this block's).
    bool readBlock(Reader& reader, int depth);
    bool readChild(Reader& reader, int depth);
    // A deep copy of name, id, parent id, properties and child blocks; the
    // copy's own variables (and its descendants') only when withVariables.
    // Each copied block and its text are charged to the budget; copying stops
    // once it is spent.
    std::unique_ptr<Properties> copy(Properties* enclosing, bool withVariables, Budget& budget) const;
    // Resolves this block's parent id among the blocks inside scope, then its
    // own children among the blocks inside it. Replaced blocks move to the
    // graveyard instead of being deleted (see createNonRefCounted). A block
    // may inherit from its own ancestor or descendant, so the copies can
    // nest and multiply: the budget bounds them, and the stack depth.
    void resolveInheritance(Properties* scope, std::vector<std::unique_ptr<Properties>>& graveyard,
                            Budget& budget, int depth);
    void mergeWith(const Properties& overrides, Budget& budget);
    int nestingDepth() const;
    void setPropertyValue(const std::string& name, const std::string& value);
    const Property* findProperty(const char* name) const;
    const Property* currentProperty() const;
    const std::string* findVariable(const std::string& name) const;

    std::string _namespace;
    std::string _id;
    std::string _parentId;
    std::vector<Property> _properties;
    // Index of the current property: -1 before the first, size() past the last.
    std::ptrdiff_t _propertyIndex = -1;
    std::vector<std::unique_ptr<Properties>> _namespaces;
    std::ptrdiff_t _namespaceIndex = -1;
    std::vector<std::pair<std::string, std::string>> _variables;
    Properties* _enclosing = nullptr;
    Resolution _resolution = Resolution::NOT_STARTED;
};

}  // namespace mosaic
