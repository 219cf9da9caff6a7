/*
 * Creates event listeners in script, adds them to the director's dispatcher from C++, sends native
 * events and checks which script handlers ran. Handlers push short strings to a script array named
 * trail, and a dispatching test compares its joined text with the calls it expects, in order. Such
 * a test evaluates its script, adds the listener by the name of its global, dispatches, then reads
 * trail.
 */
#include "scripting/EventsTestSupport.h"

namespace mosaic {
namespace event_listener_bindings_test {

class EventListenerBindingsTest : public EventsHostTest {
protected:
    void TearDown() override {
        // Each touch still has the reference that new gave it, and the vector holds plain
        // pointers, so clearing it alone would leak them.
        for (Touch* t : touches) t->release();
        touches.clear();
        EventsHostTest::TearDown();
    }
    // Adds the script listener `name` to the director's dispatcher.
    void add(const char* name, int priority = 1) {
        // Gives null for a global that is missing or no object, so a misspelt name is reported
        // here and not passed to the proxy lookup.
        JSObject* obj = globalObject(name);
        ASSERT_NE(obj, nullptr) << name;
        auto* listener = jsb_proxy_native_as<EventListener>(jsb_get_js_proxy(obj));
        ASSERT_NE(listener, nullptr) << name;
        // The dispatcher's hold keeps the listener past the end of the frame, so add has to run
        // before the pool is cleared.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, priority);
    }
    Touch* touch(int id) {
        auto* t = new Touch();
        t->setTouchInfo(id, 1.f, 2.f);
        touches.push_back(t);
        return t;
    }
    std::vector<Touch*> touches;
};

class ListenerCreateArgsTest : public EventListenerBindingsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListenerCreateArgsTest, CreateTakesNoArguments) {
    const std::string cls = GetParam();
    EXPECT_EQ(eval("cc." + cls + ".create(1)"), "throws: wrong number of arguments: 1, was expecting 0");
    EXPECT_EQ(eval("cc." + cls + ".create(1, 2)"), "throws: wrong number of arguments: 2, was expecting 0");
    EXPECT_EQ(eval("var l = cc." + cls + ".create(); (l instanceof cc." + cls + ") + ':' + __isObjectValid(l)"),
              "true:true");
}

INSTANTIATE_TEST_SUITE_P(Classes, ListenerCreateArgsTest,
                         mosaic_params::Values("EventListenerTouchOneByOne", "EventListenerTouchAllAtOnce",
                                           "EventListenerMouse", "EventListenerKeyboard", "EventListenerFocus"));

struct ClaimCase {
    // Pasted in after the push of 'b' and the touch id, so that entry is logged even when the body
    // throws.
    const char* body;  // of onTouchBegan
    const char* log;
};

// Readable test names: the case, not its bytes.
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << evLabel(c.body); }


