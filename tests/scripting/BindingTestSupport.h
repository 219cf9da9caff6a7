/*
 * Supplies a small family of native types, the function that exposes them to scripts, and a base
 * fixture that runs a script host around them. Natives bump shared counters as they are called,
 * made and destroyed, so a test can tell from the C++ side what a script did. The fixture creates
 * the resource root, installs the host as script engine and restarts it, with class registration
 * falling between the reset and the start. Tests then evaluate script text and fetch the native
 * behind a global by name; teardown shuts the host down and checks that no proxy or type entry is
 * left.
 */
#pragma once

// Synthetic engine classes bound through the real toolkit, and a fixture that
// runs them in a real host on a temporary resource root.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Vector.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "support/ScriptEval.h"
#include "support/ScriptRoot.h"

namespace mosaic {

// Every call of a bound BkNode method counts here, so a table can say
// whether the native was reached.
inline int bkCalls = 0;
// Counts subclasses too, because the base constructor and destructor move it. The fixture resets
// bkCalls but not this, so compare with a value taken earlier in the test.
inline int bkAlive = 0;

// Fields are public so that a test can read or change state without moving bkCalls.
class BkNode : public Ref {
public:
    BkNode() { ++bkAlive; }
    ~BkNode() override {
        --bkAlive;
        // A child can outlive this node when something else holds it, so its bare back pointer is
        // cleared before it would dangle.
        for (BkNode* c : children) c->parent = nullptr;
    }

    void setTag(int t) { ++bkCalls; tag = t; }
    int getTag() const { ++bkCalls; return tag; }
    void setX(float v) { ++bkCalls; x = v; }
    float getX() const { ++bkCalls; return x; }
    void setCount(unsigned int v) { ++bkCalls; count = v; }
    void setSmall(unsigned short v) { ++bkCalls; small = v; }
    void setName(const std::string& n) { ++bkCalls; name = n; }
    const std::string& getName() const { ++bkCalls; return name; }
    void setVisible(bool v) { ++bkCalls; visible = v; }
    void setSize(const Size& s) { ++bkCalls; size = s; }
    void setPosition(const Vec2& p) { ++bkCalls; x = p.x; y = p.y; }
    void setPosition(float px, float py) { ++bkCalls; x = px; y = py; }
    // p.z is dropped: the z field holds what addChild was given for a child, not a coordinate.
    void setPosition3D(const Vec3& p) { ++bkCalls; x = p.x; y = p.y; }
    // Sets the back pointer alone and leaves p's children as they are; null is accepted.
    void setParent(BkNode* p) { ++bkCalls; parent = p; }
    BkNode* getParent() const { ++bkCalls; return parent; }
    // Leaves the counting to the two-argument form, so each addChild overload adds one to bkCalls,
    // not two.
    void addChild(BkNode* c) { addChild(c, 0); }
    // Counts before testing for null, so addChild(null) shows as having reached the native while
    // children stays unchanged.
    void addChild(BkNode* c, int z) {
        ++bkCalls;
        if (!c) return;
        children.pushBack(c);
        c->parent = this;
        c->z = z;
    }
    // Writes the tag field directly, since setTag would count a second call. The null test is
    // needed again because the inner addChild returns quietly on null.
    void addChild(BkNode* c, int z, int t) {
        addChild(c, z);
        if (c) c->tag = t;
    }
    void addChild(BkNode* c, int z, const std::string& n) {
        addChild(c, z);
        if (c) c->name = n;
    }
    // A default argument is not part of the function's type, so the registration has to supply
    // true again for scripts that pass one argument.
    void removeChild(BkNode* c, bool cleanup = true) {
        ++bkCalls;
        lastCleanup = cleanup;
        if (c) {
            // Cleared before the erase, which may let go of the last reference to c.
            c->parent = nullptr;
            children.eraseObject(c);
        }
    }
    // Leaves bkCalls alone, as do describe and the static functions, so calls to these cannot be
    // checked through the counter.
    const Vector<BkNode*>& getChildren() const { return children; }
    virtual std::string describe() const { return "node"; }
    // Nothing in the class invokes the stored function; code outside calls the field, and must
    // test it first because calling an empty std::function throws.
    void setOnEvent(std::function<void(int)> f) { ++bkCalls; onEvent = std::move(f); }
    void setFilter(std::function<bool(BkNode*)> f) { ++bkCalls; filter = std::move(f); }

    // The first reference goes to the autorelease pool, so the node lives until endFrame clears
    // the pool unless something retains it before then. With nothrow, a failed allocation gives
    // null rather than an exception.
    static BkNode* create() {
        auto* n = new (std::nothrow) BkNode();
        if (n) n->autorelease();
        return n;
    }
    // Gives scripts a factory that returns null, so the binding's handling of a null result can be
    // tested.
    static BkNode* createFailing() { return nullptr; }
    static int sum(int a, int b) { return a + b; }

