/*
 * Runs XML text and files through SAXParser and compares the callbacks it makes with expected
 * ones. A recording delegator turns each callback into one line of text, so a whole document is
 * checked by comparing lists of strings. The tests of files install a FileUtils rooted in a
 * scratch directory for the time of a test. The last table writes its documents to disk, has
 * Python read them once for the whole suite, and compares both sides after joining adjacent text,
 * since the two parsers may split it differently.
 */
#include "engine/platform/SAXParser.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/linux/FileUtilsLinux.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace sax_parser_test {

// Writes every event as one line: "S name\tk\tv..." / "E name" / "T text",
// with backslash, tab and newline escaped, so sequences compare as text.
class SAXRecordingDelegator : public SAXDelegator {
public:
    void startElement(void* ctx, const char* name, const char** atts) override {
        EXPECT_EQ(ctx, this);
        std::string line = "S " + escape(name);
        // `atts` holds names and values in turn and ends with a null, so it must itself be
        // non-null even without attributes. <a x="1"> gives "S a", tab, "x", tab, "1".
        for (const char** a = atts; *a != nullptr; ++a) line += "\t" + escape(*a);
        events.push_back(line);
    }
    void endElement(void* ctx, const char* name) override {
        EXPECT_EQ(ctx, this);
        events.push_back("E " + escape(name));
    }
    void textHandler(void* ctx, const char* s, int len) override {
        EXPECT_EQ(ctx, this);
        // The text must be NUL-terminated at exactly `len`, so a delegator may use either the
        // length or the terminator.
        EXPECT_EQ(static_cast<size_t>(len), std::strlen(s));
        events.push_back("T " + escape(std::string(s, static_cast<size_t>(len))));
    }

    // The backslash is escaped too; otherwise a literal backslash followed by n would look the
    // same as a newline. The Python script's esc() follows the same rules, and the two must change
    // together.
    static std::string escape(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '\\') {
                out += "\\\\";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c == '\n') {
                out += "\\n";
            } else {
                out += c;
            }
        }
        return out;
    }

    // Adjacent text events joined, empty ones dropped: how a reader that
    // accumulates character data sees the document.
    std::string mergedText() const {
        std::string out;
        bool inText = false;
        for (const std::string& e : events) {
            if (e.compare(0, 2, "T ") == 0) {
                // An empty text event is skipped without ending the run: "T x", "T ", "T y"
                // becomes "T xy".
                if (e.size() == 2) continue;
                if (!inText) out += "T ";
                out += e.substr(2);
                inText = true;
                continue;
            }
            // The joined text has no newline yet, so the next element event closes its line first.
            if (inText) out += "\n";
            inText = false;
            out += e + "\n";
        }
        // Closes the line when text was the last event.
        if (inText) out += "\n";
        return out;
    }

    std::vector<std::string> events;
};

// Returns whatever was recorded even if parsing failed, so callers can check that a bad document
// delivered nothing.
std::vector<std::string> saxEvents(const std::string& xml, bool* ok = nullptr) {
    SAXRecordingDelegator delegator;
    SAXParser parser;
    EXPECT_TRUE(parser.init());
    parser.setDelegator(&delegator);
    const bool parsed = parser.parse(xml.data(), xml.size());
    if (ok != nullptr) *ok = parsed;
    return delegator.events;
}

TEST(SAXParserEvents, AttributesTextAndAnEmptyChild) {
    bool ok = false;
    const auto events = saxEvents("<a x=\"1\" y=\"2\">hi<b/></a>", &ok);
    EXPECT_TRUE(ok);
    const std::vector<std::string> expected = {"S a\tx\t1\ty\t2", "T hi", "S b", "E b", "E a"};
    EXPECT_EQ(events, expected);
}

TEST(SAXParserEvents, EmptyElementHasNoText) {
    EXPECT_EQ(saxEvents("<e></e>"), (std::vector<std::string>{"S e", "E e"}));
    EXPECT_EQ(saxEvents("<e/>"), (std::vector<std::string>{"S e", "E e"}));
}

TEST(SAXParserEvents, EntitiesArriveDecoded) {
    const auto events = saxEvents("<t a=\"x&amp;y\">Tom &amp; Jerry &lt;3 &#65;&#x263A;</t>");
    // The character reference &#x263A; arrives as its three UTF-8 bytes, E2 98 BA, and the whole
    // text comes as one event although it holds four references.
    const std::vector<std::string> expected = {"S t\ta\tx&y", "T Tom & Jerry <3 A\xE2\x98\xBA", "E t"};
    EXPECT_EQ(events, expected);
}

TEST(SAXParserEvents, CDataIsATextNodeOfItsOwn) {
    const auto events = saxEvents("<r>a<![CDATA[<b> & c]]>d</r>");
    // Three text events, not one: the CDATA section is neither merged with its neighbours nor
    // searched for markup.
    const std::vector<std::string> expected = {"S r", "T a", "T <b> & c", "T d", "E r"};
    EXPECT_EQ(events, expected);
}

