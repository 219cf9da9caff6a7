/*
 * Turns the bytes of a binary .ccbi document into a node tree with its animation managers. A read
 * runs through header, string table, sequences and then the node records, depth first, and moves
 * one shared cursor, so the order of the read calls is the file format itself. The first error
 * sets a lasting failure flag that ends the loops and makes the whole read return null. Embedded
 * documents get child readers with their own cursor and manager, and these add to one shared map
 * of managers. After a successful read the outermost reader attaches that map's managers to their
 * root nodes.
 */
#include "engine/editor-support/builder/CCBReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/editor-support/builder/CCBFile.h"
#include "engine/editor-support/builder/CCBKeyframe.h"
#include "engine/editor-support/builder/CCBMemberVariableAssigner.h"
#include "engine/editor-support/builder/CCBSequence.h"
#include "engine/editor-support/builder/CCBSequenceProperty.h"
#include "engine/editor-support/builder/NodeLoader.h"
#include "engine/editor-support/builder/NodeLoaderLibrary.h"
#include "engine/editor-support/builder/NodeLoaderListener.h"
#include "engine/editor-support/builder/PropertyType.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {
namespace builder {

namespace {

constexpr uint32_t kMagic = 0x63636269;  // "ibcc" read as a little-endian integer
// readHeader accepts exactly this version, neither older nor newer ones.
constexpr int kVersion = 5;

// One value for the whole process, not one per reader. An action built earlier keeps the scale it
// was built with.
float resolutionScale = 1.0f;

}  // namespace

float CCBReader::getResolutionScale() { return resolutionScale; }

void CCBReader::setResolutionScale(float scale) { resolutionScale = scale; }

// Construction.

CCBReader::CCBReader(NodeLoaderLibrary* nodeLoaderLibrary, CCBMemberVariableAssigner* memberVariableAssigner,
                     CCBSelectorResolver* selectorResolver, NodeLoaderListener* nodeLoaderListener)
    : _nodeLoaderListener(nodeLoaderListener),
      _memberVariableAssigner(memberVariableAssigner),
      _selectorResolver(selectorResolver) {
    // The library is retained and released again in the destructor. The assigner, resolver and
    // listener are stored without a retain, so whoever passes them in must keep them alive while
    // the reader uses them.
    setRetained(_nodeLoaderLibrary, nodeLoaderLibrary);
    init();
}

// Makes the reader of an embedded document. Document paths and node depth are carried over so that
// the nesting limits and the check for self-embedding cover the whole chain, not each document
// alone. Cursor, data and owner are not taken over; readEmbeddedDocument sets them. The set of
// loaded sheets is a copy, so sheets the child loads are not noted in the parent.
CCBReader::CCBReader(CCBReader* parent) {
    if (parent) {
        _loadedSpriteSheets = parent->_loadedSpriteSheets;
        setRetained(_nodeLoaderLibrary, parent->_nodeLoaderLibrary);
        _memberVariableAssigner = parent->_memberVariableAssigner;
        _selectorResolver = parent->_selectorResolver;
        _nodeLoaderListener = parent->_nodeLoaderListener;
        _ccbRootPath = parent->_ccbRootPath;
        _documentPaths = parent->_documentPaths;
        _nodeDepth = parent->_nodeDepth;
    }
    init();
}

CCBReader::CCBReader() { init(); }

CCBReader::~CCBReader() {
    safeRelease(_owner);
    safeRelease(_nodeLoaderLibrary);
    safeRelease(_animationManager);
}

// Gives the reader a manager sized to the window. setAnimationManager retains it, so releasing the
// reference from new leaves the reader's own.
void CCBReader::init() {
    auto* manager = new (std::nothrow) CCBAnimationManager();
    if (!manager) return;
    manager->setRootContainerSize(Director::getInstance()->getWinSize());
    setAnimationManager(manager);
    manager->release();
}

void CCBReader::setAnimationManager(CCBAnimationManager* animationManager) {
    setRetained(_animationManager, animationManager);
}

// Marks the read as failed for good; only resetForRead clears the flag. Just the first reason is
// logged, since later ones tend to follow from it. A null reason sets the flag silently, for
// callers that have already logged.
void CCBReader::fail(const char* reason) {
    if (!_failed && reason) log("%s", reason);
    _failed = true;
}

// A reader may be used for several documents one after the other: nothing of
// an earlier read (its strings, its lists, its filled manager) may leak into
// the next one.
void CCBReader::resetForRead() {
    _failed = false;
    _jsControlled = false;
    _currentByte = 0;
    _currentBit = 0;
    _stringCache.clear();
    _animatedProps.reset();
    _ownerOutletNames.clear();
    _ownerOutletNodes.clear();
    _ownerCallbackNames.clear();
    _ownerCallbackNodes.clear();
    _ownerCallbackControlEvents.clear();
    _nodesWithAnimationManagers.clear();
    _animationManagersForNodes.clear();
    _animationManagers.reset();
    // A manager with a root node was filled by an earlier read and may still animate that
    // document's nodes, so it is replaced and not emptied. One without a root node is kept.
    if (!_animationManager || _animationManager->getRootNode()) {
        auto* fresh = new (std::nothrow) CCBAnimationManager();
        if (fresh) {
            fresh->setRootContainerSize(Director::getInstance()->getWinSize());
            setAnimationManager(fresh);
            fresh->release();
        }
    }
}

// Reading documents.

Node* CCBReader::readNodeGraphFromFile(const char* fileName, Ref* owner) {
    return readNodeGraphFromFile(fileName, owner, Director::getInstance()->getWinSize());
}

// "menu" and "menu.ccbi" load the same document. A null or empty name or an unreadable file
// returns null before the reader's state is touched, so the results of an earlier read stay in
// place.
Node* CCBReader::readNodeGraphFromFile(const char* fileName, Ref* owner, const Size& parentSize) {
    if (!fileName || !*fileName) return nullptr;
    std::string name(fileName);
    if (!endsWith(name, ".ccbi")) name += ".ccbi";
    const std::string path = FileUtils::getInstance()->fullPathForLoading(name);
    Data bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.isNull()) return nullptr;
    // Hands the path to readNodeGraphFromData, which makes it the first entry of the document
    // chain and clears it again, so a later read from plain data does not inherit it.
    _pendingPath = path;
    return readNodeGraphFromData(std::make_shared<Data>(std::move(bytes)), owner, parentSize);
}

