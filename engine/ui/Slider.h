#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace mosaic {

class Sprite;

namespace ui {

class Scale9Sprite;

// A horizontal slider: a bar, a progress image up to the ball, and the ball.
class Slider : public Widget {
public:
    enum class EventType : int { PERCENT_CHANGED = 0, BALL_DOWN = 1, BALL_UP = 2, BALL_CANCEL = 3 };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType resType = TextureResType::LOCAL);
    static Ref* createInstance();

    bool init() override { return Widget::init(); }
    std::string getDescription() const override { return "Slider"; }

    void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType = TextureResType::LOCAL);
    ResourceData getBackFile();
    ResourceData getProgressBarFile();
    ResourceData getBallNormalFile();
    ResourceData getBallPressedFile();
    ResourceData getBallDisabledFile();

    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int percent) { _maxPercent = percent; }
    int getMaxPercent() const { return _maxPercent; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsBarRenderer() const { return _capInsetsBarRenderer; }
    void setCapInsetProgressBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsProgressBarRenderer() const { return _capInsetsProgressBarRenderer; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void addEventListener(const ccSliderCallback& callback) { _eventCallback = callback; }

    Node* getSlidBallRenderer() const { return _slidBallRenderer; }
    Sprite* getSlidBallNormalRenderer() const { return _slidBallNormalRenderer; }
    Scale9Sprite* getBarRenderer() const { return _barRenderer; }
    Scale9Sprite* getProgressBarRenderer() const { return _progressBarRenderer; }

    bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const override;
    bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    void onTouchMoved(Touch* touch, Event* unusedEvent) override;
    void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    void onTouchCancelled(Touch* touch, Event* unusedEvent) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    // The percent under a world point; 0 without a bar to measure.
    float getPercentWithBallPos(const Vec2& pt) const;

protected:
    Slider();

    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void applyBarTexture();
    void applyProgressBarTexture();
    void loadBallSprite(Sprite* sprite, const std::string& name, TextureResType texType);
    void barRendererScaleChangedWithSize();
    void progressBarRendererScaleChangedWithSize();
    void percentChangedEvent(EventType event);

    Scale9Sprite* _barRenderer = nullptr;
    Scale9Sprite* _progressBarRenderer = nullptr;
    Size _barTextureSize;
    Size _progressBarTextureSize;
    Sprite* _slidBallNormalRenderer = nullptr;
    Sprite* _slidBallPressedRenderer = nullptr;
    Sprite* _slidBallDisabledRenderer = nullptr;
    Node* _slidBallRenderer = nullptr;
    float _barLength = 0.0f;
    int _percent = 0;
    int _maxPercent = 100;
    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    float _zoomScale = 0.1f;
    float _sliderBallNormalTextureScaleX = 1.0f;
    float _sliderBallNormalTextureScaleY = 1.0f;
    bool _isSliderBallPressedTextureLoaded = false;
    bool _isSliderBallDisabledTexturedLoaded = false;
    Rect _capInsetsBarRenderer;
    Rect _capInsetsProgressBarRenderer;
    ccSliderCallback _eventCallback;
    TextureResType _barTexType = TextureResType::LOCAL;
    TextureResType _progressBarTexType = TextureResType::LOCAL;
    TextureResType _ballNTexType = TextureResType::LOCAL;
    TextureResType _ballPTexType = TextureResType::LOCAL;
    TextureResType _ballDTexType = TextureResType::LOCAL;
    bool _barRendererAdaptDirty = true;
    bool _progressBarRendererDirty = true;
    std::string _textureFile;
    std::string _progressBarTextureFile;
    std::string _slidBallNormalTextureFile;
    std::string _slidBallPressedTextureFile;
    std::string _slidBallDisabledTextureFile;
};

}  // namespace ui
}  // namespace mosaic
