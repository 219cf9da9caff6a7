/*
 * Joins one MeshIndexData, a Material, textures keyed by usage and an optional MeshSkin into a
 * unit that draw() takes to a Renderer. Geometry, material and skin sit behind raw pointers that
 * start null, so a default-constructed Mesh has nothing to draw until they are set. The inline
 * getters hand out those pointers, and references to members, without retaining or copying. A
 * caller that keeps one beyond the life of the mesh must retain the object or copy the value
 * first.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/renderer/MeshCommand.h"

namespace mosaic {

class GLProgramState;
class Material;
class MeshIndexData;
class MeshSkin;
class Pass;
class Renderer;
class Scene;
class Texture2D;

// One drawable piece of a 3D model: a sub-mesh over a shared vertex buffer,
// drawn with one material, optionally deformed by a skin.
class Mesh : public Ref {
public:
    using TextureUsage = NTextureData::Usage;

    static Mesh* create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin = nullptr);

    void setMeshIndexData(MeshIndexData* indexData);
    MeshIndexData* getMeshIndexData() const { return _meshIndexData; }
    void setSkin(MeshSkin* skin);
    // Null for a mesh that is not deformed, so check the result before asking it for a palette.
    MeshSkin* getSkin() const { return _skin; }
    void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    void setTexture(const std::string& texPath);
    void setTexture(Texture2D* texture);
    // A null texture becomes the shared transparent placeholder.
    void setTexture(Texture2D* texture, TextureUsage usage, bool cacheFileName = true);
    Texture2D* getTexture() const;
    Texture2D* getTexture(TextureUsage usage) const;
    const std::string& getTextureFileName() const { return _texFile; }

    void setMaterial(Material* material);
    Material* getMaterial() const { return _material; }
    void setGLProgramState(GLProgramState* glProgramState);
    GLProgramState* getGLProgramState() const;
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return _blend; }

    bool hasVertexAttrib(int attrib) const;
    int getMeshVertexAttribCount() const;
    const MeshVertexAttrib& getMeshVertexAttribute(int idx) const;
    int getVertexSizeInBytes() const;
    GLuint getVertexBuffer() const;
    GLuint getIndexBuffer() const;
    GLenum getPrimitiveType() const;
    // Fixed, because MeshVertexData::init() builds its index buffers as INDEX_16_BIT. A wider
    // index buffer would be misread with this format. One index can address vertices 0 to 65535.
    GLenum getIndexFormat() const { return GL_UNSIGNED_SHORT; }
    ssize_t getIndexCount() const;

    void calculateAABB();
    // Hands back the stored box and computes nothing, so the result is whatever was last written
    // to _aabb.
    const AABB& getAABB() const { return _aabb; }

    void draw(Renderer* renderer, float globalZ, const Mat4& transform, uint32_t flags, unsigned int lightMask,
              const Vec4& color, bool forceDepthWrite);
    void setLightUniforms(Pass* pass, Scene* scene, const Vec4& color, unsigned int lightmask);

    void setForce2DQueue(bool force2D) { _force2DQueue = force2D; }
    bool isForce2DQueue() const { return _force2DQueue; }
    void setTransparent(bool transparent) { _isTransparent = transparent; }
    bool isTransparent() const { return _isTransparent; }
    // Replaces the earlier callback, so there is one listener at a time, and an empty function
    // removes it. A callback that captures its receiver has to be cleared before that receiver
    // dies.
    void setVisibleChangedCallback(std::function<void()> callback) { _visibleChanged = std::move(callback); }
    const MeshCommand& getMeshCommand() const { return _meshCommand; }

    Mesh() = default;
    ~Mesh() override;

private:
    void bindMeshCommand();
    void resetLightUniformValues();

    // Holds at most one texture per usage. The pointers are raw, so destroying or overwriting an
    // entry releases nothing by itself, and a reference taken on a texture must be given back
    // explicitly.
    std::map<TextureUsage, Texture2D*> _textures;
    MeshSkin* _skin = nullptr;
    bool _visible = true;
    bool _isTransparent = false;
    bool _force2DQueue = false;
    std::string _name;
    MeshCommand _meshCommand;
    MeshIndexData* _meshIndexData = nullptr;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Starts true, so the default in _blend counts as a pending change from the outset.
    bool _blendDirty = true;
    Material* _material = nullptr;
    AABB _aabb;
    std::function<void()> _visibleChanged;
    // The light vectors store their elements contiguously, as an array uniform upload reads them,
    // and keep their capacity when refilled with no more lights than before.
    std::vector<Vec3> _dirLightUniformColorValues;
    std::vector<Vec3> _dirLightUniformDirValues;
    std::vector<Vec3> _pointLightUniformColorValues;
    std::vector<Vec3> _pointLightUniformPositionValues;
    std::vector<float> _pointLightUniformRangeInverseValues;
    std::vector<Vec3> _spotLightUniformColorValues;
    std::vector<Vec3> _spotLightUniformPositionValues;
    std::vector<Vec3> _spotLightUniformDirValues;
    std::vector<float> _spotLightUniformInnerAngleCosValues;
    std::vector<float> _spotLightUniformOuterAngleCosValues;
    std::vector<float> _spotLightUniformRangeInverseValues;
    Vec3 _ambientColor;
    std::string _texFile;
};

}  // namespace mosaic
