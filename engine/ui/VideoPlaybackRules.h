#pragma once

// The fixed rules of the video player, apart from any media framework: how
// the movie player's states become widget events, where a frame is drawn
// inside the view, and where the view sits in the window.

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class GLView;

namespace experimental {
namespace ui {

// The movie player's playback states.
enum class VideoPlaybackState : int {
    STOPPED = 0,
    PLAYING = 1,
    PAUSED = 2,
    INTERRUPTED = 3,
    SEEKING_FORWARD = 4,
    SEEKING_BACKWARD = 5,
};

// How a frame fills the view: keeping its aspect inside it, or stretched.
enum class VideoScalingMode : int {
    ASPECT_FIT = 1,
    FILL = 3,
};

// A state change or the end of playback that reports nothing.
constexpr int kVideoNoEvent = -1;

// The widget event a state change reports: stopped 2, playing 0, paused 1;
// the passing states (interrupted, seeking) report nothing.
int videoEventForState(VideoPlaybackState state);

// The event the end of playback reports, given the state at that moment:
// completed (3), except after an explicit stop.
int videoEventForFinish(VideoPlaybackState stateAtFinish);

// The scaling mode of a keep-aspect flag.
inline VideoScalingMode videoScalingModeFor(bool keepAspectRatio) {
    return keepAspectRatio ? VideoScalingMode::ASPECT_FIT : VideoScalingMode::FILL;
}

// Where a frame of videoSize is drawn inside bounds: centred at the largest
// size that keeps its aspect (ASPECT_FIT), or the whole of bounds (FILL). A
// frame without a size fills bounds.
Rect videoDisplayRect(const Rect& bounds, const Size& videoSize, VideoScalingMode mode);

// The view's place in the window, in view points from the top left.
struct VideoViewFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline bool operator==(const VideoViewFrame& a, const VideoViewFrame& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// The GL view's geometry the frame is computed against.
struct VideoWindowMetrics {
    Size frameSize;            // the GL view's frame, in view points
    float scaleX = 1.0f;       // design units to frame points
    float scaleY = 1.0f;
    float contentScale = 1.0f; // view points per frame point
    Size winSize;              // the director's design size
};

// The metrics of glView, with the director's design size winSize.
VideoWindowMetrics videoWindowMetrics(const GLView& glView, const Size& winSize);

// The frame of a widget whose world corners are lb (left bottom) and rt
// (right top); every value is cut toward zero.
VideoViewFrame videoViewFrame(const VideoWindowMetrics& window, const Vec2& lb, const Vec2& rt);

// The inverse: the world rectangle a frame covers.
Rect videoWorldRectOfFrame(const VideoWindowMetrics& window, const VideoViewFrame& frame);

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
