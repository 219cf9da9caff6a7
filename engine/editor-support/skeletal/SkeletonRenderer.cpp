/*
 * Loads a skeleton and its atlas from files, holds them for one scene node and draws the posed
 * slots as textured triangles. Loading builds in stages under scoped owners and hands the pieces
 * to the node once the skeleton exists, so a failed stage leaves nothing half owned. Drawing is
 * deferred: draw queues a command whose callback walks the slots in draw order, asks slotGeometry
 * for each one's triangles and feeds them to a batch. Slot geometry goes through one scratch
 * vertex buffer, shared by drawing and by the bounding box, so its contents last only until the
 * next slot is computed. Without a loaded skeleton, the queries and pose calls return null, false
 * or do nothing.
 */
#include "engine/editor-support/skeletal/SkeletonRenderer.h"

#include "engine/foundation/ReleaseCaches.h"
#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <new>
#include <unordered_map>

#include "engine/editor-support/skeletal/PolygonBatch.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/DrawingPrimitives.h"

namespace mosaic {
namespace skeletal {

namespace {

// What an instance of each file was charged: an instance of a file the
// account has no room for is refused before the file is read again (its
// line was said with the first refusal).
std::unordered_map<std::string, size_t>& chargedByFile() {
    // A function static, so the table is built on first use and the captureless lambdas below can
    // still reach it.
    static std::unordered_map<std::string, size_t> charged;
    // A file's next release may cost another amount.
    static const bool listed = [] {
        // Runs once, from the initializer of a static. Clearing the table loses only the early
        // refusal: the next load of a file reads it again and records its cost anew.
        ReleaseCaches::add(
            {"skeleton costs", [] { charged.clear(); }, [] { return charged.size(); }, 0});
        return true;
    }();
    (void)listed;
    return charged;
}

// Counted in floats, two to a vertex, so the scratch buffer starts with room for 500 vertices and
// grows for larger meshes.
constexpr int initialWorldVertices = 1000;
constexpr int batchCapacity = 2000;

// Clamps before the cast, because converting an out-of-range float to uint8_t is undefined. The
// negated test also sends NaN to 0. Fractions are cut off: 127.5 gives 127, and 300 gives 255.
uint8_t colorByte(float value) {
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<uint8_t>(value);
}

}  // namespace

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale) {
    // The file loading is tried only if the plain node initialization succeeded.
    return initAutoreleased(new (std::nothrow) SkeletonRenderer(), [&](SkeletonRenderer& made) {
        return made.init() && made.initWithFile(skeletonDataFile, atlasFile, scale);
    });
}

SkeletonRenderer::SkeletonRenderer() = default;

// Results of the two init calls are not reported here: after a failed load the node exists without
// a skeleton and draws nothing.
SkeletonRenderer::SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    try {
        init();
        initWithFile(skeletonDataFile, atlasFile, scale);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the raw model pointers have to be
        // released here before the exception goes on.
        releaseModel();
        throw;
    }
}

SkeletonRenderer::~SkeletonRenderer() {
    releaseModel();
}

// Frees in order of dependence: the skeleton first, then the data it was built from, then the
// atlas whose regions the attachments point to. Pointers are cleared, so a second call finds
// nothing left to free.
void SkeletonRenderer::releaseModel() {
    if (_skeleton) {
        // Read before the skeleton is disposed, since the pointer lives inside it.
        spSkeletonData* data = _skeleton->data;
        spSkeleton_dispose(_skeleton);
        if (_ownsSkeletonData) spSkeletonData_dispose(data);
        _skeleton = nullptr;
    }
    spAtlas_dispose(_atlas);
    _atlas = nullptr;
    safeRelease(_batch);
}

