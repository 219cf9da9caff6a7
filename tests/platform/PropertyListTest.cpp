/*
 * Checks property lists in both directions: Python's plistlib writes samples that the engine
 * reads, and the engine writes files that plistlib or the engine reads back. The file tests share
 * a fixture whose scratch directory has a res folder serving as the lookup root, so samples placed
 * there are opened by bare name. One helper holds the expected sample content, which keeps XML,
 * binary, in-memory and array-wrapped reads to the same result. Other tests cover write errors,
 * excessive nesting and malformed bytes.
 */
#include "engine/platform/PropertyList.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/linux/FileUtilsLinux.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace property_list_test {

using filestest::readRaw;
using filestest::runPython;
using filestest::writeRaw;

// The dictionary python writes for the read tests, in both file formats.
const char* const kPropertyListSample =
    "import plistlib, sys, datetime\n"
    "sample = {\n"
    "    'name': 'tessaro', 'unicode': 'h\\u00e9llo \\u2713', 'empty': '',\n"
    "    'count': 42, 'neg': -17, 'big': 4294967297, 'max': 2147483647,\n"
    "    'yes': True, 'no': False, 'pi': 3.25, 'tiny': 1e-300,\n"
    "    'nested': {'inner': [1, 'two', 3.5, {'deep': True}], 'none': {}},\n"
    "    'list': [],\n"
    "    'when': datetime.datetime(2020, 1, 2, 3, 4, 5),\n"
    "    'blob': b'\\x00\\x01',\n"
    "    'mixed': [datetime.datetime(2021, 1, 1), 'kept', b'gone'],\n"
    "}\n"
    "fmt = plistlib.FMT_BINARY if sys.argv[2] == 'binary' else plistlib.FMT_XML\n"
    "root = sample if sys.argv[3] == 'dict' else [sample, 7]\n"
    "with open(sys.argv[1], 'wb') as f:\n"
    "    plistlib.dump(root, f, fmt=fmt)\n";

// Gives a test its own scratch directory and a FileUtilsLinux rooted in the res folder below it.
// Files meant to be read by bare name must be written under res; the others can sit directly in
// the scratch directory.
class PropertyListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Paths are formed by plain concatenation, as in dir + "res", so this string has to end
        // with a separator.
        dir = filestest::makeScratchDir();
        std::filesystem::create_directories(dir + "res");
        // create returns a raw pointer, and the unique_ptr takes ownership of it. The res folder
        // is made first so that it exists when it is passed as the root.
        utils.reset(FileUtilsLinux::create(dir + "res"));
        ASSERT_NE(utils, nullptr);
    }

    // Runs the sample script with the path, the format ("xml" or "binary") and the root kind
    // ("dict" or "array") as its three arguments. Returns the full path; readers that look files
    // up under res use just the file name, for example sample-xml-dict.plist.
    std::string makeSample(const std::string& format, const std::string& root) {
        const std::string path = dir + "res/sample-" + format + "-" + root + ".plist";
        writeRaw(path, "");
        // A gtest ASSERT needs a function returning void, so a failing script is recorded here and
        // the path is still returned.
        EXPECT_EQ(runPython(dir, kPropertyListSample, "'" + path + "' " + format + " " + root), 0);
        return path;
    }

    std::string dir;
    std::unique_ptr<FileUtilsLinux> utils;
};

