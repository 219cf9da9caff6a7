#include "engine/3d/Bone3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/scripting/js-bindings/auto/Binding3DArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"

namespace mosaic {

void js_mosaic_3d_Mesh_register(BindingContext& ctx) {
    using M = Mesh;
    ctx.cls<M>("jsb", "Mesh")
        .constructor()
        .method("getSkin", &M::getSkin)
        .method("getMaterial", &M::getMaterial)
        .method("getVertexSizeInBytes", &M::getVertexSizeInBytes)
        .method("setMaterial", &M::setMaterial)
        .method("getName", [](M& m) { return m.getName(); })
        .method("getIndexFormat", &M::getIndexFormat)
        .method("getGLProgramState", &M::getGLProgramState)
        .method("getVertexBuffer", &M::getVertexBuffer)
        .method("calculateAABB", &M::calculateAABB)
        .method("hasVertexAttrib", &M::hasVertexAttrib)
        .method("getBlendFunc", [](M& m) { return m.getBlendFunc(); })
        .method("getMeshIndexData", &M::getMeshIndexData)
        .method("setName", &M::setName)
        .method("getIndexCount", &M::getIndexCount)
        .method("setMeshIndexData", &M::setMeshIndexData)
        .method("getMeshVertexAttribCount", [](M& m) { return static_cast<ssize_t>(m.getMeshVertexAttribCount()); })
        .method("setBlendFunc", &M::setBlendFunc)
        .method("setForce2DQueue", &M::setForce2DQueue)
        .method("getPrimitiveType", &M::getPrimitiveType)
        .method("setSkin", &M::setSkin)
        .method("isVisible", &M::isVisible)
        .method("getIndexBuffer", &M::getIndexBuffer)
        .method("setGLProgramState", &M::setGLProgramState)
        .method("setVisible", &M::setVisible);
}

void js_mosaic_3d_Skeleton3D_register(BindingContext& ctx) {
    using K = Skeleton3D;
    ctx.cls<K>("jsb", "Skeleton3D")
        .constructor()
        .method("removeAllBones", &K::removeAllBones)
        .method("addBone", &K::addBone)
        .method("getBoneByName", &K::getBoneByName)
        // An index outside the list is no bone (the engine's lookup throws).
        .method("getRootBone", [](K& k, int index) -> Bone3D* {
            return index >= 0 && index < k.getRootCount() ? k.getRootBone(index) : nullptr;
        })
        .method("updateBoneMatrix", &K::updateBoneMatrix)
        .method("getBoneByIndex", &K::getBoneByIndex)
        .method("getRootCount", &K::getRootCount)
        .method("getBoneIndex", &K::getBoneIndex)
        .method("getBoneCount", &K::getBoneCount);
}

// A bone as a game reads it: its name, its place in the tree and its
// matrices (the world one as of the sprite's last draw).
void js_mosaic_3d_Bone3D_register(BindingContext& ctx) {
    using B = Bone3D;
    ctx.cls<B>("jsb", "Bone3D")
        .constructor()
        .method("getName", [](B& b) { return b.getName(); })
        .method("getParentBone", &B::getParent)
        .method("getChildBoneCount", [](B& b) { return static_cast<int>(b.getChildBoneCount()); })
        .method("getChildBoneByIndex", &B::getChildBoneByIndex)
        .method("getWorldMat", [](B& b) { return b.getWorldMatrix(); })
        .method("getLocalMat", [](B& b) { return b.getLocalMatrix(); });
}

void js_mosaic_3d_MeshSkin_register(BindingContext& ctx) {
    using S = MeshSkin;
    ctx.cls<S>("jsb", "MeshSkin")
        .constructor()
        .method("getBoneCount", [](S& s) { return static_cast<int>(s.getBoneCount()); })
        .method("getBoneByIndex", &S::getBoneByIndex)
        .method("getBoneByName", &S::getBoneByName)
        .method("getBoneIndex", &S::getBoneIndex)
        .method("getRootBone", &S::getRootBone);
}

}  // namespace mosaic
