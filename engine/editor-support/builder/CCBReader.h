#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/Data.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class Node;
class Scene;

namespace builder {

class CCBAnimationManager;
class CCBKeyframe;
class CCBMemberVariableAssigner;
class CCBSelectorResolver;
class CCBSequence;
class CCBSequenceProperty;
class NodeLoader;
class NodeLoaderLibrary;
class NodeLoaderListener;

// Reads a builder document (.ccbi) into a tree of engine nodes, with one
// animation manager per document (embedded documents included).
//
// Every read is bounds-checked: running past the end of the data, a string
// reference outside the string table, an unknown property type, a record
// whose class has no loader, nesting deeper than the limits or a document
// that embeds itself fails the whole document (null root, no manager handed
// out), with a log line naming the cause.
class CCBReader : public Ref {
public:
    using AnimationManagerMap = Map<Node*, CCBAnimationManager*>;

    // Node records may nest this deep; embedded documents this deep.
    static constexpr int kMaxNodeDepth = 256;
    static constexpr int kMaxDocumentDepth = 16;

    CCBReader(NodeLoaderLibrary* nodeLoaderLibrary, CCBMemberVariableAssigner* memberVariableAssigner = nullptr,
              CCBSelectorResolver* selectorResolver = nullptr, NodeLoaderListener* nodeLoaderListener = nullptr);
    explicit CCBReader(CCBReader* parent);
    CCBReader();
    ~CCBReader() override;

    // Reading. Each top-level read starts from a clean state: the string
    // table, the lists for script controllers and the animation manager of an
    // earlier read are not carried over.
    Node* readNodeGraphFromFile(const char* fileName, Ref* owner = nullptr);
    Node* readNodeGraphFromFile(const char* fileName, Ref* owner, const Size& parentSize);
    Node* readNodeGraphFromData(std::shared_ptr<Data> data, Ref* owner, const Size& parentSize);
    // Null when the document yields no node.
    Scene* createSceneWithNodeGraphFromFile(const char* fileName, Ref* owner = nullptr);
    Scene* createSceneWithNodeGraphFromFile(const char* fileName, Ref* owner, const Size& parentSize);

    // True once the current read met malformed data.
    bool hasFailed() const { return _failed; }
    // True while a document is being read: the reading primitives below have
    // data only then.
    bool isReading() const { return _reading; }

    // Accessors.
    const std::string& getCCBRootPath() const { return _ccbRootPath; }
    void setCCBRootPath(const char* path) { _ccbRootPath = path ? path : ""; }
    CCBAnimationManager* getAnimationManager() const { return _animationManager; }
    void setAnimationManager(CCBAnimationManager* animationManager);
    Ref* getOwner() const { return _owner; }
    bool isJSControlled() const { return _jsControlled; }
    // The animated property names of the record being read; null outside one.
    std::set<std::string>* getAnimatedProperties() const { return _animatedProps.get(); }
    std::set<std::string>& getLoadedSpriteSheets() { return _loadedSpriteSheets; }
    CCBSelectorResolver* getCCBSelectorResolver() const { return _selectorResolver; }
    CCBMemberVariableAssigner* getCCBMemberVariableAssigner() const { return _memberVariableAssigner; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return _nodeLoaderLibrary; }
    std::shared_ptr<AnimationManagerMap> getAnimationManagers() const { return _animationManagers; }
    void setAnimationManagers(std::shared_ptr<AnimationManagerMap> managers) { _animationManagers = std::move(managers); }

    ValueVector getOwnerOutletNames() const;
    Vector<Node*>& getOwnerOutletNodes() { return _ownerOutletNodes; }
    ValueVector getOwnerCallbackNames() const;
    Vector<Node*>& getOwnerCallbackNodes() { return _ownerCallbackNodes; }
    ValueVector& getOwnerCallbackControlEvents() { return _ownerCallbackControlEvents; }
    Vector<Node*>& getNodesWithAnimationManagers() { return _nodesWithAnimationManagers; }
    Vector<CCBAnimationManager*>& getAnimationManagersForNodes() { return _animationManagersForNodes; }

