#include "engine/foundation/AutoreleasePool.h"

#include <new>

#include "engine/foundation/Ref.h"

namespace mosaic {

namespace {
PoolManager* g_poolManager = nullptr;
}

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name) {
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

namespace {
int g_poolClears = 0;  // clears in progress (a destructor may clear a nested pool)
}  // namespace

void AutoreleasePool::addObject(Ref* object) noexcept {
    // An object is in one chain at most, the one whose count it has.
    if (object->_poolChainHeld++ > 0) return;
    object->_poolChainNext = nullptr;
    if (_last)
        _last->_poolChainNext = object;
    else
        _first = object;
    _last = object;
}

void AutoreleasePool::clear() {
    // Take the chain out first: destructors may autorelease into this pool.
    Ref* chain = _first;
    _first = _last = nullptr;
    ++g_poolClears;
    while (chain) {
        Ref* object = chain;
        chain = object->_poolChainNext;
        unsigned int held = object->_poolChainHeld;
        object->_poolChainNext = nullptr;
        object->_poolChainHeld = 0;
        while (held--) object->release();
    }
    --g_poolClears;
}

size_t AutoreleasePool::size() const {
    size_t held = 0;
    for (const Ref* object = _first; object; object = object->_poolChainNext)
        held += object->_poolChainHeld;
    return held;
}

bool AutoreleasePool::isClearing() {
    return g_poolClears > 0;
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* chained = _first; chained; chained = chained->_poolChainNext)
        if (chained == object) return true;
    return false;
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
