#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class CallFunc;
class Scheduler;

namespace studio {

class ActionNode;
class StudioBinaryLoader;
class StudioBinaryNode;

// One named animation of an old-format UI file: its action nodes, its unit
// time (seconds per editor frame) and total time. It plays once or in a
// loop, and notices its end by checking its nodes on every frame.
class ActionObject : public Ref {
public:
    ActionObject();
    ~ActionObject() override;

    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() const { return _name.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool getLoop() const { return _loop; }
    // Also passed to every action node, which rebuilds its action.
    void setUnitTime(float time);
    float getUnitTime() const { return _unitTime; }
    void setCurrentTime(float time) { _currentTime = time; }
    float getCurrentTime() const { return _currentTime; }
    float getTotalTime() const { return _totalTime; }
    bool isPlaying() const { return _playing; }

    void initWithDictionary(const rapidjson::Value& dic, Ref* root);
    void initWithBinary(StudioBinaryLoader* loader, StudioBinaryNode* node, Ref* root);

    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);

    void play();
    // The callback runs at every end; it is held until replaced.
    void play(CallFunc* func);
    void pause();
    void stop();
    void updateToFrameByTime(float time);
    // The per-frame end check while playing.
    void simulationActionUpdate(float dt);

private:
    void appendNode(ActionNode* node);
    void computeTotalTime();

    Vector<ActionNode*> _actionNodeList;
    std::string _name;
    bool _loop = false;
    bool _playing = false;
    float _unitTime = 0.1f;
    float _currentTime = 0.0f;
    Scheduler* _scheduler = nullptr;
    CallFunc* _callback = nullptr;
    float _totalTime = 0.0f;
};

}  // namespace studio
}  // namespace mosaic
