#pragma once

#include <string>
#include <vector>

namespace mosaic {

class Ref;

// Holds the objects autoreleased during a frame and releases them on clear.
// A new pool pushes itself onto the manager's stack and becomes current.
class AutoreleasePool {
public:
    explicit AutoreleasePool(const std::string& name);
    ~AutoreleasePool();

    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Takes the caller's reference to `object`. When its list finds no
    // memory for it, the pool gives that reference up (releases the object)
    // before the failure goes on, so an object handed over as memory runs
    // out is not left held by no one: the caller's reference is gone either way.
    void addObject(Ref* object);
    // Releases every object once per time it was added, first added first.
    // Objects autoreleased by destructors during the clear wait for the next.
    void clear();

    bool contains(const Ref* object) const;
    // True while some pool's clear is releasing its objects: a destructor
    // running then is that of an object only the pool held.
    static bool isClearing();
    size_t size() const { return _managedObjectArray.size(); }
    const std::string& getName() const { return _name; }

private:
    std::vector<Ref*> _managedObjectArray;
    std::string _name;
};

// The process-wide stack of pools; the innermost pool is the current one.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const { return _releasePoolStack.back(); }
    bool isObjectInPools(const Ref* object) const;

    void push(AutoreleasePool* pool) { _releasePoolStack.push_back(pool); }
    void pop() { _releasePoolStack.pop_back(); }

private:
    PoolManager();
    ~PoolManager();

    std::vector<AutoreleasePool*> _releasePoolStack;
};

}  // namespace mosaic
