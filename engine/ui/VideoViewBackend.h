#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/VideoPlaybackRules.h"

namespace mosaic {
namespace experimental {
namespace ui {

class VideoPlayer;

// The native side of a video player: the movie view laid over the GL view
// at the widget's place, and the player behind it. The widget owns one and
// calls it only on the main thread; the view reports back through the
// widget's onPlayEvent, also on the main thread. The platform's view is made
// by default; tests install a factory of their own.
class VideoViewBackend {
public:
    using Factory = std::function<std::unique_ptr<VideoViewBackend>(VideoPlayer* player)>;

    // Replaces the maker of new views; an empty factory restores the
    // platform's view.
    static void setFactory(Factory factory);
    static std::unique_ptr<VideoViewBackend> create(VideoPlayer* player);

    explicit VideoViewBackend(VideoPlayer* player) : _player(player) {}
    virtual ~VideoViewBackend() = default;
    VideoViewBackend(const VideoViewBackend&) = delete;
    VideoViewBackend& operator=(const VideoViewBackend&) = delete;

    // The view's rectangle in view points from the window's top left.
    virtual void setFrame(int left, int top, int width, int height) = 0;
    // A new source (0 a file path, 1 a stream URL): the old player is
    // stopped and replaced.
    virtual void setURL(int source, const std::string& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seekTo(float seconds) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setKeepRatioEnabled(bool enabled) = 0;
    virtual void setFullScreenEnabled(bool enabled) = 0;
    virtual bool isFullScreenEnabled() const = 0;
    // What the movie player is doing now (STOPPED without a source).
    virtual VideoPlaybackState playbackState() const = 0;

    // Plays again only from the paused state.
    void resume();

    // The widget is going away: report nothing more.
    void detachPlayer() { _player = nullptr; }

protected:
    // The movie player's two notifications: its state changed, or playback
    // ended (by reaching the end, an error, or a stop).
    void playStateChange();
    void videoFinished();

    VideoPlayer* player() const { return _player; }

private:
    VideoPlayer* _player;
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
