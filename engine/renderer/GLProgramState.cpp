/*
 * Holds the uniform values and vertex attribute sources to draw one shader program with, and sends
 * them to GL on apply. Setters find a value by name or location and only record it; apply then
 * makes the program current and sends attributes and uniforms. The values point at records inside
 * the program, so lookups and apply steps first call updateUniformsAndAttributes, which refreshes
 * those pointers when the dirty flag is set. Auto bindings are offered to registered resolvers
 * once a node is attached. A separate cache shares one state per program, while create and clone
 * make independent ones.
 */
#include "engine/renderer/GLProgramState.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"

namespace mosaic {

namespace {

// The process-wide resolvers, in the order they were made.
std::vector<GLProgramState::AutoBindingResolver*>& glProgramStateResolvers() {
    // Built on the first call, so a resolver that is itself a static object can register during
    // start-up whatever the initialisation order. As the list is complete before that resolver is,
    // it is also destroyed after it, and the resolver can still remove itself.
    static std::vector<GLProgramState::AutoBindingResolver*> resolvers;
    return resolvers;
}

// Made on first use and deleted by destroyInstance; after that the next getInstance makes an empty
// one.
GLProgramStateCache* s_sharedGLProgramStateCache = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// UniformValue

UniformValue::UniformValue() { std::memset(&_value, 0, sizeof(_value)); }

// Both pointers are borrowed: the state that holds the value keeps the program retained, and the
// uniform record belongs to the program.
UniformValue::UniformValue(Uniform* uniform, GLProgram* glprogram) : _uniform(uniform), _glprogram(glprogram) {
    std::memset(&_value, 0, sizeof(_value));
}

// A callback is duplicated, since each value deletes its own. An array set by pointer is not: the
// copy refers to the same memory, which is why clone treats the state's own arrays separately.
UniformValue::UniformValue(const UniformValue& other)
    : _uniform(other._uniform), _glprogram(other._glprogram), _type(other._type) {
    std::memcpy(&_value, &other._value, sizeof(_value));
    if (_type == Kind::CALLBACK_FUNCTION) {
        // Replaces the address that the byte copy brought over; keeping it would make two values
        // delete one callback.
        _value.callback = other._value.callback ? new Callback(*other._value.callback) : nullptr;
    }
}

UniformValue& UniformValue::operator=(const UniformValue& other) {
    // Without this check dropCallback would delete the very callback that is about to be copied.
    if (this == &other) return *this;
    dropCallback();
    _uniform = other._uniform;
    _glprogram = other._glprogram;
    _type = other._type;
    std::memcpy(&_value, &other._value, sizeof(_value));
    if (_type == Kind::CALLBACK_FUNCTION) {
        _value.callback = other._value.callback ? new Callback(*other._value.callback) : nullptr;
    }
    return *this;
}

UniformValue::~UniformValue() { dropCallback(); }

// Frees the callback and puts the kind back to VALUE, so a second call does nothing. Every setter
// runs it before writing, because the stored forms share the same memory and a write would
// otherwise overwrite the only pointer to the callback.
void UniformValue::dropCallback() {
    if (_type == Kind::CALLBACK_FUNCTION) {
        delete _value.callback;
        _value.callback = nullptr;
        _type = Kind::VALUE;
    }
}

void UniformValue::setFloat(float value) {
    dropCallback();
    _value.floatValue = value;
    _type = Kind::VALUE;
}

void UniformValue::setInt(int value) {
    dropCallback();
    _value.intValue = value;
    _type = Kind::VALUE;
}

// The slot is a part of _value, so the old callback has to be dropped before the numbers are
// copied in.
void UniformValue::storeFloats(float* slot, const float* values, int count) {
    dropCallback();
    std::copy(values, values + count, slot);
    _type = Kind::VALUE;
}

// Keeps the address, not the numbers. The caller's array must stay alive and in place until the
// last apply that uses it, and changes made to it are picked up by the next apply. Use the
// setUniform...Copy methods for a temporary array.
void UniformValue::storePointer(FloatPointer& slot, GLsizei count, const float* pointer) {
    dropCallback();
    slot.pointer = pointer;
    slot.size = count;
    _type = Kind::POINTER;
}

void UniformValue::setFloatv(GLsizei count, const float* pointer) { storePointer(_value.floatv, count, pointer); }

void UniformValue::setVec2(const Vec2& value) {
    const float v[2] = {value.x, value.y};
    storeFloats(_value.v2Value, v, 2);
}

// The count is in vectors, not floats: three Vec2 are passed as 3. The cast relies on a Vec2 being
// just its two floats, so that an array of them reads as x, y, x, y.
void UniformValue::setVec2v(GLsizei count, const Vec2* pointer) {
    storePointer(_value.v2f, count, reinterpret_cast<const float*>(pointer));
}

void UniformValue::setVec3(const Vec3& value) {
    const float v[3] = {value.x, value.y, value.z};
    storeFloats(_value.v3Value, v, 3);
}

void UniformValue::setVec3v(GLsizei count, const Vec3* pointer) {
    storePointer(_value.v3f, count, reinterpret_cast<const float*>(pointer));
}

void UniformValue::setVec4(const Vec4& value) {
    const float v[4] = {value.x, value.y, value.z, value.w};
    storeFloats(_value.v4Value, v, 4);
}

void UniformValue::setVec4v(GLsizei count, const Vec4* pointer) {
    storePointer(_value.v4f, count, reinterpret_cast<const float*>(pointer));
}

void UniformValue::setMat4(const Mat4& value) { storeFloats(_value.matrixValue, value.m, 16); }

void UniformValue::setCallback(const Callback& callback) {
    // Allocate before dropping the old one: the new callback may be a copy
    // of the one being replaced.
    auto* copy = new Callback(callback);
    // Only now may the old callback go, since the parameter may have referred to it until the copy
    // was made.
    dropCallback();
    _value.callback = copy;
    _type = Kind::CALLBACK_FUNCTION;
}

// Only records the pair; the texture is bound to its unit in apply. The texture is known by its GL
// name alone, so nothing here keeps it alive.
void UniformValue::setTexture(GLuint textureId, GLuint textureUnit) {
    dropCallback();
    _value.tex.textureId = textureId;
    _value.tex.textureUnit = textureUnit;
    _type = Kind::VALUE;
}

// Sends the value with the call that fits the type the program reports for the uniform, not the
// setter that was used. The setter therefore has to match the shader: a float stored for a GL_INT
// uniform would be read back as an integer.
void UniformValue::apply() {
    if (!_uniform || !_glprogram) return;
    // Taken from the record at each apply, so a refreshed record brings its current location with
    // it.
    const GLint location = _uniform->location;

    if (_type == Kind::CALLBACK_FUNCTION) {
        // The callback does its own GL calls; nothing is sent on its behalf.
        if (_value.callback && *_value.callback) (*_value.callback)(_glprogram, _uniform);
        return;
    }

    if (_type == Kind::POINTER) {
        // The size can be read through floatv whichever vector setter stored it, because the
        // pointer forms lie over each other. A negative size becomes 0 instead of a huge unsigned
        // number.
        const unsigned count = _value.floatv.size > 0 ? static_cast<unsigned>(_value.floatv.size) : 0u;
        switch (_uniform->type) {
            case GL_FLOAT:
                _glprogram->setUniformLocationWith1fv(location, _value.floatv.pointer, count);
                break;
            case GL_FLOAT_VEC2:
                _glprogram->setUniformLocationWith2fv(location, _value.v2f.pointer, count);
                break;
            case GL_FLOAT_VEC3:
                _glprogram->setUniformLocationWith3fv(location, _value.v3f.pointer, count);
                break;
            case GL_FLOAT_VEC4:
                _glprogram->setUniformLocationWith4fv(location, _value.v4f.pointer, count);
                break;
            // Other types have no array form here and are skipped silently; a callback can still
            // serve them.
            default:
                break;
        }
        return;
    }

    switch (_uniform->type) {
        case GL_INT:
            _glprogram->setUniformLocationWith1i(location, _value.intValue);
            break;
        case GL_FLOAT:
            _glprogram->setUniformLocationWith1f(location, _value.floatValue);
            break;
        case GL_FLOAT_VEC2:
            _glprogram->setUniformLocationWith2f(location, _value.v2Value[0], _value.v2Value[1]);
            break;
        case GL_FLOAT_VEC3:
            _glprogram->setUniformLocationWith3f(location, _value.v3Value[0], _value.v3Value[1], _value.v3Value[2]);
            break;
        case GL_FLOAT_VEC4:
            _glprogram->setUniformLocationWith4f(location, _value.v4Value[0], _value.v4Value[1], _value.v4Value[2],
                                                 _value.v4Value[3]);
            break;
        case GL_FLOAT_MAT4:
            _glprogram->setUniformLocationWithMatrix4fv(location, _value.matrixValue, 1);
            break;
        case GL_SAMPLER_2D:
            // The sampler receives the unit number, not the texture name. With texture 7 on unit 2
            // the uniform is set to 2, and texture 7 is then bound to unit 2.
            _glprogram->setUniformLocationWith1i(location, static_cast<GLint>(_value.tex.textureUnit));
            GL::bindTexture2DN(_value.tex.textureUnit, _value.tex.textureId);
            break;
        case GL_SAMPLER_CUBE:
            _glprogram->setUniformLocationWith1i(location, static_cast<GLint>(_value.tex.textureUnit));
            GL::bindTextureN(_value.tex.textureUnit, _value.tex.textureId, GL_TEXTURE_CUBE_MAP);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------
// VertexAttribValue

VertexAttribValue::VertexAttribValue(VertexAttrib* vertexAttrib) : _vertexAttrib(vertexAttrib) {
    std::memset(&_value, 0, sizeof(_value));
}

// Follows the same rule as UniformValue: the callback is duplicated, while a data pointer is
// shared with the original.
VertexAttribValue::VertexAttribValue(const VertexAttribValue& other)
    : _vertexAttrib(other._vertexAttrib), _useCallback(other._useCallback), _enabled(other._enabled) {
    std::memcpy(&_value, &other._value, sizeof(_value));
    if (_useCallback) _value.callback = other._value.callback ? new Callback(*other._value.callback) : nullptr;
}

VertexAttribValue& VertexAttribValue::operator=(const VertexAttribValue& other) {
    if (this == &other) return *this;
    // Runs while _useCallback still describes the old content; once the flag is overwritten the
    // old callback could no longer be recognised.
    dropCallback();
    _vertexAttrib = other._vertexAttrib;
    _useCallback = other._useCallback;
    _enabled = other._enabled;
    std::memcpy(&_value, &other._value, sizeof(_value));
    if (_useCallback) _value.callback = other._value.callback ? new Callback(*other._value.callback) : nullptr;
    return *this;
}

VertexAttribValue::~VertexAttribValue() { dropCallback(); }

// Clears the flag along with the pointer, so that the setters and the destructor can call it
// whatever the value holds.
void VertexAttribValue::dropCallback() {
    if (_useCallback) {
        delete _value.callback;
        _value.callback = nullptr;
        _useCallback = false;
    }
}

// Stores the arguments for a later glVertexAttribPointer. The pointer is kept as given, so memory
// it refers to must still be there when apply runs and when the draw reads it. Setting it also
// enables the attribute.
void VertexAttribValue::setPointer(GLint size, GLenum type, GLboolean normalized, GLsizei stride, GLvoid* pointer) {
    dropCallback();
    _value.pointer.size = size;
    _value.pointer.type = type;
    _value.pointer.normalized = normalized;
    _value.pointer.stride = stride;
    _value.pointer.pointer = pointer;
    _enabled = true;
}

void VertexAttribValue::setCallback(const Callback& callback) {
    // Copied before the old one is dropped, because the argument may be the callback held here.
    auto* copy = new Callback(callback);
    dropCallback();
    _value.callback = copy;
    _useCallback = true;
    _enabled = true;
}

void VertexAttribValue::apply() {
    // An attribute the (relinked) program no longer has is left alone.
    if (!_enabled || !_vertexAttrib || _vertexAttrib->index == static_cast<GLuint>(-1)) return;
    if (_useCallback) {
        if (_value.callback && *_value.callback) (*_value.callback)(_vertexAttrib);
        return;
    }
    // While a buffer is bound to GL_ARRAY_BUFFER, GL takes the last argument as a byte offset into
    // it, so the buffer bound at apply time matters.
    glVertexAttribPointer(_vertexAttrib->index, _value.pointer.size, _value.pointer.type, _value.pointer.normalized,
                          _value.pointer.stride, _value.pointer.pointer);
}

// ---------------------------------------------------------------------------
// GLProgramState::AutoBindingResolver

GLProgramState::AutoBindingResolver::AutoBindingResolver() { glProgramStateResolvers().push_back(this); }

// Takes the resolver off the list, so that later bindings are not offered to a destroyed object.
GLProgramState::AutoBindingResolver::~AutoBindingResolver() {
    auto& resolvers = glProgramStateResolvers();
    resolvers.erase(std::remove(resolvers.begin(), resolvers.end(), this), resolvers.end());
}

// ---------------------------------------------------------------------------
// GLProgramState

GLProgramState* GLProgramState::create(GLProgram* glprogram) {
    return initAutoreleased(new (std::nothrow) GLProgramState(),
                            [&](GLProgramState& state) { return state.init(glprogram); });
}

// Returns the state shared by all callers that ask for this program; a uniform set on it shows up
// for each of them.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* glprogram) {
    GLProgramStateCache* cache = GLProgramStateCache::getInstance();
    return cache ? cache->getGLProgramState(glprogram) : nullptr;
}

// Looking up the name may compile a built-in program that is used for the first time, so the GL
// context has to be current.
GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName) {
    GLProgramCache* programs = GLProgramCache::getInstance();
    GLProgram* glProgram = programs ? programs->getGLProgram(glProgramName) : nullptr;
    if (!glProgram) return nullptr;
    return getOrCreateWithGLProgram(glProgram);
}

GLProgramState* GLProgramState::getOrCreateWithShaders(const std::string& vertexShader,
                                                       const std::string& fragShader,
                                                       const std::string& compileTimeDefines) {
    GLProgramCache* programs = GLProgramCache::getInstance();
    if (!programs) return nullptr;
    // The defines are part of the key because they change the compiled result. For "a.vert",
    // "b.frag" and "FOG" the key is "a.vert+b.frag+FOG", and another define gives a separate
    // program.
    const std::string key = vertexShader + "+" + fragShader + "+" + compileTimeDefines;
    GLProgram* glprogram = programs->getGLProgram(key);
    if (!glprogram) {
        glprogram = GLProgram::createWithFilenames(vertexShader, fragShader, compileTimeDefines);
        // A program that did not build is not cached: the next call tries again.
        if (!glprogram) return nullptr;
        programs->addGLProgram(glprogram, key);
    }
    // The program is shared through the cache, but the state is new for each call.
    return create(glprogram);
}

GLProgramState::GLProgramState() = default;

GLProgramState::~GLProgramState() { safeRelease(_glprogram); }

// Makes an independent state for the same program with the same values, texture units and auto
// bindings. The node is not taken over, so the stored bindings are resolved again only when the
// copy gets a node of its own.
GLProgramState* GLProgramState::clone() const {
    // Copying the tables may run out of memory: the copy is released then.
    return initAutoreleased(new (std::nothrow) GLProgramState(), [this](GLProgramState& made) {
        GLProgramState* copy = &made;
        // The copied values carry plain pointers into this program, so the copy has to hold a
        // reference of its own.
        copy->_glprogram = _glprogram;
        if (copy->_glprogram) copy->_glprogram->retain();
        copy->_attributes = _attributes;
        copy->_vertexAttribsFlags = _vertexAttribsFlags;
        copy->_uniformsByName = _uniformsByName;
        copy->_uniforms = _uniforms;
        copy->_uniformAttributeValueDirty = _uniformAttributeValueDirty;
        copy->_textureUnitIndex = _textureUnitIndex;
        copy->_boundTextureUnits = _boundTextureUnits;
        copy->_autoBindings = _autoBindings;
        copy->_nodeBinding = nullptr;
        // Copied uniforms that point at this state's own arrays get arrays of
        // their own: this state may go first.
        for (const auto& entry : _ownedUniformArrays) {
            auto it = copy->_uniforms.find(entry.first);
            // The uniform may have been given another kind of value since its array was stored;
            // the leftover array is then of no use to the copy.
            if (it == copy->_uniforms.end() || it->second._type != UniformValue::Kind::POINTER)
                continue;
            const float* ours = entry.second.values.data();
            const bool pointsHere = entry.second.components == 2
                                        ? it->second._value.v2f.pointer == ours
                                        : it->second._value.v3f.pointer == ours;
            // A pointer set later by a caller refers to the caller's memory and is shared as it
            // is.
            if (!pointsHere) continue;
            copy->storeUniformArrayCopy(
                &it->second, entry.first, ours,
                entry.second.values.size() / std::size_t(entry.second.components),
                entry.second.components);
        }
        return true;
    });
}

// Expects empty tables, since emplace leaves an existing entry untouched; setGLProgram therefore
// clears them first. With a null program it returns before changing anything.
bool GLProgramState::init(GLProgram* glprogram) {
    if (!glprogram) return false;
    _glprogram = glprogram;
    _glprogram->retain();

    for (const auto& attribute : _glprogram->getVertexAttribs()) {
        _attributes.emplace(attribute.first, VertexAttribValue(_glprogram->getVertexAttrib(attribute.first)));
    }
    for (const auto& uniform : _glprogram->getUniforms()) {
        Uniform* record = _glprogram->getUniform(uniform.first);
        // Values are stored by location and names lead to locations, so the setters by name and by
        // location change the same entry.
        _uniforms.emplace(record->location, UniformValue(record, _glprogram));
        _uniformsByName[uniform.first] = record->location;
    }
    return true;
}

// Drops the program and everything derived from it. The auto-binding texts stay, but the node is
// forgotten, so setNodeBinding has to be called again before they are resolved for a new program.
void GLProgramState::resetGLProgram() {
    safeRelease(_glprogram);
    _uniforms.clear();
    // Cleared together with the uniforms, whose pointers may lead into these arrays.
    _ownedUniformArrays.clear();
    _attributes.clear();
    _uniformsByName.clear();
    _vertexAttribsFlags = 0;
    _nodeBinding = nullptr;
    // New sampler names after a program change start at unit 1 (callers
    // rely on it); units 1 to 3 are only taken if the new program samples
    // CC_Texture1 to CC_Texture3.
    _textureUnitIndex = 1;
}

// Setting the program already in use keeps all values; any other one discards them and starts from
// the new program's uniforms and attributes. Null leaves a state without a program, which has
// nothing to apply.
void GLProgramState::setGLProgram(GLProgram* glprogram) {
    if (_glprogram == glprogram) return;
    // Keep the new program alive while the old one (perhaps its last holder
    // of something) is released.
    if (glprogram) glprogram->retain();
    resetGLProgram();
    // Makes the next lookup or apply step rebuild the attribute mask, which the reset has set to
    // 0.
    _uniformAttributeValueDirty = true;
    init(glprogram);
    // Gives back only the temporary reference; init has taken the lasting one.
    if (glprogram) glprogram->release();
}

// Fetches the uniform and attribute records again by name, so that values set earlier carry on
// with the program's current records. The dirty flag limits this work to the first use after a
// change.
void GLProgramState::updateUniformsAndAttributes() {
    if (!_uniformAttributeValueDirty || !_glprogram) return;

    for (const auto& entry : _uniformsByName) {
        auto it = _uniforms.find(entry.second);
        // Only the record pointer changes; the stored value and its key in the map stay. If the
        // program yields no record for the name, apply skips that value.
        if (it != _uniforms.end()) it->second._uniform = _glprogram->getUniform(entry.first);
    }

    _vertexAttribsFlags = 0;
    for (auto& entry : _attributes) {
        entry.second._vertexAttrib = _glprogram->getVertexAttrib(entry.first);
        if (entry.second._enabled && entry.second._vertexAttrib && entry.second._vertexAttrib->index < 32) {
            // One bit for each enabled attribute: indices 0 and 2 give 1 + 4 = 5. The mask has 32
            // bits, and the limit on the index also keeps out the -1 of a missing attribute, for
            // which the shift would be undefined.
            _vertexAttribsFlags |= 1u << entry.second._vertexAttrib->index;
        }
    }
    _uniformAttributeValueDirty = false;
}

// The program has to be current first, because uniform calls act on the program in use.
void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyAttributes(true);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    if (!_glprogram) return;
    updateUniformsAndAttributes();
    _glprogram->use();
    // The built-in uniforms depend on the model-view matrix of this draw and so are sent from the
    // argument, not from the stored values.
    _glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyAttributes(bool applyAttribFlags) {
    updateUniformsAndAttributes();
    // With no attribute enabled, the vertex setup made by the caller is left untouched.
    if (_vertexAttribsFlags == 0) return;
    // With false the caller is in charge of which arrays are enabled; the pointers below are still
    // set.
    if (applyAttribFlags) GL::enableVertexAttribs(_vertexAttribsFlags);
    for (auto& attribute : _attributes) attribute.second.apply();
}

void GLProgramState::applyUniforms() {
    updateUniformsAndAttributes();
    for (auto& uniform : _uniforms) uniform.second.apply();
}

// Goes from name to location to value. The result points into this state's table, so it must not
// be kept across a change of program. An unknown name gives null, which the setters below take as
// a reason to do nothing.
UniformValue* GLProgramState::getUniformValue(const std::string& uniformName) {
    updateUniformsAndAttributes();
    auto name = _uniformsByName.find(uniformName);
    if (name == _uniformsByName.end()) return nullptr;
    auto it = _uniforms.find(name->second);
    return it == _uniforms.end() ? nullptr : &it->second;
}

UniformValue* GLProgramState::getUniformValue(GLint uniformLocation) {
    updateUniformsAndAttributes();
    auto it = _uniforms.find(uniformLocation);
    return it == _uniforms.end() ? nullptr : &it->second;
}

// Brings the records up to date first, so the attribute index that the two setters below read is
// the current one.
VertexAttribValue* GLProgramState::getVertexAttribValue(const std::string& attributeName) {
    updateUniformsAndAttributes();
    auto it = _attributes.find(attributeName);
    return it == _attributes.end() ? nullptr : &it->second;
}

void GLProgramState::setVertexAttribCallback(const std::string& name, const VertexAttribValue::Callback& callback) {
    VertexAttribValue* value = getVertexAttribValue(name);
    if (!value) return;
    value->setCallback(callback);
    // The lookup has already cleared the dirty flag, so the bit must be set by hand. Without it
    // the mask could stay 0 and applyAttributes would return before reaching the callback.
    if (value->_vertexAttrib && value->_vertexAttrib->index < 32) _vertexAttribsFlags |= 1u << value->_vertexAttrib->index;
}

void GLProgramState::setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                            GLsizei stride, GLvoid* pointer) {
    VertexAttribValue* value = getVertexAttribValue(name);
    if (!value) return;
    value->setPointer(size, type, normalized, stride, pointer);
    // Sets the same bit as for a callback: an attribute at index 3 adds 8 to the mask.
    if (value->_vertexAttrib && value->_vertexAttrib->index < 32) _vertexAttribsFlags |= 1u << value->_vertexAttrib->index;
}

// Uniform setters by name.

void GLProgramState::setUniformInt(const std::string& uniformName, int value) {
    // A name the program does not have is ignored, here and in the setters that follow, so shared
    // code can set a uniform that only some shaders use.
    if (UniformValue* v = getUniformValue(uniformName)) v->setInt(value);
}

void GLProgramState::setUniformFloat(const std::string& uniformName, float value) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setFloat(value);
}