TEST(SAXParserEvents, DeclarationsAndCommentsDeliverNothing) {
    const auto events = saxEvents("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note --><r><!-- in --></r>");
    EXPECT_EQ(events, (std::vector<std::string>{"S r", "E r"}));
}

// Text with content keeps every whitespace character; indentation alone
// between elements is not a text node.
TEST(SAXParserEvents, WhitespaceInsideTextIsKept) {
    const auto events = saxEvents("<a>\n  <b> x </b>\n  tail \n</a>");
    // The newline and spaces before <b> stand alone and are dropped. Those around "tail" belong to
    // a text with content and stay; they show as \n here because the delegator escapes them.
    const std::vector<std::string> expected = {"S a", "S b", "T  x ", "E b", "T \\n  tail \\n", "E a"};
    EXPECT_EQ(events, expected);
}

TEST(SAXParserEvents, HonoursTheLengthGiven) {
    // Only the first document counts; the bytes after it are not read.
    const std::string xml = "<a/>garbage that is not xml";
    SAXRecordingDelegator delegator;
    SAXParser parser;
    parser.setDelegator(&delegator);
    // 4 is the length of "<a/>". The rest of the string would make the document malformed if it
    // were read.
    EXPECT_TRUE(parser.parse(xml.data(), 4));
    EXPECT_EQ(delegator.events, (std::vector<std::string>{"S a", "E a"}));
}

class SAXParserMalformedTable : public ::testing::TestWithParam<const char*> {};