// Runs a complete read as the outermost document. The path chain and depth are started afresh here
// and not in resetForRead. On failure the caller gets null and the reader is left with an empty
// manager.
Node* CCBReader::readNodeGraphFromData(std::shared_ptr<Data> data, Ref* owner, const Size& parentSize) {
    _documentPaths.clear();
    if (!_pendingPath.empty()) _documentPaths.push_back(_pendingPath);
    _pendingPath.clear();
    _nodeDepth = 0;
    resetForRead();
    if (!_animationManager) return nullptr;

    // The reader keeps the shared buffer, because _bytes only points into it. A missing buffer or
    // a negative size counts as 0 bytes, which readHeader turns down.
    _data = std::move(data);
    _bytes = _data ? _data->getBytes() : nullptr;
    _size = _data && _bytes ? static_cast<std::size_t>(std::max<ssize_t>(_data->getSize(), 0)) : 0;
    setRetained(_owner, owner);
    // Needed before the records are read: an embedded document without a parent node takes its
    // container size from here.
    _animationManager->setRootContainerSize(parentSize);
    _animationManager->_owner = owner;

    // Collects each document root with its manager, including those of embedded documents, whose
    // readers receive this same map.
    auto managers = std::make_shared<AnimationManagerMap>();
    _reading = true;
    Node* root = readFileWithCleanUp(true, managers);
    _reading = false;
    if (!root || _failed) {
        // Nothing of a failed read is handed out; the manager, which points
        // at nodes that are about to go, is replaced.
        _animationManagers.reset();
        auto* fresh = new (std::nothrow) CCBAnimationManager();
        if (fresh) {
            fresh->setRootContainerSize(parentSize);
            setAnimationManager(fresh);
            fresh->release();
        }
        return nullptr;
    }

    // -1 stands for no automatic sequence. Starting waits until the tree is complete, because
    // tracks may belong to nodes anywhere in it. The tween of 0 applies the start without a
    // transition.
    if (_animationManager->getAutoPlaySequenceId() != -1)
        _animationManager->runAnimationsForSequenceIdTweenDuration(_animationManager->getAutoPlaySequenceId(), 0.0f);

    // Must follow the clean-up in readFileWithCleanUp, which clears the user object of every node
    // in the tree and would wipe these managers too.
    for (auto& entry : *managers) {
        entry.first->setUserObject(entry.second);
        // Script documents also get nodes and managers as two parallel lists, where entry i of one
        // belongs to entry i of the other.
        if (_jsControlled) {
            _nodesWithAnimationManagers.pushBack(entry.first);
            _animationManagersForNodes.pushBack(entry.second);
        }
    }
    return root;
}

Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, Ref* owner) {
    return createSceneWithNodeGraphFromFile(fileName, owner, Director::getInstance()->getWinSize());
}

