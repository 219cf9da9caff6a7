#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actions/TransitionTestSupport.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/TransitionMoveIn.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/Scheduler.h"

// A scene change asked for from a callback: every callback of a scene change
// (a replace, a push, a pop and a pop to a level), of a scene the director
// drops before it shows (a replaced next scene, a covered scene a pop to a
// level takes off) and of the loops that call scripts (a listener, a touch,
// a timer, an action's callFunc, each also changing the loop that called it,
// and a timer or an action while a transition runs), every call the director
// has, plain and through every transition kind, each landing on the scene
// asked for last with every callback called once.
namespace scene_change_request_test {

using mosaic::Director;
using mosaic::Scene;
using mosaic::testing::TransitionStage;
using transition_kinds_test::TransitionKindCase;
using transition_kinds_test::TransitionMaker;

enum class Hook { ExitStart, Exit, Cleanup, Enter, EnterDone };
const char* const kHookNames[] = {"exitStart", "exit", "cleanup", "enter", "enterDone"};

// A scene that counts its callbacks and runs a hook the first time one comes.
class CountingScene : public Scene {
public:
    static CountingScene* make(const std::string& name) {
        auto* scene = new CountingScene(name);
        scene->init();
        return scene;  // held by the test: released in TearDown
    }
    void onExitTransitionDidStart() override {
        note(Hook::ExitStart);
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note(Hook::Exit);
        Scene::onExit();
    }
    void cleanup() override {
        note(Hook::Cleanup);
        Scene::cleanup();
    }
    void onEnter() override {
        note(Hook::Enter);
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note(Hook::EnterDone);
        Scene::onEnterTransitionDidFinish();
    }
    int count(Hook hook) const {
        auto it = _counts.find(hook);
        return it == _counts.end() ? 0 : it->second;
    }
    void clearCounts() { _counts.clear(); }
    void hookOnce(Hook hook, std::function<void()> fn) {
        _hook = hook;
        _fn = std::move(fn);
    }
    const std::string& name() const { return _name; }

private:
    explicit CountingScene(std::string name) : _name(std::move(name)) {}
    void note(Hook hook) {
        ++_counts[hook];
        if (_fn && hook == _hook) {
            std::function<void()> fn = std::move(_fn);
            _fn = nullptr;
            fn();
        }
    }
    std::string _name;
    std::map<Hook, int> _counts;
    Hook _hook = Hook::Enter;
    std::function<void()> _fn;
};

// Where the request is made: a callback of the change (R leaving, A
// arriving), a loop's callback while R runs, which also changes that loop,
// or the callback of a scene the director drops before it ever shows A.
enum class Source {
    ExitStart,
    Exit,
    Cleanup,
    Enter,
    EnterDone,
    ListenerRemovesItself,
    ListenerAddsAnother,
    TouchRemovesItsNode,
    TimerReschedules,
    CallFuncRemovesNode,
    // A timer, or an action of the leaving scene, while a transition from R
    // to A runs: the request leaves from A once the transition lands.
    TimerWhileTransitionRuns,
    CallFuncWhileTransitionRuns,
    // D, asked for and replaced by A before it was shown, is cleaned up.
    ReplacedNextSceneCleanup,
    // D, covered between A and R, is cleaned up by the pop to A's level,
    // or by a second pop, which drops it before it showed again.
    PopToLevelWalkCleanup,
    PoppedNextSceneCleanup,
};
const char* const kSourceNames[] = {"exitStart",
                                    "exit",
                                    "cleanup",
                                    "enter",
                                    "enterDone",
                                    "ListenerRemovesItself",
                                    "ListenerAddsAnother",
                                    "TouchRemovesItsNode",
                                    "TimerReschedules",
                                    "CallFuncRemovesNode",
                                    "TimerWhileTransitionRuns",
                                    "CallFuncWhileTransitionRuns",
                                    "ReplacedNextSceneCleanup",
                                    "PopToLevelWalkCleanup",
                                    "PoppedNextSceneCleanup"};
constexpr Source kLastSource = Source::PoppedNextSceneCleanup;
bool isChangeHook(Source source) { return source <= Source::EnterDone; }
bool isWhileTransition(Source source) {
    return source == Source::TimerWhileTransitionRuns ||
           source == Source::CallFuncWhileTransitionRuns;
}
// Asked for before A was ever shown: carried out as soon as the director's
// call that dropped the scene returns, so A never arrives (unless the
// request leads back to it).
bool isBeforeArrival(Source source) {
    return source >= Source::ReplacedNextSceneCleanup;
}
bool isLoop(Source source) {
    return !isChangeHook(source) && !isWhileTransition(source) && !isBeforeArrival(source);
}

// The change the request is made in, from the running R: none (a loop's
// callback), R replaced by A, A pushed over R, R popped back to A below it,
// or a pop to A's level from [S0, A, D, R].
enum class Change { None, Replace, Push, Pop, PopToLevel };
const char* const kChangeNames[] = {"", "Replace", "Push", "Pop", "PopToLevel"};

// What the callback asks the director for, from the stack the change left.
enum class Call { None, Replace, Push, Pop, PopToRoot, ReplaceTwice, PushThenPop };
const char* const kCallNames[] = {"None",      "Replace",      "Push",       "Pop",
                                  "PopToRoot", "ReplaceTwice", "PushThenPop"};

struct ChangeCase {
    std::string kind;      // "Plain" or the transition kind
    TransitionMaker make;  // null for plain
    // The change itself is plain; only the requests go through `make`.
    bool plainChange;
    Change change;
    Source source;
    Call call;
};

// The stack of scene names the setup builds, the change leaves and the call
// then leaves.
std::vector<std::string> setupStack(Change change) {
    if (change == Change::Pop) return {"S0", "A", "R"};
    if (change == Change::PopToLevel) return {"S0", "A", "D", "R"};
    return {"S0", "R"};
}

std::vector<std::string> stackAfterChange(Change change) {
    if (change == Change::None) return {"S0", "R"};
    if (change == Change::Push) return {"S0", "R", "A"};
    return {"S0", "A"};
}

std::vector<std::string> stackAfterCall(std::vector<std::string> stack, Call call) {
    switch (call) {
        case Call::Replace:
            stack.back() = "B";
            break;
        case Call::Push:
            stack.push_back("B");
            break;
        case Call::Pop:
            stack.pop_back();
            break;
        case Call::PopToRoot:
            stack.resize(1);
            break;
        case Call::ReplaceTwice:
            stack.back() = "C";
            break;
        case Call::None:
        case Call::PushThenPop:
            break;
    }
    return stack;
}

Change changeOf(Source source, Change hookChange) {
    if (isLoop(source)) return Change::None;
    if (isWhileTransition(source)) return Change::Replace;
    if (source == Source::ReplacedNextSceneCleanup) return Change::Replace;
    if (source == Source::PopToLevelWalkCleanup) return Change::PopToLevel;
    // From the same stack, [S0, A, D, R], to the same one, [S0, A].
    if (source == Source::PoppedNextSceneCleanup) return Change::PopToLevel;
    return hookChange;
}

std::vector<ChangeCase> changeCases() {
    // The kind whose requests are also made in plain changes: a transition
    // asked for from a plain change leaves the scene that change brings in.
    const char* const requestKind = "MoveInL";
    std::vector<ChangeCase> kinds{
        {"Plain", nullptr, false, Change::None, Source::Enter, Call::Replace}};
    for (const TransitionKindCase& kind : transition_kinds_test::transitionKinds())
        kinds.push_back({kind.name, kind.make, false, Change::None, Source::Enter, Call::Replace});
    std::vector<ChangeCase> cases;
    for (const ChangeCase& kind : kinds) {
        const bool plain = !kind.make;
        const bool requestsOnly = kind.kind == requestKind;
        for (int source = 0; source <= static_cast<int>(kLastSource); ++source) {
            const Source from = static_cast<Source>(source);
            // The scenes a director's call drops are plain scenes; the
            // requests go through the kind.
            if (isBeforeArrival(from) && !plain && !requestsOnly) continue;
            for (int call = 0; call <= static_cast<int>(Call::PushThenPop); ++call) {
                const Call what = static_cast<Call>(call);
                // A change without a request is every other test.
                if (!isLoop(from) && what == Call::None) continue;
                ChangeCase c{kind.kind, kind.make, false, Change::None, from, what};
                if (!isChangeHook(from)) {
                    c.change = changeOf(from, Change::None);
                    c.plainChange = isBeforeArrival(from);
                    cases.push_back(c);
                    continue;
                }
                for (Change change :
                     {Change::Replace, Change::Push, Change::Pop, Change::PopToLevel}) {
                    // A pushed-over scene is not cleaned up.
                    if (change == Change::Push && from == Source::Cleanup) continue;
                    const bool popping = change == Change::Pop || change == Change::PopToLevel;
                    if (popping && !plain && !requestsOnly) continue;
                    c.change = change;
                    c.plainChange = popping;
                    cases.push_back(c);
                    if (requestsOnly && !popping) {
                        c.plainChange = true;
                        cases.push_back(c);
                    }
                }
            }
        }
    }
    return cases;
}

std::string changeName(const ChangeCase& c) {
    const std::string name = kChangeNames[static_cast<int>(c.change)];
    const bool marked = c.plainChange && c.make && !isBeforeArrival(c.source) &&
                        (c.change == Change::Replace || c.change == Change::Push);
    return marked ? "Plain" + name : name;
}

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.kind << " " << changeName(c) << " " << kSourceNames[static_cast<int>(c.source)] << " "
         << kCallNames[static_cast<int>(c.call)];
}