// Compares a map with the sample dictionary as the engine should see it, whichever format or route
// it came from. Change it together with the Python script. Integers are cut to 32 bits: 'big' is
// 4294967297, or 2^32 + 1, so 1 is left.
void propertyListExpectSample(const ValueMap& map) {
    // Uses find so that a missing key records a failure and the remaining checks still run. The
    // explicit reference return type avoids copying, and Value::Null outlives the call.
    auto get = [&](const char* key) -> const Value& {
        auto it = map.find(key);
        if (it == map.end()) {
            ADD_FAILURE() << "missing key " << key;
            return Value::Null;
        }
        return it->second;
    };
    EXPECT_EQ(get("name"), Value("tessaro"));
    EXPECT_EQ(get("unicode"), Value("h\xc3\xa9llo \xe2\x9c\x93"));
    EXPECT_EQ(get("empty"), Value(""));
    EXPECT_EQ(get("count"), Value(42));
    EXPECT_EQ(get("neg"), Value(-17));
    // No 64-bit integers in a Value: the low 32 bits remain.
    EXPECT_EQ(get("big"), Value(1));
    EXPECT_EQ(get("max"), Value(2147483647));
    EXPECT_EQ(get("yes"), Value(true));
    EXPECT_EQ(get("no"), Value(false));
    EXPECT_EQ(get("pi"), Value(3.25));
    EXPECT_EQ(get("tiny").getType(), Value::Type::DOUBLE);
    // 1e-300 is far below the smallest float and would become 0 if the number passed through
    // single precision on the way.
    EXPECT_DOUBLE_EQ(get("tiny").asDouble(), 1e-300);
    ValueMap nested{{"inner", Value(ValueVector{Value(1), Value("two"), Value(3.5),
                                                Value(ValueMap{{"deep", Value(true)}})})},
                    {"none", Value(ValueMap{})}};
    EXPECT_EQ(get("nested"), Value(nested));
    EXPECT_EQ(get("list"), Value(ValueVector{}));
    // Dates and data have no Value form and are skipped, also inside arrays.
    EXPECT_EQ(map.count("when"), 0u);
    EXPECT_EQ(map.count("blob"), 0u);
    // The date and the bytes around 'kept' leave no placeholder, so later elements move down:
    // 'kept' goes from index 1 to index 0.
    EXPECT_EQ(get("mixed"), Value(ValueVector{Value("kept")}));
    // The script writes 16 keys; without 'when' and 'blob' 14 remain. The total also catches
    // unexpected extra keys.
    EXPECT_EQ(map.size(), 14u);
}

TEST_F(PropertyListFileTest, ReadsPythonXml) {
    makeSample("xml", "dict");
    propertyListExpectSample(utils->getValueMapFromFile("sample-xml-dict.plist"));
}

TEST_F(PropertyListFileTest, ReadsPythonBinary) {
    makeSample("binary", "dict");
    propertyListExpectSample(utils->getValueMapFromFile("sample-binary-dict.plist"));
}

TEST_F(PropertyListFileTest, ReadsFromMemory) {
    const std::string bytes = readRaw(makeSample("binary", "dict"));
    propertyListExpectSample(utils->getValueMapFromData(bytes.data(), static_cast<int>(bytes.size())));
    // The size parameter is signed, so null data, a zero size and a negative size each need an
    // answer. A negative size converted to an unsigned type would turn into a huge length.
    EXPECT_TRUE(utils->getValueMapFromData(nullptr, 10).empty());
    EXPECT_TRUE(utils->getValueMapFromData(bytes.data(), 0).empty());
    EXPECT_TRUE(utils->getValueMapFromData(bytes.data(), -5).empty());
}

TEST_F(PropertyListFileTest, ReadsArrays) {
    makeSample("xml", "array");
    ValueVector vector = utils->getValueVectorFromFile("sample-xml-array.plist");
    // An assertion, because the indexing below is only valid with both elements present: the
    // sample dictionary and the integer 7.
    ASSERT_EQ(vector.size(), 2u);
    propertyListExpectSample(vector[0].asValueMap());
    EXPECT_EQ(vector[1], Value(7));
}

TEST_F(PropertyListFileTest, RootOfTheWrongKindGivesAnEmptyContainer) {
    // Both files are valid lists, so the empty results come from asking for the other kind of root
    // and not from a parse error.
    makeSample("xml", "array");
    makeSample("xml", "dict");
    EXPECT_TRUE(utils->getValueMapFromFile("sample-xml-array.plist").empty());
    EXPECT_TRUE(utils->getValueVectorFromFile("sample-xml-dict.plist").empty());
}

TEST_F(PropertyListFileTest, MissingFileGivesAnEmptyContainer) {
    EXPECT_TRUE(utils->getValueMapFromFile("absent.plist").empty());
    EXPECT_TRUE(utils->getValueVectorFromFile("absent.plist").empty());
    EXPECT_TRUE(utils->getValueMapFromFile("").empty());
}