// The size counts floats. As with the other setters ending in v, only the address is stored, so
// the array has to outlive the applies that read it.
void GLProgramState::setUniformFloatv(const std::string& uniformName, GLsizei size, const float* pointer) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setFloatv(size, pointer);
}

void GLProgramState::setUniformVec2(const std::string& uniformName, const Vec2& value) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setVec2(value);
}

void GLProgramState::setUniformVec2v(const std::string& uniformName, GLsizei size, const Vec2* pointer) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setVec2v(size, pointer);
}

void GLProgramState::setUniformVec3(const std::string& uniformName, const Vec3& value) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setVec3(value);
}

void GLProgramState::setUniformVec3v(const std::string& uniformName, GLsizei size, const Vec3* pointer) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setVec3v(size, pointer);
}

void GLProgramState::setUniformVec4(const std::string& uniformName, const Vec4& value) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setVec4(value);
}

void GLProgramState::setUniformVec4v(const std::string& uniformName, GLsizei size, const Vec4* pointer) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setVec4v(size, pointer);
}

void GLProgramState::setUniformMat4(const std::string& uniformName, const Mat4& value) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setMat4(value);
}

void GLProgramState::setUniformCallback(const std::string& uniformName, const UniformValue::Callback& callback) {
    if (UniformValue* v = getUniformValue(uniformName)) v->setCallback(callback);
}

