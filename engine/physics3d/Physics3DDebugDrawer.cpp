/*
 * Collects the line segments of Bullet's debug drawing in a CPU vertex array and draws them
 * together as GL_LINES. drawLine appends vertex pairs and marks the array dirty, while draw only
 * queues a render command. When the renderer runs that command, drawImplement gets its GL objects
 * from setupGL, uploads the array if it is dirty and issues the draw call. clear resets the count
 * alone, so it must not run between draw and the execution of the command, or that frame shows no
 * lines.
 */
#include "engine/physics3d/Physics3DDebugDrawer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

Physics3DDebugDrawer::Physics3DDebugDrawer() { ensureCapacity(INITIAL_CAPACITY); }

Physics3DDebugDrawer::~Physics3DDebugDrawer() {
    std::free(_buffer);
    _buffer = nullptr;
    if (_vao) {
        // Unbinding through the state cache first keeps the cache from remembering the name of a
        // deleted vertex array.
        GL::bindVAO(0);
        glext::deleteVertexArrays(1, &_vao);
    }
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

bool Physics3DDebugDrawer::ensureCapacity(int count) {
    if (count <= 0 || _bufferCount + count <= _bufferCapacity) return true;
    // At least doubles the array, so appending stays cheap. From 0 with count 512 the capacity
    // becomes 512; a full array of 512 asked for 2 more becomes 1024.
    const int newCapacity = _bufferCapacity + std::max(count, _bufferCapacity);
    void* grown =
        MemoryRanOut::reallocate(_buffer, static_cast<std::size_t>(newCapacity) * sizeof(V3F_C4F));
    // The members are not assigned yet, so after a failure the old array and its capacity remain
    // in use.
    if (!grown) return false;
    // The whole capacity is uploaded, so the unused tail must hold defined bytes.
    std::memset(static_cast<void*>(static_cast<V3F_C4F*>(grown) + _bufferCapacity), 0,
                static_cast<std::size_t>(newCapacity - _bufferCapacity) * sizeof(V3F_C4F));
    _buffer = static_cast<V3F_C4F*>(grown);
    _bufferCapacity = newCapacity;
    return true;
}

void Physics3DDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    // Out of memory: the segment is dropped rather than written past the end.
    if (!ensureCapacity(2)) return;
    const Color4F rgba(color.x(), color.y(), color.z(), 1.0f);
    // Taken only after ensureCapacity, which may have moved the array.
    V3F_C4F* out = _buffer + _bufferCount;
    out[0].position = Vec3(from.x(), from.y(), from.z());
    out[0].color = rgba;
    out[1].position = Vec3(to.x(), to.y(), to.z());
    out[1].color = rgba;
    _bufferCount += 2;
    _dirty = true;
}

void Physics3DDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance,
                                            int lifeTime, const btVector3& color) {
    // A distance of 0.5 along normal (0, 1, 0) ends half a unit above the point; a negative
    // distance, Bullet's sign for penetration, runs against the normal. lifeTime is not used: the
    // segment lasts until clear.
    drawLine(pointOnB, pointOnB + normalOnB * distance, color);
}

void Physics3DDebugDrawer::reportErrorWarning(const char* warningString) {}

void Physics3DDebugDrawer::draw3dText(const btVector3& location, const char* textString) {}

void Physics3DDebugDrawer::clear() { _bufferCount = 0; }

void Physics3DDebugDrawer::draw(Renderer* renderer) {
    if (!renderer) return;
    _customCommand.init(0.0f, Mat4::IDENTITY, 0);
    _renderer = renderer;
    // The lambda captures this, so the drawer must outlive the queued command. The vertex count is
    // read when the command runs, so lines added after draw but before rendering are included.
    _customCommand.func = [this]() { drawImplement(Mat4::IDENTITY, 0); };
    renderer->addCommand(&_customCommand);
}

void Physics3DDebugDrawer::setAttributePointers() {
    const GLsizei stride = sizeof(V3F_C4F);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(V3F_C4F, position)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(V3F_C4F, color)));
}

bool Physics3DDebugDrawer::setupGL() {
    // The lookup is repeated on each draw until the program is found; no GL buffer is made before
    // that.
    if (!_program) {
        GLProgramCache* cache = GLProgramCache::getInstance();
        _program = cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR) : nullptr;
        if (!_program) return false;
    }
    // A nonzero buffer name marks the setup as done.
    if (_vbo) return true;

    _usesVAO = Configuration::getInstance()->supportsShareableVAO() && glext::hasVertexArrayEntryPoints();
    if (_usesVAO) {
        glext::genVertexArrays(1, &_vao);
        GL::bindVAO(_vao);
    }
    glGenBuffers(1, &_vbo);
    // Must be bound before setAttributePointers, because glVertexAttribPointer records the buffer
    // bound at that moment in the vertex array object.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4F)) * _bufferCapacity, _buffer,
                 GL_STREAM_DRAW);
    ++_uploadCount;
    // This upload already holds the current lines, so drawImplement does not send them a second
    // time.
    _dirty = false;
    // Without a vertex array object the arrays are enabled per draw through
    // the state cache; enabling them here would leave the cache wrong.
    if (_vao) {
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
        setAttributePointers();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (_vao) GL::bindVAO(0);
    return _vbo != 0;
}

void Physics3DDebugDrawer::drawImplement(const Mat4& transform, uint32_t flags) {
    if (!setupGL()) return;

    _program->use();
    _program->setUniformsForBuiltins(transform);

    glEnable(GL_DEPTH_TEST);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);

    if (_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // Respecifying the storage keeps the same buffer name, so the pointers recorded in the
        // vertex array object stay valid even after the array has grown.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4F)) * _bufferCapacity, _buffer,
                     GL_STREAM_DRAW);
        ++_uploadCount;
        _dirty = false;
    }
    if (_vao) {
        GL::bindVAO(_vao);
    } else {
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        setAttributePointers();
    }
    // The buffer holds the whole capacity, but only the first _bufferCount vertices are drawn, two
    // per segment.
    glDrawArrays(GL_LINES, 0, _bufferCount);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (_vao) GL::bindVAO(0);

    // Without a preceding draw call there is no stored renderer, so the statistics go to the
    // Director's renderer, if one exists.
    Renderer* renderer = _renderer;
    if (!renderer) {
        Director* director = Director::peekInstance();
        renderer = director ? director->getRenderer() : nullptr;
    }
    if (renderer) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(_bufferCount);
    }

    glDisable(GL_DEPTH_TEST);
    // The direct glDisable bypasses the engine's default state block, which is told here so that
    // its record matches GL.
    if (RenderState::StateBlock::_defaultState) RenderState::StateBlock::_defaultState->setDepthTest(false);
}

}  // namespace mosaic
