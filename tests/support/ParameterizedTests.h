#pragma once
// TEST_P and INSTANTIATE_TEST_SUITE_P over one registry that is not a
// template. GoogleTest's own macros instantiate, for every suite and every
// parameter type, a registry class, a generator and iterator family and
// their containers; with some 640 suites that was about a third of the test
// build's compile time. These keep what a test sees (GetParam(), the names
// "Prefix/Suite.Test/name", the name checks, SetUpTestSuite, the order of
// the cases) and cost a few small functions a suite.
//
// The tables are given with mosaic_params::Values, ValuesIn and Bool, which
// keep their values as a plain array until the suite's parameter type is
// known (GoogleTest's, still taken, make a generator class for each). They
// also convert to GoogleTest's generators, for ::testing::Combine.

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace mosaic_params {

// One instantiation's parameters: copies of the generator's values, kept for
// the process (the tests' factories copy them again).
struct ParamList {
    const void* items = nullptr;
    size_t count = 0;
    size_t stride = 0;
    const void* at(size_t i) const { return static_cast<const char*>(items) + i * stride; }
};

// What GoogleTest needs of a fixture class to register a case of it.
struct SuiteApi {
    ::testing::internal::TypeId typeId;
    ::testing::internal::SetUpTearDownSuiteFuncType (*setUp)(const char* file, int line);
    ::testing::internal::SetUpTearDownSuiteFuncType (*tearDown)(const char* file, int line);
};

template <class Suite>
SuiteApi suiteApi() {
    return {::testing::internal::GetTypeId<Suite>(),
            &::testing::internal::SuiteApiResolver<Suite>::GetSetUpCaseOrSuite,
            &::testing::internal::SuiteApiResolver<Suite>::GetTearDownCaseOrSuite};
}

using MakeFactory = ::testing::internal::TestFactoryBase* (*)(const void* param);
using ParamsOf = const ParamList& (*)();
using NameOf = std::string (*)(const void* param, size_t index);
using PrintOf = std::string (*)(const void* param);

// The patterns (TEST_P) and tables (INSTANTIATE_TEST_SUITE_P) of every
// suite, in the order suites are first named, as GoogleTest keeps them.
class Registry {
public:
    // Both answer true, for the static initialisers the macros register with.
    bool addPattern(const char* suite, const char* test, const char* file, int line, SuiteApi api,
                    MakeFactory make);
    bool addInstantiation(const char* prefix, const char* suite, const char* file, int line,
                          SuiteApi api, ParamsOf params, NameOf name, PrintOf print);
    // Registers every case with GoogleTest (once): for each suite, each
    // pattern with each table's rows. A name that is empty, not made of
    // letters, digits and '_', or given twice in one table ends the process
    // with a line that says where; a suite with no cases gets GoogleTest's
    // own failing case for it.
    void registerAll();

private:
    struct Pattern {
        std::string test;
        std::string file;
        int line;
        MakeFactory make;
    };
    struct Instantiation {
        std::string prefix;
        std::string file;
        int line;
        ParamsOf params;
        NameOf name;
        PrintOf print;
    };
    struct Suite {
        std::string name;
        SuiteApi api;
        std::string file;
        int line;
        std::vector<Pattern> patterns;
        std::vector<Instantiation> instantiations;
    };
    Suite& suiteNamed(const char* name, SuiteApi api, const char* file, int line);

    std::vector<Suite> suites_;
    bool registered_ = false;
};

// The one the macros fill; the test main registers it before
// InitGoogleTest, when every file's static initialisers have run.
Registry& registry();

// Values kept as one array of their common type until the suite's parameter
// type is known.
template <class T, size_t N>
struct ValueList {
    T items[N];
    template <class P>
    operator ::testing::internal::ParamGenerator<P>() const {
        return ::testing::ValuesIn(std::vector<P>(items, items + N));
    }
};

// A range of someone else's values, read before the expression that made it
// ends (collect() is called in the same expression).
template <class It>
struct ValueRange {
    It first;
    It last;
    template <class P>
    operator ::testing::internal::ParamGenerator<P>() const {
        return ::testing::ValuesIn(std::vector<P>(first, last));
    }
};

template <class P>
P* allocateParams(size_t count) {
    return static_cast<P*>(::operator new(sizeof(P) * (count ? count : 1)));
}

template <class P, class It>
ParamList collectRange(It first, It last) {
    size_t count = 0;
    for (It it = first; it != last; ++it) ++count;
    P* items = allocateParams<P>(count);
    size_t i = 0;
    for (; first != last; ++first) new (items + i++) P(*first);
    return {items, count, sizeof(P)};
}

template <class P, class T, size_t N>
ParamList collect(const ValueList<T, N>& values) {
    return collectRange<P>(values.items, values.items + N);
}

template <class P, class It>
ParamList collect(const ValueRange<It>& values) {
    return collectRange<P>(values.first, values.last);
}

// Anything else is one of GoogleTest's generators.
template <class P, class Generator>
ParamList collect(const Generator& generator) {
    const ::testing::internal::ParamGenerator<P> made = generator;
    return collectRange<P>(made.begin(), made.end());
}

template <class... Ts>
ValueList<std::common_type_t<std::decay_t<Ts>...>, sizeof...(Ts)> Values(Ts&&... values) {
    using T = std::common_type_t<std::decay_t<Ts>...>;
    return {{static_cast<T>(std::forward<Ts>(values))...}};
}

inline ValueList<bool, 2> Bool() {
    return {{false, true}};
}

template <class T, size_t N>
ValueRange<const T*> ValuesIn(const T (&array)[N]) {
    return {array, array + N};
}

template <class Container>
ValueRange<typename Container::const_iterator> ValuesIn(const Container& container) {
    return {container.begin(), container.end()};
}

template <class It>
ValueRange<It> ValuesIn(It first, It last) {
    return {first, last};
}
}  // namespace mosaic_params

