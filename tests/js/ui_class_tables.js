// Every ccui class as scripts see it: its place in the class chain, the
// markers on its prototype, its functions in their order with their
// lengths, and the exact count error of each function.
var surface = require("lib/surface.js");

var classes = [
    {name: "Widget", parent: "cc.ProtectedNode", extend: true,
     methods: "setLayoutComponentEnabled/1 setSizePercent/1 getCustomSize/0 getLeftBoundary/0 setFlippedX/1 " +
              "setCallbackName/1 getVirtualRenderer/0 setPropagateTouchEvents/1 isUnifySizeEnabled/0 " +
              "getSizePercent/0 setPositionPercent/1 setSwallowTouches/1 getLayoutSize/0 setHighlighted/1 " +
              "setPositionType/1 isIgnoreContentAdaptWithSize/0 getVirtualRendererSize/0 isHighlighted/0 " +
              "getLayoutParameter/0 addCCSEventListener/1 getPositionType/0 getTopBoundary/0 " +
              "ignoreContentAdaptWithSize/1 findNextFocusedWidget/2 isEnabled/0 isFocused/0 getTouchBeganPosition/0 " +
              "isTouchEnabled/0 getCallbackName/0 getActionTag/0 getWorldPosition/0 isFocusEnabled/0 setFocused/1 " +
              "setActionTag/1 setTouchEnabled/1 setFlippedY/1 _init/0 setEnabled/1 getRightBoundary/0 " +
              "setBrightStyle/1 setLayoutParameter/1 clone/0 setFocusEnabled/1 getBottomBoundary/0 isBright/0 " +
              "dispatchFocusEvent/2 setUnifySizeEnabled/1 isPropagateTouchEvents/0 hitTest/3 " +
              "isLayoutComponentEnabled/0 requestFocus/0 updateSizeAndPosition/0 onFocusChange/2 " +
              "getTouchMovePosition/0 getSizeType/0 getCallbackType/0 addTouchEventListener/1 getTouchEndPosition/0 " +
              "getPositionPercent/0 propagateTouchEvent/3 addClickEventListener/1 isFlippedX/0 isFlippedY/0 " +
              "isClippingParentContainsPoint/1 setSizeType/1 interceptTouchEvent/3 setBright/1 setCallbackType/1 " +
              "isSwallowTouches/0 ctor/0",
     statics: "enableDpadNavigation/1 getCurrentFocusedWidget/0 create/0"},
    {name: "Layout", parent: "ccui.Widget", extend: true,
     methods: "setBackGroundColorVector/1 setClippingType/1 setBackGroundColorType/1 setLoopFocus/1 " +
              "setBackGroundImageColor/1 getBackGroundColorVector/0 getClippingType/0 getRenderFile/0 isLoopFocus/0 " +
              "removeBackGroundImage/0 getBackGroundColorOpacity/0 isClippingEnabled/0 setBackGroundImageOpacity/1 " +
              "setBackGroundImage/1 setBackGroundColor/1 requestDoLayout/0 getBackGroundImageCapInsets/0 " +
              "getBackGroundColor/0 setClippingEnabled/1 getBackGroundImageColor/0 isBackGroundImageScale9Enabled/0 " +
              "getBackGroundColorType/0 getBackGroundEndColor/0 setBackGroundColorOpacity/1 " +
              "getBackGroundImageOpacity/0 isPassFocusToChild/0 setBackGroundImageCapInsets/1 " +
              "getBackGroundImageTextureSize/0 forceDoLayout/0 getLayoutType/0 setPassFocusToChild/1 " +
              "getBackGroundStartColor/0 setBackGroundImageScale9Enabled/1 setLayoutType/1 ctor/0",
     statics: "create/0"},
    {name: "AbstractCheckButton", parent: "ccui.Widget", extend: false,
     methods: "getCrossDisabledFile/0 getBackDisabledFile/0 loadTextureBackGroundSelected/1 " +
              "loadTextureBackGroundDisabled/1 getCrossNormalFile/0 setSelected/1 getBackPressedFile/0 " +
              "getRendererFrontCrossDisabled/0 getRendererBackground/0 loadTextureFrontCross/1 " +
              "getRendererBackgroundDisabled/0 isSelected/0 init/5 getBackNormalFile/0 loadTextures/5 " +
              "getZoomScale/0 getRendererFrontCross/0 getRendererBackgroundSelected/0 loadTextureBackGround/1 " +
              "setZoomScale/1 loadTextureFrontCrossDisabled/1",
     statics: ""},
    {name: "CheckBox", parent: "ccui.AbstractCheckButton", extend: true,
     methods: "addEventListener/1 ctor/0",
     statics: "create/0"},
    {name: "TextAtlas", parent: "ccui.Widget", extend: true,
     methods: "getStringLength/0 getString/0 setString/1 getRenderFile/0 setProperty/5 adaptRenderers/0 ctor/0",
     statics: "create/0"},
    {name: "LoadingBar", parent: "ccui.Widget", extend: true,
     methods: "setPercent/1 loadTexture/1 setDirection/1 getRenderFile/0 setScale9Enabled/1 setCapInsets/1 " +
              "getDirection/0 getCapInsets/0 isScale9Enabled/0 getPercent/0 ctor/0",
     statics: "create/0"},
    {name: "Slider", parent: "ccui.Widget", extend: true,
     methods: "setPercent/1 getMaxPercent/0 loadSlidBallTextureNormal/1 loadProgressBarTexture/1 " +
              "getBallNormalFile/0 setScale9Enabled/1 getBallPressedFile/0 getZoomScale/0 " +
              "setCapInsetProgressBarRenderer/1 loadSlidBallTextures/1 addEventListener/1 setMaxPercent/1 " +
              "loadBarTexture/1 getProgressBarFile/0 getCapInsetsBarRenderer/0 getCapInsetsProgressBarRenderer/0 " +
              "loadSlidBallTexturePressed/1 getBackFile/0 isScale9Enabled/0 getBallDisabledFile/0 " +
              "setCapInsetsBarRenderer/1 getPercent/0 setCapInsets/1 loadSlidBallTextureDisabled/1 setZoomScale/1 " +
              "ctor/0",
     statics: "create/0"},
    {name: "RadioButtonGroup", parent: "ccui.Widget", extend: true,
     methods: "removeRadioButton/1 isAllowedNoSelection/0 getSelectedButtonIndex/0 setAllowedNoSelection/1 " +
              "setSelectedButtonWithoutEvent/1 addEventListener/1 removeAllRadioButtons/0 getRadioButtonByIndex/1 " +
              "getNumberOfRadioButtons/0 addRadioButton/1 setSelectedButton/1 ctor/0",
     statics: "create/0"},
    {name: "TabControl", parent: "ccui.Widget", extend: true,
     methods: "setHeaderWidth/1 removeTab/1 getTabCount/0 getHeaderDockPlace/0 getSelectedTabIndex/0 " +
              "insertTab/3 ignoreHeadersTextureSize/1 getHeaderWidth/0 setHeaderDockPlace/1 setSelectTab/1 " +
              "getTabHeader/1 isIgnoreHeadersTextureSize/0 setTabChangedEventListener/1 " +
              "setHeaderSelectedZoom/1 setHeaderHeight/1 indexOfTabHeader/1 getTabContainer/1 " +
              "getHeaderSelectedZoom/0 getHeaderHeight/0",
     statics: "create/0"},
    {name: "ScrollView", parent: "ccui.Layout", extend: true,
     methods: "scrollToTop/2 scrollToPercentHorizontal/3 setScrollBarOpacity/1 setScrollBarEnabled/1 " +
              "isInertiaScrollEnabled/0 scrollToBottom/2 getDirection/0 setScrollBarColor/1 scrollToBottomLeft/2 " +
              "getInnerContainer/0 jumpToBottom/0 setInnerContainerPosition/1 setDirection/1 scrollToTopLeft/2 " +
              "jumpToTopRight/0 scrollToPercentBothDirection/3 setInnerContainerSize/1 getInnerContainerPosition/0 " +
              "getInnerContainerSize/0 isBounceEnabled/0 jumpToPercentVertical/1 addEventListener/1 " +
              "setScrollBarAutoHideTime/1 setScrollBarPositionFromCornerForHorizontal/1 setInertiaScrollEnabled/1 " +
              "setScrollBarAutoHideEnabled/1 getScrollBarColor/0 jumpToTopLeft/0 jumpToPercentHorizontal/1 " +
              "jumpToBottomRight/0 setTouchTotalTimeThreshold/1 getTouchTotalTimeThreshold/0 " +
              "getScrollBarPositionFromCornerForHorizontal/0 setScrollBarWidth/1 setBounceEnabled/1 " +
              "stopAutoScroll/0 jumpToTop/0 scrollToLeft/2 jumpToPercentBothDirection/1 " +
              "getScrollBarPositionFromCornerForVertical/0 scrollToPercentVertical/3 getScrollBarOpacity/0 " +
              "scrollToBottomRight/2 setScrollBarPositionFromCorner/1 setScrollBarPositionFromCornerForVertical/1 " +
              "getScrollBarAutoHideTime/0 jumpToLeft/0 scrollToRight/2 isScrollBarEnabled/0 getScrollBarWidth/0 " +
              "isScrollBarAutoHideEnabled/0 jumpToBottomLeft/0 jumpToRight/0 scrollToTopRight/2 ctor/0",
     statics: "create/0"},
    {name: "ListView", parent: "ccui.ScrollView", extend: true,
     methods: "setGravity/1 removeLastItem/0 getCenterItemInCurrentView/0 getCurSelectedIndex/0 getItemsMargin/0 " +
              "jumpToItem/3 setMagneticType/1 getIndex/1 pushBackCustomItem/1 insertDefaultItem/1 " +
              "setMagneticAllowedOutOfBoundary/1 addEventListener/1 doLayout/0 getTopmostItemInCurrentView/0 " +
              "removeAllItems/0 getBottommostItemInCurrentView/0 getItems/0 getLeftmostItemInCurrentView/0 " +
              "setItemsMargin/1 getMagneticType/0 getItem/1 removeItem/1 scrollToItem/3 pushBackDefaultItem/0 " +
              "getMagneticAllowedOutOfBoundary/0 getClosestItemToPosition/2 getRightmostItemInCurrentView/0 " +
              "getClosestItemToPositionInCurrentView/2 setItemModel/1 insertCustomItem/2 ctor/0",
     statics: "create/0"},
    {name: "TabHeader", parent: "ccui.AbstractCheckButton", extend: true,
     methods: "getIndexInTabControl/0 getTitleText/0 setTitleFontSize/1 setTitleFontName/1 getTitleFontSize/0 " +
              "getTitleFontName/0 getTitleColor/0 getTitleRenderer/0 setTitleText/1 setTitleColor/1",
     statics: "create/0"},
    {name: "LayoutComponent", parent: "cc.Component", extend: true,
     methods: "setStretchWidthEnabled/1 setPercentWidth/1 getAnchorPosition/0 setPositionPercentXEnabled/1 " +
              "setStretchHeightEnabled/1 setActiveEnabled/1 getRightMargin/0 getSize/0 setAnchorPosition/1 " +
              "refreshLayout/0 isPercentWidthEnabled/0 setVerticalEdge/1 getTopMargin/0 setSizeWidth/1 " +
              "getPercentContentSize/0 getVerticalEdge/0 setPercentWidthEnabled/1 isStretchWidthEnabled/0 " +
              "setLeftMargin/1 getSizeWidth/0 setPositionPercentYEnabled/1 getSizeHeight/0 " +
              "getPositionPercentY/0 getPositionPercentX/0 setTopMargin/1 getPercentHeight/0 " +
              "getUsingPercentContentSize/0 setPositionPercentY/1 setPositionPercentX/1 setRightMargin/1 " +
              "isPositionPercentYEnabled/0 setPercentHeight/1 setPercentOnlyEnabled/1 setHorizontalEdge/1 " +
              "setPosition/1 setUsingPercentContentSize/1 getLeftMargin/0 getPosition/0 setSizeHeight/1 " +
              "isPositionPercentXEnabled/0 getBottomMargin/0 setPercentHeightEnabled/1 setPercentContentSize/1 " +
              "isPercentHeightEnabled/0 getPercentWidth/0 getHorizontalEdge/0 isStretchHeightEnabled/0 " +
              "setBottomMargin/1 setSize/1 ctor/0",
     statics: "create/0 bindLayoutComponent/1"},
    {name: "Button", parent: "ccui.Widget", extend: true,
     methods: "getNormalTextureSize/0 getTitleText/0 setTitleFontSize/1 resetPressedRender/0 setScale9Enabled/1 " +
              "resetDisabledRender/0 getTitleRenderer/0 getRendererClicked/0 getDisabledFile/0 getZoomScale/0 " +
              "getCapInsetsDisabledRenderer/0 setTitleColor/1 getNormalFile/0 resetNormalRender/0 " +
              "getRendererDisabled/0 setCapInsetsDisabledRenderer/1 setCapInsets/1 loadTextureDisabled/1 init/1 " +
              "setTitleText/1 setCapInsetsNormalRenderer/1 loadTexturePressed/1 setTitleFontName/1 " +
              "getCapInsetsNormalRenderer/0 setTitleAlignment/1 getCapInsetsPressedRenderer/0 loadTextures/2 " +
              "isScale9Enabled/0 loadTextureNormal/1 setCapInsetsPressedRenderer/1 getPressedFile/0 " +
              "getTitleFontSize/0 getRendererNormal/0 getTitleFontName/0 getTitleColor/0 setPressedActionEnabled/1 " +
              "setZoomScale/1 ctor/0",
     statics: "create/0"},
    {name: "LayoutParameter", parent: null, extend: false,
     methods: "clone/0 getLayoutType/0 createCloneInstance/0 copyProperties/1 setMargin/1 getMargin/0",
     statics: "create/0"},
    {name: "LinearLayoutParameter", parent: "ccui.LayoutParameter", extend: false,
     methods: "setGravity/1 getGravity/0",
     statics: "create/0"},
    {name: "RadioButton", parent: "ccui.AbstractCheckButton", extend: true,
     methods: "addEventListener/1 ctor/0",
     statics: "create/0"},
    {name: "ImageView", parent: "ccui.Widget", extend: true,
     methods: "loadTexture/1 _init/1 setScale9Enabled/1 setTextureRect/1 setCapInsets/1 getRenderFile/0 " +
              "getCapInsets/0 isScale9Enabled/0 ctor/0",
     statics: "create/0"},
    {name: "ScrollViewBar", parent: "cc.ProtectedNode", extend: true,
     methods: "setAutoHideEnabled/1 onScrolled/1 isAutoHideEnabled/0 setAutoHideTime/1 getWidth/0 " +
              "getPositionFromCorner/0 setPositionFromCorner/1 getAutoHideTime/0 setWidth/1 ctor/0",
     statics: "create/2"},
    {name: "EditBox", parent: "ccui.Widget", extend: true,
     methods: "getString/0 setFontSize/1 setPlaceholderFontName/1 getPlaceHolder/0 setFontName/1 setString/1 " +
              "setPlaceholderFontSize/1 setInputMode/1 setPlaceholderFontColor/1 setFontColor/1 " +
              "setPlaceholderFont/2 initWithSizeAndBackgroundSprite/2 setPlaceHolder/1 setReturnType/1 " +
              "setInputFlag/1 getMaxLength/0 setMaxLength/1 setFont/2 ctor/0 setDelegate/1",
     statics: "create/2"},
    {name: "Text", parent: "ccui.Widget", extend: true,
     methods: "enableShadow/0 getFontSize/0 getString/0 disableEffect/0 getLabelEffectType/0 getTextColor/0 " +
              "setTextVerticalAlignment/1 setFontName/1 setTouchScaleChangeEnabled/1 getShadowOffset/0 setString/1 " +
              "getOutlineSize/0 init/3 getShadowBlurRadius/0 isTouchScaleChangeEnabled/0 getFontName/0 " +
              "setTextAreaSize/1 getStringLength/0 getAutoRenderSize/0 enableOutline/1 getEffectColor/0 getType/0 " +
              "getTextHorizontalAlignment/0 isShadowEnabled/0 setFontSize/1 getShadowColor/0 setTextColor/1 " +
              "enableGlow/1 getTextVerticalAlignment/0 getTextAreaSize/0 setTextHorizontalAlignment/1 ctor/0",
     statics: "create/0"},
    {name: "RelativeLayoutParameter", parent: "ccui.LayoutParameter", extend: false,
     methods: "setAlign/1 setRelativeToWidgetName/1 getRelativeName/0 getRelativeToWidgetName/0 setRelativeName/1 " +
              "getAlign/0",
     statics: "create/0"},
];

