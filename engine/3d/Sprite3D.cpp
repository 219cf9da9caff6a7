/*
 * Loads a 3D model from a file or from Sprite3DCache and turns it into meshes, a skeleton, child
 * sprites and attachment nodes, then draws the meshes on each visit. Loading has two halves:
 * loadFromFile() only fills plain data structures, and initFrom() builds the scene objects from
 * them, which lets createAsync() queue the first half as a task. Vertex data and skeleton must
 * exist before nodes are created, and materials come last because they are chosen per vertex data.
 * While the sprite uses generated materials, draw() rebuilds them when the lighting situation
 * changes.
 */
#include "engine/3d/Sprite3D.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/3d/AttachNode.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexIndexData.h"
#include "engine/3d/ModelSkinCheck.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/3d/Sprite3DMaterial.h"
#include "engine/foundation/AsyncTaskPool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/Scene.h"

namespace mosaic {

Sprite3D::Sprite3D() = default;

Sprite3D::~Sprite3D() {
    _meshes.clear();
    _meshVertexDatas.clear();
    safeRelease(_skeleton);
    removeAllAttachNode();
    // These are still set only if an asynchronous load never reached afterAsyncLoad(), which nulls
    // them; otherwise the deletes do nothing.
    delete _asyncLoadParam.meshdatas;
    delete _asyncLoadParam.materialdatas;
    delete _asyncLoadParam.nodeDatas;
}

Sprite3D* Sprite3D::create() {
    return initAutoreleased(new (std::nothrow) Sprite3D(),
                            [&](Sprite3D& made) { return made.init(); });
}

Sprite3D* Sprite3D::create(const std::string& modelPath) {
    return initAutoreleased(new (std::nothrow) Sprite3D(), [&](Sprite3D& made) {
        if (!made.initWithFile(modelPath)) return false;
        // initWithFile() returns early on a cache hit without setting the size, so it is set here
        // for both routes.
        made._contentSize = made.getBoundingBox().size;
        return true;
    });
}

Sprite3D* Sprite3D::create(const std::string& modelPath, const std::string& texturePath) {
    Sprite3D* sprite = create(modelPath);
    if (sprite) sprite->setTexture(texturePath);
    return sprite;
}

void Sprite3D::createAsync(const std::string& modelPath, const std::function<void(Sprite3D*, void*)>& callback,
                           void* callbackparam) {
    createAsync(modelPath, "", callback, callbackparam);
}

// The callback may run before this function returns: on a cache hit, and when the task cannot be
// queued. In the other cases it runs from afterAsyncLoad(). If the sprite itself cannot be
// allocated, the callback is not called at all.
void Sprite3D::createAsync(const std::string& modelPath, const std::string& texturePath,
                           const std::function<void(Sprite3D*, void*)>& callback, void* callbackparam) {
    auto* sprite = new (std::nothrow) Sprite3D();
    if (sprite == nullptr) return;
    if (sprite->loadFromCache(modelPath)) {
        // The callback receives an autoreleased sprite, so it must add it to a parent or retain it
        // to keep it.
        sprite->autorelease();
        if (!texturePath.empty()) sprite->setTexture(texturePath);
        if (callback) callback(sprite, callbackparam);
        return;
    }
    // The record is a member of the sprite, so the reference handed to the task is valid only
    // while the sprite lives. The sprite is not autoreleased on this path until afterAsyncLoad(),
    // and its initial reference keeps it alive during the load.
    AsyncLoadRecord& record = sprite->_asyncLoadParam;
    record.afterLoadCallback = callback;
    record.texPath = texturePath;
    record.modelPath = modelPath;
    record.callbackParam = callbackparam;
    record.meshdatas = new MeshDatas();
    record.materialdatas = new MaterialDatas();
    record.nodeDatas = new NodeDatas();
    const bool queued = AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO, [sprite](void* param) { sprite->afterAsyncLoad(param); }, &record,
        [&record]() {
            // The task writes only to the record. Meshes, nodes and materials are left to
            // afterAsyncLoad().
            record.result = loadFromFile(record.modelPath, record.nodeDatas, record.meshdatas, record.materialdatas);
        });
    if (queued) return;
    // Nothing will ever complete this load: hand the caller an empty sprite
    // now rather than leak it and never call back.
    record.result = false;
    sprite->afterAsyncLoad(&record);
}

