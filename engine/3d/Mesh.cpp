/*
 * Ties together what one drawable part of a model needs: index data, skin, textures, material and
 * the render command made from them. The setters retain the objects they are given and refresh
 * what depends on them, such as the bounding box or the command's material id. Textures and a
 * blend function may be set before the material, as setMaterial applies them again. draw skips the
 * mesh until it has both index data and a material; then it fills the reused command and the
 * passes' uniforms, lights included, and queues the command.
 */
#include "engine/3d/Mesh.h"

#include <new>

#include "engine/3d/Bone3D.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexIndexData.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/VertexAttribBinding.h"
#include "engine/renderer/VertexIndexBuffer.h"
#include "engine/scene/Light.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

const char* const kPlaceholderKey = "/dummyTexture";

// Stands in for a null texture: 1 by 1 pixel from four zero bytes, built on first use and
// afterwards found in the cache by its key. Null comes back when there is no cache or the image
// cannot be made.
Texture2D* placeholderTexture() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (cache == nullptr) return nullptr;
    if (Texture2D* texture = cache->getTextureForKey(kPlaceholderKey)) return texture;
    auto* image = new (std::nothrow) Image();
    if (image == nullptr) return nullptr;
    const unsigned char zeros[4] = {0, 0, 0, 0};
    Texture2D* texture = nullptr;
    if (image->initWithRawData(zeros, 4, 1, 1, 8, false)) texture = cache->addImage(image, kPlaceholderKey);
    image->release();
    return texture;
}

}  // namespace

Mesh::~Mesh() {
    for (auto& entry : _textures) safeRelease(entry.second);
    safeRelease(_skin);
    safeRelease(_meshIndexData);
    safeRelease(_material);
}

// The index data goes in before the skin, so the box is first that of the mesh and then moved by
// the skin's root bone. No material is set here, so draw does nothing until one is.
Mesh* Mesh::create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin) {
    auto* mesh = new (std::nothrow) Mesh();
    if (mesh == nullptr) return nullptr;
    mesh->autorelease();
    mesh->bindMeshCommand();
    mesh->_name = name;
    mesh->setMeshIndexData(indexData);
    mesh->setSkin(skin);
    return mesh;
}

void Mesh::setMeshIndexData(MeshIndexData* indexData) {
    if (_meshIndexData == indexData) return;
    setRetained(_meshIndexData, indexData);
    calculateAABB();
    bindMeshCommand();
}

void Mesh::setSkin(MeshSkin* skin) {
    if (_skin == skin) return;
    setRetained(_skin, skin);
    calculateAABB();
}

void Mesh::setVisible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    if (_visibleChanged) _visibleChanged();
}

void Mesh::setTexture(const std::string& texPath) {
    // Takes the requested path first; the call below then overwrites it with the path of the
    // texture actually set, which is the placeholder's when the path is empty.
    _texFile = texPath;
    Texture2D* texture = texPath.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(texPath);
    setTexture(texture, TextureUsage::DIFFUSE, true);
}

void Mesh::setTexture(Texture2D* texture) { setTexture(texture, TextureUsage::DIFFUSE, true); }

void Mesh::setTexture(Texture2D* texture, TextureUsage usage, bool cacheFileName) {
    if (texture == nullptr) texture = placeholderTexture();
    // Retained before the old entry is released: setting the same texture again must not drop its
    // last reference.
    if (texture != nullptr) texture->retain();
    auto found = _textures.find(usage);
    if (found != _textures.end()) safeRelease(found->second);
    _textures[usage] = texture;
    // A diffuse texture goes to the passes and changes the material id, so the command is bound
    // again; a normal map is a uniform of the program state. Other usages are only stored.
    if (usage == TextureUsage::DIFFUSE) {
        if (_material != nullptr && _material->getTechnique() != nullptr)
            for (Pass* pass : _material->getTechnique()->getPasses()) pass->setTexture(texture);
        bindMeshCommand();
        if (cacheFileName && texture != nullptr) _texFile = texture->getPath();
    } else if (usage == TextureUsage::NORMAL) {
        if (_material != nullptr && _material->getTechnique() != nullptr)
            for (Pass* pass : _material->getTechnique()->getPasses())
                if (pass->getGLProgramState()) pass->getGLProgramState()->setUniformTexture("u_normalTex", texture);
    }
}