    void addOwnerOutletName(const std::string& name) { _ownerOutletNames.push_back(name); }
    void addOwnerOutletNode(Node* node);
    void addOwnerCallbackName(const std::string& name) { _ownerCallbackNames.push_back(name); }
    void addOwnerCallbackNode(Node* node);
    void addOwnerCallbackControlEvents(int controlEvents) {
        _ownerCallbackControlEvents.push_back(Value(controlEvents));
    }
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(Node* node);
    void addDocumentCallbackControlEvents(int controlEvents);

    static float getResolutionScale();
    static void setResolutionScale(float scale);

    // Reading primitives, used by the node loaders. Past the end of the data
    // they give 0 (or an empty text) and mark the read as failed.
    int readInt(bool isSigned);
    unsigned char readByte();
    bool readBool();
    float readFloat();
    std::string readUTF8();
    std::string readCachedString();
    CCBKeyframe* readKeyframe(int type);
    bool readCallbackKeyframesForSeq(CCBSequence* sequence);
    bool readSoundKeyframesForSeq(CCBSequence* sequence);

    // The embedded-document read of a ccbFile property; null when it yields
    // no node.
    Node* readEmbeddedDocument(Node* parent);

    // Marks the current read as failed, with the reason logged once.
    void fail(const char* reason);

    static std::string lastPathComponent(const char* path);
    // Cuts the extension of the last path component only.
    static std::string stripPathExtension(const char* path);
    static bool endsWith(const std::string& text, const std::string& ending);

private:
    void init();
    void resetForRead();
    bool getBit();
    // A count of records that follow; one beyond the 31-bit range cannot be
    // satisfied by any document and fails the read.
    int readCount();
    void alignBits();
    bool readHeader();
    // Reads a channel's keyframe count; the channel to fill, or null when the
    // count is 0 or the read failed (no document or sequence fails it too).
    CCBSequenceProperty* beginChannel(CCBSequence* sequence, const char* kind, int& count);
    bool readStringCache();
    bool readSequences();
    Node* readFileWithCleanUp(bool cleanUp, std::shared_ptr<AnimationManagerMap> managers);

    Node* readNodeGraph(Node* parent);
    void cleanUpNodeGraph(Node* node);
    // The sprite frame of a keyframe or property: an image alone (empty
    // sheet) or a frame of a sprite sheet.
    Ref* loadSpriteFrame(const std::string& spriteSheet, const std::string& spriteFile);
    friend class NodeLoader;

    std::shared_ptr<Data> _data;
    const unsigned char* _bytes = nullptr;
    std::size_t _size = 0;
    std::size_t _currentByte = 0;
    int _currentBit = 0;
    bool _failed = false;
    bool _reading = false;

    std::vector<std::string> _stringCache;
    std::set<std::string> _loadedSpriteSheets;

    Ref* _owner = nullptr;
    CCBAnimationManager* _animationManager = nullptr;
    std::shared_ptr<AnimationManagerMap> _animationManagers;
    std::unique_ptr<std::set<std::string>> _animatedProps;

    NodeLoaderLibrary* _nodeLoaderLibrary = nullptr;
    NodeLoaderListener* _nodeLoaderListener = nullptr;
    CCBMemberVariableAssigner* _memberVariableAssigner = nullptr;
    CCBSelectorResolver* _selectorResolver = nullptr;

    std::vector<std::string> _ownerOutletNames;
    Vector<Node*> _ownerOutletNodes;
    Vector<Node*> _nodesWithAnimationManagers;
    Vector<CCBAnimationManager*> _animationManagersForNodes;
    std::vector<std::string> _ownerCallbackNames;
    Vector<Node*> _ownerCallbackNodes;
    ValueVector _ownerCallbackControlEvents;
    std::string _ccbRootPath;
    bool _jsControlled = false;

    // The resolved paths of the documents being read, outermost first: an
    // embedded document already on it would embed itself.
    std::vector<std::string> _documentPaths;
    // The path of the file being opened by readNodeGraphFromFile.
    std::string _pendingPath;
    // Node records open at once, embedded documents included.
    int _nodeDepth = 0;
};

}  // namespace builder
}  // namespace mosaic
