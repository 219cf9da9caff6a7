#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <sys/types.h>

#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class Action;
class ActionManager;
class Camera;
class Component;
class ComponentContainer;
class Director;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class PhysicsBody;
class Renderer;
class Scene;
class Touch;

// The element of the scene graph. A node owns its children (retained), knows
// its parent (not retained), carries a placement that it composes into a local
// matrix on demand, and is visited once per frame in drawing order.
class Node : public Ref {
public:
    // Bits of the flags a parent passes to its children's visit and draw.
    static const uint32_t FLAG_TRANSFORM_DIRTY = 1u << 0;
    static const uint32_t FLAG_CONTENT_SIZE_DIRTY = 1u << 1;
    static const uint32_t FLAG_RENDER_AS_3D = 1u << 3;
    static const uint32_t FLAG_DIRTY_MASK = FLAG_TRANSFORM_DIRTY | FLAG_CONTENT_SIZE_DIRTY;

    // Node events offered to the script engine.
    enum ScriptNodeAction {
        kNodeOnEnter = 0,
        kNodeOnExit = 1,
        kNodeOnEnterTransitionDidFinish = 2,
        kNodeOnExitTransitionDidStart = 3,
        kNodeOnCleanup = 4,
    };

    static Node* create();

    ~Node() override;

    virtual std::string getDescription() const;

    // Order among siblings and among all commands of the frame.
    virtual void setLocalZOrder(int localZOrder);
    virtual void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
    // Stores the value without reordering or telling the dispatcher.
    virtual void setLocalZOrderRaw(int localZOrder) { _localZOrder = localZOrder; }
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual int getZOrder() const { return getLocalZOrder(); }
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return _globalZOrder; }

    // Placement.
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }
    virtual void setScale(float scale);
    virtual float getScale() const { return _scaleX; }
    virtual void setScale(float scaleX, float scaleY);
    virtual void setPosition(const Vec2& position);
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getPosition() const { return _position; }
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return _position.y; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const;
    virtual void setPositionZ(float positionZ);
    virtual void setVertexZ(float vertexZ) { setPositionZ(vertexZ); }
    virtual float getPositionZ() const { return _positionZ; }
    virtual float getVertexZ() const { return getPositionZ(); }
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return _rotationZX; }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const;
    virtual void setRotationQuat(const Quaternion& quat);
    virtual Quaternion getRotationQuat() const { return _rotationQuat; }
    virtual void setRotationSkewX(float rotationX);
    virtual void setRotationX(float rotationX) { setRotationSkewX(rotationX); }
    virtual float getRotationSkewX() const { return _rotationZX; }
    virtual float getRotationX() const { return getRotationSkewX(); }
    virtual void setRotationSkewY(float rotationY);
    virtual void setRotationY(float rotationY) { setRotationSkewY(rotationY); }
    virtual float getRotationSkewY() const { return _rotationZY; }
    virtual float getRotationY() const { return getRotationSkewY(); }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPoint; }

    // The tree.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    virtual void enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const;
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual std::size_t getChildrenCount() const { return _children.size(); }
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }
    // Without an argument the node is cleaned up as it leaves.
    virtual void removeFromParent();
    virtual void removeFromParent(bool cleanup) { removeFromParentAndCleanup(cleanup); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();

    virtual int getTag() const { return _nodeTag; }
    virtual void setTag(int tag) { _nodeTag = tag; }
    virtual const std::string& getName() const { return _nodeName; }
    virtual void setName(const std::string& name);
    virtual void* getUserData() { return _userData; }
    virtual const void* getUserData() const { return _userData; }
    virtual void setUserData(void* userData) { _userData = userData; }
    virtual Ref* getUserObject() { return _userObject; }
    virtual const Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(Ref* userObject);
    virtual void setGLProgram(GLProgram* glprogram);
    virtual void setGLProgramState(GLProgramState* glProgramState);

    // Life cycle: entering and leaving the running scene.
    virtual bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops the node's actions and timers, and those of its subtree.
    virtual void cleanup();

    // Drawing.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    virtual void draw();
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void visit();

    virtual Scene* getScene() const;
    virtual Rect getBoundingBox() const;
    virtual Rect boundingBox() const { return getBoundingBox(); }

    // The director's services as seen by this node.
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }
    // Resumes / pauses the node's timers, actions and event listeners.
    virtual void resume();
    virtual void pause();
    // Adds the action, paused unless the node is running; answers it.
    virtual Action* runAction(Action* action);
    // Per-frame work once scheduleUpdate registered it; the node's own
    // update steps its components.
    virtual void update(float delta);
    virtual void updateTransform();

    // Transforms.
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
    virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual AffineTransform nodeToParentTransform() const { return getNodeToParentAffineTransform(); }
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual AffineTransform parentToNodeTransform() const { return getParentToNodeAffineTransform(); }
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual AffineTransform nodeToWorldTransform() const { return getNodeToWorldAffineTransform(); }
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    virtual AffineTransform worldToNodeTransform() const { return getWorldToNodeAffineTransform(); }

    // Components, by name. The first addComponent creates the container and
    // every one schedules the node's update so that components are stepped.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    virtual void removeAllComponents();

    // Colour and opacity.
    virtual uint8_t getOpacity() const { return _realOpacity; }
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(uint8_t opacity);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
    virtual void setOpacityModifyRGB(bool value) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    virtual bool init() { return true; }

