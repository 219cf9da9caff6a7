/*
 * Turns a component description into a scene node and holds a reference to it. Reading picks a
 * builder by resource type, then by class name and file extension; the resulting node is stored,
 * not yet shown. It joins the owner's children when the component is next added or enters.
 * Armatures take an extra step, since their name has to be dug out of the armature file before one
 * can be created.
 */
#include "engine/editor-support/studio/ComRender.h"

#include <new>

#include <rapidjson/document.h>

#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/ComponentDescription.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace studio {

const std::string ComRender::COMPONENT_NAME = "CCComRender";

static ObjectFactory::TypeEntry comRenderTypeEntry("ComRender", &ComRender::createInstance);

ComRender* ComRender::create() {
    return initAutoreleased(new (std::nothrow) ComRender(), [](ComRender& c) { return c.init(); });
}

ComRender* ComRender::create(Node* node, const char* comName) {
    return initAutoreleased(new (std::nothrow) ComRender(node, comName), [](ComRender& c) { return c.init(); });
}

Ref* ComRender::createInstance() { return create(); }

ComRender::ComRender() { _name = COMPONENT_NAME; }

ComRender::ComRender(Node* node, const char* comName) {
    // The name first: its copy may run out of memory, and a constructor that
    // throws runs no destructor to release a node it had retained.
    _name = comName ? comName : "";
    // This reference is the component's own, apart from the one a parent holds, and the destructor
    // gives it back.
    if (node) node->retain();
    _render = node;
}

ComRender::~ComRender() { safeRelease(_render); }

// Attaches nothing by itself: a node set here becomes the owner's child at the next onAdd or
// onEnter.
void ComRender::setNode(Node* node) { setRetained(_render, node); }

// Both onAdd and onEnter come here, so the parent test keeps the second call from adding the node
// twice. A node that already sits under some other parent is left there.
void ComRender::attachToOwner() {
    if (_owner && _render && _render->getParent() == nullptr) _owner->addChild(_render);
}

void ComRender::onEnter() { attachToOwner(); }

void ComRender::onAdd() { attachToOwner(); }

namespace {

// Matches anywhere in the text and is case-sensitive: "hero.png" contains ".png", "hero.PNG" does
// not.
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The armature name of an armature file: "name" of the first element of its
// "armature_data" list. Empty when the file has none.
bool armatureNameFromJson(const std::string& filePath, std::string& name) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(filePath);
    rapidjson::Document document;
    document.Parse<0>(text.c_str());
    if (document.HasParseError()) {
        log("read json file[%s] error!\n", filePath.c_str());
        return false;
    }
    DictionaryHelper* helper = DictionaryHelper::getInstance();
    const rapidjson::Value& first = helper->getDictionaryFromArray(document, "armature_data", 0);
    const char* found = helper->getStringValue(first, "name", nullptr);
    // On failure name is left untouched and the caller creates no armature.
    if (found == nullptr) return false;
    name = found;
    return true;
}

// Finds the same entry as the JSON variant by walking the tree: root, its child named
// "armature_data", that list's first child, then the entry named "name".
bool armatureNameFromBinary(const std::string& filePath, std::string& name) {
    Data data = FileUtils::getInstance()->getDataFromFile(filePath);
    if (data.isNull()) return false;
    StudioBinaryLoader loader;
    if (!loader.readBinaryBuffer(data.getBytes(), static_cast<size_t>(data.getSize()))) return false;
    StudioBinaryNode* root = loader.getRootNode();
    if (root == nullptr || root->getType(&loader) != 3) return false;
    StudioBinaryNode* armatures = nullptr;
    // The loop condition ends the search at the first match. Children that are null or have no
    // name are passed over.
    for (int i = 0; i < root->getChildCount() && armatures == nullptr; ++i) {
        StudioBinaryNode* child = root->getChild(&loader, i);
        const char* key = child ? child->getName(&loader) : nullptr;
        if (key && std::string(key) == "armature_data") armatures = child;
    }
    StudioBinaryNode* first = armatures ? armatures->getChild(&loader, 0) : nullptr;
    // A missing or empty list leaves first null, which skips the loop and ends in false.
    for (int i = 0; first && i < first->getChildCount(); ++i) {
        StudioBinaryNode* entry = first->getChild(&loader, i);
        const char* key = entry ? entry->getName(&loader) : nullptr;
        if (key == nullptr || std::string(key) != "name") continue;
        const char* value = entry->getValue(&loader);
        if (value == nullptr || *value == '\0') return false;
        name = value;
        return true;
    }
    return false;
}