// Null is ignored, and the uniform keeps the texture it had. The GL name is read now, so a texture
// object that gets a new name later has to be set again.
void GLProgramState::setUniformTexture(const std::string& uniformName, Texture2D* texture) {
    if (!texture) return;
    setUniformTexture(uniformName, texture->getName());
}

// Gives each sampler name a unit the first time it is set and the same unit from then on. With the
// counter at 1, setting A, B and then A again uses units 1, 2 and 1; the second call for A only
// exchanges the texture.
void GLProgramState::setUniformTexture(const std::string& uniformName, GLuint textureId) {
    UniformValue* v = getUniformValue(uniformName);
    if (!v) return;
    auto bound = _boundTextureUnits.find(uniformName);
    if (bound != _boundTextureUnits.end()) {
        v->setTexture(textureId, static_cast<GLuint>(bound->second));
        return;
    }
    v->setTexture(textureId, static_cast<GLuint>(_textureUnitIndex));
    // The counter moves on only for a new name; otherwise a texture replaced every frame would
    // soon run out of units.
    _boundTextureUnits[uniformName] = _textureUnitIndex++;
}

// Uniform setters by location.

void GLProgramState::setUniformInt(GLint uniformLocation, int value) {
    // Location setters reach the same entries as those by name but skip the lookup of the string.
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setInt(value);
}

