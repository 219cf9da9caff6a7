/*
 * Runs short script snippets against a small native singleton to pin down how arguments and
 * results are converted between script and native code, and which error text a refused call gives.
 * Each case first fetches the singleton as w and makes two nodes, a and b, then evaluates its
 * snippet and compares the text of the result. Setters store what arrived in plain members and
 * getters read it back, so a snippet can show what a conversion produced or what a refused call
 * left behind. The native instance is held in a static and outlives a single case, so a snippet
 * that reads a member sets it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/Color.h"
#include "engine/foundation/Mat4.h"
#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace binding_conventions_test {

enum class BkMode { Off = 0, Slow = 1, Fast = 2 };

// A parameter type the toolkit cannot build from a script value. Binding a method that takes it
// still works; calling that method with {raw: 1} fails even though the field name matches.
struct BkOpaque {
    int raw = 0;
};

// Never registered with the toolkit, so a pointer to it has no script class to be wrapped in.
class BkUnbound : public Ref {};

class BkWidget : public Ref {
public:
    // Made on the first call and kept in a local static, so repeated calls give the same pointer.
    // The case comparing getInstance() with w depends on that.
    static BkWidget* getInstance() {
        static BkWidget* instance = nullptr;
        if (!instance) instance = new BkWidget();
        return instance;
    }
    static void destroyInstance() {
        BkWidget* w = getInstance();
        w->release();
    }
    // Points into the widget itself: the caller does not own the result, and it lives only as long
    // as the widget.
    BkUnbound* getUnbound() { return &unbound; }
    // Too large for 32 bits on purpose. Cut to its low 32 bits it would read 705032704, so the
    // expected text shows that nothing was lost on the way.
    unsigned long getBig() const { return 5000000000ul; }
    void setBig(unsigned long v) { big = v; }
    // A negative result checks that the sign survives; taken as unsigned it would come out as a
    // huge positive number.
    long getIndex() const { return -1; }
    void setMode(BkMode m) { mode = m; }
    // The script number is narrowed to one byte before it is stored: 321 is 256 + 65, so getChar
    // answers 65.
    void setChar(char c) { ch = c; }
    // The flag lets one method give both a text and a null pointer, and the null must reach the
    // script as null rather than as an empty text.
    const char* getLabel(bool none) const { return none ? nullptr : "txt"; }
    void setMatrix(const Mat4& m) { matrix = m; }
    // The script sees channels from 0 to 255, cut down and not rounded: 0.5 * 255 is 127.5 and
    // arrives as 127.
    Color4F getColor() const { return Color4F(1.f, 0.5f, 0.f, 1.f); }
    // Keeps only the size, which is enough to tell whether the body ran. After setAll([a, b])
    // count is 2, and a refused setAll([a, 5, b]) must leave it at 2; that is the digit at the end
    // of one expected text.
    void setAll(const Vector<BkNode*>& v) { count = int(v.size()); }
    void setNames(const std::vector<std::string>& v) { count = int(v.size()); }
    void setOnly(int v) { count = v; }
    void setOpaque(const BkOpaque& o) { count = o.raw; }

    BkUnbound unbound;
    unsigned long big = 0;
    BkMode mode = BkMode::Off;
    char ch = 0;
    Mat4 matrix;
    int count = 0;
};

void bkRegisterWidget(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    // No constructor is declared, so new cc.BkWidget() raises an error and scripts reach the
    // widget through getInstance alone. The lambdas expose members that have no getter of their
    // own. setOnly goes through overloads() although it has one form, which selects the shorter
    // error text without the counts.
    ctx.cls<BkWidget>("cc", "BkWidget")
        .method("getUnbound", &BkWidget::getUnbound)
        .method("getBig", &BkWidget::getBig)
        .method("setBig", &BkWidget::setBig)
        .method("getIndex", &BkWidget::getIndex)
        .method("setMode", &BkWidget::setMode)
        .method("getMode", [](BkWidget& w) { return w.mode; })
        .method("setChar", &BkWidget::setChar)
        .method("getChar", [](BkWidget& w) { return int(w.ch); })
        .method("getLabel", &BkWidget::getLabel)
        .method("setMatrix", &BkWidget::setMatrix)
        .method("getColor", &BkWidget::getColor)
        .method("setAll", &BkWidget::setAll)
        .method("setNames", &BkWidget::setNames)
        .method("setOnly", overloads(&BkWidget::setOnly))
        .method("setOpaque", &BkWidget::setOpaque)
        .method("getCount", [](BkWidget& w) { return w.count; })
        .staticMethod("getInstance", &BkWidget::getInstance);
}

struct BindingConventionCase {
    const char* call;
    // Compared with the result as text, so numbers and booleans are written as strings here too.
    const char* expect;
};

class BindingConventionsTest : public BindingHostTest,
                               public ::testing::WithParamInterface<BindingConventionCase> {
protected:
    void registerMore() override { core->addRegisterCallback(bkRegisterWidget); }
    void TearDown() override {
        BindingHostTest::TearDown();
    }
};

TEST_P(BindingConventionsTest, Case) {
    // Made anew for each case. This is an assertion because the snippets use w, a and b, and would
    // otherwise fail with misleading errors.
    ASSERT_EQ(eval("var w = cc.BkWidget.getInstance(); var a = new cc.BkNode(); var b = new cc.BkSprite(); 'ok'"),
              "ok");
    // The snippet is added to the failure message because the test names hold only an index.
    EXPECT_EQ(eval(GetParam().call), GetParam().expect) << GetParam().call;
    // A snippet that raises must not leave its exception on the context, where a later, unrelated
    // call would appear to fail.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BindingConventionsTest,
    mosaic_params::Values(
        // A singleton reached twice is one script object.
        BindingConventionCase{"cc.BkWidget.getInstance() === w", "true"},
        // A result whose class has no script class: null.
        BindingConventionCase{"String(w.getUnbound())", "null"},
        // 64-bit unsigned values travel as decimal text.
        BindingConventionCase{"typeof w.getBig() + ':' + w.getBig()", "string:5000000000"},
        BindingConventionCase{"w.getIndex()", "-1"},
        BindingConventionCase{"w.setMode(2); w.getMode()", "2"},
        BindingConventionCase{"w.setChar(321); w.getChar()", "65"},
        BindingConventionCase{"w.getLabel(false)", "txt"},
        BindingConventionCase{"String(w.getLabel(true))", "null"},
        BindingConventionCase{"var c = w.getColor(); [c.r, c.g, c.b, c.a].join()", "255,127,0,255"},
        // A conversion that raises its own error keeps it.
        BindingConventionCase{"try { w.setMatrix([1, 2, 3]) } catch (e) { e.message }",
                              "array length error: 3, was expecting 16"},
        BindingConventionCase{"try { w.setNames(['a', 5]) } catch (e) { e.message }", "not supported type in array"},
        BindingConventionCase{"w.setNames(['a', 'b']); w.getCount()", "2"},
        // A vector argument takes bound nodes only: an element of any other
        // kind refuses the whole list, never drops out of it.
        BindingConventionCase{"w.setAll([a, b]); w.getCount()", "2"},
        BindingConventionCase{"w.setAll([a, b]); try { w.setAll([a, 5, b]) } catch (e) { e.message + w.getCount() }",
                              "js_mosaic_BkWidget_setAll : Error processing arguments2"},
        BindingConventionCase{"try { w.setAll([a, {}]) } catch (e) { e.message }",
                              "js_mosaic_BkWidget_setAll : Error processing arguments"},
        BindingConventionCase{"try { w.setAll([a, null]) } catch (e) { e.message }",
                              "js_mosaic_BkWidget_setAll : Error processing arguments"},
        BindingConventionCase{"try { w.setAll(5) } catch (e) { e.message }",
                              "js_mosaic_BkWidget_setAll : Error processing arguments"},
        // A one-signature function bound as an overload set: the short text for
        // counts and conversions alike.
        BindingConventionCase{"try { w.setOnly() } catch (e) { e.message }",
                              "js_mosaic_BkWidget_setOnly : wrong number of arguments"},
        BindingConventionCase{"try { w.setOnly('x') } catch (e) { e.message }",
                              "js_mosaic_BkWidget_setOnly : wrong number of arguments"},
        BindingConventionCase{"w.setOnly(4); w.getCount()", "4"},
        // A type with no script form: the count is checked, then it always fails.
        BindingConventionCase{"try { w.setOpaque() } catch (e) { e.message }",
                              "js_mosaic_BkWidget_setOpaque : wrong number of arguments: 0, was expecting 1"},
        BindingConventionCase{"try { w.setOpaque({raw: 1}) } catch (e) { e.message }",
                              "js_mosaic_BkWidget_setOpaque : Error processing arguments"},
        // A pointer argument given undefined fails the conversion.
        BindingConventionCase{"try { a.setParent(undefined) } catch (e) { e.message }",
                              "js_mosaic_BkNode_setParent : Error processing arguments: argument 1 of "
                              "cc.BkNode.setParent is undefined"},
        // A class with the refusing constructor.
        BindingConventionCase{"try { new cc.BkWidget(); 'made' } catch (e) { 'caught' }", "caught"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace binding_conventions_test
}  // namespace mosaic
