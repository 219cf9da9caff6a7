#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/VideoViewBackend.h"

namespace mosaic {

class Scheduler;
class Sprite;
class Texture2D;

namespace experimental {
namespace ui {

// The Linux movie view: a GStreamer playbin whose video ends in an app sink;
// the newest frame goes into a texture drawn, as a sprite under the widget,
// at the view's rectangle. The pipeline's threads only fill a locked frame
// slot; its bus is read, and GL touched, on the main thread once a frame.
class GstVideoView final : public VideoViewBackend {
public:
    explicit GstVideoView(VideoPlayer* player);
    ~GstVideoView() override;

    void setFrame(int left, int top, int width, int height) override;
    void setURL(int source, const std::string& url) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seekTo(float seconds) override;
    void setVisible(bool visible) override;
    void setKeepRatioEnabled(bool enabled) override;
    void setFullScreenEnabled(bool enabled) override;
    bool isFullScreenEnabled() const override { return _fullScreen; }
    VideoPlaybackState playbackState() const override { return _state; }

    // Reads what the pipeline reported and shows its newest frame; the
    // scheduler calls it every frame.
    void pump();

    // The sprite that shows the frames (null before the first frame).
    Sprite* frameSprite() const { return _sprite; }
    // False when GStreamer could not start or the source could not be opened.
    bool hasPipeline() const;

private:
    struct Pipeline;
    enum class Notice { StateChanged, Finished };

    void closePipeline();
    void handleBus();
    void showNewestFrame();
    void layoutFrame();
    void setState(VideoPlaybackState state, bool notify);
    void endPlayback(bool reachedEnd);

    std::unique_ptr<Pipeline> _pipeline;
    Scheduler* _scheduler = nullptr;
    VideoPlaybackState _state = VideoPlaybackState::STOPPED;
    int _target = 0;  // the GStreamer state last asked for
    bool _hasPendingSeek = false;
    float _pendingSeek = 0;
    std::vector<Notice> _notices;  // made on the main thread, read by pump()
    VideoViewFrame _frame;
    bool _visible = true;
    bool _hasFrame = false;  // a frame of the current source is in the texture
    bool _keepRatio = false;
    bool _fullScreen = false;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    int _videoWidth = 0;
    int _videoHeight = 0;
    float _displayAspect = 1.0f;  // the frame's pixel aspect
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