// An unreadable document gives null and not an empty scene.
Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, Ref* owner, const Size& parentSize) {
    Node* node = readNodeGraphFromFile(fileName, owner, parentSize);
    if (!node) return nullptr;
    Scene* scene = Scene::create();
    if (scene) scene->addChild(node);
    return scene;
}

// Reads the stages in file order, each starting where the one before left the cursor. Only the
// outermost read passes cleanUp as true: its pass over the finished tree reaches the embedded
// roots as well.
Node* CCBReader::readFileWithCleanUp(bool cleanUp, std::shared_ptr<AnimationManagerMap> managers) {
    if (!readHeader()) return nullptr;
    if (!readStringCache() || !readSequences()) return nullptr;
    // Must come before readNodeGraph, since readEmbeddedDocument passes this map on to its child
    // reader.
    setAnimationManagers(managers);

    Node* root = readNodeGraph(nullptr);
    if (!root || _failed) return nullptr;
    managers->insert(root, _animationManager);
    if (cleanUp) cleanUpNodeGraph(root);
    return root;
}

// Clears the user object of the node and all its descendants, so that afterwards only document
// roots receive one.
void CCBReader::cleanUpNodeGraph(Node* node) {
    node->setUserObject(nullptr);
    for (Node* child : node->getChildren()) cleanUpNodeGraph(child);
}

// Checks the four magic bytes, the version and then the script flag. The size is tested first
// because the magic bytes are indexed directly, without the cursor.
bool CCBReader::readHeader() {
    if (!_bytes || _size < 4) return false;
    uint32_t magic = 0;
    // Goes from the last byte to the first, which gives the same number whatever the byte order of
    // the machine.
    for (int i = 3; i >= 0; --i) magic = (magic << 8) | _bytes[i];
    if (magic != kMagic) return false;
    _currentByte = 4;
    const int version = readInt(false);
    if (_failed) return false;
    if (version != kVersion) {
        log("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version, kVersion);
        return false;
    }
    // This flag changes the format of what follows: with it, each node record holds a controller
    // name, so it has to be known before the records are read.
    _jsControlled = readBool();
    _animationManager->_jsControlled = _jsControlled;
    return !_failed;
}

// Fills the table that readCachedString indexes, so the order of entries matters and duplicates
// must stay. Nothing is reserved from the count; a count that is too large ends at the first read
// past the data.
bool CCBReader::readStringCache() {
    const int count = readCount();
    for (int i = 0; i < count && !_failed; ++i) _stringCache.push_back(readUTF8());
    return !_failed;
}

// Each record holds duration, name, id, chained id, callback keyframes and sound keyframes, in
// that order. The sequence joins the manager only when both channels were read. The automatic
// sequence's id follows the last record.
bool CCBReader::readSequences() {
    const int count = readCount();
    for (int i = 0; i < count && !_failed; ++i) {
        auto* sequence = new CCBSequence();
        sequence->autorelease();
        sequence->setDuration(readFloat());
        sequence->setName(readCachedString().c_str());
        sequence->setSequenceId(readInt(false));
        // Signed, unlike the sequence's own id, so the document can store a negative number here.
        sequence->setChainedSequenceId(readInt(true));
        if (!readCallbackKeyframesForSeq(sequence) || !readSoundKeyframesForSeq(sequence)) break;
        _animationManager->getSequences().pushBack(sequence);
    }
    _animationManager->setAutoPlaySequenceId(readInt(true));
    return !_failed;
}

// Reads the count and makes an empty channel. Null means either a failure or a count of 0, which
// is a normal channel without keyframes; callers tell the two apart by returning !_failed.
CCBSequenceProperty* CCBReader::beginChannel(CCBSequence* sequence, const char* kind, int& count) {
    count = 0;
    if (!sequence || !_bytes) {
        log("CCBReader: %s keyframes need a document and a sequence", kind);
        fail(nullptr);
        return nullptr;
    }
    count = readCount();
    if (_failed || count == 0) return nullptr;
    auto* channel = new CCBSequenceProperty();
    channel->autorelease();
    return channel;
}

// Each keyframe holds a time, a name and a target type; the value keeps the last two as a list in
// that order. The channel is set on the sequence only after the last keyframe was read, so a
// failed read leaves no partial channel behind.
bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* sequence) {
    int count = 0;
    CCBSequenceProperty* channel = beginChannel(sequence, "callback", count);
    if (!channel) return !_failed;
    for (int i = 0; i < count && !_failed; ++i) {
        const float time = readFloat();
        const std::string name = readCachedString();
        const int targetType = readInt(false);
        // Checked before the keyframe is made, so values from a read that ran out of data never
        // reach the channel.
        if (_failed) break;
        auto* keyframe = new CCBKeyframe();
        keyframe->autorelease();
        keyframe->setTime(time);
        keyframe->setValue(Value(ValueVector{Value(name), Value(targetType)}));
        // Script documents also list each callback as text: target type 1 and the name "onHit"
        // give "1:onHit".
        if (_jsControlled && _animationManager)
            _animationManager->getKeyframeCallbacks().push_back(Value(std::to_string(targetType) + ":" + name));
        channel->getKeyframes().pushBack(keyframe);
    }
    if (_failed) return false;
    sequence->setCallbackChannel(channel);
    return true;
}

