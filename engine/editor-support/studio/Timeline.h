#pragma once

#include <cstdint>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class Node;

namespace studio {
namespace timeline {

class ActionTimeline;
class Frame;

// The key frames of one property of one node, in ascending frame order, and
// which of them is current. A jump (gotoFrame) finds the key frame by binary
// search; a step (stepToFrame) walks forward and enters the passed frames
// that ask for it (event frames).
class Timeline : public Ref {
public:
    static Timeline* create();

    Timeline() = default;
    ~Timeline() override;

    virtual void gotoFrame(int frameIndex);
    virtual void stepToFrame(int frameIndex);

    virtual const Vector<Frame*>& getFrames() const { return _frames; }
    virtual void addFrame(Frame* frame);
    virtual void insertFrame(Frame* frame, int index);
    virtual void removeFrame(Frame* frame);

    virtual void setActionTag(int tag) { _actionTag = tag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual void setNode(Node* node);
    virtual Node* getNode() const { return _node; }
    virtual void setActionTimeline(ActionTimeline* action) { _actionTimeline = action; }
    virtual ActionTimeline* getActionTimeline() const { return _actionTimeline; }

    virtual Timeline* clone();

    Frame* getCurrentKeyFrame() const { return _currentKeyFrame; }

protected:
    virtual void applyFrame(int frameIndex);
    virtual void seekKeyFrame(int frameIndex);
    virtual void advanceKeyFrame(int frameIndex);

    void resetCurrent();

    Vector<Frame*> _frames;
    Frame* _currentKeyFrame = nullptr;
    unsigned int _currentKeyFrameIndex = 0;
    int _fromIndex = 0;
    int _toIndex = 0;
    unsigned int _betweenDuration = 0;
    int _actionTag = 0;
    ActionTimeline* _actionTimeline = nullptr;
    Node* _node = nullptr;
    // Counts changes of the frame list, so a walk notices one made under it.
    unsigned int _framesVersion = 0;
};

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
