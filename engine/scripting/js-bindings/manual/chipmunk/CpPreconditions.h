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

// What a refused call is told, after "Error processing arguments: ": what
// was wrong and what to do instead.
namespace cpwhy {
constexpr const char* kNotFinite =
    "a number is NaN or infinite (every number and vector given to cp must be finite)";
constexpr const char* kNegative = "the value must be 0 or more";
constexpr const char* kNegativeOrInfinite = "the value must be finite and 0 or more";
constexpr const char* kCount = "the count must be 1 or more";
constexpr const char* kBodyMass =
    "a body's mass must be finite and 0 or more and its moment 0 or more "
    "(new cp.Body(Infinity, Infinity) makes a static body)";
constexpr const char* kMass = "a body's mass must be finite and 0 or more";
constexpr const char* kRebuildBody =
    "only a dynamic body in no space, with no shapes, joints or contacts, is made again";
constexpr const char* kNotDynamic = "the body is not dynamic (only a dynamic body has this)";
constexpr const char* kBodyType =
    "the type must be cp.BODY_TYPE_DYNAMIC, cp.BODY_TYPE_KINEMATIC or cp.BODY_TYPE_STATIC";
constexpr const char* kActivateStatic =
    "the body is not static, or the shape given is not one of its shapes";
constexpr const char* kNoSpace = "the body is in no space";
constexpr const char* kNoSleepThreshold =
    "the space has no sleep time threshold: call space.setSleepTimeThreshold(seconds) first";
constexpr const char* kGroupAwake = "the group's body is not asleep: put it to sleep first";
constexpr const char* kOtherGroup = "the body is already asleep in another group";
constexpr const char* kMassless =
    "the body's mass and moment must be more than 0 (setMass, setMoment, or a shape's setMass)";
constexpr const char* kBodyInUse =
    "the body is still in a space or has shapes or joints: remove them first";
constexpr const char* kStaticBodyOfSpace =
    "a space's own static body is part of the space and goes with it";
constexpr const char* kShapeKind = "the shape is of another kind";
constexpr const char* kVertexIndex = "the vertex index is outside the polygon's vertices";
constexpr const char* kShapeBodyFreed = "the shape's body was freed";
constexpr const char* kShapeInSpace =
    "the shape is in a space: take it out first (space.removeShape(shape))";
constexpr const char* kJointKind = "the joint is of another kind";
constexpr const char* kJointInSpace =
    "the joint is in a space: take it out first (space.removeConstraint(joint))";
constexpr const char* kContactIndex = "the contact index is outside the arbiter's contacts";
constexpr const char* kLocked =
    "the space is locked while it steps or walks its members (this came from one of its "
    "collision callbacks or an eachBody/eachShape/eachConstraint function): make the change "
    "from a post-step callback, space.addPostStepCallback(function () { ... })";
constexpr const char* kStepInStep =
    "the space is already stepping or walking its members (space.step() from one of its "
    "own callbacks): step each space once per frame, outside its callbacks";
constexpr const char* kTimeStep = "the time step must be a finite number";
constexpr const char* kBodyInThisSpace = "the body is already in this space";
constexpr const char* kBodyInOtherSpace =
    "the body is in another cp.Space (body.getSpace()): a body is in one space at a time; "
    "take it out of that one first (space.removeBody(body))";
constexpr const char* kShapeInThisSpace = "the shape is already in this space";
constexpr const char* kShapeInOtherSpace =
    "the shape is in another cp.Space (shape.getSpace()): a shape is in one space at a time; "
    "take it out of that one first (space.removeShape(shape))";
constexpr const char* kShapeBodyElsewhere =
    "the shape's body is in another cp.Space: a shape goes into its body's space";
constexpr const char* kJointInThisSpace = "the joint is already in this space";
constexpr const char* kJointInOtherSpace =
    "the joint is in another cp.Space (joint.getSpace()): a joint is in one space at a time; "
    "take it out of that one first (space.removeConstraint(joint))";
constexpr const char* kJointBodyFreed = "one of the joint's bodies was freed";
constexpr const char* kJointBodyElsewhere =
    "one of the joint's bodies is in another cp.Space: a joint's bodies are in its space or "
    "in none";
constexpr const char* kRemoveStaticBody = "a space's own static body cannot be taken out of it";
constexpr const char* kBodyNotHere = "the body is not in this space";
constexpr const char* kShapeNotHere = "the shape is not in this space";
constexpr const char* kJointNotHere = "the joint is not in this space";
constexpr const char* kHashSize = "the cell size must be finite and above 0, the count above 0";
constexpr const char* kSpaceNotEmpty =
    "the space still holds bodies, shapes or joints: take them out first (removeBody, "
    "removeShape, removeConstraint), or drop the space and let it be collected with them";
constexpr const char* kMassInStep =
    "a mass, moment or density may not change to 0 during the space's step (inside one of its "
    "callbacks): change it from a post-step callback or between steps";
constexpr const char* kHullCorners = "a polygon needs at least three finite corners";
}  // namespace cpwhy