    // A fresh node reads -1, which tells a stored 0 from no store at all.
    int tag = -1;
    int z = 0;
    float x = 0, y = 0;
    unsigned int count = 0;
    unsigned short small = 0;
    bool visible = true;
    // Starts false, so a removeChild call that fell back on the default true leaves a visible
    // change.
    bool lastCleanup = false;
    Size size;
    std::string name;
    BkNode* parent = nullptr;
    Vector<BkNode*> children;
    std::function<void(int)> onEvent;
    std::function<bool(BkNode*)> filter;
};

// describe is bound once, on BkNode, so the virtual call through that binding is what answers
// "sprite" here.
class BkSprite : public BkNode {
public:
    std::string describe() const override { return "sprite"; }
};

// An engine-internal subclass that has no script class of its own.
class BkInternalSprite : public BkSprite {
public:
    std::string describe() const override { return "internal"; }
};

// Registered with neither a constructor nor a factory function, so a script can use one only after
// native code hands it over.
class BkTexture : public Ref {
public:
    int width = 7;
};

// Not reference counted, constructible by scripts, with bound fields.
inline int bkProfilesAlive = 0;
struct BkProfile {
    BkProfile() { ++bkProfilesAlive; }
    ~BkProfile() { --bkProfilesAlive; }
    std::string name = "default";
    int maxInstances = 0;
    float minDelay = 0.f;
};

// A Ref class whose `new` takes arguments.
class BkLabel : public Ref {
public:
    BkLabel(const std::string& t, float s) : text(t), size(s) {}
    std::string text;
    float size;
};

// Overloads differ by argument count or type: addChild(c, 2, 5) sets tag 5, while addChild(c, 2,
// 'a') sets the name. The lambdas for getCount, getSmall, isVisible and lastCleanup read fields
// directly and so leave bkCalls as it was.
inline void bkRegisterClasses(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    ctx.cls<BkNode>("cc", "BkNode")
        .constructor()
        .extendable()
        .method("setTag", &BkNode::setTag)
        .method("getTag", &BkNode::getTag)
        .method("setX", &BkNode::setX)
        .method("getX", &BkNode::getX)
        .method("setCount", &BkNode::setCount)
        .method("setSmall", &BkNode::setSmall)
        .method("setName", &BkNode::setName)
        .method("getName", &BkNode::getName)
        .method("setVisible", &BkNode::setVisible)
        .method("setSize", &BkNode::setSize)
        .method("setPosition", overloads([](BkNode& n, const Vec2& p) { n.setPosition(p); },
                                         [](BkNode& n, float px, float py) { n.setPosition(px, py); }))
        .method("setPosition3D", &BkNode::setPosition3D)
        .method("setParent", &BkNode::setParent)
        .method("getParent", &BkNode::getParent)
        .method("adopt", [](BkNode& n, JsbNonNull<BkNode> c) { n.setParent(c); })
        .method("adoptEither", overloads([](BkNode& n, JsbNonNull<BkNode> c) { n.setParent(c); },
                                         [](BkNode& n, const std::string& s) { n.setName(s); }))
        .method("addChild", overloads([](BkNode& n, BkNode* c) { n.addChild(c); },
                                      [](BkNode& n, BkNode* c, int z) { n.addChild(c, z); },
                                      [](BkNode& n, BkNode* c, int z, int t) { n.addChild(c, z, t); },
                                      [](BkNode& n, BkNode* c, int z, const std::string& s) { n.addChild(c, z, s); }))
        .method("removeChild", defaults(&BkNode::removeChild, true))
        .method("getChildren", &BkNode::getChildren)
        .method("describe", &BkNode::describe)
        .method("getCount", [](BkNode& n) { return n.count; })
        .method("getSmall", [](BkNode& n) { return n.small; })
        .method("isVisible", [](BkNode& n) { return n.visible; })
        .method("lastCleanup", [](BkNode& n) { return n.lastCleanup; })
        .method("setOnEvent", &BkNode::setOnEvent)
        .method("setFilter", &BkNode::setFilter)
        .staticMethod("create", &BkNode::create)
        .staticMethod("createFailing", &BkNode::createFailing)
        .staticMethod("sum", &BkNode::sum);
    // Comes after BkNode, which it names as its parent; it adds no methods of its own.
    ctx.cls<BkSprite>("cc", "BkSprite").parent<BkNode>().constructor().extendable();
    ctx.cls<BkTexture>("cc", "BkTexture").method("getWidth", [](BkTexture& t) { return t.width; });
    ctx.cls<BkProfile>("cc", "BkProfile", "AudioProfile")
        .constructor()
        .field("name", &BkProfile::name)
        .field("maxInstances", &BkProfile::maxInstances)
        .field("minDelay", &BkProfile::minDelay);
    // Unlike BkNode::create, the constructor lambda does not autorelease, so the toolkit receives
    // the object with its first reference still held.
    ctx.cls<BkLabel>("cc", "BkLabel")
        .constructor([](const std::string& t, float s) { return new (std::nothrow) BkLabel(t, s); })
        .method("getText", [](BkLabel& l) { return l.text; })
        .method("getSize", [](BkLabel& l) { return l.size; })
        .classNameProperty("Label");
}

// cc.Class.extend as the start-up scripts define it: a plain script
// constructor whose instances are ordinary objects reaching the native
// prototype, bound by calling ctor.
inline const char* const kBkPrepareScript = R"JS(
var cc = cc || {};
cc.Class = function () {};
cc.Class.extend = function (props) {
    var prototype = Object.create(this.prototype);
    for (var name in props) prototype[name] = props[name];
    function Class() { if (this.ctor) this.ctor.apply(this, arguments); }
    Class.prototype = prototype;
    prototype.constructor = Class;
    Class.extend = cc.Class.extend;
    return Class;
};
)JS";

