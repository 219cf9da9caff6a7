// The oracle of the 3D physics generator: a program of bodies, joints and
// steps (tests/shell/check_physics3d_programs.py writes it) run on Bullet alone,
// built as the engine builds its world, printing each body's position after
// each step as the game does.
//
//   physics3d_oracle PROGRAM
//
// Lines: "gravity X Y Z", "box MASS X Y Z W H D", "sphere MASS X Y Z R",
// "capsule MASS X Y Z R H", "cylinder MASS X Y Z R H" (R halved, as the
// engine's cylinder), "hull MASS X Y Z S" (a tetrahedron of size S),
// "mesh 0 X Y Z N" then N triangles of three points, "heightfield 0 X Y Z
// W L SCALE MIN MAX FLIP DIAMOND" then W x L float heights,
// "KIND A B AX AY AZ BX BY BZ ..." a joint of bodies A and B at those points
// of each (frames of those origins): "pin", "hinge" (then its axis, the same
// in both), "slider" and "dof" (then 1 for the frame of A), "cone",
// "move I" (body I to the second world, its joints out of the first),
// "twice I" (body I offered to the world it is not in: printed refused),
// "refjoint A B AX AY AZ BX BY BZ" (a point-to-point joint of a body of each
// world offered to the first: printed refused), "listen I" (body I's
// collision calls and their points counted, printed after each step),
// "remove I" (body I out of its world, its joints there first), "unjoin J"
// (joint J out of the first world), "clear" (every joint and body out of the
// first world), "drop" (the second world gone with its bodies), "gc" and
// "scene" (nothing of Bullet's), "end HOW" (nothing after it), "step DT"
// (both worlds; then each body still in a world, the listened ones' counts,
// and the pairs of both worlds before and after the step).
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A world built as the engine builds a scene's.
struct World {
    btDefaultCollisionConstructionInfo info = [] {
        btDefaultCollisionConstructionInfo made;
        made.m_defaultMaxPersistentManifoldPoolSize = 4096;
        made.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
        made.m_useEpaPenetrationAlgorithm = true;
        return made;
    }();
    btDefaultCollisionConfiguration configuration{info};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    World() { world.setGravity(btVector3(0.0f, -9.8f, 0.0f)); }
};

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream in(argv[1]);
    World first, second;
    btDiscreteDynamicsWorld& world = first.world;
    // What the shapes read from outlives them.
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::vector<float>> heights;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<bool> jointIn;                      // still in the first world
    std::vector<btDiscreteDynamicsWorld*> bodyIn;  // the world each body is in, or null
    std::vector<bool> shown;                        // printed (not taken out nor dropped)
    bool secondLives = true;
    auto pairs = [&]() {
        int held = first.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
        if (secondLives)
            held += second.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
        return held;
    };
    // Body I's joints out of the world they are in, in the order they were added.
    auto unjoinBody = [&](size_t i) {
        for (size_t j = 0; j < joints.size(); ++j) {
            btTypedConstraint* joint = joints[j].get();
            if (jointIn[j] && (&joint->getRigidBodyA() == bodies[i].get() ||
                               &joint->getRigidBodyB() == bodies[i].get())) {
                world.removeConstraint(joint);
                jointIn[j] = false;
            }
        }
    };
    // A listened body's collision callback is called after each step of its
    // world once for each manifold it is in that holds contact points.
    struct Heard {
        bool listened = false;
        int calls = 0, points = 0;
    };
    std::vector<Heard> heard;
    auto hear = [&](btCollisionDispatcher& dispatcher) {
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const int points = manifold->getNumContacts();
            if (points <= 0) continue;
            for (const btCollisionObject* object : {manifold->getBody0(), manifold->getBody1()}) {
                for (size_t i = 0; i < heard.size(); ++i) {
                    if (heard[i].listened && bodies[i].get() == object) {
                        heard[i].calls += 1;
                        heard[i].points += points;
                    }
                }
            }
        }
    };
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "gravity") {
            float x, y, z;
            words >> x >> y >> z;
            world.setGravity(btVector3(x, y, z));
            second.world.setGravity(btVector3(x, y, z));
        } else if (kind == "move") {
            // The body's joints leave the first world with it, in the order they were added.
            size_t i;
            words >> i;
            unjoinBody(i);
            world.removeRigidBody(bodies[i].get());
            second.world.addRigidBody(bodies[i].get());
            bodyIn[i] = &second.world;
        } else if (kind == "twice") {
            // The engine refuses a body a second world: the world's state is untouched.
            size_t i;
            words >> i;
            std::printf("refused %zu\n", i);
        } else if (kind == "refjoint") {
            // The engine refuses a joint whose bodies are in two worlds.
            size_t a, b;
            words >> a >> b;
            std::printf("refused joint %zu %zu\n", a, b);
        } else if (kind == "remove") {
            size_t i;
            words >> i;
            if (bodyIn[i] == &world) unjoinBody(i);
            bodyIn[i]->removeRigidBody(bodies[i].get());
            bodyIn[i] = nullptr;
            shown[i] = false;
        } else if (kind == "unjoin") {
            size_t j;
            words >> j;
            if (jointIn[j]) world.removeConstraint(joints[j].get());
            jointIn[j] = false;
        } else if (kind == "clear") {
            for (size_t j = 0; j < joints.size(); ++j) {
                if (jointIn[j]) world.removeConstraint(joints[j].get());
                jointIn[j] = false;
            }
            for (size_t i = 0; i < bodies.size(); ++i) {
                if (bodyIn[i] != &world) continue;
                world.removeRigidBody(bodies[i].get());
                bodyIn[i] = nullptr;
                shown[i] = false;
            }
        } else if (kind == "drop") {
            for (size_t i = 0; i < bodies.size(); ++i) {
                if (bodyIn[i] != &second.world) continue;
                second.world.removeRigidBody(bodies[i].get());
                bodyIn[i] = nullptr;
                shown[i] = false;
            }
            secondLives = false;
        } else if (kind == "end") {
            break;
        } else if (kind == "gc" || kind == "scene") {
        } else if (kind == "listen") {
            size_t i;
            words >> i;
            heard.resize(std::max(heard.size(), i + 1));
            heard[i].listened = true;
        } else if (kind == "step") {
            float dt;
            words >> dt;
            const int before = pairs();
            world.stepSimulation(dt, 120, 1.0f / 60.0f);
            hear(first.dispatcher);
            if (secondLives) {
                second.world.stepSimulation(dt, 120, 1.0f / 60.0f);
                hear(second.dispatcher);
            }
            for (size_t i = 0; i < bodies.size(); ++i) {
                if (!shown[i]) continue;
                const btVector3& p = bodies[i]->getWorldTransform().getOrigin();
                std::printf("body %zu %.9g %.9g %.9g\n", i, double(p.x()), double(p.y()),
                            double(p.z()));
            }
            for (size_t i = 0; i < heard.size(); ++i)
                if (heard[i].listened && shown[i])
                    std::printf("contacts %zu %d %d\n", i, heard[i].calls, heard[i].points);
            std::printf("pairs %d %d\n", before, pairs());
        } else if (kind == "pin" || kind == "hinge" || kind == "slider" || kind == "cone" ||
                   kind == "dof") {
            size_t a, b;
            float ax, ay, az, bx, by, bz;
            words >> a >> b >> ax >> ay >> az >> bx >> by >> bz;
            btRigidBody& bodyA = *bodies[a];
            btRigidBody& bodyB = *bodies[b];
            const btVector3 pivotA(ax, ay, az), pivotB(bx, by, bz);
            const btTransform frameA(btMatrix3x3::getIdentity(), pivotA);
            const btTransform frameB(btMatrix3x3::getIdentity(), pivotB);
            btTypedConstraint* joint = nullptr;
            if (kind == "pin") joint = new btPoint2PointConstraint(bodyA, bodyB, pivotA, pivotB);
            if (kind == "hinge") {
                float x, y, z;
                words >> x >> y >> z;
                const btVector3 axis(x, y, z);
                joint = new btHingeConstraint(bodyA, bodyB, pivotA, pivotB, axis, axis, false);
            }
            if (kind == "cone") joint = new btConeTwistConstraint(bodyA, bodyB, frameA, frameB);
            if (kind == "slider" || kind == "dof") {
                int useA = 0;
                words >> useA;
                if (kind == "slider")
                    joint = new btSliderConstraint(bodyA, bodyB, frameA, frameB, useA == 1);
                else joint = new btGeneric6DofConstraint(bodyA, bodyB, frameA, frameB, useA == 1);
            }
            joints.emplace_back(joint);
            world.addConstraint(joint, true);
            jointIn.push_back(true);
        } else if (!kind.empty()) {
            float mass, x, y, z;
            words >> mass >> x >> y >> z;
            std::vector<float> n;
            for (float v; words >> v;) n.push_back(v);
            n.resize(std::max<size_t>(n.size(), 7), 0.0f);
            btCollisionShape* shape = nullptr;
            if (kind == "box")
                shape = new btBoxShape(btVector3(n[0] * 0.5f, n[1] * 0.5f, n[2] * 0.5f));
            if (kind == "sphere") shape = new btSphereShape(n[0]);
            if (kind == "capsule") shape = new btCapsuleShape(n[0], n[1]);
            if (kind == "cylinder")
                shape = new btCylinderShape(btVector3(n[0] * 0.5f, n[1] * 0.5f, n[0] * 0.5f));
            if (kind == "hull") {
                auto* hull = new btConvexHullShape();
                hull->addPoint(btVector3(0, 0, 0), false);
                hull->addPoint(btVector3(n[0], 0, 0), false);
                hull->addPoint(btVector3(0, n[0], 0), false);
                hull->addPoint(btVector3(0, 0, n[0]), true);
                shape = hull;
            }
            if (kind == "mesh") {
                // Small meshes: 16-bit indices, as the engine chooses below 65536 points.
                const int count = int(n[0]);
                auto* mesh = new btTriangleMesh(false, true);
                meshes.emplace_back(mesh);
                for (int i = 0; i < count; ++i) {
                    const float* t = n.data() + 1 + 9 * i;
                    mesh->addTriangle(btVector3(t[0], t[1], t[2]), btVector3(t[3], t[4], t[5]),
                                      btVector3(t[6], t[7], t[8]), false);
                }
                shape = new btBvhTriangleMeshShape(mesh, true, true);
            }
            if (kind == "heightfield") {
                const int width = int(n[0]), length = int(n[1]);
                heights.emplace_back(n.begin() + 7, n.begin() + 7 + width * length);
                auto* terrain =
                    new btHeightfieldTerrainShape(width, length, heights.back().data(), n[2], n[3],
                                                  n[4], 1, PHY_FLOAT, n[5] == 1.0f);
                terrain->setUseDiamondSubdivision(n[6] == 1.0f);
                shape = terrain;
            }
            if (!shape) return 3;
            shapes.emplace_back(shape);
            btVector3 inertia(0, 0, 0);
            if (mass != 0.0f) shape->calculateLocalInertia(mass, inertia);
            btTransform start;
            start.setIdentity();
            start.setOrigin(btVector3(x, y, z));
            states.emplace_back(new btDefaultMotionState(start));
            btRigidBody::btRigidBodyConstructionInfo construction(mass, states.back().get(), shape,
                                                                  inertia);
            bodies.emplace_back(new btRigidBody(construction));
            world.addRigidBody(bodies.back().get());
            bodyIn.push_back(&world);
            shown.push_back(true);
        }
    }
    for (size_t j = 0; j < joints.size(); ++j)
        if (jointIn[j]) world.removeConstraint(joints[j].get());
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodyIn[i]) bodyIn[i]->removeRigidBody(bodies[i].get());
    return 0;
}
