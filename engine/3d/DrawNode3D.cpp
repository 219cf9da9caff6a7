/*
 * Collects line vertices in a growing CPU array and draws them from a GL buffer. drawLine and
 * clear change the array and set the dirty flag; draw only queues a command, and onDraw, run
 * through that command, uploads a dirty array and issues the draw call. With vertex array objects
 * the attribute layout is recorded once in init, otherwise onDraw sets it again. init has to
 * succeed before the node is drawn, as it makes the GL objects.
 */
#include "engine/3d/DrawNode3D.h"

#include <cstdlib>
#include <new>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

namespace {

bool useVAO() { return Configuration::getInstance()->supportsShareableVAO() && glext::hasVertexArrayEntryPoints(); }

// Needs the vertex buffer bound, as the pointers are byte offsets into it. The colour follows
// three 4-byte floats, hence offset 12, and is normalized, so a byte of 255 reaches the shader as
// 1.0.
void setPointers() {
    const GLsizei stride = sizeof(DrawNode3D::LineVertex);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(12));
}

}  // namespace

static_assert(sizeof(DrawNode3D::LineVertex) == 16, "the GL buffer layout is 16 bytes a vertex");

DrawNode3D* DrawNode3D::create() {
    return initAutoreleased(new (std::nothrow) DrawNode3D(),
                            [&](DrawNode3D& made) { return made.init(); });
}

DrawNode3D::~DrawNode3D() {
    std::free(_buffer);
    _buffer = nullptr;
    if (_vbo != 0) glDeleteBuffers(1, &_vbo);
    _vbo = 0;
    if (_vao != 0 && useVAO()) {
        glext::deleteVertexArrays(1, &_vao);
        GL::bindVAO(0);
    }
    _vao = 0;
}

bool DrawNode3D::init() {
    _blendFunc = BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR));
    if (!ensureCapacity(512)) return false;
    if (useVAO()) {
        glext::genVertexArrays(1, &_vao);
        GL::bindVAO(_vao);
    }
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(LineVertex) * _bufferCapacity), _buffer,
                 GL_STREAM_DRAW);
    // Runs with the vertex array and the buffer both bound, so that the array object records the
    // layout for onDraw.
    setPointers();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (useVAO()) GL::bindVAO(0);
    _dirty = true;
    return true;
}

bool DrawNode3D::ensureCapacity(int count) {
    if (_bufferCapacity >= _bufferCount + count) return true;
    // The capacity at least doubles, so adding lines one by one seldom reallocates: 0 goes to 512
    // in init, then to 1024. The members change only after success, so after a failure they still
    // describe the old array.
    const int capacity = _bufferCapacity + std::max(_bufferCapacity, count);
    void* grown =
        MemoryRanOut::reallocate(_buffer, sizeof(LineVertex) * static_cast<std::size_t>(capacity));
    if (grown == nullptr) return false;
    _buffer = static_cast<LineVertex*>(grown);
    _bufferCapacity = capacity;
    return true;
}

void DrawNode3D::drawLine(const Vec3& from, const Vec3& to, const Color4F& color) {
    // Room for both ends is reserved first, so a line is added whole or not at all.
    if (!ensureCapacity(2)) return;
    const Color4B bytes(color);
    _buffer[_bufferCount++] = LineVertex{from, bytes};
    _buffer[_bufferCount++] = LineVertex{to, bytes};
    _dirty = true;
}

void DrawNode3D::drawCube(Vec3* vertices, const Color4F& color) {
    if (vertices == nullptr) return;
    // Four edges around corners 0 to 3, four around 4 to 7, and four joining the two faces; as
    // separate lines they take 24 vertices.
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 7}, {1, 6}, {2, 5}, {3, 4}};
    for (const auto& edge : edges) drawLine(vertices[edge[0]], vertices[edge[1]], color);
}

void DrawNode3D::clear() {
    _bufferCount = 0;
    _dirty = true;
}

void DrawNode3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr) return;
    _customCommand.init(_globalZOrder, transform, flags);
    // The lambda keeps a bare pointer to this node, so the node must live until the command has
    // run.
    _customCommand.func = [this, transform, flags]() { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand);
}

void DrawNode3D::onDraw(const Mat4& transform, uint32_t /*flags*/) {
    GLProgram* program = getGLProgram();
    if (program == nullptr) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    glEnable(GL_DEPTH_TEST);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    if (_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // The upload spans the full capacity; only the first _bufferCount vertices are drawn.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(LineVertex) * _bufferCapacity), _buffer,
                     GL_STREAM_DRAW);
        _dirty = false;
    }
    if (useVAO() && _vao != 0) {
        GL::bindVAO(_vao);
    } else {
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        setPointers();
    }
    glDrawArrays(GL_LINES, 0, _bufferCount);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (useVAO()) GL::bindVAO(0);
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(_bufferCount);
    }
    glDisable(GL_DEPTH_TEST);
}

}  // namespace mosaic