class ListenerClaimTest : public EventListenerBindingsTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ListenerClaimTest, OneByOneClaimsOnlyOnBooleanTrue) {
    ASSERT_EQ(eval(std::string("var l = cc.EventListenerTouchOneByOne.create(); var trail = [];"
                               "l.onTouchBegan = function (t, e) { trail.push('b' + t.getID()); ") +
                   GetParam().body +
                   " };"
                   "l.onTouchMoved = function () { trail.push('m'); };"
                   "l.onTouchEnded = function (t, e) { trail.push('e' + e.getEventCode()); }; 1"),
              "1");
    add("l");
    Touch* t = touch(2);
    // One Touch object goes through all three phases, so a claim made at BEGAN can apply to the
    // later ones. With "return true;" the trail grows from b2 to b2,m and then b2,m,e2: the first
    // 2 is the touch id, the last the code of ENDED.
    sendTouch(t, EventTouch::EventCode::BEGAN);
    sendTouch(t, EventTouch::EventCode::MOVED);
    sendTouch(t, EventTouch::EventCode::ENDED);
    EXPECT_EQ(eval("trail.join()"), GetParam().log);
    // A handler that throws must not leave its exception on the context, where later script calls
    // would meet it.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

// An empty body returns undefined, and 1 is truthy but no boolean; neither claims the touch, so
// the move and end handlers stay silent.
INSTANTIATE_TEST_SUITE_P(Results, ListenerClaimTest,
                         mosaic_params::Values(ClaimCase{"return true;", "b2,m,e2"}, ClaimCase{"return false;", "b2"},
                                           ClaimCase{"", "b2"}, ClaimCase{"return 1;", "b2"},
                                           ClaimCase{"throw new Error('began broke');", "b2"}));

TEST_F(EventListenerBindingsTest, MethodsAreLookedUpAtEachEvent) {
    ASSERT_EQ(eval("var l = cc.EventListenerTouchOneByOne.create(); var trail = []; 1"), "1");
    add("l");
    // No handler exists yet, so this touch logs nothing. The second finds the handler set after
    // add, the third comes after its delete, which leaves a single "late".
    sendTouch(touch(1), EventTouch::EventCode::BEGAN);
    ASSERT_EQ(eval("l.onTouchBegan = function () { trail.push('late'); return false; }; 1"), "1");
    sendTouch(touch(2), EventTouch::EventCode::BEGAN);
    ASSERT_EQ(eval("delete l.onTouchBegan; 1"), "1");
    sendTouch(touch(3), EventTouch::EventCode::BEGAN);
    EXPECT_EQ(eval("trail.join()"), "late");
}

TEST_F(EventListenerBindingsTest, AllAtOnceGetsTheTouchArray) {
    ASSERT_EQ(eval("var l = cc.EventListenerTouchAllAtOnce.create(); var trail = [];"
                   "l.onTouchesBegan = function (ts, e) { trail.push(ts.map(function (t) { return t.getID(); }).join('+'));"
                   " };"
                   "l.onTouchesEnded = function (ts) { trail.push('end' + ts.length); }; 1"),
              "1");
    add("l");
    Touch* a = touch(1);
    Touch* b = touch(2);
    // Both touches travel in one event, so the handler runs once and logs 1+2; two calls would
    // give 1,2.
    EventTouch began;
    began.setEventCode(EventTouch::EventCode::BEGAN);
    began.setTouches({a, b});
    director->getEventDispatcher()->dispatchEvent(&began);
    EventTouch ended;
    ended.setEventCode(EventTouch::EventCode::ENDED);
    ended.setTouches({a, b});
    director->getEventDispatcher()->dispatchEvent(&ended);
    EXPECT_EQ(eval("trail.join()"), "1+2,end2");
    // The fixture still holds the touches here, yet the dispatch has left no proxy bound to this
    // one.
    EXPECT_EQ(jsb_get_native_proxy(static_cast<Ref*>(a)), nullptr);
}

TEST_F(EventListenerBindingsTest, KeyboardCallsTheUnderscoredMethods) {
    // The plain names are defined too and log 'wrong', so a call to either would show in the
    // trail.
    ASSERT_EQ(eval("var l = cc.EventListenerKeyboard.create(); var trail = [];"
                   "l._onKeyPressed = function (k, e) { trail.push('p' + k + e.isPressed()); };"
                   "l._onKeyReleased = function (k, e) { trail.push('r' + k + e.isPressed()); };"
                   "l.onKeyPressed = function () { trail.push('wrong'); };"
                   "l.onKeyReleased = function () { trail.push('wrong'); }; 1"),
              "1");
    add("l");
    const int code = int(EventKeyboard::KeyCode::KEY_SPACE);
    EventKeyboard down(EventKeyboard::KeyCode::KEY_SPACE, true);
    EventKeyboard up(EventKeyboard::KeyCode::KEY_SPACE, false);
    director->getEventDispatcher()->dispatchEvent(&down);
    director->getEventDispatcher()->dispatchEvent(&up);
    EXPECT_EQ(eval("trail.join()"), "p" + std::to_string(code) + "true,r" + std::to_string(code) + "false");
}

TEST_F(EventListenerBindingsTest, MouseScrollReachesOnMouseScrollOnlyWhenDefined) {
    ASSERT_EQ(eval("var l = cc.EventListenerMouse.create(); var trail = [];"
                   "l.onMouseDown = function (e) { trail.push('down'); };"
                   "l.onMouseScroll = function (e) { trail.push('scroll' + e.getScrollY()); };"
                   "var quiet = cc.EventListenerMouse.create(); 1"),
              "1");
    add("l");
    // This listener has no methods at all; the getLastError check below shows that a missing one
    // is passed over without an error.
    add("quiet", 2);
    EventMouse scroll(EventMouse::MouseEventType::MOUSE_SCROLL);
    scroll.setScrollData(0.f, -2.f);
    director->getEventDispatcher()->dispatchEvent(&scroll);
    EventMouse down(EventMouse::MouseEventType::MOUSE_DOWN);
    director->getEventDispatcher()->dispatchEvent(&down);
    EXPECT_EQ(eval("trail.join()"), "scroll-2,down");
    EXPECT_TRUE(core->getLastError().empty()) << core->getLastError();
}

TEST_F(EventListenerBindingsTest, UnaddedListenerIsGoneAfterTheFrame) {
    ASSERT_EQ(eval("var l = cc.EventListenerTouchOneByOne.create(); __isObjectValid(l)"), "true");
    endFrame();
    // The global still refers to the script object; only the native behind it went when the pool
    // gave up its reference.
    EXPECT_EQ(eval("__isObjectValid(l)"), "false");
    EXPECT_EQ(jsb_tracked_script_listener_count(), 0u) << "its reset record went with it";
}

TEST_F(EventListenerBindingsTest, ListenerObjectSurvivesCompactingGCs) {
    ASSERT_EQ(eval("var trail = []; (function () { var l = cc.EventListenerTouchOneByOne.create();"
                   " l.onTouchBegan = function () { trail.push('b'); return false; }; globalThis.keep = l; })(); 1"),
              "1");
    add("keep");
    ASSERT_EQ(eval("keep = null; 1"), "1");
    // Compaction can move the object, so a raw pointer that was not updated would go stale; the
    // handler must still be found afterwards.
    for (int i = 0; i < 3; ++i) shrinkingGC();
    sendTouch(touch(5), EventTouch::EventCode::BEGAN);
    EXPECT_EQ(eval("trail.join()"), "b") << "the dispatcher owns the native, its proxy keeps the object";
}

}  // namespace event_listener_bindings_test
}  // namespace mosaic
