/*
 * Pins down who owns the bytes in a Data buffer. Copying, whether by copy(), construction or
 * assignment, must give the target its own block, while moving and fastSet() pass an existing
 * block along by pointer. The tests compare addresses as well as contents, since equal text alone
 * could not tell the two apart. Blocks handed to fastSet() come from the malloc helper, and Data
 * frees them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/foundation/Data.h"

namespace mosaic {
namespace data_test {

// No terminator is stored: "hello" gives exactly 5 bytes, so callers must pass the matching length
// to fastSet() themselves.
unsigned char* dataTestMalloc(const std::string& text) {
    auto* bytes = static_cast<unsigned char*>(std::malloc(text.size()));
    std::memcpy(bytes, text.data(), text.size());
    return bytes;
}

std::string dataTestText(const Data& d) {
    return std::string(reinterpret_cast<const char*>(d.getBytes()), static_cast<size_t>(d.getSize()));
}

TEST(DataBuffer, StartsEmpty) {
    Data d;
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.getBytes(), nullptr);
    EXPECT_EQ(d.getSize(), 0);
    EXPECT_TRUE(Data::Null.isNull());
}

TEST(DataBuffer, CopyDuplicatesTheBytes) {
    const unsigned char source[] = {1, 2, 3, 4};
    Data d;
    d.copy(source, 4);
    ASSERT_EQ(d.getSize(), 4);
    EXPECT_NE(d.getBytes(), source);
    EXPECT_EQ(std::memcmp(d.getBytes(), source, 4), 0);
    EXPECT_FALSE(d.isNull());
}

struct DataEmptyCopyCase {
    const char* name;
    bool nullSource;
    ssize_t size;
};

class DataEmptyCopyTest : public ::testing::TestWithParam<DataEmptyCopyCase> {};

TEST_P(DataEmptyCopyTest, LeavesTheBufferEmpty) {
    const unsigned char source[] = {9, 9};
    Data d;
    // Filling the buffer first makes the next copy prove that old bytes are dropped, not just that
    // an empty buffer stays empty. The null case keeps a size of 2, so the size alone cannot
    // decide the outcome.
    d.copy(source, 2);
    d.copy(GetParam().nullSource ? nullptr : source, GetParam().size);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.getBytes(), nullptr);
    EXPECT_EQ(d.getSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DataEmptyCopyTest,
                         mosaic_params::Values(DataEmptyCopyCase{"zero", false, 0},
                                           DataEmptyCopyCase{"negative", false, -5},
                                           DataEmptyCopyCase{"nullSource", true, 2}),
                         [](const ::testing::TestParamInfo<DataEmptyCopyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DataBuffer, CopyFromItsOwnBytes) {
    Data d;
    d.fastSet(dataTestMalloc("abcdef"), 6);
    // The source lies inside the block being replaced, so its bytes must be saved before that
    // block is freed. From offset 2, three bytes of "abcdef" give "cde".
    d.copy(d.getBytes() + 2, 3);
    EXPECT_EQ(dataTestText(d), "cde");
    d.copy(d.getBytes(), d.getSize());
    EXPECT_EQ(dataTestText(d), "cde");
}

TEST(DataBuffer, CopyConstructionAndAssignmentAreDeep) {
    Data a;
    a.fastSet(dataTestMalloc("hello"), 5);
    Data b(a);
    EXPECT_NE(b.getBytes(), a.getBytes());
    EXPECT_EQ(dataTestText(b), "hello");

    Data c;
    c.fastSet(dataTestMalloc("old"), 3);
    c = a;
    EXPECT_NE(c.getBytes(), a.getBytes());
    EXPECT_EQ(dataTestText(c), "hello");

    Data& alias = c;
    c = alias;
    EXPECT_EQ(dataTestText(c), "hello");
}

TEST(DataBuffer, MoveHandsTheBytesOver) {
    Data a;
    // Keeping the raw pointer lets the checks follow this one block from a to b, c and d.
    unsigned char* bytes = dataTestMalloc("moved");
    a.fastSet(bytes, 5);

    Data b(std::move(a));
    EXPECT_EQ(b.getBytes(), bytes);
    EXPECT_EQ(b.getSize(), 5);
    EXPECT_TRUE(a.isNull());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(a.getBytes(), nullptr);

    Data c;
    c.fastSet(dataTestMalloc("held before"), 11);
    c = std::move(b);  // frees "held before" (the sanitizer build checks for leaks)
    EXPECT_EQ(c.getBytes(), bytes);
    EXPECT_TRUE(b.isNull());  // NOLINT(bugprone-use-after-move)

    Data d;
    d.fastSet(dataTestMalloc("x"), 1);
    d.move(c);
    EXPECT_EQ(d.getBytes(), bytes);
    EXPECT_TRUE(c.isNull());

    // Moving onto itself must keep the block; emptying the source after the transfer would empty d
    // as well.
    d.move(d);
    EXPECT_EQ(d.getBytes(), bytes);
    EXPECT_EQ(d.getSize(), 5);
}

TEST(DataBuffer, FastSetAdoptsWithoutCopying) {
    Data d;
    unsigned char* first = dataTestMalloc("first");
    d.fastSet(first, 5);
    EXPECT_EQ(d.getBytes(), first);

    unsigned char* second = dataTestMalloc("second");
    d.fastSet(second, 6);  // frees "first"
    EXPECT_EQ(d.getBytes(), second);
    EXPECT_EQ(dataTestText(d), "second");

    d.fastSet(second, 3);  // the same buffer, a shorter view: nothing freed
    EXPECT_EQ(dataTestText(d), "sec");
}

TEST(DataBuffer, BytesWithZeroSizeCountAsNull) {
    Data d;
    unsigned char* bytes = dataTestMalloc("zz");
    // A non-null pointer with size 0 still reads as null, so isNull() cannot tell whether a block
    // is held.
    d.fastSet(bytes, 0);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.getBytes(), bytes);  // still owned, freed by the destructor
    d.clear();
    EXPECT_EQ(d.getBytes(), nullptr);
}

}  // namespace data_test
}  // namespace mosaic