bool SkeletonRenderer::initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    // A node loads one model in its life; a second call returns false and leaves the first in
    // place.
    if (_skeleton) return false;
    // Each file found nowhere is named (once) by the lookup; the readers'
    // own errors are for files that are there but wrong.
    FileUtils* files = FileUtils::getInstance();
    // Both lookups run before either result is tested, so one attempt names both files when both
    // are missing.
    const bool atlasFound = !files->fullPathForLoading(atlasFile).empty();
    const bool dataFound = !files->fullPathForLoading(skeletonDataFile).empty();
    if (!atlasFound || !dataFound) return false;
    const auto known = chargedByFile().find(skeletonDataFile);
    // A remembered cost of 5000 with room for 4000 is refused here, before any parsing. With room
    // for 5000 or more, loading goes on.
    if (known != chargedByFile().end() && known->second > ContentAccount::process().room()) {
        ContentAccount::process().sayRefused(known->second, skeletonDataFile, "a skeleton");
        _refusedForContent = true;
        return false;
    }
    // What the files make is freed however the reading ends, until this
    // node holds it.
    std::unique_ptr<spAtlas, void (*)(spAtlas*)> atlas(
        spAtlas_createFromFile(atlasFile.c_str(), nullptr), spAtlas_dispose);
    if (!atlas) {
        // A page name here means that the atlas failed on its image, and the message can then tell
        // a missing image from one that does not load. Otherwise the atlas file itself is blamed.
        if (const char* page = spAtlas_getFailedPageImage()) {
            const std::string caller = FileUtils::callerLocation();
            const std::string where = caller.empty() ? std::string() : " (" + caller + ")";
            log("Skeleton: the atlas %s needs its page image %s, which %s%s", atlasFile.c_str(), page,
                !files->isFileExist(page) ? "is not found" : "cannot be loaded", where.c_str());
        } else {
            log("Skeleton: Error reading atlas file: %s", atlasFile.c_str());
        }
        return false;
    }
    std::unique_ptr<spSkeletonJson, void (*)(spSkeletonJson*)> json(
        spSkeletonJson_create(atlas.get()), spSkeletonJson_dispose);
    if (!json) {
        log("Skeleton: out of memory for reading the skeleton file %s", skeletonDataFile.c_str());
        return false;
    }
    json->scale = scale;
    std::unique_ptr<spSkeletonData, void (*)(spSkeletonData*)> data(
        spSkeletonJson_readSkeletonDataFile(json.get(), skeletonDataFile.c_str()),
        spSkeletonData_dispose);
    if (!data) {
        // The content budget may already have logged its own line for this failure; a second one
        // would repeat it.
        if (!json->errorSaid)
            log("Skeleton: Error reading skeleton file %s: %s", skeletonDataFile.c_str(),
                json->error ? json->error : "");
        return false;
    }
    json.reset();
    // Many small skeletons meet the limit of all loaded content one large
    // one does: an instance past it is refused here.
    const size_t records = ContentCosts::kSkeletonInstanceBytes +
                           size_t(data->bonesCount) * ContentCosts::kSkeletonBoneBytes +
                           size_t(data->slotsCount) * ContentCosts::kSkeletonSlotBytes;
    // Stored before the charge is attempted, so that even a refused first instance lets the next
    // one be turned away without reading the file.
    chargedByFile()[skeletonDataFile] = records;
    if (!_contentCharge.charge(records, skeletonDataFile,
                               (std::to_string(data->bonesCount) + " bones and " +
                                std::to_string(data->slotsCount) + " slots of a skeleton")
                                   .c_str())) {
        _refusedForContent = true;
        return false;
    }
    _dataFile = skeletonDataFile;
    // The skeleton refers to the data without owning it, so both owners keep their hold until
    // creation has succeeded.
    _skeleton = spSkeleton_create(data.get());
    if (!_skeleton) {
        log("Skeleton: out of memory for the skeleton of %s", skeletonDataFile.c_str());
        return false;
    }
    // From here releaseModel is responsible for atlas and data. The ownership flag must go with
    // the data's release, or the data would not be freed with the node.
    _atlas = atlas.release();
    data.release();
    _ownsSkeletonData = true;
    initialize();
    // The skeleton already belongs to the node at this point, so it is freed by the node's
    // destructor and not on this return.
    if (!_batch) {
        log("Skeleton: out of memory for the draw batch of %s", skeletonDataFile.c_str());
        return false;
    }
    // Posed in its setup pose now: a skeleton made in a frame is drawn in
    // that frame, before any update or animation poses it.
    spSkeleton_updateWorldTransform(_skeleton);
    return true;
}

