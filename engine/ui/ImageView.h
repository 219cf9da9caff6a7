/*
 * Declares an image widget that draws through one Scale9Sprite renderer. Its state falls into the
 * mode flags, the picture's source and size, and a dirty flag that delays fitting the renderer
 * until adaptRenderers runs.
 */
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui {

class Scale9Sprite;

// One image as a widget, stretched plainly or with cap insets.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();

    bool init() override;
    virtual bool init(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    std::string getDescription() const override { return "ImageView"; }

    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setTextureRect(const Rect& rect);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    ResourceData getRenderFile();
    Scale9Sprite* getImageRenderer() const { return _imageRenderer; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    // Reports the size recorded when the picture was applied, not the renderer's present one,
    // which adaptRenderers stretches to the content size.
    Size getVirtualRendererSize() const override { return _imageTextureSize; }
    void setGLProgram(GLProgram* glProgram) override;
    void setGLProgramState(GLProgramState* glProgramState) override;

protected:
    ImageView() = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void applyTexture();

    bool _scale9Enabled = false;
    // Last value accepted by ignoreContentAdaptWithSize, handed to adaptIgnoreSizeToScale9 when
    // the mode changes.
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    Scale9Sprite* _imageRenderer = nullptr;
    TextureResType _imageTexType = TextureResType::LOCAL;
    Size _imageTextureSize;
    // Starts true so that the first adaptRenderers call fits the renderer even if nothing has
    // changed.
    bool _imageRendererAdaptDirty = true;
    std::string _textureFile;
};

}  // namespace ui
}  // namespace mosaic