void GLProgramState::setUniformFloat(GLint uniformLocation, float value) {
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setFloat(value);
}

void GLProgramState::setUniformVec2(GLint uniformLocation, const Vec2& value) {
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setVec2(value);
}

void GLProgramState::setUniformVec2v(GLint uniformLocation, GLsizei size, const Vec2* pointer) {
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setVec2v(size, pointer);
}

void GLProgramState::setUniformVec3(GLint uniformLocation, const Vec3& value) {
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setVec3(value);
}

void GLProgramState::setUniformVec3v(GLint uniformLocation, GLsizei size, const Vec3* pointer) {
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setVec3v(size, pointer);
}

void GLProgramState::setUniformVec4(GLint uniformLocation, const Vec4& value) {
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setVec4(value);
}

void GLProgramState::setUniformMat4(GLint uniformLocation, const Mat4& value) {
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setMat4(value);
}

void GLProgramState::setUniformCallback(GLint uniformLocation, const UniformValue::Callback& callback) {
    if (UniformValue* v = getUniformValue(uniformLocation)) v->setCallback(callback);
}

void GLProgramState::setUniformTexture(GLint uniformLocation, Texture2D* texture) {
    if (!texture) return;
    setUniformTexture(uniformLocation, texture->getName());
}

void GLProgramState::setUniformTexture(GLint uniformLocation, GLuint textureId) {
    UniformValue* v = getUniformValue(uniformLocation);
    if (!v || !v->_uniform) return;
    // Goes back to the name because units are recorded by name; a sampler set both ways thus keeps
    // a single unit.
    setUniformTexture(v->_uniform->name, textureId);
}

