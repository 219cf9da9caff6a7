// The test tree's TEST_P and INSTANTIATE_TEST_SUITE_P (support/
// ParameterizedTests.h) give what GoogleTest's own gave: the cases of every
// table under GoogleTest's names and order, each with its own row, the
// fixture's suite set-up, and the same refusals of bad tables.

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace parameterized_cases_test {

struct Row {
    const char* name;
    int value;
};
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name << "=" << row.value;
}

const Row kRows[] = {{"one", 1}, {"two", 2}, {"three", 3}};

class TableRows : public ::testing::TestWithParam<Row> {
public:
    static void SetUpTestSuite() { inSuite = true; }
    static void TearDownTestSuite() { inSuite = false; }
    static bool inSuite;
};
bool TableRows::inSuite = false;

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

std::string currentTestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// A case's name says its row: GetParam() must be that row.
TEST_P(TableRows, SeesItsOwnRow) {
    EXPECT_EQ(currentTestName(), std::string("SeesItsOwnRow/") + GetParam().name);
    EXPECT_TRUE(TableRows::inSuite) << "the fixture's SetUpTestSuite did not run first";
}

TEST_P(TableRows, SecondPattern) {
    EXPECT_EQ(currentTestName(), std::string("SecondPattern/") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Array, TableRows, mosaic_params::ValuesIn(kRows), rowName);
INSTANTIATE_TEST_SUITE_P(Listed, TableRows, mosaic_params::Values(Row{"four", 4}, Row{"five", 5}),
                         rowName);

class Flags : public ::testing::TestWithParam<bool> {};
TEST_P(Flags, IndexNamesTheValue) {
    EXPECT_EQ(currentTestName(), GetParam() ? "IndexNamesTheValue/1" : "IndexNamesTheValue/0");
}
INSTANTIATE_TEST_SUITE_P(, Flags, mosaic_params::Bool());

const std::vector<std::string> kWords = {"alpha", "beta"};
class Words : public ::testing::TestWithParam<std::string> {};
TEST_P(Words, Named) {
    EXPECT_EQ(currentTestName(), "Named/" + GetParam());
}
INSTANTIATE_TEST_SUITE_P(Vector, Words, mosaic_params::ValuesIn(kWords),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });
// Mixed argument types are kept as their common type.
INSTANTIATE_TEST_SUITE_P(Mixed, Words, mosaic_params::Values("gamma", std::string("delta")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

class Pairs : public ::testing::TestWithParam<std::tuple<int, bool>> {};
TEST_P(Pairs, Combined) {
    const int index = std::get<0>(GetParam()) * 2 + (std::get<1>(GetParam()) ? 1 : 0);
    EXPECT_EQ(currentTestName(), "Combined/" + std::to_string(index - 2));
}
// Rows of another type than the parameter's are converted (here short to int).
INSTANTIATE_TEST_SUITE_P(Product, Pairs,
                         ::testing::Combine(mosaic_params::Values(short(1), short(2)),
                                            mosaic_params::Bool()));

// GoogleTest's own generators still work, read through their iterators.
class Numbers : public ::testing::TestWithParam<int> {};
TEST_P(Numbers, FromGoogleTest) {
    const std::string name = currentTestName();
    EXPECT_EQ(GetParam(), name == "FromGoogleTest/0" || name == "FromGoogleTest/7" ? 7 : 8);
}
INSTANTIATE_TEST_SUITE_P(Gtest, Numbers, ::testing::Values(7, 8));
// A name functor made in place (not taken for a cast to its type).
INSTANTIATE_TEST_SUITE_P(Printed, Numbers, ::testing::Values(7, 8),
                         ::testing::PrintToStringParamName());

// Each row is converted to the parameter type on its own, as GoogleTest's
// Values does (a common type first would make -1 unsigned, and the 64-bit
// integer a double); a table built ahead of the macro keeps the rows it was
// given.
class Wide : public ::testing::TestWithParam<int64_t> {};

int64_t wideRow(const std::string& test) {
    const std::pair<const char*, int64_t> rows[] = {
        {"Signed/Wide.Row/0", -1},
        {"Signed/Wide.Row/1", 2},
        {"Exact/Wide.Row/0", int64_t(9007199254740993)},
        {"Exact/Wide.Row/1", 0},
        {"Ahead/Wide.Row/0", 5},
        {"Ahead/Wide.Row/1", 6},
        {"Temporary/Wide.Row/0", 7},
        {"Temporary/Wide.Row/1", 8},
    };
    for (const auto& row : rows)
        if (test == row.first) return row.second;
    ADD_FAILURE() << "no row for " << test;
    return 0;
}

TEST_P(Wide, Row) {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_EQ(GetParam(), wideRow(std::string(test.test_suite_name()) + "." + test.name()));
}

INSTANTIATE_TEST_SUITE_P(Signed, Wide, mosaic_params::Values(-1, 2u));
INSTANTIATE_TEST_SUITE_P(Exact, Wide, mosaic_params::Values(int64_t(9007199254740993), 0.5));

// The container changes (or goes) after ValuesIn was called: the table is
// what it held then.
std::vector<int64_t> rowsChangedLater = {5, 6};
auto tableBuiltAhead() {
    auto table = mosaic_params::ValuesIn(rowsChangedLater);
    rowsChangedLater[0] = 99;
    return table;
}
INSTANTIATE_TEST_SUITE_P(Ahead, Wide, tableBuiltAhead());
const auto kTableOfATemporary = mosaic_params::ValuesIn(std::vector<int64_t>{7, 8});
INSTANTIATE_TEST_SUITE_P(Temporary, Wide, kTableOfATemporary);

struct Expected {
    const char* suite;
    std::vector<std::string> tests;
    std::vector<std::string> values;
};

const ::testing::TestSuite* suiteNamed(const std::string& name) {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < all.total_test_suite_count(); ++i) {
        if (all.GetTestSuite(i)->name() == name) return all.GetTestSuite(i);
    }
    return nullptr;
}

TEST(ParameterizedCases, EveryTableIsRegisteredUnderGoogleTestsNamesAndOrder) {
    const Expected expected[] = {
        {"Array/TableRows",
         {"SeesItsOwnRow/one", "SeesItsOwnRow/two", "SeesItsOwnRow/three", "SecondPattern/one",
          "SecondPattern/two", "SecondPattern/three"},
         {"one=1", "two=2", "three=3", "one=1", "two=2", "three=3"}},
        {"Listed/TableRows",
         {"SeesItsOwnRow/four", "SeesItsOwnRow/five", "SecondPattern/four", "SecondPattern/five"},
         {"four=4", "five=5", "four=4", "five=5"}},
        {"Flags", {"IndexNamesTheValue/0", "IndexNamesTheValue/1"}, {"false", "true"}},
        {"Vector/Words", {"Named/alpha", "Named/beta"}, {"\"alpha\"", "\"beta\""}},
        {"Mixed/Words", {"Named/gamma", "Named/delta"}, {"\"gamma\"", "\"delta\""}},
        {"Product/Pairs",
         {"Combined/0", "Combined/1", "Combined/2", "Combined/3"},
         {"(1, false)", "(1, true)", "(2, false)", "(2, true)"}},
        {"Gtest/Numbers", {"FromGoogleTest/0", "FromGoogleTest/1"}, {"7", "8"}},
        {"Printed/Numbers", {"FromGoogleTest/7", "FromGoogleTest/8"}, {"7", "8"}},
        {"Signed/Wide", {"Row/0", "Row/1"}, {"-1", "2"}},
        {"Exact/Wide", {"Row/0", "Row/1"}, {"9007199254740993", "0"}},
        {"Ahead/Wide", {"Row/0", "Row/1"}, {"5", "6"}},
        {"Temporary/Wide", {"Row/0", "Row/1"}, {"7", "8"}},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.suite);
        const ::testing::TestSuite* suite = suiteNamed(want.suite);
        ASSERT_NE(suite, nullptr);
        std::vector<std::pair<std::string, std::string>> got, wanted;
        for (int i = 0; i < suite->total_test_count(); ++i) {
            const ::testing::TestInfo* test = suite->GetTestInfo(i);
            got.emplace_back(test->name(), test->value_param() ? test->value_param() : "");
        }
        for (size_t i = 0; i < want.tests.size(); ++i)
            wanted.emplace_back(want.tests[i], want.values[i]);
        // A shuffled run lists a suite's cases in its shuffled order; the
        // order they were registered in is seen in a run that is not.
        if (GTEST_FLAG_GET(shuffle)) {
            std::sort(got.begin(), got.end());
            std::sort(wanted.begin(), wanted.end());
        }
        EXPECT_EQ(got, wanted);
    }
}

