/*
 * Tests a Base64 decoder in two ways: a table of edge cases with known results, and a comparison
 * with texts encoded by a Python script. Both go through one helper that calls the decoder, copies
 * the bytes out and frees the buffer. The helper reports the length and the presence of a buffer
 * separately, because a length of 0 occurs both for valid empty output and for failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/Base64.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace base64_test {

struct Base64Decoded {
    int length = 0;
    bool hasOutput = false;
    std::string bytes;
};

Base64Decoded base64DecodeText(const std::string& text) {
    static unsigned char sentinel;
    unsigned char* out = &sentinel;  // the decoder must overwrite it
    Base64Decoded result;
    result.length = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<unsigned int>(text.size()), &out);
    result.hasOutput = out != nullptr;
    if (out) {
        // Copied by length, not up to a terminator, since decoded data may contain zero bytes.
        result.bytes.assign(reinterpret_cast<char*>(out), result.length > 0 ? result.length : 0);
        // The decoder's buffer belongs to the caller and is released with free.
        std::free(out);
    }
    return result;
}

struct Base64Case {
    const char* name;
    std::string input;
    bool ok;
    std::string expected;
};

class Base64Edge : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Edge, Decodes) {
    const auto& c = GetParam();
    Base64Decoded d = base64DecodeText(c.input);
    if (!c.ok) {
        // A failure must clear the output pointer as well; the length alone would look like an
        // empty success.
        EXPECT_EQ(d.length, 0);
        EXPECT_FALSE(d.hasOutput);
        return;
    }
    EXPECT_TRUE(d.hasOutput);
    EXPECT_EQ(d.length, static_cast<int>(c.expected.size()));
    EXPECT_EQ(d.bytes, c.expected);
}

// Four characters carry 6 bits each and make 3 bytes: Q, U, J, D are 16, 20, 9, 3, which pack into
// 65, 66, 67. One pad leaves 2 bytes, two pads leave 1. An unfinished group without a pad is
// dropped and the rest kept, but a single character before a pad holds only 6 bits, less than a
// byte, and fails the whole text. Characters outside the alphabet are skipped. The high-byte case
// gives its length because its last byte is zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Edge,
    mosaic_params::Values(Base64Case{"Full", "QUJD", true, "ABC"}, Base64Case{"OnePad", "QUI=", true, "AB"},
                      Base64Case{"TwoPads", "QQ==", true, "A"},
                      Base64Case{"UnpaddedTailDropped", "QUJ", true, ""},
                      Base64Case{"UnpaddedTailAfterGroup", "QUJDRA", true, "ABC"},
                      Base64Case{"LoneCharacterBeforePad", "Q===", false, ""},
                      Base64Case{"LoneAfterGroupBeforePad", "QUJDR=", false, ""},
                      Base64Case{"Empty", "", true, ""}, Base64Case{"LineBreaks", "QU\r\nJD\n", true, "ABC"},
                      Base64Case{"BlanksAndJunk", " Q*U J!D ", true, "ABC"},
                      Base64Case{"PadEndsTheText", "QUI=QUJD", true, "AB"},
                      Base64Case{"HighBytes", "/+8A", true, std::string("\xff\xef\x00", 3)},
                      Base64Case{"NonAsciiSkipped", "QU\xc3\xa9JD", true, "ABC"}),
    [](const ::testing::TestParamInfo<Base64Case>& info) { return std::string(info.param.name); });

TEST(Base64, NullInputDecodesNothing) {
    unsigned char* out = nullptr;
    EXPECT_EQ(base64Decode(nullptr, 0, &out), 0);
    // Works for either outcome, as free accepts null.
    std::free(out);
}

std::string base64FromHex(const std::string& hex) {
    std::string bytes;
    // Takes two digits at a time, so "0a" becomes 10. An empty string gives no bytes, which the
    // size 0 cases need.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Python's encoder makes the texts (plain, with MIME line breaks, with blanks)
// from seeded random bytes; each line is "hex(text) hex(bytes)".
const char* const kBase64PythonScript =
    "import base64, random\n"
    "r = random.Random(1234)\n"
    "sizes = list(range(0, 40)) + [57, 58, 76, 100, 255, 1000, 4099]\n"
    "for n in sizes:\n"
    "    data = bytes(r.randrange(256) for _ in range(n))\n"
    "    plain = base64.b64encode(data)\n"
    "    texts = [plain, base64.encodebytes(data), b' '.join(plain[i:i+5] for i in range(0, len(plain), 5))]\n"
    "    for t in texts:\n"
    "        print(t.hex(), data.hex())\n";

TEST(Base64, MatchesPythonEncoder) {
    std::string scriptPath = std::string(MOSAIC_TEST_TMP_DIR) + "/base64_cases.py";
    FILE* script = std::fopen(scriptPath.c_str(), "w");
    ASSERT_NE(script, nullptr);
    std::fputs(kBase64PythonScript, script);
    // Closing flushes the buffered text, so the script is complete before Python reads it.
    std::fclose(script);

    std::string command = test_python::shell() + " " + scriptPath;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    // A non-zero exit status stops the test here, before partial output is compared.
    ASSERT_EQ(::pclose(pipe), 0);

    size_t cases = 0;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        // Texts arrive as hex because they may contain blanks and line breaks themselves; this
        // blank is the only one in the line. For size 0 it is at index 0 and both halves are
        // empty.
        size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        std::string text = base64FromHex(line.substr(0, space));
        std::string expected = base64FromHex(line.substr(space + 1));
        Base64Decoded d = base64DecodeText(text);
        ASSERT_TRUE(d.hasOutput) << text;
        EXPECT_EQ(d.bytes, expected) << text;
        ++cases;
    }
    // Forty sizes from 0 to 39 plus seven larger ones, three texts each, make 141. Without this
    // count, missing output would pass unnoticed.
    EXPECT_EQ(cases, 47u * 3u);
}

}  // namespace base64_test
}  // namespace mosaic