// Gives -1 until a texture has been set for the name; unit numbers start above that, so the two
// cannot be confused.
int GLProgramState::getTextureUnit(const std::string& uniformName) const {
    auto it = _boundTextureUnits.find(uniformName);
    return it == _boundTextureUnits.end() ? -1 : it->second;
}

// Auto bindings.

void GLProgramState::setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    _autoBindings[uniformName] = autoBinding;
    // Without a node the binding is only remembered, and setNodeBinding resolves it later. A
    // second binding for the same uniform replaces the first.
    if (_nodeBinding) resolveAutoBinding(uniformName, autoBinding);
}

// Resolves once without storing, so the binding is not repeated when another node is set.
void GLProgramState::applyAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    resolveAutoBinding(uniformName, autoBinding);
}

void GLProgramState::setNodeBinding(Node* target) {
    // Set before the loop because resolveAutoBinding passes it on to the resolvers. A null target
    // is passed on in the same way.
    _nodeBinding = target;
    // A resolver may add bindings; walk a copy.
    const auto bindings = _autoBindings;
    for (const auto& binding : bindings) resolveAutoBinding(binding.first, binding.second);
}

void GLProgramState::resolveAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    // Resolvers may come and go while they run; ask a snapshot.
    const auto resolvers = glProgramStateResolvers();
    for (AutoBindingResolver* resolver : resolvers) {
        // Resolvers are asked in the order they were made, and the first to return true ends the
        // search. If none does, the uniform keeps its value.
        if (resolver->resolveAutoBinding(this, _nodeBinding, uniformName, autoBinding)) break;
    }
}

