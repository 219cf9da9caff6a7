/*
 * Bends a grid round a cone while swinging it about its left edge, so its content turns like a
 * page. Each update starts again from the undeformed vertices, so no error builds up between
 * frames.
 */
#include "engine/actions/ActionPageTurn3D.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/Grid3D.h"
#include "engine/scene/NodeGrid.h"

namespace mosaic {

namespace {

constexpr float pageTurn3DPiHalf = 1.5707964f;
constexpr double pageTurn3DPi = 3.14159265358979323846;

}  // namespace

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    return initAutoreleased(new (std::nothrow) PageTurn3D(),
                            [&](PageTurn3D& action) { return action.initWithDuration(duration, gridSize); });
}

GridBase* PageTurn3D::getGrid() {
    Grid3D* grid = Grid3D::create(_gridSize, _gridNodeTarget ? _gridNodeTarget->getGridRect() : Rect::ZERO);
    // The curled page overlaps itself, so depth must decide which part shows.
    if (grid) grid->setNeedDepthTestForBlit(true);
    return grid;
}

PageTurn3D* PageTurn3D::clone() const { return PageTurn3D::create(_duration, _gridSize); }

void PageTurn3D::update(float time) {
    // The cone's apex stays at y -100 for the first quarter, then sinks ever faster: at time 1, tt
    // is 0.75 and ay is -381.25.
    const float tt = std::max(0.0f, time - 0.25f);
    const float deltaAy = (tt * tt * 500);
    const float ay = -100 - deltaAy;

    const float deltaTheta = std::sqrt(time);
    // Both branches give pi/4 at time 0.25, so the angle falls from pi/2 and climbs back without a
    // jump; staying at pi/4 or more keeps sinTheta, a divisor below, away from zero.
    const float theta = deltaTheta > 0.5f ? pageTurn3DPiHalf * deltaTheta : pageTurn3DPiHalf * (1 - deltaTheta);

    // Goes from 2 pi to pi, so the cosine ends at -1 and the page lands mirrored across the hinge.
    const float rotateByYAxis = static_cast<float>((2.0 - static_cast<double>(time)) * pageTurn3DPi);
    const float sinRotate = std::sin(rotateByYAxis);
    const float cosRotate = std::cos(rotateByYAxis);

    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);

    const float originX = getGridRect().origin.x;
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    for (int i = 0; i <= w; ++i) {
        for (int j = 0; j <= h; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            const Vec3 undeformed = getUndeformedVertex(pos);
            Vec3 p = undeformed;
            // The hinge has to lie at x 0 for the bend and the rotation.
            p.x -= originX;

            const float R = std::sqrt((p.x * p.x) + ((p.y - ay) * (p.y - ay)));
            if (R == 0.0f) {
                // The apex of the bend itself: no direction to curl along.
                setDeformedVertex(pos, undeformed);
                continue;
            }
            const float r = R * sinTheta;
            const float alpha = std::asin(p.x / R);
            const float beta = alpha / sinTheta;
            const float cosBeta = std::cos(beta);

            // Points beyond a full turn are pinned to the bend axis.
            if (static_cast<double>(beta) <= pageTurn3DPi)
                p.x = (r * std::sin(beta));
            else
                p.x = 0;

            // When theta is pi/2, r equals R and beta equals alpha: x and y return unchanged and
            // the page is flat.
            p.y = (R + ay - (r * (1 - cosBeta) * sinTheta));
            p.z = (r * (1 - cosBeta) * cosTheta);

            p.x = p.z * sinRotate + p.x * cosRotate;
            p.z = (p.z * cosRotate - p.x * sinRotate) / 7;

            // Keep the page in front of the background.
            if (p.z < 0.5f) p.z = 0.5f;

            p.x += originX;
            setDeformedVertex(pos, p);
        }
    }
}

}  // namespace mosaic
