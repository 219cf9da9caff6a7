/*
 * Keeps the clock of a playing animation: update turns elapsed time into a frame position and a
 * fraction of the current span, then calls updateHandler to act on them.
 */
#include "engine/editor-support/studio/ProcessBase.h"

#include <cmath>

#include "engine/editor-support/studio/Datas.h"

namespace mosaic {
namespace studio {

void ProcessBase::play(int durationTo, int durationTween, int loop, int tweenEasing) {
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    _currentFrame = 0.0f;
    _nextFrameIndex = durationTo;
    _tweenEasing = static_cast<easing::TweenType>(tweenEasing);
}

void ProcessBase::pause() {
    _isPause = true;
    _isPlaying = false;
}

void ProcessBase::resume() {
    _isPause = false;
    _isPlaying = true;
}

void ProcessBase::stop() {
    _isComplete = true;
    _isPlaying = false;
}

void ProcessBase::update(float dt) {
    if (_isComplete || _isPause || _rawDuration <= 0) return;
    // A stall is skipped, not caught up.
    if (dt > 1.0f) return;

    if (_nextFrameIndex <= 0) {
        _currentPercent = 1.0f;
        _currentFrame = 0.0f;
    } else {
        _currentFrame += _processScale * (dt / _animationInternal);
        // The fraction is taken before the wrap, so the handler can see the span's end. With a
        // span of 10, going from frame 9 to 11 gives 1.1 and leaves frame 1.
        _currentPercent = _currentFrame / _nextFrameIndex;
        _currentFrame = std::fmod(_currentFrame, static_cast<float>(_nextFrameIndex));
    }
    updateHandler();
}

void ProcessBase::gotoFrame(int frameIndex) {
    if (_loopType == ONCE_ENTERING) _loopType = ONCE;
    else if (_loopType == LOOP_ENTERING) _loopType = LOOP;
    _curFrameIndex = frameIndex;
    _nextFrameIndex = _durationTween;
}

int ProcessBase::getCurrentFrameIndex() {
    // The last index is the duration less one: 11 frames at 0.5 give index 5.
    _curFrameIndex = truncateToInt((double(_rawDuration) - 1.0) * _currentPercent);
    return _curFrameIndex;
}

}  // namespace studio
}  // namespace mosaic
