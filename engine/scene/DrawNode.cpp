/*
 * Collects shapes as coloured vertices in three growing memory buffers, for triangles, lines and
 * points, and draws each buffer through a render command of its own. A shape method makes room,
 * charges the content budget, appends its vertices and marks the buffer dirty; the more complex
 * outlines and fills are first reduced to drawPoly and drawPolygon. draw() queues a command for
 * each buffer in use, and its callback sets up the program and blending before drawBuffer uploads
 * dirty vertices and draws them. Shapes stay from frame to frame until clear(). init() must have
 * succeeded first, since it creates the GL buffers.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/actions/ActionCatmullRom.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/platform/GLCallRouting.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

namespace {

// The size is also the attribute stride, so the struct must have no padding: 8 bytes of position,
// 4 of colour and 8 of texture coordinates.
static_assert(sizeof(V2F_C4B_T2F) == 20, "DrawNode buffers are 20-byte vertices");

// The texture coordinates do not address an image here. Points keep their size in x, dots,
// segments and borders keep a direction across the shape, and plain lines and fills leave the
// default value.
V2F_C4B_T2F drawNodeVertex(const Vec2& position, const Color4B& color, const Tex2F& texCoord) {
    V2F_C4B_T2F v;
    v.vertices = position;
    v.colors = color;
    v.texCoords = texCoord;
    return v;
}

Tex2F drawNodeTex(const Vec2& v) { return Tex2F(v.x, v.y); }

// The segments one circle or curve is drawn with: far more than any screen
// resolves, and what keeps its vertices (two a segment) to a few megabytes
// whatever count a script asks for.
constexpr unsigned int kDrawNodeMaxSegments = 1u << 16;

// The bound is inclusive: 65536 segments are drawn, 65537 are logged and refused. Callers ask
// before they reserve their point lists, so a huge count costs no memory.
bool drawNodeSegmentsFit(const char* shape, unsigned int segments) {
    if (segments <= kDrawNodeMaxSegments) return true;
    log("DrawNode: a %s of %u segments is more than the %u one shape is drawn with; not drawn", shape, segments,
        kDrawNodeMaxSegments);
    return false;
}

// What a vertex drawn as a triangle's, and as a line's or a point's, holds.
constexpr size_t kTriangleVertexBytes = ContentCosts::kDrawNodeVertexBytes;
constexpr size_t kLineVertexBytes = ContentCosts::kDrawNodeLineVertexBytes;
constexpr size_t kPointBytes = ContentCosts::kDrawNodePointBytes;

// The count is widened before the multiplication, so the product is formed in size_t and not in
// int. Growing and freeing both name a block's size through this function, so it has to be given
// the capacity the block really has.
std::size_t drawNodeBytes(int capacity) {
    return static_cast<std::size_t>(capacity) * sizeof(V2F_C4B_T2F);
}

// Grows a vertex buffer so that n more vertices fit: by max(capacity, n).
// False when the memory could not be had (the buffer is then unchanged).
bool drawNodeEnsure(V2F_C4B_T2F** buffer, int* capacity, int count, int n) {
    // The capacity is the room in all, count the part in use and n the vertices about to be added.
    if (n <= 0 || *capacity >= count + n) return true;
    // Doubling keeps repeated small shapes from reallocating each time, while a large n is met in
    // one go: from 512, adding 6 leads to 1024 and adding 2000 to 2512. As count never exceeds the
    // capacity, the result holds count + n.
    const int newCapacity = *capacity + std::max(*capacity, n);
    // A large buffer is pages of its own: the old blocks of its doublings
    // are not left in the heap beside it.
    void* grown = MemoryRanOut::reallocatePaged(*buffer, drawNodeBytes(*capacity),
                                                drawNodeBytes(newCapacity));
    // Pointer and capacity are still the old pair here, so the shapes already stored remain
    // drawable.
    if (grown == nullptr) return false;
    // Zero the new tail: the whole capacity is uploaded, used or not.
    std::memset(static_cast<void*>(static_cast<V2F_C4B_T2F*>(grown) + *capacity), 0,
                static_cast<std::size_t>(newCapacity - *capacity) * sizeof(V2F_C4B_T2F));
    *buffer = static_cast<V2F_C4B_T2F*>(grown);
    *capacity = newCapacity;
    return true;
}

// drawBuffer multiplies by this so that a split between two draw calls never falls inside a
// triangle or a line.
int drawNodeVerticesAShape(GLenum mode) {
    if (mode == GL_TRIANGLES) return 3;
    return mode == GL_LINES ? 2 : 1;
}

// Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the right
// vertex buffer must be bound before this runs. The pointer arguments are byte offsets into that
// buffer, not addresses.
void drawNodePointAttributes() {
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(V2F_C4B_T2F, vertices)));
    // The GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(V2F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(V2F_C4B_T2F, texCoords)));
}

}  // namespace

// No memory or GL object is acquired here; that waits for init(), which can report failure. The
// width is kept twice because clear() goes back to the default one.
DrawNode::DrawNode(int lineWidth)
    : _blendFunc(BlendFunc::ALPHA_PREMULTIPLIED), _lineWidth(lineWidth), _defaultLineWidth(lineWidth) {}

DrawNode* DrawNode::create(int defaultLineWidth) {
    return initAutoreleased(new (std::nothrow) DrawNode(defaultLineWidth), [&](DrawNode& node) { return node.init(); });
}

DrawNode::~DrawNode() {
    // Each block is given back with the byte size of its present capacity, so the capacities must
    // still be those of the last growth.
    MemoryRanOut::freePaged(_triangleVertices, drawNodeBytes(_triangleCapacity));
    MemoryRanOut::freePaged(_pointVertices, drawNodeBytes(_pointCapacity));
    MemoryRanOut::freePaged(_lineVertices, drawNodeBytes(_lineCapacity));
    _triangleVertices = _pointVertices = _lineVertices = nullptr;

    // A name of zero stands for a buffer that was not generated, as when init() gave up before
    // reaching the GL part.
    const GLuint buffers[] = {_triangleVbo, _pointVbo, _lineVbo};
    for (GLuint buffer : buffers) {
        if (buffer) glDeleteBuffers(1, &buffer);
    }
    if (_usesVAO) {
        // Unbinds first, so that none of the arrays deleted next is the current one.
        GL::bindVAO(0);
        const GLuint arrays[] = {_triangleVao, _pointVao, _lineVao};
        for (GLuint array : arrays) {
            if (array) glext::deleteVertexArrays(1, &array);
        }
    }
}

// Memory comes before GL objects: if one of the three vertex blocks cannot be had, it returns
// false without generating a buffer, and the destructor frees the blocks that were obtained.
bool DrawNode::init() {
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR));

    // Starting room for 170 whole triangles, 64 points and 128 lines; the buffers grow on demand.
    // The ensure methods return nothing, so success is read from the pointers afterwards.
    ensureTriangleCapacity(512);
    ensurePointCapacity(64);
    ensureLineCapacity(256);
    if (!_triangleVertices || !_pointVertices || !_lineVertices) return false;

    // Decided before the buffers are set up, because setupBuffer and later drawBuffer and the
    // destructor branch on it. Support has to be reported and the entry points have to be present.
    _usesVAO = Configuration::getInstance()->supportsShareableVAO() && glext::hasVertexArrayEntryPoints();
    setupBuffer(&_triangleVao, &_triangleVbo, _triangleVertices, _triangleCapacity);
    setupBuffer(&_lineVao, &_lineVbo, _lineVertices, _lineCapacity);
    setupBuffer(&_pointVao, &_pointVbo, _pointVertices, _pointCapacity);
    // Leaves no array or buffer of this node bound, so later GL code cannot alter them by
    // accident.
    if (_usesVAO) GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    _trianglesDirty = true;
    _pointsDirty = true;
    _linesDirty = true;
    return true;
}

// The order matters. The vertex array is bound first so that it records the enabled attributes and
// their pointers, and the buffer is bound before the pointers are set because they refer to it.
// Without vertex arrays just the buffer is created, and drawBuffer sets the attributes at each
// draw.
void DrawNode::setupBuffer(GLuint* vao, GLuint* vbo, const V2F_C4B_T2F* vertices, int capacity) {
    if (_usesVAO) {
        glext::genVertexArrays(1, vao);
        GL::bindVAO(*vao);
    }
    glGenBuffers(1, vbo);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V2F_C4B_T2F)) * capacity, vertices,
                 GL_STREAM_DRAW);
    if (_usesVAO) {
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
        drawNodePointAttributes();
    }
}

// Here count is the number of vertices to add, not the total wanted. A failed growth is not
// reported, which is why the shape methods compare capacity and count again before they write.
void DrawNode::ensureTriangleCapacity(int count) {
    drawNodeEnsure(&_triangleVertices, &_triangleCapacity, _triangleCount, count);
}

void DrawNode::ensurePointCapacity(int count) { drawNodeEnsure(&_pointVertices, &_pointCapacity, _pointCount, count); }

void DrawNode::ensureLineCapacity(int count) { drawNodeEnsure(&_lineVertices, &_lineCapacity, _lineCount, count); }

// Books the bytes of a shape before it is appended. On false the caller must leave its buffer and
// count untouched; the refusal is counted. The shape methods test the capacity first, so a shape
// that found no memory is not charged either.
bool DrawNode::chargeVertices(int count, size_t bytesEach) {
    if (_contentCharge.charge(static_cast<size_t>(count) * bytesEach, "a draw node",
                              "a shape's vertices"))
        return true;
    ++_refusedShapes;
    return false;
}

// ---------------------------------------------------------------- drawing

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Every primitive's vertices, in the scene's frame load.
    FrameLoad::current().addVertices(FrameLoad::Kind::DrawNodes,
                                     size_t(std::max(_triangleCount, 0)) +
                                         size_t(std::max(_pointCount, 0)) +
                                         size_t(std::max(_lineCount, 0)));
    // An empty buffer queues nothing. Each kind has a command object of its own because up to
    // three of them wait in the renderer at once.
    if (_triangleCount > 0) {
        _triangleCommand.init(_globalZOrder, transform, flags);
        // The callback runs after this method has returned, so it takes a copy of the transform.
        // It holds a bare this, and the renderer gets the address of a member, so the node has to
        // outlive the queued command.
        _triangleCommand.func = [this, transform, flags]() { onDraw(transform, flags); };
        renderer->addCommand(&_triangleCommand);
    }
    if (_pointCount > 0) {
        _pointCommand.init(_globalZOrder, transform, flags);
        _pointCommand.func = [this, transform, flags]() { onDrawGLPoint(transform, flags); };
        renderer->addCommand(&_pointCommand);
    }
    if (_lineCount > 0) {
        _lineCommand.init(_globalZOrder, transform, flags);
        _lineCommand.func = [this, transform, flags]() { onDrawGLLine(transform, flags); };
        renderer->addCommand(&_lineCommand);
    }
}

// Hands the vertices to the buffer that is currently bound; the caller must have bound it.
void DrawNode::uploadVertices(const V2F_C4B_T2F* vertices, std::size_t bytes) {
    const auto size = static_cast<GLsizeiptr>(bytes);
    // Calls that are not routed to another thread, and small buffers, take the plain upload.
    if (!gl::isRouted() || bytes < MemoryRanOut::kPagedBlockBytes) {
        glBufferData(GL_ARRAY_BUFFER, size, vertices, GL_STREAM_DRAW);
        return;
    }
    // The render thread's copy of a large buffer is pages of its own too,
    // given back once it is uploaded: the heap would keep it resident.
    void* copy = MemoryRanOut::reallocatePaged(nullptr, 0, bytes);
    // Without memory for a separate copy the plain upload still does the job, so the frame loses
    // no shapes.
    if (copy == nullptr) {
        glBufferData(GL_ARRAY_BUFFER, size, vertices, GL_STREAM_DRAW);
        return;
    }
    std::memcpy(copy, vertices, bytes);
    // Freeing needs the block's size, so the deleter carries it along with the pointer.
    std::shared_ptr<const void> owner(copy, [bytes](const void* block) {
        MemoryRanOut::freePaged(const_cast<void*>(block), bytes);
    });
    // Ownership moves into the call, and the block is freed when the last holder lets go. The
    // node's own vertices are not lent, so they may change or be reallocated as soon as this
    // returns.
    gl::bufferDataLent(GL_ARRAY_BUFFER, size, copy, GL_STREAM_DRAW, std::move(owner));
}

void DrawNode::drawBuffer(GLuint vao, GLuint vbo, const V2F_C4B_T2F* vertices, int capacity, int count, bool* dirty,
                          GLenum mode) {
    // The whole capacity is uploaded, not just count vertices. glBufferData replaces the storage
    // under the same buffer name, so the pointers recorded in the vertex array stay valid after
    // the memory buffer has grown. An unchanged buffer skips this and is drawn from what GL
    // already holds.
    if (*dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        uploadVertices(vertices, drawNodeBytes(capacity));
        *dirty = false;
    }
    // A vertex array brings its recorded attributes along. Without one they are set at each draw,
    // as other drawing code may have changed them in between.
    if (_usesVAO) {
        GL::bindVAO(vao);
    } else {
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        drawNodePointAttributes();
    }
    // Every attribute reads the bound buffer: the draw is queued, not
    // waited for (a scene of many draw nodes paid a round trip to the
    // render thread for each). The shapes go in parts of whole points,
    // lines or triangles, each flushed to the driver's rasteriser before the
    // next is binned, so that what the driver bins of them is a part's,
    // whatever the node holds.
    const int part = ContentLimits::kDrawNodeShapesPerDriverFlush * drawNodeVerticesAShape(mode);
    ssize_t draws = 0;
    // Were part 600, then 1500 triangle vertices would go out as 600, 600 and 300, with a flush
    // before the second and the third. The remainder is whole shapes too, because count grows by
    // whole shapes.
    for (int first = 0; first < count; first += part) {
        if (first > 0) glFlush();
        gl::drawArraysFromBuffers(mode, first, std::min(part, count - first));
        ++draws;
    }
    // A buffer left bound would make later attribute pointers into client memory be read as
    // offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (_usesVAO) GL::bindVAO(0);
    Renderer* renderer = _director->getRenderer();
    if (renderer) {
        // The statistics count each part as a draw, so one large node can add several batches.
        renderer->addDrawnBatches(draws);
        renderer->addDrawnVertices(count);
    }
}

// Runs when the renderer executes the command. The triangles use the program set on the node,
// while lines and points look theirs up in the cache. The program is made current before its
// uniforms are set, and without a program nothing is drawn.
void DrawNode::onDraw(const Mat4& transform, uint32_t flags) {
    GLProgram* program = getGLProgram();
    if (program == nullptr) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    drawBuffer(_triangleVao, _triangleVbo, _triangleVertices, _triangleCapacity, _triangleCount, &_trianglesDirty,
               GL_TRIANGLES);
}

// Looks its program up by name, so a different program set on the node affects the triangles but
// not the lines.
void DrawNode::onDrawGLLine(const Mat4& transform, uint32_t flags) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR) : nullptr;
    if (program == nullptr) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // The width is GL state read at draw time, not part of the vertices, so one width holds for
    // all lines in the node.
    glLineWidth(static_cast<GLfloat>(_lineWidth));
    drawBuffer(_lineVao, _lineVbo, _lineVertices, _lineCapacity, _lineCount, &_linesDirty, GL_LINES);
}

// Needs a program of its own because the texture coordinate of a point holds its size, which can
// therefore differ from point to point within one draw.
void DrawNode::onDrawGLPoint(const Mat4& transform, uint32_t flags) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE) : nullptr;
    if (program == nullptr) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    drawBuffer(_pointVao, _pointVbo, _pointVertices, _pointCapacity, _pointCount, &_pointsDirty, GL_POINTS);
}

// ---------------------------------------------------------------- shapes

void DrawNode::drawPoint(const Vec2& position, float pointSize, const Color4F& color) {
    ensurePointCapacity(1);
    // The capacity test catches a growth that failed. It stands before the charge so that nothing
    // is booked for a point that cannot be stored.
    if (_pointCapacity < _pointCount + 1 || !chargeVertices(1, kPointBytes)) return;
    _pointVertices[_pointCount++] = drawNodeVertex(position, Color4B(color), Tex2F(pointSize, 0.0f));
    _pointsDirty = true;
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color) {
    drawPoints(position, numberOfPoints, 1.0f, color);
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, float pointSize, const Color4F& color) {
    if (position == nullptr || numberOfPoints == 0) return;
    const int n = static_cast<int>(numberOfPoints);
    ensurePointCapacity(n);
    // The points are taken together or not at all: one refusal drops the whole batch and counts as
    // one refused shape.
    if (_pointCapacity < _pointCount + n || !chargeVertices(n, kPointBytes)) return;
    const Color4B c(color);
    for (int i = 0; i < n; ++i) {
        _pointVertices[_pointCount + i] = drawNodeVertex(position[i], c, Tex2F(pointSize, 0.0f));
    }
    _pointCount += n;
    _pointsDirty = true;
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    ensureLineCapacity(2);
    // Both ends are reserved and charged as a pair, which keeps the line count even.
    if (_lineCapacity < _lineCount + 2 || !chargeVertices(2, kLineVertexBytes)) return;
    const Color4B c(color);
    _lineVertices[_lineCount] = drawNodeVertex(origin, c, Tex2F());
    _lineVertices[_lineCount + 1] = drawNodeVertex(destination, c, Tex2F());
    _lineCount += 2;
    _linesDirty = true;
}

// Each side is a line that reserves and charges for itself, so a budget that runs out midway
// leaves the sides already added in place.
void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawLine(Vec2(origin.x, origin.y), Vec2(destination.x, origin.y), color);
    drawLine(Vec2(destination.x, origin.y), Vec2(destination.x, destination.y), color);
    drawLine(Vec2(destination.x, destination.y), Vec2(origin.x, destination.y), color);
    drawLine(Vec2(origin.x, destination.y), Vec2(origin.x, origin.y), color);
}

// The corners are joined in the order given and the last is joined back to the first, so they
// should run around the outline.
void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    drawLine(p1, p2, color);
    drawLine(p2, p3, color);
    drawLine(p3, p4, color);
    drawLine(p4, p1, color);
}

void DrawNode::drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color) {
    if (poli == nullptr || numberOfPoints == 0) return;
    const int n = static_cast<int>(numberOfPoints);
    // Lines share no vertices, so each takes two: four points make 6 vertices when open and 8 when
    // closed. A single open point makes none and ends at the test below.
    const int vertexCount = closePolygon ? 2 * n : 2 * (n - 1);
    if (vertexCount <= 0) return;
    ensureLineCapacity(vertexCount);
    if (_lineCapacity < _lineCount + vertexCount || !chargeVertices(vertexCount, kLineVertexBytes))
        return;

    const Color4B c(color);
    // Taken after the capacity was ensured, because growing may move the buffer.
    V2F_C4B_T2F* point = _lineVertices + _lineCount;
    int i = 0;
    for (; i < n - 1; ++i) {
        *point++ = drawNodeVertex(poli[i], c, Tex2F());
        *point++ = drawNodeVertex(poli[i + 1], c, Tex2F());
    }
    // The loop left i at n - 1, so this joins the last point to the first.
    if (closePolygon) {
        *point++ = drawNodeVertex(poli[i], c, Tex2F());
        *point++ = drawNodeVertex(poli[0], c, Tex2F());
    }
    _lineCount += vertexCount;
    _linesDirty = true;
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    if (segments == 0) return;
    if (!drawNodeSegmentsFit("circle", segments)) return;
    const float coef = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
    std::vector<Vec2> vertices;
    vertices.reserve(segments + 2);
    // The bound is inclusive, so the first point comes again at the end and the circle closes by
    // itself. The closing line of drawPoly then has no length, or runs from the centre to the
    // start when the centre was added. With 4 segments that is 5 points, or 6 with the centre.
    for (unsigned int i = 0; i <= segments; ++i) {
        const float rads = static_cast<float>(i) * coef;
        // The angle moves the starting point around the circle and the scales are applied
        // afterwards along the axes, so an ellipse is not turned by it.
        vertices.emplace_back(center.x + radius * std::cos(rads + angle) * scaleX,
                              center.y + radius * std::sin(rads + angle) * scaleY);
    }
    if (drawLineToCenter) vertices.push_back(center);
    drawPoly(vertices.data(), static_cast<unsigned int>(vertices.size()), true, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                              const Color4F& color) {
    if (segments == 0) return;
    if (!drawNodeSegmentsFit("quadratic Bezier curve", segments)) return;
    std::vector<Vec2> vertices;
    vertices.reserve(segments + 1);
    float t = 0.0f;
    for (unsigned int i = 0; i < segments; ++i) {
        // The weights of the three points add up to 1: halfway, at t = 0.5, they are 0.25, 0.5 and
        // 0.25.
        const float u = 1.0f - t;
        vertices.emplace_back(u * u * origin.x + 2.0f * u * t * control.x + t * t * destination.x,
                              u * u * origin.y + 2.0f * u * t * control.y + t * t * destination.y);
        t += 1.0f / static_cast<float>(segments);
    }
    // The end is added as given and not computed, since t is a running sum whose rounding could
    // miss 1. With 4 segments the loop yields t = 0, 0.25, 0.5 and 0.75.
    vertices.push_back(destination);
    drawPoly(vertices.data(), static_cast<unsigned int>(vertices.size()), false, color);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                               const Vec2& destination, unsigned int segments, const Color4F& color) {
    if (segments == 0) return;
    if (!drawNodeSegmentsFit("cubic Bezier curve", segments)) return;
    std::vector<Vec2> vertices;
    vertices.reserve(segments + 1);
    float t = 0.0f;
    for (unsigned int i = 0; i < segments; ++i) {
        // Same scheme with four points; at t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125,
        // so the curve passes near the control points but generally not through them.
        const float u = 1.0f - t;
        vertices.emplace_back(u * u * u * origin.x + 3.0f * u * u * t * control1.x + 3.0f * u * t * t * control2.x +
                                  t * t * t * destination.x,
                              u * u * u * origin.y + 3.0f * u * u * t * control1.y + 3.0f * u * t * t * control2.y +
                                  t * t * t * destination.y);
        t += 1.0f / static_cast<float>(segments);
    }
    vertices.push_back(destination);
    drawPoly(vertices.data(), static_cast<unsigned int>(vertices.size()), false, color);
}

void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    // No points means no spline (and a division by zero below).
    if (config == nullptr || config->count() == 0 || segments == 0) return;
    if (!drawNodeSegmentsFit("spline", segments)) return;
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(config->count());
    // Each control point gets an equal share of the curve's parameter range. With 4 points the
    // share is 0.25, so dt = 0.6 falls to point 2, at lt = 0.4 of its share.
    const float deltaT = 1.0f / static_cast<float>(count);
    std::vector<Vec2> vertices;
    vertices.reserve(segments + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        const float dt = static_cast<float>(i) / static_cast<float>(segments);
        std::ptrdiff_t p;
        float lt;
        // At the very end the division would give p = count, one past the last point, so the last
        // point is used with its share complete.
        if (dt == 1.0f) {
            p = count - 1;
            lt = 1.0f;
        } else {
            p = static_cast<std::ptrdiff_t>(dt / deltaT);
            lt = (dt - deltaT * static_cast<float>(p)) / deltaT;
        }
        // The spline needs one neighbour before p and two after it. Clamping repeats the first or
        // last point where those do not exist; the index is signed because p - 1 is -1 at the
        // start.
        auto at = [&](std::ptrdiff_t index) {
            return config->getControlPointAtIndex(std::min(count - 1, std::max<std::ptrdiff_t>(index, 0)));
        };
        vertices.push_back(cardinalSplineAt(at(p - 1), at(p), at(p + 1), at(p + 2), tension, lt));
    }
    drawPoly(vertices.data(), static_cast<unsigned int>(vertices.size()), false, color);
}

// A Catmull-Rom spline is the cardinal spline with tension 0.5.
void DrawNode::drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color) {
    drawCardinalSpline(points, 0.5f, segments, color);
}

// Draws a square of two triangles around the dot. The texture coordinates run from -1 to 1 across
// it, so their length is 1 at the given radius and about 1.41 in the corners, which tells the
// program how far a fragment lies from the centre.
void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    const int vertexCount = 6;
    ensureTriangleCapacity(vertexCount);
    if (_triangleCapacity < _triangleCount + vertexCount ||
        !chargeVertices(vertexCount, kTriangleVertexBytes))
        return;
    const Color4B c(color);
    const V2F_C4B_T2F a = drawNodeVertex(Vec2(pos.x - radius, pos.y - radius), c, Tex2F(-1.0f, -1.0f));
    const V2F_C4B_T2F b = drawNodeVertex(Vec2(pos.x - radius, pos.y + radius), c, Tex2F(-1.0f, 1.0f));
    const V2F_C4B_T2F cc = drawNodeVertex(Vec2(pos.x + radius, pos.y + radius), c, Tex2F(1.0f, 1.0f));
    const V2F_C4B_T2F d = drawNodeVertex(Vec2(pos.x + radius, pos.y - radius), c, Tex2F(1.0f, -1.0f));
    V2F_C4B_T2F* out = _triangleVertices + _triangleCount;
    out[0] = a;
    out[1] = b;
    out[2] = cc;
    // The second triangle reuses the diagonal from a to cc, so the two halves meet without a gap.
    out[3] = a;
    out[4] = cc;
    out[5] = d;
    _triangleCount += vertexCount;
    _trianglesDirty = true;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    // Six triangles: two for the cap at each end and two for the body between them.
    const int vertexCount = 18;
    ensureTriangleCapacity(vertexCount);
    if (_triangleCapacity < _triangleCount + vertexCount ||
        !chargeVertices(vertexCount, kTriangleVertexBytes))
        return;
    const Color4B c(color);

    const Vec2 a = from;
    const Vec2 b = to;
    // n is the unit vector across the segment. Turning it by another right angle makes t point
    // from the end back to the start, which is why the caps lie at b - tw and a + tw. From (0, 0)
    // to (10, 0) with radius 2, the body is 4 wide and the caps reach x = 12 and x = -2.
    const Vec2 n = (b - a).getPerp().getNormalized();
    const Vec2 t = n.getPerp();
    const Vec2 nw = n * radius;
    const Vec2 tw = t * radius;
    const Vec2 v0 = b - (nw + tw);
    const Vec2 v1 = b + (nw - tw);
    const Vec2 v2 = b - nw;
    const Vec2 v3 = b + nw;
    const Vec2 v4 = a - nw;
    const Vec2 v5 = a + nw;
    const Vec2 v6 = a - (nw - tw);
    const Vec2 v7 = a + (nw + tw);

    V2F_C4B_T2F* out = _triangleVertices + _triangleCount;
    // The coordinates go from -n to n across the body, so they pass through zero on the centre
    // line and have length 1 at the sides. The caps add t outwards, which makes the length grow
    // with the distance from the end point.
    const Vec2 negN = -n;
    *out++ = drawNodeVertex(v0, c, drawNodeTex(-(n + t)));
    *out++ = drawNodeVertex(v1, c, drawNodeTex(n - t));
    *out++ = drawNodeVertex(v2, c, drawNodeTex(negN));

    *out++ = drawNodeVertex(v3, c, drawNodeTex(n));
    *out++ = drawNodeVertex(v1, c, drawNodeTex(n - t));
    *out++ = drawNodeVertex(v2, c, drawNodeTex(negN));

    *out++ = drawNodeVertex(v3, c, drawNodeTex(n));
    *out++ = drawNodeVertex(v4, c, drawNodeTex(negN));
    *out++ = drawNodeVertex(v2, c, drawNodeTex(negN));

    *out++ = drawNodeVertex(v3, c, drawNodeTex(n));
    *out++ = drawNodeVertex(v4, c, drawNodeTex(negN));
    *out++ = drawNodeVertex(v5, c, drawNodeTex(n));

    *out++ = drawNodeVertex(v6, c, drawNodeTex(t - n));
    *out++ = drawNodeVertex(v4, c, drawNodeTex(negN));
    *out++ = drawNodeVertex(v5, c, drawNodeTex(n));

    *out++ = drawNodeVertex(v6, c, drawNodeTex(t - n));
    *out++ = drawNodeVertex(v7, c, drawNodeTex(n + t));
    *out++ = drawNodeVertex(v5, c, drawNodeTex(n));

    _triangleCount += vertexCount;
    _trianglesDirty = true;
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // Fewer than three vertices make no polygon (and negative counts below).
    if (verts == nullptr || count < 3) return;
    // Both a visible colour and a positive width are needed; otherwise no room is reserved for a
    // border.
    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // The fill takes count - 2 triangles and the border two for each edge. A quad thus needs 2
    // triangles or, outlined, 10, which is 30 vertices. This must agree with what the loops below
    // write.
    const int triangleCount = outline ? 3 * count - 2 : count - 2;
    const int vertexCount = 3 * triangleCount;
    ensureTriangleCapacity(vertexCount);
    if (_triangleCapacity < _triangleCount + vertexCount ||
        !chargeVertices(vertexCount, kTriangleVertexBytes))
        return;

    V2F_C4B_T2F* cursor = _triangleVertices + _triangleCount;
    const Color4B fill(fillColor);
    // A fan around the first vertex: each triangle joins it to one further edge. It covers a
    // convex polygon exactly.
    for (int i = 0; i < count - 2; ++i) {
        *cursor++ = drawNodeVertex(verts[0], fill, Tex2F());
        *cursor++ = drawNodeVertex(verts[i + 1], fill, Tex2F());
        *cursor++ = drawNodeVertex(verts[i + 2], fill, Tex2F());
    }

    if (outline) {
        struct ExtrudeVerts {
            Vec2 offset;
            Vec2 n;
        };
        // The offsets of all corners are worked out first, because each edge needs those at both
        // its ends and the last edge comes back to corner 0.
        std::vector<ExtrudeVerts> extrude(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Adding count keeps the remainder from being negative: for i = 0 of 4 this gives 3.
            const Vec2 v0 = verts[(i - 1 + count) % count];
            const Vec2 v1 = verts[i];
            const Vec2 v2 = verts[(i + 1) % count];
            const Vec2 n1 = (v1 - v0).getPerp().getNormalized();
            const Vec2 n2 = (v2 - v1).getPerp().getNormalized();
            // Lengthens the mean of the two edge normals so that the border keeps its width around
            // the corner. At a right angle the dot product is 0 and the offset is about 1.41 long,
            // yet it reaches exactly 1 along each normal; on a straight run it is the normal
            // itself.
            const Vec2 offset = (n1 + n2) * static_cast<float>(1.0 / (static_cast<double>(n1.dot(n2)) + 1.0));
            // n2 belongs to the edge that starts at this vertex, which is the one the loop below
            // draws for index i.
            extrude[static_cast<std::size_t>(i)] = {offset, n2};
        }
        const Color4B border(borderColor);
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            const Vec2 v0 = verts[i];
            const Vec2 v1 = verts[j];
            const Vec2 n0 = extrude[static_cast<std::size_t>(i)].n;
            const Vec2 offset0 = extrude[static_cast<std::size_t>(i)].offset;
            const Vec2 offset1 = extrude[static_cast<std::size_t>(j)].offset;
            // The border extends by borderWidth to both sides of the edge, so the band is twice
            // that wide and covers part of the fill, which was appended before it.
            const Vec2 inner0 = v0 - offset0 * borderWidth;
            const Vec2 inner1 = v1 - offset1 * borderWidth;
            const Vec2 outer0 = v0 + offset0 * borderWidth;
            const Vec2 outer1 = v1 + offset1 * borderWidth;
            *cursor++ = drawNodeVertex(inner0, border, drawNodeTex(-n0));
            *cursor++ = drawNodeVertex(inner1, border, drawNodeTex(-n0));
            *cursor++ = drawNodeVertex(outer1, border, drawNodeTex(n0));
            *cursor++ = drawNodeVertex(inner0, border, drawNodeTex(-n0));
            *cursor++ = drawNodeVertex(outer0, border, drawNodeTex(n0));
            *cursor++ = drawNodeVertex(outer1, border, drawNodeTex(n0));
        }
    }
    _triangleCount += vertexCount;
    _trianglesDirty = true;
}

// The zero width and transparent border colour switch the outline off. Null pointers and fewer
// than three points are turned away by drawPolygon.
void DrawNode::drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color) {
    drawPolygon(poli, static_cast<int>(numberOfPoints), color, 0.0f, Color4F(0.0f, 0.0f, 0.0f, 0.0f));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners go around the rectangle; in a crossed order the fan would not cover it.
    const Vec2 vertices[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(vertices, 4, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (segments < 3) return;
    if (!drawNodeSegmentsFit("solid circle", segments)) return;
    const float coef = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
    std::vector<Vec2> vertices;
    vertices.reserve(segments);
    // Stops before the full turn, unlike drawCircle: the fan needs no repeated first point, which
    // would just add a triangle without area. With 32 segments the disc takes 30 triangles, or 90
    // vertices.
    for (unsigned int i = 0; i < segments; ++i) {
        const float rads = static_cast<float>(i) * coef;
        vertices.emplace_back(center.x + radius * std::cos(rads + angle) * scaleX,
                              center.y + radius * std::sin(rads + angle) * scaleY);
    }
    drawSolidPoly(vertices.data(), segments, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    const int vertexCount = 3;
    ensureTriangleCapacity(vertexCount);
    if (_triangleCapacity < _triangleCount + vertexCount ||
        !chargeVertices(vertexCount, kTriangleVertexBytes))
        return;
    const Color4B c(color);
    V2F_C4B_T2F* out = _triangleVertices + _triangleCount;
    // The three corners have the same texture coordinates, so the triangle has no gradient towards
    // its edges as dots and segments have.
    out[0] = drawNodeVertex(p1, c, Tex2F());
    out[1] = drawNodeVertex(p2, c, Tex2F());
    out[2] = drawNodeVertex(p3, c, Tex2F());
    _triangleCount += vertexCount;
    _trianglesDirty = true;
}

// Forgets the shapes and gives back their charge, but keeps the memory and the GL buffers for the
// next ones, so refilling a node to the same size does not allocate vertex memory again. The count
// of refused shapes is left as it is.
void DrawNode::clear() {
    _contentCharge.reset();
    _triangleCount = 0;
    _trianglesDirty = true;
    _lineCount = 0;
    _linesDirty = true;
    _pointCount = 0;
    _pointsDirty = true;
    _lineWidth = _defaultLineWidth;
}

}  // namespace mosaic