protected:
    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    // The nodes one level below this one that the tree's walks go into
    // (the children, and the protected children where there are).
    virtual void appendNestedChildren(std::vector<const Node*>& out) const;
    // The trees this node draws besides its children (a transition its
    // scenes), for the walks that follow what a node draws.
    virtual void appendShownTrees(std::vector<const Node*>& out) const {}
    // How many appendNestedChildren gives.
    virtual size_t nestedChildCount() const;
    // Subclasses with coloured vertices push the displayed colour into them.
    virtual void updateColor() {}
    // Gives a child just added this node's cascaded colour and opacity: to
    // it alone when this node's own are current (the usual case), else by
    // cascading anew from this node. Walking every child each time made
    // adding n children cost n squared.
    void cascadeIntoNewChild(Node* child);

public:
    // Whether `child` (a node without a parent) and the nodes below it fit
    // below this node within NestingBounds::process().nodeDepth levels of
    // its tree's root (ContentLimits::kMaxNodeDepth where the main stack
    // holds their walks); when they do not, one line says so (once until a child
    // fits again) and nodeDepthRefusals() counts it. Every way a child is
    // added asks it first: the tree's walks recurse once a level.
    // A child that is an ancestor of this node (it would be its own) is
    // refused the same way: the tree's walks up would never end.
    bool fitsNesting(const Node* child, const char* caller) const;
    // How many links were refused so far (for their depth or for making a
    // node its own ancestor): a binding tells a refused link by it.
    static size_t nodeDepthRefusals();
    // What a script is told when its link was refused so: the words of
    // the last refusal.
    static const char* linkRefusedText();
    static constexpr const char* kNestingRefusedText =
        "Refused: the child would be nested past the most levels (see the line above)";
    static constexpr const char* kCycleRefusedText =
        "Refused: the node would be its own ancestor (see the line above)";
    static constexpr const char* kScriptNestingRefusedText =
        "Refused: the child would nest past the most levels whose entry and exit run through the "
        "script "
        "(see the line above)";
    // A scope that gathers the links the tree refuses during it (a bound
    // call opens one): what its own work refused is the caller's to raise,
    // not what a nested scope (a script it called back, which caught it)
    // refused.
    class LinkRefusals {
    public:
        LinkRefusals();
        ~LinkRefusals();
        LinkRefusals(const LinkRefusals&) = delete;
        LinkRefusals& operator=(const LinkRefusals&) = delete;
        // The words of the last refusal within this scope, or null.
        const char* refused() const;

    private:
        const char* _outer;
    };
    // The script's setParent: a parent that would make this node its own
    // ancestor, or nest it past the most levels, is refused as an added
    // child is, and the node keeps the parent it had.
    void linkToParent(Node* parent);
    // Whether this node is `node` or one of its ancestors.
    bool isAncestorOrSelfOf(const Node* node) const;
    // Whether this node draws and enters, as parts of its own, `node` or
    // one of its ancestors (a transition its scenes): linked below it, it
    // would be its own ancestor as well.
    virtual bool showsAncestorOrSelfOf(const Node* node) const { return false; }
    // Whether this node may draw `tree` besides its children: not when
    // drawing the tree draws this node (each would draw the other for
    // ever), refused then as a link that makes a node its own ancestor and
    // said by `caller`.
    bool mayShow(const Node* tree, const char* caller) const;
    // Sets `slot` (retained) to a tree this node draws besides its children
    // (a grid's target, a stencil, a transition's scene), once mayShow
    // allowed it; dropShown gives it up.
    template <typename T>
    void keepShown(T*& slot, T* tree) {
        if (slot == tree) return;
        countShown(slot, false);
        countShown(tree, true);
        setRetained(slot, tree);
        if (tree) setShowsOtherTrees();
    }
    template <typename T>
    bool showTree(T*& slot, T* tree, const char* caller) {
        if (slot == tree) return true;
        if (tree && !mayShow(tree, caller)) return false;
        keepShown(slot, tree);
        return true;
    }
    template <typename T>
    static void dropShown(T*& slot) {
        countShown(slot, false);
        safeRelease(slot);
    }
    // A node that starts showing trees besides its children tells the
    // tree: a link below it then looks for a loop through what it shows.
    void setShowsOtherTrees();
    // Counts a tree some node draws besides its parent.
    static void countShown(Node* shown, bool showing);
    // Whether drawing this node ever draws `node` (this node included):
    // through the child lists and the trees a node shows besides its
    // children (a transition its scenes), and theirs.
    bool drawsInto(const Node* node) const;
    // Whether something draws this node besides its parent (a transition
    // shows it as one of its scenes).
    bool isShownElsewhere() const { return _timesShown != 0; }
    // Changes whenever the positions above some node may have changed (a
    // node with children moved, was linked elsewhere, or went): what a node
    // remembers of the positions above it holds while this stays.
    static uint64_t placementEpoch();
    // Levels of this node below its tree's root (0 for the root).
    size_t depthBelowRoot() const;
    // Nodes among this one and its ancestors whose walks run through the
    // script (see setWalksThroughScript).
    size_t scriptLevelsAbove() const;
    // The most such nodes on a line below this one, itself left out.
    size_t scriptLevelsBelow() const;
    // Set by the script binding for a node whose script class hooks its
    // entry, exit or cleanup: the tree's walk through it then runs through
    // the script's frames, which take many times a native level's stack, so
    // a line of them is held to NestingBounds::process().scriptNodeDepth.
    void setWalksThroughScript(bool hooked);
    bool walksThroughScript() const { return _walksThroughScript; }
    // Levels of nodes below this node (0 for a leaf).
    size_t levelsBelow() const;
    // Charges a node a script made as a plain node to the account, once;
    // false (the account said its line) past it.
    bool chargeAsScriptNode();
    // Charges what a kind holds of its own, beside the parts charged as
    // they are made, once: past the account false (the account said its
    // line) while a script's making makes it (RefusableMaking); held
    // whatever the room otherwise, as what makes it then is not written to
    // be refused.
    bool chargeOwnContent(size_t bytes, const char* what);

    Component* getComponent(const std::string& name);

    // The 2D physics body attached as a component (not retained); null without one.
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }
    // Replaces the body component (null: removes it). A body attached to
    // another node moves here.
    void setPhysicsBody(PhysicsBody* physicsBody);

    // Not virtual.
    unsigned short getCameraMask() const { return _cameraMask; }
    // True when no camera is being visited or the visiting camera sees this node.
    bool isVisibleToVisitingCamera() const;

    int getOrderOfArrival() const { return _orderOfArrival; }
    void setOrderOfArrival(int orderOfArrival) { _orderOfArrival = orderOfArrival; }

    void setAdditionalTransform(const Mat4* additionalTransform);
    void setAdditionalTransform(const AffineTransform& additionalTransform);

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // The node's model-view matrix as of its last visit.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    // Timers. Each registers with the node's scheduler, paused while the
    // node is not running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Member-function selectors of this node: every frame, every interval, or
    // with the caller's repeat count and delay.
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    // Callbacks under a key.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Actions, through the node's action manager.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopActionsByFlags(unsigned int flags);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;

    void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }
    const std::function<void()>& getOnEnterCallback() const { return _onEnterCallback; }
    void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
    const std::function<void()>& getOnExitCallback() const { return _onExitCallback; }
    void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback) {
        _onEnterTransitionDidFinishCallback = callback;
    }
    const std::function<void()>& getonEnterTransitionDidFinishCallback() const {
        return _onEnterTransitionDidFinishCallback;
    }
    void setonExitTransitionDidStartCallback(const std::function<void()>& callback) {
        _onExitTransitionDidStartCallback = callback;
    }
    const std::function<void()>& getonExitTransitionDidStartCallback() const {
        return _onExitTransitionDidStartCallback;
    }

    // The next arrival number handed out by attaching and reordering.
    static int getGlobalOrderOfArrival();

    // The program state the node draws with (retained); null until set.
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    GLProgram* getGLProgram() const;

