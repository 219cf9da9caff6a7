#include "engine/foundation/AutoreleasePool.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Ref.h"

namespace mosaic {

namespace {
PoolManager* g_poolManager = nullptr;
}

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name) {
    _managedObjectArray.reserve(150);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

namespace {
int g_poolClears = 0;  // clears in progress (a destructor may clear a nested pool)
}  // namespace

void AutoreleasePool::addObject(Ref* object) {
    try {
        _managedObjectArray.push_back(object);
    } catch (...) {
        object->release();
        throw;
    }
}

void AutoreleasePool::clear() {
    // Take the list out first: destructors may autorelease into this pool.
    std::vector<Ref*> releasing;
    releasing.swap(_managedObjectArray);
    ++g_poolClears;
    for (Ref* object : releasing) object->release();
    --g_poolClears;
}

bool AutoreleasePool::isClearing() {
    return g_poolClears > 0;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_managedObjectArray.begin(), _managedObjectArray.end(), object) !=
           _managedObjectArray.end();
}

PoolManager* PoolManager::getInstance() {
    if (!g_poolManager) {
        g_poolManager = new (std::nothrow) PoolManager();
        // The first pool pushes itself onto the new manager.
        new AutoreleasePool("mosaic autorelease pool");
    }
    return g_poolManager;
}

void PoolManager::destroyInstance() {
    delete g_poolManager;
    g_poolManager = nullptr;
}

PoolManager::PoolManager() { _releasePoolStack.reserve(10); }

PoolManager::~PoolManager() {
    // Each pool's destructor clears it and pops it off the stack.
    while (!_releasePoolStack.empty()) delete _releasePoolStack.back();
}

bool PoolManager::isObjectInPools(const Ref* object) const {
    for (const AutoreleasePool* pool : _releasePoolStack) {
        if (pool->contains(object)) return true;
    }
    return false;
}

}  // namespace mosaic