// Finishes an asynchronous load: builds the model if loading succeeded, offers it to the cache,
// frees what is left of the loaded data and calls back. After a failed load the callback still
// runs and gets a sprite without a model, so it has to check for meshes itself.
void Sprite3D::afterAsyncLoad(void* param) {
    autorelease();
    auto* record = static_cast<AsyncLoadRecord*>(param);
    if (record == nullptr) return;
    if (record->result) {
        clearModel();
        initFrom(*record->nodeDatas, *record->meshdatas, *record->materialdatas);
        // Another load of the same path may have filled the cache since createAsync() looked. In
        // that case the data stays with the record and is deleted below.
        if (Sprite3DCache::getInstance()->getSpriteData(record->modelPath) == nullptr) {
            cacheModel(record->modelPath, record->nodeDatas, record->materialdatas);
            // cacheModel() has taken over both structures, whether or not the cache accepted them,
            // so the pointers are cleared to keep the deletes below from freeing them again.
            record->nodeDatas = nullptr;
            record->materialdatas = nullptr;
        }
        if (!record->texPath.empty()) setTexture(record->texPath);
    }
    delete record->meshdatas;
    delete record->materialdatas;
    delete record->nodeDatas;
    record->meshdatas = nullptr;
    record->materialdatas = nullptr;
    record->nodeDatas = nullptr;
    if (record->afterLoadCallback) record->afterLoadCallback(this, record->callbackParam);
}

bool Sprite3D::init() { return Node::init(); }

// Returns the sprite to a state without a model, so that a second load does not add its meshes to
// the old ones. The box is marked dirty because it was merged from the meshes dropped here.
void Sprite3D::clearModel() {
    _aabbDirty = true;
    _meshes.clear();
    _meshVertexDatas.clear();
    safeRelease(_skeleton);
    removeAllAttachNode();
}

// Takes ownership of nodedatas and materialdatas in every case: they go to the cache with the
// entry, or are deleted here if the cache refuses it. Callers must not use or delete them
// afterwards.
void Sprite3D::cacheModel(const std::string& key, NodeDatas* nodedatas, MaterialDatas* materialdatas) {
    auto* entry = new Sprite3DCache::CachedModel();
    for (MeshVertexData* data : _meshVertexDatas) entry->meshVertexDatas.pushBack(data);
    for (Mesh* mesh : _meshes)
        if (GLProgramState* state = mesh->getGLProgramState()) entry->glProgramStates.pushBack(state);
    entry->nodedatas = nodedatas;
    entry->materialdatas = materialdatas;
    if (!Sprite3DCache::getInstance()->addSprite3DData(key, entry)) {
        // The fields are cleared before the entry is deleted, so that the two deletes below are
        // the only ones that free this data.
        entry->nodedatas = nullptr;
        entry->materialdatas = nullptr;
        delete nodedatas;
        delete materialdatas;
        delete entry;
    }
}

bool Sprite3D::initWithFile(const std::string& path) {
    clearModel();
    if (loadFromCache(path)) return true;
    auto* meshdatas = new MeshDatas();
    auto* materialdatas = new MaterialDatas();
    auto* nodeDatas = new NodeDatas();
    if (!loadFromFile(path, nodeDatas, meshdatas, materialdatas)) {
        delete meshdatas;
        delete materialdatas;
        delete nodeDatas;
        return false;
    }
    initFrom(*nodeDatas, *meshdatas, *materialdatas);
    cacheModel(path, nodeDatas, materialdatas);
    // The raw mesh data is needed only until initFrom() has built the vertex data from it, and it
    // is the one structure that cacheModel() does not take over.
    delete meshdatas;
    _contentSize = getBoundingBox().size;
    return true;
}

