/* The oracle of the 2D physics generator: plays a program of the generator's
 * operations (one a line, on standard input) directly on Chipmunk, every
 * number narrowed to a 32-bit float on the way in and on the way out as the
 * script binding narrows them, and prints what the generated script prints:
 * each body's place, angle and velocities as the bits of their floats, and
 * the collision handlers' counts. Each such line starts "gen: ", as the
 * script's do (Chipmunk prints its own banner beside them).
 *
 *   physics2d_oracle < program.ops
 */
#include <chipmunk/chipmunk.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Ids in a program index these tables directly, so bodies, shapes and joints each run from 0 to
   255 and spaces from 0 to 1; a program makes at most 8 handlers. */
enum { kMaxItems = 256, kMaxSpaces = 2, kMaxHandlers = 8 };

static cpSpace* spaces[kMaxSpaces];
static cpBody* bodies[kMaxItems];
static cpShape* shapes[kMaxItems];
/* Holds no body index: finishShape stores the owner flag here, 0 or -1, and the move operation
   reads it to leave shapes on static bodies where they are. */
static int shapeBody[kMaxItems];
static cpConstraint* joints[kMaxItems];

/* One per handler operation, reached by the callbacks through userData. A rejectEvery of 0 turns
   rejection off. */
struct Counts {
    int space, begin, pre, post, separate, later, rejectEvery;
};
static uintptr_t keys;

/* Every second begin takes the arbiter's second shape out after the step,
 * when it is on a dynamic body and still in the space. */
static void later(cpSpace* space, void* key, void* data) {
    struct Counts* c = data;
    ++c->later;
    cpShape* gone = (cpShape*)((void**)key)[1];
    /* One shape can be queued by two pairs in the same step. The first call removes it, and the
       second then finds it in no space and leaves it alone, though both are counted. */
    if (cpShapeGetSpace(gone) == space &&
        cpBodyGetType(cpShapeGetBody(gone)) == CP_BODY_TYPE_DYNAMIC)
        cpSpaceRemoveShape(space, gone);
    free(key);
}
static struct Counts handlers[kMaxHandlers];
static int handlerCount;

/* The round trip drops what a float cannot hold: 0.1 comes back as 0.10000000149011612. */
static double narrow(double d) { return (double)(float)d; }

/* Copies the float's representation, so equal output means bit-for-bit equality: 1.0 gives
   3f800000, and -0.0 (80000000) differs from 0.0. */
