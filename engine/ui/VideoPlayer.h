#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace mosaic {
namespace experimental {
namespace ui {

class VideoViewBackend;

// A widget that plays a video file or a network stream in a movie view laid
// over the GL view at the widget's place. Playback calls go to the view only
// once a source is set; the view's state changes come back as events, and
// the playing flag follows the events, not the calls.
class VideoPlayer : public mosaic::ui::Widget {
public:
    enum class EventType : int { PLAYING = 0, PAUSED = 1, STOPPED = 2, COMPLETED = 3 };
    using ccVideoPlayerCallback = std::function<void(Ref*, EventType)>;

    static VideoPlayer* create();
    ~VideoPlayer() override;

    std::string getDescription() const override { return "VideoPlayer"; }

    // A file found through the search paths; the full path is kept.
    virtual void setFileName(const std::string& videoPath);
    virtual const std::string& getFileName() const { return _videoURL; }
    // A stream URL, kept as it is.
    virtual void setURL(const std::string& videoURL);
    virtual const std::string& getURL() const { return _videoURL; }

    virtual void play();
    virtual void stop();
    virtual void seekTo(float sec);
    virtual bool isPlaying() const { return _isPlaying; }

    virtual void setKeepAspectRatioEnabled(bool enable);
    virtual bool isKeepAspectRatioEnabled() const { return _keepAspectRatioEnabled; }
    virtual void setFullScreenEnabled(bool enabled);
    virtual bool isFullScreenEnabled() const;

    virtual void addEventListener(const ccVideoPlayerCallback& callback) { _eventCallback = callback; }
    // 0 playing, 1 paused, 2 stopped, 3 completed.
    virtual void onPlayEvent(int event);

    // Pause and resume act on the video, not on the node's actions and timers.
    void pause() override;
    void resume() override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;

    // The native view, for the code that lays it out and tests that look at it.
    VideoViewBackend* getVideoView() const { return _videoView.get(); }

protected:
    VideoPlayer();

    mosaic::ui::Widget* createCloneInstance() override;
    void copySpecialProperties(mosaic::ui::Widget* model) override;

    enum class Source : int { FILENAME = 0, URL = 1 };

    bool _isPlaying = false;
    bool _fullScreenDirty = false;
    bool _fullScreenEnabled = false;
    bool _keepAspectRatioEnabled = false;
    std::string _videoURL;
    Source _videoSource = Source::FILENAME;
    int _videoPlayerIndex = -1;
    ccVideoPlayerCallback _eventCallback;
    std::unique_ptr<VideoViewBackend> _videoView;
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
