#pragma once

namespace mosaic {

class BindingContext;

// The spline actions: cc.CardinalSplineTo, cc.CardinalSplineBy (made with
// new or create), cc.CatmullRomTo and cc.CatmullRomBy (create only). Their
// create and initWithDuration forms, which take script arrays of points,
// come with the hand-written registration.
void js_mosaic_CardinalSplineTo_register(BindingContext& ctx);
void js_mosaic_CardinalSplineBy_register(BindingContext& ctx);
void js_mosaic_CatmullRomTo_register(BindingContext& ctx);
void js_mosaic_CatmullRomBy_register(BindingContext& ctx);

}  // namespace mosaic