static unsigned bits(double d) {
    float f = (float)d;
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

/* Reads the next number and moves the caller's cursor past it, so successive calls take successive
   fields. strtod leaves end at the start when nothing converts, which ends the run with status 2. */
static double num(char** at) {
    char* end = NULL;
    double d = strtod(*at, &end);
    if (end == *at) {
        fprintf(stderr, "oracle: a number expected at \"%s\"\n", *at);
        exit(2);
    }
    *at = end;
    return narrow(d);
}

/* strtol moves the cursor itself. Where no digits follow, the result is 0 and the cursor stays
   put. */
static int whole(char** at) { return (int)strtol(*at, at, 10); }

static cpVect vect(char** at) {
    /* C does not fix the order in which arguments are evaluated, so x is read in its own
       statement. Two num calls inside cpv could swap the coordinates. */
    double x = num(at);
    return cpv(x, num(at));
}

/* A body named by the program: an index, or s0 / s1 for a space's own
 * static body. */
static cpBody* bodyRef(char** at) {
    while (**at == ' ') ++*at;
    /* "s1" steps over the letter and gives the static body of space 1, while a plain "1" gives
       bodies[1]. The space must already have been made. */
    if (**at == 's') {
        ++*at;
        return cpSpaceGetStaticBody(spaces[whole(at)]);
    }
    return bodies[whole(at)];
}

static cpBool begin(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    struct Counts* c = data;
    ++c->begin;
    if (c->begin % 2 == 0) {
        cpShape *a, *b;
        cpArbiterGetShapes(arb, &a, &b);
        /* Chipmunk keeps one post-step callback per key pointer, so each registration needs a
           block of its own or a second would be dropped. The block also carries the shape to the
           callback, which frees it. */
        void** key = malloc(2 * sizeof(void*));
        key[0] = (void*)++keys;
        key[1] = b;
        cpSpaceAddPostStepCallback(space, later, key, c);
    }
    /* False makes Chipmunk ignore the pair until it separates. With rejectEvery 3, begins 3 and 6
       are refused; the test for 0 comes first, so there is no division by zero. */
    return c->rejectEvery == 0 || c->begin % c->rejectEvery != 0;
}
static cpBool pre(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    ++((struct Counts*)data)->pre;
    return cpTrue;
}
static void post(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    ++((struct Counts*)data)->post;
}
/* Chipmunk also calls this when a shape that is touching another is removed from its space, so
   removals by later and by the move operation can add to the count. */
static void separate(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    ++((struct Counts*)data)->separate;
}

static void finishShape(int id, int body, char** at) {
    cpShape* s = shapes[id];
    shapeBody[id] = body;
    cpShapeSetFriction(s, num(at));
    cpShapeSetElasticity(s, num(at));
    cpShapeSetCollisionType(s, (cpCollisionType)whole(at));
}

/* Builds the joint but leaves adding it to the caller. Parameters are consumed in the
   constructor's order: all but the last go into locals first, so no call holds two reads whose
   order C leaves open. An unknown kind ends the run with status 2. */
static cpConstraint* newJoint(const char* kind, cpBody* a, cpBody* b, char** at) {
    if (!strcmp(kind, "cpGrooveJointNew")) {
        cpVect g1 = vect(at), g2 = vect(at);
        return cpGrooveJointNew(a, b, g1, g2, vect(at));
    }
    if (!strcmp(kind, "cpSimpleMotorNew")) return cpSimpleMotorNew(a, b, num(at));
    if (!strcmp(kind, "cpPivotJointNew")) return cpPivotJointNew(a, b, vect(at));
    if (!strcmp(kind, "cpPinJointNew")) {
        cpVect p = vect(at);
        return cpPinJointNew(a, b, p, vect(at));
    }
    if (!strcmp(kind, "cpSlideJointNew")) {
        cpVect p = vect(at), q = vect(at);
        double lo = num(at);
        return cpSlideJointNew(a, b, p, q, lo, num(at));
    }
    if (!strcmp(kind, "cpGearJointNew")) {
        double phase = num(at);
        return cpGearJointNew(a, b, phase, num(at));
    }
    if (!strcmp(kind, "cpDampedRotarySpringNew")) {
        double rest = num(at), stiff = num(at);
        return cpDampedRotarySpringNew(a, b, rest, stiff, num(at));
    }
    if (!strcmp(kind, "cpDampedSpringNew")) {
        cpVect p = vect(at), q = vect(at);
        double rest = num(at), stiff = num(at);
        return cpDampedSpringNew(a, b, p, q, rest, stiff, num(at));
    }
    if (!strcmp(kind, "cpRatchetJointNew")) {
        double phase = num(at);
        return cpRatchetJointNew(a, b, phase, num(at));
    }
    if (!strcmp(kind, "cpRotaryLimitJointNew")) {
        double lo = num(at);
        return cpRotaryLimitJointNew(a, b, lo, num(at));
    }
    fprintf(stderr, "oracle: no joint %s\n", kind);
    exit(2);
}

static void printBody(int id) {
    cpBody* b = bodies[id];
    cpVect p = cpBodyGetPosition(b), v = cpBodyGetVelocity(b);
    printf("gen: body %d %08x %08x %08x %08x %08x %08x\n", id, bits(p.x), bits(p.y),
           bits(cpBodyGetAngle(b)), bits(v.x), bits(v.y), bits(cpBodyGetAngularVelocity(b)));
}

int main(void) {
    static char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        char op[32] = "";
        int used = 0;
        /* %n records how far the name reached without counting as a conversion, so 1 means a name
           was found and blank lines are skipped. */
        if (sscanf(line, "%31s%n", op, &used) != 1) continue;
        char* at = line + used;
        if (!strcmp(op, "space")) {
            int id = whole(&at);
            cpSpace* s = spaces[id] = cpSpaceNew();
            cpSpaceSetGravity(s, vect(&at));
            cpSpaceSetIterations(s, whole(&at));
            double sleep = num(&at);
            /* With zero or less the threshold keeps Chipmunk's default of infinity, and bodies
               never fall asleep. */
            if (sleep > 0) cpSpaceSetSleepTimeThreshold(s, sleep);
        } else if (!strcmp(op, "body")) {
            int id = whole(&at), space = whole(&at);
            double m = num(&at);
            cpBody* b = bodies[id] = cpBodyNew(m, num(&at));
            /* In the script's order: added, then placed. */
            cpSpaceAddBody(spaces[space], b);
            cpBodySetPosition(b, vect(&at));
            cpBodySetAngle(b, num(&at));
            cpBodySetVelocity(b, vect(&at));
            cpBodySetAngularVelocity(b, num(&at));
        } else if (!strcmp(op, "shape")) {
            char fn[64] = "";
            int id = whole(&at);
            sscanf(at, " %63s%n", fn, &used);
            /* This time used counts from at, not from the start of the line, and includes the
               leading space. */
            at += used;
            while (*at == ' ') ++at;
            /* 0: on a body of the program's, -1: on a space's static body. */
            const int owner = *at == 's' ? -1 : 0;
            cpBody* b = bodyRef(&at);
            int space = whole(&at);
            if (!strcmp(fn, "cpCircleShapeNew")) {
                double r = num(&at);
                shapes[id] = cpCircleShapeNew(b, r, vect(&at));
            } else if (!strcmp(fn, "cpSegmentShapeNew")) {
                cpVect p = vect(&at), q = vect(&at);
                shapes[id] = cpSegmentShapeNew(b, p, q, num(&at));
            } else if (!strcmp(fn, "cpPolyShapeNew")) {
                int count = whole(&at);
                cpVect verts[16];
                for (int i = 0; i < count && i < 16; ++i) verts[i] = vect(&at);
                cpVect offset = vect(&at);
                /* The transform shifts the vertices by the offset before Chipmunk takes their
                   convex hull; the last 0 is the corner radius. */
                shapes[id] = cpPolyShapeNew(b, count, verts, cpTransformTranslate(offset), 0);
            } else {
                fprintf(stderr, "oracle: no shape %s\n", fn);
                return 2;
            }
            cpSpaceAddShape(spaces[space], shapes[id]);
            finishShape(id, owner, &at);
        } else if (!strcmp(op, "joint")) {
            char fn[64] = "";
            int id = whole(&at);
            sscanf(at, " %63s%n", fn, &used);
            at += used;
            int space = whole(&at);
            cpBody* a = bodyRef(&at);
            cpBody* b = bodyRef(&at);
            joints[id] = newJoint(fn, a, b, &at);
            cpSpaceAddConstraint(spaces[space], joints[id]);
        } else if (!strcmp(op, "handler")) {
            int space = whole(&at), ta = whole(&at), tb = whole(&at);
            /* Points into a static array, so userData stays valid for the whole run. Handlers are
               numbered in the order they are made. */
            struct Counts* c = &handlers[handlerCount++];
            c->space = space;
            c->rejectEvery = whole(&at);
            cpCollisionHandler* h = cpSpaceAddCollisionHandler(spaces[space], ta, tb);
            h->beginFunc = begin;
            h->preSolveFunc = pre;
            h->postSolveFunc = post;
            h->separateFunc = separate;
            h->userData = c;
        } else if (!strcmp(op, "step")) {
            int space = whole(&at);
            /* The handlers' callbacks run inside this call. Chipmunk runs later once the space is
               unlocked, when removing a shape is allowed. */
            cpSpaceStep(spaces[space], num(&at));
        } else if (!strcmp(op, "print")) {
            for (;;) {
                char* next = NULL;
                long id = strtol(at, &next, 10);
                /* "print 3 5" prints bodies 3 and 5, then stops where strtol converts nothing. */
                if (next == at) break;
                printBody((int)id);
                at = next;
            }
        } else if (!strcmp(op, "move")) {
            /* A body and its shapes leave their space for the other. */
            int id = whole(&at), to = whole(&at);
            cpBody* b = bodies[id];
            /* Taken before the removal, after which the body no longer knows its space. */
            cpSpace* from = cpBodyGetSpace(b);
            /* The shapes are marked before any is removed, since removal clears the space the test
               compares. One already taken out by later is not marked, so it does not come back in
               the new space. */
            int moved[kMaxItems] = {0};
            for (int i = 0; i < kMaxItems; ++i)
                moved[i] = shapes[i] && shapeBody[i] == 0 && cpShapeGetBody(shapes[i]) == b &&
                           cpShapeGetSpace(shapes[i]) == from;
            for (int i = 0; i < kMaxItems; ++i)
                if (moved[i]) cpSpaceRemoveShape(from, shapes[i]);
            cpSpaceRemoveBody(from, b);
            cpSpaceAddBody(spaces[to], b);
            for (int i = 0; i < kMaxItems; ++i)
                if (moved[i]) cpSpaceAddShape(spaces[to], shapes[i]);
        } else if (!strcmp(op, "counts")) {
            for (int i = 0; i < handlerCount; ++i)
                printf("gen: handler %d %d %d %d %d %d\n", i, handlers[i].begin, handlers[i].pre,
                       handlers[i].post, handlers[i].separate, handlers[i].later);
        } else if (!strcmp(op, "say")) {
            while (*at == ' ') ++at;
            /* The text still ends with the newline fgets kept, so the format adds none. */
            printf("gen: %s", at);
        } else {
            fprintf(stderr, "oracle: no operation %s\n", op);
            return 2;
        }
    }
    /* Everything goes, so that a run under the leak checker is clean: the
     * spaces first (their end wakes their bodies), then their members. */
    for (int i = 0; i < kMaxSpaces; ++i)
        if (spaces[i]) cpSpaceFree(spaces[i]);
    /* cpSpaceFree does not free a space's members, so they are freed from the tables, including
       shapes that later took out. Bodies go last, after the joints and shapes that point to them. */
    for (int i = 0; i < kMaxItems; ++i) {
        if (joints[i]) cpConstraintFree(joints[i]);
        if (shapes[i]) cpShapeFree(shapes[i]);
    }
    for (int i = 0; i < kMaxItems; ++i)
        if (bodies[i]) cpBodyFree(bodies[i]);
    return 0;
}
