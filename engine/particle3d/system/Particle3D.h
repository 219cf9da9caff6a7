#pragma once

#include <list>
#include <map>
#include <string>

#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"

namespace mosaic {

// The record every 3D particle extends.
struct Particle3D {
    virtual ~Particle3D() = default;

    Vec3 position;
    Quaternion orientation;
    Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 lb_uv{0.0f, 0.0f};
    Vec2 rt_uv{1.0f, 1.0f};
    float width = 1.0f;
    float height = 1.0f;
    float depth = 1.0f;
    // Values other components hang on the particle; the particle owns none.
    std::map<std::string, void*> userDefs;
};

// Particles in two lists, in use and free. Emission and expiry only move
// list nodes; the pool never makes particles, its owner adds them.
class Particle3DPool {
public:
    using PoolList = std::list<Particle3D*>;

    // Appends to the free list.
    void add(Particle3D* particle) { _free.push_back(particle); }
    // Moves the first free particle to the end of the in-use list; null when none is free.
    Particle3D* acquire();
    // Cursor to the first particle in use; starts a pass over the particles
    // in use now.
    Particle3D* first();
    // Advances the cursor; null at the end of the pass. Particles acquired
    // during a pass are not part of it: they wait for the next one, so that
    // a pass always ends, whatever its particles emit.
    Particle3D* next();
    // Frees the particle under the cursor; the following `next` yields the
    // particle that came after it.
    void releaseCurrent();
    void releaseAll();
    // releaseAll, then deletes every particle.
    void deleteAll();
    bool empty() const { return _inUse.empty(); }
    size_t activeCount() const { return _inUse.size(); }
    size_t freeCount() const { return _free.size(); }
    const PoolList& getActiveDataList() const { return _inUse; }
    const PoolList& getUnActiveDataList() const { return _free; }
    // Deletes no particle: for owners that delete them another way.
    void clear();

private:
    PoolList _inUse;
    PoolList _free;
    PoolList::iterator _cursor = _inUse.end();
    // Set by releaseCurrent: the cursor already stands on the next particle.
    bool _cursorAdvanced = false;
    // Particles of the pass not yet reached by `next`.
    size_t _passLeft = 0;
};

}  // namespace mosaic
