/*
 * Picks the key frame that governs a playhead position and applies it with a fraction of the way
 * to the next one. A jump goes through seekKeyFrame and a step through advanceKeyFrame; both leave
 * the current frame, its start index and the interval length behind, and applyFrame turns these
 * into the fraction. The two share that state, so a step carries on from wherever the last jump
 * ended. Edits to the frame list raise a version number that a running walk checks.
 */
#include "engine/editor-support/studio/Timeline.h"

#include <new>

#include "engine/editor-support/studio/Frame.h"

namespace mosaic {
namespace studio {
namespace timeline {

Timeline* Timeline::create() {
    auto* timeline = new (std::nothrow) Timeline();
    if (timeline) timeline->autorelease();
    return timeline;
}

Timeline::~Timeline() = default;

void Timeline::gotoFrame(int frameIndex) {
    // Both lookups read the first and last frame without a check, so an empty list has to stop
    // here.
    if (_frames.empty()) return;
    seekKeyFrame(frameIndex);
    applyFrame(frameIndex);
}

void Timeline::stepToFrame(int frameIndex) {
    if (_frames.empty()) return;
    advanceKeyFrame(frameIndex);
    applyFrame(frameIndex);
}

void Timeline::addFrame(Frame* frame) {
    if (frame == nullptr) return;
    _frames.pushBack(frame);
    ++_framesVersion;
    frame->setTimeline(this);
}

void Timeline::insertFrame(Frame* frame, int index) {
    // An index equal to the size is accepted and appends. The caller keeps the list in ascending
    // order, since nothing is sorted here.
    if (frame == nullptr || index < 0 || static_cast<size_t>(index) > _frames.size()) return;
    _frames.insert(static_cast<size_t>(index), frame);
    ++_framesVersion;
    frame->setTimeline(this);
}

// With a zero interval no position counts as inside it, so the next step cannot return early and
// its walk starts at the first frame. applyFrame does nothing while the current frame is null.
void Timeline::resetCurrent() {
    _currentKeyFrame = nullptr;
    _currentKeyFrameIndex = 0;
    _fromIndex = 0;
    _toIndex = 0;
    _betweenDuration = 0;
}

void Timeline::removeFrame(Frame* frame) {
    if (frame == nullptr) return;
    // The current key frame is not retained: once it leaves the list the
    // next step would use a freed frame, so the interval starts over.
    if (frame == _currentKeyFrame) resetCurrent();
    // The back pointer is cleared before the erase, because the list may hold the last reference
    // to the frame.
    frame->setTimeline(nullptr);
    if (_frames.contains(frame)) ++_framesVersion;
    _frames.eraseObject(frame);
}

void Timeline::setNode(Node* node) {
    _node = node;
    // Reaches only the frames in the list at this moment.
    for (Frame* frame : _frames) frame->setNode(node);
}

// Copies the action tag and clones of the frames. The node, the action timeline and the playback
// position are not carried over, so the clone must be given its own.
Timeline* Timeline::clone() {
    Timeline* timeline = create();
    if (timeline == nullptr) return nullptr;
    timeline->_actionTag = _actionTag;
    for (Frame* frame : _frames) timeline->addFrame(frame->clone());
    return timeline;
}

void Timeline::applyFrame(int frameIndex) {
    if (_currentKeyFrame == nullptr) return;
    float percent = 0.0f;
    // With key frames at 10 and 30, position 15 gives (15 - 10) / 20 = 0.25. From the last key
    // frame on the interval is 0, and the fraction stays 0 instead of dividing by it.
    if (_betweenDuration != 0)
        percent = static_cast<float>(static_cast<unsigned int>(frameIndex) - _currentKeyFrameIndex) /
                  static_cast<float>(_betweenDuration);
    _currentKeyFrame->apply(percent);
}

void Timeline::seekKeyFrame(int frameIndex) {
    const unsigned int index = static_cast<unsigned int>(frameIndex);
    const int n = static_cast<int>(_frames.size());
    auto at = [this](int i) { return _frames.at(static_cast<size_t>(i))->getFrameIndex(); };

    Frame* from = nullptr;
    Frame* to = nullptr;
    bool needEnter = false;
    if (index < at(0)) {
        from = to = _frames.at(0);
        _fromIndex = _toIndex = 0;
        // Before the first key frame that same frame is already used, so comparing pointers would
        // miss a jump back across it. A stored start at or past the first frame reveals the
        // crossing.
        needEnter = _currentKeyFrameIndex >= at(0);
        _currentKeyFrameIndex = 0;
        _betweenDuration = at(0);
    } else if (index >= at(n - 1)) {
        from = to = _frames.at(static_cast<size_t>(n - 1));
        _fromIndex = n - 1;
        // The next step starts its walk at _toIndex, so after the last frame it begins again at
        // the first, as a loop needs.
        _toIndex = 0;
        // Event frames are entered on every seek that lands at or past the end, even if already
        // current.
        needEnter = from->isEnterWhenPassed();
        _currentKeyFrameIndex = at(n - 1);
        _betweenDuration = 0;
    } else {
        auto holds = [&](int m) { return m + 1 < n && at(m) <= index && index < at(m + 1); };
        int low = 0;
        int high = n - 1;
        int found = -1;
        while (low <= high) {
            const int m = (low + high) / 2;
            if (holds(m)) {
                found = m;
                break;
            }
            if (index < at(m)) high = m - 1;
            else low = m + 1;
        }
        // Frames out of order can hide the interval from the search; a scan
        // still finds one, and with none the first frame is taken.
        for (int m = 0; found < 0 && m + 1 < n; ++m)
            if (holds(m)) found = m;
        if (found < 0) found = 0;
        _fromIndex = found;
        _toIndex = found + 1 < n ? found + 1 : found;
        from = _frames.at(static_cast<size_t>(_fromIndex));
        to = _frames.at(static_cast<size_t>(_toIndex));
        // Mirror of the case before the first frame: the playhead moves from the lead-in onto
        // frame 0, which is already the current pointer but has not been reached yet.
        needEnter = found == 0 && _currentKeyFrameIndex < at(0);
        _currentKeyFrameIndex = at(found);
        _betweenDuration = to->getFrameIndex() - from->getFrameIndex();
    }
    if (needEnter || from != _currentKeyFrame) {
        _currentKeyFrame = from;
        from->enterKeyFrame(to, frameIndex);
    }
}

void Timeline::advanceKeyFrame(int frameIndex) {
    unsigned int index = static_cast<unsigned int>(frameIndex);
    const int n = static_cast<int>(_frames.size());
    auto at = [this](int i) { return _frames.at(static_cast<size_t>(i))->getFrameIndex(); };

    // Still inside the current interval, so no frame is entered again; applyFrame alone moves the
    // fraction on.
    if (_currentKeyFrameIndex <= index && index < _currentKeyFrameIndex + _betweenDuration) return;

    Frame* from = nullptr;
    Frame* to = nullptr;
    if (index < at(0)) {
        from = to = _frames.at(0);
        _currentKeyFrameIndex = 0;
        _betweenDuration = at(0);
    } else {
        if (index >= at(n - 1)) {
            // Past the end, the last frame is entered once. Later steps return here, and otherwise
            // the target is clamped to that frame: with keys at 0, 10 and 20, a step from 0 to 25
            // passes 10 and ends on 20.
            if (_currentKeyFrameIndex >= at(n - 1)) return;
            index = at(n - 1);
        }
        if (_toIndex < 0 || _toIndex >= n) _toIndex = 0;
        // The walk visits each frame at most once: a list in order stops
        // within one lap, and one out of order cannot make it run on.
        const unsigned int version = _framesVersion;
        for (int steps = 0; steps < n; ++steps) {
            _fromIndex = _toIndex;
            from = _frames.at(static_cast<size_t>(_fromIndex));
            _currentKeyFrameIndex = at(_fromIndex);
            _toIndex = _fromIndex + 1 < n ? _fromIndex + 1 : 0;
            to = _frames.at(static_cast<size_t>(_toIndex));
            const unsigned int fromFrame = at(_fromIndex);
            if (fromFrame == index || (fromFrame < index && index < at(_toIndex))) break;
            // Only frames passed over are entered here. The one where the walk stops is entered
            // after the loop, and the step limit keeps the final visit from entering it twice.
            if (steps + 1 < n && from->isEnterWhenPassed()) {
                from->enterKeyFrame(to, static_cast<int>(fromFrame));
                // An event's listener changed the frames: the positions of
                // the walk are stale, so the frame is found afresh.
                if (_framesVersion != version) {
                    resetCurrent();
                    if (!_frames.empty()) seekKeyFrame(static_cast<int>(index));
                    return;
                }
            }
        }
        // The successor of the last frame wrapped round to the first; using the frame itself keeps
        // the unsigned interval at 0 rather than a wrapped negative.
        if (_fromIndex == n - 1) to = from;
        _betweenDuration = to->getFrameIndex() - from->getFrameIndex();
    }
    _currentKeyFrame = from;
    from->enterKeyFrame(to, static_cast<int>(index));
}

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
