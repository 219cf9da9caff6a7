#pragma once

// The Chipmunk objects that scripts may name. Every handle a script passes
// back is looked up here first: an address that no binding made (a forged
// handle), one whose object was freed, or one of another kind is refused
// before it reaches Chipmunk, which would otherwise read it as memory.
//
// Beside the registry, one traced table keeps the script values that native
// Chipmunk records hold: a body's user data, the script objects of members
// added to a space through its methods, the functions of collision
// handlers. The GC moves objects, so each is a traced JS::Heap.
// Main thread only.

#include <cstdint>
#include <string>

#include <jsapi.h>

#include <chipmunk/chipmunk.h>

namespace mosaic {
namespace cpjs {

enum class CpKind : uint8_t { Body, Shape, Constraint, Space, Arbiter };

// A body a shape or joint names, with the serial of the body's entry: a
// body freed and another registered at its address is not the same one.
struct CpBodyLink {
    void* body = nullptr;
    uint64_t serial = 0;
};

struct CpEntry {
    CpKind kind;
    // destroy released what the object held: only freeing is left.
    bool destroyed = false;
    // Lives inside another object (a space's static body): never freed alone.
    bool embedded = false;
    // A body whose owning script object is gone while registered shapes or
    // joints still name it: freed when the last of them goes.
    bool orphaned = false;
    // A body held through steps for want of a mass, or a joint left out of
    // them, was told so (once).
    bool toldHeld = false;
    // Registered shapes and joints that name this body.
    uint32_t dependents = 0;
    uint64_t serial = 0;
    // The bodies a shape or joint counts in (a joint names two).
    CpBodyLink links[2];
    // What the content account holds for a body or shape, and for the pairs
    // a shape makes in its space.
    size_t charged = 0;
    size_t pairsCharged = 0;
};

// Registers a new object; a body or a shape is first charged to the content
// account. False when the account refuses it (said in the account's line):
// nothing is registered and the caller frees the object.
bool cpRegistryAdd(void* native, CpKind kind, bool embedded = false);
// Charges the pairs `shape` makes with the shapes whose boxes overlap its own
// in `space`, before it is added there. False when the account refuses them
// (said in its line): the shape is not to be added.
bool cpChargeShapePairs(cpSpace* space, cpShape* shape);
// The shape left its space: what its pairs were charged is given back.
void cpReleaseShapePairs(cpShape* shape);
// Ends every contact of a space that goes (unlocked), without events: taking
// each shape out of it would search every cached contact for its own, so a
// pile of n shapes with n * n / 2 contacts took n cubed to go.
void cpDropSpaceContacts(cpSpace* space);
// What a script is told when the account refused what it made or added.
extern const char* const kCpRefusedForContent;
// Registers a new space together with its static body.
void cpRegistryAddSpace(cpSpace* space);
// Removes the entry; an orphaned body that no registered shape or joint
// names any more is then released (cpReleaseOrphanedBody).
void cpRegistryRemove(void* native);
// A shape's body has changed: it counts in its new body, no longer in the
// old one.
void cpRegistryRelinkBodies(void* native);
// Defined by the bindings: frees an orphaned body nothing names any more.
void cpReleaseOrphanedBody(cpBody* body);
// Null when the address names no registered object.
CpEntry* cpRegistryFind(void* native);
// Registered, of that kind and not destroyed.
bool cpRegistryLive(const void* native, CpKind kind);
size_t cpRegistrySize();
// The registered bodies, shapes and constraints that name a space which is
// not (or no longer) a registered space: none, when every space that went
// took its members out first.
size_t cpRegistryMembersOfGoneSpaces();

// Why the call being checked is refused: set by the first check that fails
// (cpWhy), said after "Error processing arguments: " and cleared by
// cpRefusalText. Null when the check has nothing more to say.
inline const char*& cpRefusal() {
    static const char* why = nullptr;
    return why;
}
inline bool cpWhy(bool ok, const char* why) {
    if (!ok && !cpRefusal()) cpRefusal() = why;
    return ok;
}
// "Error processing arguments", with the reason when one was given.
std::string cpRefusalText();

// Traced script values held for natives. A slot is named by the native and a
// tag; setting null clears it.
enum class CpRootTag : uint8_t { UserData, SpaceMember, Prototype };
void cpRootSet(void* native, CpRootTag tag, JSObject* value);
JSObject* cpRootGet(void* native, CpRootTag tag);
void cpRootClear(void* native, CpRootTag tag);
// Clears every slot of the native (it is being freed).
void cpRootClearAll(void* native);

// A script function or object a native record refers to: kept alive by the
// record for as long as the record lives (collision handler records,
// post-step records), or, when weak, only followed when the GC moves it and
// dropped when something else let it die (a value the record's owner keeps
// alive already, where a strong hold would make a cycle nothing collects).
class CpTracedValue {
public:
    explicit CpTracedValue(bool weak = false);
    ~CpTracedValue();
    CpTracedValue(const CpTracedValue&) = delete;
    CpTracedValue& operator=(const CpTracedValue&) = delete;
    void set(JSObject* obj) { _obj = obj; }
    JSObject* get() const { return _obj; }
    explicit operator bool() const { return _obj != nullptr; }
    void trace(JSTracer* trc);
    bool weak() const { return _weak; }
    JS::Heap<JSObject*>& heap() { return _obj; }

private:
    JS::Heap<JSObject*> _obj;
    bool _weak;
};

// Runs once the script host's context is gone (or replaced): every traced
// value is dropped; the registry stays, since Chipmunk objects outlive a
// script restart.
void cpRootsAttach(JSContext* cx);

}  // namespace cpjs
}  // namespace mosaic
