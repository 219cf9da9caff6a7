#include "engine/renderer/VertexAttribBinding.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <unordered_map>
#include <utility>

#include "engine/3d/Bundle3DData.h"
#include "engine/3d/MeshVertexIndexData.h"
#include "engine/foundation/Configuration.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"

namespace mosaic {
namespace {

// Read from GL once, on the first binding made.
GLint vertexAttribBindingMaxAttribs = 0;

// The bindings made, by their mesh data and program state: every 3D sprite
// looks its meshes' up as it is made, so a search through all of them would
// make a scene of n sprites in n^2 steps.
using VertexAttribBindingKey = std::pair<const MeshIndexData*, const GLProgramState*>;
struct VertexAttribBindingKeyHash {
    size_t operator()(const VertexAttribBindingKey& key) const {
        const std::hash<const void*> hash;
        return hash(key.first) * 31 + hash(key.second);
    }
};
std::unordered_map<VertexAttribBindingKey, VertexAttribBinding*, VertexAttribBindingKeyHash>&
vertexAttribBindingCache() {
    static std::unordered_map<VertexAttribBindingKey, VertexAttribBinding*,
                              VertexAttribBindingKeyHash>
        cache;
    return cache;
}

// The shader attribute name of each vertex attribute index.
const char* vertexAttribBindingName(int attributeSlot) {
    static const char* const names[] = {
        GLProgram::ATTRIBUTE_NAME_POSITION,   GLProgram::ATTRIBUTE_NAME_COLOR,
        GLProgram::ATTRIBUTE_NAME_TEX_COORD,  GLProgram::ATTRIBUTE_NAME_TEX_COORD1,
        GLProgram::ATTRIBUTE_NAME_TEX_COORD2, GLProgram::ATTRIBUTE_NAME_TEX_COORD3,
        GLProgram::ATTRIBUTE_NAME_NORMAL,     GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT,
        GLProgram::ATTRIBUTE_NAME_BLEND_INDEX, GLProgram::ATTRIBUTE_NAME_TANGENT,
        GLProgram::ATTRIBUTE_NAME_BINORMAL,
    };
    static_assert(sizeof(names) / sizeof(names[0]) == GLProgram::VERTEX_ATTRIB_MAX, "one name per index");
    if (attributeSlot < 0 || attributeSlot >= GLProgram::VERTEX_ATTRIB_MAX) return nullptr;
    return names[attributeSlot];
}

}  // namespace

VertexAttribBinding* VertexAttribBinding::create(MeshIndexData* meshIndexData, GLProgramState* glProgramState) {
    if (!meshIndexData || !glProgramState) return nullptr;
    auto& cache = vertexAttribBindingCache();
    const auto found = cache.find({meshIndexData, glProgramState});
    if (found != cache.end()) return found->second;
    return initAutoreleased(
        new (std::nothrow) VertexAttribBinding(), [&](VertexAttribBinding& made) {
            if (!made.init(meshIndexData, glProgramState)) return false;
            try {
                cache.emplace(VertexAttribBindingKey{meshIndexData, glProgramState}, &made);
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        });
}

std::size_t VertexAttribBinding::getCachedBindingCount() { return vertexAttribBindingCache().size(); }

bool VertexAttribBinding::init(MeshIndexData* meshIndexData, GLProgramState* glProgramState) {
    if (vertexAttribBindingMaxAttribs == 0) {
        GLint count = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
        vertexAttribBindingMaxAttribs = count;
    }
    if (vertexAttribBindingMaxAttribs <= 0) return false;

    MeshVertexData* vertexData = meshIndexData->getMeshVertexData();
    VertexBuffer* vertexBuffer = meshIndexData->getVertexBuffer();
    if (!vertexData || !vertexBuffer || !glProgramState->getGLProgram()) return false;

    setRetained(_meshIndexData, meshIndexData);
    setRetained(_glProgramState, glProgramState);

    parseAttributes();
    intptr_t offset = 0;
    const GLsizei stride = vertexBuffer->getSizePerVertex();
    for (const MeshVertexAttrib& attrib : vertexData->getMeshVertexAttribs()) {
        if (const char* name = vertexAttribBindingName(attrib.attributeSlot)) {
            setVertexAttribPointer(name, attrib.componentCount, attrib.glType, GL_FALSE, stride,
                                   reinterpret_cast<GLvoid*>(offset));
        }
        offset += attrib.byteSize;
    }

    if (Configuration::getInstance()->supportsShareableVAO() && glext::hasVertexArrayEntryPoints()) {
        // Buffers bound under a foreign vertex array object would change it.
        ccGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glext::genVertexArrays(1, &_handle);
        if (_handle != 0) {
            ccGLBindVAO(_handle);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer->getVBO());
            for (int i = 0; i < 32; ++i) {
                if (_vertexAttribsFlags & (1u << i)) glEnableVertexAttribArray(static_cast<GLuint>(i));
            }
            IndexBuffer* indexBuffer = meshIndexData->getIndexBuffer();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer ? indexBuffer->getVBO() : 0);
            for (auto& attribute : _attributes) attribute.second.apply();
            ccGLBindVAO(0);
            // The array buffer is not part of the object; leave none bound
            // for code that points attributes at client memory.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
    }
    return true;
}

void VertexAttribBinding::parseAttributes() {
    _attributes.clear();
    _vertexAttribsFlags = 0;
    GLProgram* program = _glProgramState->getGLProgram();
    for (const auto& entry : program->getVertexAttribs()) {
        VertexAttrib* attrib = program->getVertexAttrib(entry.first);
        _attributes.emplace(entry.first, VertexAttribValue(attrib));
    }
}

void VertexAttribBinding::setVertexAttribPointer(const std::string& name, GLint size, GLenum type,
                                                 GLboolean normalized, GLsizei stride, GLvoid* pointer) {
    auto it = _attributes.find(name);
    if (it == _attributes.end()) return;
    VertexAttribValue& value = it->second;
    value.setPointer(size, type, normalized, stride, pointer);
    const VertexAttrib* attrib = value.getVertexAttrib();
    if (attrib && attrib->index < 32) _vertexAttribsFlags |= 1u << attrib->index;
}

VertexAttribValue* VertexAttribBinding::getVertexAttribValue(const std::string& name) {
    auto it = _attributes.find(name);
    return it == _attributes.end() ? nullptr : &it->second;
}

bool VertexAttribBinding::usesVAO() const {
    // The configuration may have dropped vertex array objects since this
    // binding was made; then the buffers are bound the long way.
    return _handle != 0 && Configuration::getInstance()->supportsShareableVAO();
}

void VertexAttribBinding::bind() {
    if (usesVAO()) {
        ccGLBindVAO(_handle);
        return;
    }
    // Enabling the arrays unbinds any vertex array object first, so the
    // element buffer below lands in the default one.
    ccGLEnableVertexAttribs(_vertexAttribsFlags);
    VertexBuffer* vertexBuffer = _meshIndexData->getVertexBuffer();
    IndexBuffer* indexBuffer = _meshIndexData->getIndexBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer ? vertexBuffer->getVBO() : 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer ? indexBuffer->getVBO() : 0);
    // Without a vertex buffer the offsets would be read as client pointers.
    if (!vertexBuffer) return;
    for (auto& attribute : _attributes) attribute.second.apply();
}

void VertexAttribBinding::unbind() {
    if (usesVAO()) {
        ccGLBindVAO(0);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

VertexAttribBinding::~VertexAttribBinding() {
    auto& cache = vertexAttribBindingCache();
    const auto found = cache.find({_meshIndexData, _glProgramState});
    if (found != cache.end() && found->second == this) cache.erase(found);
    safeRelease(_meshIndexData);
    safeRelease(_glProgramState);
    _attributes.clear();
    if (_handle != 0) {
        // The cache would otherwise skip binding a later object that
        // reuses this name.
        if (GL::getCachedVAO() == _handle) ccGLBindVAO(0);
        glext::deleteVertexArrays(1, &_handle);
        _handle = 0;
    }
}

}  // namespace mosaic
