#pragma once

#include "engine/ui/VideoViewBackend.h"

namespace mosaic {
namespace experimental {
namespace ui {

// The movie view when the platform's cannot be had (its library is not
// installed): it shows nothing, plays nothing and reports no events, so a
// game that uses a video player still runs.
class UnavailableVideoView final : public VideoViewBackend {
public:
    using VideoViewBackend::VideoViewBackend;

    void setFrame(int, int, int, int) override {}
    void setURL(int, const std::string&) override {}
    void play() override {}
    void pause() override {}
    void stop() override {}
    void seekTo(float) override {}
    void setVisible(bool) override {}
    void setKeepRatioEnabled(bool) override {}
    void setFullScreenEnabled(bool enabled) override { _fullScreen = enabled; }
    bool isFullScreenEnabled() const override { return _fullScreen; }
    VideoPlaybackState playbackState() const override { return VideoPlaybackState::STOPPED; }

private:
    bool _fullScreen = false;
};

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
