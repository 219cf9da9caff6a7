/*
 * Draws the outline by rendering the sprite's first mesh with a shader of its own and front faces
 * culled, so that back faces show around the model. bindSprite must come first: it picks the
 * shader, creates the program state and maps the mesh's vertex layout onto it. The colour and
 * width setters store their value and pass it on if a state exists; otherwise bindSprite applies
 * it. draw changes the GL state directly and leaves culling and the depth test off at its end.
 */
#include "engine/3d/Effect3DOutline.h"

#include <new>

#include "engine/3d/EffectSprite3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexIndexData.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Vec4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

const char* const Effect3DOutline::VERTEX_SHADER_FILE = "Shaders3D/OutLine.vert";
const char* const Effect3DOutline::SKINNED_VERTEX_SHADER_FILE = "Shaders3D/SkinnedOutline.vert";
const char* const Effect3DOutline::FRAGMENT_SHADER_FILE = "Shaders3D/OutLine.frag";

namespace {

// Indexed by attribute slot, so the order must follow the slot numbers: 0 is the position, 6 the
// normal.
const char* const kAttributeNames[] = {"a_position",    "a_color",       "a_texCoord",    "a_texCoord1",
                                       "a_texCoord2",   "a_texCoord3",   "a_normal",      "a_blendWeight",
                                       "a_blendIndex",  "a_tangent",     "a_binormal"};

Vec4 spriteColour(const EffectSprite3D* sprite) {
    const Color3B& c = sprite->getDisplayedColor();
    return Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, sprite->getDisplayedOpacity() / 255.0f);
}

}  // namespace

Effect3DOutline* Effect3DOutline::create() {
    auto* effect = new (std::nothrow) Effect3DOutline();
    if (effect) effect->autorelease();
    return effect;
}

void Effect3DOutline::setOutlineColor(const Vec3& color) {
    if (_outlineColor == color) return;
    _outlineColor = color;
    if (_glProgramState) _glProgramState->setUniformVec3("OutLineColor", _outlineColor);
}

void Effect3DOutline::setOutlineWidth(float width) {
    if (_outlineWidth == width) return;
    _outlineWidth = width;
    if (_glProgramState) _glProgramState->setUniformFloat("OutlineWidth", _outlineWidth);
}

void Effect3DOutline::bindSprite(EffectSprite3D* sprite) {
    if (_sprite == sprite) return;
    Mesh* mesh = sprite ? sprite->getMesh() : nullptr;
    if (mesh == nullptr) return;
    const bool skinned = mesh->getSkin() != nullptr;
    GLProgram* program =
        GLProgram::createWithFilenames(skinned ? SKINNED_VERTEX_SHADER_FILE : VERTEX_SHADER_FILE, FRAGMENT_SHADER_FILE);
    if (program == nullptr) return;
    setRetained(_glProgramState, GLProgramState::create(program));
    if (_glProgramState == nullptr) return;
    _glProgramState->setUniformVec3("OutLineColor", _outlineColor);
    _glProgramState->setUniformFloat("OutlineWidth", _outlineWidth);
    // Stored only once the state is ready, so a bind that failed can be tried again with the same
    // sprite. The sprite is not retained.
    _sprite = sprite;
    // Attributes lie one after another: sizes 12, 12 and 8 give offsets 0, 12 and 24. One with an
    // unlisted slot is not bound but still moves the offset.
    long offset = 0;
    for (int i = 0; i < mesh->getMeshVertexAttribCount(); ++i) {
        const MeshVertexAttrib& attrib = mesh->getMeshVertexAttribute(i);
        if (attrib.attributeSlot >= 0 && attrib.attributeSlot <= 10)
            _glProgramState->setVertexAttribPointer(kAttributeNames[attrib.attributeSlot], attrib.componentCount,
                                                    attrib.glType, GL_FALSE, mesh->getVertexSizeInBytes(),
                                                    reinterpret_cast<GLvoid*>(offset));
        offset += attrib.byteSize;
    }
    _glProgramState->setUniformVec4("u_color", spriteColour(sprite));
}

void Effect3DOutline::draw(const Mat4& transform) {
    Mesh* mesh = _sprite ? _sprite->getMesh() : nullptr;
    if (mesh == nullptr || mesh->getMeshIndexData() == nullptr || _glProgramState == nullptr) return;
    // Sent again at each draw, as the sprite's colour or opacity may have changed since the bind.
    _glProgramState->setUniformVec4("u_color", spriteColour(_sprite));
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_DEPTH_TEST);
    // Bound before apply, because the attribute offsets are taken relative to the bound vertex
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, mesh->getVertexBuffer());
    if (MeshSkin* skin = mesh->getSkin()) {
        const Vec4* palette = skin->getMatrixPalette();
        const GLsizei rows = static_cast<GLsizei>(skin->getPaletteRowCount());
        // glUniform4fv counts in vec4 rows, not floats. The callback holds only the pointer, so
        // the palette has to stay in place until it runs.
        _glProgramState->setUniformCallback("u_matrixPalette", [palette, rows](GLProgram*, Uniform* uniform) {
            glUniform4fv(uniform->location, rows, reinterpret_cast<const float*>(palette));
        });
    }
    _glProgramState->apply(transform);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->getIndexBuffer());
    glDrawElements(mesh->getPrimitiveType(), static_cast<GLsizei>(mesh->getIndexCount()), GL_UNSIGNED_SHORT, nullptr);
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(mesh->getIndexCount());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
}

}  // namespace mosaic
