// The oracle of the 3D physics generator: a program of bodies, joints and
// steps (tests/shell/physics3d_programs.py writes it) run on Bullet alone,
// built as the engine builds its world, printing each body's position after
// each step as the game does.
//
//   physics3d_oracle PROGRAM
//
// Lines: "gravity X Y Z", "box MASS X Y Z W H D", "sphere MASS X Y Z R",
// "capsule MASS X Y Z R H", "cylinder MASS X Y Z R H" (R halved, as the
// engine's cylinder), "hull MASS X Y Z S" (a tetrahedron of size S),
// "pin A B AX AY AZ BX BY BZ" (a point-to-point joint of bodies A and B at
// those points of each),
// "step DT".
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream in(argv[1]);
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    info.m_useEpaPenetrationAlgorithm = true;
    btDefaultCollisionConfiguration configuration(info);
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0.0f, -9.8f, 0.0f));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "gravity") {
            float x, y, z;
            words >> x >> y >> z;
            world.setGravity(btVector3(x, y, z));
        } else if (kind == "step") {
            float dt;
            words >> dt;
            world.stepSimulation(dt, 120, 1.0f / 60.0f);
            for (size_t i = 0; i < bodies.size(); ++i) {
                const btVector3& p = bodies[i]->getWorldTransform().getOrigin();
                std::printf("body %zu %.9g %.9g %.9g\n", i, double(p.x()), double(p.y()), double(p.z()));
            }
        } else if (kind == "pin") {
            size_t a, b;
            float ax, ay, az, bx, by, bz;
            words >> a >> b >> ax >> ay >> az >> bx >> by >> bz;
            joints.emplace_back(
                new btPoint2PointConstraint(*bodies[a], *bodies[b], btVector3(ax, ay, az), btVector3(bx, by, bz)));
            world.addConstraint(joints.back().get(), true);
        } else if (!kind.empty()) {
            float mass, x, y, z, p = 0, q = 0, r = 0;
            words >> mass >> x >> y >> z >> p >> q >> r;
            btCollisionShape* shape = nullptr;
            if (kind == "box") shape = new btBoxShape(btVector3(p * 0.5f, q * 0.5f, r * 0.5f));
            if (kind == "sphere") shape = new btSphereShape(p);
            if (kind == "capsule") shape = new btCapsuleShape(p, q);
            if (kind == "cylinder") shape = new btCylinderShape(btVector3(p * 0.5f, q * 0.5f, p * 0.5f));
            if (kind == "hull") {
                auto* hull = new btConvexHullShape();
                hull->addPoint(btVector3(0, 0, 0), false);
                hull->addPoint(btVector3(p, 0, 0), false);
                hull->addPoint(btVector3(0, p, 0), false);
                hull->addPoint(btVector3(0, 0, p), true);
                shape = hull;
            }
            if (!shape) return 3;
            shapes.emplace_back(shape);
            btVector3 inertia(0, 0, 0);
            if (mass != 0.0f) shape->calculateLocalInertia(mass, inertia);
            btTransform start;
            start.setIdentity();
            start.setOrigin(btVector3(x, y, z));
            states.emplace_back(new btDefaultMotionState(start));
            btRigidBody::btRigidBodyConstructionInfo construction(mass, states.back().get(), shape, inertia);
            bodies.emplace_back(new btRigidBody(construction));
            world.addRigidBody(bodies.back().get());
        }
    }
    for (auto& joint : joints) world.removeConstraint(joint.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
    return 0;
}
