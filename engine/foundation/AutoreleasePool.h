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

    // Never fails, and allocates nothing: the pool chains its objects
    // through themselves (an object whose maker ran out of memory as it
    // handed it over would otherwise be held by no one). An object already
    // in a pool's chain is held once more there.
    void addObject(Ref* object) noexcept;
    // Releases every object once per time it was added, first added first.
    // Objects autoreleased by destructors during the clear wait for the next
    // (but for one still waiting in this clear, which is held once more in it).
    void clear();

    bool contains(const Ref* object) const;
    // True while some pool's clear is releasing its objects: a destructor
    // running then is that of an object only the pool held.
    static bool isClearing();
    size_t size() const;
    const std::string& getName() const { return _name; }

private:
    Ref* _first = nullptr;
    Ref* _last = nullptr;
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
