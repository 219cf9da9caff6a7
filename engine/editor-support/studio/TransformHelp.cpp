/*
 * Turns position, skews and scales into a 2D matrix and back. Both matrix types pass through the
 * same six numbers, so the trigonometry exists once and the public overloads only place or pick
 * the elements. Rebasing a node onto a parent goes through matrices, while nodeConcat and nodeSub
 * work field by field and are no matrix product.
 */
#include "engine/editor-support/studio/TransformHelp.h"

#include <cmath>

#include "engine/scene/Sprite.h"

namespace mosaic {
namespace studio {

namespace {

// A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty.
struct MatrixParts {
    float a, b, c, d, tx, ty;
};

MatrixParts partsOf(const BaseData& node) {
    MatrixParts p{};
    // Opposite skews are a plain rotation, so one sine and one cosine serve all four elements; the
    // general branch would give the same values.
    if (node.skewX == -node.skewY) {
        const double sine = std::sin(node.skewX);
        const double cosine = std::cos(node.skewX);
        p.a = static_cast<float>(node.scaleX * cosine);
        p.b = static_cast<float>(node.scaleX * -sine);
        p.c = static_cast<float>(node.scaleY * sine);
        p.d = static_cast<float>(node.scaleY * cosine);
    } else {
        p.a = static_cast<float>(node.scaleX * std::cos(node.skewY));
        p.b = static_cast<float>(node.scaleX * std::sin(node.skewY));
        p.c = static_cast<float>(node.scaleY * std::sin(node.skewX));
        p.d = static_cast<float>(node.scaleY * std::cos(node.skewX));
    }
    p.tx = node.x;
    p.ty = node.y;
    return p;
}

void nodeFromParts(const MatrixParts& m, BaseData& node) {
    // The images of (0, 1) and (1, 0) without the translation.
    const Vec2 p1(m.c, m.d);
    const Vec2 p2(m.a, m.b);
    // The y axis points a quarter turn from the x axis, which is taken off here: c = 0, d = 1
    // gives a skewX of 0.
    node.skewX = -(std::atan2(p1.y, p1.x) - 1.5707964f);
    node.skewY = std::atan2(p2.y, p2.x);
    // Lengths are never negative, so a mirrored node returns in another form: scaleX -1 without
    // skew comes back as scaleX 1 and a skewY of half a turn.
    node.scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    node.scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    node.x = m.tx;
    node.y = m.ty;
}

}  // namespace

void TransformHelp::transformFromParent(BaseData& node, const BaseData& parentNode) {
    AffineTransform self;
    AffineTransform parent;
    nodeToMatrix(node, self);
    nodeToMatrix(parentNode, parent);
    // Applies the node's matrix first and the parent's inverse second, which expresses the node in
    // the parent's space. The parent's scales must not be zero, or no inverse exists. Both records
    // are read before the node is overwritten.
    self = AffineTransformConcat(self, AffineTransformInvert(parent));
    matrixToNode(self, node);
}

void TransformHelp::nodeToMatrix(const BaseData& node, AffineTransform& matrix) {
    const MatrixParts p = partsOf(node);
    matrix = AffineTransformMake(p.a, p.b, p.c, p.d, p.tx, p.ty);
}

void TransformHelp::nodeToMatrix(const BaseData& node, Mat4& matrix) {
    const MatrixParts p = partsOf(node);
    matrix = Mat4::IDENTITY;
    matrix.m[0] = p.a;
    matrix.m[1] = p.b;
    matrix.m[4] = p.c;
    matrix.m[5] = p.d;
    matrix.m[12] = p.tx;
    matrix.m[13] = p.ty;
}

void TransformHelp::matrixToNode(const AffineTransform& matrix, BaseData& node) {
    nodeFromParts(MatrixParts{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty}, node);
}

void TransformHelp::matrixToNode(const Mat4& matrix, BaseData& node) {
    const float* m = matrix.m;
    nodeFromParts(MatrixParts{m[0], m[1], m[4], m[5], m[12], m[13]}, node);
}

// Scales are added too, so two unit scales make 2; callers have to allow for that offset.
void TransformHelp::nodeConcat(BaseData& target, const BaseData& source) {
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void TransformHelp::nodeSub(BaseData& target, const BaseData& source) {
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

bool isSpriteContainPoint(Sprite* sprite, Vec2 point, Vec2& outPoint) {
    if (!sprite) return false;
    // Written even when the point lies outside the sprite, but left untouched for a null sprite.
    outPoint = sprite->convertToNodeSpace(point);
    const Size& size = sprite->getContentSize();
    const Rect rect(0.0f, 0.0f, size.width, size.height);
    return rect.containsPoint(outPoint);
}

}  // namespace studio
}  // namespace mosaic
