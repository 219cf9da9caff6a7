/*
 * Declares a progress bar widget that owns one renderer and two ways of drawing with it, plain and
 * scale-9. The public setters update the stored state and the renderer together, while size
 * changes wait for adaptRenderers.
 */
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui {

class Scale9Sprite;

// A progress value from 0 to 100 shown as a bar revealed from one edge.
class LoadingBar : public Widget {
public:
    // Names the edge the bar starts from: LEFT grows to the right, RIGHT grows to the left.
    enum class Direction : int { LEFT = 0, RIGHT = 1 };

    static LoadingBar* create();
    // A bar made from a texture starts empty unless a percentage is given, whereas create()
    // without arguments leaves _percent at 100.
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0);
    static Ref* createInstance();

    bool init() override { return Widget::init(); }
    std::string getDescription() const override { return "LoadingBar"; }

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    ResourceData getRenderFile();
    Scale9Sprite* getBarRenderer() const { return _barRenderer; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    // Reports the size of the full picture, not of the part now revealed.
    Size getVirtualRendererSize() const override { return _barRendererTextureSize; }

protected:
    LoadingBar() = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void applyTexture();
    void updateProgressBar();
    void setScale9Scale();
    void updateFlip();
    void fitBarToContentSize();
    void placeBar();

    Direction _direction = Direction::LEFT;
    float _percent = 100.0f;
    // Stays 0 until the first fit, and until then setPercent stores its value without drawing.
    float _totalLength = 0.0f;
    Scale9Sprite* _barRenderer = nullptr;
    TextureResType _renderBarTexType = TextureResType::LOCAL;
    Size _barRendererTextureSize;
    bool _scale9Enabled = false;
    // Remembers the last accepted ignoreContentAdaptWithSize choice, which is passed on when
    // scale-9 mode is switched.
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    // Starts true so that the first adaptRenderers call does a fit.
    bool _barRendererAdaptDirty = true;
    std::string _textureFile;
};

}  // namespace ui
}  // namespace mosaic