function parse(list) {
    return list === "" ? [] : list.split(" ").map(function (row) {
        var parts = row.split("/");
        return {name: parts[0], length: Number(parts[1])};
    });
}

classes.forEach(function (c) {
    var ctor = ccui[c.name];
    assertEqual(typeof ctor, "function", "ccui." + c.name);
    if (typeof ctor !== "function") return;
    var proto = ctor.prototype;
    var parentProto = c.parent === null ? Object.prototype : eval(c.parent).prototype;
    assert(Object.getPrototypeOf(proto) === parentProto, c.name + " inherits from " + c.parent);
    assertEqual(proto._className, c.name, c.name + "._className");
    assertEqual(proto.__nativeObj, true, c.name + ".__nativeObj");
    assertEqual(proto.__is_ref, true, c.name + ".__is_ref");
    assertEqual(typeof ctor.extend === "function", c.extend, c.name + ".extend");

    var expected = parse(c.methods);
    var own = Object.getOwnPropertyNames(proto).filter(function (n) {
        return n !== "constructor" && typeof proto[n] === "function";
    });
    assertEqual(own.join(" "), expected.map(function (r) { return r.name; }).join(" "), c.name + " method order");
    expected.forEach(function (r) {
        if (typeof proto[r.name] === "function")
            assertEqual(proto[r.name].length, r.length, c.name + "." + r.name + ".length");
    });
    parse(c.statics).forEach(function (r) {
        assert(Object.prototype.hasOwnProperty.call(ctor, r.name), c.name + "." + r.name + " is static");
        if (typeof ctor[r.name] === "function")
            assertEqual(ctor[r.name].length, r.length, c.name + "." + r.name + ".length");
    });
});


