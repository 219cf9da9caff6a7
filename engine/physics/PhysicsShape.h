#pragma once

#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"

struct cpShape;
struct cpSpace;

namespace mosaic {

class PhysicsBody;

// Charges the pairs a shape would make in `space` (unlocked: each shape
// whose box overlaps its own, a pair Chipmunk keeps collision data for) to
// the content account for `owner` (the world or a
// script's space): the bytes charged in `*charged`, or false when the
// account refused them (said in its line; nothing charged).
bool physicsChargeOverlaps(cpSpace* space, cpShape* shape, const char* owner, size_t* charged);

// The collision geometry of a body: one or more Chipmunk shapes (owned, freed
// with this object) and the bit sets that decide which pairs collide and
// which pairs are reported. Every Chipmunk shape carries this object as its
// user data, which is how contacts find their way back.
class PhysicsShape : public Ref {
public:
    // An empty shape; give it geometry with addCpShape.
    static PhysicsShape* create();

    ~PhysicsShape() override;

    // Adopts a Chipmunk shape made by the caller (circle, segment or
    // polygon), charged to the content account. False, and the caller keeps
    // it, for null, for a shape that is already in a space, for one that
    // carries user data (the slot is ours), and when the account refuses it
    // (said in its line).
    bool addCpShape(cpShape* shape);
    const std::vector<cpShape*>& getCpShapes() const { return _cpShapes; }

    PhysicsBody* getBody() const { return _body; }

    int getCategoryBitmask() const { return _categoryBitmask; }
    void setCategoryBitmask(int bitmask) { _categoryBitmask = bitmask; }
    int getCollisionBitmask() const { return _collisionBitmask; }
    void setCollisionBitmask(int bitmask) { _collisionBitmask = bitmask; }
    int getContactTestBitmask() const { return _contactTestBitmask; }
    void setContactTestBitmask(int bitmask) { _contactTestBitmask = bitmask; }
    // Shapes of one non-zero group always collide (positive group) or never
    // do (negative group), whatever their bit sets.
    int getGroup() const { return _group; }
    void setGroup(int group) { _group = group; }

    // Scales every Chipmunk shape's geometry from the geometry it had when it
    // was adopted (scale 1).
    void setScale(float scaleX, float scaleY);

    // Puts its Chipmunk shapes that are in no space into `space` (unlocked).
    // Each is first weighed with the pairs it makes there: every shape whose
    // box overlaps its own is a pair Chipmunk keeps an arbiter and contacts
    // for, so a pile of overlapping shapes costs the square of its count.
    // False when the account refused one (said in its line); that one stays
    // out of the space.
    bool enterSpace(cpSpace* space);
    // Takes its Chipmunk shapes that are in `space` (unlocked) out of it and
    // gives back what their pairs were charged.
    void leaveSpace(cpSpace* space);
    // What the account holds for its shapes and their pairs.
    size_t chargedBytes() const;

protected:
    PhysicsShape() = default;

    friend class PhysicsBody;
    // Binds the Chipmunk shapes to the body's Chipmunk body (null: unbound).
    void setBody(PhysicsBody* body);

    // The unscaled geometry of one adopted Chipmunk shape.
    struct Geometry {
        int kind = 0;  // the Chipmunk shape type
        float radius = 0.0f;
        Vec2 a;  // circle offset, segment start
        Vec2 b;  // segment end
        std::vector<Vec2> verts;  // polygon
    };

    bool enterSpace(size_t index, cpSpace* space);
    void leaveSpace(size_t index, cpSpace* space);

    PhysicsBody* _body = nullptr;  // not retained: the body holds the shape
    std::vector<cpShape*> _cpShapes;
    // What each Chipmunk shape's pairs in its space were charged.
    std::vector<size_t> _pairBytes;
    ContentCharge _charge;
    std::vector<Geometry> _geometry;  // one per Chipmunk shape
    int _categoryBitmask = -1;  // every category
    int _collisionBitmask = -1;  // collides with every category
    int _contactTestBitmask = 0;  // reports nothing
    int _group = 0;
};

}  // namespace mosaic