// Works like the callback reader, with a value list of file, pitch, pan and gain. The read order
// of the three numbers must match that list.
bool CCBReader::readSoundKeyframesForSeq(CCBSequence* sequence) {
    int count = 0;
    CCBSequenceProperty* channel = beginChannel(sequence, "sound", count);
    if (!channel) return !_failed;
    for (int i = 0; i < count && !_failed; ++i) {
        const float time = readFloat();
        const std::string file = readCachedString();
        const float pitch = readFloat();
        const float pan = readFloat();
        const float gain = readFloat();
        if (_failed) break;
        auto* keyframe = new CCBKeyframe();
        keyframe->setTime(time);
        keyframe->setValue(Value(ValueVector{Value(file), Value(pitch), Value(pan), Value(gain)}));
        channel->getKeyframes().pushBack(keyframe);
        // The keyframe list holds its own reference by now, so the one from new is given up.
        keyframe->release();
    }
    if (_failed) return false;
    sequence->setSoundChannel(channel);
    return true;
}

// Without a sheet the image file itself becomes one frame that covers the whole texture: 64 by 32
// gives the rectangle 0, 0, 64, 32. With a sheet the frame is looked up by name in the shared
// frame cache. An empty file name means no frame and gives null.
Ref* CCBReader::loadSpriteFrame(const std::string& spriteSheet, const std::string& spriteFile) {
    if (spriteFile.empty()) return nullptr;
    if (spriteSheet.empty()) {
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(_ccbRootPath + spriteFile);
        if (!texture) return nullptr;
        const Size size = texture->getContentSize();
        return SpriteFrame::createWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height));
    }
    const std::string sheetPath = _ccbRootPath + spriteSheet;
    // The sheet is handed to the cache once per reader. Paths inherited from the parent reader
    // count as loaded too.
    if (!_loadedSpriteSheets.count(sheetPath)) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPath);
        _loadedSpriteSheets.insert(sheetPath);
    }
    return SpriteFrameCache::getInstance()->spriteFrameForUse(spriteFile);
}

// Reads time, easing type, an option for some easings, and then a value whose size depends on the
// track's property type. Reading one field too many or too few would shift every later read.
CCBKeyframe* CCBReader::readKeyframe(int type) {
    auto* keyframe = new CCBKeyframe();
    keyframe->autorelease();
    keyframe->setTime(readFloat());
    const int easingType = readInt(false);
    keyframe->setEasingType(easingType);
    // Only types 2 to 7 store an option. For type 1, say, the next bytes already belong to the
    // value, and the option is set to 0 without a read.
    keyframe->setEasingOpt(easingType >= 2 && easingType <= 7 ? readFloat() : 0.0f);

    Value value;
    switch (static_cast<PropertyType>(type)) {
    case PropertyType::POSITION:
    case PropertyType::SCALE:
    case PropertyType::FLOAT_PAIR: {
        const float x = readFloat();
        const float y = readFloat();
        value = ValueVector{Value(x), Value(y)};
        break;
    }
    case PropertyType::DEGREES: value = readFloat(); break;
    case PropertyType::BOOLEAN: value = readBool(); break;
    case PropertyType::BYTE: value = readByte(); break;
    case PropertyType::COLOR3: {
        const unsigned char r = readByte();
        const unsigned char g = readByte();
        const unsigned char b = readByte();
        value = ValueMap{{"r", Value(r)}, {"g", Value(g)}, {"b", Value(b)}};
        break;
    }
    case PropertyType::SPRITE_FRAME: {
        const std::string sheet = readCachedString();
        const std::string file = readCachedString();
        // After a failed read the names are empty or incomplete, so nothing is looked up.
        if (!_failed) keyframe->setObject(loadSpriteFrame(sheet, file));
        break;
    }
    default: break;
    }
    // Still null for a sprite frame, whose content is the keyframe's object, and for types without
    // a case above.
    if (!value.isNull()) keyframe->setValue(value);
    return keyframe;
}

