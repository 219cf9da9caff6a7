#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace testing {

// What probes saw, in order: "a.start", "a.update 0.5", "a.stop", "a.step".
using ActionsLog = std::vector<std::string>;

inline std::string actionsLogValue(const char* what, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %g", what, static_cast<double>(value));
    return text;
}

// An interval action that writes its protocol calls into a log. A hook may
// run inside its step (after the interval bookkeeping) to mutate the manager.
class ActionsProbe : public ActionInterval {
public:
    static ActionsProbe* create(const std::string& name, float duration, ActionsLog* log) {
        auto* probe = new ActionsProbe(name, log);
        probe->initWithDuration(duration);
        probe->autorelease();
        return probe;
    }

    ~ActionsProbe() override {
        if (destroyed) *destroyed = true;
    }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        note(_name + ".start");
    }
    void stop() override {
        note(_name + ".stop");
        ActionInterval::stop();
    }
    void step(float dt) override {
        note(_name + ".step");
        ActionInterval::step(dt);
        if (onStep) {
            // The hook may drop the last reference to this probe.
            auto hook = onStep;
            hook(this);
        }
    }
    void update(float t) override {
        lastUpdate = t;
        note(actionsLogValue((_name + ".update").c_str(), t));
    }
    ActionsProbe* clone() const override { return ActionsProbe::create(_name + "'", _duration, _log); }
    ActionsProbe* reverse() const override { return ActionsProbe::create(_name + "~", _duration, _log); }

    std::function<void(ActionsProbe*)> onStep;
    bool* destroyed = nullptr;
    float lastUpdate = -1.0f;

private:
    ActionsProbe(std::string name, ActionsLog* log) : _name(std::move(name)), _log(log) {}
    void note(const std::string& line) {
        if (_log) _log->push_back(line);
    }
    std::string _name;
    ActionsLog* _log;
};

// An instant action that logs its calls.
class ActionsInstantProbe : public ActionInstant {
public:
    static ActionsInstantProbe* create(const std::string& name, ActionsLog* log) {
        auto* probe = new ActionsInstantProbe(name, log);
        probe->autorelease();
        return probe;
    }
    void startWithTarget(Node* target) override {
        ActionInstant::startWithTarget(target);
        note(_name + ".start");
    }
    void stop() override {
        note(_name + ".stop");
        ActionInstant::stop();
    }
    void update(float t) override { note(actionsLogValue((_name + ".update").c_str(), t)); }
    ActionsInstantProbe* clone() const override { return create(_name + "'", _log); }
    ActionsInstantProbe* reverse() const override { return create(_name + "~", _log); }

private:
    ActionsInstantProbe(std::string name, ActionsLog* log) : _name(std::move(name)), _log(log) {}
    void note(const std::string& line) {
        if (_log) _log->push_back(line);
    }
    std::string _name;
    ActionsLog* _log;
};

// A fresh action manager driven by a real scheduler with fixed time steps.
// Nodes made here use this manager, so their own calls reach it too.
class ActionsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance();
        scheduler = new Scheduler();
        manager = new ActionManager();
        scheduler->scheduleUpdate(manager, Scheduler::PRIORITY_SYSTEM, false);
    }

    void TearDown() override {
        manager->removeAllActions();
        scheduler->unscheduleAll();
        PoolManager::getInstance()->getCurrentPool()->clear();
        safeRelease(manager);
        safeRelease(scheduler);
    }

    Node* makeNode() {
        Node* node = Node::create();
        node->setActionManager(manager);
        return node;
    }

    // One frame of the given length.
    void tick(float dt) { scheduler->update(dt); }
    void ticks(int count, float dt) {
        for (int i = 0; i < count; ++i) tick(dt);
    }
    // Runs the action on the node until it is gone from the manager (bounded).
    int runToEnd(Action* action, Node* node, float dt, int limit = 10000) {
        manager->addAction(action, node, false);
        int frames = 0;
        while (manager->getNumberOfRunningActionsInTarget(node) > 0 && frames < limit) {
            tick(dt);
            ++frames;
        }
        return frames;
    }

    ActionsLog log;
    Scheduler* scheduler = nullptr;
    ActionManager* manager = nullptr;
};

}  // namespace testing
}  // namespace mosaic
