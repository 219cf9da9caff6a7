/*
 * Draws points, lines and outlines straight from the caller's memory with GL vertex arrays. The
 * colour, point size, shader and uniform locations live in file-level variables, so a setter
 * affects the draws that come after it. Each draw runs primitivesBegin, points the position
 * attribute at its data, issues one glDrawArrays and then reports one batch to the renderer. The
 * shader loads on the first draw that needs it and stays retained until free.
 */
#include "engine/scene/DrawingPrimitives.h"

#include "engine/platform/GLCalls.h"

#include <vector>

#include "engine/foundation/Color.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {
namespace primitives {

namespace {

// Retained while non-null; free gives the reference back. The two locations below belong to this
// program and are valid only along with it.
GLProgram* s_primitivesShader = nullptr;
bool s_primitivesInitialized = false;
GLint s_primitivesColorLocation = -1;
GLint s_primitivesPointSizeLocation = -1;
Color4F s_primitivesColor(1.0f, 1.0f, 1.0f, 1.0f);
float s_primitivesPointSize = 1.0f;

// Uses the shader with the current model-view matrix, colour and point
// size; false when there is no shader to draw with.
bool primitivesBegin() {
    // Called on each draw, so a draw that follows free loads the shader again.
    lazyInitShader();
    if (s_primitivesShader == nullptr) return false;
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
    s_primitivesShader->use();
    s_primitivesShader->setUniformsForBuiltins();
    s_primitivesShader->setUniformLocationWith4f(s_primitivesColorLocation, s_primitivesColor.r, s_primitivesColor.g,
                                                 s_primitivesColor.b, s_primitivesColor.a);
    s_primitivesShader->setUniformLocationWith1f(s_primitivesPointSizeLocation, s_primitivesPointSize);
    // Client-side arrays: no buffer may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// Adds the draw to the renderer's statistics. These draws bypass its queue, so it would not count
// them otherwise; without a director or renderer the count is dropped.
void primitivesCount(int vertices) {
    Director* director = Director::peekInstance();
    Renderer* renderer = director ? director->getRenderer() : nullptr;
    if (renderer) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(vertices);
    }
}

}  // namespace

void lazyInitShader() {
    if (s_primitivesInitialized) return;
    GLProgramCache* cache = GLProgramCache::getInstance();
    s_primitivesShader = cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR) : nullptr;
    // The initialized flag is still false here, so a cache or program that is not available yet is
    // asked for again on the next draw.
    if (s_primitivesShader == nullptr) return;
    s_primitivesShader->retain();
    s_primitivesColorLocation = s_primitivesShader->getUniformLocation("u_color");
    s_primitivesPointSizeLocation = s_primitivesShader->getUniformLocation("u_pointSize");
    s_primitivesInitialized = true;
}

// The colour and point size keep their values, so drawing after a reload looks the same. A second
// call finds a null shader and releases nothing.
void free() {
    if (s_primitivesShader) s_primitivesShader->release();
    s_primitivesShader = nullptr;
    s_primitivesInitialized = false;
    s_primitivesColorLocation = -1;
    s_primitivesPointSizeLocation = -1;
}

void drawPoint(const Vec2& point) {
    if (!primitivesBegin()) return;
    const GLfloat vertex[2] = {point.x, point.y};
    // GL keeps only the pointer and reads the floats during glDrawArrays, so the local array has
    // to live until that call.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertex);
    glDrawArrays(GL_POINTS, 0, 1);
    primitivesCount(1);
}

void drawLine(const Vec2& origin, const Vec2& destination) {
    if (!primitivesBegin()) return;
    const GLfloat vertices[4] = {origin.x, origin.y, destination.x, destination.y};
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_LINES, 0, 2);
    primitivesCount(2);
}

namespace {

// Vec2 is two packed floats, so an array of them is the attribute array itself.
static_assert(sizeof(Vec2) == 2 * sizeof(GLfloat), "Vec2 is drawn as packed floats");

// Shared by the point and line batches. Null or empty input returns before any GL state changes.
void drawVec2Array(GLenum mode, const Vec2* vertices, unsigned int count) {
    if (vertices == nullptr || count == 0) return;
    if (!primitivesBegin()) return;
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    primitivesCount(static_cast<int>(count));
}

}  // namespace

void drawPoints(const Vec2* points, unsigned int count) {
    drawVec2Array(GL_POINTS, points, count);
}

void drawLines(const Vec2* ends, unsigned int count) {
    // Two ends make a line: a count of 3 reads 6 entries of ends.
    drawVec2Array(GL_LINES, ends, count * 2);
}

void drawPolyOutline(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon) {
    if (poli == nullptr || numberOfPoints < 2) return;
    if (!primitivesBegin()) return;
    std::vector<GLfloat> vertices;
    // Two floats per point. The vector is declared outside the loop's scope because GL reads it at
    // the draw call below.
    vertices.reserve(numberOfPoints * 2);
    for (unsigned int i = 0; i < numberOfPoints; ++i) {
        vertices.push_back(poli[i].x);
        vertices.push_back(poli[i].y);
    }
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
    glDrawArrays(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(numberOfPoints));
    primitivesCount(static_cast<int>(numberOfPoints));
}

// The scale factor is applied here, not at draw time: size 4 at factor 2 is stored as 8 and stays
// 8 if the factor changes later.
void setPointSize(float pointSize) {
    Director* director = Director::peekInstance();
    s_primitivesPointSize = pointSize * (director ? director->getContentScaleFactor() : 1.0f);
}

// Maps 0..255 to 0..1, so 255 becomes exactly 1 and 51 becomes 0.2.
void setDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    s_primitivesColor = Color4F(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void setDrawColor4F(float r, float g, float b, float a) { s_primitivesColor = Color4F(r, g, b, a); }

}  // namespace primitives
}  // namespace mosaic
