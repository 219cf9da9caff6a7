/*
 * Reads a text file of nested blocks into a tree, applies inheritance between blocks and answers
 * typed lookups on the result. Loading runs in a fixed order: parse everything, resolve parents,
 * then pick the block that the url names. Each block owns its children and points back at its
 * enclosing block, which is the path variable lookups follow. Values stay text and are converted
 * at each read, nearly all of them through getString, which also replaces variables. A pair of
 * cursors in each block drives iteration, and the reads and writes given a null name use the
 * property cursor. A shared budget and a nesting limit bound what inheritance may copy, and a file
 * that exceeds either is refused as a whole.
 */
#include "engine/foundation/Properties.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/Data.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

constexpr size_t kPropertiesMaxLineLength = 2048;
// Inheritance recurses into parents as well as into children.
constexpr int kPropertiesMaxResolutionDepth = 4 * Properties::kMaxNesting;

bool propertiesIsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string propertiesTrim(const std::string& s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && propertiesIsBlank(s[begin])) ++begin;
    while (end > begin && propertiesIsBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

bool propertiesStartsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool propertiesEndsWithCommentClose(const std::string& line) {
    std::string t = propertiesTrim(line);
    // The size is tested first because the subtraction would wrap around for a text of fewer than
    // two characters.
    return t.size() >= 2 && t.compare(t.size() - 2, 2, "*/") == 0;
}

// "${name}" (at least four characters) names a variable. Names are cut to
// 255 characters, where they are defined and where they are used alike.
bool propertiesVariableName(const std::string& text, std::string* name) {
    // "${a}" gives the name "a", while "${}" has three characters and stays ordinary text.
    if (text.size() < 4 || text[0] != '$' || text[1] != '{' || text.back() != '}') return false;
    *name = text.substr(2, std::min(text.size() - 3, Properties::kMaxVariableName));
    return true;
}

// Cuts a caller's name to the length used when the file was parsed; without the same cut a longer
// name would never match its definition.
std::string propertiesVariableKey(const char* name) {
    return std::string(name, strnlen(name, Properties::kMaxVariableName));
}

// An optional "-", a digit, then only digits with at most one ".".
bool propertiesIsNumber(const char* s) {
    if (*s == '-') ++s;
    // The cast matters for characters above 127: isdigit is undefined for negative values, which a
    // signed char would yield.
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
    bool dot = false;
    for (++s; *s; ++s) {
        if (*s == '.') {
            if (dot) return false;
            dot = true;
        } else if (!std::isdigit(static_cast<unsigned char>(*s))) {
            return false;
        }
    }
    return true;
}

// Succeeds when s is exactly `count` hex digits long. The digits are checked before strtoul sees
// them because strtoul alone would also take leading blanks, a sign or "0x". A shorter text stops
// at its terminator, which is no hex digit, so nothing past it is read.
bool propertiesHexDigits(const char* s, size_t count, unsigned long* out) {
    for (size_t i = 0; i < count; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    if (s[count] != '\0') return false;
    *out = std::strtoul(s, nullptr, 16);
    return true;
}

}  // namespace

// What resolving a file's inheritance may still copy.
struct Properties::Budget {
    size_t blocks = kMaxResolvedBlocks;
    size_t bytes = kMaxResolvedBytes;
    bool exceeded = false;

    // Charges one block and its text; false (and exceeded) once spent.
    bool charge(const Properties& block, bool withVariables) {
        // Counts this block's own text only; its children are charged when copy reaches them.
        size_t text = block._namespace.size() + block._id.size() + block._parentId.size();
        for (const Property& property : block._properties) text += property.name.size() + property.value.size();
        if (withVariables) {
            for (const auto& variable : block._variables) text += variable.first.size() + variable.second.size();
        }
        return chargeText(text) && chargeBlock();
    }
    bool chargeText(size_t text) {
        // Compared before subtracting, since `bytes` is unsigned and would wrap. Once exceeded is
        // set, every later charge fails as well, which lets the recursion unwind quickly.
        if (exceeded || text > bytes) return fail();
        bytes -= text;
        return true;
    }
    bool chargeBlock() {
        if (exceeded || blocks == 0) return fail();
        --blocks;
        return true;
    }
    bool fail() {
        exceeded = true;
        return false;
    }
};

// Walks the file's bytes line by line.
class Properties::Reader {
public:
    // Borrows the bytes, so the buffer has to outlive the reader.
    Reader(const unsigned char* data, size_t size) : _data(reinterpret_cast<const char*>(data)), _size(size) {}

    bool atEnd() const { return _pos >= _size; }

    // Line feeds count as blanks, so empty lines and indentation vanish before a line is read.
    void skipBlanks() {
        while (_pos < _size && propertiesIsBlank(_data[_pos])) ++_pos;
    }

    // Up to the next line feed (consumed, not included), at most
    // kPropertiesMaxLineLength characters; the rest of a longer line is read
    // by the next call.
    std::string readLine() {
        size_t start = _pos;
        // The limit is built from what remains, so it cannot pass the end of the data. A line of
        // 3000 characters comes back as 2048 and then 952, and the second part is parsed as a line
        // of its own.
        size_t limit = _pos + std::min(kPropertiesMaxLineLength, _size - _pos);
        while (_pos < limit && _data[_pos] != '\n') ++_pos;
        std::string line(_data + start, _pos - start);
        // A line of exactly the maximum length still has its line feed consumed here, so no empty
        // line follows it.
        if (_pos < _size && _data[_pos] == '\n') ++_pos;
        return line;
    }

    // The next non-blank character, -1 at the end of the data; consumed
    // only when it is the expected one.
    int skipBlanksAndTake(char expected) {
        skipBlanks();
        if (atEnd()) return -1;
        char c = _data[_pos];
        if (c == expected) ++_pos;
        // Going through unsigned char keeps every byte at 0 or above, so none can be mistaken for
        // the -1 that marks the end.
        return static_cast<unsigned char>(c);
    }

private:
    const char* _data;
    size_t _size;
    size_t _pos = 0;
};

Properties::Properties() = default;

// The enclosing pointer does not own anything; the enclosing block holds this one in its
// _namespaces and so outlives it there.
Properties::Properties(std::string name, std::string id, std::string parentId, Properties* enclosing)
    : _namespace(std::move(name)), _id(std::move(id)), _parentId(std::move(parentId)), _enclosing(enclosing) {}

Properties::~Properties() = default;

// Loads the file and returns the block named after '#', or the root when no ids are given. The
// caller owns the result. "ui.cfg#menu/button" opens "ui.cfg", takes the root's child with id
// "menu" and then that block's child with id "button". Null means an empty url, a refused file or
// an id that was not found.
Properties* Properties::createNonRefCounted(const std::string& url) {
    if (url.empty()) return nullptr;

    std::string path = url;
    std::vector<std::string> ids;
    // The last '#' splits the url, so an earlier one remains part of the path.
    size_t hash = url.rfind('#');
    if (hash != std::string::npos) {
        path = url.substr(0, hash);
        std::string idPath = url.substr(hash + 1);
        size_t start = 0;
        // With "<=" the loop also runs once for an empty id path, which adds no id. It ends
        // because start moves past the slash each time.
        while (start <= idPath.size()) {
            size_t slash = idPath.find('/', start);
            if (slash == std::string::npos) slash = idPath.size();
            // "a//b" and a trailing "/" name no extra block.
            if (slash > start) ids.push_back(idPath.substr(start, slash - start));
            start = slash + 1;
        }
    }

    std::unique_ptr<Properties> root(new Properties());
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    // A file that gives no data leaves the root empty rather than failing: a url without ids then
    // yields an empty block, and one with ids yields null.
    if (!data.isNull()) {
        Reader reader(data.getBytes(), size_t(data.getSize()));
        if (!root->readBlock(reader, 0)) {
            log("Properties: %s nests blocks more than %d deep; file refused", path.c_str(), kMaxNesting);
            return nullptr;
        }
    }
    {
        // Blocks replaced while resolving stay alive until the whole file is
        // resolved: a block can be replaced while its own resolution is
        // still on the stack (a parent id pointing into a later block).
        std::vector<std::unique_ptr<Properties>> graveyard;
        Budget budget;
        root->resolveInheritance(root.get(), graveyard, budget, 0);
        if (budget.exceeded) {
            log("Properties: the inheritance of %s nests or grows without bound; file refused", path.c_str());
            return nullptr;
        }
    }

    Properties* selected = root.get();
    for (const std::string& id : ids) {
        Properties* next = nullptr;
        // Only direct children are compared, and the first one with the id is taken when several
        // share it.
        for (auto& child : selected->_namespaces) {
            if (child->_id == id) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        selected = next;
    }
    if (selected == root.get()) {
        root->rewind();
        // From here the caller owns the root and, through it, the whole tree.
        return root.release();
    }

    // The resolved tree is bounded already; its selected part is copied whole.
    Budget unbounded;
    unbounded.blocks = SIZE_MAX;
    unbounded.bytes = SIZE_MAX;
    // With null as its enclosing block the copy becomes a root of its own, and nothing in it
    // points into the tree that is freed on return.
    std::unique_ptr<Properties> result = selected->copy(nullptr, true, unbounded);
    // The enclosing blocks are dropped with the rest of the file; keep the
    // variables the selected block could see so its values read the same.
    for (const Properties* outer = selected->_enclosing; outer; outer = outer->_enclosing) {
        for (const auto& variable : outer->_variables) {
            bool shadowed = false;
            // The walk goes outwards and result already holds what nearer blocks gave, so a nearer
            // definition hides a farther one, as it does in getVariable. If the selected block has
            // w as 1 and the root has w as 2, the copy keeps 1.
            for (const auto& own : result->_variables) {
                if (own.first == variable.first) {
                    shadowed = true;
                    break;
                }
            }
            if (!shadowed) result->_variables.push_back(variable);
        }
    }
    return result.release();
}

// Fills this block until its closing brace or the end of the data. False means only that blocks
// nest too deeply. A line that cannot be parsed ends the block just as a brace does and still
// returns true, so the caller carries on with the next line in the enclosing block.
bool Properties::readBlock(Reader& reader, int depth) {
    bool inComment = false;
    for (;;) {
        reader.skipBlanks();
        if (reader.atEnd()) return true;
        std::string line = reader.readLine();

        if (inComment) {
            if (propertiesStartsWith(line, "*/") || propertiesEndsWithCommentClose(line)) inComment = false;
            continue;
        }
        // Comments are recognised only where a line begins, after its indentation; in "a = 1 // x"
        // the value is "1 // x".
        if (propertiesStartsWith(line, "//")) continue;
        if (propertiesStartsWith(line, "/*")) {
            // The opening line itself is not searched for the close.
            inComment = true;
            continue;
        }

        size_t equals = line.find('=');
        // Tested before any brace, so a line that has both '=' and '{' is an assignment and opens
        // no block.
        if (equals != std::string::npos) {
            size_t nameStart = line.find_first_not_of('=');
            if (nameStart == std::string::npos) return true;
            size_t nameEnd = line.find('=', nameStart);
            // The name ends at the first '=' after it, and later ones belong to the value: "a =
            // b=c" gives a the value "b=c".
            if (nameEnd == std::string::npos || nameEnd + 1 >= line.size()) return true;
            std::string name = propertiesTrim(line.substr(nameStart, nameEnd - nameStart));
            std::string value = propertiesTrim(line.substr(nameEnd + 1));
            if (name.empty()) return true;
            std::string variable;
            // A name written as "${x}" defines a variable of this block, and a later definition in
            // the same block replaces the earlier one.
            if (propertiesVariableName(name, &variable)) {
                bool replaced = false;
                for (auto& own : _variables) {
                    if (own.first == variable) {
                        own.second = value;
                        replaced = true;
                        break;
                    }
                }
                if (!replaced) _variables.emplace_back(variable, value);
            } else {
                // Repeated property names are all kept: iteration shows each of them, while a
                // lookup by name finds the first.
                _properties.push_back({name, value});
            }
            continue;
        }

        // A block header, a closing brace, or "name value" without "=".
        static const char* const kSeparators = " \t\n{";
        size_t nameStart = line.find_first_not_of(kSeparators);
        if (nameStart == std::string::npos) return true;
        // Anything after the closing brace on the same line is dropped.
        if (line[nameStart] == '}') return true;
        size_t separator = line.find_first_of(kSeparators, nameStart);
        std::string name = line.substr(nameStart, separator == std::string::npos ? std::string::npos
                                                                                  : separator - nameStart);
        std::string id;
        std::string parentId;
        // "button ok : base {" splits into the name "button", the id "ok" and the parent id
        // "base". In "name {" the id is empty, because the brace follows the separator at once.
        if (separator != std::string::npos) {
            size_t idStart = separator + 1;
            size_t idEnd = line.find_first_of(":{", idStart);
            id = propertiesTrim(line.substr(idStart, idEnd == std::string::npos ? std::string::npos : idEnd - idStart));
            size_t colon = line.find(':', nameStart);
            if (colon != std::string::npos) {
                size_t parentEnd = line.find('{', colon + 1);
                parentId = propertiesTrim(line.substr(
                    colon + 1, parentEnd == std::string::npos ? std::string::npos : parentEnd - colon - 1));
            }
        }
        name = propertiesTrim(name);

        if (line.find('{') != std::string::npos) {
            auto child = std::unique_ptr<Properties>(new Properties(name, id, parentId, this));
            // The plain pointer stays good after the move, since moving the unique_ptr does not
            // move the block it owns.
            Properties* block = child.get();
            _namespaces.push_back(std::move(child));
            std::string trimmed = propertiesTrim(line);
            // "name {}" opens and closes on one line.
            if (trimmed.back() != '}' && !block->readChild(reader, depth)) return false;
            block->rewind();
            continue;
        }

        // The brace may stand on a later line, so the next non-blank character decides. For "width
        // 100" followed by "height 50" that is 'h': it is left unread, and the line becomes the
        // property width with the value "100".
        int next = reader.skipBlanksAndTake('{');
        if (next == '{') {
            auto child = std::unique_ptr<Properties>(new Properties(name, id, parentId, this));
            Properties* block = child.get();
            _namespaces.push_back(std::move(child));
            if (!block->readChild(reader, depth)) return false;
            block->rewind();
            continue;
        }
        _properties.push_back({name, id});
        // The property is stored before the end of the data is acted on, so a last line without a
        // brace is not lost.
        if (next < 0) return true;
    }
}

bool Properties::readChild(Reader& reader, int depth) {
    // The root is depth 0, so a block at exactly kMaxNesting is still read and the next one down
    // refuses the file. This also bounds the recursion.
    if (depth + 1 > kMaxNesting) return false;
    return readBlock(reader, depth + 1);
}

// Counts the enclosing blocks, so a block without one has depth 0.
int Properties::nestingDepth() const {
    int depth = 0;
    for (const Properties* outer = _enclosing; outer; outer = outer->_enclosing) ++depth;
    return depth;
}

// Makes a deep copy whose blocks point at their new enclosing blocks instead of the old ones. It
// never returns null: when the budget runs out it returns what it has so far, possibly without
// contents, so callers that resolve inheritance must look at budget.exceeded before they use the
// result.
std::unique_ptr<Properties> Properties::copy(Properties* enclosing, bool withVariables, Budget& budget) const {
    std::unique_ptr<Properties> result(new Properties(_namespace, _id, _parentId, enclosing));
    if (!budget.charge(*this, withVariables)) return result;
    // Checked here as well as while parsing, because inheritance can place a deep subtree inside a
    // block that is already deep.
    if (enclosing && enclosing->nestingDepth() + 1 > kMaxNesting) {
        budget.fail();
        return result;
    }
    result->_properties = _properties;
    if (withVariables) result->_variables = _variables;
    result->_namespaces.reserve(_namespaces.size());
    for (const auto& child : _namespaces) {
        // Each child is attached to the new block and draws on the same budget, so the limits hold
        // for everything copied while a file is resolved.
        result->_namespaces.push_back(child->copy(result.get(), withVariables, budget));
        if (budget.exceeded) break;
    }
    return result;
}

// Rebuilds a block as its parent's contents with its own laid over them, then does the same for
// its children. With a parent of w = 1 and h = 2 and an own h = 5, the result has w = 1 and h = 5.
// Scope is where the parent id is searched: the root for the root itself, and the enclosing block
// for any other block reached through the loop below.
void Properties::resolveInheritance(Properties* scope, std::vector<std::unique_ptr<Properties>>& graveyard,
                                    Budget& budget, int depth) {
    // Also ends cycles: if a names b as its parent and b names a, resolving a reaches b, which
    // finds a in progress and uses it as it stands.
    if (_resolution != Resolution::NOT_STARTED || budget.exceeded) return;
    if (depth > kPropertiesMaxResolutionDepth) {
        budget.fail();
        return;
    }
    _resolution = Resolution::IN_PROGRESS;

    if (!_parentId.empty()) {
        // The search compares ids, not names, and goes down through nested blocks in file order.
        // An id that matches nothing leaves the block with its own contents.
        Properties* parent = scope->getNamespace(_parentId.c_str(), false, true);
        if (parent) {
            // The parent is resolved first, so what is copied below already includes what it
            // inherits from its own parent.
            parent->resolveInheritance(scope, graveyard, budget, depth + 1);
            // Saved before the members below are overwritten, as it becomes the only record of the
            // block's own contents. Variables are left out: this block's stay in place in
            // _variables, and the parent's are not inherited.
            std::unique_ptr<Properties> overrides = copy(nullptr, false, budget);
            std::vector<Property> properties = parent->_properties;
            std::vector<std::unique_ptr<Properties>> children;
            children.reserve(parent->_namespaces.size());
            for (const auto& child : parent->_namespaces) {
                if (budget.exceeded) break;
                children.push_back(child->copy(this, false, budget));
            }
            // Leaves before anything of the block is replaced. The incomplete copies are
            // discarded, and createNonRefCounted refuses the file.
            if (budget.exceeded) return;
            _properties = std::move(properties);
            for (auto& old : _namespaces) graveyard.push_back(std::move(old));
            _namespaces = std::move(children);
            mergeWith(*overrides, budget);
        }
    }

    // Indices, not iterators: nothing here may grow this list, but a block
    // resolved below can be one this loop reaches later.
    for (size_t i = 0; i < _namespaces.size() && !budget.exceeded; ++i) {
        // The children take this block as their scope, so their parent ids are looked for among
        // their siblings and below, not farther out.
        _namespaces[i]->resolveInheritance(this, graveyard, budget, depth + 1);
    }
    _resolution = Resolution::DONE;
    rewind();
}

// Lays the contents of overrides over this block: properties replace those of the same name or are
// added, and child blocks merge recursively where both name and id agree.
void Properties::mergeWith(const Properties& overrides, Budget& budget) {
    for (const Property& property : overrides._properties) {
        if (!budget.chargeText(property.name.size() + property.value.size())) return;
        setPropertyValue(property.name, property.value);
    }
    for (const auto& child : overrides._namespaces) {
        if (budget.exceeded) return;
        // Every matching child takes the override, not just the first. The matches are gathered
        // before merging, and merging into a child leaves this block's list alone, so the pointers
        // stay good.
        std::vector<Properties*> matches;
        for (auto& own : _namespaces) {
            if (own->_namespace == child->_namespace && own->_id == child->_id) matches.push_back(own.get());
        }
        if (matches.empty()) {
            // An override without a counterpart is appended as a copy. It joins the list at once,
            // so a later override with the same name and id merges into it.
            _namespaces.push_back(child->copy(this, false, budget));
        } else {
            for (Properties* match : matches) match->mergeWith(*child, budget);
        }
    }
}

// With duplicates only the first is changed, which is also the one that findProperty returns.
void Properties::setPropertyValue(const std::string& name, const std::string& value) {
    for (Property& property : _properties) {
        if (property.name == name) {
            property.value = value;
            return;
        }
    }
    _properties.push_back({name, value});
}

// The index runs from -1, before the first, to size, after the last. With two properties the calls
// give the first, the second, null and then the first again. The name stays valid only while the
// property list is unchanged.
const char* Properties::getNextProperty() {
    // Signed, because comparing an index of -1 with an unsigned size would turn it into a huge
    // number.
    const auto size = std::ptrdiff_t(_properties.size());
    _propertyIndex = _propertyIndex >= size ? 0 : _propertyIndex + 1;
    return _propertyIndex < size ? _properties[size_t(_propertyIndex)].name.c_str() : nullptr;
}

// Works like getNextProperty but with a cursor of its own, so walking the children does not move
// the current property.
Properties* Properties::getNextNamespace() {
    const auto size = std::ptrdiff_t(_namespaces.size());
    _namespaceIndex = _namespaceIndex >= size ? 0 : _namespaceIndex + 1;
    return _namespaceIndex < size ? _namespaces[size_t(_namespaceIndex)].get() : nullptr;
}

void Properties::rewind() {
    _propertyIndex = -1;
    _namespaceIndex = -1;
}

Properties* Properties::getNamespace(const char* id, bool searchNames, bool recurse) const {
    if (!id) return nullptr;
    for (const auto& child : _namespaces) {
        const std::string& key = searchNames ? child->_namespace : child->_id;
        if (key == id) return child.get();
        if (recurse) {
            // A child's whole subtree is searched before its next sibling, so a deep match in an
            // earlier child wins over a direct child that comes later.
            if (Properties* found = child->getNamespace(id, searchNames, true)) return found;
        }
    }
    return nullptr;
}

const Properties::Property* Properties::findProperty(const char* name) const {
    for (const Property& property : _properties) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

// Null before the first getNextProperty after a rewind and again once the walk has passed the last
// property.
const Properties::Property* Properties::currentProperty() const {
    if (_propertyIndex < 0 || _propertyIndex >= std::ptrdiff_t(_properties.size())) return nullptr;
    return &_properties[size_t(_propertyIndex)];
}

bool Properties::exists(const char* name) const {
    // Asks only for a property of that name; variables do not count, and neither does whether its
    // value is empty.
    return name && findProperty(name) != nullptr;
}

// Judges by the number of commas alone once variables are replaced: "1,2,3" is VECTOR3, and so is
// "a,b,c". Only a value without commas is checked for being a number. The parsing getters may
// therefore still fail on a value whose type looks right.
Properties::Type Properties::getType(const char* name) const {
    const char* value = getString(name, nullptr);
    if (!value) return NONE;
    size_t commas = 0;
    for (const char* p = value; *p; ++p) {
        if (*p == ',') ++commas;
    }
    switch (commas) {
        case 0: return propertiesIsNumber(value) ? NUMBER : STRING;
        case 1: return VECTOR2;
        case 2: return VECTOR3;
        case 3: return VECTOR4;
        case 15: return MATRIX;
        default: return STRING;
    }
}

// Looks up the named property, or the current one when name is null; a name of the form "${x}"
// reads the variable directly. The result points into stored text, or is defaultValue itself, so
// it must not be kept across changes to the block.
const char* Properties::getString(const char* name, const char* defaultValue) const {
    std::string variable;
    const Property* property = nullptr;
    if (name) {
        if (propertiesVariableName(name, &variable)) return getVariable(variable.c_str(), defaultValue);
        property = findProperty(name);
    } else {
        property = currentProperty();
    }
    if (!property) return defaultValue;
    // Only a value that is a reference as a whole is replaced, and only once: "a${x}" stays as
    // written, and a variable whose own text is "${y}" is returned as that text.
    if (propertiesVariableName(property->value, &variable)) return getVariable(variable.c_str(), defaultValue);
    return property->value.c_str();
}

// With a name this always succeeds, adding the property if needed. With null it changes the
// current property and returns false when there is none. A null value is stored as empty text.
bool Properties::setString(const char* name, const char* value) {
    const char* text = value ? value : "";
    if (name) {
        setPropertyValue(name, text);
        return true;
    }
    if (_propertyIndex < 0 || _propertyIndex >= std::ptrdiff_t(_properties.size())) return false;
    _properties[size_t(_propertyIndex)].value = text;
    return true;
}

bool Properties::getBool(const char* name, bool defaultValue) const {
    const char* value = getString(name, nullptr);
    if (!value) return defaultValue;
    // The comparison is exact, so "TRUE" and "1" are false; the default is used only when there is
    // no value at all.
    return std::strcmp(value, "true") == 0;
}

int Properties::getInt(const char* name) const {
    const char* value = getString(name, nullptr);
    if (!value) return 0;
    // strtol rather than "%d": out-of-range text saturates instead of being
    // undefined.
    errno = 0;
    long n = std::strtol(value, nullptr, 10);
    // Where long is wider than int, 3000000000 fits the long and is held to INT_MAX here. Parsing
    // stops at the first character that is no digit, so "12px" gives 12 and "abc" gives 0.
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return int(n);
}

float Properties::getFloat(const char* name) const {
    const char* value = getString(name, nullptr);
    if (!value) return 0.0f;
    // Takes exponents too: "1e3" reads as 1000 although getType calls it a STRING.
    return std::strtof(value, nullptr);
}

long Properties::getLong(const char* name) const {
    const char* value = getString(name, nullptr);
    if (!value) return 0;
    return std::strtol(value, nullptr, 10);
}

// All 16 numbers must be read, otherwise out becomes the identity and the result is false. Blanks
// may follow a comma but not precede one, as the format matches commas literally.
bool Properties::getMat4(const char* name, Mat4* out) const {
    if (!out) return false;
    const char* value = getString(name, nullptr);
    if (value) {
        float m[16];
        int scanned = std::sscanf(value, "%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f", &m[0], &m[1], &m[2],
                                  &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11], &m[12], &m[13],
                                  &m[14], &m[15]);
        // A shorter list leaves the tail of m unset, so m is used only when the count is complete.
        if (scanned == 16) {
            out->set(m);
            return true;
        }
    }
    out->setIdentity();
    return false;
}

// Like the other wrappers below, it passes a null on when there is no value, and the parser then
// fills out with its fallback and returns false.
bool Properties::getVec2(const char* name, Vec2* out) const {
    return parseVec2(getString(name, nullptr), out);
}

bool Properties::getVec3(const char* name, Vec3* out) const {
    return parseVec3(getString(name, nullptr), out);
}

bool Properties::getVec4(const char* name, Vec4* out) const {
    return parseVec4(getString(name, nullptr), out);
}

bool Properties::getQuaternionFromAxisAngle(const char* name, Quaternion* out) const {
    return parseAxisAngle(getString(name, nullptr), out);
}

bool Properties::getColor(const char* name, Vec3* out) const {
    return parseColor(getString(name, nullptr), out);
}

bool Properties::getColor(const char* name, Vec4* out) const {
    return parseColor(getString(name, nullptr), out);
}

const std::string* Properties::findVariable(const std::string& name) const {
    for (const auto& variable : _variables) {
        if (variable.first == name) return &variable.second;
    }
    return nullptr;
}

// Searches from this block outwards, so the nearest definition hides those farther out.
const char* Properties::getVariable(const char* name, const char* defaultValue) const {
    if (!name) return defaultValue;
    const std::string key = propertiesVariableKey(name);
    for (const Properties* block = this; block; block = block->_enclosing) {
        if (const std::string* value = block->findVariable(key)) return value->c_str();
    }
    return defaultValue;
}

void Properties::setVariable(const char* name, const char* value) {
    if (!name) return;
    const std::string key = propertiesVariableKey(name);
    const char* text = value ? value : "";
    Properties* outermost = nullptr;
    // The loop does not stop at the first hit, so the definition that changes is the one in the
    // outermost block that has the name. When no block has it, the variable is added to this one.
    for (Properties* block = this; block; block = block->_enclosing) {
        if (block->findVariable(key)) outermost = block;
    }
    if (!outermost) {
        _variables.emplace_back(key, text);
        return;
    }
    for (auto& variable : outermost->_variables) {
        if (variable.first == key) {
            variable.second = text;
            return;
        }
    }
}

// The numbers are scanned into locals, so a half-read text such as "1,x" leaves zeros in out and
// not a stray 1. Text after the last number is ignored: "1,2,3" succeeds as (1, 2). A null out
// only tests the text.
bool Properties::parseVec2(const char* str, Vec2* out) {
    float x = 0, y = 0;
    if (str && std::sscanf(str, "%f,%f", &x, &y) == 2) {
        if (out) out->set(x, y);
        return true;
    }
    if (out) out->set(0.0f, 0.0f);
    return false;
}

bool Properties::parseVec3(const char* str, Vec3* out) {
    float x = 0, y = 0, z = 0;
    if (str && std::sscanf(str, "%f,%f,%f", &x, &y, &z) == 3) {
        if (out) out->set(x, y, z);
        return true;
    }
    if (out) out->set(0.0f, 0.0f, 0.0f);
    return false;
}

bool Properties::parseVec4(const char* str, Vec4* out) {
    float x = 0, y = 0, z = 0, w = 0;
    if (str && std::sscanf(str, "%f,%f,%f,%f", &x, &y, &z, &w) == 4) {
        if (out) out->set(x, y, z, w);
        return true;
    }
    if (out) out->set(0.0f, 0.0f, 0.0f, 0.0f);
    return false;
}

// Reads the axis and then the angle in degrees: "0,0,1,90" is a quarter turn about z. The fallback
// is the rotation that does nothing, (0, 0, 0, 1), rather than all zeros.
bool Properties::parseAxisAngle(const char* str, Quaternion* out) {
    float x = 0, y = 0, z = 0, degrees = 0;
    if (str && std::sscanf(str, "%f,%f,%f,%f", &x, &y, &z, &degrees) == 4) {
        if (out) Quaternion::createFromAxisAngle(Vec3(x, y, z), degrees * 0.017453292f, out);
        return true;
    }
    if (out) out->set(0.0f, 0.0f, 0.0f, 1.0f);
    return false;
}

// Takes exactly '#' and six hex digits, red first: "#ff8000" gives 1, 128 / 255 (about 0.502) and
// 0. The eight-digit form is refused here.
bool Properties::parseColor(const char* str, Vec3* out) {
    unsigned long color = 0;
    if (str && std::strlen(str) == 7 && str[0] == '#' && propertiesHexDigits(str + 1, 6, &color)) {
        if (out) {
            out->set(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                     float(color & 0xFF) / 255.0f);
        }
        return true;
    }
    if (out) out->set(0.0f, 0.0f, 0.0f);
    return false;
}

// Needs all eight digits, with alpha in the last two: "#ff800080" has an alpha of 128 / 255. A
// six-digit colour fails and leaves all four components at 0, alpha included.
bool Properties::parseColor(const char* str, Vec4* out) {
    unsigned long color = 0;
    if (str && std::strlen(str) == 9 && str[0] == '#' && propertiesHexDigits(str + 1, 8, &color)) {
        if (out) {
            out->set(float((color >> 24) & 0xFF) / 255.0f, float((color >> 16) & 0xFF) / 255.0f,
                     float((color >> 8) & 0xFF) / 255.0f, float(color & 0xFF) / 255.0f);
        }
        return true;
    }
    if (out) out->set(0.0f, 0.0f, 0.0f, 0.0f);
    return false;
}

}  // namespace mosaic