// Picks the reader by file extension and fills the three structures without touching a sprite. On
// failure they may be partly filled, and the caller still owns and deletes them.
bool Sprite3D::loadFromFile(const std::string& path, NodeDatas* nodedatas, MeshDatas* meshdatas,
                            MaterialDatas* materialdatas) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForLoading(path);
    const std::string ext = files->getFileExtension(path);
    if (ext == ".obj") return Bundle3D::loadObj(*meshdatas, *materialdatas, *nodedatas, fullPath);
    if (ext != ".c3b" && ext != ".c3t") return false;
    // The custom deleter gives the bundle back through destroyBundle() on each way out, including
    // when a step in the chain below fails.
    std::unique_ptr<Bundle3D, void (*)(Bundle3D*)> bundle(Bundle3D::createBundle(), &Bundle3D::destroyBundle);
    // The chain stops at the first step that fails. The skin check stands last because it needs
    // both the nodes and the meshes loaded before it.
    return bundle && bundle->load(fullPath) && bundle->loadMeshDatas(*meshdatas) &&
           bundle->loadMaterials(*materialdatas) && bundle->loadNodes(*nodedatas) &&
           modelSkinFits(fullPath, *nodedatas, *meshdatas);
}

// The order matters: createNode() looks up index data in _meshVertexDatas and binds skins to
// _skeleton, and attachments need the skeleton's bones. Null entries are skipped. Materials are
// generated unlit at first; draw() switches them if a light applies.
bool Sprite3D::initFrom(const NodeDatas& nodedatas, const MeshDatas& meshdatas, const MaterialDatas& materialdatas) {
    for (const MeshData* data : meshdatas.meshes)
        if (data != nullptr)
            if (MeshVertexData* vertexData = MeshVertexData::create(*data)) _meshVertexDatas.pushBack(vertexData);
    setRetained(_skeleton, Skeleton3D::create(nodedatas.skeleton));
    // A model with exactly one root node is treated as a single sprite, so its parts become meshes
    // of this sprite instead of child sprites.
    for (NodeData* node : nodedatas.nodes)
        if (node != nullptr) createNode(node, this, materialdatas, nodedatas.nodes.size() == 1);
    for (NodeData* node : nodedatas.skeleton)
        if (node != nullptr) createAttachSprite3DNode(node, materialdatas);
    genMaterial(false);
    return true;
}

// Rebuilds the model from a cached entry, sharing its vertex data but making a new skeleton, nodes
// and meshes. It returns false before changing anything if the entry is absent or lacks node or
// material data, so the caller can go on to load the file.
bool Sprite3D::loadFromCache(const std::string& path) {
    Sprite3DCache::CachedModel* entry = Sprite3DCache::getInstance()->getSpriteData(path);
    if (entry == nullptr || entry->nodedatas == nullptr || entry->materialdatas == nullptr) return false;
    for (MeshVertexData* data : entry->meshVertexDatas) _meshVertexDatas.pushBack(data);
    setRetained(_skeleton, Skeleton3D::create(entry->nodedatas->skeleton));
    for (NodeData* node : entry->nodedatas->nodes)
        if (node != nullptr) createNode(node, this, *entry->materialdatas, entry->nodedatas->nodes.size() == 1);
    for (NodeData* node : entry->nodedatas->skeleton)
        if (node != nullptr) createAttachSprite3DNode(node, *entry->materialdatas);
    for (std::size_t i = 0; i < _meshes.size() && i < entry->glProgramStates.size(); ++i)
        _meshes.at(i)->setGLProgramState(entry->glProgramStates.at(i)->clone());
    return true;
}

// Only translation, rotation and scale are carried over; any shear in the matrix is lost, as the
// node is set from these three parts alone.
void Sprite3D::applyTransform(Node* node, const Mat4& transform) {
    Vec3 scale;
    Quaternion rotation;
    Vec3 translation;
    transform.decompose(&scale, &rotation, &translation);
    node->setPosition3D(translation);
    node->setRotationQuat(rotation);
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    node->setScaleZ(scale.z);
}

