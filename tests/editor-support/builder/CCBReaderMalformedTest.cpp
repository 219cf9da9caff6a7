// Hostile documents: every malformed input gives a null root with a clear
// log line, hands out no manager, and never reads outside the data.

#include <gtest/gtest.h>

#include <string>

#include "BuilderTestSupport.h"

namespace mosaic {
namespace ccbi_malformed_test {

using builder::CCBReader;
using ccbi_test::CcbiWriter;
using ccbi_test::Document;
using ccbi_test::NodeRecord;
namespace value = ccbi_test::value;

// A document that uses every part of the format.
Document richDocument() {
    // The truncation test cuts these bytes at each length, so whatever is left out here is also
    // left out there. A new part of the format should be added to this document.
    Document doc;
    doc.jsControlled = true;
    doc.root.controllerName = "Controller";
    doc.sequences = {{2.0f, "intro", 0, 1, {{0.5f, "onHit", 2}}, {{0.25f, "hit.wav", 1.0f, 0.0f, 1.0f}}},
                     {1.5f, "outro", 1, -1, {}, {}}};
    // No sequence has this id; the two are numbered 0 and 1, and "intro" chains to the second.
    doc.autoPlayId = -1;
    doc.root.properties = {{0, "position", value::position(10, 20, 1)},
                           {4, "scale", value::scale(1.5f, 2.0f, 0)},
                           {13, "color", value::color(1, 2, 3)}};
    doc.root.extraProperties = {{7, "speed", value::number(0.125f)}};
    doc.root.sequences = {{0,
                           {{"position", 0, {{0.0f, 1, 0.0f, value::pair(0, 0)}, {1.0f, 2, 2.5f, value::pair(5, 5)}}},
                            {"opacity", 12, {{0.5f, 8, 0.0f, value::byte(128)}}}}}};
    NodeRecord child;
    child.className = "CCLayerColor";
    child.controllerName = "";
    child.memberType = 2;
    child.memberName = "panel";
    child.properties = {{13, "color", value::color(9, 8, 7)}, {12, "opacity", value::byte(200)},
                        {16, "blendFunc", [](CcbiWriter& w) { w.u(1); w.u(771); }}};
    // The second child is a record with nothing but its defaults, next to one that fills in its
    // member, properties and controller name.
    doc.root.children = {child, NodeRecord()};
    return doc;
}

class MalformedTest : public ccbi_test::BuilderTest {
protected:
    // Reads and checks that nothing was handed out.
    void expectRefused(const std::string& bytes, const std::string& logFragment) {
        // A new reader for each input, so what is checked below cannot come from an earlier
        // document.
        auto* reader = newReader();
        std::string logged;
        Node* root = readLogged(reader, bytes, logged);
        EXPECT_EQ(root, nullptr);
        // An empty fragment means that only the refusal itself is checked, not the wording of the
        // log.
        if (!logFragment.empty()) {
            EXPECT_NE(logged.find(logFragment), std::string::npos) << logged;
        }
        // After a refusal the reader still has a manager, but one without a root node. The pointer
        // is asserted first because the next line uses it.
        ASSERT_NE(reader->getAnimationManager(), nullptr);
        EXPECT_EQ(reader->getAnimationManager()->getRootNode(), nullptr);
        EXPECT_TRUE(reader->getNodesWithAnimationManagers().empty());
    }
};

TEST_F(MalformedTest, TheRichDocumentReads) {
    auto* reader = newReader();
    // The counterpart of the truncation test: refusing each prefix says something only if the
    // whole document is accepted.
    Node* root = read(reader, richDocument().bytes());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 2u);
    EXPECT_EQ(reader->getAnimationManager()->getSequences().size(), 2u);
}

TEST_F(MalformedTest, EveryTruncationOfAGoodDocumentIsRefused) {
    const std::string bytes = richDocument().bytes();
    ::testing::internal::CaptureStdout();
    // The full length is left out on purpose, as it is the one that reads. Length 0 covers empty
    // data.
    for (size_t length = 0; length < bytes.size(); ++length) {
        auto* reader = newReader();
        Node* root = read(reader, bytes.substr(0, length));
        EXPECT_EQ(root, nullptr) << "prefix of " << length << " bytes";
        EXPECT_EQ(reader->getAnimationManager()->getRootNode(), nullptr);
        // Empties the autorelease pool after each prefix; otherwise the autoreleased objects of
        // all rounds would pile up until the test ends.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ::testing::internal::GetCapturedStdout();
}

TEST_F(MalformedTest, HeaderFaults) {
    Document doc;
    expectRefused(std::string(), "");
    // Three bytes, too short for the four of the file mark. The next case has a full mark with its
    // letters in another order, and the last has the right mark but version 4 where the reader
    // wants 5.
    expectRefused("ibc", "");
    expectRefused(doc.bytes(5, "ccbi"), "");
    expectRefused(doc.bytes(4), "WARNING! Incompatible ccbi file version (file: 4 reader: 5)");
}

TEST_F(MalformedTest, AnUnknownRootOrChildClassFailsTheDocument) {
    Document root;
    root.root.className = "CCMystery";
    expectRefused(root.bytes(), "no corresponding node loader for CCMystery");
    Document child;
    NodeRecord mystery;
    mystery.className = "CCMystery";
    // The unknown class stands between two good records, so one sibling precedes the fault and the
    // document must still fail as a whole.
    child.root.children = {NodeRecord(), mystery, NodeRecord()};
    expectRefused(child.bytes(), "no corresponding node loader for CCMystery");
}

TEST_F(MalformedTest, AnUnknownPropertyTypeFailsTheDocument) {
    Document doc;
    // Without knowing the type the reader cannot tell how long the value is, so it cannot step
    // over it to the rotation behind. An unknown name with a known type is only logged.
    doc.root.properties = {{28, "mystery", value::number(3)}, {5, "rotation", value::number(30)}};
    expectRefused(doc.bytes(), "Unexpected property type: '28'!");
}

TEST_F(MalformedTest, AStringReferenceOutsideTheTableFailsTheDocument) {
    // Written field by field, because the bad index has to go in as a plain number where ref would
    // write a valid one.
    CcbiWriter w;
    w.u(0);
    w.s(-1);
    w.ref("CCNode");
    w.u(0);
    w.u(0);
    w.u(1);  // one property
    w.u(0);
    w.u(5);
    w.u(1000);  // its name: no such string
    w.byte(0);
    w.flt(3);
    w.u(0);
    expectRefused(w.finish(false), "string reference 1000 outside the string table");
}

TEST_F(MalformedTest, HugeCountsEndAtTheEndOfTheData) {
    CcbiWriter strings;
    strings.u(0x7fffffff);  // a string table that never comes
    // The length is given for the zero byte because a string built from a plain literal would stop
    // there and lose it.
    const std::string header = std::string("ibcc") + "\x0c" + std::string("\x00", 1);
    expectRefused(header + strings.body(), "ends");

    CcbiWriter children;
    children.u(0);
    children.s(-1);
    children.ref("CCNode");
    children.u(0);
    children.u(0);
    children.u(0);
    children.u(0);
    // The child count of a record that ends right here. It must be measured against the size of
    // the document before it is used for a loop or an allocation.
    children.u(0xfffffff0u);
    expectRefused(children.finish(false), "count larger than the document");
}

TEST_F(MalformedTest, IntegersWiderThan32BitsAreRefused) {
    const std::string header = std::string("ibcc") + "\x0c" + std::string("\x00", 1);
    // Eight zero bytes put 64 zero bits ahead of the first set bit, and the reader has to give up
    // with a message instead of going on to build a number.
    expectRefused(header + std::string(8, '\0') + "\x01", "wider than 32 bits");
}

TEST_F(MalformedTest, NestingBeyondTheLimitIsRefused) {
    CcbiWriter w;
    w.u(0);
    w.s(-1);
    // The loop includes the limit, so with 256 it writes 257 records, each announcing one child.
    // The last child never follows, and the message checked below shows that the depth stopped the
    // read, not the end of the data.
    for (int depth = 0; depth <= CCBReader::kMaxNodeDepth; ++depth) {
        w.ref("CCNode");
        w.u(0);
        w.u(0);
        w.u(0);
        w.u(0);
        w.u(1);
    }
    expectRefused(w.finish(false), "nest deeper than 256");
}

TEST_F(MalformedTest, ReadingPrimitivesWithoutADocumentIsSafe) {
    auto* reader = newReader();
    EXPECT_FALSE(reader->hasFailed());
    // The first read without data gives an empty string and sets the failure flag. The reads after
    // it return zero or empty values as well.
    EXPECT_EQ(reader->readUTF8(), "");
    EXPECT_TRUE(reader->hasFailed());
    EXPECT_EQ(reader->readInt(true), 0);
    EXPECT_FLOAT_EQ(reader->readFloat(), 0.0f);
    EXPECT_EQ(reader->readCachedString(), "");
    ::testing::internal::CaptureStdout();
    // Two separate preconditions: here the sequence is null too, while the calls below pass a real
    // one and lack only the document.
    EXPECT_FALSE(reader->readCallbackKeyframesForSeq(nullptr));
    auto* sequence = new builder::CCBSequence();
    sequence->autorelease();
    EXPECT_FALSE(reader->readCallbackKeyframesForSeq(sequence));
    EXPECT_FALSE(reader->readSoundKeyframesForSeq(sequence));
    const std::string logged = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("need a document and a sequence"), std::string::npos) << logged;
    // The refused calls must leave the sequence as it was, without a half-filled channel.
    EXPECT_EQ(sequence->getCallbackChannel(), nullptr);
    // A good read afterwards starts clean.
    EXPECT_NE(read(reader, Document().bytes()), nullptr);
    // The failure flag belongs to one read: the successful read above has reset what the bare
    // calls had set.
    EXPECT_FALSE(reader->hasFailed());
}

}  // namespace ccbi_malformed_test
}  // namespace mosaic
