#pragma once

#include <vector>

#include <rapidjson/document.h>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class Node;
class Sequence;
class Spawn;

namespace studio {

class ActionFrame;
class StudioBinaryLoader;
class StudioBinaryNode;

// The key frames of one animated widget of an old-format UI animation, in
// five tracks (move, scale, rotation, fade, tint). It builds one engine
// action from them (a spawn of one sequence per track), plays it on the
// widget, and can show the widget as it is at any time of the animation.
class ActionNode : public Ref {
public:
    ActionNode();
    ~ActionNode() override;

    // Shows the widget as it is `time` seconds into the animation; true when
    // the last track that changed something lay between two frames or on one.
    virtual bool updateActionToTimeLine(float time);
    virtual void playAction();
    virtual void stopAction();
    // `root` is the root widget of the UI tree the node animates.
    virtual void initWithDictionary(const rapidjson::Value& dic, Ref* root);
    virtual void initWithBinary(StudioBinaryLoader* loader, StudioBinaryNode* node, Ref* root);
    virtual bool isActionDoneOnce();
    virtual Node* getActionNode();
    virtual Spawn* refreshActionProperty();
    virtual void runAction();
    virtual void initActionNodeFromRoot(Ref* root);
    virtual void easingToFrame(float duration, float delayTime, ActionFrame* srcFrame, ActionFrame* destFrame);

    void setObject(Ref* object);
    Ref* getObject() const { return _object; }
    void setUnitTime(float unitTime);
    float getUnitTime() const { return _unitTime; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    int getFirstFrameIndex() const;
    int getLastFrameIndex() const;

private:
    static constexpr int kTrackCount = 5;

    void storeFrame(int track, ActionFrame* frame, int index, int easing, const std::vector<float>& parameters);

    float _unitTime = 0.1f;
    int _actionTag = 0;
    Spawn* _actionSpawn = nullptr;
    Sequence* _action = nullptr;
    Ref* _object = nullptr;
    Vector<ActionFrame*> _frameArray[kTrackCount];
    int _frameArrayNum = kTrackCount;
};

}  // namespace studio
}  // namespace mosaic