protected:
    Node();

    // Brings the normalized position and the model-view matrix up to date and
    // answers the flags for the children.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    void markTransformDirty();
    void updateRotationQuat();
    void updateRotation3D();
    void childrenAlloc();
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, std::size_t index, bool doCleanup);
    // Runs the child's exit, unlinks it and takes it out of `children` (this
    // node's ordinary or protected list), where it was at `index` unless an
    // exit hook moved it; whether it was still there.
    bool detachFrom(Vector<Node*>& children, Node* child, std::size_t index, bool doCleanup);
    // A child's place in one of this node's lists, or -1 when absent.
    static long childIndexIn(const Vector<Node*>& children, const Node* child);

    // What a frame touches of a node that moved (its visit, its transform,
    // the setters a script calls) comes first, in as few cache lines as it
    // takes: a large scene is walked from memory, a line at a time.
    bool _visible = true;
    bool _transformUpdated = true;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    bool _contentSizeDirty = true;
    bool _usingNormalizedPosition = false;
    bool _normalizedPositionDirty = false;
    bool _reorderChildDirty = false;
    bool _ignoreAnchorPoint = false;
    bool _useAdditionalTransform = false;
    unsigned short _cameraMask = 1;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    // Counts children taken out of _children: a visit in progress that sees
    // it change stops trusting its list of the children still to visit.
    uint32_t _childrenRemoved = 0;

    Director* _director = nullptr;
    Vector<Node*> _children;
    Node* _parent = nullptr;
    // What fitsNesting knew of this node's levels: its depth below the root
    // and the levels below it, each current while its stamp is the tree's
    // (a move of a node with children makes every recorded one stale).
    mutable uint32_t _knownDepth = 0;
    mutable const Node* _knownRoot = nullptr;
    mutable uint32_t _knownLevelsBelow = 0;
    mutable uint32_t _knownScriptDepth = 0;
    mutable uint32_t _knownScriptLevelsBelow = 0;
    // Whether this node or one below it shows trees besides its children
    // (recorded with the levels below it).
    mutable bool _knownShowsBelow = false;
    bool _showsOtherTrees = false;
    uint32_t _timesShown = 0;
    mutable uint64_t _depthStamp = 0;
    mutable uint64_t _levelsStamp = 0;
    // Set once a node's setParent named this node without adding it as a
    // child: this node may then have descendants no child list shows, so
    // adding it below another always looks for a loop.
    bool _parentOfUnlisted = false;
    // Set once a protected child was added: the node may hold children its
    // child list does not show.
    bool _holdsProtectedChildren = false;
    bool _walksThroughScript = false;
    bool holdsChildren() const {
        return !_children.empty() || _holdsProtectedChildren || _parentOfUnlisted;
    }
    // Levels below the root, the nodes among them and this one walked
    // through the script, and the root, recorded on the way up.
    struct Placement {
        size_t depth;
        size_t scriptLevels;
        const Node* root;
    };
    Placement depthAndRoot() const;
    // Records anew the depths and root of this node and those below it as
    // they will be below `parent`; false when they are more than a move
    // sets in place.
    bool restampBelow(const Node* parent) const;
    // A node that goes leaves the nodes it held as roots: what was recorded
    // of the levels and positions below it no longer holds.
    void releaseAsRoots(const Vector<Node*>& held);
    ContentCharge _scriptCharge;
    GLProgramState* _glProgramState = nullptr;

    Vec2 _position;
    float _positionZ = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    float _rotationZX = 0.0f;
    float _rotationZY = 0.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    Vec2 _anchorPointInPoints;
    Size _contentSize;

    Mat4 _modelViewTransform;
    mutable Mat4 _transform;

    // The rest: set up once, or read by what runs less than every frame.
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    Quaternion _rotationQuat;
    Vec2 _normalizedPosition;
    Vec2 _anchorPoint;
    mutable Mat4 _inverse;
    Mat4 _additionalTransform;

    int _nodeTag = -1;
    std::string _nodeName;
    std::size_t _hashOfName = 0;

    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    int _orderOfArrival = 0;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

    bool _running = false;
    bool _isTransitionFinished = false;

    int _scriptType = 0;

    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    Color3B _displayedColor;
    Color3B _realColor;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;

    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback;
    std::function<void()> _onExitTransitionDidStartCallback;

    ComponentContainer* _componentContainer = nullptr;
    PhysicsBody* _physicsBody = nullptr;  // set and cleared by the body itself
    friend class PhysicsBody;

    static int s_globalOrderOfArrival;
};