// One node record and its children.
Node* CCBReader::readNodeGraph(Node* parent) {
    // Each level of children is one more recursive call, so the limit bounds the use of the call
    // stack. The depth is inherited by embedded readers and counts across documents.
    if (_nodeDepth >= kMaxNodeDepth) {
        fail(StringUtils::format("CCBReader: node records nest deeper than %d", kMaxNodeDepth).c_str());
        return nullptr;
    }
    const std::string className = readCachedString();
    // The controller name is stored only in script documents, and the member name only when the
    // assignment type is not 0. Both conditions mirror the file format.
    const std::string controllerName = _jsControlled ? readCachedString() : std::string();
    const int memberVarAssignmentType = readInt(false);
    const std::string memberVarAssignmentName = memberVarAssignmentType != 0 ? readCachedString() : std::string();
    if (_failed) return nullptr;

    NodeLoader* loader = _nodeLoaderLibrary ? _nodeLoaderLibrary->getNodeLoader(className.c_str()) : nullptr;
    if (!loader) {
        log("no corresponding node loader for %s", className.c_str());
        // The rest of the record cannot be skipped: the document is lost.
        fail(nullptr);
        return nullptr;
    }

    Node* node = loader->loadNode(parent, this);
    if (!node) {
        fail(StringUtils::format("CCBReader: the loader of %s made no node", className.c_str()).c_str());
        return nullptr;
    }
    // The first node made is the document's root. This is set before the properties are parsed and
    // members assigned, because assignment type 1 targets the root. An embedded document has its
    // own manager and so its own root.
    if (!_animationManager->getRootNode()) _animationManager->setRootNode(node);
    if (_jsControlled && node == _animationManager->getRootNode())
        _animationManager->setDocumentControllerName(controllerName);

    // Keyframe tracks.
    _animatedProps = std::make_unique<std::set<std::string>>();
    // Tracks are grouped by sequence id and then by property name. They are stored in the manager
    // before parseProperties runs, and a node without tracks gets no entry.
    CCBAnimationManager::SequenceTracks sequences;
    const int sequenceCount = readCount();
    for (int i = 0; i < sequenceCount && !_failed; ++i) {
        const int sequenceId = readInt(false);
        const int propertyCount = readCount();
        Map<std::string, CCBSequenceProperty*> tracks;
        for (int j = 0; j < propertyCount && !_failed; ++j) {
            auto* track = new CCBSequenceProperty();
            track->autorelease();
            track->setName(readCachedString().c_str());
            track->setType(readInt(false));
            // Gathers the names over all sequences of this node, so a property animated in only
            // one of them is included.
            _animatedProps->insert(track->getName());
            const int keyframeCount = readCount();
            for (int k = 0; k < keyframeCount && !_failed; ++k)
                track->getKeyframes().pushBack(readKeyframe(track->getType()));
            tracks.insert(track->getName(), track);
        }
        sequences[sequenceId] = tracks;
    }
    if (_failed) {
        _animatedProps.reset();
        return nullptr;
    }
    if (!sequences.empty()) _animationManager->setNodeSequences(node, sequences);

    loader->parseProperties(node, parent, this);
    if (_failed) {
        _animatedProps.reset();
        return nullptr;
    }

    bool isCCBFileNode = false;
    // Replaces the placeholder by the embedded root it received, which takes over position,
    // rotation, scale and tag and is made visible in any case. Without an embedded root, for
    // instance after a missing file, the placeholder itself stays in the tree.
    if (auto* placeholder = dynamic_cast<CCBFile*>(node)) {
        if (Node* embedded = placeholder->getCCBFileNode()) {
            isCCBFileNode = true;
            embedded->setPosition(placeholder->getPosition());
            embedded->setRotation(placeholder->getRotation());
            embedded->setScaleX(placeholder->getScaleX());
            embedded->setScaleY(placeholder->getScaleY());
            embedded->setTag(placeholder->getTag());
            embedded->setVisible(true);
            // The manager keys its data by node pointer, so entries made for the placeholder must
            // move before it goes.
            _animationManager->moveAnimationsFromNode(placeholder, embedded);
            // A document whose root record is the placeholder is rooted at
            // the embedded root: the placeholder is about to go.
            if (_animationManager->getRootNode() == placeholder) _animationManager->setRootNode(embedded);
            // The placeholder may hold the last reference. Retaining first keeps the embedded root
            // alive through the clearing, and autorelease then carries it until it is added to its
            // parent.
            embedded->retain();
            placeholder->setCCBFileNode(nullptr);
            embedded->autorelease();
            node = embedded;
        }
    }

    // Member assignment.
    if (memberVarAssignmentType != 0) {
        // Script documents only collect pairs of name and node, for the document with type 1 and
        // for the owner otherwise. In native documents type 1 targets the root node, type 2 the
        // owner, and other types nothing.
        if (_jsControlled) {
            if (memberVarAssignmentType == 1) {
                _animationManager->addDocumentOutletName(memberVarAssignmentName);
                _animationManager->addDocumentOutletNode(node);
            } else {
                _ownerOutletNames.push_back(memberVarAssignmentName);
                _ownerOutletNodes.pushBack(node);
            }
        } else {
            Ref* target = memberVarAssignmentType == 1   ? static_cast<Ref*>(_animationManager->getRootNode())
                          : memberVarAssignmentType == 2 ? _owner
                                                         : nullptr;
            if (target) {
                bool assigned = false;
                // The target gets the first offer. The reader's own assigner is asked only if the
                // target is not an assigner or did not take the node.
                if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target))
                    assigned = assigner->assignMemberVariable(target, memberVarAssignmentName.c_str(), node);
                if (!assigned && _memberVariableAssigner)
                    _memberVariableAssigner->assignMemberVariable(target, memberVarAssignmentName.c_str(), node);
            }
        }
    }

    // Custom properties.
    const ValueMap& customProperties = loader->getCustomProperties();
    // After a swap the node is the embedded root, so it receives the custom properties of the
    // placeholder's record. A node that is not an assigner gets none, and the reader's assigner is
    // then not asked either.
    if (!customProperties.empty() && !_jsControlled) {
        if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(node)) {
            for (const auto& entry : customProperties) {
                const bool taken = assigner->assignCustomProperty(node, entry.first.c_str(), entry.second);
                if (!taken && _memberVariableAssigner)
                    _memberVariableAssigner->assignCustomProperty(node, entry.first.c_str(), entry.second);
            }
        }
    }

    // Ends before the children are read, as each child record builds its own set in the same
    // member.
    _animatedProps.reset();

    // Children.
    const int childCount = readCount();
    ++_nodeDepth;
    for (int i = 0; i < childCount && !_failed; ++i) {
        Node* child = readNodeGraph(node);
        // readNodeGraph returns null only for a failed read, so there is no next sibling to look
        // for; the check after the loop passes the failure up.
        if (!child) break;
        node->addChild(child);
    }
    // Restored so that siblings of this node are measured from the same level.
    --_nodeDepth;
    if (_failed) return nullptr;

    // Runs once all children are in place. The node itself is told if it is a listener, otherwise
    // the reader's listener, never both. An embedded root is left out because its own reader has
    // already announced it.
    if (!isCCBFileNode) {
        if (auto* listener = dynamic_cast<NodeLoaderListener*>(node))
            listener->nodeLoaded(node, loader);
        else if (_nodeLoaderListener)
            _nodeLoaderListener->nodeLoaded(node, loader);
    }
    return node;
}