// A count that no form of the function takes.
surface.check(surface.shaped([
    ["ccui.Widget.prototype", "setLayoutComponentEnabled", 1, "js_mosaic_ui_Widget_setLayoutComponentEnabled", "s"],
    ["ccui.Widget.prototype", "setSizePercent", 1, "js_mosaic_ui_Widget_setSizePercent", "s"],
    ["ccui.Widget.prototype", "getCustomSize", 0, "js_mosaic_ui_Widget_getCustomSize", "s"],
    ["ccui.Widget.prototype", "getLeftBoundary", 0, "js_mosaic_ui_Widget_getLeftBoundary", "s"],
    ["ccui.Widget.prototype", "setFlippedX", 1, "js_mosaic_ui_Widget_setFlippedX", "s"],
    ["ccui.Widget.prototype", "setCallbackName", 1, "js_mosaic_ui_Widget_setCallbackName", "s"],
    ["ccui.Widget.prototype", "getVirtualRenderer", 0, "js_mosaic_ui_Widget_getVirtualRenderer", "s"],
    ["ccui.Widget.prototype", "setPropagateTouchEvents", 1, "js_mosaic_ui_Widget_setPropagateTouchEvents", "s"],
    ["ccui.Widget.prototype", "isUnifySizeEnabled", 0, "js_mosaic_ui_Widget_isUnifySizeEnabled", "s"],
    ["ccui.Widget.prototype", "getSizePercent", 0, "js_mosaic_ui_Widget_getSizePercent", "s"],
    ["ccui.Widget.prototype", "setPositionPercent", 1, "js_mosaic_ui_Widget_setPositionPercent", "s"],
    ["ccui.Widget.prototype", "setSwallowTouches", 1, "js_mosaic_ui_Widget_setSwallowTouches", "s"],
    ["ccui.Widget.prototype", "getLayoutSize", 0, "js_mosaic_ui_Widget_getLayoutSize", "s"],
    ["ccui.Widget.prototype", "setHighlighted", 1, "js_mosaic_ui_Widget_setHighlighted", "s"],
    ["ccui.Widget.prototype", "setPositionType", 1, "js_mosaic_ui_Widget_setPositionType", "s"],
    ["ccui.Widget.prototype", "isIgnoreContentAdaptWithSize", 0, "js_mosaic_ui_Widget_isIgnoreContentAdaptWithSize", "s"],
    ["ccui.Widget.prototype", "getVirtualRendererSize", 0, "js_mosaic_ui_Widget_getVirtualRendererSize", "s"],
    ["ccui.Widget.prototype", "isHighlighted", 0, "js_mosaic_ui_Widget_isHighlighted", "s"],
    ["ccui.Widget.prototype", "getLayoutParameter", 0, "js_mosaic_ui_Widget_getLayoutParameter", "s"],
    ["ccui.Widget.prototype", "addCCSEventListener", 1, "js_mosaic_ui_Widget_addCCSEventListener", "s"],
    ["ccui.Widget.prototype", "getPositionType", 0, "js_mosaic_ui_Widget_getPositionType", "s"],
    ["ccui.Widget.prototype", "getTopBoundary", 0, "js_mosaic_ui_Widget_getTopBoundary", "s"],
    ["ccui.Widget.prototype", "ignoreContentAdaptWithSize", 1, "js_mosaic_ui_Widget_ignoreContentAdaptWithSize", "s"],
    ["ccui.Widget.prototype", "findNextFocusedWidget", 2, "js_mosaic_ui_Widget_findNextFocusedWidget", "s"],
    ["ccui.Widget.prototype", "isEnabled", 0, "js_mosaic_ui_Widget_isEnabled", "s"],
    ["ccui.Widget.prototype", "isFocused", 0, "js_mosaic_ui_Widget_isFocused", "s"],
    ["ccui.Widget.prototype", "getTouchBeganPosition", 0, "js_mosaic_ui_Widget_getTouchBeganPosition", "s"],
    ["ccui.Widget.prototype", "isTouchEnabled", 0, "js_mosaic_ui_Widget_isTouchEnabled", "s"],
    ["ccui.Widget.prototype", "getCallbackName", 0, "js_mosaic_ui_Widget_getCallbackName", "s"],
    ["ccui.Widget.prototype", "getActionTag", 0, "js_mosaic_ui_Widget_getActionTag", "s"],
    ["ccui.Widget.prototype", "getWorldPosition", 0, "js_mosaic_ui_Widget_getWorldPosition", "s"],
    ["ccui.Widget.prototype", "isFocusEnabled", 0, "js_mosaic_ui_Widget_isFocusEnabled", "s"],
    ["ccui.Widget.prototype", "setFocused", 1, "js_mosaic_ui_Widget_setFocused", "s"],
    ["ccui.Widget.prototype", "setActionTag", 1, "js_mosaic_ui_Widget_setActionTag", "s"],
    ["ccui.Widget.prototype", "setTouchEnabled", 1, "js_mosaic_ui_Widget_setTouchEnabled", "s"],
    ["ccui.Widget.prototype", "setFlippedY", 1, "js_mosaic_ui_Widget_setFlippedY", "s"],
    ["ccui.Widget.prototype", "_init", 0, "js_mosaic_ui_Widget_init", "s"],
    ["ccui.Widget.prototype", "setEnabled", 1, "js_mosaic_ui_Widget_setEnabled", "s"],
    ["ccui.Widget.prototype", "getRightBoundary", 0, "js_mosaic_ui_Widget_getRightBoundary", "s"],
    ["ccui.Widget.prototype", "setBrightStyle", 1, "js_mosaic_ui_Widget_setBrightStyle", "s"],
    ["ccui.Widget.prototype", "setLayoutParameter", 1, "js_mosaic_ui_Widget_setLayoutParameter", "s"],
    ["ccui.Widget.prototype", "clone", 0, "js_mosaic_ui_Widget_clone", "s"],
    ["ccui.Widget.prototype", "setFocusEnabled", 1, "js_mosaic_ui_Widget_setFocusEnabled", "s"],
    ["ccui.Widget.prototype", "getBottomBoundary", 0, "js_mosaic_ui_Widget_getBottomBoundary", "s"],
    ["ccui.Widget.prototype", "isBright", 0, "js_mosaic_ui_Widget_isBright", "s"],
    ["ccui.Widget.prototype", "dispatchFocusEvent", 2, "js_mosaic_ui_Widget_dispatchFocusEvent", "s"],
    ["ccui.Widget.prototype", "setUnifySizeEnabled", 1, "js_mosaic_ui_Widget_setUnifySizeEnabled", "s"],
    ["ccui.Widget.prototype", "isPropagateTouchEvents", 0, "js_mosaic_ui_Widget_isPropagateTouchEvents", "s"],
    ["ccui.Widget.prototype", "hitTest", 3, "js_mosaic_ui_Widget_hitTest", "s"],
    ["ccui.Widget.prototype", "isLayoutComponentEnabled", 0, "js_mosaic_ui_Widget_isLayoutComponentEnabled", "s"],
    ["ccui.Widget.prototype", "requestFocus", 0, "js_mosaic_ui_Widget_requestFocus", "s"],
    ["ccui.Widget.prototype", "updateSizeAndPosition", 0, "js_mosaic_ui_Widget_updateSizeAndPosition", "o"],
    ["ccui.Widget.prototype", "onFocusChange", 2, "js_mosaic_ui_Widget_onFocusChange", "s"],
    ["ccui.Widget.prototype", "getTouchMovePosition", 0, "js_mosaic_ui_Widget_getTouchMovePosition", "s"],
    ["ccui.Widget.prototype", "getSizeType", 0, "js_mosaic_ui_Widget_getSizeType", "s"],
    ["ccui.Widget.prototype", "getCallbackType", 0, "js_mosaic_ui_Widget_getCallbackType", "s"],
    ["ccui.Widget.prototype", "addTouchEventListener", 1, "js_mosaic_ui_Widget_addTouchEventListener", "s"],
    ["ccui.Widget.prototype", "getTouchEndPosition", 0, "js_mosaic_ui_Widget_getTouchEndPosition", "s"],
    ["ccui.Widget.prototype", "getPositionPercent", 0, "js_mosaic_ui_Widget_getPositionPercent", "s"],
    ["ccui.Widget.prototype", "propagateTouchEvent", 3, "js_mosaic_ui_Widget_propagateTouchEvent", "s"],
    ["ccui.Widget.prototype", "addClickEventListener", 1, "js_mosaic_ui_Widget_addClickEventListener", "s"],
    ["ccui.Widget.prototype", "isFlippedX", 0, "js_mosaic_ui_Widget_isFlippedX", "s"],
    ["ccui.Widget.prototype", "isFlippedY", 0, "js_mosaic_ui_Widget_isFlippedY", "s"],
    ["ccui.Widget.prototype", "isClippingParentContainsPoint", 1, "js_mosaic_ui_Widget_isClippingParentContainsPoint", "s"],
    ["ccui.Widget.prototype", "setSizeType", 1, "js_mosaic_ui_Widget_setSizeType", "s"],
    ["ccui.Widget.prototype", "interceptTouchEvent", 3, "js_mosaic_ui_Widget_interceptTouchEvent", "s"],
    ["ccui.Widget.prototype", "setBright", 1, "js_mosaic_ui_Widget_setBright", "s"],
    ["ccui.Widget.prototype", "setCallbackType", 1, "js_mosaic_ui_Widget_setCallbackType", "s"],
    ["ccui.Widget.prototype", "isSwallowTouches", 0, "js_mosaic_ui_Widget_isSwallowTouches", "s"],
    ["ccui.Widget", "enableDpadNavigation", 1, "js_mosaic_ui_Widget_enableDpadNavigation", "S"],
    ["ccui.Widget", "getCurrentFocusedWidget", 0, "js_mosaic_ui_Widget_getCurrentFocusedWidget", "S"],
    ["ccui.Widget", "create", 0, "js_mosaic_ui_Widget_create", "S"],
    ["ccui.Layout.prototype", "setBackGroundColorVector", 1, "js_mosaic_ui_Layout_setBackGroundColorVector", "s"],
    ["ccui.Layout.prototype", "setClippingType", 1, "js_mosaic_ui_Layout_setClippingType", "s"],
    ["ccui.Layout.prototype", "setBackGroundColorType", 1, "js_mosaic_ui_Layout_setBackGroundColorType", "s"],
    ["ccui.Layout.prototype", "setLoopFocus", 1, "js_mosaic_ui_Layout_setLoopFocus", "s"],
    ["ccui.Layout.prototype", "setBackGroundImageColor", 1, "js_mosaic_ui_Layout_setBackGroundImageColor", "s"],
    ["ccui.Layout.prototype", "getBackGroundColorVector", 0, "js_mosaic_ui_Layout_getBackGroundColorVector", "s"],
    ["ccui.Layout.prototype", "getClippingType", 0, "js_mosaic_ui_Layout_getClippingType", "s"],
    ["ccui.Layout.prototype", "getRenderFile", 0, "js_mosaic_ui_Layout_getRenderFile", "s"],
    ["ccui.Layout.prototype", "isLoopFocus", 0, "js_mosaic_ui_Layout_isLoopFocus", "s"],
    ["ccui.Layout.prototype", "removeBackGroundImage", 0, "js_mosaic_ui_Layout_removeBackGroundImage", "s"],
    ["ccui.Layout.prototype", "getBackGroundColorOpacity", 0, "js_mosaic_ui_Layout_getBackGroundColorOpacity", "s"],
    ["ccui.Layout.prototype", "isClippingEnabled", 0, "js_mosaic_ui_Layout_isClippingEnabled", "s"],
    ["ccui.Layout.prototype", "setBackGroundImageOpacity", 1, "js_mosaic_ui_Layout_setBackGroundImageOpacity", "s"],
    ["ccui.Layout.prototype", "setBackGroundImage", 1, "js_mosaic_ui_Layout_setBackGroundImage", "d2"],
    ["ccui.Layout.prototype", "setBackGroundColor", 1, "js_mosaic_ui_Layout_setBackGroundColor", "o"],
    ["ccui.Layout.prototype", "requestDoLayout", 0, "js_mosaic_ui_Layout_requestDoLayout", "s"],
    ["ccui.Layout.prototype", "getBackGroundImageCapInsets", 0, "js_mosaic_ui_Layout_getBackGroundImageCapInsets", "s"],
    ["ccui.Layout.prototype", "getBackGroundColor", 0, "js_mosaic_ui_Layout_getBackGroundColor", "s"],
    ["ccui.Layout.prototype", "setClippingEnabled", 1, "js_mosaic_ui_Layout_setClippingEnabled", "s"],
    ["ccui.Layout.prototype", "getBackGroundImageColor", 0, "js_mosaic_ui_Layout_getBackGroundImageColor", "s"],
    ["ccui.Layout.prototype", "isBackGroundImageScale9Enabled", 0, "js_mosaic_ui_Layout_isBackGroundImageScale9Enabled", "s"],
    ["ccui.Layout.prototype", "getBackGroundColorType", 0, "js_mosaic_ui_Layout_getBackGroundColorType", "s"],
    ["ccui.Layout.prototype", "getBackGroundEndColor", 0, "js_mosaic_ui_Layout_getBackGroundEndColor", "s"],
    ["ccui.Layout.prototype", "setBackGroundColorOpacity", 1, "js_mosaic_ui_Layout_setBackGroundColorOpacity", "s"],
    ["ccui.Layout.prototype", "getBackGroundImageOpacity", 0, "js_mosaic_ui_Layout_getBackGroundImageOpacity", "s"],
    ["ccui.Layout.prototype", "isPassFocusToChild", 0, "js_mosaic_ui_Layout_isPassFocusToChild", "s"],
    ["ccui.Layout.prototype", "setBackGroundImageCapInsets", 1, "js_mosaic_ui_Layout_setBackGroundImageCapInsets", "s"],
    ["ccui.Layout.prototype", "getBackGroundImageTextureSize", 0, "js_mosaic_ui_Layout_getBackGroundImageTextureSize", "s"],
    ["ccui.Layout.prototype", "forceDoLayout", 0, "js_mosaic_ui_Layout_forceDoLayout", "s"],
    ["ccui.Layout.prototype", "getLayoutType", 0, "js_mosaic_ui_Layout_getLayoutType", "s"],
    ["ccui.Layout.prototype", "setPassFocusToChild", 1, "js_mosaic_ui_Layout_setPassFocusToChild", "s"],
    ["ccui.Layout.prototype", "getBackGroundStartColor", 0, "js_mosaic_ui_Layout_getBackGroundStartColor", "s"],
    ["ccui.Layout.prototype", "setBackGroundImageScale9Enabled", 1, "js_mosaic_ui_Layout_setBackGroundImageScale9Enabled", "s"],
    ["ccui.Layout.prototype", "setLayoutType", 1, "js_mosaic_ui_Layout_setLayoutType", "s"],
    ["ccui.Layout", "create", 0, "js_mosaic_ui_Layout_create", "S"],
    ["ccui.AbstractCheckButton.prototype", "getCrossDisabledFile", 0, "js_mosaic_ui_AbstractCheckButton_getCrossDisabledFile", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getBackDisabledFile", 0, "js_mosaic_ui_AbstractCheckButton_getBackDisabledFile", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "loadTextureBackGroundSelected", 1, "js_mosaic_ui_AbstractCheckButton_loadTextureBackGroundSelected", "d2", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "loadTextureBackGroundDisabled", 1, "js_mosaic_ui_AbstractCheckButton_loadTextureBackGroundDisabled", "d2", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getCrossNormalFile", 0, "js_mosaic_ui_AbstractCheckButton_getCrossNormalFile", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "setSelected", 1, "js_mosaic_ui_AbstractCheckButton_setSelected", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getBackPressedFile", 0, "js_mosaic_ui_AbstractCheckButton_getBackPressedFile", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getRendererFrontCrossDisabled", 0, "js_mosaic_ui_AbstractCheckButton_getRendererFrontCrossDisabled", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getRendererBackground", 0, "js_mosaic_ui_AbstractCheckButton_getRendererBackground", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "loadTextureFrontCross", 1, "js_mosaic_ui_AbstractCheckButton_loadTextureFrontCross", "d2", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getRendererBackgroundDisabled", 0, "js_mosaic_ui_AbstractCheckButton_getRendererBackgroundDisabled", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "isSelected", 0, "js_mosaic_ui_AbstractCheckButton_isSelected", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "init", 5, "js_mosaic_ui_AbstractCheckButton_init", "d6", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getBackNormalFile", 0, "js_mosaic_ui_AbstractCheckButton_getBackNormalFile", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "loadTextures", 5, "js_mosaic_ui_AbstractCheckButton_loadTextures", "d6", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getZoomScale", 0, "js_mosaic_ui_AbstractCheckButton_getZoomScale", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getRendererFrontCross", 0, "js_mosaic_ui_AbstractCheckButton_getRendererFrontCross", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "getRendererBackgroundSelected", 0, "js_mosaic_ui_AbstractCheckButton_getRendererBackgroundSelected", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "loadTextureBackGround", 1, "js_mosaic_ui_AbstractCheckButton_loadTextureBackGround", "d2", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "setZoomScale", 1, "js_mosaic_ui_AbstractCheckButton_setZoomScale", "s", function () { return ccui.CheckBox.create(); }],
    ["ccui.AbstractCheckButton.prototype", "loadTextureFrontCrossDisabled", 1, "js_mosaic_ui_AbstractCheckButton_loadTextureFrontCrossDisabled", "d2", function () { return ccui.CheckBox.create(); }],
    ["ccui.CheckBox.prototype", "addEventListener", 1, "js_mosaic_ui_CheckBox_addEventListener", "s"],
    ["ccui.CheckBox", "create", 0, "js_mosaic_ui_CheckBox_create", "S"],
    ["ccui.TextAtlas.prototype", "getStringLength", 0, "js_mosaic_ui_TextAtlas_getStringLength", "s"],
    ["ccui.TextAtlas.prototype", "getString", 0, "js_mosaic_ui_TextAtlas_getString", "s"],
    ["ccui.TextAtlas.prototype", "setString", 1, "js_mosaic_ui_TextAtlas_setString", "s"],
    ["ccui.TextAtlas.prototype", "getRenderFile", 0, "js_mosaic_ui_TextAtlas_getRenderFile", "s"],
    ["ccui.TextAtlas.prototype", "setProperty", 5, "js_mosaic_ui_TextAtlas_setProperty", "s"],
    ["ccui.TextAtlas.prototype", "adaptRenderers", 0, "js_mosaic_ui_TextAtlas_adaptRenderers", "s"],
    ["ccui.TextAtlas", "create", 0, "js_mosaic_ui_TextAtlas_create", "S"],
    ["ccui.LoadingBar.prototype", "setPercent", 1, "js_mosaic_ui_LoadingBar_setPercent", "s"],
    ["ccui.LoadingBar.prototype", "loadTexture", 1, "js_mosaic_ui_LoadingBar_loadTexture", "d2"],
    ["ccui.LoadingBar.prototype", "setDirection", 1, "js_mosaic_ui_LoadingBar_setDirection", "s"],
    ["ccui.LoadingBar.prototype", "getRenderFile", 0, "js_mosaic_ui_LoadingBar_getRenderFile", "s"],
    ["ccui.LoadingBar.prototype", "setScale9Enabled", 1, "js_mosaic_ui_LoadingBar_setScale9Enabled", "s"],
    ["ccui.LoadingBar.prototype", "setCapInsets", 1, "js_mosaic_ui_LoadingBar_setCapInsets", "s"],
    ["ccui.LoadingBar.prototype", "getDirection", 0, "js_mosaic_ui_LoadingBar_getDirection", "s"],
    ["ccui.LoadingBar.prototype", "getCapInsets", 0, "js_mosaic_ui_LoadingBar_getCapInsets", "s"],
    ["ccui.LoadingBar.prototype", "isScale9Enabled", 0, "js_mosaic_ui_LoadingBar_isScale9Enabled", "s"],
    ["ccui.LoadingBar.prototype", "getPercent", 0, "js_mosaic_ui_LoadingBar_getPercent", "s"],
    ["ccui.LoadingBar", "create", 0, "js_mosaic_ui_LoadingBar_create", "S"],
    ["ccui.Slider.prototype", "setPercent", 1, "js_mosaic_ui_Slider_setPercent", "s"],
    ["ccui.Slider.prototype", "getMaxPercent", 0, "js_mosaic_ui_Slider_getMaxPercent", "s"],
    ["ccui.Slider.prototype", "loadSlidBallTextureNormal", 1, "js_mosaic_ui_Slider_loadSlidBallTextureNormal", "d2"],
    ["ccui.Slider.prototype", "loadProgressBarTexture", 1, "js_mosaic_ui_Slider_loadProgressBarTexture", "d2"],
    ["ccui.Slider.prototype", "getBallNormalFile", 0, "js_mosaic_ui_Slider_getBallNormalFile", "s"],
    ["ccui.Slider.prototype", "setScale9Enabled", 1, "js_mosaic_ui_Slider_setScale9Enabled", "s"],
    ["ccui.Slider.prototype", "getBallPressedFile", 0, "js_mosaic_ui_Slider_getBallPressedFile", "s"],
    ["ccui.Slider.prototype", "getZoomScale", 0, "js_mosaic_ui_Slider_getZoomScale", "s"],
    ["ccui.Slider.prototype", "setCapInsetProgressBarRenderer", 1, "js_mosaic_ui_Slider_setCapInsetProgressBarRenderer", "s"],
    ["ccui.Slider.prototype", "loadSlidBallTextures", 1, "js_mosaic_ui_Slider_loadSlidBallTextures", "d4"],
    ["ccui.Slider.prototype", "addEventListener", 1, "js_mosaic_ui_Slider_addEventListener", "s"],
    ["ccui.Slider.prototype", "setMaxPercent", 1, "js_mosaic_ui_Slider_setMaxPercent", "s"],
    ["ccui.Slider.prototype", "loadBarTexture", 1, "js_mosaic_ui_Slider_loadBarTexture", "d2"],
    ["ccui.Slider.prototype", "getProgressBarFile", 0, "js_mosaic_ui_Slider_getProgressBarFile", "s"],
    ["ccui.Slider.prototype", "getCapInsetsBarRenderer", 0, "js_mosaic_ui_Slider_getCapInsetsBarRenderer", "s"],
    ["ccui.Slider.prototype", "getCapInsetsProgressBarRenderer", 0, "js_mosaic_ui_Slider_getCapInsetsProgressBarRenderer", "s"],
    ["ccui.Slider.prototype", "loadSlidBallTexturePressed", 1, "js_mosaic_ui_Slider_loadSlidBallTexturePressed", "d2"],
    ["ccui.Slider.prototype", "getBackFile", 0, "js_mosaic_ui_Slider_getBackFile", "s"],
    ["ccui.Slider.prototype", "isScale9Enabled", 0, "js_mosaic_ui_Slider_isScale9Enabled", "s"],
    ["ccui.Slider.prototype", "getBallDisabledFile", 0, "js_mosaic_ui_Slider_getBallDisabledFile", "s"],
    ["ccui.Slider.prototype", "setCapInsetsBarRenderer", 1, "js_mosaic_ui_Slider_setCapInsetsBarRenderer", "s"],
    ["ccui.Slider.prototype", "getPercent", 0, "js_mosaic_ui_Slider_getPercent", "s"],
    ["ccui.Slider.prototype", "setCapInsets", 1, "js_mosaic_ui_Slider_setCapInsets", "s"],
    ["ccui.Slider.prototype", "loadSlidBallTextureDisabled", 1, "js_mosaic_ui_Slider_loadSlidBallTextureDisabled", "d2"],
    ["ccui.Slider.prototype", "setZoomScale", 1, "js_mosaic_ui_Slider_setZoomScale", "s"],
    ["ccui.Slider", "create", 0, "js_mosaic_ui_Slider_create", "S"],
    ["ccui.RadioButtonGroup.prototype", "removeRadioButton", 1, "js_mosaic_ui_RadioButtonGroup_removeRadioButton", "s"],
    ["ccui.RadioButtonGroup.prototype", "isAllowedNoSelection", 0, "js_mosaic_ui_RadioButtonGroup_isAllowedNoSelection", "s"],
    ["ccui.RadioButtonGroup.prototype", "getSelectedButtonIndex", 0, "js_mosaic_ui_RadioButtonGroup_getSelectedButtonIndex", "s"],
    ["ccui.RadioButtonGroup.prototype", "setAllowedNoSelection", 1, "js_mosaic_ui_RadioButtonGroup_setAllowedNoSelection", "s"],
    ["ccui.RadioButtonGroup.prototype", "setSelectedButtonWithoutEvent", 1, "js_mosaic_ui_RadioButtonGroup_setSelectedButtonWithoutEvent", "o"],
    ["ccui.RadioButtonGroup.prototype", "addEventListener", 1, "js_mosaic_ui_RadioButtonGroup_addEventListener", "s"],
    ["ccui.RadioButtonGroup.prototype", "removeAllRadioButtons", 0, "js_mosaic_ui_RadioButtonGroup_removeAllRadioButtons", "s"],
    ["ccui.RadioButtonGroup.prototype", "getRadioButtonByIndex", 1, "js_mosaic_ui_RadioButtonGroup_getRadioButtonByIndex", "s"],
    ["ccui.RadioButtonGroup.prototype", "getNumberOfRadioButtons", 0, "js_mosaic_ui_RadioButtonGroup_getNumberOfRadioButtons", "s"],
    ["ccui.RadioButtonGroup.prototype", "addRadioButton", 1, "js_mosaic_ui_RadioButtonGroup_addRadioButton", "s"],
    ["ccui.RadioButtonGroup.prototype", "setSelectedButton", 1, "js_mosaic_ui_RadioButtonGroup_setSelectedButton", "o"],
    ["ccui.RadioButtonGroup", "create", 0, "js_mosaic_ui_RadioButtonGroup_create", "S"],
    ["ccui.TabControl.prototype", "setHeaderWidth", 1, "js_mosaic_ui_TabControl_setHeaderWidth", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "removeTab", 1, "js_mosaic_ui_TabControl_removeTab", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "getTabCount", 0, "js_mosaic_ui_TabControl_getTabCount", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "getHeaderDockPlace", 0, "js_mosaic_ui_TabControl_getHeaderDockPlace", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "getSelectedTabIndex", 0, "js_mosaic_ui_TabControl_getSelectedTabIndex", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "insertTab", 3, "js_mosaic_ui_TabControl_insertTab", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "ignoreHeadersTextureSize", 1, "js_mosaic_ui_TabControl_ignoreHeadersTextureSize", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "getHeaderWidth", 0, "js_mosaic_ui_TabControl_getHeaderWidth", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "setHeaderDockPlace", 1, "js_mosaic_ui_TabControl_setHeaderDockPlace", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "setSelectTab", 1, "js_mosaic_ui_TabControl_setSelectTab", "o", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "getTabHeader", 1, "js_mosaic_ui_TabControl_getTabHeader", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "isIgnoreHeadersTextureSize", 0, "js_mosaic_ui_TabControl_isIgnoreHeadersTextureSize", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "setTabChangedEventListener", 1, "js_mosaic_ui_TabControl_setTabChangedEventListener", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "setHeaderSelectedZoom", 1, "js_mosaic_ui_TabControl_setHeaderSelectedZoom", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "setHeaderHeight", 1, "js_mosaic_ui_TabControl_setHeaderHeight", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "indexOfTabHeader", 1, "js_mosaic_ui_TabControl_indexOfTabHeader", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "getTabContainer", 1, "js_mosaic_ui_TabControl_getTabContainer", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "getHeaderSelectedZoom", 0, "js_mosaic_ui_TabControl_getHeaderSelectedZoom", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl.prototype", "getHeaderHeight", 0, "js_mosaic_ui_TabControl_getHeaderHeight", "s", function () { return ccui.TabControl.create(); }],
    ["ccui.TabControl", "create", 0, "js_mosaic_ui_TabControl_create", "S"],
    ["ccui.ScrollView.prototype", "scrollToTop", 2, "js_mosaic_ui_ScrollView_scrollToTop", "s"],
    ["ccui.ScrollView.prototype", "scrollToPercentHorizontal", 3, "js_mosaic_ui_ScrollView_scrollToPercentHorizontal", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarOpacity", 1, "js_mosaic_ui_ScrollView_setScrollBarOpacity", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarEnabled", 1, "js_mosaic_ui_ScrollView_setScrollBarEnabled", "s"],
    ["ccui.ScrollView.prototype", "isInertiaScrollEnabled", 0, "js_mosaic_ui_ScrollView_isInertiaScrollEnabled", "s"],
    ["ccui.ScrollView.prototype", "scrollToBottom", 2, "js_mosaic_ui_ScrollView_scrollToBottom", "s"],
    ["ccui.ScrollView.prototype", "getDirection", 0, "js_mosaic_ui_ScrollView_getDirection", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarColor", 1, "js_mosaic_ui_ScrollView_setScrollBarColor", "s"],
    ["ccui.ScrollView.prototype", "scrollToBottomLeft", 2, "js_mosaic_ui_ScrollView_scrollToBottomLeft", "s"],
    ["ccui.ScrollView.prototype", "getInnerContainer", 0, "js_mosaic_ui_ScrollView_getInnerContainer", "s"],
    ["ccui.ScrollView.prototype", "jumpToBottom", 0, "js_mosaic_ui_ScrollView_jumpToBottom", "s"],
    ["ccui.ScrollView.prototype", "setInnerContainerPosition", 1, "js_mosaic_ui_ScrollView_setInnerContainerPosition", "s"],
    ["ccui.ScrollView.prototype", "setDirection", 1, "js_mosaic_ui_ScrollView_setDirection", "s"],
    ["ccui.ScrollView.prototype", "scrollToTopLeft", 2, "js_mosaic_ui_ScrollView_scrollToTopLeft", "s"],
    ["ccui.ScrollView.prototype", "jumpToTopRight", 0, "js_mosaic_ui_ScrollView_jumpToTopRight", "s"],
    ["ccui.ScrollView.prototype", "scrollToPercentBothDirection", 3, "js_mosaic_ui_ScrollView_scrollToPercentBothDirection", "s"],
    ["ccui.ScrollView.prototype", "setInnerContainerSize", 1, "js_mosaic_ui_ScrollView_setInnerContainerSize", "s"],
    ["ccui.ScrollView.prototype", "getInnerContainerPosition", 0, "js_mosaic_ui_ScrollView_getInnerContainerPosition", "s"],
    ["ccui.ScrollView.prototype", "getInnerContainerSize", 0, "js_mosaic_ui_ScrollView_getInnerContainerSize", "s"],
    ["ccui.ScrollView.prototype", "isBounceEnabled", 0, "js_mosaic_ui_ScrollView_isBounceEnabled", "s"],
    ["ccui.ScrollView.prototype", "jumpToPercentVertical", 1, "js_mosaic_ui_ScrollView_jumpToPercentVertical", "s"],
    ["ccui.ScrollView.prototype", "addEventListener", 1, "js_mosaic_ui_ScrollView_addEventListener", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarAutoHideTime", 1, "js_mosaic_ui_ScrollView_setScrollBarAutoHideTime", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarPositionFromCornerForHorizontal", 1, "js_mosaic_ui_ScrollView_setScrollBarPositionFromCornerForHorizontal", "s"],
    ["ccui.ScrollView.prototype", "setInertiaScrollEnabled", 1, "js_mosaic_ui_ScrollView_setInertiaScrollEnabled", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarAutoHideEnabled", 1, "js_mosaic_ui_ScrollView_setScrollBarAutoHideEnabled", "s"],
    ["ccui.ScrollView.prototype", "getScrollBarColor", 0, "js_mosaic_ui_ScrollView_getScrollBarColor", "s"],
    ["ccui.ScrollView.prototype", "jumpToTopLeft", 0, "js_mosaic_ui_ScrollView_jumpToTopLeft", "s"],
    ["ccui.ScrollView.prototype", "jumpToPercentHorizontal", 1, "js_mosaic_ui_ScrollView_jumpToPercentHorizontal", "s"],
    ["ccui.ScrollView.prototype", "jumpToBottomRight", 0, "js_mosaic_ui_ScrollView_jumpToBottomRight", "s"],
    ["ccui.ScrollView.prototype", "setTouchTotalTimeThreshold", 1, "js_mosaic_ui_ScrollView_setTouchTotalTimeThreshold", "s"],
    ["ccui.ScrollView.prototype", "getTouchTotalTimeThreshold", 0, "js_mosaic_ui_ScrollView_getTouchTotalTimeThreshold", "s"],
    ["ccui.ScrollView.prototype", "getScrollBarPositionFromCornerForHorizontal", 0, "js_mosaic_ui_ScrollView_getScrollBarPositionFromCornerForHorizontal", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarWidth", 1, "js_mosaic_ui_ScrollView_setScrollBarWidth", "s"],
    ["ccui.ScrollView.prototype", "setBounceEnabled", 1, "js_mosaic_ui_ScrollView_setBounceEnabled", "s"],
    ["ccui.ScrollView.prototype", "stopAutoScroll", 0, "js_mosaic_ui_ScrollView_stopAutoScroll", "s"],
    ["ccui.ScrollView.prototype", "jumpToTop", 0, "js_mosaic_ui_ScrollView_jumpToTop", "s"],
    ["ccui.ScrollView.prototype", "scrollToLeft", 2, "js_mosaic_ui_ScrollView_scrollToLeft", "s"],
    ["ccui.ScrollView.prototype", "jumpToPercentBothDirection", 1, "js_mosaic_ui_ScrollView_jumpToPercentBothDirection", "s"],
    ["ccui.ScrollView.prototype", "getScrollBarPositionFromCornerForVertical", 0, "js_mosaic_ui_ScrollView_getScrollBarPositionFromCornerForVertical", "s"],
    ["ccui.ScrollView.prototype", "scrollToPercentVertical", 3, "js_mosaic_ui_ScrollView_scrollToPercentVertical", "s"],
    ["ccui.ScrollView.prototype", "getScrollBarOpacity", 0, "js_mosaic_ui_ScrollView_getScrollBarOpacity", "s"],
    ["ccui.ScrollView.prototype", "scrollToBottomRight", 2, "js_mosaic_ui_ScrollView_scrollToBottomRight", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarPositionFromCorner", 1, "js_mosaic_ui_ScrollView_setScrollBarPositionFromCorner", "s"],
    ["ccui.ScrollView.prototype", "setScrollBarPositionFromCornerForVertical", 1, "js_mosaic_ui_ScrollView_setScrollBarPositionFromCornerForVertical", "s"],
    ["ccui.ScrollView.prototype", "getScrollBarAutoHideTime", 0, "js_mosaic_ui_ScrollView_getScrollBarAutoHideTime", "s"],
    ["ccui.ScrollView.prototype", "jumpToLeft", 0, "js_mosaic_ui_ScrollView_jumpToLeft", "s"],
    ["ccui.ScrollView.prototype", "scrollToRight", 2, "js_mosaic_ui_ScrollView_scrollToRight", "s"],
    ["ccui.ScrollView.prototype", "isScrollBarEnabled", 0, "js_mosaic_ui_ScrollView_isScrollBarEnabled", "s"],
    ["ccui.ScrollView.prototype", "getScrollBarWidth", 0, "js_mosaic_ui_ScrollView_getScrollBarWidth", "s"],
    ["ccui.ScrollView.prototype", "isScrollBarAutoHideEnabled", 0, "js_mosaic_ui_ScrollView_isScrollBarAutoHideEnabled", "s"],
    ["ccui.ScrollView.prototype", "jumpToBottomLeft", 0, "js_mosaic_ui_ScrollView_jumpToBottomLeft", "s"],
    ["ccui.ScrollView.prototype", "jumpToRight", 0, "js_mosaic_ui_ScrollView_jumpToRight", "s"],
    ["ccui.ScrollView.prototype", "scrollToTopRight", 2, "js_mosaic_ui_ScrollView_scrollToTopRight", "s"],
    ["ccui.ScrollView", "create", 0, "js_mosaic_ui_ScrollView_create", "S"],
    ["ccui.ListView.prototype", "setGravity", 1, "js_mosaic_ui_ListView_setGravity", "s"],
    ["ccui.ListView.prototype", "removeLastItem", 0, "js_mosaic_ui_ListView_removeLastItem", "s"],
    ["ccui.ListView.prototype", "getCenterItemInCurrentView", 0, "js_mosaic_ui_ListView_getCenterItemInCurrentView", "s"],
    ["ccui.ListView.prototype", "getCurSelectedIndex", 0, "js_mosaic_ui_ListView_getCurSelectedIndex", "s"],
    ["ccui.ListView.prototype", "getItemsMargin", 0, "js_mosaic_ui_ListView_getItemsMargin", "s"],
    ["ccui.ListView.prototype", "jumpToItem", 3, "js_mosaic_ui_ListView_jumpToItem", "s"],
    ["ccui.ListView.prototype", "setMagneticType", 1, "js_mosaic_ui_ListView_setMagneticType", "s"],
    ["ccui.ListView.prototype", "getIndex", 1, "js_mosaic_ui_ListView_getIndex", "s"],
    ["ccui.ListView.prototype", "pushBackCustomItem", 1, "js_mosaic_ui_ListView_pushBackCustomItem", "s"],
    ["ccui.ListView.prototype", "insertDefaultItem", 1, "js_mosaic_ui_ListView_insertDefaultItem", "s"],
    ["ccui.ListView.prototype", "setMagneticAllowedOutOfBoundary", 1, "js_mosaic_ui_ListView_setMagneticAllowedOutOfBoundary", "s"],
    ["ccui.ListView.prototype", "addEventListener", 1, "js_mosaic_ui_ListView_addEventListener", "s"],
    ["ccui.ListView.prototype", "doLayout", 0, "js_mosaic_ui_ListView_doLayout", "s"],
    ["ccui.ListView.prototype", "getTopmostItemInCurrentView", 0, "js_mosaic_ui_ListView_getTopmostItemInCurrentView", "s"],
    ["ccui.ListView.prototype", "removeAllItems", 0, "js_mosaic_ui_ListView_removeAllItems", "s"],
    ["ccui.ListView.prototype", "getBottommostItemInCurrentView", 0, "js_mosaic_ui_ListView_getBottommostItemInCurrentView", "s"],
    ["ccui.ListView.prototype", "getItems", 0, "js_mosaic_ui_ListView_getItems", "s"],
    ["ccui.ListView.prototype", "getLeftmostItemInCurrentView", 0, "js_mosaic_ui_ListView_getLeftmostItemInCurrentView", "s"],
    ["ccui.ListView.prototype", "setItemsMargin", 1, "js_mosaic_ui_ListView_setItemsMargin", "s"],
    ["ccui.ListView.prototype", "getMagneticType", 0, "js_mosaic_ui_ListView_getMagneticType", "s"],
    ["ccui.ListView.prototype", "getItem", 1, "js_mosaic_ui_ListView_getItem", "s"],
    ["ccui.ListView.prototype", "removeItem", 1, "js_mosaic_ui_ListView_removeItem", "s"],
    ["ccui.ListView.prototype", "scrollToItem", 3, "js_mosaic_ui_ListView_scrollToItem", "o"],
    ["ccui.ListView.prototype", "pushBackDefaultItem", 0, "js_mosaic_ui_ListView_pushBackDefaultItem", "s"],
    ["ccui.ListView.prototype", "getMagneticAllowedOutOfBoundary", 0, "js_mosaic_ui_ListView_getMagneticAllowedOutOfBoundary", "s"],
    ["ccui.ListView.prototype", "getClosestItemToPosition", 2, "js_mosaic_ui_ListView_getClosestItemToPosition", "s"],
    ["ccui.ListView.prototype", "getRightmostItemInCurrentView", 0, "js_mosaic_ui_ListView_getRightmostItemInCurrentView", "s"],
    ["ccui.ListView.prototype", "getClosestItemToPositionInCurrentView", 2, "js_mosaic_ui_ListView_getClosestItemToPositionInCurrentView", "s"],
    ["ccui.ListView.prototype", "setItemModel", 1, "js_mosaic_ui_ListView_setItemModel", "s"],
    ["ccui.ListView.prototype", "insertCustomItem", 2, "js_mosaic_ui_ListView_insertCustomItem", "s"],
    ["ccui.ListView", "create", 0, "js_mosaic_ui_ListView_create", "S"],
    ["ccui.TabHeader.prototype", "getIndexInTabControl", 0, "js_mosaic_ui_TabHeader_getIndexInTabControl", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "getTitleText", 0, "js_mosaic_ui_TabHeader_getTitleText", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "setTitleFontSize", 1, "js_mosaic_ui_TabHeader_setTitleFontSize", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "setTitleFontName", 1, "js_mosaic_ui_TabHeader_setTitleFontName", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "getTitleFontSize", 0, "js_mosaic_ui_TabHeader_getTitleFontSize", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "getTitleFontName", 0, "js_mosaic_ui_TabHeader_getTitleFontName", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "getTitleColor", 0, "js_mosaic_ui_TabHeader_getTitleColor", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "getTitleRenderer", 0, "js_mosaic_ui_TabHeader_getTitleRenderer", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "setTitleText", 1, "js_mosaic_ui_TabHeader_setTitleText", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader.prototype", "setTitleColor", 1, "js_mosaic_ui_TabHeader_setTitleColor", "s", function () { return ccui.TabHeader.create(); }],
    ["ccui.TabHeader", "create", 0, "js_mosaic_ui_TabHeader_create", "S"],
    ["ccui.LayoutComponent.prototype", "setStretchWidthEnabled", 1, "js_mosaic_ui_LayoutComponent_setStretchWidthEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setPercentWidth", 1, "js_mosaic_ui_LayoutComponent_setPercentWidth", "s"],
    ["ccui.LayoutComponent.prototype", "getAnchorPosition", 0, "js_mosaic_ui_LayoutComponent_getAnchorPosition", "s"],
    ["ccui.LayoutComponent.prototype", "setPositionPercentXEnabled", 1, "js_mosaic_ui_LayoutComponent_setPositionPercentXEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setStretchHeightEnabled", 1, "js_mosaic_ui_LayoutComponent_setStretchHeightEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setActiveEnabled", 1, "js_mosaic_ui_LayoutComponent_setActiveEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "getRightMargin", 0, "js_mosaic_ui_LayoutComponent_getRightMargin", "s"],
    ["ccui.LayoutComponent.prototype", "getSize", 0, "js_mosaic_ui_LayoutComponent_getSize", "s"],
    ["ccui.LayoutComponent.prototype", "setAnchorPosition", 1, "js_mosaic_ui_LayoutComponent_setAnchorPosition", "s"],
    ["ccui.LayoutComponent.prototype", "refreshLayout", 0, "js_mosaic_ui_LayoutComponent_refreshLayout", "s"],
    ["ccui.LayoutComponent.prototype", "isPercentWidthEnabled", 0, "js_mosaic_ui_LayoutComponent_isPercentWidthEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setVerticalEdge", 1, "js_mosaic_ui_LayoutComponent_setVerticalEdge", "s"],
    ["ccui.LayoutComponent.prototype", "getTopMargin", 0, "js_mosaic_ui_LayoutComponent_getTopMargin", "s"],
    ["ccui.LayoutComponent.prototype", "setSizeWidth", 1, "js_mosaic_ui_LayoutComponent_setSizeWidth", "s"],
    ["ccui.LayoutComponent.prototype", "getPercentContentSize", 0, "js_mosaic_ui_LayoutComponent_getPercentContentSize", "s"],
    ["ccui.LayoutComponent.prototype", "getVerticalEdge", 0, "js_mosaic_ui_LayoutComponent_getVerticalEdge", "s"],
    ["ccui.LayoutComponent.prototype", "setPercentWidthEnabled", 1, "js_mosaic_ui_LayoutComponent_setPercentWidthEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "isStretchWidthEnabled", 0, "js_mosaic_ui_LayoutComponent_isStretchWidthEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setLeftMargin", 1, "js_mosaic_ui_LayoutComponent_setLeftMargin", "s"],
    ["ccui.LayoutComponent.prototype", "getSizeWidth", 0, "js_mosaic_ui_LayoutComponent_getSizeWidth", "s"],
    ["ccui.LayoutComponent.prototype", "setPositionPercentYEnabled", 1, "js_mosaic_ui_LayoutComponent_setPositionPercentYEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "getSizeHeight", 0, "js_mosaic_ui_LayoutComponent_getSizeHeight", "s"],
    ["ccui.LayoutComponent.prototype", "getPositionPercentY", 0, "js_mosaic_ui_LayoutComponent_getPositionPercentY", "s"],
    ["ccui.LayoutComponent.prototype", "getPositionPercentX", 0, "js_mosaic_ui_LayoutComponent_getPositionPercentX", "s"],
    ["ccui.LayoutComponent.prototype", "setTopMargin", 1, "js_mosaic_ui_LayoutComponent_setTopMargin", "s"],
    ["ccui.LayoutComponent.prototype", "getPercentHeight", 0, "js_mosaic_ui_LayoutComponent_getPercentHeight", "s"],
    ["ccui.LayoutComponent.prototype", "getUsingPercentContentSize", 0, "js_mosaic_ui_LayoutComponent_getUsingPercentContentSize", "s"],
    ["ccui.LayoutComponent.prototype", "setPositionPercentY", 1, "js_mosaic_ui_LayoutComponent_setPositionPercentY", "s"],
    ["ccui.LayoutComponent.prototype", "setPositionPercentX", 1, "js_mosaic_ui_LayoutComponent_setPositionPercentX", "s"],
    ["ccui.LayoutComponent.prototype", "setRightMargin", 1, "js_mosaic_ui_LayoutComponent_setRightMargin", "s"],
    ["ccui.LayoutComponent.prototype", "isPositionPercentYEnabled", 0, "js_mosaic_ui_LayoutComponent_isPositionPercentYEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setPercentHeight", 1, "js_mosaic_ui_LayoutComponent_setPercentHeight", "s"],
    ["ccui.LayoutComponent.prototype", "setPercentOnlyEnabled", 1, "js_mosaic_ui_LayoutComponent_setPercentOnlyEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setHorizontalEdge", 1, "js_mosaic_ui_LayoutComponent_setHorizontalEdge", "s"],
    ["ccui.LayoutComponent.prototype", "setPosition", 1, "js_mosaic_ui_LayoutComponent_setPosition", "s"],
    ["ccui.LayoutComponent.prototype", "setUsingPercentContentSize", 1, "js_mosaic_ui_LayoutComponent_setUsingPercentContentSize", "s"],
    ["ccui.LayoutComponent.prototype", "getLeftMargin", 0, "js_mosaic_ui_LayoutComponent_getLeftMargin", "s"],
    ["ccui.LayoutComponent.prototype", "getPosition", 0, "js_mosaic_ui_LayoutComponent_getPosition", "s"],
    ["ccui.LayoutComponent.prototype", "setSizeHeight", 1, "js_mosaic_ui_LayoutComponent_setSizeHeight", "s"],
    ["ccui.LayoutComponent.prototype", "isPositionPercentXEnabled", 0, "js_mosaic_ui_LayoutComponent_isPositionPercentXEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "getBottomMargin", 0, "js_mosaic_ui_LayoutComponent_getBottomMargin", "s"],
    ["ccui.LayoutComponent.prototype", "setPercentHeightEnabled", 1, "js_mosaic_ui_LayoutComponent_setPercentHeightEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setPercentContentSize", 1, "js_mosaic_ui_LayoutComponent_setPercentContentSize", "s"],
    ["ccui.LayoutComponent.prototype", "isPercentHeightEnabled", 0, "js_mosaic_ui_LayoutComponent_isPercentHeightEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "getPercentWidth", 0, "js_mosaic_ui_LayoutComponent_getPercentWidth", "s"],
    ["ccui.LayoutComponent.prototype", "getHorizontalEdge", 0, "js_mosaic_ui_LayoutComponent_getHorizontalEdge", "s"],
    ["ccui.LayoutComponent.prototype", "isStretchHeightEnabled", 0, "js_mosaic_ui_LayoutComponent_isStretchHeightEnabled", "s"],
    ["ccui.LayoutComponent.prototype", "setBottomMargin", 1, "js_mosaic_ui_LayoutComponent_setBottomMargin", "s"],
    ["ccui.LayoutComponent.prototype", "setSize", 1, "js_mosaic_ui_LayoutComponent_setSize", "s"],
    ["ccui.LayoutComponent", "create", 0, "js_mosaic_ui_LayoutComponent_create", "S"],
    ["ccui.LayoutComponent", "bindLayoutComponent", 1, "js_mosaic_ui_LayoutComponent_bindLayoutComponent", "S"],
    ["ccui.Button.prototype", "getNormalTextureSize", 0, "js_mosaic_ui_Button_getNormalTextureSize", "s"],
    ["ccui.Button.prototype", "getTitleText", 0, "js_mosaic_ui_Button_getTitleText", "s"],
    ["ccui.Button.prototype", "setTitleFontSize", 1, "js_mosaic_ui_Button_setTitleFontSize", "s"],
    ["ccui.Button.prototype", "resetPressedRender", 0, "js_mosaic_ui_Button_resetPressedRender", "s"],
    ["ccui.Button.prototype", "setScale9Enabled", 1, "js_mosaic_ui_Button_setScale9Enabled", "s"],
    ["ccui.Button.prototype", "resetDisabledRender", 0, "js_mosaic_ui_Button_resetDisabledRender", "s"],
    ["ccui.Button.prototype", "getTitleRenderer", 0, "js_mosaic_ui_Button_getTitleRenderer", "s"],
    ["ccui.Button.prototype", "getRendererClicked", 0, "js_mosaic_ui_Button_getRendererClicked", "s"],
    ["ccui.Button.prototype", "getDisabledFile", 0, "js_mosaic_ui_Button_getDisabledFile", "s"],
    ["ccui.Button.prototype", "getZoomScale", 0, "js_mosaic_ui_Button_getZoomScale", "s"],
    ["ccui.Button.prototype", "getCapInsetsDisabledRenderer", 0, "js_mosaic_ui_Button_getCapInsetsDisabledRenderer", "s"],
    ["ccui.Button.prototype", "setTitleColor", 1, "js_mosaic_ui_Button_setTitleColor", "s"],
    ["ccui.Button.prototype", "getNormalFile", 0, "js_mosaic_ui_Button_getNormalFile", "s"],
    ["ccui.Button.prototype", "resetNormalRender", 0, "js_mosaic_ui_Button_resetNormalRender", "s"],
    ["ccui.Button.prototype", "getRendererDisabled", 0, "js_mosaic_ui_Button_getRendererDisabled", "s"],
    ["ccui.Button.prototype", "setCapInsetsDisabledRenderer", 1, "js_mosaic_ui_Button_setCapInsetsDisabledRenderer", "s"],
    ["ccui.Button.prototype", "setCapInsets", 1, "js_mosaic_ui_Button_setCapInsets", "s"],
    ["ccui.Button.prototype", "loadTextureDisabled", 1, "js_mosaic_ui_Button_loadTextureDisabled", "d2"],
    ["ccui.Button.prototype", "init", 1, "js_mosaic_ui_Button_init", "d4"],
    ["ccui.Button.prototype", "setTitleText", 1, "js_mosaic_ui_Button_setTitleText", "s"],
    ["ccui.Button.prototype", "setCapInsetsNormalRenderer", 1, "js_mosaic_ui_Button_setCapInsetsNormalRenderer", "s"],
    ["ccui.Button.prototype", "loadTexturePressed", 1, "js_mosaic_ui_Button_loadTexturePressed", "d2"],
    ["ccui.Button.prototype", "setTitleFontName", 1, "js_mosaic_ui_Button_setTitleFontName", "s"],
    ["ccui.Button.prototype", "getCapInsetsNormalRenderer", 0, "js_mosaic_ui_Button_getCapInsetsNormalRenderer", "s"],
    ["ccui.Button.prototype", "setTitleAlignment", 1, "js_mosaic_ui_Button_setTitleAlignment", "o"],
    ["ccui.Button.prototype", "getCapInsetsPressedRenderer", 0, "js_mosaic_ui_Button_getCapInsetsPressedRenderer", "s"],
    ["ccui.Button.prototype", "loadTextures", 2, "js_mosaic_ui_Button_loadTextures", "d4"],
    ["ccui.Button.prototype", "isScale9Enabled", 0, "js_mosaic_ui_Button_isScale9Enabled", "s"],
    ["ccui.Button.prototype", "loadTextureNormal", 1, "js_mosaic_ui_Button_loadTextureNormal", "d2"],
    ["ccui.Button.prototype", "setCapInsetsPressedRenderer", 1, "js_mosaic_ui_Button_setCapInsetsPressedRenderer", "s"],
    ["ccui.Button.prototype", "getPressedFile", 0, "js_mosaic_ui_Button_getPressedFile", "s"],
    ["ccui.Button.prototype", "getTitleFontSize", 0, "js_mosaic_ui_Button_getTitleFontSize", "s"],
    ["ccui.Button.prototype", "getRendererNormal", 0, "js_mosaic_ui_Button_getRendererNormal", "s"],
    ["ccui.Button.prototype", "getTitleFontName", 0, "js_mosaic_ui_Button_getTitleFontName", "s"],
    ["ccui.Button.prototype", "getTitleColor", 0, "js_mosaic_ui_Button_getTitleColor", "s"],
    ["ccui.Button.prototype", "setPressedActionEnabled", 1, "js_mosaic_ui_Button_setPressedActionEnabled", "s"],
    ["ccui.Button.prototype", "setZoomScale", 1, "js_mosaic_ui_Button_setZoomScale", "s"],
    ["ccui.Button", "create", 0, "js_mosaic_ui_Button_create", "S"],
    ["ccui.LayoutParameter.prototype", "clone", 0, "js_mosaic_ui_LayoutParameter_clone", "s"],
    ["ccui.LayoutParameter.prototype", "getLayoutType", 0, "js_mosaic_ui_LayoutParameter_getLayoutType", "s"],
    ["ccui.LayoutParameter.prototype", "createCloneInstance", 0, "js_mosaic_ui_LayoutParameter_createCloneInstance", "s"],
    ["ccui.LayoutParameter.prototype", "copyProperties", 1, "js_mosaic_ui_LayoutParameter_copyProperties", "s"],
    ["ccui.LayoutParameter", "create", 0, "js_mosaic_ui_LayoutParameter_create", "S"],
    ["ccui.LinearLayoutParameter.prototype", "setGravity", 1, "js_mosaic_ui_LinearLayoutParameter_setGravity", "s"],
    ["ccui.LinearLayoutParameter.prototype", "getGravity", 0, "js_mosaic_ui_LinearLayoutParameter_getGravity", "s"],
    ["ccui.LinearLayoutParameter", "create", 0, "js_mosaic_ui_LinearLayoutParameter_create", "S"],
    ["ccui.RadioButton.prototype", "addEventListener", 1, "js_mosaic_ui_RadioButton_addEventListener", "s"],
    ["ccui.RadioButton", "create", 0, "js_mosaic_ui_RadioButton_create", "S"],
    ["ccui.ImageView.prototype", "loadTexture", 1, "js_mosaic_ui_ImageView_loadTexture", "d2"],
    ["ccui.ImageView.prototype", "_init", 1, "js_mosaic_ui_ImageView_init", "d2"],
    ["ccui.ImageView.prototype", "setScale9Enabled", 1, "js_mosaic_ui_ImageView_setScale9Enabled", "s"],
    ["ccui.ImageView.prototype", "setTextureRect", 1, "js_mosaic_ui_ImageView_setTextureRect", "s"],
    ["ccui.ImageView.prototype", "setCapInsets", 1, "js_mosaic_ui_ImageView_setCapInsets", "s"],
    ["ccui.ImageView.prototype", "getRenderFile", 0, "js_mosaic_ui_ImageView_getRenderFile", "s"],
    ["ccui.ImageView.prototype", "getCapInsets", 0, "js_mosaic_ui_ImageView_getCapInsets", "s"],
    ["ccui.ImageView.prototype", "isScale9Enabled", 0, "js_mosaic_ui_ImageView_isScale9Enabled", "s"],
    ["ccui.ImageView", "create", 0, "js_mosaic_ui_ImageView_create", "S"],
    ["ccui.ScrollViewBar.prototype", "setAutoHideEnabled", 1, "js_mosaic_ui_ScrollViewBar_setAutoHideEnabled", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar.prototype", "onScrolled", 1, "js_mosaic_ui_ScrollViewBar_onScrolled", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar.prototype", "isAutoHideEnabled", 0, "js_mosaic_ui_ScrollViewBar_isAutoHideEnabled", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar.prototype", "setAutoHideTime", 1, "js_mosaic_ui_ScrollViewBar_setAutoHideTime", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar.prototype", "getWidth", 0, "js_mosaic_ui_ScrollViewBar_getWidth", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar.prototype", "getPositionFromCorner", 0, "js_mosaic_ui_ScrollViewBar_getPositionFromCorner", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar.prototype", "setPositionFromCorner", 1, "js_mosaic_ui_ScrollViewBar_setPositionFromCorner", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar.prototype", "getAutoHideTime", 0, "js_mosaic_ui_ScrollViewBar_getAutoHideTime", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar.prototype", "setWidth", 1, "js_mosaic_ui_ScrollViewBar_setWidth", "s", function () { return new ccui.ScrollViewBar(null, 1); }],
    ["ccui.ScrollViewBar", "create", 2, "js_mosaic_ui_ScrollViewBar_create", "S"],
    ["ccui.EditBox.prototype", "getString", 0, "js_mosaic_ui_EditBox_getText", "s"],
    ["ccui.EditBox.prototype", "setFontSize", 1, "js_mosaic_ui_EditBox_setFontSize", "s"],
    ["ccui.EditBox.prototype", "setPlaceholderFontName", 1, "js_mosaic_ui_EditBox_setPlaceholderFontName", "s"],
    ["ccui.EditBox.prototype", "getPlaceHolder", 0, "js_mosaic_ui_EditBox_getPlaceHolder", "s"],
    ["ccui.EditBox.prototype", "setFontName", 1, "js_mosaic_ui_EditBox_setFontName", "s"],
    ["ccui.EditBox.prototype", "setString", 1, "js_mosaic_ui_EditBox_setText", "s"],
    ["ccui.EditBox.prototype", "setPlaceholderFontSize", 1, "js_mosaic_ui_EditBox_setPlaceholderFontSize", "s"],
    ["ccui.EditBox.prototype", "setInputMode", 1, "js_mosaic_ui_EditBox_setInputMode", "s"],
    ["ccui.EditBox.prototype", "setPlaceholderFontColor", 1, "js_mosaic_ui_EditBox_setPlaceholderFontColor", "o"],
    ["ccui.EditBox.prototype", "setFontColor", 1, "js_mosaic_ui_EditBox_setFontColor", "o"],
    ["ccui.EditBox.prototype", "setPlaceholderFont", 2, "js_mosaic_ui_EditBox_setPlaceholderFont", "s"],
    ["ccui.EditBox.prototype", "initWithSizeAndBackgroundSprite", 2, "js_mosaic_ui_EditBox_initWithSizeAndBackgroundSprite", "o"],
    ["ccui.EditBox.prototype", "setPlaceHolder", 1, "js_mosaic_ui_EditBox_setPlaceHolder", "s"],
    ["ccui.EditBox.prototype", "setReturnType", 1, "js_mosaic_ui_EditBox_setReturnType", "s"],
    ["ccui.EditBox.prototype", "setInputFlag", 1, "js_mosaic_ui_EditBox_setInputFlag", "s"],
    ["ccui.EditBox.prototype", "getMaxLength", 0, "js_mosaic_ui_EditBox_getMaxLength", "s"],
    ["ccui.EditBox.prototype", "setMaxLength", 1, "js_mosaic_ui_EditBox_setMaxLength", "s"],
    ["ccui.EditBox.prototype", "setFont", 2, "js_mosaic_ui_EditBox_setFont", "s"],
    ["ccui.EditBox", "create", 2, "js_mosaic_ui_EditBox_create", "S"],
    ["ccui.Text.prototype", "enableShadow", 0, "js_mosaic_ui_Text_enableShadow", "d3"],
    ["ccui.Text.prototype", "getFontSize", 0, "js_mosaic_ui_Text_getFontSize", "s"],
    ["ccui.Text.prototype", "getString", 0, "js_mosaic_ui_Text_getString", "s"],
    ["ccui.Text.prototype", "disableEffect", 0, "js_mosaic_ui_Text_disableEffect", "o"],
    ["ccui.Text.prototype", "getLabelEffectType", 0, "js_mosaic_ui_Text_getLabelEffectType", "s"],
    ["ccui.Text.prototype", "getTextColor", 0, "js_mosaic_ui_Text_getTextColor", "s"],
    ["ccui.Text.prototype", "setTextVerticalAlignment", 1, "js_mosaic_ui_Text_setTextVerticalAlignment", "s"],
    ["ccui.Text.prototype", "setFontName", 1, "js_mosaic_ui_Text_setFontName", "s"],
    ["ccui.Text.prototype", "setTouchScaleChangeEnabled", 1, "js_mosaic_ui_Text_setTouchScaleChangeEnabled", "s"],
    ["ccui.Text.prototype", "getShadowOffset", 0, "js_mosaic_ui_Text_getShadowOffset", "s"],
    ["ccui.Text.prototype", "setString", 1, "js_mosaic_ui_Text_setString", "s"],
    ["ccui.Text.prototype", "getOutlineSize", 0, "js_mosaic_ui_Text_getOutlineSize", "s"],
    ["ccui.Text.prototype", "init", 3, "js_mosaic_ui_Text_init", "s"],
    ["ccui.Text.prototype", "getShadowBlurRadius", 0, "js_mosaic_ui_Text_getShadowBlurRadius", "s"],
    ["ccui.Text.prototype", "isTouchScaleChangeEnabled", 0, "js_mosaic_ui_Text_isTouchScaleChangeEnabled", "s"],
    ["ccui.Text.prototype", "getFontName", 0, "js_mosaic_ui_Text_getFontName", "s"],
    ["ccui.Text.prototype", "setTextAreaSize", 1, "js_mosaic_ui_Text_setTextAreaSize", "s"],
    ["ccui.Text.prototype", "getStringLength", 0, "js_mosaic_ui_Text_getStringLength", "s"],
    ["ccui.Text.prototype", "getAutoRenderSize", 0, "js_mosaic_ui_Text_getAutoRenderSize", "s"],
    ["ccui.Text.prototype", "enableOutline", 1, "js_mosaic_ui_Text_enableOutline", "d2"],
    ["ccui.Text.prototype", "getEffectColor", 0, "js_mosaic_ui_Text_getEffectColor", "s"],
    ["ccui.Text.prototype", "getType", 0, "js_mosaic_ui_Text_getType", "s"],
    ["ccui.Text.prototype", "getTextHorizontalAlignment", 0, "js_mosaic_ui_Text_getTextHorizontalAlignment", "s"],
    ["ccui.Text.prototype", "isShadowEnabled", 0, "js_mosaic_ui_Text_isShadowEnabled", "s"],
    ["ccui.Text.prototype", "setFontSize", 1, "js_mosaic_ui_Text_setFontSize", "s"],
    ["ccui.Text.prototype", "getShadowColor", 0, "js_mosaic_ui_Text_getShadowColor", "s"],
    ["ccui.Text.prototype", "setTextColor", 1, "js_mosaic_ui_Text_setTextColor", "s"],
    ["ccui.Text.prototype", "enableGlow", 1, "js_mosaic_ui_Text_enableGlow", "s"],
    ["ccui.Text.prototype", "getTextVerticalAlignment", 0, "js_mosaic_ui_Text_getTextVerticalAlignment", "s"],
    ["ccui.Text.prototype", "getTextAreaSize", 0, "js_mosaic_ui_Text_getTextAreaSize", "s"],
    ["ccui.Text.prototype", "setTextHorizontalAlignment", 1, "js_mosaic_ui_Text_setTextHorizontalAlignment", "s"],
    ["ccui.Text", "create", 0, "js_mosaic_ui_Text_create", "S"],
    ["ccui.RelativeLayoutParameter.prototype", "setAlign", 1, "js_mosaic_ui_RelativeLayoutParameter_setAlign", "s"],
    ["ccui.RelativeLayoutParameter.prototype", "setRelativeToWidgetName", 1, "js_mosaic_ui_RelativeLayoutParameter_setRelativeToWidgetName", "s"],
    ["ccui.RelativeLayoutParameter.prototype", "getRelativeName", 0, "js_mosaic_ui_RelativeLayoutParameter_getRelativeName", "s"],
    ["ccui.RelativeLayoutParameter.prototype", "getRelativeToWidgetName", 0, "js_mosaic_ui_RelativeLayoutParameter_getRelativeToWidgetName", "s"],
    ["ccui.RelativeLayoutParameter.prototype", "setRelativeName", 1, "js_mosaic_ui_RelativeLayoutParameter_setRelativeName", "s"],
    ["ccui.RelativeLayoutParameter.prototype", "getAlign", 0, "js_mosaic_ui_RelativeLayoutParameter_getAlign", "s"],
    ["ccui.RelativeLayoutParameter", "create", 0, "js_mosaic_ui_RelativeLayoutParameter_create", "S"],
]));