void SkeletonRenderer::initialize() {
    _worldVertices.assign(initialWorldVertices, 0.0f);
    if (!_batch) {
        _batch = PolygonBatch::createWithCapacity(batchCapacity);
        // This reference is the one releaseModel gives back.
        if (_batch) _batch->retain();
    }
    // Fits textures whose colours are already multiplied by alpha, and so goes together with the
    // premultiplied flag set next.
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setOpacityModifyRGB(true);
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
}

// Returns the start of the same buffer each time, grown but not shrunk. Growing may move the
// storage, so a pointer from an earlier call must not be used after a later one.
float* SkeletonRenderer::worldVertices(int count) {
    if (_worldVertices.size() < size_t(count)) _worldVertices.resize(size_t(count));
    return _worldVertices.data();
}

void SkeletonRenderer::update(float deltaTime) {
    if (!_skeleton) return;
    // The bones and slots posed, in the scene's frame load.
    FrameLoad::current().addWork(
        FrameLoad::Kind::Skeletons,
        size_t(_skeleton->bonesCount + _skeleton->slotsCount) * ContentCosts::kSkeletonBoneWork);
    // The time scale stretches only this skeleton's time: a step of 0.016 at scale 0.5 advances it
    // by 0.008, and scale 0 holds it still.
    spSkeleton_update(_skeleton, deltaTime * _timeScale);
}

void SkeletonRenderer::onEnter() {
    // When the script reports the event as handled, the rest is skipped here, including the base
    // call and the scheduling of updates.
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonRenderer::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    Node::onExit();
    // Undoes the scheduling from onEnter, so updates stop while the node is out of the scene.
    unscheduleUpdate();
}

void SkeletonRenderer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A node made without files has nothing to draw.
    if (!_skeleton || !_batch) return;
    _drawCommand.init(_globalZOrder, transform, flags);
    // The callback runs when the renderer reaches the command, after this call has returned, so
    // the transform is captured by value. The command is a member for the same reason: the
    // renderer is given its address.
    _drawCommand.func = [this, transform, flags]() { drawSkeleton(transform, flags); };
    renderer->addCommand(&_drawCommand);
}

void SkeletonRenderer::drawSkeleton(const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!_skeleton || !_batch) return;
    if (GLProgramState* state = getGLProgramState()) state->apply(transform);

    const Color3B& color = getDisplayedColor();
    // The node's displayed colour and opacity are written over the skeleton's own on each draw, so
    // a tint set directly on the skeleton does not last. Bytes become factors: 255 gives 1 and 51
    // gives 0.2.
    _skeleton->r = color.r / 255.0f;
    _skeleton->g = color.g / 255.0f;
    _skeleton->b = color.b / 255.0f;
    _skeleton->a = getDisplayedOpacity() / 255.0f;

    // Matches no blend mode, so the first drawn slot always sets the blend function, whatever was
    // left by earlier drawing.
    int blendMode = -1;
    SlotGeometry geometry;
    size_t drawnVertices = 0;
    size_t drawnSlots = 0;
    for (int i = 0; i < _skeleton->slotsCount; ++i) {
        spSlot* slot = _skeleton->drawOrder[i];
        if (!slotGeometry(slot, &geometry) || !geometry.texture) continue;
        // The count is in floats, x and y by turns: a region's 8 floats are 4 vertices.
        drawnVertices += size_t(geometry.count / 2);
        ++drawnSlots;

        if (int(slot->data->blendMode) != blendMode) {
            // Triangles gathered so far belong to the previous blend mode and must be drawn before
            // the GL state changes. Neighbouring slots of one mode share a batch.
            _batch->flush();
            blendMode = slot->data->blendMode;
            switch (slot->data->blendMode) {
            case SP_BLEND_MODE_ADDITIVE: GL::blendFunc(_premultipliedAlpha ? GL_ONE : GL_SRC_ALPHA, GL_ONE); break;
            case SP_BLEND_MODE_MULTIPLY: GL::blendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
            case SP_BLEND_MODE_SCREEN: GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR); break;
            // Only this normal mode uses the function given to setBlendFunc; the other modes have
            // fixed factors.
            default: GL::blendFunc(_blendFunc.src, _blendFunc.dst); break;
            }
        }
        // Colours interpolated along a file's curves may overshoot any range.
        const float alpha = float(colorByte(_skeleton->a * slot->a * geometry.a * 255));
        // With premultiplied colours the channels are scaled by alpha as well. A white slot at
        // half opacity has alpha 127 (127.5 cut off) and becomes 127, 127, 127, 127; without
        // premultiplying it becomes 255, 255, 255, 127.
        const float multiplier = _premultipliedAlpha ? alpha : 255;
        const Color4B vertexColor(colorByte(_skeleton->r * slot->r * geometry.r * multiplier),
                                  colorByte(_skeleton->g * slot->g * geometry.g * multiplier),
                                  colorByte(_skeleton->b * slot->b * geometry.b * multiplier), colorByte(alpha));
        // The vertices lie in the scratch buffer, which the next slot overwrites, so the batch
        // must be done with that pointer when add returns.
        _batch->add(geometry.texture, geometry.vertices, geometry.uvs, geometry.count, geometry.triangles,
                    geometry.trianglesCount, vertexColor);
    }
    // Draws what the last blend mode gathered; the debug marks come after it and so lie on top.
    _batch->flush();
    // What the slots drew, in the scene's frame load.
    FrameLoad& load = FrameLoad::current();
    load.addVertices(FrameLoad::Kind::Skeletons, drawnVertices);
    load.addWork(FrameLoad::Kind::Skeletons, drawnSlots * ContentCosts::kDrawnQuadWork);

    if (_debugSlots || _debugBones) drawDebug(transform);
}