Texture2D* Mesh::getTexture() const { return getTexture(TextureUsage::DIFFUSE); }

Texture2D* Mesh::getTexture(TextureUsage usage) const {
    const auto found = _textures.find(usage);
    return found == _textures.end() ? nullptr : found->second;
}

// Fits the passes to this mesh, then puts back what the mesh remembers. The vertex bindings
// connect the mesh's attributes with a pass's program, so they are made anew even when the same
// material is given again. With a null material the textures stay stored for the next one.
void Mesh::setMaterial(Material* material) {
    if (_material != material) setRetained(_material, material);
    if (_material != nullptr) {
        for (Technique* technique : _material->getTechniques()) {
            for (Pass* pass : technique->getPasses()) {
                if (_meshIndexData == nullptr || pass->getGLProgramState() == nullptr) continue;
                pass->setVertexAttribBinding(VertexAttribBinding::create(_meshIndexData, pass->getGLProgramState()));
            }
        }
    }
    // Copy first: re-applying replaces the entries.
    const std::map<TextureUsage, Texture2D*> textures = _textures;
    for (const auto& entry : textures) {
        if (entry.second) entry.second->retain();
    }
    for (const auto& entry : textures) {
        setTexture(entry.second, entry.first, true);
        if (entry.second) entry.second->release();
    }
    // Only a blend function that was changed on the mesh overrides the material's own. The flag is
    // not cleared here, so the next material gets it as well.
    if (_blendDirty) setBlendFunc(_blend);
    bindMeshCommand();
}

void Mesh::setGLProgramState(GLProgramState* glProgramState) {
    Material* material = Material::createWithGLStateProgram(glProgramState);
    if (material == nullptr) return;
    // The new material takes over the old one's state block, so its render settings survive the
    // change of program. This has to happen before setMaterial lets go of the old material.
    if (_material != nullptr) material->setStateBlock(_material->getStateBlock());
    setMaterial(material);
}

GLProgramState* Mesh::getGLProgramState() const {
    if (_material == nullptr || _material->getTechnique() == nullptr) return nullptr;
    Pass* pass = _material->getTechnique()->getPassByIndex(0);
    return pass ? pass->getGLProgramState() : nullptr;
}

// Without a material the value is only remembered and setMaterial applies it later. A value equal
// to the current one does not set the flag but still reaches the state block.
void Mesh::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blend != blendFunc) {
        _blendDirty = true;
        _blend = blendFunc;
    }
    if (_material != nullptr && _material->getStateBlock() != nullptr) {
        _material->getStateBlock()->setBlendFunc(blendFunc);
        bindMeshCommand();
    }
}

bool Mesh::hasVertexAttrib(int attrib) const {
    return _meshIndexData && _meshIndexData->getMeshVertexData() &&
           _meshIndexData->getMeshVertexData()->hasVertexAttrib(attrib);
}

int Mesh::getMeshVertexAttribCount() const {
    return _meshIndexData && _meshIndexData->getMeshVertexData()
               ? _meshIndexData->getMeshVertexData()->getMeshVertexAttribCount()
               : 0;
}

// Expects index data with vertex data, and an index below getMeshVertexAttribCount, which is 0
// when either is missing.
const MeshVertexAttrib& Mesh::getMeshVertexAttribute(int idx) const {
    return _meshIndexData->getMeshVertexData()->getMeshVertexAttrib(idx);
}

int Mesh::getVertexSizeInBytes() const {
    return _meshIndexData && _meshIndexData->getVertexBuffer() ? _meshIndexData->getVertexBuffer()->getSizePerVertex()
                                                               : 0;
}

GLuint Mesh::getVertexBuffer() const {
    return _meshIndexData && _meshIndexData->getVertexBuffer() ? _meshIndexData->getVertexBuffer()->getVBO() : 0;
}

GLuint Mesh::getIndexBuffer() const {
    return _meshIndexData && _meshIndexData->getIndexBuffer() ? _meshIndexData->getIndexBuffer()->getVBO() : 0;
}

