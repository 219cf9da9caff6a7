/*
 * Collects the points, lines and triangles that Detour's debug drawing emits and renders them as
 * one queued custom command. Vertices between begin and end go into one shared array, and each
 * finished primitive keeps only its index range, depth mask and size. Calling draw merely queues
 * the command; the buffer upload and the GL calls happen when the renderer runs it, so this object
 * and its picture must last until then. Calling clear empties the picture for the next one.
 */
#include "engine/navmesh/NavMeshDebugDraw.h"

#include "engine/foundation/Mat4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

namespace {

// Primitive vertex indices are 16 bits: a frame's picture stops growing at
// this many vertices instead of wrapping.
constexpr size_t kNavMeshDebugDrawMaxVertices = 0xffff;

uint32_t navMeshDebugGLType(duDebugDrawPrimitives prim) {
    switch (prim) {
        case DU_DRAW_POINTS: return GL_POINTS;
        case DU_DRAW_LINES: return GL_LINES;
        case DU_DRAW_TRIS: return GL_TRIANGLES;
        default: return 0;  // quads have no GLES equivalent and are not drawn
    }
}

}  // namespace

NavMeshDebugDraw::NavMeshDebugDraw() {
    _customCommand.setTransparent(true);
    _customCommand.set3D(true);
    _stateBlock = RenderState::StateBlock::create();
    if (_stateBlock) {
        _stateBlock->retain();
        _stateBlock->setCullFace(true);
        _stateBlock->setCullFaceSide(GL_BACK);
        _stateBlock->setDepthTest(true);
        _stateBlock->setBlend(true);
        _stateBlock->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    }
}

NavMeshDebugDraw::~NavMeshDebugDraw() {
    if (_stateBlock) _stateBlock->release();
    for (Primitive* p : _primitives) delete p;
    delete _currentPrimitive;
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

void NavMeshDebugDraw::ensureGLObjects() {
    if (!_vbo) glGenBuffers(1, &_vbo);
    if (!_program) _program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
}

void NavMeshDebugDraw::depthMask(bool state) { _currentDepthMask = state; }

void NavMeshDebugDraw::texture(bool /*state*/) {}

// A nested begin is ignored: later vertices join the primitive already open, and the first end
// closes it. The depth mask is captured here, so a depthMask call made while a primitive is open
// affects the next one. With 6 vertices stored, a triangle gets start 6 and, after three vertices,
// end 9.
void NavMeshDebugDraw::begin(duDebugDrawPrimitives prim, float size) {
    if (_currentPrimitive) return;
    auto* p = new Primitive();
    p->type = navMeshDebugGLType(prim);
    p->depthMask = _currentDepthMask;
    p->start = static_cast<uint16_t>(_vertices.size());
    p->end = p->start;
    p->size = size;
    _currentPrimitive = p;
}

void NavMeshDebugDraw::vertex(const float* pos, unsigned int color) {
    if (!pos) return;
    vertex(pos[0], pos[1], pos[2], color);
}

void NavMeshDebugDraw::vertex(const float x, const float y, const float z, unsigned int color) {
    if (!_currentPrimitive) return;
    if (_vertices.size() >= kNavMeshDebugDrawMaxVertices) return;
    V3F_C4F v;
    v.position = Vec3(x, y, z);
    // Red sits in the lowest byte and alpha in the highest: 0x80ff0000 becomes red 0, green 0,
    // blue 1 and alpha 128/255, about 0.5.
    v.color = Color4F(static_cast<float>(color & 0xff) / 255.0f, static_cast<float>((color >> 8) & 0xff) / 255.0f,
                      static_cast<float>((color >> 16) & 0xff) / 255.0f,
                      static_cast<float>((color >> 24) & 0xff) / 255.0f);
    _vertices.push_back(v);
    _dirty = true;
}

// Textured vertices are dropped, so a primitive fed only through these overloads stays empty and
// is skipped when drawing.
void NavMeshDebugDraw::vertex(const float* /*pos*/, unsigned int /*color*/, const float* /*uv*/) {}

void NavMeshDebugDraw::vertex(const float /*x*/, const float /*y*/, const float /*z*/, unsigned int /*color*/,
                              const float /*u*/, const float /*v*/) {}

void NavMeshDebugDraw::end() {
    if (!_currentPrimitive) return;
    _currentPrimitive->end = static_cast<uint16_t>(_vertices.size());
    _primitives.push_back(_currentPrimitive);
    _currentPrimitive = nullptr;
}

// The dirty flag can stay as it is: without primitives nothing reads the old buffer contents, and
// the next stored vertex sets it.
void NavMeshDebugDraw::clear() {
    _vertices.clear();
    for (Primitive* p : _primitives) delete p;
    _primitives.clear();
    // An open primitive would index into the dropped vertices.
    delete _currentPrimitive;
    _currentPrimitive = nullptr;
}

void NavMeshDebugDraw::draw(Renderer* renderer) {
    if (!renderer) return;
    const Mat4 identity;
    _customCommand.init(0.0f, identity, 8);
    // The statistics go to the renderer that runs the command.
    _drawRenderer = renderer;
    // The command captures this object, not a copy of the picture, so changes made before it runs
    // show up in the drawing. The identity matrix leaves vertices in the coordinates they were
    // given.
    _customCommand.func = [this]() { drawImplement(Mat4(), 0); };
    renderer->addCommand(&_customCommand);
}

void NavMeshDebugDraw::drawImplement(const Mat4& transform, uint32_t /*flags*/) {
    ensureGLObjects();
    // Leaving early keeps the dirty flag set, so the upload still happens on a later run.
    if (!_program || !_vbo) return;
    _program->use();
    _program->setUniformsForBuiltins(transform);

    // The buffer must be bound before the attribute pointers are set, because their offsets refer
    // to the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    ccGLEnableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(V3F_C4F),
                          reinterpret_cast<const void*>(offsetof(V3F_C4F, position)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(V3F_C4F),
                          reinterpret_cast<const void*>(offsetof(V3F_C4F, color)));
    if (_dirty) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4F) * _vertices.size()),
                     _vertices.empty() ? nullptr : _vertices.data(), GL_STATIC_DRAW);
        _dirty = false;
    }

    Renderer* renderer = _drawRenderer;
    for (const Primitive* p : _primitives) {
        if (p->type == 0) continue;  // points (GL_POINTS is 0) and quads
        const GLsizei count = static_cast<GLsizei>(p->end - p->start);
        if (count <= 0) continue;
        if (_stateBlock) {
            // Depth writing differs per primitive, so it is set before bind applies the block.
            _stateBlock->setDepthWrite(p->depthMask);
            if (p->type == GL_LINES) glLineWidth(p->size);
            _stateBlock->bind();
        } else if (p->type == GL_LINES) {
            glLineWidth(p->size);
        }
        glDrawArrays(p->type, p->start, count);
        if (renderer) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(count);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace mosaic
