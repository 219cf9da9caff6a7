/*
 * Declares a base that keeps the drawing of a check widget apart from the reaction to a selection,
 * which derived classes supply through notifySelectChanged. Loaders and size changes set the dirty
 * marks, adaptRenderers clears them, and the press-state overrides read the loaded flags and the
 * saved background scale. A derived class that changes a picture or size directly has to set the
 * matching mark too, or the sprite keeps its old fit.
 */
#pragma once

#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/ui/Widget.h"

namespace mosaic {

class Sprite;

namespace ui {

// The two-state widgets' common part: five stacked sprites (background,
// selected background, cross, disabled background, disabled cross) fitted
// to the content size and switched by selection, press and enabled state.
class AbstractCheckButton : public Widget {
public:
    bool init() override;
    virtual bool init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);

    void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& backGround, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);

    bool isSelected() const { return _isSelected; }
    void setSelected(bool selected);
    // Takes effect at the next press; a box already held down keeps its scale. It has no effect on
    // presses while a selected background is loaded.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    ResourceData getBackNormalFile();
    ResourceData getBackPressedFile();
    ResourceData getBackDisabledFile();
    ResourceData getCrossNormalFile();
    ResourceData getCrossDisabledFile();

    // The sprite itself, not a copy, and null before initRenderer has run. A scale set on it from
    // outside lasts until the next fit or press-state change.
    Sprite* getRendererBackground() const { return _backGroundBoxRenderer; }
    Sprite* getRendererBackgroundSelected() const { return _backGroundSelectedBoxRenderer; }
    Sprite* getRendererFrontCross() const { return _frontCrossRenderer; }
    Sprite* getRendererBackgroundDisabled() const { return _backGroundBoxDisabledRenderer; }
    Sprite* getRendererFrontCrossDisabled() const { return _frontCrossDisabledRenderer; }

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    AbstractCheckButton();

    void initRenderer() override;
    // A fixed figure for the whole widget, the same whichever pictures are loaded.
    size_t ownContentBytes() const override { return ContentCosts::kCheckButtonBytes; }
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void adaptRenderers() override;
    void copySpecialProperties(Widget* model) override;

    // Pure virtual, so this class cannot be created by itself.
    virtual void notifySelectChanged(bool selected) = 0;

    // Pass true for background only with the normal background sprite, because that overwrites the
    // scale the press states start from.
    void fitRenderer(Sprite* renderer, bool background);

    Sprite* _backGroundBoxRenderer = nullptr;
    Sprite* _backGroundSelectedBoxRenderer = nullptr;
    Sprite* _frontCrossRenderer = nullptr;
    Sprite* _backGroundBoxDisabledRenderer = nullptr;
    Sprite* _frontCrossDisabledRenderer = nullptr;
    // Starts true so that the first init() enters its branch and hides the cross; starting false
    // would skip that step.
    bool _isSelected = true;
    bool _isBackgroundSelectedTextureLoaded = false;
    bool _isBackgroundDisabledTextureLoaded = false;
    bool _isFrontCrossDisabledTextureLoaded = false;
    TextureResType _backGroundTexType = TextureResType::LOCAL;
    TextureResType _backGroundSelectedTexType = TextureResType::LOCAL;
    TextureResType _frontCrossTexType = TextureResType::LOCAL;
    TextureResType _backGroundDisabledTexType = TextureResType::LOCAL;
    TextureResType _frontCrossDisabledTexType = TextureResType::LOCAL;
    // An amount added to both scale factors, so 0 means no visible zoom and a negative value
    // shrinks the box.
    float _zoomScale = 0.1f;
    float _backgroundTextureScaleX = 1.0f;
    float _backgroundTextureScaleY = 1.0f;
    // All start true, so the first adaptRenderers fits every sprite even if no size change came
    // before it.
    bool _backGroundBoxRendererAdaptDirty = true;
    bool _backGroundSelectedBoxRendererAdaptDirty = true;
    bool _frontCrossRendererAdaptDirty = true;
    bool _backGroundBoxDisabledRendererAdaptDirty = true;
    bool _frontCrossDisabledRendererAdaptDirty = true;
    std::string _backGroundFileName;
    std::string _backGroundSelectedFileName;
    std::string _frontCrossFileName;
    std::string _backGroundDisabledFileName;
    std::string _frontCrossDisabledFileName;
};

}  // namespace ui
}  // namespace mosaic