// Values written by the engine, checked by python's plistlib with the type of
// every element (python's True == 1, so types are compared explicitly).
TEST_F(PropertyListFileTest, WrittenDictionaryReadsBackInPython) {
    ValueMap inner{{"flag", Value(false)}, {"skip", Value()}};
    ValueMapIntKey intKeys{{1, Value("one")}};
    // Of these 11 entries 8 reach the file. Null values, unsigned char values and maps with
    // integer keys are left out, and the write still succeeds. The same holds inside containers:
    // the four-element list comes back as [1, 'x'], and 'inner' loses 'skip'.
    ValueMap dict{
        {"text", Value("a<b>&c \xe2\x9c\x93")},
        {"int", Value(-5)},
        {"max", Value(2147483647)},
        {"float", Value(1.5f)},
        {"double", Value(0.1)},
        {"yes", Value(true)},
        {"list", Value(ValueVector{Value(1), Value(), Value("x"), Value(static_cast<unsigned char>(3))})},
        {"inner", Value(inner)},
        {"byte", Value(static_cast<unsigned char>(7))},
        {"nothing", Value()},
        {"intkeys", Value(intKeys)},
    };
    const std::string path = dir + "written.plist";
    ASSERT_TRUE(utils->writeValueMapToFile(dict, path));

    // tag replaces each leaf by a pair of type name and value, so True becomes ('bool', True) and
    // cannot match ('int', 1). On a mismatch the script prints what it read and exits with 1.
    const std::string check =
        "import plistlib, sys\n"
        "def tag(v):\n"
        "    if isinstance(v, dict): return {k: tag(x) for k, x in v.items()}\n"
        "    if isinstance(v, list): return [tag(x) for x in v]\n"
        "    return (type(v).__name__, v)\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    got = plistlib.load(f)\n"
        "want = {'text': 'a<b>&c \\u2713', 'int': -5, 'max': 2147483647, 'float': 1.5, 'double': 0.1,\n"
        "        'yes': True, 'list': [1, 'x'], 'inner': {'flag': False}}\n"
        "if tag(got) != tag(want):\n"
        "    print(repr(tag(got)))\n"
        "    sys.exit(1)\n";
    // Receives what the script prints, so a failure message shows the tagged values that were
    // actually read.
    std::string output;
    EXPECT_EQ(runPython(dir, check, "'" + path + "'", &output), 0) << output;
}

TEST_F(PropertyListFileTest, WrittenArrayReadsBackInPython) {
    ValueVector vector{Value("a"), Value(ValueMap{{"k", Value(2)}}), Value(2.5)};
    const std::string path = dir + "written-array.plist";
    ASSERT_TRUE(utils->writeValueVectorToFile(vector, path));
    // Python treats 2 and 2.0 as equal, so the type of the nested number is checked separately.
    const std::string check =
        "import plistlib, sys\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    got = plistlib.load(f)\n"
        "sys.exit(0 if got == ['a', {'k': 2}, 2.5] and type(got[1]['k']) is int else 1)\n";
    EXPECT_EQ(runPython(dir, check, "'" + path + "'"), 0);
}