std::string changeCaseName(const ::testing::TestParamInfo<ChangeCase>& info) {
    const ChangeCase& c = info.param;
    const std::string change = isChangeHook(c.source) ? changeName(c) + "_" : "";
    return c.kind + "_" + change + kSourceNames[static_cast<int>(c.source)] + "_" +
           kCallNames[static_cast<int>(c.call)];
}

class SceneChangeRequest : public ::testing::TestWithParam<ChangeCase> {
protected:
    // One headless view for the whole table: each case starts from a root
    // of its own.
    static void SetUpTestSuite() { shared = new TransitionStage(48, 32); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        for (const char* name : {"S0", "R", "A", "B", "C", "D"})
            scenes[name] = CountingScene::make(name);
        if (director()->getRunningScene()) {
            director()->popToRootScene();
            director()->replaceScene(scenes["S0"]);
        } else {
            director()->runWithScene(scenes["S0"]);
        }
        ASSERT_TRUE(settleOn(scenes["S0"])) << "the case before left a change that never landed";
        const std::vector<std::string> stack = setupStack(GetParam().change);
        for (size_t i = 1; i < stack.size(); ++i) {
            director()->pushScene(scenes[stack[i]]);
            ASSERT_TRUE(settleOn(scenes[stack[i]])) << "the push of " << stack[i] << " hung";
        }
        for (auto& entry : scenes) entry.second->clearCounts();
    }
    void TearDown() override {
        for (auto& entry : scenes) {
            entry.second->hookOnce(Hook::Enter, nullptr);
            entry.second->release();
        }
    }
    Director* director() const { return stage.director(); }
    // The scene to ask for: itself, or the case's transition to it.
    Scene* to(const char* name) {
        Scene* scene = scenes[name];
        return GetParam().make ? GetParam().make(0.05f, scene) : scene;
    }
    // The scene the change brings in: itself in a plain change.
    Scene* changeTo(const char* name) { return GetParam().plainChange ? scenes[name] : to(name); }
    void makeChange(Change change) {
        switch (change) {
            case Change::Replace:
                director()->replaceScene(changeTo("A"));
                break;
            case Change::Push:
                director()->pushScene(changeTo("A"));
                break;
            case Change::Pop:
                director()->popScene();
                break;
            case Change::PopToLevel:
                director()->popToSceneStackLevel(2);
                break;
            case Change::None:
                break;
        }
    }
    void ask(Call call) {
        switch (call) {
            case Call::None:
                break;
            case Call::Replace:
                director()->replaceScene(to("B"));
                break;
            case Call::Push:
                director()->pushScene(to("B"));
                break;
            case Call::Pop:
                director()->popScene();
                break;
            case Call::PopToRoot:
                director()->popToRootScene();
                break;
            case Call::ReplaceTwice:
                director()->replaceScene(to("B"));
                director()->replaceScene(to("C"));
                break;
            case Call::PushThenPop:
                director()->pushScene(to("B"));
                director()->popScene();
                break;
        }
    }
    void tap() {
        const intptr_t id = 1;
        float x = 20;
        float y = 16;
        stage.harness.view()->injectTouches(mosaic::TouchPhase::BEGAN, 1, &id, &x, &y);
        stage.harness.view()->injectTouches(mosaic::TouchPhase::ENDED, 1, &id, &x, &y);
    }
    // Runs the loop's callback once while R runs; it changes its own loop,
    // asks for the case's call, and the loop's own outcome is checked.
    void runLoop(Source source, int& asked) {
        mosaic::EventDispatcher* events = director()->getEventDispatcher();
        mosaic::Scheduler* scheduler = director()->getScheduler();
        const Call call = GetParam().call;
        switch (source) {
            case Source::ListenerRemovesItself: {
                int heard = 0;
                mosaic::EventListenerCustom* self = nullptr;
                self = events->addCustomEventListener("ping", [&](mosaic::EventCustom*) {
                    ++heard;
                    events->removeEventListener(self);
                    ++asked;
                    ask(call);
                });
                events->dispatchCustomEvent("ping");
                events->dispatchCustomEvent("ping");
                EXPECT_EQ(heard, 1) << "a listener that removed itself heard on";
                break;
            }
            case Source::ListenerAddsAnother: {
                int first = 0;
                int added = 0;
                events->addCustomEventListener("ping", [&](mosaic::EventCustom*) {
                    if (++first > 1) return;
                    events->addCustomEventListener("ping", [&](mosaic::EventCustom*) { ++added; });
                    ++asked;
                    ask(call);
                });
                events->dispatchCustomEvent("ping");
                EXPECT_EQ(added, 0) << "the added listener heard the event it was added in";
                events->dispatchCustomEvent("ping");
                EXPECT_EQ(added, 1) << "the added listener missed the next event";
                events->removeCustomEventListeners("ping");
                break;
            }
            case Source::TouchRemovesItsNode: {
                auto* node = mosaic::Node::create();
                node->setContentSize(mosaic::Size(48, 32));
                scenes["R"]->addChild(node);
                node->retain();
                int began = 0;
                auto* listener = mosaic::EventListenerTouchOneByOne::create();
                listener->onTouchBegan = [&, node](mosaic::Touch*, mosaic::Event*) {
                    ++began;
                    node->removeFromParent();
                    ++asked;
                    ask(call);
                    return true;
                };
                events->addEventListenerWithSceneGraphPriority(listener, node);
                stage.frames(1);
                tap();
                stage.frames(1);
                tap();
                stage.frames(1);
                EXPECT_EQ(began, 1) << "a node removed in its own touch callback still heard touches";
                EXPECT_EQ(node->getParent(), nullptr);
                node->release();
                break;
            }
            case Source::TimerReschedules: {
                int first = 0;
                int second = 0;
                scheduler->schedule(
                    [&](float) {
                        ++first;
                        scheduler->unschedule("first", this);
                        scheduler->schedule([&](float) { ++second; }, this, 0.0f, false, "second");
                        ++asked;
                        ask(call);
                    },
                    this, 0.0f, false, "first");
                stage.frames(4);
                EXPECT_EQ(first, 1) << "a timer that unscheduled itself fired again";
                EXPECT_GE(second, 1) << "the timer it scheduled never fired";
                scheduler->unscheduleAllForTarget(this);
                break;
            }
            case Source::CallFuncRemovesNode: {
                auto* node = mosaic::Node::create();
                scenes["R"]->addChild(node);
                node->retain();
                int called = 0;
                node->runAction(mosaic::RotateBy::create(10.0f, 90.0f));
                node->runAction(mosaic::Sequence::create(mosaic::CallFunc::create([&, node] {
                                                             ++called;
                                                             node->stopAllActions();
                                                             node->removeFromParent();
                                                             ++asked;
                                                             ask(call);
                                                         }),
                                                         mosaic::MoveBy::create(1.0f, mosaic::Vec2(10, 0)),
                                                         nullptr));
                stage.frames(4);
                EXPECT_EQ(called, 1);
                EXPECT_EQ(node->getParent(), nullptr);
                EXPECT_EQ(node->getNumberOfRunningActions(), 0) << "the node's actions went on";
                EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
                node->release();
                break;
            }
            default:
                break;
        }
    }
    bool transitionRuns() const {
        auto* transition = dynamic_cast<mosaic::TransitionScene*>(director()->getRunningScene());
        return transition && transition->isRunning() && !transition->hasHandedOver();
    }
    // Replaces R by a transition to A (the case's kind, or a move for the
    // plain requests) and asks for the case's call from a timer or from R's
    // own action while that transition runs.
    void askWhileTransitionRuns(Source source, int& asked) {
        const Call call = GetParam().call;
        auto askNow = [this, call, &asked] {
            EXPECT_TRUE(transitionRuns()) << "asked while no transition ran";
            ++asked;
            ask(call);
        };
        Scene* a = scenes["A"];
        // Long enough to ask half-way (12 frames).
        Scene* transition =
            GetParam().make ? GetParam().make(0.2f, a) : mosaic::TransitionMoveInL::create(0.2f, a);
        if (source == Source::TimerWhileTransitionRuns) {
            director()->getScheduler()->schedule(
                [this, askNow, &asked](float) {
                    if (asked == 0 && transitionRuns()) askNow();
                },
                this, 0.0f, false, "askWhileTransitionRuns");
        } else {
            // The leaving scene still runs while the transition shows it.
            scenes["R"]->runAction(mosaic::Sequence::create(mosaic::DelayTime::create(0.1f),
                                                            mosaic::CallFunc::create(askNow), nullptr));
        }
        director()->replaceScene(transition);
    }
    // Frames until the scene runs with no change pending (bounded).
    bool settleOn(Scene* scene) {
        for (int i = 0; i < 240; ++i) {
            stage.frames(1);
            if (director()->getRunningScene() == scene && !director()->getNextScene() &&
                !director()->isChangingScene())
                return true;
        }
        return false;
    }