// A registry of its own, for the refusals: each ends the process with its
// line and status 1 (never the crash the script engine's abort() makes).
class Refused : public ::testing::TestWithParam<int> {};
class OtherFixture : public ::testing::TestWithParam<int> {};

const mosaic_params::ParamList& twoInts() {
    static const int values[] = {1, 2};
    static const mosaic_params::ParamList list{values, 2, sizeof(int)};
    return list;
}
std::string print(const void*) {
    return "";
}
::testing::internal::TestFactoryBase* noFactory(const void*) {
    return nullptr;
}

struct Refusal {
    const char* name;
    mosaic_params::NameOf names;
    const char* message;
};

class RegistryRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(RegistryRefusal, EndsTheProcessSayingWhere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Refusal refusal = GetParam();
    EXPECT_EXIT(
        {
            mosaic_params::Registry registry;
            registry.addPattern("Refused", "Case", "pattern.cpp", 1,
                                mosaic_params::suiteApi<Refused>(), &noFactory);
            registry.addInstantiation("Rows", "Refused", "table.cpp", 7,
                                      mosaic_params::suiteApi<Refused>(), &twoInts, refusal.names,
                                      &print);
            registry.registerAll();
        },
        ::testing::ExitedWithCode(1), refusal.message);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RegistryRefusal,
    mosaic_params::Values(Refusal{"Empty", [](const void*, size_t) { return std::string(); },
                                  "table.cpp:7: Parameterized test name '' is invalid"},
                          Refusal{"Space", [](const void*, size_t) { return std::string("a b"); },
                                  "table.cpp:7: Parameterized test name 'a b' is invalid"},
                          Refusal{"Twice", [](const void*, size_t) { return std::string("same"); },
                                  "table.cpp:7: Duplicate parameterized test name 'same'"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(ParameterizedCases, OneSuiteNameWithTwoFixtureClassesIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mosaic_params::Registry registry;
            registry.addPattern("Refused", "Case", "first.cpp", 3,
                                mosaic_params::suiteApi<Refused>(), &noFactory);
            registry.addPattern("Refused", "Case", "second.cpp", 9,
                                mosaic_params::suiteApi<OtherFixture>(), &noFactory);
        },
        ::testing::ExitedWithCode(1),
        "second.cpp:9: test suite Refused is defined with two fixture classes \\(the other at "
        "first.cpp:3\\)");
}

// A suite with patterns and no table (or a table and no patterns) gets
// GoogleTest's failing case for it, as with GoogleTest's own registry.
TEST(ParameterizedCases, ASuiteWithoutCasesGetsGoogleTestsFailingCase) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mosaic_params::Registry registry;
            registry.addPattern("NeverInstantiated", "Case", "pattern.cpp", 1,
                                mosaic_params::suiteApi<Refused>(), &noFactory);
            registry.registerAll();
            const ::testing::TestSuite* verification = suiteNamed("GoogleTestVerification");
            bool found = false;
            for (int i = 0; verification && i < verification->total_test_count(); ++i) {
                found |=
                    std::string(verification->GetTestInfo(i)->name()).find("NeverInstantiated") !=
                    std::string::npos;
            }
            std::exit(found ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace parameterized_cases_test