TEST_F(PropertyListFileTest, EngineRoundTrip) {
    // 1.0 / 3.0 has no finite decimal form, so getting it back depends on the writer emitting
    // enough digits. The nested map uses an empty string as key, which must survive as well.
    ValueMap dict{{"s", Value("str")},         {"i", Value(-123456)},
                  {"d", Value(1.0 / 3.0)},     {"f", Value(0.25f)},
                  {"b", Value(true)},          {"v", Value(ValueVector{Value(ValueVector{Value(1)})})},
                  {"m", Value(ValueMap{{"", Value("empty key")}})}};
    // Written under res so that the bare name round.plist finds it below.
    const std::string path = dir + "res/round.plist";
    ASSERT_TRUE(utils->writeToFile(dict, path));
    ValueMap back = utils->getValueMapFromFile("round.plist");
    // Stops the test on a size mismatch before the lookups, since at throws for a missing key.
    ASSERT_EQ(back.size(), dict.size());
    EXPECT_EQ(back.at("s"), dict.at("s"));
    EXPECT_EQ(back.at("i"), dict.at("i"));
    EXPECT_EQ(back.at("d"), dict.at("d"));
    // Reals come back as doubles; a float's value survives exactly.
    EXPECT_EQ(back.at("f").getType(), Value::Type::DOUBLE);
    EXPECT_EQ(back.at("f").asFloat(), 0.25f);
    EXPECT_EQ(back.at("b"), dict.at("b"));
    EXPECT_EQ(back.at("v"), dict.at("v"));
    EXPECT_EQ(back.at("m"), dict.at("m"));

    // Rewriting replaces the whole file.
    ASSERT_TRUE(utils->writeToFile(ValueMap{{"only", Value(1)}}, path));
    // The same name was looked up before the rewrite, so cached entries are dropped before it is
    // read again.
    utils->purgeCachedEntries();
    EXPECT_EQ(utils->getValueMapFromFile("round.plist").size(), 1u);
}

// Covers a path whose parent directories do not exist, which the writers are expected not to
// create, and an empty path.
TEST_F(PropertyListFileTest, WriteFailuresReportFalse) {
    EXPECT_FALSE(utils->writeValueMapToFile(ValueMap{{"a", Value(1)}}, dir + "missing/dir/x.plist"));
    EXPECT_FALSE(utils->writeValueVectorToFile(ValueVector{}, dir + "missing/dir/x.plist"));
    EXPECT_FALSE(utils->writeToFile(ValueMap{}, ""));
}

TEST(PropertyListDepth, DeepNestingIsRefusedBothWays) {
    // Puts the given number of nested arrays under key 'k' of a root dictionary, so the arrays sit
    // one level below the root.
    auto nestedXml = [](int depth) {
        std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>";
        for (int i = 0; i < depth; ++i) xml += "<array>";
        for (int i = 0; i < depth; ++i) xml += "</array>";
        return xml + "</dict></plist>";
    };
    const std::string shallow = nestedXml(50);
    ValueMap ok = PropertyList::valueMapFromData(reinterpret_cast<const unsigned char*>(shallow.data()),
                                                 shallow.size(), "shallow");
    // Guards against a limit so strict that it refuses ordinary nesting: 50 arrays inside a
    // dictionary must still load.
    EXPECT_EQ(ok.count("k"), 1u);
    const std::string deep = nestedXml(100000);
    EXPECT_TRUE(PropertyList::valueMapFromData(reinterpret_cast<const unsigned char*>(deep.data()), deep.size(),
                                               "deep")
                    .empty());

    // Starting from an empty array, the loop wraps it kMaxDepth + 10 times, which is past the
    // limit whatever its value.
    Value tree = Value(ValueVector{});
    for (int i = 0; i < PropertyList::kMaxDepth + 10; ++i) tree = Value(ValueVector{tree});
    std::string xml = "untouched";
    EXPECT_FALSE(PropertyList::toXml(tree, &xml));
    // A refused conversion must leave the output string as it was, with no partial XML in it.
    EXPECT_EQ(xml, "untouched");
    // Writing needs a container at the root, although parse accepts a scalar there.
    EXPECT_FALSE(PropertyList::toXml(Value(3), &xml));
}

// --- malformed input -------------------------------------------------------

struct MalformedCase {
    // Also becomes the test name, so it must be unique and use only characters gtest accepts in
    // names.
    const char* label;
    // "xml" or "binary": a cut of the python-written sample; "" uses literal.
    const char* source;
    double keep;  // fraction of the sample kept
    // Input used when source is empty; keep has no effect then. A std::string can carry the zero
    // bytes of a binary list.
    std::string literal;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// MalformedCase. Without it, failures would show a raw byte dump of the struct.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.label;
}