// Reads the document that a record refers to and returns its root. A file that is missing gives
// null but lets the outer read go on; a file that is there but cannot be parsed fails the outer
// read as well.
Node* CCBReader::readEmbeddedDocument(Node* parent) {
    const std::string reference = readCachedString();
    if (_failed) return nullptr;
    // Swaps the extension of the reference: "ui/Button.ccb" becomes "ui/Button.ccbi".
    const std::string name = stripPathExtension((_ccbRootPath + reference).c_str()) + ".ccbi";
    const std::string path = FileUtils::getInstance()->fullPathForLoading(name);

    // The list holds the documents from the outermost down to this one. A document that embeds
    // itself, directly or through others, would recurse without end. Using the same document twice
    // side by side is fine, since a child's path is added only to the child's own copy.
    if (std::find(_documentPaths.begin(), _documentPaths.end(), path) != _documentPaths.end()) {
        fail(StringUtils::format("CCBReader: document %s embeds itself", name.c_str()).c_str());
        return nullptr;
    }
    if (_documentPaths.size() >= static_cast<std::size_t>(kMaxDocumentDepth)) {
        fail(StringUtils::format("CCBReader: documents embedded deeper than %d", kMaxDocumentDepth).c_str());
        return nullptr;
    }
    Data bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.isNull()) {
        // A missing file leaves its placeholder, an empty node, in the tree.
        log("CCBReader: embedded document %s could not be read", name.c_str());
        return nullptr;
    }

    auto* child = new (std::nothrow) CCBReader(this);
    if (!child) return nullptr;
    child->autorelease();
    if (!child->_animationManager) return nullptr;
    child->_documentPaths.push_back(path);
    // Set before the child reads anything. The parent node's content size is the embedded
    // document's container, and the outer container stands in at the top.
    child->_animationManager->setRootContainerSize(parent ? parent->getContentSize()
                                                          : _animationManager->getRootContainerSize());
    child->_data = std::make_shared<Data>(std::move(bytes));
    child->_bytes = child->_data->getBytes();
    child->_size = static_cast<std::size_t>(child->_data->getSize());
    child->_currentByte = 0;
    child->_currentBit = 0;
    setRetained(child->_owner, _owner);
    child->_animationManager->_owner = _owner;

    child->_reading = true;
    // Passes false because the outermost read cleans the whole tree. Through the shared map the
    // embedded root gets its manager attached at the end of that read.
    Node* node = child->readFileWithCleanUp(false, _animationManagers);
    child->_reading = false;
    if (!node || child->_failed) {
        fail(StringUtils::format("CCBReader: embedded document %s could not be read", name.c_str()).c_str());
        return nullptr;
    }
    CCBAnimationManager* childManager = child->_animationManager;
    if (childManager->getAutoPlaySequenceId() != -1)
        childManager->runAnimationsForSequenceIdTweenDuration(childManager->getAutoPlaySequenceId(), 0.0f);

    // Without an owner, the entries an embedded script document collected for its owner move up to
    // this reader, level by level, until the outermost one holds them all.
    if (_jsControlled && child->_jsControlled && !_owner) {
        // Names and nodes are added by separate calls, and a null node is dropped, so the lists
        // can differ in length. Only complete pairs are taken.
        const std::size_t callbacks = std::min(child->_ownerCallbackNames.size(), child->_ownerCallbackNodes.size());
        for (std::size_t i = 0; i < callbacks; ++i) {
            _ownerCallbackNames.push_back(child->_ownerCallbackNames[i]);
            _ownerCallbackNodes.pushBack(child->_ownerCallbackNodes.at(i));
        }
        const std::size_t outlets = std::min(child->_ownerOutletNames.size(), child->_ownerOutletNodes.size());
        for (std::size_t i = 0; i < outlets; ++i) {
            _ownerOutletNames.push_back(child->_ownerOutletNames[i]);
            _ownerOutletNodes.pushBack(child->_ownerOutletNodes.at(i));
        }
    }
    return node;
}

