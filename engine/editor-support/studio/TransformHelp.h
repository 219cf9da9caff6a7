#pragma once

#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {
class Sprite;

namespace studio {

// Conversions between a record's decomposed transform (position, two skews,
// two scales) and a matrix. Stateless: the loader's worker and the bones on
// the main thread call it at the same time.
class TransformHelp {
public:
    static void transformFromParent(BaseData& node, const BaseData& parentNode);

    static void nodeToMatrix(const BaseData& node, AffineTransform& matrix);
    static void nodeToMatrix(const BaseData& node, Mat4& matrix);
    static void matrixToNode(const AffineTransform& matrix, BaseData& node);
    static void matrixToNode(const Mat4& matrix, BaseData& node);

    static void nodeConcat(BaseData& target, const BaseData& source);
    static void nodeSub(BaseData& target, const BaseData& source);
};

// Whether `point` (world space) lies in the sprite's content rectangle, edges
// included; `outPoint` receives the point in the sprite's node space.
bool isSpriteContainPoint(Sprite* sprite, Vec2 point, Vec2& outPoint);

}  // namespace studio
}  // namespace mosaic
