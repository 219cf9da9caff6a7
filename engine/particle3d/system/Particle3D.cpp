/*
 * Recycles particles by splicing list nodes between the in-use and free lists, which allocates
 * nothing. A pass runs from first through next until null, and releaseCurrent acts on the particle
 * last returned. The cursor, its flag and the pass count are shared, so a pool supports one pass
 * at a time.
 */
#include "engine/particle3d/system/Particle3D.h"

namespace mosaic {

Particle3D* Particle3DPool::acquire() {
    if (_free.empty()) return nullptr;
    _inUse.splice(_inUse.end(), _free, _free.begin());
    return _inUse.back();
}

Particle3D* Particle3DPool::first() {
    _cursor = _inUse.begin();
    _cursorAdvanced = false;
    // New particles join the end of the list, behind every particle of this
    // pass: counting the pass's particles is enough to leave them out.
    _passLeft = _inUse.size();
    if (_cursor == _inUse.end()) return nullptr;
    --_passLeft;
    return *_cursor;
}

Particle3D* Particle3DPool::next() {
    if (_cursor == _inUse.end()) return nullptr;
    if (_cursorAdvanced) {
        _cursorAdvanced = false;
    } else {
        ++_cursor;
    }
    if (_cursor == _inUse.end() || _passLeft == 0) {
        // Parked at the end, the cursor makes further next and releaseCurrent calls do nothing
        // until first starts a new pass.
        _cursor = _inUse.end();
        return nullptr;
    }
    --_passLeft;
    return *_cursor;
}

void Particle3DPool::releaseCurrent() {
    if (_cursor == _inUse.end() || _cursorAdvanced) return;
    auto removed = _cursor;
    // Step off before the splice, because the iterator would follow its node into the free list.
    ++_cursor;
    _free.splice(_free.end(), _inUse, removed);
    _cursorAdvanced = true;
}

void Particle3DPool::releaseAll() {
    _free.splice(_free.end(), _inUse);
    _cursor = _inUse.begin();
    _cursorAdvanced = false;
    _passLeft = 0;
}

void Particle3DPool::deleteAll() {
    releaseAll();
    for (Particle3D* particle : _free) delete particle;
    _free.clear();
}

void Particle3DPool::clear() {
    _inUse.clear();
    _free.clear();
    _cursor = _inUse.end();
    _cursorAdvanced = false;
    _passLeft = 0;
}

}  // namespace mosaic