    static TransitionStage* shared;
    TransitionStage& stage = *shared;
    std::map<std::string, CountingScene*> scenes;
};

TransitionStage* SceneChangeRequest::shared = nullptr;

TEST_P(SceneChangeRequest, LandsOnTheLastSceneAskedForWithEachCallbackOnce) {
    const ChangeCase& c = GetParam();
    const bool change = c.change != Change::None;
    const std::vector<std::string> setup = setupStack(c.change);
    const std::vector<std::string> afterChange = stackAfterChange(c.change);
    const std::vector<std::string> after = stackAfterCall(afterChange, c.call);
    // X: the scene the change brings in, or R when there is none.
    CountingScene* x = scenes[afterChange.back()];
    CountingScene* lands = scenes[after.back()];
    CountingScene* r = scenes["R"];
    auto inList = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    int asked = 0;
    auto askOnce = [&] {
        ++asked;
        ask(c.call);
    };
    if (isWhileTransition(c.source)) {
        askWhileTransitionRuns(c.source, asked);
    } else if (c.source == Source::ReplacedNextSceneCleanup) {
        scenes["D"]->hookOnce(Hook::Cleanup, askOnce);
        director()->replaceScene(scenes["D"]);
        makeChange(c.change);
    } else if (c.source == Source::PoppedNextSceneCleanup) {
        scenes["D"]->hookOnce(Hook::Cleanup, askOnce);
        director()->popScene();
        director()->popScene();
    } else if (isBeforeArrival(c.source) || isChangeHook(c.source)) {
        // The leaving scene's callbacks, the arriving one's, or the covered
        // scene's that the pop drops.
        const bool onLeaving = c.source <= Source::Cleanup;
        const char* hooked = isBeforeArrival(c.source) ? "D" : onLeaving ? "R" : "A";
        const Hook hook = isBeforeArrival(c.source) ? Hook::Cleanup : static_cast<Hook>(c.source);
        scenes[hooked]->hookOnce(hook, askOnce);
        makeChange(c.change);
    } else {
        runLoop(c.source, asked);
    }
    if (isBeforeArrival(c.source)) {
        EXPECT_EQ(asked, 1) << "the dropped scene was not called back by the director's call";
    }
    const bool settled = settleOn(lands);
    director()->getScheduler()->unscheduleAllForTarget(this);
    ASSERT_TRUE(settled) << "never landed on " << after.back();
    stage.frames(2);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(director()->getRunningScene(), lands);
    EXPECT_TRUE(lands->isRunning());
    EXPECT_EQ(director()->getSceneStackSize(), after.size());
    for (auto& entry : scenes) {
        for (int hook = 0; hook <= static_cast<int>(Hook::EnterDone); ++hook)
            EXPECT_LE(entry.second->count(static_cast<Hook>(hook)), 1)
                << entry.first << "." << kHookNames[hook] << " came more than once";
    }
    if (change) {
        // R left in the change, whatever came after.
        EXPECT_EQ(r->count(Hook::ExitStart), 1);
        EXPECT_EQ(r->count(Hook::Exit), 1);
    }
    if (isBeforeArrival(c.source)) {
        // The request took A away before it ever showed.
        EXPECT_EQ(x->count(Hook::Enter), lands == x ? 1 : 0);
        EXPECT_EQ(x->count(Hook::Exit), 0);
        EXPECT_EQ(scenes["D"]->count(Hook::Enter), 0);
    } else if (change) {
        // A arrived whole before the request took it away.
        EXPECT_EQ(x->count(Hook::Enter), 1);
        EXPECT_EQ(x->count(Hook::EnterDone), 1);
    }
    if (lands != x || change) {
        EXPECT_EQ(lands->count(Hook::Enter), 1);
        EXPECT_EQ(lands->count(Hook::EnterDone), 1);
    }
    // Only a scene that left in the change (R, back from a push) exits.
    if (!(change && lands == r)) {
        EXPECT_EQ(lands->count(Hook::Exit), 0);
    }
    if (lands != x && !isBeforeArrival(c.source)) {
        EXPECT_EQ(x->count(Hook::ExitStart), 1);
        EXPECT_EQ(x->count(Hook::Exit), 1);
    }
    // A scene that was stacked or shown is cleaned up once when it has left
    // the stack for good, and never while it is still on it.
    for (auto& entry : scenes) {
        CountingScene* scene = entry.second;
        if (!inList(setup, entry.first) && scene->count(Hook::Enter) == 0) continue;
        EXPECT_EQ(scene->count(Hook::Cleanup), inList(after, entry.first) ? 0 : 1)
            << entry.first << (inList(after, entry.first) ? " is stacked" : " has left the stack");
    }
    if (c.call == Call::ReplaceTwice || c.call == Call::PushThenPop) {
        // B was asked for and replaced (or popped) before it ever ran.
        EXPECT_EQ(scenes["B"]->count(Hook::Enter), 0);
        EXPECT_FALSE(scenes["B"]->isRunning());
    }
    // Whatever is not stacked is held by the test alone: no request or
    // transition kept it.
    for (auto& entry : scenes) {
        if (inList(after, entry.first)) continue;
        EXPECT_EQ(entry.second->getReferenceCount(), 1u) << entry.first << " is still held";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, SceneChangeRequest, mosaic_params::ValuesIn(changeCases()),
                         changeCaseName);

// A request held for a transition to land goes with the director when it
// ends first.
TEST(SceneChangeRequestHeld, EndingTheDirectorReleasesThem) {
    TransitionStage stage(32, 32);
    if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    CountingScene* root = CountingScene::make("root");
    CountingScene* first = CountingScene::make("first");
    CountingScene* asked = CountingScene::make("asked");
    stage.harness.run(root);
    first->hookOnce(Hook::Enter, [&] { stage.director()->pushScene(asked); });
    stage.director()->replaceScene(mosaic::TransitionScene::create(1.0f, first));
    stage.frames(3);
    EXPECT_TRUE(stage.director()->isChangingScene());
    EXPECT_EQ(asked->getReferenceCount(), 2u) << "the held push keeps it";
    stage.director()->end();
    stage.director()->mainLoop();
    EXPECT_EQ(asked->getReferenceCount(), 1u);
    EXPECT_EQ(asked->count(Hook::Enter), 0);
    for (CountingScene* scene : {root, first, asked}) scene->release();
}

// Null (what a create that failed hands back) is refused by each call that
// takes a scene, with a line naming the call; nothing changes.
TEST(DirectorNullScene, IsRefusedWithALine) {
    TransitionStage stage(32, 32);
    if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    CountingScene* root = CountingScene::make("root");
    stage.harness.run(root);
    Director* director = stage.director();
    using Call = void (Director::*)(Scene*);
    const std::pair<const char*, Call> calls[] = {{"runWithScene", &Director::runWithScene},
                                                  {"pushScene", &Director::pushScene},
                                                  {"replaceScene", &Director::replaceScene}};
    for (const auto& call : calls) {
        ::testing::internal::CaptureStdout();
        (director->*call.second)(nullptr);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(std::string("Director::") + call.first + ": refused a null scene"), std::string::npos)
            << out;
        stage.frames(1);
        EXPECT_EQ(director->getRunningScene(), root);
        EXPECT_EQ(director->getSceneStackSize(), 1u);
        EXPECT_EQ(director->getNextScene(), nullptr);
    }
    root->release();
}

}  // namespace scene_change_request_test
