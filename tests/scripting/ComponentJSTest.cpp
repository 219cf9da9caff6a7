/*
 * Drives native components backed by script classes and reads back what the script side saw. A
 * test writes a script, loads it with ComponentJS::create and calls the component's callbacks; the
 * script pushes strings onto a global `trail` array, which eval then joins or counts. The fixture
 * makes `trail` before each test. A file that yields no usable class must still give a component,
 * one that does nothing. Other tests cover sharing of the compiled script, the lifetime of the
 * instance and the state after host cleanup.
 */
#include "engine/scripting/js-bindings/manual/ComponentJS.h"

#include "scripting/EventsTestSupport.h"

namespace mosaic {
namespace component_js_test {

// The last expression, `Mover;`, is the value the file yields, and that is how the class reaches
// the component. Because the constructor throws, a loaded component with an empty last error also
// shows that the instance was made without calling it.
const char* const kComponentJSMover = R"JS(
function Mover() { throw new Error('the constructor never runs'); }
Mover.prototype.onEnter = function (a) { trail.push('enter:' + a + ':' + (typeof a)); };
Mover.prototype.onExit = function (a) { trail.push('exit:' + a); };
Mover.prototype.update = function (dt) { trail.push('update:' + dt); };
Mover;
)JS";

class ComponentJSTest : public EventsHostTest {
protected:
    void SetUp() override {
        EventsHostTest::SetUp();
        ASSERT_EQ(eval("var trail = []; 1"), "1");
    }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // cached entries are dropped.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root + rel) << text;
        FileUtils::getInstance()->purgeCachedEntries();
    }
    void expose(const char* name, JSObject* obj) {
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue v(cx, obj ? JS::ObjectValue(*obj) : JS::NullValue());
        ASSERT_TRUE(JS_SetProperty(cx, g, name, v));
    }
};

struct ComponentJSBadCase {
    const char* name;
    const char* file;  // null: the file does not exist
};

// Readable test names: the case, not its bytes.
void PrintTo(const ComponentJSBadCase& c, std::ostream* os) { *os << evLabel(c.name); }


class ComponentJSBadFileTest : public ComponentJSTest, public ::testing::WithParamInterface<ComponentJSBadCase> {};

TEST_P(ComponentJSBadFileTest, IsInert) {
    if (GetParam().file) write("script/bad.js", GetParam().file);
    ComponentJS* c = ComponentJS::create("script/bad.js");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getScriptObject(), nullptr);
    EXPECT_FALSE(c->isLoaded());
    // With no instance behind them these calls must push nothing to `trail` and leave no exception
    // pending on the context.
    c->onEnter();
    c->update(0.5f);
    c->onExit();
    EXPECT_EQ(eval("trail.length"), "0");
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    // The node it is added to keeps working.
    Node* n = Node::create();
    EXPECT_TRUE(n->addComponent(c));
    scene->addChild(n);
    tick();
    EXPECT_TRUE(n->isRunning());
}

// The cases fail one stage later each time: no file, no compilation, an exception while running, a
// value that is no object, an object whose `prototype` is undefined.
INSTANTIATE_TEST_SUITE_P(
    Files, ComponentJSBadFileTest,
    mosaic_params::Values(ComponentJSBadCase{"Missing", nullptr}, ComponentJSBadCase{"SyntaxError", "function ( {"},
                      ComponentJSBadCase{"Throws", "throw new Error('no component');"},
                      ComponentJSBadCase{"NotAClass", "42;"}, ComponentJSBadCase{"NoPrototype", "({});"}),
    [](const ::testing::TestParamInfo<ComponentJSBadCase>& info) { return std::string(info.param.name); });

TEST_F(ComponentJSTest, ForwardsToOneInstanceOfTheScriptClass) {
    write("script/Mover.js", kComponentJSMover);
    ComponentJS* c = ComponentJS::create("script/Mover.js");
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isLoaded());
    JSObject* instance = c->getScriptObject();
    ASSERT_NE(instance, nullptr);
    expose("inst", instance);
    EXPECT_EQ(eval("Object.getPrototypeOf(inst).update === Object.getPrototypeOf(inst).constructor.prototype.update"),
              "true");
    EXPECT_EQ(jsb_proxy_native_as<ComponentJS>(jsb_get_js_proxy(instance)), c) << "the instance is bound to it";
    c->onEnter();
    c->update(0.25f);
    c->onExit();
    // Both enter and exit pass the number 1. The delta 0.25 is exact in binary, so it prints
    // unchanged; 0.1f widened to a double would not print as 0.1.
    EXPECT_EQ(eval("trail.join()"), "enter:1:number,update:0.25,exit:1");
    EXPECT_TRUE(core->getLastError().empty()) << core->getLastError();
}

TEST_F(ComponentJSTest, TwoComponentsShareTheCompiledFileButNotTheInstance) {
    write("script/Mover.js", kComponentJSMover);
    const unsigned before = core->getCompileCount();
    ComponentJS* a = ComponentJS::create("script/Mover.js");
    ComponentJS* b = ComponentJS::create("script/Mover.js");
    EXPECT_EQ(core->getCompileCount(), before + 1);
    ASSERT_NE(a->getScriptObject(), nullptr);
    ASSERT_NE(b->getScriptObject(), nullptr);
    EXPECT_NE(a->getScriptObject(), b->getScriptObject());
}

TEST_F(ComponentJSTest, InstanceWithoutUpdateIgnoresUpdates) {
    write("script/Still.js", "function Still() {} Still.prototype.onEnter = function () { trail.push('in'); }; Still;");
    ComponentJS* c = ComponentJS::create("script/Still.js");
    ASSERT_NE(c->getScriptObject(), nullptr);
    // The missing method is called first, so the test also shows that skipping it does not stop
    // the later onEnter.
    c->update(1.f);
    c->onEnter();
    EXPECT_EQ(eval("trail.join()"), "in");
    EXPECT_TRUE(core->getLastError().empty()) << core->getLastError();
}

TEST_F(ComponentJSTest, InstanceLivesExactlyAsLongAsTheComponent) {
    write("script/Mover.js", kComponentJSMover);
    ComponentJS* c = ComponentJS::create("script/Mover.js");
    // This reference keeps the component alive through endFrame and the collections, until the
    // release below.
    c->retain();
    endFrame();
    // No script variable names the instance, so only the component can keep it alive. A compacting
    // collection may also move it, so pointers read earlier must not be reused.
    for (int i = 0; i < 3; ++i) shrinkingGC();
    ASSERT_NE(c->getScriptObject(), nullptr);
    c->update(2.f);
    EXPECT_EQ(eval("trail.join()"), "update:2") << "traced across compacting GCs";
    JSObject* instance = c->getScriptObject();
    (void)instance;
    c->release();
    EXPECT_EQ(jsb_get_native_proxy(static_cast<Ref*>(c)), nullptr);
    shrinkingGC();
}

TEST_F(ComponentJSTest, HostCleanupLeavesAComponentThatDoesNothing) {
    write("script/Mover.js", kComponentJSMover);
    ComponentJS* c = ComponentJS::create("script/Mover.js");
    c->retain();
    // Cleanup happens while the component is still held, so the calls and the final release run
    // without a script instance. The host is registered again only after them.
    core->cleanup();
    EXPECT_EQ(c->getScriptObject(), nullptr);
    c->update(1.f);
    c->onEnter();
    c->release();
    core->initRegister();
}

}  // namespace component_js_test
}  // namespace mosaic
