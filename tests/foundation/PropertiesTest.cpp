/*
 * Checks the Properties reader from text to typed values: line grammar, variables, value kinds,
 * getters, static parsers, id paths in URLs, inheritance, lookup and iteration. Tests load a
 * fixture or a scratch file through the helpers and then query the resulting tree of blocks. The
 * loaded root is held in a unique_ptr, while blocks reached from it are borrowed pointers that
 * must not be deleted or outlive it. A Properties object keeps its own iteration position, so the
 * listing helpers rewind it before and after a walk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Properties.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"

namespace mosaic {
namespace properties_test {

using PropertiesPtr = std::unique_ptr<Properties>;

std::string propertiesFixture(const std::string& name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/properties/" + name + ".properties";
}

PropertiesPtr propertiesLoad(const std::string& url) {
    // The caller owns what createNonRefCounted returns. It may be null, for instance for an
    // unknown id path, so tests check the pointer before using it.
    return PropertiesPtr(Properties::createNonRefCounted(url));
}

PropertiesPtr propertiesLoadFixture(const std::string& name, const std::string& idPath = "") {
    std::string url = propertiesFixture(name);
    // The part after "#" is a path of block ids, as in "box/lit". An empty idPath adds no "#" and
    // loads the whole file.
    if (!idPath.empty()) url += "#" + idPath;
    return propertiesLoad(url);
}

// Writes a scratch file and returns its path.
std::string propertiesScratch(const std::string& name, const std::string& text) {
    std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/properties";
    // With -p the command also succeeds when the directory is already there, so several tests can
    // share it.
    EXPECT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    std::string path = dir + "/" + name;
    // An existing file of the same name is replaced. The stream is closed on return, so the file
    // is complete before it is loaded.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

std::vector<std::string> propertiesNames(Properties* p) {
    std::vector<std::string> names;
    // An earlier walk may have stopped halfway, which would make the list start in the middle.
    p->rewind();
    while (const char* name = p->getNextProperty()) names.push_back(name);
    // Leaves no current property behind; otherwise a later getString or setString without a name
    // would act on it.
    p->rewind();
    return names;
}

std::vector<Properties*> propertiesChildren(Properties* p) {
    // Lists direct children only, in the order they are iterated; blocks deeper down need a call
    // on the child.
    std::vector<Properties*> children;
    p->rewind();
    while (Properties* child = p->getNextNamespace()) children.push_back(child);
    p->rewind();
    return children;
}

TEST(PropertiesGrammarTest, SingleNameValueLine) {
    PropertiesPtr root = propertiesLoadFixture("single_property");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getNamespace(), "");
    EXPECT_EQ(propertiesNames(root.get()), std::vector<std::string>{"x"});
    EXPECT_STREQ(root->getString("x"), "1");
    EXPECT_TRUE(propertiesChildren(root.get()).empty());
}

TEST(PropertiesGrammarTest, HeaderWithBraceOnTheNextLineStartsABlock) {
    PropertiesPtr root = propertiesLoadFixture("header_brace_next_line");
    ASSERT_TRUE(root);
    auto children = propertiesChildren(root.get());
    ASSERT_EQ(children.size(), 1u);
    EXPECT_STREQ(children[0]->getNamespace(), "pass");
    EXPECT_STREQ(children[0]->getId(), "");
    EXPECT_STREQ(children[0]->getString("a"), "1");
    // The block's "a" is not listed here, so properties belong to the block they stand in and
    // reading returns to the root after the closing brace.
    EXPECT_EQ(propertiesNames(root.get()), std::vector<std::string>{"after"});
}

TEST(PropertiesGrammarTest, LineWithEqualsIsAPropertyEvenWithBraces) {
    PropertiesPtr root = propertiesLoadFixture("braces_in_property");
    ASSERT_TRUE(root);
    EXPECT_TRUE(propertiesChildren(root.get()).empty());
    // Everything before the "=" is the name, brace and inner blanks included, and the "}" stays in
    // the value. No block is opened, so none has to be closed.
    EXPECT_EQ(propertiesNames(root.get()), std::vector<std::string>{"sampler tex { path"});
    EXPECT_STREQ(root->getString("sampler tex { path"), "a.png }");
}

TEST(PropertiesGrammarTest, BlockOpenedAndClosedOnOneLineIsEmpty) {
    PropertiesPtr root = propertiesLoadFixture("empty_block_one_line");
    ASSERT_TRUE(root);
    // The second argument chooses between matching the block's name (true) and its id (false); the
    // third says whether to search below the direct children.
    Properties* outer = root->getNamespace("outer", true, false);
    ASSERT_NE(outer, nullptr);
    auto inner = propertiesChildren(outer);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_STREQ(inner[0]->getNamespace(), "inner");
    EXPECT_TRUE(propertiesNames(inner[0]).empty());
    EXPECT_TRUE(propertiesChildren(inner[0]).empty());
    // "after" in outer and "tail" in the root show that the one-line block used up its own closing
    // brace and did not close outer too early.
    EXPECT_EQ(propertiesNames(outer), std::vector<std::string>{"after"});
    EXPECT_EQ(propertiesNames(root.get()), std::vector<std::string>{"tail"});
}

TEST(PropertiesGrammarTest, CommentsOnlyAtTheStartOfALine) {
    PropertiesPtr root = propertiesLoadFixture("comments");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getString("x"), "1 // kept in the value");
    // The one-line block comment swallows lines up to a closing line.
    EXPECT_EQ(propertiesNames(root.get()), (std::vector<std::string>{"x", "y", "z", "w"}));
}

TEST(PropertiesGrammarTest, NameAndValueWithoutEqualsStopAtColon) {
    PropertiesPtr root = propertiesLoadFixture("no_equals");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getString("name"), "value");
    // The last line of the data, a lone word, is a property with no value.
    ASSERT_TRUE(root->exists("lonely"));
    EXPECT_STREQ(root->getString("lonely"), "");
}

TEST(PropertiesGrammarTest, MalformedLineEndsTheCurrentBlock) {
    PropertiesPtr root = propertiesLoadFixture("malformed");
    ASSERT_TRUE(root);
    Properties* outer = root->getNamespace("outer", true, false);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(propertiesNames(outer), std::vector<std::string>{"a"});
    // Reading went on in the root, where the stray "}" ended it.
    EXPECT_EQ(propertiesNames(root.get()), std::vector<std::string>{"c"});
}

TEST(PropertiesGrammarTest, OverlongLineContinuesAsTheNextLine) {
    // A line is read in pieces of at most 2048 characters. "k = " takes 4 of them, so the value
    // keeps 2044 letters. The remaining 3000 - 2044 = 956 letters are read as a line of their own
    // and become a property name without a value.
    std::string path = propertiesScratch("long.properties", "k = " + std::string(3000, 'a') + "\nlast = 1\n");
    PropertiesPtr root = propertiesLoad(path);
    ASSERT_TRUE(root);
    const char* value = root->getString("k");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value), std::string(2048 - 4, 'a'));
    EXPECT_TRUE(root->exists(std::string(3000 - 2044, 'a').c_str()));
    EXPECT_STREQ(root->getString("last"), "1");
}

TEST(PropertiesGrammarTest, CarriageReturnsAreBlanks) {
    // Each "\r" stands where it could stick to a value, an id or a brace. If it were kept, "x"
    // would read "1\r" and the lookup of id "b" would fail.
    std::string path = propertiesScratch("crlf.properties", "x = 1\r\nblock b\r\n{\r\n    y = 2\r\n}\r\nz = 3\r\n");
    PropertiesPtr root = propertiesLoad(path);
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getString("x"), "1");
    Properties* b = root->getNamespace("b");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->getString("y"), "2");
    EXPECT_STREQ(root->getString("z"), "3");
}

TEST(PropertiesFileTest, MissingFileGivesAnEmptyRootAndEmptyUrlNull) {
    // A path that cannot be opened still gives a usable, empty root, so a non-null result does not
    // prove that the file exists. An empty URL is the case that gives null.
    PropertiesPtr root = propertiesLoad(propertiesFixture("does_not_exist"));
    ASSERT_TRUE(root);
    EXPECT_TRUE(propertiesNames(root.get()).empty());
    EXPECT_TRUE(propertiesChildren(root.get()).empty());
    EXPECT_EQ(Properties::createNonRefCounted(""), nullptr);
}

TEST(PropertiesVariableTest, ReferencesResolveThroughEnclosingBlocks) {
    PropertiesPtr root = propertiesLoadFixture("variables");
    ASSERT_TRUE(root);
    Properties* m = root->getNamespace("m");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->getString("tint"), "1,0,0");
    EXPECT_EQ(m->getType("tint"), Properties::VECTOR3);
    // The definition nearest to the reader wins: m has its own "shade", which hides the one in the
    // root.
    EXPECT_STREQ(m->getString("shade"), "inner");
    EXPECT_STREQ(m->getString("missing", "fallback"), "fallback");
    EXPECT_EQ(m->getType("missing"), Properties::NONE);
    // Only a whole value is a reference.
    EXPECT_STREQ(m->getString("literal"), "x${color}");
    // A name written as a reference is looked up as a variable, although exists() below does not
    // count it as a property.
    EXPECT_STREQ(m->getString("${color}"), "1,0,0");
    Properties* t = m->getNamespace("t");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->getString("tint"), "1,0,0");
    EXPECT_STREQ(t->getVariable("shade"), "inner");
    // Wrapping the expected text in std::string makes this compare characters; two char pointers
    // would be compared by address.
    EXPECT_EQ(t->getVariable(nullptr, "d"), std::string("d"));
    // Variables are not properties.
    EXPECT_FALSE(root->exists("${color}"));
    EXPECT_FALSE(root->exists(nullptr));
}

TEST(PropertiesVariableTest, SetVariableChangesTheOutermostDefinition) {
    PropertiesPtr root = propertiesLoadFixture("variables");
    ASSERT_TRUE(root);
    Properties* m = root->getNamespace("m");
    Properties* t = m->getNamespace("t");
    // "shade" is defined both in the root and in m. The call starts at t but changes the root's
    // definition, so m goes on seeing its own "inner".
    t->setVariable("shade", "changed");
    EXPECT_STREQ(root->getVariable("shade"), "changed");
    EXPECT_STREQ(m->getVariable("shade"), "inner");
    t->setVariable("color", "0,1,0");
    // m's "tint" follows the new colour without a reload, so references are resolved when a value
    // is read and not when the file is loaded.
    EXPECT_STREQ(m->getString("tint"), "0,1,0");
    // No enclosing block defines "fresh", so it is created on t itself and m cannot see it. A null
    // value is stored as empty text, which is why the fallback "none" is not used on t.
    t->setVariable("fresh", nullptr);
    EXPECT_STREQ(t->getVariable("fresh", "none"), "");
    EXPECT_STREQ(m->getVariable("fresh", "none"), "none");
}

struct PropertiesTypeCase {
    const char* name;
    Properties::Type type;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const PropertiesTypeCase& c, std::ostream* os) {
    *os << c.name;
}

class PropertiesTypeTest : public ::testing::TestWithParam<PropertiesTypeCase> {
protected:
    // The fixture is loaded once and shared by all cases, which works because they only read from
    // it. A failed load shows up in each case's null check.
    static void SetUpTestSuite() { root = Properties::createNonRefCounted(propertiesFixture("types")); }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }
    static Properties* root;
};

Properties* PropertiesTypeTest::root = nullptr;

TEST_P(PropertiesTypeTest, ReportsTheValueKind) {
    ASSERT_NE(root, nullptr);
    // The kind is judged from the shape of the text and not from what a getter could make of it:
    // "exponent" counts as a string, although getFloat reads it as 100000. An absent name gives
    // NONE, while a present but empty value is a string.
    EXPECT_EQ(root->getType(GetParam().name), GetParam().type) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Values, PropertiesTypeTest,
    mosaic_params::Values(PropertiesTypeCase{"number", Properties::NUMBER},
                      PropertiesTypeCase{"integer", Properties::NUMBER},
                      PropertiesTypeCase{"dotted", Properties::STRING},
                      PropertiesTypeCase{"leading_dot", Properties::STRING},
                      PropertiesTypeCase{"exponent", Properties::STRING},
                      PropertiesTypeCase{"vec2", Properties::VECTOR2}, PropertiesTypeCase{"vec3", Properties::VECTOR3},
                      PropertiesTypeCase{"vec4", Properties::VECTOR4}, PropertiesTypeCase{"five", Properties::STRING},
                      PropertiesTypeCase{"matrix", Properties::MATRIX}, PropertiesTypeCase{"empty", Properties::STRING},
                      PropertiesTypeCase{"word", Properties::STRING}, PropertiesTypeCase{"absent", Properties::NONE}),
    [](const ::testing::TestParamInfo<PropertiesTypeCase>& info) { return std::string(info.param.name); });

class PropertiesValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = propertiesLoadFixture("types");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use root
        // without checking it.
        ASSERT_TRUE(root);
    }
    PropertiesPtr root;
};

TEST_F(PropertiesValueTest, ScalarGetters) {
    // Fallbacks apply to absent names, not to odd values: "empty" is present and answers its empty
    // text, and "upper_flag" below answers false in spite of its true fallback.
    EXPECT_STREQ(root->getString("empty", "dflt"), "");
    EXPECT_TRUE(root->getBool("flag"));
    EXPECT_FALSE(root->getBool("upper_flag", true));
    EXPECT_TRUE(root->getBool("absent", true));
    EXPECT_EQ(root->getInt("integer"), 42);
    // The value -12.5 is cut toward zero, not rounded down to -13. Text that is no number gives 0,
    // the same answer as an absent name.
    EXPECT_EQ(root->getInt("number"), -12);
    EXPECT_EQ(root->getInt("word"), 0);
    EXPECT_EQ(root->getInt("absent"), 0);
    EXPECT_FLOAT_EQ(root->getFloat("number"), -12.5f);
    EXPECT_FLOAT_EQ(root->getFloat("exponent"), 100000.0f);
    EXPECT_EQ(root->getLong("integer"), 42L);
}

TEST_F(PropertiesValueTest, VectorAndMatrixGetters) {
    Vec2 v2;
    EXPECT_TRUE(root->getVec2("vec2", &v2));
    EXPECT_FLOAT_EQ(v2.x, 1.0f);
    EXPECT_FLOAT_EQ(v2.y, 2.0f);
    // Starting from 9 shows that a failed getter still writes its output: asking for three
    // components of a two-component value returns false and clears the vector.
    Vec3 v3(9, 9, 9);
    EXPECT_FALSE(root->getVec3("vec2", &v3));
    EXPECT_FLOAT_EQ(v3.x, 0.0f);
    EXPECT_FLOAT_EQ(v3.z, 0.0f);
    Vec4 v4;
    EXPECT_TRUE(root->getVec4("vec4", &v4));
    EXPECT_FLOAT_EQ(v4.w, 4.0f);
    EXPECT_FALSE(root->getVec4("absent", &v4));
    EXPECT_FLOAT_EQ(v4.x, 0.0f);
    EXPECT_FALSE(root->getVec4("absent", nullptr));

    Mat4 m;
    // A nonzero start value in a cell the fixture sets proves that the getter overwrites the
    // matrix instead of leaving it alone.
    m.m[5] = 7.0f;
    EXPECT_TRUE(root->getMat4("matrix", &m));
    EXPECT_FLOAT_EQ(m.m[0], 1.0f);
    EXPECT_FLOAT_EQ(m.m[5], 1.0f);
    EXPECT_FLOAT_EQ(m.m[1], 0.0f);
    Mat4 bad;
    bad.m[3] = 5.0f;
    EXPECT_FALSE(root->getMat4("vec4", &bad));
    // After a failure the matrix is the identity, not zeros. In a flat array of 16 the diagonal
    // sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(bad.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    // The matrix getter needs an output and answers false without one, even for a valid value.
    // parseVec3 and parseColor differ: they accept a null output and still report whether the text
    // is valid.
    EXPECT_FALSE(root->getMat4("matrix", nullptr));
}

TEST_F(PropertiesValueTest, AxisAngleAndColours) {
    Quaternion q;
    EXPECT_TRUE(root->getQuaternionFromAxisAngle("axis", &q));
    EXPECT_NEAR(q.x, 0.0f, 1e-6);
    // A quaternion holds half the angle: a quarter turn about z gives z = sin(45 degrees) and w =
    // cos(45 degrees), both about 0.7071.
    EXPECT_NEAR(q.z, std::sin(3.14159265f / 4), 1e-5);
    EXPECT_NEAR(q.w, std::cos(3.14159265f / 4), 1e-5);
    // Three components are not enough for an axis and an angle. The failure resets q to the
    // identity rotation, x = 0 and w = 1, and not to all zeros.
    EXPECT_FALSE(root->getQuaternionFromAxisAngle("vec3", &q));
    EXPECT_FLOAT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.w, 1.0f);

    Vec3 c3;
    EXPECT_TRUE(root->getColor("color3", &c3));
    // Each channel is a byte divided by 255, so 128 becomes about 0.50196 and not exactly one
    // half.
    EXPECT_NEAR(c3.y, 128.0f / 255.0f, 1e-6);
    Vec4 c4;
    EXPECT_TRUE(root->getColor("color4", &c4));
    EXPECT_NEAR(c4.w, 64.0f / 255.0f, 1e-6);
    EXPECT_FALSE(root->getColor("short_color", &c3));
}

struct PropertiesColorCase {
    const char* text;
    bool ok;
    // Expected output even when ok is false: a refused text must leave black and not the start
    // value.
    float r, g, b;
};

void PrintTo(const PropertiesColorCase& c, std::ostream* os) {
    *os << (c.text ? c.text : "null");
}

class PropertiesColorTest : public ::testing::TestWithParam<PropertiesColorCase> {};

TEST_P(PropertiesColorTest, ParsesHashRGB) {
    const PropertiesColorCase& c = GetParam();
    // 7 lies outside the range of a colour channel, so an output that was not written fails in
    // both the accepted and the refused cases.
    Vec3 out(7, 7, 7);
    EXPECT_EQ(Properties::parseColor(c.text, &out), c.ok);
    EXPECT_NEAR(out.x, c.r, 1e-5);
    EXPECT_NEAR(out.y, c.g, 1e-5);
    EXPECT_NEAR(out.z, c.b, 1e-5);
}

// The refused texts each break one rule. "#ff800" and "#ff80000" are a digit short and a digit
// long, while "ff80001" has the right length of seven but no "#". "#0x1234" and "#-12345" also
// have the right length; they fail because a prefix or sign that a number parser might accept is
// not a hex digit.
INSTANTIATE_TEST_SUITE_P(Texts, PropertiesColorTest,
                         mosaic_params::Values(PropertiesColorCase{"#ff8000", true, 1.0f, 0.50196f, 0.0f},
                                           PropertiesColorCase{"#000000", true, 0, 0, 0},
                                           PropertiesColorCase{"#FFFFFF", true, 1, 1, 1},
                                           PropertiesColorCase{"#ff800", false, 0, 0, 0},
                                           PropertiesColorCase{"#ff80000", false, 0, 0, 0},
                                           PropertiesColorCase{"ff80001", false, 0, 0, 0},
                                           PropertiesColorCase{"#ff80zz", false, 0, 0, 0},
                                           PropertiesColorCase{"#0x1234", false, 0, 0, 0},
                                           PropertiesColorCase{"#-12345", false, 0, 0, 0},
                                           PropertiesColorCase{nullptr, false, 0, 0, 0}));

TEST(PropertiesColorAlphaTest, ParsesHashRGBA) {
    Vec4 out(7, 7, 7, 7);
    EXPECT_TRUE(Properties::parseColor("#ff800040", &out));
    EXPECT_NEAR(out.x, 1.0f, 1e-6);
    EXPECT_NEAR(out.y, 128.0f / 255.0f, 1e-6);
    EXPECT_NEAR(out.z, 0.0f, 1e-6);
    EXPECT_NEAR(out.w, 64.0f / 255.0f, 1e-6);
    // The output type sets the required length: a Vec4 needs eight digits, so a colour without
    // alpha is refused and the output cleared, alpha included.
    EXPECT_FALSE(Properties::parseColor("#ff8000", &out));
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    EXPECT_FLOAT_EQ(out.w, 0.0f);
    // The cast picks the Vec4 overload, since a bare nullptr would fit the Vec3 one as well.
    EXPECT_TRUE(Properties::parseColor("#ff800040", static_cast<Vec4*>(nullptr)));
}

TEST(PropertiesParseTest, VectorsNeedEveryComponent) {
    Vec2 v2(5, 5);
    EXPECT_TRUE(Properties::parseVec2("1.5, -2", &v2));
    EXPECT_FLOAT_EQ(v2.y, -2.0f);
    // A missing component is not filled in: the 1.5 that could be read is dropped too, and x ends
    // up 0.
    EXPECT_FALSE(Properties::parseVec2("1.5", &v2));
    EXPECT_FLOAT_EQ(v2.x, 0.0f);
    EXPECT_FALSE(Properties::parseVec2(nullptr, &v2));
    Vec3 v3;
    EXPECT_TRUE(Properties::parseVec3("1,2,3", nullptr));
    EXPECT_FALSE(Properties::parseVec3("1,2,x", &v3));
    Quaternion q;
    EXPECT_FALSE(Properties::parseAxisAngle(nullptr, &q));
    EXPECT_FLOAT_EQ(q.w, 1.0f);
}

TEST(PropertiesUrlTest, IdPathSelectsACopyOfTheNestedBlock) {
    PropertiesPtr lit = propertiesLoadFixture("url", "box/lit");
    ASSERT_TRUE(lit);
    EXPECT_STREQ(lit->getNamespace(), "light");
    EXPECT_STREQ(lit->getId(), "lit");
    EXPECT_STREQ(lit->getString("power"), "3");
    // A variable of the dropped root still resolves in the selected copy.
    EXPECT_STREQ(lit->getString("spacing"), "8");

    // The same id "lit" occurs under two parents and gives 3 or 9, so the leading part of the path
    // decides which block is taken.
    PropertiesPtr other = propertiesLoadFixture("url", "other/lit");
    ASSERT_TRUE(other);
    EXPECT_STREQ(other->getString("power"), "9");

    PropertiesPtr box = propertiesLoadFixture("url", "box");
    ASSERT_TRUE(box);
    // Selecting a block brings its nested blocks and its own properties along.
    EXPECT_EQ(propertiesChildren(box.get()).size(), 2u);
    EXPECT_STREQ(box->getString("size"), "2");
}

TEST(PropertiesUrlTest, UnknownIdPathGivesNull) {
    EXPECT_FALSE(propertiesLoadFixture("url", "box/none"));
    EXPECT_FALSE(propertiesLoadFixture("url", "nothing"));
    // Only direct children are matched at each step.
    EXPECT_FALSE(propertiesLoadFixture("url", "lit"));
    // The URL is built by hand because the fixture helper leaves out "#" for an empty path. A bare
    // "#" selects the whole file.
    PropertiesPtr root = propertiesLoad(propertiesFixture("url") + "#");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getNamespace(), "");
}

TEST(PropertiesInheritanceTest, ChildOverridesAndMergesParentBlocks) {
    PropertiesPtr root = propertiesLoadFixture("inheritance");
    ASSERT_TRUE(root);
    Properties* b = root->getNamespace("b");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->getParentId(), "a");
    // "x" is listed once although a defines it as well. The value that b gives, 2, replaces the
    // inherited 1.
    EXPECT_EQ(propertiesNames(b), (std::vector<std::string>{"x", "y"}));
    EXPECT_STREQ(b->getString("x"), "2");
    EXPECT_STREQ(b->getString("y"), "3");
    auto techniques = propertiesChildren(b);
    ASSERT_EQ(techniques.size(), 2u);
    EXPECT_STREQ(techniques[0]->getId(), "t");
    EXPECT_STREQ(techniques[1]->getId(), "extra");
    // The pass of the matching technique is merged into a single block that holds both properties,
    // instead of appearing twice.
    auto passes = propertiesChildren(techniques[0]);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(propertiesNames(passes[0]), (std::vector<std::string>{"depth", "blend"}));

    Properties* a = root->getNamespace("a");
    ASSERT_NE(a, nullptr);
    // Merging works on b's side alone: the parent keeps its single property and its value of 1.
    EXPECT_EQ(propertiesNames(a), std::vector<std::string>{"x"});
    EXPECT_STREQ(a->getString("x"), "1");
    Properties* c = root->getNamespace("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(propertiesNames(c), std::vector<std::string>{"x"});
}

TEST(PropertiesInheritanceTest, CyclesEndAndReplacedBlocksStaySafe) {
    PropertiesPtr root = propertiesLoadFixture("inheritance_cycle");
    ASSERT_TRUE(root);
    // Blocks are fetched without recursion, so these are the root's own children and not copies of
    // the same id that inheritance placed deeper down.
    Properties* a = root->getNamespace("a", false, false);
    Properties* b = root->getNamespace("b", false, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both blocks of the cycle answer x = 1 and y = 2, so each received the other's property and
    // the loading still came to an end.
    EXPECT_STREQ(a->getString("x"), "1");
    EXPECT_STREQ(a->getString("y"), "2");
    EXPECT_STREQ(b->getString("x"), "1");
    EXPECT_STREQ(b->getString("y"), "2");
    // d inherits from a block that is replaced while it is being resolved.
    Properties* d = root->getNamespace("d", false, false);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->getString("own"), "1");
    EXPECT_STREQ(d->getString("mark"), "1");
    EXPECT_STREQ(d->getString("q"), "1");
    Properties* h = root->getNamespace("h", false, false);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->getString("q"), "1");
    Properties* inner = h->getNamespace("x", false, false);
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(inner->getString("mark"), "1");
}

TEST(PropertiesLookupTest, NamespaceSearchByIdOrNameWithAndWithoutRecursion) {
    PropertiesPtr root = propertiesLoadFixture("inheritance");
    ASSERT_TRUE(root);
    // "p" is not a direct child of the root, so this search misses it and the recursive one below
    // finds it.
    EXPECT_EQ(root->getNamespace("p", false, false), nullptr);
    Properties* p = root->getNamespace("p", false, true);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->getNamespace(), "pass");
    Properties* firstTechnique = root->getNamespace("technique", true, true);
    ASSERT_NE(firstTechnique, nullptr);
    EXPECT_STREQ(firstTechnique->getId(), "t");
    EXPECT_STREQ(firstTechnique->getString("nothing", "d"), "d");
    EXPECT_EQ(root->getNamespace("material", false, true), nullptr);
    EXPECT_EQ(root->getNamespace(nullptr), nullptr);
}

TEST(PropertiesIterationTest, IteratorsWrapAfterNull) {
    PropertiesPtr root = propertiesLoadFixture("no_equals");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getNextProperty(), "name");
    // Without a name, getString and getType act on the property that the last getNextProperty call
    // returned.
    EXPECT_STREQ(root->getString(), "value");
    EXPECT_EQ(root->getType(), Properties::STRING);
    EXPECT_STREQ(root->getNextProperty(), "lonely");
    // The null marks the end and also leaves no current property, so unnamed reads fall back and
    // unnamed writes are refused. The next call starts again at the first property.
    EXPECT_EQ(root->getNextProperty(), nullptr);
    EXPECT_EQ(root->getString(nullptr, "none"), std::string("none"));
    EXPECT_FALSE(root->setString(nullptr, "x"));
    EXPECT_STREQ(root->getNextProperty(), "name");
    root->rewind();
    // Rewinding puts the iterator before the first property, not on it, so there is nothing to
    // read until the next step.
    EXPECT_EQ(root->getString(nullptr, "none"), std::string("none"));
    EXPECT_STREQ(root->getNextProperty(), "name");

    PropertiesPtr tree = propertiesLoadFixture("url");
    ASSERT_TRUE(tree);
    EXPECT_STREQ(tree->getNextNamespace()->getId(), "box");
    EXPECT_STREQ(tree->getNextNamespace()->getId(), "other");
    EXPECT_EQ(tree->getNextNamespace(), nullptr);
    // Child blocks have the same wrap-around: after the null the walk begins again at the first
    // child.
    EXPECT_STREQ(tree->getNextNamespace()->getId(), "box");
}

TEST(PropertiesIterationTest, SetStringReplacesAppendsOrSetsTheCurrentProperty) {
    PropertiesPtr root = propertiesLoadFixture("no_equals");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->setString("name", "other"));
    EXPECT_STREQ(root->getString("name"), "other");
    EXPECT_TRUE(root->setString("added", nullptr));
    EXPECT_STREQ(root->getString("added", "d"), "");
    // A replaced property keeps its place and a new one goes to the end. Listing the names also
    // rewinds the iterator, which the two steps below depend on.
    EXPECT_EQ(propertiesNames(root.get()), (std::vector<std::string>{"name", "lonely", "added"}));
    root->getNextProperty();
    // The second step makes "lonely" the current property, and the unnamed setString then changes
    // it.
    root->getNextProperty();
    EXPECT_TRUE(root->setString(nullptr, "now set"));
    EXPECT_STREQ(root->getString("lonely"), "now set");
}

}  // namespace properties_test
}  // namespace mosaic
