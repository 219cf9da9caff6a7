// The trees a script reads from property files stay with the host until its
// cleanup; the host's list of them takes room by doubling, so that reading n
// trees costs it a number of growths that grows with the log of n.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "engine/scripting/js-bindings/auto/PropertiesBindings.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace properties_trees_binding_test {

void propertiesTreesRegister(JSContext* cx, JS::HandleObject global) {
    js_mosaic_register_all(cx, global);
    register_mosaic_js_core(cx, global);
}

class PropertiesTreesBinding : public BindingHostTest {
protected:
    void registerMore() override { core->addRegisterCallback(propertiesTreesRegister); }
};

struct TreesCase {
    int trees;
    size_t mostGrowths;  // doubling from 16: the log of trees / 16, and one
};

void PrintTo(const TreesCase& c, std::ostream* os) { *os << c.trees << " trees"; }

class PropertiesTreesGrowth : public PropertiesTreesBinding,
                              public ::testing::WithParamInterface<TreesCase> {};

TEST_P(PropertiesTreesGrowth, TheHostsListOfTreesDoubles) {
    const std::string file = root + "trees.properties";
    std::ofstream(file) << "tree main\n{\n    answer = 42\n}\n";
    const size_t before = js_mosaic_Properties_treeListGrowths();
    const std::string made = eval("var kept = 0;"
                                  "for (var i = 0; i < " + std::to_string(GetParam().trees) +
                                  "; ++i) if (cc.Properties.createNonRefCounted('" + file +
                                  "#main').getLong('answer') === '42') ++kept;"
                                  "kept");
    EXPECT_EQ(made, std::to_string(GetParam().trees));
    EXPECT_LE(js_mosaic_Properties_treeListGrowths() - before, GetParam().mostGrowths);
    EXPECT_GE(js_mosaic_Properties_treeListGrowths() - before, 1u);
}

INSTANTIATE_TEST_SUITE_P(Counts, PropertiesTreesGrowth,
                         ::testing::Values(TreesCase{17, 2}, TreesCase{1000, 7},
                                           TreesCase{5000, 10}),
                         [](const ::testing::TestParamInfo<TreesCase>& info) {
                             return std::to_string(info.param.trees);
                         });

}  // namespace properties_trees_binding_test
}  // namespace mosaic