// Lists for script controllers.

ValueVector CCBReader::getOwnerOutletNames() const {
    ValueVector names;
    for (const std::string& name : _ownerOutletNames) names.push_back(Value(name));
    return names;
}

ValueVector CCBReader::getOwnerCallbackNames() const {
    ValueVector names;
    for (const std::string& name : _ownerCallbackNames) names.push_back(Value(name));
    return names;
}

// A null node is skipped without removing its name, so the lists of names and nodes can differ in
// length.
void CCBReader::addOwnerOutletNode(Node* node) {
    if (node) _ownerOutletNodes.pushBack(node);
}

void CCBReader::addOwnerCallbackNode(Node* node) {
    if (node) _ownerCallbackNodes.pushBack(node);
}

void CCBReader::addDocumentCallbackName(const std::string& name) {
    if (_animationManager) _animationManager->addDocumentCallbackName(name);
}

void CCBReader::addDocumentCallbackNode(Node* node) {
    if (_animationManager && node) _animationManager->addDocumentCallbackNode(node);
}

void CCBReader::addDocumentCallbackControlEvents(int controlEvents) {
    if (_animationManager) _animationManager->addDocumentCallbackControlEvents(controlEvents);
}

// Primitives. Every read checks the end of the data first.

bool CCBReader::getBit() {
    if (_currentByte >= _size) {
        fail("CCBReader: the document ends in the middle of a record");
        return false;
    }
    // Bits come out lowest first: the byte 0x05 gives 1, 0, 1 and then zeros.
    const bool bit = (_bytes[_currentByte] >> _currentBit) & 1;
    if (++_currentBit > 7) {
        _currentBit = 0;
        ++_currentByte;
    }
    return bit;
}

// Skips the unused rest of a byte that was partly read. Byte reads look only at _currentByte, so
// without this they would return that same byte again. On a byte boundary nothing is skipped.
void CCBReader::alignBits() {
    if (_currentBit != 0) {
        _currentBit = 0;
        ++_currentByte;
    }
}