// Sibling order: smaller local Z first, then earlier arrival.
bool nodeOrderLess(const Node* a, const Node* b);

// Whether the ray through a screen point (GL window coordinates) seen by the
// camera hits the rectangle in the node space given by worldToNode; the hit
// point (node space) goes to hitPoint when given.
bool screenPointHitsRect(const Vec2& point, const Camera* camera, const Mat4& worldToNode, const Rect& rect,
                         Vec3* hitPoint = nullptr);

// The colour and opacity interface of the legacy RGBA node.
class __RGBAProtocol {
public:
    virtual ~__RGBAProtocol() = default;
    virtual void setColor(const Color3B& color) = 0;
    virtual const Color3B& getColor() const = 0;
    virtual const Color3B& getDisplayedColor() const = 0;
    virtual uint8_t getDisplayedOpacity() const = 0;
    virtual uint8_t getOpacity() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() const = 0;
    virtual bool isCascadeColorEnabled() const = 0;
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
    virtual void updateDisplayedColor(const Color3B& color) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
    virtual void updateDisplayedOpacity(uint8_t opacity) = 0;
};

// A Node seen through the legacy RGBA interface; it adds nothing of its own.
class __NodeRGBA : public Node, public __RGBAProtocol {
public:
    static __NodeRGBA* create();

