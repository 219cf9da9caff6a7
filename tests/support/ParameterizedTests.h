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
// keep their values as given (an array, a tuple of mixed types, a copy of
// the container) until the suite's parameter type is known, and convert
// each row to it on its own, as GoogleTest's do (GoogleTest's, still taken,
// make a generator class for each). They also convert to GoogleTest's
// generators, for ::testing::Combine. Why the registry exists and what it
// takes from GoogleTest: README.md here.

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <new>
#include <string>
#include <tuple>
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

// Values of one type, kept as an array until the suite's parameter type is
// known; each row is converted to it on its own.
template <class T, size_t N>
struct ValueList {
    T items[N];
    template <class P>
    operator ::testing::internal::ParamGenerator<P>() const {
        return ::testing::ValuesIn(std::vector<P>(items, items + N));
    }
};

// Values of several types, kept as they were given (as GoogleTest's own
// Values does): a common type first would change rows (-1 and 2u as
// unsigned, a 64-bit integer beside a double as a double).
template <class... Ts>
struct MixedValueList {
    std::tuple<Ts...> items;
    template <class P>
    std::vector<P> rows() const {
        return std::apply([](const Ts&... v) { return std::vector<P>{static_cast<P>(v)...}; }, items);
    }
    template <class P>
    operator ::testing::internal::ParamGenerator<P>() const {
        return ::testing::ValuesIn(rows<P>());
    }
};

// A copy of someone else's values, made when ValuesIn is called: the table
// may be built ahead of the macro from a container that is gone by then.
template <class T>
struct ValueCopy {
    std::vector<T> items;
    template <class P>
    operator ::testing::internal::ParamGenerator<P>() const {
        return ::testing::ValuesIn(std::vector<P>(items.begin(), items.end()));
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

template <class P, class... Ts>
ParamList collect(const MixedValueList<Ts...>& values) {
    const std::vector<P> rows = values.template rows<P>();
    return collectRange<P>(rows.begin(), rows.end());
}

template <class P, class T>
ParamList collect(const ValueCopy<T>& values) {
    return collectRange<P>(values.items.begin(), values.items.end());
}

// Anything else is one of GoogleTest's generators.
template <class P, class Generator>
ParamList collect(const Generator& generator) {
    const ::testing::internal::ParamGenerator<P> made = generator;
    return collectRange<P>(made.begin(), made.end());
}

template <class T, class... Ts>
constexpr bool kAllSameType = (std::is_same_v<T, Ts> && ...);

// One type (the usual table of one row struct) is an array; several are a
// tuple, so that no row is converted through another's type.
template <class T, class... Ts>
auto Values(T&& first, Ts&&... rest) {
    if constexpr (kAllSameType<std::decay_t<T>, std::decay_t<Ts>...>) {
        return ValueList<std::decay_t<T>, 1 + sizeof...(Ts)>{
            {std::forward<T>(first), std::forward<Ts>(rest)...}};
    } else {
        return MixedValueList<std::decay_t<T>, std::decay_t<Ts>...>{
            {std::forward<T>(first), std::forward<Ts>(rest)...}};
    }
}

inline ValueList<bool, 2> Bool() {
    return {{false, true}};
}

template <class It>
ValueCopy<typename std::iterator_traits<It>::value_type> ValuesIn(It first, It last) {
    return {std::vector<typename std::iterator_traits<It>::value_type>(first, last)};
}

template <class T, size_t N>
ValueCopy<T> ValuesIn(const T (&array)[N]) {
    return ValuesIn(array, array + N);
}

template <class Container>
ValueCopy<typename Container::value_type> ValuesIn(const Container& container) {
    return ValuesIn(container.begin(), container.end());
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

// How many arguments the preprocessor sees (up to nine), as GoogleTest's
// own macro splits them.
#define MOSAIC_PARAMS_ARG_COUNT_(...) \
    GTEST_EXPAND_(MOSAIC_PARAMS_ARG_COUNT_I_(__VA_ARGS__, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0))
#define MOSAIC_PARAMS_ARG_COUNT_I_(a1, a2, a3, a4, a5, a6, a7, a8, a9, n, ...) n

#undef INSTANTIATE_TEST_SUITE_P
#define INSTANTIATE_TEST_SUITE_P(prefix, test_suite_name, ...)                                   \
    static_assert(MOSAIC_PARAMS_ARG_COUNT_(__VA_ARGS__) <= 2,                                    \
                  "Too Many Args! INSTANTIATE_TEST_SUITE_P takes a table and a name function");  \
    namespace mosaic_params_##prefix##_##test_suite_name {                                       \
        using Param = test_suite_name::ParamType;                                                \
        static const ::mosaic_params::ParamList& params() {                                      \
            static const ::mosaic_params::ParamList list = ::mosaic_params::collect<Param>(      \
                GTEST_EXPAND_(GTEST_GET_FIRST_(__VA_ARGS__, DUMMY_PARAM_)));                     \
            return list;                                                                         \
        }                                                                                        \
        static ::std::string name(const void* param, ::std::size_t index) {                      \
            /* Twice parenthesised, so that a functor made in place is not a cast. */           \
            return ((GTEST_EXPAND_(GTEST_GET_SECOND_(                                            \
                __VA_ARGS__, ::testing::internal::DefaultParamName<Param>, DUMMY_PARAM_))))(     \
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
