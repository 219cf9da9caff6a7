#pragma once
// What a call on a script object raises once the frame's autorelease pool
// freed its native: "<function> : Invalid Native Object", the class and why.
//
//   EXPECT_EQ(eval("n.getTag()"), "throws: " + testing::freedNativeText("js_mosaic_Node_getTag", "cc.Node"));

#include <string>

namespace mosaic {
namespace testing {

inline std::string freedNativeText(const std::string& function, const std::string& scriptClass) {
    return function + " : Invalid Native Object (a " + scriptClass +
           " whose native object was freed: an object kept only in a variable is freed at the end of the frame it "
           "was made in unless retained, by retain() or by adding it to a parent)";
}

}  // namespace testing
}  // namespace mosaic