void Sprite3D::applyTextures(Mesh* mesh, const ModelData& part, const MaterialDatas& materialdatas) {
    const Texture2D::TexParams base{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    // A part that names a material is looked up by that name. A part without one falls through to
    // the first material of the model, and the check for an empty list keeps materials[0] below
    // from being read when there is none.
    if (!part.materialId.empty() || materialdatas.materials.empty()) {
        const NMaterialData* material = materialdatas.getMaterialData(part.materialId);
        if (material == nullptr) return;
        if (const NTextureData* diffuse = material->getTextureData(NTextureData::Usage::DIFFUSE)) {
            mesh->setTexture(diffuse->fileName);
            // The wrap modes come from the model file, and the filters are linear. Transparency is
            // decided only when the diffuse texture is there.
            if (Texture2D* texture = mesh->getTexture()) {
                texture->setTexParameters({base.minFilter, base.magFilter, diffuse->wrapS, diffuse->wrapT});
                mesh->setTransparent(material->getTextureData(NTextureData::Usage::TRANSPARENCY) != nullptr);
            }
        }
        if (const NTextureData* normal = material->getTextureData(NTextureData::Usage::NORMAL)) {
            Texture2D* texture = normal->fileName.empty()
                                     ? nullptr
                                     : Director::getInstance()->getTextureCache()->addImage(normal->fileName);
            if (texture) texture->setTexParameters({base.minFilter, base.magFilter, normal->wrapS, normal->wrapT});
            mesh->setTexture(texture, NTextureData::Usage::NORMAL, true);
        }
        return;
    }
    if (const NTextureData* diffuse = materialdatas.materials[0].getTextureData(NTextureData::Usage::DIFFUSE))
        mesh->setTexture(diffuse->fileName);
}

// Turns one node of the model and its descendants into scene objects. A part with bones, or one of
// a single sprite, becomes a mesh of this sprite; any other part becomes a child sprite under
// root. A node without parts becomes a plain Node that carries the transform for its children.
// With several parts that become sprites, the children hang under the last one made.
void Sprite3D::createNode(NodeData* nodedata, Node* root, const MaterialDatas& materialdatas, bool singleSprite) {
    Node* node = nullptr;
    for (ModelData* part : nodedata->parts) {
        if (part == nullptr) continue;
        if (!part->bones.empty() || singleSprite) {
            if (singleSprite && root) root->setName(nodedata->id);
            Mesh* mesh = Mesh::create(nodedata->id, getMeshIndexData(part->meshPartId));
            if (mesh == nullptr) continue;
            _meshes.pushBack(mesh);
            if (_skeleton && !part->bones.empty())
                mesh->setSkin(MeshSkin::create(_skeleton, part->bones, part->inverseBindPoses));
            // getAABB() merges visible meshes only, so showing or hiding one makes the cached box
            // stale.
            mesh->setVisibleChangedCallback([this]() { onAABBDirty(); });
            applyTextures(mesh, *part, materialdatas);
            applyTransform(this, nodedata->transform);
        } else {
            Sprite3D* sprite = createSprite3DNode(nodedata, part, materialdatas);
            if (sprite && root) root->addChild(sprite);
            node = sprite;
        }
    }
    if (nodedata->parts.empty()) {
        node = Node::create();
        if (node) {
            node->setName(nodedata->id);
            applyTransform(node, nodedata->transform);
            if (root) root->addChild(node);
        }
    }
    // Children of a node whose parts all became meshes of this sprite hang
    // under the sprite itself rather than nowhere.
    Node* parent = node ? node : this;
    for (NodeData* child : nodedata->children)
        if (child != nullptr) createNode(child, parent, materialdatas, nodedata->children.size() == 1);
}

// Builds a separate sprite for one part, using this sprite's vertex data and skeleton. It returns
// an autoreleased sprite that the caller must add to a parent. If no mesh can be made, the sprite
// is still returned, with its name and transform.
Sprite3D* Sprite3D::createSprite3DNode(NodeData* nodedata, ModelData* modeldata, const MaterialDatas& materialdatas) {
    auto* sprite = new (std::nothrow) Sprite3D();
    if (sprite == nullptr) return nullptr;
    sprite->setName(nodedata->id);
    Mesh* mesh = Mesh::create(nodedata->id, getMeshIndexData(modeldata->meshPartId));
    if (mesh != nullptr) {
        if (_skeleton && !modeldata->bones.empty())
            mesh->setSkin(MeshSkin::create(_skeleton, modeldata->bones, modeldata->inverseBindPoses));
        applyTextures(mesh, *modeldata, materialdatas);
    }
    applyTransform(sprite, nodedata->transform);
    if (mesh != nullptr) {
        // A mesh without index data has no vertex data to share.
        if (mesh->getMeshIndexData() != nullptr && mesh->getMeshIndexData()->getMeshVertexData() != nullptr)
            sprite->_meshVertexDatas.pushBack(mesh->getMeshIndexData()->getMeshVertexData());
        sprite->_meshes.pushBack(mesh);
    }
    sprite->autorelease();
    // This has to follow the pushes above, since genMaterial() walks the sprite's own vertex data
    // and mesh lists.
    sprite->genMaterial(false);
    return sprite;
}

// Walks the bone tree and hangs the parts found on a bone under that bone's attachment node, so
// they follow it. Parts are skipped when no such attachment can be made, but the children are
// visited all the same.
void Sprite3D::createAttachSprite3DNode(NodeData* nodedata, const MaterialDatas& materialdatas) {
    for (ModelData* part : nodedata->parts) {
        if (part == nullptr) continue;
        if (AttachNode* attach = getAttachNode(nodedata->id)) {
            if (Sprite3D* sprite = createSprite3DNode(nodedata, part, materialdatas)) attach->addChild(sprite);
        }
    }
    for (NodeData* child : nodedata->children)
        if (child != nullptr) createAttachSprite3DNode(child, materialdatas);
}

// Searches the vertex data in list order and returns the first match, or null if no data has that
// id.
MeshIndexData* Sprite3D::getMeshIndexData(const std::string& indexId) const {
    for (MeshVertexData* data : _meshVertexDatas)
        if (MeshIndexData* index = data->findMeshIndexData(indexId)) return index;
    return nullptr;
}

void Sprite3D::addMesh(Mesh* mesh) {
    if (mesh == nullptr) return;
    // The vertex data is listed as well, because genMaterial() skips a mesh whose data is not in
    // _meshVertexDatas. Listing the same data twice does no harm there, as its materials are keyed
    // by data.
    if (mesh->getMeshIndexData() && mesh->getMeshIndexData()->getMeshVertexData())
        _meshVertexDatas.pushBack(mesh->getMeshIndexData()->getMeshVertexData());
    _meshes.pushBack(mesh);
}

Mesh* Sprite3D::getMeshByIndex(int index) const { return _meshes.at(static_cast<std::size_t>(index)); }

Mesh* Sprite3D::getMeshByName(const std::string& name) const {
    for (Mesh* mesh : _meshes)
        if (mesh->getName() == name) return mesh;
    return nullptr;
}

// Makes the attachment on first request and returns the same node for that bone afterwards, so
// several parts can share it. The result is null when the sprite has no skeleton or the skeleton
// has no such bone.
AttachNode* Sprite3D::getAttachNode(const std::string& boneName) {
    const auto found = _attachments.find(boneName);
    if (found != _attachments.end()) return found->second;
    if (_skeleton == nullptr) return nullptr;
    Bone3D* bone = _skeleton->getBoneByName(boneName);
    if (bone == nullptr) return nullptr;
    AttachNode* attach = AttachNode::create(bone);
    addChild(attach);
    _attachments[boneName] = attach;
    return attach;
}

void Sprite3D::removeAttachNode(const std::string& boneName) {
    const auto found = _attachments.find(boneName);
    if (found == _attachments.end()) return;
    removeChild(found->second, true);
    // The map entry goes together with the child; if it stayed, the next getAttachNode() would
    // return the removed node.
    _attachments.erase(found);
}

void Sprite3D::removeAllAttachNode() {
    for (auto& entry : _attachments) removeChild(entry.second, true);
    _attachments.clear();
}

void Sprite3D::setTexture(const std::string& texFile) {
    Texture2D* texture = texFile.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(texFile);
    setTexture(texture);
}

void Sprite3D::setTexture(Texture2D* texture) {
    for (Mesh* mesh : _meshes) mesh->setTexture(texture, NTextureData::Usage::DIFFUSE, true);
}

// Chooses one built-in material per vertex data from the attributes it has, then gives each mesh a
// material of its own. Skinning needs both attributes 7 and 8, and lighting needs attribute 6 as
// well as useLight. For example, textured data with attribute 6 but without 9 and 10 gets type 3
// when useLight is true and type 0 when it is false; untextured data gets 4 or 1.
void Sprite3D::genMaterial(bool useLight) {
    _shaderUsingLight = useLight;
    std::unordered_map<const MeshVertexData*, Material*> materials;
    for (MeshVertexData* data : _meshVertexDatas) {
        const bool textured = data->hasVertexAttrib(2);
        const bool skinned = data->hasVertexAttrib(8) && data->hasVertexAttrib(7);
        const bool lit = useLight && data->hasVertexAttrib(6);
        const bool tangentSpace = data->hasVertexAttrib(9) && data->hasVertexAttrib(10);
        int type;
        if (textured)
            type = tangentSpace ? (lit ? 5 : 0) : (lit ? 3 : 0);
        else
            type = lit ? 4 : 1;
        materials[data] = Sprite3DMaterial::createBuiltInMaterial(type, skinned);
    }
    for (Mesh* mesh : _meshes) {
        MeshIndexData* index = mesh->getMeshIndexData();
        if (index == nullptr) continue;
        const auto found = materials.find(index->getMeshVertexData());
        if (found == materials.end() || found->second == nullptr) continue;
        // Meshes sharing one vertex data never share one material.
        Material* material = found->second->getReferenceCount() == 1 ? found->second : found->second->clone();
        if (material == nullptr) continue;
        // The state block is carried over, so that settings such as those from setCullFace()
        // survive when draw() regenerates the materials.
        if (Material* old = mesh->getMaterial()) material->setStateBlock(old->getStateBlock());
        mesh->setMaterial(material);
    }
}

void Sprite3D::setMaterial(Material* material) { setMaterial(material, -1); }

void Sprite3D::setMaterial(Material* material, int meshIndex) {
    if (meshIndex == -1) {
        // The first mesh takes the material itself and the others take clones. A null material is
        // passed to all of them, and the check avoids cloning it.
        for (std::size_t i = 0; i < _meshes.size(); ++i)
            _meshes.at(i)->setMaterial(i == 0 || material == nullptr ? material : material->clone());
    } else if (meshIndex >= 0 && static_cast<std::size_t>(meshIndex) < _meshes.size()) {
        _meshes.at(meshIndex)->setMaterial(material);
    }
    // From here on draw() no longer replaces the materials when the lighting changes, which would
    // discard the one set here.
    _usingAutogeneratedGLProgram = false;
}

Material* Sprite3D::getMaterial(int meshIndex) const {
    if (meshIndex < 0 || static_cast<std::size_t>(meshIndex) >= _meshes.size()) return nullptr;
    return _meshes.at(meshIndex)->getMaterial();
}

void Sprite3D::setGLProgramState(GLProgramState* glProgramState) {
    Node::setGLProgramState(glProgramState);
    for (Mesh* mesh : _meshes) mesh->setGLProgramState(glProgramState);
}

void Sprite3D::setGLProgram(GLProgram* glprogram) { setGLProgramState(GLProgramState::create(glprogram)); }

void Sprite3D::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blend == blendFunc) return;
    _blend = blendFunc;
    for (Mesh* mesh : _meshes) mesh->setBlendFunc(blendFunc);
}

