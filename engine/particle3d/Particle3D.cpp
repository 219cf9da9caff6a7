/*
 * Moves particles between a free and an in-use list by splicing, which allocates no list nodes. A
 * pass starts with first and continues with next, and releaseCurrent may drop the current particle
 * on the way.
 */
#include "engine/particle3d/Particle3D.h"

namespace mosaic {

Particle3D* Particle3DPool::acquire() {
    if (_free.empty()) return nullptr;
    _inUse.splice(_inUse.end(), _free, _free.begin());
    return _inUse.back();
}

Particle3D* Particle3DPool::first() {
    _cursor = _inUse.begin();
    _cursorAdvanced = false;
    return _cursor == _inUse.end() ? nullptr : *_cursor;
}

Particle3D* Particle3DPool::next() {
    if (_cursor == _inUse.end()) return nullptr;
    if (_cursorAdvanced) {
        _cursorAdvanced = false;
    } else {
        ++_cursor;
    }
    return _cursor == _inUse.end() ? nullptr : *_cursor;
}

void Particle3DPool::releaseCurrent() {
    if (_cursor == _inUse.end() || _cursorAdvanced) return;
    auto removed = _cursor;
    // Steps off before the splice, or the cursor would follow the node into _free. Releasing B in
    // A, B, C leaves it on C, and the flag makes next return C instead of skipping it.
    ++_cursor;
    _free.splice(_free.end(), _inUse, removed);
    _cursorAdvanced = true;
}

void Particle3DPool::releaseAll() {
    _free.splice(_free.end(), _inUse);
    _cursor = _inUse.begin();
    _cursorAdvanced = false;
}

void Particle3DPool::deleteAll() {
    releaseAll();
    for (Particle3D* particle : _free) delete particle;
    _free.clear();
}

void Particle3DPool::clear() {
    // Forgets the particles without deleting them, unlike deleteAll.
    _inUse.clear();
    _free.clear();
    _cursor = _inUse.end();
    _cursorAdvanced = false;
}

}  // namespace mosaic