// The description gives a file but no armature name, so the name is read from the file itself, by
// a reader chosen from the extension. Any other extension yields null.
Node* createArmature(const ComponentDescription& description, const std::string& filePath) {
    const std::string extension = FileUtils::getInstance()->getFileExtension(filePath);
    std::string name;
    if (extension == ".json" || extension == ".exportjson") {
        if (!armatureNameFromJson(filePath, name)) return nullptr;
    } else if (extension == ".csb") {
        if (!armatureNameFromBinary(filePath, name)) return nullptr;
    } else {
        return nullptr;
    }
    // The file is registered before the armature is created, because creation is given just a name
    // and needs the data behind it.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(filePath);
    Armature* armature = Armature::create(name);
    // An animation starts right away only if the description selected one.
    if (armature && description.hasSelectedActionName && armature->getAnimation())
        armature->getAnimation()->play(description.selectedActionName, -1, -1);
    return armature;
}

// Each class accepts its own kinds of file; an unknown class or an unsuitable file gives null,
// which readFromData reports as failure.
Node* createFromFile(const ComponentDescription& description, const std::string& filePath) {
    const std::string& className = description.className;
    if (className == "CCSprite") {
        if (contains(filePath, ".png") || contains(filePath, ".pvr.ccz")) return Sprite::create(filePath);
        return nullptr;
    }
    if (className == "CCTMXTiledMap") return contains(filePath, ".tmx") ? TMXTiledMap::create(filePath) : nullptr;
    if (className == "CCParticleSystemQuad") {
        if (!contains(filePath, ".plist")) return nullptr;
        ParticleSystemQuad* particles = ParticleSystemQuad::create(filePath);
        // Puts the system at its parent's origin, whatever position loading the file gave it.
        if (particles) particles->setPosition(Vec2(0, 0));
        return particles;
    }
    if (className == "CCArmature") return createArmature(description, filePath);
    if (className == "GUIComponent") {
        const std::string extension = FileUtils::getInstance()->getFileExtension(filePath);
        if (extension == ".json" || extension == ".exportjson")
            return GUIReader::getInstance()->widgetFromJsonFile(filePath.c_str());
        if (extension == ".csb") return GUIReader::getInstance()->widgetFromBinaryFile(filePath.c_str());
    }
    return nullptr;
}

// The frame is named by the description's own path: a frame name is no
// file and resolving it as one would lose it.
Node* createFromSheet(const ComponentDescription& description, const std::string& plistPath) {
    if (description.className != "CCSprite") return nullptr;
    const size_t at = plistPath.find(".plist");
    if (at == std::string::npos) return nullptr;
    // The image must lie beside the sheet under the same base name: for "ui/hero.plist" the match
    // is at 7, giving "ui/hero.png".
    const std::string imagePath = plistPath.substr(0, at) + ".png";
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    return Sprite::createWithSpriteFrameName(description.path);
}

}  // namespace

bool ComRender::readFromData(void* data) {
    ComponentDescription description;
    if (!description.read(static_cast<ComponentReadRecord*>(data))) return false;
    if (!description.hasPath && !description.hasPlist) return false;
    // Set before any node is made, so the name changes even when the read fails further down.
    setName(description.name.empty() ? description.className : description.name);

    FileUtils* files = FileUtils::getInstance();
    // For a sheet sprite the path holds a frame name, so this resolved form goes unused and
    // createFromSheet reads the raw one.
    const std::string filePath = description.hasPath ? files->fullPathForLoading(description.path) : "";
    const std::string plistPath = description.hasPlist ? files->fullPathForLoading(description.plist) : "";
    Node* node = nullptr;
    // Type 0 builds from the path and type 1 from the plist. Any other value, including the -1 of
    // an absent type, leaves node null.
    if (description.resourceType == 0) node = createFromFile(description, filePath);
    else if (description.resourceType == 1) node = createFromSheet(description, plistPath);
    // Returning here keeps a node set earlier in place.
    if (node == nullptr) return false;
    setNode(node);
    return true;
}

}  // namespace studio
}  // namespace mosaic