class BindingHostTest : public ::testing::Test {
protected:
    // Gives back the search paths and writable path the script root takes.
    testing::SharedStateReset sharedStateReset;
    // The root is made first because the host is started on it. A subclass that overrides this
    // calls it before using root, core or cx.
    void SetUp() override {
        root = testing::makeScriptRoot(MOSAIC_TEST_TMP_DIR, "binding", kBkPrepareScript);
        // Destroyed Refs report to the installed engine: the host, as in the game.
        ScriptEngineManager::getInstance()->setScriptEngine(ScriptingCore::getInstance());
        core = ScriptingCore::getInstance();
        // A failed ASSERT returns only from the helper it is in; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(restartHost());
        // Reset last, so that nothing done during start-up is counted.
        bkCalls = 0;
    }
    // The host cleaned up and started again with this fixture's classes, as
    // the shell's reset path does.
    void restartHost() {
        // Callbacks go in after initRegister and before start. registerMore follows the base
        // classes, so a subclass can build on them.
        core->cleanup();
        core->initRegister();
        core->addRegisterCallback(bkRegisterClasses);
        registerMore();
        core->start();
        ASSERT_TRUE(core->isRunning());
        // Read again after each start, since the context from before cleanup must not be used any
        // more.
        cx = core->getGlobalContext();
    }
    // The first endFrame releases pooled objects while the host is still up, and the second
    // releases what the shutdown left in the pool. The counts are checked after both, so an object
    // still retained by a test shows up as a leftover proxy.
    void TearDown() override {
        endFrame();
        core->cleanup();
        core->initRegister();
        endFrame();
        EXPECT_EQ(jsb_proxy_count(), 0u);
        EXPECT_TRUE(jsb_type_map().empty());
    }
    // Runs on every restartHost, not just in SetUp. An override calls its base version first to
    // keep the inherited registrations.
    virtual void registerMore() {}

    // The end of a frame: the autorelease pool lets go of what nothing kept.
    static void endFrame() { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Shrinking collections compact the heap and can move objects, so a script pointer that is
    // neither rooted nor traced goes stale here. The repeat gives things let go by the first
    // round's finalizers a chance to be collected.
    void fullAndShrinkingGC() {
        JS_GC(cx);
        // Selects all zones for the next collection; the selection is used up by it, hence the
        // same call before the second one.
        JS::PrepareForFullGC(cx);
        JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
        JS::PrepareForFullGC(cx);
        JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    }

    // The completion value as text, or "throws: <message>"; "uncatchable"
    // when the script stopped without an exception.
    std::string eval(const std::string& code) { return testing::evalScript(cx, core->getGlobalObject(), code); }
    std::string toText(JS::HandleValue v) { return testing::scriptValueText(cx, v); }
    // The script object of a global variable.
    JSObject* global(const char* name) {
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue v(cx);
        // A missing name reads as undefined without failing, so it gives null just as a number, a
        // string or a script null does.
        if (!JS_GetProperty(cx, g, name, &v) || !v.isObject()) return nullptr;
        // The result is a bare pointer that v stops rooting on return; root it before anything
        // that may collect.
        return &v.toObject();
    }
    // Goes from the name to the script object, its proxy and then the native. The global must hold
    // a bound object of type T.
    template <class T>
    T* nativeOf(const char* name) {
        return jsb_proxy_native_as<T>(jsb_get_js_proxy(global(name)));
    }

    // Tests append file names to this directly, with no separator between.
    std::string root;
    ScriptingCore* core = nullptr;
    JSContext* cx = nullptr;
};

}  // namespace mosaic
