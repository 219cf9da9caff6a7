#include "engine/ui/VideoPlaybackRules.h"

#include <algorithm>

#include "engine/platform/GLView.h"

namespace mosaic {
namespace experimental {
namespace ui {

int videoEventForState(VideoPlaybackState state) {
    switch (state) {
        case VideoPlaybackState::STOPPED:
            return 2;
        case VideoPlaybackState::PLAYING:
            return 0;
        case VideoPlaybackState::PAUSED:
            return 1;
        default:
            return kVideoNoEvent;
    }
}

int videoEventForFinish(VideoPlaybackState stateAtFinish) {
    // A stop ends playback too; it has reported "stopped" already.
    return stateAtFinish == VideoPlaybackState::STOPPED ? kVideoNoEvent : 3;
}

Rect videoDisplayRect(const Rect& bounds, const Size& videoSize, VideoScalingMode mode) {
    if (mode == VideoScalingMode::FILL || videoSize.width <= 0 || videoSize.height <= 0) return bounds;
    const float scale = std::min(bounds.size.width / videoSize.width, bounds.size.height / videoSize.height);
    const float width = videoSize.width * scale;
    const float height = videoSize.height * scale;
    return Rect(bounds.origin.x + (bounds.size.width - width) / 2, bounds.origin.y + (bounds.size.height - height) / 2,
                width, height);
}

VideoWindowMetrics videoWindowMetrics(const GLView& glView, const Size& winSize) {
    VideoWindowMetrics window;
    window.frameSize = glView.getFrameSize();
    window.scaleX = glView.getScaleX();
    window.scaleY = glView.getScaleY();
    window.contentScale = glView.getContentScaleFactor();
    window.winSize = winSize;
    return window;
}

VideoViewFrame videoViewFrame(const VideoWindowMetrics& w, const Vec2& lb, const Vec2& rt) {
    const float c = w.contentScale > 0 ? w.contentScale : 1.0f;
    VideoViewFrame f;
    f.left = int((w.frameSize.width / 2 + (lb.x - w.winSize.width / 2) * w.scaleX) / c);
    f.top = int((w.frameSize.height / 2 - (rt.y - w.winSize.height / 2) * w.scaleY) / c);
    f.width = int((rt.x - lb.x) * w.scaleX / c);
    f.height = int((rt.y - lb.y) * w.scaleY / c);
    return f;
}

Rect videoWorldRectOfFrame(const VideoWindowMetrics& w, const VideoViewFrame& f) {
    const float c = w.contentScale > 0 ? w.contentScale : 1.0f;
    const float sx = w.scaleX != 0 ? w.scaleX : 1.0f;
    const float sy = w.scaleY != 0 ? w.scaleY : 1.0f;
    const float left = w.winSize.width / 2 + (f.left * c - w.frameSize.width / 2) / sx;
    const float top = w.winSize.height / 2 - (f.top * c - w.frameSize.height / 2) / sy;
    const float width = f.width * c / sx;
    const float height = f.height * c / sy;
    return Rect(left, top - height, width, height);
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