void Sprite3D::setCullFaceEnabled(bool enable) {
    // Meshes without a material or state block are passed over, so the setting reaches only meshes
    // that already have both.
    for (Mesh* mesh : _meshes)
        if (mesh->getMaterial() && mesh->getMaterial()->getStateBlock())
            mesh->getMaterial()->getStateBlock()->setCullFace(enable);
}

void Sprite3D::setCullFace(GLenum cullFace) {
    for (Mesh* mesh : _meshes)
        if (mesh->getMaterial() && mesh->getMaterial()->getStateBlock())
            mesh->getMaterial()->getStateBlock()->setCullFaceSide(cullFace);
}

void Sprite3D::setForce2DQueue(bool force2D) {
    for (Mesh* mesh : _meshes) mesh->setForce2DQueue(force2D);
}

// Returns the world-space box, rebuilt only when the node's transform differs bit for bit from the
// one last used or the dirty flag is set. Mesh boxes are merged in local space first and
// transformed once. Without meshes the flag is left as it is, so a dirty box stays dirty until
// there is something to merge.
const AABB& Sprite3D::getAABB() const {
    const Mat4 transform = getNodeToWorldTransform();
    if (std::memcmp(transform.m, _nodeToWorldTransform.m, sizeof(transform.m)) != 0 || _aabbDirty) {
        _aabb.reset();
        if (!_meshes.empty()) {
            for (Mesh* mesh : _meshes)
                if (mesh->isVisible()) _aabb.merge(mesh->getAABB());
            _aabb.transform(transform);
            _nodeToWorldTransform = transform;
            _aabbDirty = false;
        }
    }
    return _aabb;
}