GLenum Mesh::getPrimitiveType() const { return _meshIndexData ? _meshIndexData->getPrimitiveType() : GL_TRIANGLES; }

ssize_t Mesh::getIndexCount() const {
    return _meshIndexData && _meshIndexData->getIndexBuffer() ? _meshIndexData->getIndexBuffer()->getIndexNumber() : 0;
}

// Recomputes the id from the first pass's texture and program state and the two buffers, so it
// must run again after one of them changes. Nothing happens until both material and index data
// exist. It also turns culling and the depth test on in the state block, over what was set there
// before.
void Mesh::bindMeshCommand() {
    if (_material == nullptr || _meshIndexData == nullptr || _material->getTechnique() == nullptr) return;
    Pass* pass = _material->getTechnique()->getPassByIndex(0);
    if (pass == nullptr) return;
    GLProgramState* state = pass->getGLProgramState();
    const GLuint texture = pass->getTexture() ? pass->getTexture()->getName() : 0;
    _meshCommand.genMaterialID(texture, state, getVertexBuffer(), getIndexBuffer(), BlendFunc::ALPHA_PREMULTIPLIED);
    if (RenderState::StateBlock* block = _material->getStateBlock()) {
        block->setCullFace(true);
        block->setDepthTest(true);
    }
}

void Mesh::calculateAABB() {
    if (_meshIndexData == nullptr) return;
    // Starts from the unmoved box again, so repeated calls do not pile up transforms.
    _aabb = _meshIndexData->getAABB();
    if (_skin == nullptr || _skin->getBoneCount() == 0) return;
    // Climbs from bone 0 to the topmost ancestor reached without leaving the skin; a parent
    // outside it has a negative index and ends the climb.
    Bone3D* root = _skin->getBoneByIndex(0);
    while (root->getParent() != nullptr && _skin->getBoneIndex(root->getParent()) >= 0) root = root->getParent();
    // Takes the box from the bind pose to the root's present pose: bound at x = 5 and now at x =
    // 7, the box moves by 2. Other bones are not considered.
    Mat4 m = root->getWorldMatrix() * _skin->getInverseBindPose(root);
    _aabb.transform(m);
}

void Mesh::draw(Renderer* renderer, float globalZ, const Mat4& transform, uint32_t flags, unsigned int lightMask,
                const Vec4& color, bool /*forceDepthWrite*/) {
    if (!_visible || _meshIndexData == nullptr || _material == nullptr || renderer == nullptr) return;
    // Either the flag or an alpha below 1 makes the mesh transparent. With alpha 0.5 and a globalZ
    // of 3 the command gets order 0 and the 3D flag.
    const bool transparent = _isTransparent || color.w < 1.0f;
    const float globalOrder = transparent ? 0.0f : globalZ;
    if (transparent) flags |= Node::FLAG_RENDER_AS_3D;
    _meshCommand.init(globalOrder, _material, getVertexBuffer(), getIndexBuffer(), getPrimitiveType(),
                      getIndexFormat(), getIndexCount(), transform, flags);
    RenderState::StateBlock* block = _material->getStateBlock();
    if (block) block->setDepthWrite(true);
    _meshCommand.setSkipBatching(transparent);
    _meshCommand.setTransparent(transparent);
    _meshCommand.set3D(!_force2DQueue);
    if (block) block->setBlend(_force2DQueue || transparent);

    Scene* scene = Director::getInstance()->getRunningScene();
    if (Technique* technique = _material->getTechnique()) {
        for (Pass* pass : technique->getPasses()) {
            GLProgramState* state = pass->getGLProgramState();
            if (state == nullptr) continue;
            // Must come before the lights: for a mesh without normals, setLightUniforms may
            // replace u_color with a tinted one. Setting it at each draw also clears the tint of
            // the last.
            state->setUniformVec4("u_color", color);
            if (_skin != nullptr && _skin->getBoneCount() > 0)
                state->setUniformVec4v("u_matrixPalette", static_cast<GLsizei>(_skin->getPaletteRowCount()),
                                       _skin->getMatrixPalette());
            if (scene != nullptr && !scene->getLights().empty()) setLightUniforms(pass, scene, color, lightMask);
        }
    }
    renderer->addCommand(&_meshCommand);
}

