/*
 * Collects test patterns and parameter tables while static initialisers run, then turns each
 * pairing of pattern and row into a GoogleTest case. Both add calls go through one lookup that
 * finds or creates the suite's entry, so a pattern and its table may arrive in either order.
 * Nothing is expanded until registerAll(), which therefore has to run after the last add; a bad
 * name or a fixture clash ends the process.
 */
#include "support/ParameterizedTests.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace mosaic_params {

namespace {

// Ends the process with the line, before any case runs. Not abort(): the
// script engine's library replaces it with a crash of its own (a SIGSEGV),
// which reads as a fault of the tree rather than of the table.
[[noreturn]] void fail(const std::string& what, const std::string& file, int line) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
    // _Exit() runs no exit handlers and need not flush stdio, so the message is pushed out first.
    std::fflush(stderr);
    std::_Exit(1);
}

bool isValidParamName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (!::testing::internal::IsAlNum(c) && c != '_') return false;
    }
    return true;
}

}  // namespace

Registry& registry() {
    // Being a function-local static, it is built on first use, whichever file's initialiser calls
    // first.
    static Registry* const one = new Registry;  // kept to the end: cases hold its tables
    return *one;
}

// The reference points into suites_, so it holds only until another suite is added; callers use it
// at once.
Registry::Suite& Registry::suiteNamed(const char* name, SuiteApi api, const char* file, int line) {
    for (Suite& suite : suites_) {
        if (suite.name != name) continue;
        if (suite.api.typeId != api.typeId) {
            fail(std::string("test suite ") + name +
                     " is defined with two fixture classes (the other at " + suite.file + ":" +
                     std::to_string(suite.line) + ")",
                 file, line);
        }
        return suite;
    }
    // The place kept is that of the first mention, pattern or table; later error messages point to
    // it.
    suites_.push_back(Suite{name, api, file, line, {}, {}});
    return suites_.back();
}

bool Registry::addPattern(const char* suite, const char* test, const char* file, int line,
                          SuiteApi api, MakeFactory make) {
    suiteNamed(suite, api, file, line).patterns.push_back(Pattern{test, file, line, make});
    return true;
}

bool Registry::addInstantiation(const char* prefix, const char* suite, const char* file, int line,
                                SuiteApi api, ParamsOf params, NameOf name, PrintOf print) {
    suiteNamed(suite, api, file, line)
        .instantiations.push_back(Instantiation{prefix, file, line, params, name, print});
    return true;
}

void Registry::registerAll() {
    if (registered_) return;
    // Set before the loop, so a second call adds no case twice.
    registered_ = true;
    for (const Suite& suite : suites_) {
        bool generated = false;
        for (const Pattern& pattern : suite.patterns) {
            for (const Instantiation& inst : suite.instantiations) {
                const std::string suiteName =
                    inst.prefix.empty() ? suite.name : inst.prefix + "/" + suite.name;
                // The table is built on the first call and kept, so each pattern shares the same
                // rows and the param pointers stay valid.
                const ParamList& list = inst.params();
                // Fresh for each pattern and table: two tables of a suite may reuse a row name.
                std::set<std::string> names;
                for (size_t i = 0; i < list.count; ++i) {
                    // Set per row, so a suite whose tables are all empty still counts as having no
                    // cases.
                    generated = true;
                    const void* param = list.at(i);
                    const std::string paramName = inst.name(param, i);
                    if (!isValidParamName(paramName)) {
                        fail("Parameterized test name '" + paramName + "' is invalid", inst.file,
                             inst.line);
                    }
                    if (!names.insert(paramName).second) {
                        fail("Duplicate parameterized test name '" + paramName + "'", inst.file,
                             inst.line);
                    }
                    // Pattern "Opens" with row "small" gives "Opens/small".
                    const std::string testName =
                        pattern.test.empty() ? paramName : pattern.test + "/" + paramName;
                    ::testing::internal::MakeAndRegisterTestInfo(
                        suiteName.c_str(), testName.c_str(), nullptr, inst.print(param).c_str(),
                        ::testing::internal::CodeLocation(pattern.file, pattern.line),
                        suite.api.typeId, suite.api.setUp(inst.file.c_str(), inst.line),
                        suite.api.tearDown(inst.file.c_str(), inst.line), pattern.make(param));
                }
            }
        }
        // The last argument tells patterns without rows (true) from tables without a pattern
        // (false).
        if (!generated) {
            ::testing::internal::InsertSyntheticTestCase(
                suite.name, ::testing::internal::CodeLocation(suite.file, suite.line),
                !suite.patterns.empty());
        }
    }
}

}  // namespace mosaic_params
