#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

namespace mosaic {

class PointArray;
class Renderer;

// A node on which callers draw vector shapes. Each call appends vertices to
// one of three CPU buffers (filled triangles, GL points, GL lines); every
// frame the node queues one custom command per non-empty buffer, which
// uploads the buffer when it changed and draws it with a single GL call.
class DrawNode : public Node {
public:
    static const int DEFAULT_LINE_WIDTH = 2;

    static DrawNode* create(int defaultLineWidth = DEFAULT_LINE_WIDTH);

    ~DrawNode() override;

    bool init() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    virtual void onDraw(const Mat4& transform, uint32_t flags);
    virtual void onDrawGLLine(const Mat4& transform, uint32_t flags);
    virtual void onDrawGLPoint(const Mat4& transform, uint32_t flags);

    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    // A polyline of fewer than two points (one, when closed) draws nothing.
    void drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4F& color);
    // An empty or missing control-point array draws nothing.
    void drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color);
    void drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Fewer than three vertices draw nothing.
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);

    // Empties the three buffers (capacities and GL objects stay), gives back
    // what their shapes were charged and restores the default line width.
    void clear();

    // Each shape's vertices are charged to all loaded content as it is
    // drawn; one past the account's limit is not drawn (the account says so
    // once). How many shapes were so refused, for a caller to tell.
    size_t refusedShapes() const { return _refusedShapes; }

    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    void setLineWidth(int lineWidth) { _lineWidth = lineWidth; }
    float getLineWidth() { return static_cast<float>(_lineWidth); }

protected:
    explicit DrawNode(int lineWidth = DEFAULT_LINE_WIDTH);

    void ensureTriangleCapacity(int count);
    void ensurePointCapacity(int count);
    void ensureLineCapacity(int count);
    // Charges the `count` vertices of a shape about to be drawn, of
    // `bytesEach` each; false (counted as refused) when they do not fit the
    // account.
    bool chargeVertices(int count, size_t bytesEach);
    // Creates the GL buffer (and its vertex array object when those are used)
    // of one of the three CPU buffers and uploads it.
    void setupBuffer(GLuint* vao, GLuint* vbo, const V2F_C4B_T2F* vertices, int capacity);
    // Hands the bound GL buffer the whole of a CPU buffer.
    void uploadVertices(const V2F_C4B_T2F* vertices, std::size_t bytes);
    // Uploads the buffer when dirty and draws count vertices in the mode.
    void drawBuffer(GLuint vao, GLuint vbo, const V2F_C4B_T2F* vertices, int capacity, int count, bool* dirty,
                    GLenum mode);

    GLuint _triangleVao = 0;
    GLuint _triangleVbo = 0;
    GLuint _pointVao = 0;
    GLuint _pointVbo = 0;
    GLuint _lineVao = 0;
    GLuint _lineVbo = 0;

    int _triangleCapacity = 0;
    int _triangleCount = 0;
    V2F_C4B_T2F* _triangleVertices = nullptr;

    int _pointCapacity = 0;
    int _pointCount = 0;
    V2F_C4B_T2F* _pointVertices = nullptr;

    int _lineCapacity = 0;
    int _lineCount = 0;
    V2F_C4B_T2F* _lineVertices = nullptr;

    BlendFunc _blendFunc;
    CustomCommand _triangleCommand;
    CustomCommand _pointCommand;
    CustomCommand _lineCommand;

    bool _trianglesDirty = false;
    bool _pointsDirty = false;
    bool _linesDirty = false;
    // Whether the buffers were set up with vertex array objects.
    bool _usesVAO = false;

    int _lineWidth;
    int _defaultLineWidth;

    ContentCharge _contentCharge;
    size_t _refusedShapes = 0;

private:
    DrawNode(const DrawNode&) = delete;
    DrawNode& operator=(const DrawNode&) = delete;
};

}  // namespace mosaic