// Sizes the lists to the shader's limits, not to the lights present, and overwrites what the last
// draw left. A slot without a light stays black; its spot cosines 1 and 0 mean angles of 0 and 90
// degrees. A negative limit counts as 0.
void Mesh::resetLightUniformValues() {
    const Configuration* conf = Configuration::getInstance();
    const std::size_t dirs = static_cast<std::size_t>(std::max(0, conf->getMaxSupportDirLightInShader()));
    const std::size_t points = static_cast<std::size_t>(std::max(0, conf->getMaxSupportPointLightInShader()));
    const std::size_t spots = static_cast<std::size_t>(std::max(0, conf->getMaxSupportSpotLightInShader()));
    _dirLightUniformColorValues.assign(dirs, Vec3());
    _dirLightUniformDirValues.assign(dirs, Vec3());
    _pointLightUniformColorValues.assign(points, Vec3());
    _pointLightUniformPositionValues.assign(points, Vec3());
    _pointLightUniformRangeInverseValues.assign(points, 0.0f);
    _spotLightUniformColorValues.assign(spots, Vec3());
    _spotLightUniformPositionValues.assign(spots, Vec3());
    _spotLightUniformDirValues.assign(spots, Vec3());
    _spotLightUniformInnerAngleCosValues.assign(spots, 1.0f);
    _spotLightUniformOuterAngleCosValues.assign(spots, 0.0f);
    _spotLightUniformRangeInverseValues.assign(spots, 0.0f);
}