inline bool cpFinite(double d) {
    return std::isfinite(d);
}
inline bool cpFinite(cpVect v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
template <class T>
inline bool cpFinite(T) {
    return true;
}
inline bool cpNonNegative(double d) {
    return d >= 0.0;
}  // NaN fails

inline bool cpUnlocked(cpSpace* space) {
    return cpWhy(!space || !cpSpaceIsLocked(space), cpwhy::kLocked);
}
inline bool cpIsDynamic(const cpBody* b) {
    return cpBodyGetType(const_cast<cpBody*>(b)) == CP_BODY_TYPE_DYNAMIC;
}
inline bool cpShapeIs(const cpShape* s, cpShapeType type) {
    return s->klass->type == type;
}

// Every number and vector argument is finite (the body's sanity checks).
struct CpPreFinite {
    template <class... A>
    static bool check(A... a) {
        return cpWhy((cpFinite(a) && ...), cpwhy::kNotFinite);
    }
};

// The value after the object is 0 or more.
struct CpPreNonNegative {
    template <class P>
    static bool check(P, cpFloat v) {
        return cpWhy(cpNonNegative(v), cpwhy::kNegative);
    }
};
struct CpPreNonNegativeFinite {
    template <class P>
    static bool check(P, cpFloat v) {
        return cpWhy(cpNonNegative(v) && std::isfinite(v), cpwhy::kNegativeOrInfinite);
    }
};
struct CpPrePositiveInt {
    template <class P>
    static bool check(P, int v) {
        return cpWhy(v > 0, cpwhy::kCount);
    }
};

// --- Bodies ---------------------------------------------------------------------

struct CpPreBodyNew {
    static bool check(cpFloat m, cpFloat i) {
        return cpWhy(cpNonNegative(m) && std::isfinite(m) && cpNonNegative(i), cpwhy::kBodyMass);
    }
};
// Rebuilding a body forgets its links: only a free-standing dynamic body.
struct CpPreBodyInit {
    static bool check(cpBody* b, cpFloat m, cpFloat i) {
        return cpWhy(cpIsDynamic(b) && !b->space && !b->shapeList && !b->constraintList &&
                         !b->arbiterList,
                     cpwhy::kRebuildBody) &&
               CpPreBodyNew::check(m, i);
    }
};
// Inside a step a dynamic body's mass or moment may not fall to 0: the step
// integrates it after the collision callbacks (Chipmunk stops the process
// for it). Between steps it may (a body taking its mass from its shapes
// starts at 0; a step holds such a body in place).
inline bool cpKeepsMassInStep(cpBody* b, cpFloat v) {
    return cpWhy(v > 0 || !cpIsDynamic(b) || !b->space || !cpSpaceIsLocked(b->space),
                 cpwhy::kMassInStep);
}
struct CpPreSetMass {
    static bool check(cpBody* b, cpFloat m) {
        return cpWhy(cpIsDynamic(b), cpwhy::kNotDynamic) &&
               cpWhy(cpNonNegative(m) && std::isfinite(m), cpwhy::kMass) && cpKeepsMassInStep(b, m);
    }
};
struct CpPreSetMoment {
    static bool check(cpBody* b, cpFloat i) {
        return cpWhy(cpNonNegative(i), cpwhy::kNegative) && cpKeepsMassInStep(b, i);
    }
};
struct CpPreSetType {
    static bool check(cpBody* b, cpBodyType t) {
        return cpWhy(t >= CP_BODY_TYPE_DYNAMIC && t <= CP_BODY_TYPE_STATIC, cpwhy::kBodyType) &&
               cpUnlocked(b->space);
    }
};
struct CpPreActivateStatic {
    static bool check(cpBody* b, cpShape* filter) {
        return cpWhy(cpBodyGetType(b) == CP_BODY_TYPE_STATIC && (!filter || filter->body == b),
                     cpwhy::kActivateStatic);
    }
};
struct CpPreSleepWithGroup {
    static bool check(cpBody* b, cpBody* group) {
        if (!cpWhy(cpIsDynamic(b), cpwhy::kNotDynamic) || !cpWhy(b->space, cpwhy::kNoSpace) ||
            !cpUnlocked(b->space))
            return false;
        if (!cpWhy(std::isfinite(cpSpaceGetSleepTimeThreshold(b->space)), cpwhy::kNoSleepThreshold))
            return false;
        if (group && !cpWhy(cpBodyIsSleeping(group), cpwhy::kGroupAwake)) return false;
        if (cpBodyIsSleeping(b))
            return cpWhy(group && b->sleeping.root == group->sleeping.root, cpwhy::kOtherGroup);
        return true;
    }
};
struct CpPreSleep {
    static bool check(cpBody* b) { return CpPreSleepWithGroup::check(b, nullptr); }
};
struct CpPreUpdateVelocity {
    static bool check(cpBody* b, cpVect g, cpFloat damping, cpFloat dt) {
        if (!cpWhy(!cpIsDynamic(b) || (cpBodyGetMass(b) > 0 && cpBodyGetMoment(b) > 0),
                   cpwhy::kMassless))
            return false;
        return CpPreFinite::check(g, damping, dt);
    }
};
// Freed memory must not stay linked: a body leaves its space, shapes and
// constraints first; a space's own static body is part of the space.
struct CpPreBodyFree {
    static bool check(cpBody* b) {
        CpEntry* e = cpRegistryFind(b);
        return e && cpWhy(!e->embedded, cpwhy::kStaticBodyOfSpace) &&
               cpWhy(!b->space && !b->shapeList && !b->constraintList, cpwhy::kBodyInUse);
    }
};

// --- Shapes ---------------------------------------------------------------------

template <cpShapeType Type>
struct CpPreShapeIs {
    template <class... A>
    static bool check(cpShape* s, A...) {
        return cpWhy(cpShapeIs(s, Type), cpwhy::kShapeKind);
    }
};
struct CpPrePolyVert {
    static bool check(cpShape* s, int i) {
        return cpWhy(cpShapeIs(s, CP_POLY_SHAPE), cpwhy::kShapeKind) &&
               cpWhy(i >= 0 && i < cpPolyShapeGetCount(s), cpwhy::kVertexIndex);
    }
};
// The shape's body is read: it must be a live body.
struct CpPreShapeBody {
    template <class... A>
    static bool check(cpShape* s, A... a) {
        return cpWhy(cpRegistryLive(s->body, CpKind::Body), cpwhy::kShapeBodyFreed) &&
               CpPreFinite::check(a...);
    }
};
struct CpPreShapeMass {
    static bool check(cpShape* s, cpFloat v) {
        return cpWhy(!s->body || cpRegistryLive(s->body, CpKind::Body), cpwhy::kShapeBodyFreed) &&
               cpWhy(cpNonNegative(v) && std::isfinite(v), cpwhy::kNegativeOrInfinite) &&
               cpWhy(v > 0 || !s->space || !cpSpaceIsLocked(s->space), cpwhy::kMassInStep);
    }
};
struct CpPreShapeSetBody {
    static bool check(cpShape* s, cpBody*) { return cpWhy(!s->space, cpwhy::kShapeInSpace); }
};
struct CpPreShapeFree {
    static bool check(cpShape* s) { return cpWhy(!s->space, cpwhy::kShapeInSpace); }
};
// A poly shape of more vertices than it keeps inline releases them.
inline bool cpShapeDestroyReleases(cpShape* s) {
    return cpShapeIs(s, CP_POLY_SHAPE) && cpPolyShapeGetCount(s) > CP_POLY_SHAPE_INLINE_ALLOC;
}
struct CpPreShapeDestroy {
    static bool check(cpShape* s) {
        return cpWhy(!cpShapeDestroyReleases(s) || !s->space, cpwhy::kShapeInSpace);
    }
};

// --- Constraints ----------------------------------------------------------------

template <cpBool (*Is)(const cpConstraint*)>
struct CpPreConstraintIs {
    template <class... A>
    static bool check(cpConstraint* c, A...) {
        return cpWhy(Is(c) != 0, cpwhy::kJointKind);
    }
};
struct CpPreConstraintFree {
    static bool check(cpConstraint* c) {
        return cpWhy(!cpConstraintGetSpace(c), cpwhy::kJointInSpace);
    }
};

// --- Arbiters -------------------------------------------------------------------

struct CpPreContactIndex {
    static bool check(cpArbiter* a, int i) {
        return cpWhy(i >= 0 && i < cpArbiterGetCount(a), cpwhy::kContactIndex);
    }
};

// --- Spaces ---------------------------------------------------------------------

// A body, shape or joint is in one space at a time.
inline bool cpNotInSpace(cpSpace* in, cpSpace* s, const char* here, const char* elsewhere) {
    return cpWhy(!in || in != s, here) && cpWhy(!in, elsewhere);
}
// A body a member names is in the space, in none, or is the space's own.
inline bool cpBodyFitsSpace(cpBody* b, cpSpace* s) {
    return !b->space || b->space == s || b == cpSpaceGetStaticBody(s);
}

struct CpPreAddBody {
    static bool check(cpSpace* s, cpBody* b) {
        return cpUnlocked(s) &&
               cpNotInSpace(b->space, s, cpwhy::kBodyInThisSpace, cpwhy::kBodyInOtherSpace);
    }
};
struct CpPreAddShape {
    static bool check(cpSpace* s, cpShape* sh) {
        return cpUnlocked(s) &&
               cpNotInSpace(sh->space, s, cpwhy::kShapeInThisSpace, cpwhy::kShapeInOtherSpace) &&
               cpWhy(cpRegistryLive(sh->body, CpKind::Body), cpwhy::kShapeBodyFreed) &&
               cpWhy(cpBodyFitsSpace(sh->body, s), cpwhy::kShapeBodyElsewhere);
    }
};
struct CpPreAddConstraint {
    static bool check(cpSpace* s, cpConstraint* c) {
        cpBody* a = cpConstraintGetBodyA(c);
        cpBody* b = cpConstraintGetBodyB(c);
        return cpUnlocked(s) &&
               cpNotInSpace(cpConstraintGetSpace(c), s, cpwhy::kJointInThisSpace,
                            cpwhy::kJointInOtherSpace) &&
               cpWhy(cpRegistryLive(a, CpKind::Body) && cpRegistryLive(b, CpKind::Body),
                     cpwhy::kJointBodyFreed) &&
               cpWhy(cpBodyFitsSpace(a, s) && cpBodyFitsSpace(b, s), cpwhy::kJointBodyElsewhere);
    }
};
struct CpPreRemoveBody {
    static bool check(cpSpace* s, cpBody* b) {
        return cpUnlocked(s) && cpWhy(b != cpSpaceGetStaticBody(s), cpwhy::kRemoveStaticBody) &&
               cpWhy(cpSpaceContainsBody(s, b), cpwhy::kBodyNotHere);
    }
};
struct CpPreRemoveShape {
    static bool check(cpSpace* s, cpShape* sh) {
        return cpUnlocked(s) && cpWhy(cpSpaceContainsShape(s, sh), cpwhy::kShapeNotHere);
    }
};
struct CpPreRemoveConstraint {
    static bool check(cpSpace* s, cpConstraint* c) {
        return cpUnlocked(s) && cpWhy(cpSpaceContainsConstraint(s, c), cpwhy::kJointNotHere);
    }
};
struct CpPreReindexShape {
    static bool check(cpSpace* s, cpShape* sh) {
        return cpUnlocked(s) && cpWhy(cpSpaceContainsShape(s, sh), cpwhy::kShapeNotHere);
    }
};
struct CpPreReindexBody {
    static bool check(cpSpace* s, cpBody* b) {
        return cpUnlocked(s) && cpWhy(b->space == s, cpwhy::kBodyNotHere);
    }
};
struct CpPreUnlocked {
    static bool check(cpSpace* s) { return cpUnlocked(s); }
};
struct CpPreSpatialHash {
    static bool check(cpSpace* s, cpFloat dim, int count) {
        return cpUnlocked(s) && cpWhy(dim > 0 && std::isfinite(dim) && count > 0, cpwhy::kHashSize);
    }
};

// True when the space holds no bodies, shapes or constraints of its own and
// its static body carries no shapes.
bool cpSpaceIsEmpty(cpSpace* s);

struct CpPreSpaceEmpty {
    static bool check(cpSpace* s) {
        return cpUnlocked(s) && cpWhy(cpSpaceIsEmpty(s), cpwhy::kSpaceNotEmpty);
    }
};
// Freeing: a destroyed space keeps only its memory, which is all that is
// left to release.
struct CpPreSpaceFree {
    static bool check(cpSpace* s) {
        CpEntry* e = cpRegistryFind(s);
        return (e && e->destroyed) || CpPreSpaceEmpty::check(s);
    }
};
// Nested steps are refused, and a time step that is not finite. (A dynamic
// body of no mass or moment, which Chipmunk stops the process for, is held
// in place through the step instead: see cpjsSpaceStep.)
struct CpPreStep {
    static bool check(cpSpace* s, cpFloat dt);
};

}  // namespace cpjs
}  // namespace mosaic