void SkeletonRenderer::drawDebug(const Mat4& transform) {
    // Each kind of mark is one draw call over all bones or slots: a call a
    // bone set the shader up again per bone, which for a long chain cost
    // more than the rest of the frame.
    Director* director = Director::getInstance();
    // The marks are in skeleton coordinates, so the node's transform is loaded for them. The pop
    // at the end must match this push on every path.
    director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, transform);
    std::vector<Vec2> marks;
    if (_debugSlots) {
        primitives::setDrawColor4B(0, 0, 255, 255);
        glLineWidth(1);
        float corners[8];
        for (int i = 0; i < _skeleton->slotsCount; ++i) {
            spSlot* slot = _skeleton->drawOrder[i];
            if (!slot->attachment || slot->attachment->type != SP_ATTACHMENT_REGION) continue;
            spRegionAttachment_computeWorldVertices(reinterpret_cast<spRegionAttachment*>(slot->attachment),
                                                    slot->bone, corners);
            for (int edge = 0; edge < 4; ++edge) {
                // The remainder closes the outline: edge 3 runs from corner 3 back to corner 0.
                // Each region thus adds 8 points, which is 4 lines.
                const int next = (edge + 1) % 4;
                marks.emplace_back(corners[edge * 2], corners[edge * 2 + 1]);
                marks.emplace_back(corners[next * 2], corners[next * 2 + 1]);
            }
        }
        primitives::drawLines(marks.data(), static_cast<unsigned int>(marks.size() / 2));
    }
    if (_debugBones && _skeleton->bonesCount > 0) {
        glLineWidth(2);
        primitives::setDrawColor4B(255, 0, 0, 255);
        marks.clear();
        for (int i = 0; i < _skeleton->bonesCount; ++i) {
            const spBone* bone = _skeleton->bones[i];
            marks.emplace_back(bone->worldX, bone->worldY);
            // The bone's tip is its length laid along its own x axis in world space. A bone of
            // length 10 at (3, 4) with m00 = 0 and m10 = 1 ends at (3, 14).
            marks.emplace_back(bone->data->length * bone->m00 + bone->worldX,
                               bone->data->length * bone->m10 + bone->worldY);
        }
        primitives::drawLines(marks.data(), static_cast<unsigned int>(marks.size() / 2));
        marks.clear();
        for (int i = 0; i < _skeleton->bonesCount; ++i)
            marks.emplace_back(_skeleton->bones[i]->worldX, _skeleton->bones[i]->worldY);
        primitives::setPointSize(4);
        primitives::setDrawColor4B(0, 0, 255, 255);  // the root bone
        primitives::drawPoints(marks.data(), 1);
        primitives::setDrawColor4B(0, 255, 0, 255);
        // The remaining bones, in green. With a single bone the count is 0; the bonesCount test
        // above keeps the subtraction from wrapping around.
        primitives::drawPoints(marks.data() + 1, static_cast<unsigned int>(marks.size() - 1));
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

namespace {

// A template because the region and the two mesh structs each carry these colour fields as their
// own members.
template <typename Attachment>
void takeLooks(const Attachment* attachment, SkeletonRenderer::SlotGeometry* out) {
    out->r = attachment->r;
    out->g = attachment->g;
    out->b = attachment->b;
    out->a = attachment->a;
}

}  // namespace

// Fills out with one slot's triangles, and returns false for a slot with nothing to draw. A true
// result may still carry a null texture, which the caller has to check. Vertices point into the
// scratch buffer, while uvs and mesh triangles point into the attachment, so out owns nothing.
bool SkeletonRenderer::slotGeometry(spSlot* slot, SlotGeometry* out) {
    // Static because out keeps pointing at it after the return. The two triangles, 0-1-2 and
    // 2-3-0, share the quad's diagonal.
    static const int quadTriangles[6] = {0, 1, 2, 2, 3, 0};
    if (!slot->attachment) return false;
    // Both mesh kinds: count floats of world vertices and their own triangles.
    auto mesh = [&](auto* attachment, int count, auto computeWorldVertices) {
        out->count = count;
        // The buffer must be large enough before the vertices are computed, as the compute
        // function receives only a pointer.
        out->vertices = worldVertices(count);
        computeWorldVertices(attachment, slot, out->vertices);
        out->texture = getTexture(attachment);
        out->uvs = attachment->uvs;
        out->triangles = attachment->triangles;
        out->trianglesCount = attachment->trianglesCount;
        takeLooks(attachment, out);
        return true;
    };
    switch (slot->attachment->type) {
    case SP_ATTACHMENT_REGION: {
        // The cast is valid only because the type tag has just been checked; each case must cast
        // to the struct of its own tag.
        auto* attachment = reinterpret_cast<spRegionAttachment*>(slot->attachment);
        out->count = 8;
        out->vertices = worldVertices(out->count);
        spRegionAttachment_computeWorldVertices(attachment, slot->bone, out->vertices);
        out->texture = getTexture(attachment);
        out->uvs = attachment->uvs;
        out->triangles = quadTriangles;
        out->trianglesCount = 6;
        takeLooks(attachment, out);
        return true;
    }
    case SP_ATTACHMENT_MESH: {
        auto* attachment = reinterpret_cast<spMeshAttachment*>(slot->attachment);
        return mesh(attachment, attachment->verticesCount, spMeshAttachment_computeWorldVertices);
    }
    case SP_ATTACHMENT_SKINNED_MESH: {
        auto* attachment = reinterpret_cast<spSkinnedMeshAttachment*>(slot->attachment);
        // Sized by the uvs, which have two floats per vertex just as the computed positions do.
        return mesh(attachment, attachment->uvsCount, spSkinnedMeshAttachment_computeWorldVertices);
    }
    default: return false;  // bounding boxes are not drawn
    }
}

// Follows the attachment to its atlas region, then to the region's page, whose renderer object is
// the texture. An attachment without a region yields null, and drawing skips that slot.
Texture2D* SkeletonRenderer::getTexture(spRegionAttachment* attachment) const {
    auto* region = static_cast<spAtlasRegion*>(attachment->rendererObject);
    return region ? static_cast<Texture2D*>(region->page->rendererObject) : nullptr;
}

Texture2D* SkeletonRenderer::getTexture(spMeshAttachment* attachment) const {
    auto* region = static_cast<spAtlasRegion*>(attachment->rendererObject);
    return region ? static_cast<Texture2D*>(region->page->rendererObject) : nullptr;
}

Texture2D* SkeletonRenderer::getTexture(spSkinnedMeshAttachment* attachment) const {
    auto* region = static_cast<spAtlasRegion*>(attachment->rendererObject);
    return region ? static_cast<Texture2D*>(region->page->rendererObject) : nullptr;
}

// Measures the current pose by running over the vertices of every drawable slot, then applies the
// node's scale and position. Slots without a texture count here too, although drawing leaves them
// out.
Rect SkeletonRenderer::getBoundingBox() const {
    // Inverted limits, so the first vertex replaces all four. The lower start is -FLT_MAX, since
    // FLT_MIN is a tiny positive number.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    const float scaleX = getScaleX();
    const float scaleY = getScaleY();
    bool any = false;
    // Computing geometry writes to the scratch buffer, which is not allowed through a const this.
    // Vertex pointers obtained earlier are overwritten by this call.
    auto* self = const_cast<SkeletonRenderer*>(this);
    SlotGeometry geometry;
    for (int i = 0; _skeleton && i < _skeleton->slotsCount; ++i) {
        if (!self->slotGeometry(_skeleton->slots[i], &geometry)) continue;
        const int count = geometry.count;
        const float* world = geometry.vertices;
        for (int v = 0; v + 1 < count; v += 2) {
            // Scaling comes before the comparison, so a mirrored node still gets a positive width:
            // x from 10 to 30 at scale -1 spans -30 to -10, a width of 20.
            const float x = world[v] * scaleX;
            const float y = world[v + 1] * scaleY;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            any = true;
        }
    }
    const Vec2& position = getPosition();
    // Nothing to measure: an empty rectangle where the node stands.
    if (!any) return Rect(position.x, position.y, 0, 0);
    return Rect(position.x + minX, position.y + minY, maxX - minX, maxY - minY);
}

// Affects the vertex colours and the source factor of additive slots. The normal blend function is
// not changed along with it, so a caller switching this has to set a matching one.
void SkeletonRenderer::setOpacityModifyRGB(bool value) { _premultipliedAlpha = value; }
bool SkeletonRenderer::isOpacityModifyRGB() const { return _premultipliedAlpha; }
void SkeletonRenderer::setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
const BlendFunc& SkeletonRenderer::getBlendFunc() const { return _blendFunc; }

// Needed after bones are changed by hand: drawing and measuring read the world values of the
// bones, which this recomputes from the local ones.
void SkeletonRenderer::updateWorldTransform() {
    if (_skeleton) spSkeleton_updateWorldTransform(_skeleton);
}

// Resets the local pose of bones and slots; the bones' world values follow at the next
// updateWorldTransform.
void SkeletonRenderer::setToSetupPose() {
    if (_skeleton) spSkeleton_setToSetupPose(_skeleton);
}

void SkeletonRenderer::setBonesToSetupPose() {
    if (_skeleton) spSkeleton_setBonesToSetupPose(_skeleton);
}

void SkeletonRenderer::setSlotsToSetupPose() {
    if (_skeleton) spSkeleton_setSlotsToSetupPose(_skeleton);
}

// The bone belongs to the skeleton, so the pointer is good only as long as this node keeps its
// model.
spBone* SkeletonRenderer::findBone(const std::string& boneName) const {
    return _skeleton ? spSkeleton_findBone(_skeleton, boneName.c_str()) : nullptr;
}

spSlot* SkeletonRenderer::findSlot(const std::string& slotName) const {
    return _skeleton ? spSkeleton_findSlot(_skeleton, slotName.c_str()) : nullptr;
}

// An empty name is passed on as null, so script code that has only strings can still reach the
// null case.
bool SkeletonRenderer::setSkin(const std::string& skinName) {
    return setSkin(skinName.empty() ? nullptr : skinName.c_str());
}

// False both when no skeleton is loaded and when the runtime reports 0.
bool SkeletonRenderer::setSkin(const char* skinName) {
    return _skeleton && spSkeleton_setSkinByName(_skeleton, skinName) != 0;
}

spAttachment* SkeletonRenderer::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    return _skeleton ? spSkeleton_getAttachmentForSlotName(_skeleton, slotName.c_str(), attachmentName.c_str())
                     : nullptr;
}

// As with skins, an empty attachment name becomes null, while the slot name is passed as it is.
bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return setAttachment(slotName, attachmentName.empty() ? nullptr : attachmentName.c_str());
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const char* attachmentName) {
    return _skeleton && spSkeleton_setAttachment(_skeleton, slotName.c_str(), attachmentName) != 0;
}

}  // namespace skeletal
}  // namespace mosaic