Rect Sprite3D::getBoundingBox() const {
    const AABB& box = getAABB();
    // The world box is projected along z: min (-1, -2) and max (3, 4) give a rectangle at (-1, -2)
    // that is 4 wide and 6 high.
    return Rect(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
}

Action* Sprite3D::runAction(Action* action) {
    // The flag is set before the action starts and is not cleared here when the action ends.
    setForceDepthWrite(true);
    return Node::runAction(action);
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    const Camera* camera = Camera::getVisitingCamera();
    // Only a sprite without children is culled by its own box; one with children is drawn even
    // when its box is outside the frustum.
    if (_children.empty() && camera != nullptr && !camera->isVisibleInFrustum(&getAABB())) return;
    // Bone matrices are brought up to date before the meshes are drawn, so skinned meshes use the
    // current pose.
    if (_skeleton) _skeleton->updateBoneMatrix();
    const Color3B& displayed = getDisplayedColor();
    const Vec4 color(displayed.r / 255.0f, displayed.g / 255.0f, displayed.b / 255.0f, getDisplayedOpacity() / 255.0f);
    if (_usingAutogeneratedGLProgram) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            bool usesLight = false;
            for (const BaseLight* light : scene->getLights()) {
                // One enabled light that shares a bit with the mask is enough. With mask 3, a
                // light with flag 2 counts (2 & 3 = 2) and one with flag 4 does not (4 & 3 = 0).
                if (light->isEnabled() && (static_cast<unsigned int>(light->getLightFlag()) & _lightMask) != 0) {
                    usesLight = true;
                    break;
                }
            }
            // Materials are rebuilt only when the answer changes, not on each frame. Without a
            // running scene the current ones are kept.
            if (usesLight != _shaderUsingLight) genMaterial(usesLight);
        }
    }
    for (Mesh* mesh : _meshes)
        mesh->draw(renderer, _globalZOrder, transform, flags, _lightMask, color, _forceDepthWrite);
}

void Sprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // This return comes before the matrix push, so that each push is matched by the pop at the
    // end.
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags) | FLAG_RENDER_AS_3D;
    Director* director = Director::getInstance();
    director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    const bool visibleByCamera = isVisibleToVisitingCamera();
    if (!_children.empty()) {
        sortAllChildren();
        std::size_t i = 0;
        for (; i < _children.size(); ++i) {
            Node* child = _children.at(i);
            // After sorting, children with a negative local z come first. With z values -1, 0 and
            // 2, the child at -1 is visited, then the sprite draws itself, then the children at 0
            // and 2 follow from the same index.
            if (child == nullptr || child->getLocalZOrder() >= 0) break;
            child->visit(renderer, _modelViewTransform, flags);
        }
        // Camera visibility decides only whether the sprite draws itself; its children are visited
        // either way and decide for themselves.
        if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
        for (; i < _children.size(); ++i)
            if (Node* child = _children.at(i)) child->visit(renderer, _modelViewTransform, flags);
    } else if (visibleByCamera) {
        draw(renderer, _modelViewTransform, flags);
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

}  // namespace mosaic