// Sends the scene's lights to one pass. With normals, they are sorted by type into fixed-size
// lists and uploaded; without, only ambient light counts and is multiplied into u_color.
void Mesh::setLightUniforms(Pass* pass, Scene* scene, const Vec4& color, unsigned int lightmask) {
    GLProgramState* state = pass ? pass->getGLProgramState() : nullptr;
    if (state == nullptr || scene == nullptr) return;
    const std::vector<BaseLight*>& lights = scene->getLights();
    VertexAttribBinding* binding = pass->getVertexAttributeBinding();
    // Bit 6 is the slot of the normal attribute.
    const bool hasNormal = binding && (binding->getVertexAttribsFlags() & (1u << 6)) != 0;
    // One shared bit is enough: with mask 3 an enabled light of flag 2 counts and one of flag 4
    // does not.
    auto matches = [lightmask](const BaseLight* light) {
        return light->isEnabled() && (static_cast<unsigned int>(light->getLightFlag()) & lightmask) != 0;
    };
    auto colourOf = [](const BaseLight* light) {
        const Color3B& c = light->getDisplayedColor();
        const float i = light->getIntensity();
        return Vec3(c.r / 255.0f * i, c.g / 255.0f * i, c.b / 255.0f * i);
    };
    if (!hasNormal) {
        Vec3 sum;
        bool any = false;
        for (const BaseLight* light : lights) {
            if (light->getLightType() != LightType::AMBIENT || !matches(light)) continue;
            const Color3B& c = light->getDisplayedColor();
            sum += Vec3(c.r, c.g, c.b) * light->getIntensity();
            any = true;
        }
        // Without a matching ambient light the plain colour set by draw stays. One white light of
        // intensity 0.5 sums to 127.5 per channel, scales to 0.5 and halves the colour; alpha is
        // kept.
        if (any) {
            sum = sum * (1.0f / 255.0f);
            state->setUniformVec4("u_color", Vec4(color.x * sum.x, color.y * sum.y, color.z * sum.z, color.w));
        }
        return;
    }
    resetLightUniformValues();
    // Light is added to it below, so it must start from black at each pass.
    _ambientColor = Vec3();
    std::size_t dirs = 0;
    std::size_t points = 0;
    std::size_t spots = 0;
    for (const BaseLight* light : lights) {
        if (!matches(light)) continue;
        const Vec3 colour = colourOf(light);
        switch (light->getLightType()) {
            case LightType::DIRECTIONAL:
                // Lights past the shader's limit are left out, in scene order: with a limit of 1 a
                // second directional light has no effect.
                if (dirs < _dirLightUniformColorValues.size()) {
                    Vec3 dir = static_cast<const DirectionLight*>(light)->getDirectionInWorld();
                    dir.normalize();
                    _dirLightUniformColorValues[dirs] = colour;
                    _dirLightUniformDirValues[dirs] = dir;
                    ++dirs;
                }
                break;
            case LightType::POINT:
                if (points < _pointLightUniformColorValues.size()) {
                    const auto* point = static_cast<const PointLight*>(light);
                    const Mat4 world = light->getNodeToWorldTransform();
                    _pointLightUniformColorValues[points] = colour;
                    // The matrix is column-major, so elements 12 to 14 hold the translation, the
                    // light's world position.
                    _pointLightUniformPositionValues[points] = Vec3(world.m[12], world.m[13], world.m[14]);
                    _pointLightUniformRangeInverseValues[points] = 1.0f / point->getRange();
                    ++points;
                }
                break;
            case LightType::SPOT:
                if (spots < _spotLightUniformColorValues.size()) {
                    const auto* spot = static_cast<const SpotLight*>(light);
                    const Mat4 world = light->getNodeToWorldTransform();
                    Vec3 dir = spot->getDirectionInWorld();
                    dir.normalize();
                    _spotLightUniformColorValues[spots] = colour;
                    _spotLightUniformPositionValues[spots] = Vec3(world.m[12], world.m[13], world.m[14]);
                    _spotLightUniformDirValues[spots] = dir;
                    _spotLightUniformInnerAngleCosValues[spots] = spot->getCosInnerAngle();
                    _spotLightUniformOuterAngleCosValues[spots] = spot->getCosOuterAngle();
                    _spotLightUniformRangeInverseValues[spots] = 1.0f / spot->getRange();
                    ++spots;
                }
                break;
            // Ambient light has no list and no limit; the colours add up, past 1 if the lights are
            // strong.
            case LightType::AMBIENT: _ambientColor += colour; break;
        }
    }
    if (!_dirLightUniformColorValues.empty()) {
        // The full list is sent, empty slots too, so lights of an earlier draw do not linger in
        // the program. With a limit of 0 this type is skipped.
        const auto n = static_cast<GLsizei>(_dirLightUniformColorValues.size());
        state->setUniformVec3v("u_DirLightSourceColor", n, _dirLightUniformColorValues.data());
        state->setUniformVec3v("u_DirLightSourceDirection", n, _dirLightUniformDirValues.data());
    }
    if (!_pointLightUniformColorValues.empty()) {
        const auto n = static_cast<GLsizei>(_pointLightUniformColorValues.size());
        state->setUniformVec3v("u_PointLightSourceColor", n, _pointLightUniformColorValues.data());
        state->setUniformVec3v("u_PointLightSourcePosition", n, _pointLightUniformPositionValues.data());
        state->setUniformFloatv("u_PointLightSourceRangeInverse", n, _pointLightUniformRangeInverseValues.data());
    }
    if (!_spotLightUniformColorValues.empty()) {
        const auto n = static_cast<GLsizei>(_spotLightUniformColorValues.size());
        state->setUniformVec3v("u_SpotLightSourceColor", n, _spotLightUniformColorValues.data());
        state->setUniformVec3v("u_SpotLightSourcePosition", n, _spotLightUniformPositionValues.data());
        state->setUniformVec3v("u_SpotLightSourceDirection", n, _spotLightUniformDirValues.data());
        state->setUniformFloatv("u_SpotLightSourceInnerAngleCos", n, _spotLightUniformInnerAngleCosValues.data());
        state->setUniformFloatv("u_SpotLightSourceOuterAngleCos", n, _spotLightUniformOuterAngleCosValues.data());
        state->setUniformFloatv("u_SpotLightSourceRangeInverse", n, _spotLightUniformRangeInverseValues.data());
    }
    state->setUniformVec3("u_AmbientLightSourceColor", _ambientColor);
}

}  // namespace mosaic
