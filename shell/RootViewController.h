#pragma once

// The view controller of the game's window. Its view is the engine's GL
// view. On Linux there are no interface orientations or status bar: the
// answers are kept for the scripts and tools that ask, and a resize of the
// window is reported as a rotation would be.

namespace mosaic {

class GLViewImpl;

class RootViewController {
public:
    // Interface orientations and their mask bits (1 << orientation).
    enum Orientation : int {
        kPortrait = 1,
        kPortraitUpsideDown = 2,
        kLandscapeRight = 3,
        kLandscapeLeft = 4,
    };

    explicit RootViewController(GLViewImpl* view);
    ~RootViewController();
    RootViewController(const RootViewController&) = delete;
    RootViewController& operator=(const RootViewController&) = delete;

    GLViewImpl* getView() const { return _view; }

    // Older systems: landscape only.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    // Portrait, landscape left and landscape right (26), not upside down.
    unsigned supportedInterfaceOrientations() const;
    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const { return true; }
    // Tells the engine application the new size of the view in points.
    void didRotateFromInterfaceOrientation(int fromOrientation);

private:
    GLViewImpl* _view = nullptr;
};

}  // namespace mosaic
