#pragma once

// Chipmunk stops the process when one of its preconditions is broken (its
// hard asserts, and the body sanity checks this build keeps). Each entry of
// the binding tables that can reach such a check names one of these; a call
// that breaks it is refused before Chipmunk sees it.

#include <cmath>

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"

namespace mosaic {
namespace cpjs {

inline bool cpFinite(double d) { return std::isfinite(d); }
inline bool cpFinite(cpVect v) { return std::isfinite(v.x) && std::isfinite(v.y); }
template <class T>
inline bool cpFinite(T) {
    return true;
}
inline bool cpNonNegative(double d) { return d >= 0.0; }  // NaN fails

inline bool cpUnlocked(cpSpace* space) { return !space || !cpSpaceIsLocked(space); }
inline bool cpIsDynamic(const cpBody* b) { return cpBodyGetType(const_cast<cpBody*>(b)) == CP_BODY_TYPE_DYNAMIC; }
inline bool cpShapeIs(const cpShape* s, cpShapeType type) { return s->klass->type == type; }

// Every number and vector argument is finite (the body's sanity checks).
struct CpPreFinite {
    template <class... A>
    static bool check(A... a) {
        return (cpFinite(a) && ...);
    }
};

// The value after the object is 0 or more.
struct CpPreNonNegative {
    template <class P>
    static bool check(P, cpFloat v) {
        return cpNonNegative(v);
    }
};
struct CpPreNonNegativeFinite {
    template <class P>
    static bool check(P, cpFloat v) {
        return cpNonNegative(v) && std::isfinite(v);
    }
};
struct CpPrePositiveInt {
    template <class P>
    static bool check(P, int v) {
        return v > 0;
    }
};

// --- Bodies ---------------------------------------------------------------------

struct CpPreBodyNew {
    static bool check(cpFloat m, cpFloat i) { return cpNonNegative(m) && std::isfinite(m) && cpNonNegative(i); }
};
// Rebuilding a body forgets its links: only a free-standing dynamic body.
struct CpPreBodyInit {
    static bool check(cpBody* b, cpFloat m, cpFloat i) {
        return cpIsDynamic(b) && !b->space && !b->shapeList && !b->constraintList && !b->arbiterList &&
               CpPreBodyNew::check(m, i);
    }
};
struct CpPreSetMass {
    static bool check(cpBody* b, cpFloat m) { return cpIsDynamic(b) && cpNonNegative(m) && std::isfinite(m); }
};
struct CpPreSetType {
    static bool check(cpBody* b, cpBodyType t) {
        return t >= CP_BODY_TYPE_DYNAMIC && t <= CP_BODY_TYPE_STATIC && cpUnlocked(b->space);
    }
};
struct CpPreActivateStatic {
    static bool check(cpBody* b, cpShape* filter) {
        return cpBodyGetType(b) == CP_BODY_TYPE_STATIC && (!filter || filter->body == b);
    }
};
struct CpPreSleepWithGroup {
    static bool check(cpBody* b, cpBody* group) {
        if (!cpIsDynamic(b) || !b->space || cpSpaceIsLocked(b->space)) return false;
        if (!std::isfinite(cpSpaceGetSleepTimeThreshold(b->space))) return false;
        if (group && !cpBodyIsSleeping(group)) return false;
        if (cpBodyIsSleeping(b)) return group && b->sleeping.root == group->sleeping.root;
        return true;
    }
};
struct CpPreSleep {
    static bool check(cpBody* b) { return CpPreSleepWithGroup::check(b, nullptr); }
};
struct CpPreUpdateVelocity {
    static bool check(cpBody* b, cpVect g, cpFloat damping, cpFloat dt) {
        if (cpIsDynamic(b) && !(cpBodyGetMass(b) > 0 && cpBodyGetMoment(b) > 0)) return false;
        return CpPreFinite::check(g, damping, dt);
    }
};
// Freed memory must not stay linked: a body leaves its space, shapes and
// constraints first; a space's own static body is part of the space.
struct CpPreBodyFree {
    static bool check(cpBody* b) {
        CpEntry* e = cpRegistryFind(b);
        return e && !e->embedded && !b->space && !b->shapeList && !b->constraintList;
    }
};

// --- Shapes ---------------------------------------------------------------------

template <cpShapeType Type>
struct CpPreShapeIs {
    template <class... A>
    static bool check(cpShape* s, A...) {
        return cpShapeIs(s, Type);
    }
};
struct CpPrePolyVert {
    static bool check(cpShape* s, int i) {
        return cpShapeIs(s, CP_POLY_SHAPE) && i >= 0 && i < cpPolyShapeGetCount(s);
    }
};
// The shape's body is read: it must be a live body.
struct CpPreShapeBody {
    template <class... A>
    static bool check(cpShape* s, A... a) {
        return cpRegistryLive(s->body, CpKind::Body) && CpPreFinite::check(a...);
    }
};
struct CpPreShapeMass {
    static bool check(cpShape* s, cpFloat v) {
        return (!s->body || cpRegistryLive(s->body, CpKind::Body)) && cpNonNegative(v) && std::isfinite(v);
    }
};
struct CpPreShapeSetBody {
    static bool check(cpShape* s, cpBody*) { return !s->space; }
};
struct CpPreShapeFree {
    static bool check(cpShape* s) { return !s->space; }
};
// A poly shape of more vertices than it keeps inline releases them.
inline bool cpShapeDestroyReleases(cpShape* s) {
    return cpShapeIs(s, CP_POLY_SHAPE) && cpPolyShapeGetCount(s) > CP_POLY_SHAPE_INLINE_ALLOC;
}
struct CpPreShapeDestroy {
    static bool check(cpShape* s) { return !cpShapeDestroyReleases(s) || !s->space; }
};

// --- Constraints ----------------------------------------------------------------

template <cpBool (*Is)(const cpConstraint*)>
struct CpPreConstraintIs {
    template <class... A>
    static bool check(cpConstraint* c, A...) {
        return Is(c) != 0;
    }
};
struct CpPreConstraintFree {
    static bool check(cpConstraint* c) { return !cpConstraintGetSpace(c); }
};

// --- Arbiters -------------------------------------------------------------------

struct CpPreContactIndex {
    static bool check(cpArbiter* a, int i) { return i >= 0 && i < cpArbiterGetCount(a); }
};

// --- Spaces ---------------------------------------------------------------------

struct CpPreAddBody {
    static bool check(cpSpace* s, cpBody* b) { return !cpSpaceIsLocked(s) && !b->space; }
};
struct CpPreAddShape {
    static bool check(cpSpace* s, cpShape* sh) {
        return !cpSpaceIsLocked(s) && !sh->space && cpRegistryLive(sh->body, CpKind::Body);
    }
};
struct CpPreAddConstraint {
    static bool check(cpSpace* s, cpConstraint* c) {
        return !cpSpaceIsLocked(s) && !cpConstraintGetSpace(c) && cpRegistryLive(cpConstraintGetBodyA(c), CpKind::Body) &&
               cpRegistryLive(cpConstraintGetBodyB(c), CpKind::Body);
    }
};
struct CpPreRemoveBody {
    static bool check(cpSpace* s, cpBody* b) {
        return !cpSpaceIsLocked(s) && b != cpSpaceGetStaticBody(s) && cpSpaceContainsBody(s, b);
    }
};
struct CpPreRemoveShape {
    static bool check(cpSpace* s, cpShape* sh) { return !cpSpaceIsLocked(s) && cpSpaceContainsShape(s, sh); }
};
struct CpPreRemoveConstraint {
    static bool check(cpSpace* s, cpConstraint* c) { return !cpSpaceIsLocked(s) && cpSpaceContainsConstraint(s, c); }
};
struct CpPreReindexShape {
    static bool check(cpSpace* s, cpShape* sh) { return !cpSpaceIsLocked(s) && cpSpaceContainsShape(s, sh); }
};
struct CpPreReindexBody {
    static bool check(cpSpace* s, cpBody* b) { return !cpSpaceIsLocked(s) && b->space == s; }
};
struct CpPreUnlocked {
    static bool check(cpSpace* s) { return !cpSpaceIsLocked(s); }
};
struct CpPreSpatialHash {
    static bool check(cpSpace* s, cpFloat dim, int count) {
        return !cpSpaceIsLocked(s) && dim > 0 && std::isfinite(dim) && count > 0;
    }
};

// True when the space holds no bodies, shapes or constraints of its own and
// its static body carries no shapes.
bool cpSpaceIsEmpty(cpSpace* s);

struct CpPreSpaceEmpty {
    static bool check(cpSpace* s) { return !cpSpaceIsLocked(s) && cpSpaceIsEmpty(s); }
};
// Freeing: a destroyed space keeps only its memory, which is all that is
// left to release.
struct CpPreSpaceFree {
    static bool check(cpSpace* s) {
        CpEntry* e = cpRegistryFind(s);
        return (e && e->destroyed) || CpPreSpaceEmpty::check(s);
    }
};
// Every dynamic body that the step integrates must have a positive mass and
// moment (Chipmunk stops otherwise); nested steps are refused.
struct CpPreStep {
    static bool check(cpSpace* s, cpFloat dt);
};

}  // namespace cpjs
}  // namespace mosaic