// ---------------------------------------------------------------------------
// GLProgramStateCache

GLProgramStateCache::GLProgramStateCache() = default;

// Releases only the cache's own references; a state retained elsewhere lives on, and so does the
// program it holds.
GLProgramStateCache::~GLProgramStateCache() {
    for (auto& entry : _glProgramStates) entry.second->release();
    _glProgramStates.clear();
}

GLProgramStateCache* GLProgramStateCache::getInstance() {
    if (!s_sharedGLProgramStateCache) s_sharedGLProgramStateCache = new (std::nothrow) GLProgramStateCache();
    return s_sharedGLProgramStateCache;
}

void GLProgramStateCache::destroyInstance() {
    GLProgramStateCache* cache = s_sharedGLProgramStateCache;
    // Cleared first, so code that runs during the deletion cannot reach the dying cache through
    // the shared pointer.
    s_sharedGLProgramStateCache = nullptr;
    delete cache;
}

// The returned state belongs to the cache, which keeps the reference from its creation; a caller
// that wants to hold it longer must retain it.
GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* glprogram) {
    if (!glprogram) return nullptr;
    auto it = _glProgramStates.find(glprogram);
    if (it != _glProgramStates.end()) return it->second;

    auto* state = new (std::nothrow) GLProgramState();
    if (!state) return nullptr;
    // On success the state retains the program, so the address used as the key stays taken while
    // the state keeps that program.
    if (!state->init(glprogram)) {
        delete state;
        return nullptr;
    }
    _glProgramStates.emplace(glprogram, state);
    return state;
}