    void setColor(const Color3B& color) override { Node::setColor(color); }
    const Color3B& getColor() const override { return Node::getColor(); }
    const Color3B& getDisplayedColor() const override { return Node::getDisplayedColor(); }
    uint8_t getDisplayedOpacity() const override { return Node::getDisplayedOpacity(); }
    uint8_t getOpacity() const override { return Node::getOpacity(); }
    void setOpacity(uint8_t opacity) override { Node::setOpacity(opacity); }
    void setOpacityModifyRGB(bool value) override { Node::setOpacityModifyRGB(value); }
    bool isOpacityModifyRGB() const override { return Node::isOpacityModifyRGB(); }
    bool isCascadeColorEnabled() const override { return Node::isCascadeColorEnabled(); }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override {
        Node::setCascadeColorEnabled(cascadeColorEnabled);
    }
    void updateDisplayedColor(const Color3B& color) override { Node::updateDisplayedColor(color); }
    bool isCascadeOpacityEnabled() const override { return Node::isCascadeOpacityEnabled(); }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override {
        Node::setCascadeOpacityEnabled(cascadeOpacityEnabled);
    }
    void updateDisplayedOpacity(uint8_t opacity) override { Node::updateDisplayedOpacity(opacity); }

protected:
    __NodeRGBA() = default;
};

}  // namespace mosaic