#undef TEST_P
#define TEST_P(test_suite_name, test_name)                                                      \
    class GTEST_TEST_CLASS_NAME_(test_suite_name, test_name) : public test_suite_name {         \
    public:                                                                                     \
        GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)() {}                                 \
        void TestBody() override;                                                               \
        static ::testing::internal::TestFactoryBase* mosaicMakeFactory(const void* param) {     \
            return new ::testing::internal::ParameterizedTestFactory<GTEST_TEST_CLASS_NAME_(    \
                test_suite_name, test_name)>(                                                   \
                *static_cast<const test_suite_name::ParamType*>(param));                        \
        }                                                                                       \
                                                                                                \
    private:                                                                                    \
        static const bool mosaic_registered_;                                                   \
        GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)                                      \
        (const GTEST_TEST_CLASS_NAME_(test_suite_name, test_name) &) = delete;                  \
        GTEST_TEST_CLASS_NAME_(test_suite_name, test_name) & operator=(                         \
            const GTEST_TEST_CLASS_NAME_(test_suite_name, test_name) &) = delete;               \
    };                                                                                          \
    const bool GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)::mosaic_registered_ =         \
        ::mosaic_params::registry().addPattern(                                                 \
            GTEST_STRINGIFY_(test_suite_name), GTEST_STRINGIFY_(test_name), __FILE__, __LINE__, \
            ::mosaic_params::suiteApi<test_suite_name>(),                                       \
            &GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)::mosaicMakeFactory);            \
    void GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)::TestBody()

#undef INSTANTIATE_TEST_SUITE_P
#define INSTANTIATE_TEST_SUITE_P(prefix, test_suite_name, ...)                                   \
    namespace mosaic_params_##prefix##_##test_suite_name {                                       \
        using Param = test_suite_name::ParamType;                                                \
        static const ::mosaic_params::ParamList& params() {                                      \
            static const ::mosaic_params::ParamList list = ::mosaic_params::collect<Param>(      \
                GTEST_EXPAND_(GTEST_GET_FIRST_(__VA_ARGS__, DUMMY_PARAM_)));                     \
            return list;                                                                         \
        }                                                                                        \
        static ::std::string name(const void* param, ::std::size_t index) {                      \
            return (GTEST_EXPAND_(GTEST_GET_SECOND_(                                             \
                __VA_ARGS__, ::testing::internal::DefaultParamName<Param>, DUMMY_PARAM_)))(      \
                ::testing::TestParamInfo<Param>(*static_cast<const Param*>(param), index));      \
        }                                                                                        \
        static ::std::string print(const void* param) {                                          \
            return ::testing::PrintToString(*static_cast<const Param*>(param));                  \
        }                                                                                        \
        static const bool registered GTEST_ATTRIBUTE_UNUSED_ =                                   \
            ::mosaic_params::registry().addInstantiation(                                        \
                GTEST_STRINGIFY_(prefix), GTEST_STRINGIFY_(test_suite_name), __FILE__, __LINE__, \
                ::mosaic_params::suiteApi<test_suite_name>(), &params, &name, &print);           \
    }                                                                                            \
    static_assert(true, "")