// Keeps the numbers in this state and points the value at them, so the caller's array may go at
// once. The components tell clone how many floats make up a vector and which pointer to compare.
void GLProgramState::storeUniformArrayCopy(UniformValue* value, GLint location, const float* values,
                                           std::size_t count, int components) {
    OwnedUniformArray& owned = _ownedUniformArrays[location];
    // Assigning may move the storage, so the value is always pointed at the array again
    // afterwards. Storing at the same location replaces the earlier array.
    owned.values.assign(values, values + count * std::size_t(components));
    owned.components = components;
    const auto n = static_cast<GLsizei>(count);
    if (components == 2)
        value->setVec2v(n, reinterpret_cast<const Vec2*>(owned.values.data()));
    else
        value->setVec3v(n, reinterpret_cast<const Vec3*>(owned.values.data()));
}

void GLProgramState::setUniformVec2vCopy(GLint uniformLocation, const std::vector<Vec2>& values) {
    UniformValue* v = getUniformValue(uniformLocation);
    if (!v) return;
    std::vector<float> flat;
    flat.reserve(values.size() * 2);
    // Writes the components one after another: (1,2) and (3,4) become 1, 2, 3, 4, stored with a
    // count of 2 vectors.
    for (const Vec2& p : values) flat.insert(flat.end(), {p.x, p.y});
    storeUniformArrayCopy(v, uniformLocation, flat.data(), values.size(), 2);
}

void GLProgramState::setUniformVec2vCopy(const std::string& uniformName, const std::vector<Vec2>& values) {
    updateUniformsAndAttributes();
    auto it = _uniformsByName.find(uniformName);
    // Passes on the location because the owned arrays are kept by location, so both overloads
    // replace the same array.
    if (it != _uniformsByName.end()) setUniformVec2vCopy(it->second, values);
}

void GLProgramState::setUniformVec3vCopy(GLint uniformLocation, const std::vector<Vec3>& values) {
    UniformValue* v = getUniformValue(uniformLocation);
    if (!v) return;
    std::vector<float> flat;
    flat.reserve(values.size() * 3);
    for (const Vec3& p : values) flat.insert(flat.end(), {p.x, p.y, p.z});
    // The count is again in vectors: two Vec3 are 6 floats and are passed as 2.
    storeUniformArrayCopy(v, uniformLocation, flat.data(), values.size(), 3);
}

void GLProgramState::setUniformVec3vCopy(const std::string& uniformName, const std::vector<Vec3>& values) {
    updateUniformsAndAttributes();
    auto it = _uniformsByName.find(uniformName);
    if (it != _uniformsByName.end()) setUniformVec3vCopy(it->second, values);
}

}  // namespace mosaic
