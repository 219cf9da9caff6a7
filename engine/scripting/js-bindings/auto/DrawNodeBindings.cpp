/*
 * Publishes DrawNode to scripts and adds two checks around its drawing calls. Calls that take a
 * point list and a count first compare the two, so the engine never reads beyond the list. Each
 * drawing call then runs between two readings of the node's refused shape counter, and a change
 * becomes an error the script can catch. Calls with a single C++ signature get this from a generic
 * wrapper, while overloaded ones and those with point lists spell it out in lambdas. Settings such
 * as the line width and blend function are bound directly.
 */
#include "engine/scripting/js-bindings/auto/DrawNodeBindings.h"

#include <vector>

#include "engine/actions/ActionCatmullRom.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/DrawNode.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {
namespace {

// The engine reads exactly `count` points: a count beyond the script's list
// (or below zero) is refused instead of reading past it, as a failed
// conversion is.
const char* const kCountText = "wrong number of arguments";
// Used by the point list calls that have a single form, drawPolygon and drawSolidPoly; the
// overloaded drawPoints answers with kCountText instead.
const char* const kArgumentsText = "Error processing arguments";

// Tells whether count points can be read from the list. The sign is tested before the cast,
// because -1 as an unsigned long would be a huge number. With 3 points, 0 to 3 fit, while 4 and -1
// do not; with an empty list only 0 fits. An unsigned int too big for a 32-bit long arrives
// negative and is refused as well.
bool drawNodeBindingsFits(const std::vector<Vec2>& points, long count) {
    return count >= 0 && static_cast<unsigned long>(count) <= points.size();
}

// A shape the account of all content refused is the script's to catch (the
// account said it in its one line).
template <class Draw>
JsbChecked<> drawNodeBindingsDrawn(DrawNode& n, Draw&& draw) {
    // The drawing calls return nothing, so a refusal shows only in this counter. It must be read
    // before draw runs: if it was 2 and is 3 afterwards, this shape was refused, while the 2
    // earlier refusals do not count against it.
    const size_t refused = n.refusedShapes();
    draw();
    return {n.refusedShapes() != refused ? ContentAccount::kRefusedText : nullptr, true};
}

// Turns a drawing member function into a callable that reports refusals. The parameter types A are
// deduced from the member pointer and repeated in the lambda, so scripts pass the same arguments
// as for a direct binding. Deduction needs a single signature, which is why the overloaded
// drawRect, drawCircle, drawSolidCircle and drawPoints are written out below.
template <class... A>
auto drawNodeBindingsCharged(void (DrawNode::*draw)(A...)) {
    // The member pointer is captured by value because the returned lambda outlives this function
    // and its parameter.
    return [draw](DrawNode& n, A... a) {
        // Capturing by reference is enough here: the inner lambda runs and ends before the
        // arguments go out of scope.
        return drawNodeBindingsDrawn(n, [&] { (n.*draw)(a...); });
    };
}

// The default line width is fixed when the native is made (clear() returns
// to it), so `new cc.DrawNode(width)` hands it to the constructor, as
// create(width) does; the constructor is protected.
struct DrawNodeWithWidth final : DrawNode {
    // A derived class may call the protected constructor, and this public one passes the width
    // straight on. It adds no state or behaviour of its own.
    explicit DrawNodeWithWidth(int lineWidth) : DrawNode(lineWidth) {}
};

}  // namespace