// Adds the parameter through WithParamInterface because the file fixture already derives from
// Test; TestWithParam would bring in a second Test base.
class PropertyListMalformedTable : public PropertyListFileTest,
                                   public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(PropertyListMalformedTable, GivesAnEmptyMap) {
    const auto& c = GetParam();
    std::string bytes = c.literal;
    if (std::string(c.source) != "") {
        const std::string full = readRaw(makeSample(c.source, "dict"));
        ASSERT_FALSE(full.empty());
        // The product is truncated, so a factor below 1 drops at least one byte. A 1000-byte
        // sample at 0.995 keeps 995, losing the final newline and part of the closing tag.
        bytes = full.substr(0, static_cast<size_t>(static_cast<double>(full.size()) * c.keep));
    }
    // The same bytes are tried through a file, through memory and through parse directly, so the
    // routes have to agree on refusing them.
    writeRaw(dir + "res/bad.plist", bytes);
    EXPECT_TRUE(utils->getValueMapFromFile("bad.plist").empty());
    EXPECT_TRUE(utils->getValueVectorFromFile("bad.plist").empty());
    EXPECT_TRUE(utils->getValueMapFromData(bytes.data(), static_cast<int>(bytes.size())).empty());
    Value value(5);
    EXPECT_FALSE(PropertyList::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &value));
    EXPECT_TRUE(value.isNull());
}

// A cyclic binary list: the root array holds itself.
std::string propertyListCyclicBinary() {
    // Header in bytes 0 to 7, the array in 8 and 9, the offset table in byte 10. Following the
    // reference without noticing the cycle would never end.
    std::string b = "bplist00";
    b += static_cast<char>(0xA1);  // array of one element
    b += static_cast<char>(0x00);  // ... referring to object 0, itself
    b += static_cast<char>(8);     // offset table: object 0 at 8
    std::string trailer(32, '\0');
    trailer[6] = 1;    // offset size
    trailer[7] = 1;    // reference size
    trailer[15] = 1;   // one object
    trailer[31] = 10;  // offset table at 10
    return b + trailer;
}

// A binary reader finds the trailer in the last 32 bytes, so a cut file presents unrelated bytes
// there, and the bare 8-byte header has no room for one. The last two XML literals do end in the
// closing plist tag, so seeing that tag is not enough to accept a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyListMalformedTable,
    mosaic_params::Values(
        MalformedCase{"XmlCutAtTenPercent", "xml", 0.1, ""}, MalformedCase{"XmlCutInHalf", "xml", 0.5, ""},
        MalformedCase{"XmlCutNearTheEnd", "xml", 0.97, ""},
        MalformedCase{"XmlWithoutClosingTag", "xml", 0.995, ""},
        MalformedCase{"BinaryCutInHalf", "binary", 0.5, ""}, MalformedCase{"BinaryCutNearTheEnd", "binary", 0.98, ""},
        MalformedCase{"BinaryHeaderOnly", "", 0, "bplist00"}, MalformedCase{"Empty", "", 0, ""},
        MalformedCase{"Garbage", "", 0, "\x89PNG\r\n\x1a\n not a plist"},
        MalformedCase{"HtmlEndingLikeAList", "", 0, "<html></plist>"},
        MalformedCase{"UnclosedDict", "", 0, "<plist version=\"1.0\"><dict><key>a</key><string>b</string></plist>"},
        MalformedCase{"CyclicBinary", "", 0, propertyListCyclicBinary()}),
    [](const auto& info) { return std::string(info.param.label); });

// parse succeeds on a lone string, while the map and vector readers return empty containers. An
// empty result from them therefore does not prove that the bytes were malformed.
TEST(PropertyListRoot, ScalarRootIsNotAContainer) {
    const std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>";
    const auto* bytes = reinterpret_cast<const unsigned char*>(xml.data());
    Value value;
    ASSERT_TRUE(PropertyList::parse(bytes, xml.size(), &value));
    EXPECT_EQ(value, Value("x"));
    EXPECT_TRUE(PropertyList::valueMapFromData(bytes, xml.size(), "scalar").empty());
    EXPECT_TRUE(PropertyList::valueVectorFromData(bytes, xml.size(), "scalar").empty());
}

}  // namespace property_list_test
}  // namespace mosaic
