/*
 * Maps class names to node loaders and owns one reference to each loader it holds. Registration
 * retains a loader, lookup lends it out, and purge or the destructor gives the reference back.
 * Libraries come either as one shared instance or as autoreleased objects, empty or filled with
 * the default set. The first registration of a name wins, so the order of registration decides
 * which loader serves it.
 */
#include "engine/editor-support/builder/NodeLoaderLibrary.h"

#include <new>

#include "engine/editor-support/builder/CCBFileLoader.h"
#include "engine/editor-support/builder/ControlButtonLoader.h"
#include "engine/editor-support/builder/LabelBMFontLoader.h"
#include "engine/editor-support/builder/LabelTTFLoader.h"
#include "engine/editor-support/builder/LayerColorLoader.h"
#include "engine/editor-support/builder/LayerGradientLoader.h"
#include "engine/editor-support/builder/LayerLoader.h"
#include "engine/editor-support/builder/MenuItemImageLoader.h"
#include "engine/editor-support/builder/MenuLoader.h"
#include "engine/editor-support/builder/NodeLoader.h"
#include "engine/editor-support/builder/ParticleSystemQuadLoader.h"
#include "engine/editor-support/builder/Scale9SpriteLoader.h"
#include "engine/editor-support/builder/ScrollViewLoader.h"
#include "engine/editor-support/builder/SpriteLoader.h"

namespace mosaic {
namespace builder {

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    // The initialiser of a local static runs once, even when threads race to it, so callers see
    // the library only after its defaults are in place. Its creation reference is never released.
    // If the allocation fails, the null is kept and later calls return it too.
    static NodeLoaderLibrary* shared = [] {
        auto* made = new (std::nothrow) NodeLoaderLibrary();
        if (made) made->registerDefaultNodeLoaders();
        return made;
    }();
    return shared;
}

NodeLoaderLibrary* NodeLoaderLibrary::library() {
    auto* made = new (std::nothrow) NodeLoaderLibrary();
    // The caller gets no reference of its own and must retain the library to keep it beyond the
    // current autorelease pool.
    if (made) made->autorelease();
    return made;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    NodeLoaderLibrary* made = library();
    if (made) made->registerDefaultNodeLoaders();
    return made;
}

NodeLoaderLibrary::~NodeLoaderLibrary() { purge(true); }

// To replace a default, register the replacement on an empty library before calling this, as names
// already present are skipped.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    auto* node = new (std::nothrow) NodeLoader();
    if (node) {
        registerNodeLoader("CCNode", node);
        // The map took its own reference, so this drops the one from new. If "CCNode" was already
        // present, nothing was retained and this release destroys the unused loader.
        node->release();
    }
    registerNodeLoader("CCLayer", LayerLoader::loader());
    registerNodeLoader("CCLayerColor", LayerColorLoader::loader());
    registerNodeLoader("CCLayerGradient", LayerGradientLoader::loader());
    registerNodeLoader("CCSprite", SpriteLoader::loader());
    registerNodeLoader("CCLabelBMFont", LabelBMFontLoader::loader());
    registerNodeLoader("CCLabelTTF", LabelTTFLoader::loader());
    registerNodeLoader("CCScale9Sprite", Scale9SpriteLoader::loader());
    registerNodeLoader("CCScrollView", ScrollViewLoader::loader());
    registerNodeLoader("CCBFile", CCBFileLoader::loader());
    registerNodeLoader("CCMenu", MenuLoader::loader());
    registerNodeLoader("CCMenuItemImage", MenuItemImageLoader::loader());
    registerNodeLoader("CCControlButton", ControlButtonLoader::loader());
    registerNodeLoader("CCParticleSystemQuad", ParticleSystemQuadLoader::loader());
}

void NodeLoaderLibrary::registerNodeLoader(const char* className, NodeLoader* nodeLoader) {
    if (!className || !nodeLoader) return;
    // Must come before retain: a refused duplicate would otherwise keep a reference that no map
    // entry could ever release.
    if (_nodeLoaders.count(className)) return;
    nodeLoader->retain();
    _nodeLoaders.emplace(className, nodeLoader);
}

// The pointer is borrowed. A caller that keeps it past a purge has to retain it.
NodeLoader* NodeLoaderLibrary::getNodeLoader(const char* className) const {
    if (!className) return nullptr;
    auto it = _nodeLoaders.find(className);
    return it == _nodeLoaders.end() ? nullptr : it->second;
}

// With false, the entries are forgotten but their references stay held, so someone else must
// account for them. The destructor passes true to balance the retain made at registration.
void NodeLoaderLibrary::purge(bool releaseNodeLoaders) {
    if (releaseNodeLoaders)
        for (auto& entry : _nodeLoaders) entry.second->release();
    _nodeLoaders.clear();
}

}  // namespace builder
}  // namespace mosaic