// Registers cc.DrawNode. Every entry that draws a shape goes through drawNodeBindingsDrawn,
// directly or by way of drawNodeBindingsCharged, and a new one should do the same, or its refusals
// would go unseen by the script.
void js_mosaic_DrawNode_register(BindingContext& ctx) {
    using Points = std::vector<Vec2>;
    // The factory names its return type because it makes a DrawNodeWithWidth but has to hand back
    // a DrawNode pointer, the type being registered. The nothrow new gives null when memory runs
    // out instead of throwing. Without an argument the width is DEFAULT_LINE_WIDTH, the same as
    // for create.
    ctx.cls<DrawNode>("cc", "DrawNode")
        .parent<Node>()
        .constructor(defaults([](int lineWidth) -> DrawNode* { return new (std::nothrow) DrawNodeWithWidth(lineWidth); },
                              static_cast<int>(DrawNode::DEFAULT_LINE_WIDTH)))
        .extendable()
        .method("drawLine", drawNodeBindingsCharged(&DrawNode::drawLine))
        .method("drawPoints",
                overloads(
                    [](DrawNode& n, const Points& points, unsigned int count, const Color4F& color) {
                        // The check comes before any drawing, so a refused count leaves the node
                        // unchanged. The two forms differ in argument count: three without a point
                        // size, four with one.
                        if (!drawNodeBindingsFits(points, count)) return JsbChecked<>{kCountText};
                        return drawNodeBindingsDrawn(n, [&] {
                            // A count of 0 is valid and draws nothing. The test also keeps the
                            // data pointer of an empty list, which may be null, from reaching the
                            // engine.
                            if (count > 0) n.drawPoints(points.data(), count, color);
                        });
                    },
                    [](DrawNode& n, const Points& points, unsigned int count, float size,
                       const Color4F& color) {
                        if (!drawNodeBindingsFits(points, count)) return JsbChecked<>{kCountText};
                        return drawNodeBindingsDrawn(n, [&] {
                            if (count > 0) n.drawPoints(points.data(), count, size, color);
                        });
                    }))
        .method("drawRect",
                overloads(
                    [](DrawNode& n, const Vec2& a, const Vec2& b, const Color4F& c) {
                        // Two opposite points and a colour make three arguments; the form below
                        // takes four points and a colour, which makes five.
                        return drawNodeBindingsDrawn(n, [&] { n.drawRect(a, b, c); });
                    },
                    [](DrawNode& n, const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4,
                       const Color4F& c) {
                        return drawNodeBindingsDrawn(n, [&] { n.drawRect(p1, p2, p3, p4, c); });
                    }))
        .method("drawSolidCircle",
                overloads(
                    [](DrawNode& n, const Vec2& center, float radius, float angle,
                       unsigned int segments, float sx, float sy, const Color4F& c) {
                        // The form with separate x and y scales takes seven arguments and the one
                        // without takes five, so the count alone tells them apart.
                        return drawNodeBindingsDrawn(n, [&] {
                            n.drawSolidCircle(center, radius, angle, segments, sx, sy, c);
                        });
                    },
                    [](DrawNode& n, const Vec2& center, float radius, float angle,
                       unsigned int segments, const Color4F& c) {
                        return drawNodeBindingsDrawn(n, [&] {
                            n.drawSolidCircle(center, radius, angle, segments, c);
                        });
                    }))
        .method("setLineWidth", &DrawNode::setLineWidth)
        .method("onDrawGLPoint", &DrawNode::onDrawGLPoint)
        .method("drawPolygon",
                [](DrawNode& n, const Points& points, int count, const Color4F& fill,
                   float borderWidth, const Color4F& border) {
                    // Here count is a signed int, so a script's negative number can get this far,
                    // and the lower bound in the check is what stops it.
                    if (!drawNodeBindingsFits(points, count)) return JsbChecked<>{kArgumentsText};
                    return drawNodeBindingsDrawn(n, [&] {
                        if (count > 0)
                            n.drawPolygon(points.data(), count, fill, borderWidth, border);
                    });
                })
        .method("drawDot", drawNodeBindingsCharged(&DrawNode::drawDot))
        .method("drawCatmullRom", drawNodeBindingsCharged(&DrawNode::drawCatmullRom))
        .method("drawSegment", drawNodeBindingsCharged(&DrawNode::drawSegment))
        .method("getBlendFunc", &DrawNode::getBlendFunc)
        .method("onDraw", &DrawNode::onDraw)
        .method("drawCircle",
                overloads(
                    [](DrawNode& n, const Vec2& center, float radius, float angle,
                       unsigned int segments, bool toCenter, float sx, float sy,
                       const Color4F& c) {
                        // As with the solid circle, the argument count separates the forms: eight
                        // with the two scales, six without.
                        return drawNodeBindingsDrawn(n, [&] {
                            n.drawCircle(center, radius, angle, segments, toCenter, sx, sy, c);
                        });
                    },
                    [](DrawNode& n, const Vec2& center, float radius, float angle,
                       unsigned int segments, bool toCenter, const Color4F& c) {
                        return drawNodeBindingsDrawn(n, [&] {
                            n.drawCircle(center, radius, angle, segments, toCenter, c);
                        });
                    }))
        .method("drawQuadBezier", drawNodeBindingsCharged(&DrawNode::drawQuadBezier))
        .method("onDrawGLLine", &DrawNode::onDrawGLLine)
        .method("drawSolidPoly",
                [](DrawNode& n, const Points& points, unsigned int count, const Color4F& color) {
                    if (!drawNodeBindingsFits(points, count)) return JsbChecked<>{kArgumentsText};
                    return drawNodeBindingsDrawn(n, [&] {
                        if (count > 0) n.drawSolidPoly(points.data(), count, color);
                    });
                })
        .method("drawTriangle", drawNodeBindingsCharged(&DrawNode::drawTriangle))
        .method("setBlendFunc", &DrawNode::setBlendFunc)
        .method("clear", &DrawNode::clear)
        .method("drawCardinalSpline", drawNodeBindingsCharged(&DrawNode::drawCardinalSpline))
        .method("drawSolidRect", drawNodeBindingsCharged(&DrawNode::drawSolidRect))
        .method("getLineWidth", &DrawNode::getLineWidth)
        .method("drawPoint", drawNodeBindingsCharged(&DrawNode::drawPoint))
        .method("drawCubicBezier", drawNodeBindingsCharged(&DrawNode::drawCubicBezier))
        .staticMethod("create", defaults(&DrawNode::create, static_cast<int>(DrawNode::DEFAULT_LINE_WIDTH)));
}

}  // namespace mosaic
