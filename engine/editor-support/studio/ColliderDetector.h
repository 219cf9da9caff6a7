#pragma once

#include <vector>

#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vector.h"

namespace mosaic {
namespace studio {

class Bone;

// The collision filter of a body: a type scripts can name; it carries no data.
class ColliderFilter {
public:
    virtual ~ColliderFilter() = default;
};

// One contour of a display, with its vertices as last placed in armature space.
class ColliderBody : public Ref {
public:
    explicit ColliderBody(ContourData* contourData);
    ~ColliderBody() override;

    ContourData* getContourData() const { return _contourData; }
    virtual const std::vector<Vec2>& getCalculatedVertexList() const { return _calculatedVertexList; }

private:
    friend class ColliderDetector;
    ContourData* _contourData = nullptr;
    std::vector<Vec2> _calculatedVertexList;
};

// The collision bodies of a bone's display. No physics world is attached: the
// detector keeps the transformed outlines for hit tests and debug drawing.
class ColliderDetector : public Ref {
public:
    static ColliderDetector* create();
    static ColliderDetector* create(Bone* bone);
    ~ColliderDetector() override;

    virtual bool init();
    virtual bool init(Bone* bone);

    void addContourData(ContourData* contourData);
    void addContourDataList(const Vector<ContourData*>& contourDataList);
    void removeAll();
    void updateTransform(const Mat4& transform);

    void setActive(bool active) { _active = active; }
    bool getActive() const { return _active; }

    const Vector<ColliderBody*>& getColliderBodyList() const { return _colliderBodyList; }

    virtual void setBone(Bone* bone) { _bone = bone; }
    virtual Bone* getBone() const { return _bone; }

protected:
    ColliderDetector() = default;

    Vector<ColliderBody*> _colliderBodyList;
    Bone* _bone = nullptr;
    bool _active = false;
};

}  // namespace studio
}  // namespace mosaic
