#include <gtest/gtest.h>

#include <string>

#include "engine/platform/linux/PluginLibrary.h"

namespace mosaic {
namespace plugin_library_test {

struct PluginLookupCase {
    const char* name;
    const char* library;
    const char* symbol;
    bool found;
};

void PrintTo(const PluginLookupCase& c, std::ostream* os) { *os << c.name; }

class PluginLookup : public ::testing::TestWithParam<PluginLookupCase> {};

// zlib stands in for a plugin: its development link "libz.so" is found
// through the loader's search path, the last place a plugin is looked for.
TEST_P(PluginLookup, FindsWhatIsThereAndRefusesTheRest) {
    const PluginLookupCase& c = GetParam();
    EXPECT_EQ(plugin::pluginSymbol(c.library, c.symbol) != nullptr, c.found);
    // Asking again answers the same (the library is opened once).
    EXPECT_EQ(plugin::pluginSymbol(c.library, c.symbol) != nullptr, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PluginLookup,
    mosaic_params::Values(PluginLookupCase{"FunctionOfALibrary", "z", "zlibVersion", true},
                      PluginLookupCase{"MissingFunction", "z", "mosaic_no_such_function", false},
                      PluginLookupCase{"MissingLibrary", "mosaic_no_such_plugin", "anything", false}),
    [](const ::testing::TestParamInfo<PluginLookupCase>& info) { return std::string(info.param.name); });

TEST(PluginLibrary, OpensALibraryOnceAndRefusesAMissingOne) {
    void* first = plugin::openPluginLibrary("z");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plugin::openPluginLibrary("z"), first);
    EXPECT_EQ(plugin::openPluginLibrary("mosaic_no_such_plugin"), nullptr);
}

}  // namespace plugin_library_test
}  // namespace mosaic