// In "<a><b></a>" two elements open before the error shows, yet no event may arrive. The parser
// therefore has to accept the whole document before it makes its first callback.
TEST_P(SAXParserMalformedTable, FailsWithoutAnyCallback) {
    bool ok = true;
    const auto events = saxEvents(GetParam(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SAXParserMalformedTable,
                         mosaic_params::Values("<a><b></a>", "<a>", "<a x=1/>", "just text", "", "<a x=\"1\" x=\"2\"/>",
                                           "<a></a", "<<a/>"));

TEST(SAXParserInput, NullDataAndNoDelegator) {
    SAXParser parser;
    EXPECT_EQ(parser.getDelegator(), nullptr);
    // The length of 10 does not matter: null data is refused before any byte is read.
    EXPECT_FALSE(parser.parse(nullptr, 10));
    // Without a delegator the document is still checked.
    const std::string good = "<a>t</a>";
    const std::string bad = "<a>t</b>";
    EXPECT_TRUE(parser.parse(good.data(), good.size()));
    EXPECT_FALSE(parser.parse(bad.data(), bad.size()));
}

class SAXParserFileTest : public ::testing::Test {
protected:
    // Replaces the FileUtils instance that the whole process shares, which is why TearDown has to
    // remove it. `dir` is joined to file names without a separator, so it must end with a slash.
    void SetUp() override {
        dir = filestest::makeScratchDir();
        FileUtilsLinux* utils = FileUtilsLinux::create(dir);
        ASSERT_NE(utils, nullptr);
        FileUtils::setDelegate(utils);
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    std::string dir;
};

TEST_F(SAXParserFileTest, ParsesAFileFoundThroughTheSearchPaths) {
    filestest::writeRaw(dir + "maps/level.tmx", "<map w=\"3\"><layer/></map>");
    SAXRecordingDelegator delegator;
    SAXParser parser;
    parser.setDelegator(&delegator);
    // The overload taking one string expects a path, not XML. The path is relative, so it is found
    // only through the scratch directory.
    EXPECT_TRUE(parser.parse(std::string("maps/level.tmx")));
    EXPECT_EQ(delegator.events, (std::vector<std::string>{"S map\tw\t3", "S layer", "E layer", "E map"}));
}

TEST_F(SAXParserFileTest, MissingOrEmptyFileFailsWithoutCallbacks) {
    filestest::writeRaw(dir + "empty.xml", "");
    SAXRecordingDelegator delegator;
    SAXParser parser;
    parser.setDelegator(&delegator);
    EXPECT_FALSE(parser.parse(std::string("nothing-here.xml")));
    // The same parser is used again after a failed parse; an empty file fails just as a missing
    // one does.
    EXPECT_FALSE(parser.parse(std::string("empty.xml")));
    EXPECT_TRUE(delegator.events.empty());
}

// The same documents read by Python's xml.sax (expat). Expat splits
// character data freely, so both sides are compared with adjacent text
// joined.
const char* const kSaxReferenceScript = R"PY(
import sys, xml.sax

def esc(s):
    return s.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')

class H(xml.sax.ContentHandler):
    def __init__(self):
        self.out = []
        self.text = ''
    def flush(self):
        if self.text:
            self.out.append('T ' + esc(self.text))
        self.text = ''
    def startElement(self, name, attrs):
        self.flush()
        line = 'S ' + esc(name)
        for k in attrs.getNames():
            line += '\t' + esc(k) + '\t' + esc(attrs.getValue(k))
        self.out.append(line)
    def endElement(self, name):
        self.flush()
        self.out.append('E ' + esc(name))
    def characters(self, content):
        self.text += content

for path in sys.argv[1:]:
    h = H()
    with open(path, 'rb') as f:
        xml.sax.parseString(f.read(), h)
    sys.stdout.buffer.write(('=== ' + path + '\n' + ''.join(l + '\n' for l in h.out)).encode('utf-8'))
)PY";

// `name` serves as file name, as part of the header in Python's output and as the test's name, so
// it must be unique and consist of characters that gtest allows in a name.
struct SAXReferenceCase {
    const char* name;
    const char* xml;
};

// No document may yield the text "=== ", because expectedFor() ends a block there. The attributes
// are deliberately not in alphabetical order, so a parser that sorts them fails. In "&#38;amp;"
// the decoded & must not be decoded again: the text is "&amp;". In the CData case x, an empty
// section, y and z join to "T xyz".
const SAXReferenceCase kSaxReferenceCases[] = {
    {"AttributeOrder",
     "<map version=\"1.0\" orientation=\"orthogonal\" width=\"10\" height=\"8\" z=\"\" a=\"last\">"
     "<tileset firstgid=\"1\" name=\"t\"/><layer name=\"L\" b=\"2\" a=\"1\"><data encoding=\"csv\">"
     "1,2,3</data></layer></map>"},
    {"Entities",
     "<r t=\"&lt;&amp;&gt;&quot;&apos;\">Tom &amp; Jerry &#65;&#x263A; &lt;tag&gt; "
     "caf\xC3\xA9<i q='&#x4E2D;'>&#38;amp;</i></r>"},
    {"CData", "<r><c><![CDATA[<not> & markup]]></c>x<![CDATA[]]>y<![CDATA[z]]></r>"},
    {"EmptyElementsAndNesting",
     "<?xml version=\"1.0\"?><!-- c --><a><b/><c></c><d><e/><f>t</f></d>tail<g k=\"v\"/></a>"},
};

class SAXParserReferenceTable : public ::testing::TestWithParam<SAXReferenceCase> {
protected:
    // Python starts once for every document of the table.
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time out of each other's files.
        const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/sax-reference-" + std::to_string(getpid()) + "/";
        std::string args;
        for (const SAXReferenceCase& c : kSaxReferenceCases) {
            filestest::writeRaw(dir + c.name + ".xml", c.xml);
            // The paths are quoted for a shell, so neither the directory nor a case name may
            // contain a single quote.
            args += " '" + dir + c.name + ".xml'";
        }
        std::string out;
        // The status is only stored here; each test checks it, so a failed Python run shows up in
        // every case.
        referenceStatus = filestest::runPython(dir, kSaxReferenceScript, args, &out);
        referenceOutput = new std::string(out);
        referenceDir = new std::string(dir);
    }
    static void TearDownTestSuite() {
        delete referenceOutput;
        delete referenceDir;
        referenceOutput = nullptr;
        referenceDir = nullptr;
    }

    static std::string expectedFor(const std::string& name) {
        // The script prints each path exactly as it was passed, so this header must be built from
        // the same pieces as the argument.
        const std::string header = "=== " + *referenceDir + name + ".xml\n";
        const size_t at = referenceOutput->find(header);
        // This text can never equal a merged event list, so a missing block fails the comparison
        // and says why.
        if (at == std::string::npos) return "(no reference output)";
        const size_t begin = at + header.size();
        // A block runs to the next header, or to the end of the output for the last document.
        const size_t end = referenceOutput->find("=== ", begin);
        return referenceOutput->substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }

    static int referenceStatus;
    static std::string* referenceOutput;
    static std::string* referenceDir;
};

// Starts as a failure, so the tests cannot pass on a status that was never set.
int SAXParserReferenceTable::referenceStatus = -1;
std::string* SAXParserReferenceTable::referenceOutput = nullptr;
std::string* SAXParserReferenceTable::referenceDir = nullptr;

TEST_P(SAXParserReferenceTable, MatchesPythonSax) {
    ASSERT_EQ(referenceStatus, 0);
    const std::string expected = expectedFor(GetParam().name);
    // A header followed by no events would give an empty string, which a parser that delivers
    // nothing would match.
    ASSERT_NE(expected, "");

    SAXRecordingDelegator delegator;
    SAXParser parser;
    parser.setDelegator(&delegator);
    const std::string xml = GetParam().xml;
    ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
    EXPECT_EQ(delegator.mergedText(), expected);
}

// Uses the same array that SetUpTestSuite writes out, so a case added there gets both its
// reference block and its test.
INSTANTIATE_TEST_SUITE_P(
    Documents, SAXParserReferenceTable, mosaic_params::ValuesIn(kSaxReferenceCases),
    [](const ::testing::TestParamInfo<SAXReferenceCase>& info) { return std::string(info.param.name); });

}  // namespace sax_parser_test
}  // namespace mosaic