// Decodes an Elias gamma number: n zero bits, a 1, then the n lower bits from high to low. The
// bits 0 0 1 0 1 give 5, which is 4 when unsigned and 2 when signed. Afterwards the cursor stands
// on a whole byte again.
int CCBReader::readInt(bool isSigned) {
    int numBits = 0;
    while (!getBit()) {
        if (_failed) return 0;
        // A 32-bit value never needs more than 32 leading zero bits.
        if (++numBits > 32) {
            fail("CCBReader: an integer wider than 32 bits");
            return 0;
        }
    }
    uint64_t current = 0;
    for (int bit = numBits - 1; bit >= 0; --bit) {
        if (getBit()) current |= uint64_t(1) << bit;
        if (_failed) return 0;
    }
    // The top bit is the 1 that ended the run of zeros, already consumed by the first loop.
    current |= uint64_t(1) << numBits;
    alignBits();

    int64_t value;
    if (isSigned) {
        // Signed numbers alternate around 0: the codes 1, 2, 3, 4, 5 stand for 0, -1, 1, -2, 2.
        const int64_t half = static_cast<int64_t>(current / 2);
        value = (current % 2) ? half : -half;
    } else {
        value = static_cast<int64_t>(current) - 1;
    }
    // Keeps the low 32 bits, so an unsigned 2147483648 comes back as -2147483648. readCount and
    // readCachedString therefore test for negative results.
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

// Only negative results are refused here. A large count passes, so loops over it must also stop on
// _failed, as those in this reader do.
int CCBReader::readCount() {
    const int count = readInt(false);
    if (count < 0) {
        fail("CCBReader: a count larger than the document can hold");
        return 0;
    }
    return count;
}

// Reads at a byte boundary and ignores _currentBit, which is 0 here because readInt aligns before
// it returns.
unsigned char CCBReader::readByte() {
    if (_currentByte >= _size) {
        fail("CCBReader: the document ends in the middle of a record");
        return 0;
    }
    return _bytes[_currentByte++];
}

bool CCBReader::readBool() { return readByte() != 0; }

// A leading byte selects the form: 0 to 3 are common constants without further data, 4 is a whole
// number stored as a signed integer, and any other value announces four raw bytes.
float CCBReader::readFloat() {
    const unsigned char type = readByte();
    if (_failed) return 0.0f;
    switch (type) {
    case 0: return 0.0f;
    case 1: return 1.0f;
    case 2: return -1.0f;
    case 3: return 0.5f;
    case 4: return static_cast<float>(readInt(true));
    default: {
        // The subtraction cannot wrap, because _currentByte never passes _size: each step forward
        // follows a check against it.
        if (_size - _currentByte < 4) {
            fail("CCBReader: the document ends in the middle of a number");
            return 0.0f;
        }
        // The lowest byte comes first: 00 00 20 41 gives 0x41200000, which is 10.0.
        uint32_t bits = uint32_t(_bytes[_currentByte]) | uint32_t(_bytes[_currentByte + 1]) << 8 |
                        uint32_t(_bytes[_currentByte + 2]) << 16 | uint32_t(_bytes[_currentByte + 3]) << 24;
        _currentByte += 4;
        float value;
        // Copies the bit pattern, which a cast between the pointer types could not do within the
        // language's aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

std::string CCBReader::readUTF8() {
    const unsigned char high = readByte();
    const unsigned char low = readByte();
    if (_failed) return std::string();
    // The length has its high byte first, unlike the raw floats: 01 02 means 258 bytes.
    const std::size_t length = std::size_t(high) << 8 | low;
    if (_size - _currentByte < length) {
        fail("CCBReader: the document ends in the middle of a string");
        return std::string();
    }
    const char* start = reinterpret_cast<const char*>(_bytes + _currentByte);
    // Moves past the full stored length even if the text ends earlier at a zero byte, so the next
    // read starts at the right place.
    _currentByte += length;
    // The text stops at its first zero byte, if any.
    const void* zero = std::memchr(start, 0, length);
    return std::string(start, zero ? static_cast<const char*>(zero) - start : length);
}

// Document strings are stored as indexes into the table from readStringCache. An index outside it
// fails the read, since the data can no longer be made sense of. An empty result may also be a
// genuine empty entry, so callers look at _failed.
std::string CCBReader::readCachedString() {
    const int index = readInt(false);
    if (_failed) return std::string();
    if (index < 0 || static_cast<std::size_t>(index) >= _stringCache.size()) {
        fail(StringUtils::format("CCBReader: string reference %u outside the string table of %zu entries",
                                 static_cast<unsigned>(index), _stringCache.size())
                 .c_str());
        return std::string();
    }
    return _stringCache[static_cast<std::size_t>(index)];
}

// Text helpers.

std::string CCBReader::lastPathComponent(const char* path) {
    const std::string text(path ? path : "");
    const std::size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string CCBReader::stripPathExtension(const char* path) {
    const std::string text(path ? path : "");
    const std::size_t slash = text.find_last_of('/');
    const std::size_t dot = text.find_last_of('.');
    // A dot in a folder name is not an extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return text;
    return text.substr(0, dot);
}

bool CCBReader::endsWith(const std::string& text, const std::string& ending) {
    // The length is compared first, because the subtraction would wrap around for a text shorter
    // than the ending.
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace builder
}  // namespace mosaic
