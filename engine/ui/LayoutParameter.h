/*
 * Holds the per-child settings for layout: a margin in the base class, plus a gravity for linear
 * layout or an alignment and two names for relative layout. The constructors tag each object with
 * its Type, so code can tell the kinds apart without a cast. Copying goes through clone, which
 * depends on the two virtual methods that the subclasses override.
 */
#pragma once

#include <string>

#include "engine/foundation/Ref.h"

namespace mosaic {
namespace ui {

// Space kept free around a child by the layout managers.
struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    // Compares the floats exactly, without a tolerance: margins of 10.0f and 10.001f count as
    // different.
    bool equals(const Margin& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// How the layout manager of a child's parent places that child.
class LayoutParameter : public Ref {
public:
    enum class Type : int { NONE = 0, LINEAR = 1, RELATIVE = 2 };

    static LayoutParameter* create();
    ~LayoutParameter() override = default;

    void setMargin(const Margin& margin) { _margin = margin; }
    // Returns a reference to the member, so the value seen through it changes with a later
    // setMargin and is gone once the parameter is destroyed.
    const Margin& getMargin() const { return _margin; }
    Type getLayoutType() const { return _layoutParameterType; }

    LayoutParameter* clone();
    // A subclass has to override this to return its own class; otherwise clone would build a plain
    // LayoutParameter and lose the extra fields.
    virtual LayoutParameter* createCloneInstance();
    virtual void copyProperties(LayoutParameter* model);

protected:
    LayoutParameter() = default;

    Margin _margin;
    // Fixed by the constructor and left alone by copyProperties, so copying from another kind of
    // parameter does not change the type.
    Type _layoutParameterType = Type::NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity : int {
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
        CENTER_HORIZONTAL = 6
    };

    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { _linearGravity = gravity; }
    LinearGravity getGravity() const { return _linearGravity; }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

protected:
    LinearLayoutParameter() { _layoutParameterType = Type::LINEAR; }

    LinearGravity _linearGravity = LinearGravity::NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    // Values count on from NONE, so PARENT_TOP_LEFT is 1 and LOCATION_ABOVE_LEFTALIGN is 10; a new
    // entry in the middle would renumber those after it.
    enum class RelativeAlign : int {
        NONE = 0,
        PARENT_TOP_LEFT,
        PARENT_TOP_CENTER_HORIZONTAL,
        PARENT_TOP_RIGHT,
        PARENT_LEFT_CENTER_VERTICAL,
        CENTER_IN_PARENT,
        PARENT_RIGHT_CENTER_VERTICAL,
        PARENT_LEFT_BOTTOM,
        PARENT_BOTTOM_CENTER_HORIZONTAL,
        PARENT_RIGHT_BOTTOM,
        LOCATION_ABOVE_LEFTALIGN,
        LOCATION_ABOVE_CENTER,
        LOCATION_ABOVE_RIGHTALIGN,
        LOCATION_LEFT_OF_TOPALIGN,
        LOCATION_LEFT_OF_CENTER,
        LOCATION_LEFT_OF_BOTTOMALIGN,
        LOCATION_RIGHT_OF_TOPALIGN,
        LOCATION_RIGHT_OF_CENTER,
        LOCATION_RIGHT_OF_BOTTOMALIGN,
        LOCATION_BELOW_LEFTALIGN,
        LOCATION_BELOW_CENTER,
        LOCATION_BELOW_RIGHTALIGN
    };

    static RelativeLayoutParameter* create();

    void setAlign(RelativeAlign align) { _relativeAlign = align; }
    RelativeAlign getAlign() const { return _relativeAlign; }
    // Writes _relativeWidgetName, while setRelativeName writes _relativeLayoutName; the two are
    // separate strings and easy to swap by mistake.
    void setRelativeToWidgetName(const std::string& name) { _relativeWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return _relativeWidgetName; }
    void setRelativeName(const std::string& name) { _relativeLayoutName = name; }
    const std::string& getRelativeName() const { return _relativeLayoutName; }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

    // Working state of one relative layout pass.
    bool _put = false;

protected:
    RelativeLayoutParameter() { _layoutParameterType = Type::RELATIVE; }

    RelativeAlign _relativeAlign = RelativeAlign::NONE;
    std::string _relativeWidgetName;
    std::string _relativeLayoutName;
};

// The view of a widget through which managers read its parameter.
class LayoutParameterProtocol {
public:
    virtual ~LayoutParameterProtocol() = default;
    virtual LayoutParameter* getLayoutParameter() const = 0;
};

}  // namespace ui
}  // namespace mosaic
