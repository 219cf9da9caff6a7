#include "engine/editor-support/studio/ColliderDetector.h"

#include <algorithm>
#include <new>

#include "engine/foundation/AffineTransform.h"

namespace mosaic {
namespace studio {

ColliderBody::ColliderBody(ContourData* contourData) : _contourData(contourData) {
    if (_contourData) _contourData->retain();
}

ColliderBody::~ColliderBody() { safeRelease(_contourData); }

ColliderDetector* ColliderDetector::create() {
    auto* detector = new (std::nothrow) ColliderDetector();
    return initAutoreleased(detector, [](ColliderDetector& d) { return d.init(); });
}

ColliderDetector* ColliderDetector::create(Bone* bone) {
    auto* detector = new (std::nothrow) ColliderDetector();
    return initAutoreleased(detector, [bone](ColliderDetector& d) { return d.init(bone); });
}

ColliderDetector::~ColliderDetector() { _colliderBodyList.clear(); }

bool ColliderDetector::init() {
    _colliderBodyList.clear();
    return true;
}

bool ColliderDetector::init(Bone* bone) {
    init();
    setBone(bone);
    return true;
}

void ColliderDetector::addContourData(ContourData* contourData) {
    auto* body = new (std::nothrow) ColliderBody(contourData);
    if (!body) return;
    _colliderBodyList.pushBack(body);
    body->release();
    const size_t count = contourData ? contourData->vertexList.size() : 0;
    body->_calculatedVertexList.assign(count, Vec2::ZERO);
}

void ColliderDetector::addContourDataList(const Vector<ContourData*>& contourDataList) {
    for (ContourData* contour : contourDataList) addContourData(contour);
}

void ColliderDetector::removeAll() { _colliderBodyList.clear(); }

void ColliderDetector::updateTransform(const Mat4& transform) {
    if (!_active) return;
    for (ColliderBody* body : _colliderBodyList) {
        ContourData* contour = body->getContourData();
        if (!contour) continue;
        // The calculated list keeps the length the contour had when the body
        // was made.
        const size_t count = std::min(contour->vertexList.size(), body->_calculatedVertexList.size());
        for (size_t i = 0; i < count; ++i)
            body->_calculatedVertexList[i] = PointApplyTransform(contour->vertexList[i], transform);
    }
}

}  // namespace studio
}  // namespace mosaic
