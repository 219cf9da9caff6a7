// Every count a reader takes from a file (or a script call that sizes
// content) against the content budget. Each reader's counts are listed once
// below with a writer of content holding N of them; the table runs each at
// 1x, 10x and 100x a working size under a narrowed file limit, so that the
// larger sizes pass it. Whatever the size, what the reader keeps is within
// the limit, a size past it is said in one line naming the count, and the
// bytes the allocator hands out for the load are within a small factor of
// what the budget counted.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/TMXTiledMap.h"
#include "engine/actions/ParticleSystem.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/scene/Label.h"
#include "tests/editor-support/skeletal/SkeletalTestSupport.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"
#include "support/HeapInUse.h"

namespace content_budget_readers_test {

using namespace mosaic;

// Narrowed so that 100x a working size passes it in a few milliseconds.
constexpr size_t kTestFileLimit = size_t(1) << 20;

// What a load made and kept, alive until `release` runs.
struct Loaded {
    bool made = false;
    size_t kept = 0;
    std::function<void()> release = [] {};
};

// One count of one reader: the name its line gives it, a size that loads
// whole, and a writer-and-loader of content holding `n` of it.
struct ReaderCount {
    const char* reader;
    const char* count;
    size_t working;
    bool needsGL;
    std::function<Loaded(size_t n)> load;
};

// --- skeletons -----------------------------------------------------------

std::string repeated(size_t n, const std::function<std::string(size_t)>& item) {
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        if (i) text += ",";
        text += item(i);
    }
    return text;
}

Loaded readSkeleton(const std::string& json, const std::function<size_t(spSkeletonData*)>& kept) {
    auto read = std::make_shared<skeletal_test::JsonRead>(json);
    Loaded loaded;
    loaded.made = read->data != nullptr;
    loaded.kept = read->data ? kept(read->data) : 0;
    // The skeleton a node makes of the data is part of what it costs.
    auto posed = read->data ? std::make_shared<skeletal_test::Posed>(read->data) : nullptr;
    loaded.release = [read, posed]() mutable {
        posed.reset();
        read.reset();
    };
    return loaded;
}

const std::string kRoot = "{\"name\": \"root\"}";

// The root and n - 1 bones below it.
Loaded skeletonBones(size_t n) {
    const std::string json =
        "{\"bones\": [" + kRoot + "," +
        repeated(n - 1,
                 [](size_t i) {
                     return "{\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"root\"}";
                 }) +
        "]}";
    return readSkeleton(json, [](spSkeletonData* d) { return size_t(d->bonesCount); });
}

Loaded skeletonSlots(size_t n) {
    const std::string json =
        "{\"bones\": [" + kRoot + "], \"slots\": [" +
        repeated(n,
                 [](size_t i) {
                     return "{\"name\": \"s" + std::to_string(i) + "\", \"bone\": \"root\"}";
                 }) +
        "]}";
    return readSkeleton(json, [](spSkeletonData* d) { return size_t(d->slotsCount); });
}

// n IK constraints on the last of 200 bones: the skeleton's update cache
// holds each bone where it goes, not every bone for every constraint.
Loaded skeletonIkChains(size_t n) {
    const size_t bones = 200;
    std::string json = "{\"bones\": [" + kRoot;
    for (size_t i = 0; i < bones; ++i)
        json += ",{\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"" +
                (i ? "b" + std::to_string(i - 1) : "root") + "\"}";
    json += "], \"ik\": [" +
            repeated(n,
                     [](size_t i) {
                         return "{\"name\": \"k" + std::to_string(i) +
                                "\", \"bones\": [\"b199\"], \"target\": \"root\"}";
                     }) +
            "]}";
    return readSkeleton(json, [](spSkeletonData* d) { return size_t(d->ikConstraintsCount); });
}

// One mesh of 64 vertices and a deform timeline of n keys: each key keeps a
// copy of every vertex.
Loaded skeletonDeformKeys(size_t n) {
    const size_t vertices = 64;
    std::string coords = repeated(vertices * 2, [](size_t) { return std::string("0"); });
    std::string triangles = "0,1,2";
    std::string json =
        "{\"bones\": [" + kRoot +
        "], \"slots\": [{\"name\": \"s\", \"bone\": \"root\"}],"
        "\"skins\": {\"default\": {\"s\": {\"m\": {\"type\": \"mesh\", \"path\": \"upper\", "
        "\"vertices\": [" +
        coords + "], \"uvs\": [" + coords + "], \"triangles\": [" + triangles +
        "]}}}}, \"animations\": {\"a\": {\"ffd\": {\"default\": {\"s\": {\"m\": [" +
        repeated(n, [](size_t i) { return "{\"time\": " + std::to_string(i) + "}"; }) + "]}}}}}}";
    return readSkeleton(json, [](spSkeletonData* d) {
        if (d->animationsCount == 0 || d->animations[0]->timelinesCount == 0) return size_t(0);
        return size_t(
            reinterpret_cast<spFFDTimeline*>(d->animations[0]->timelines[0])->framesCount);
    });
}

// 64 slots and a draw-order timeline of n keys: each key keeps a table of
// every slot.
Loaded skeletonDrawOrderKeys(size_t n) {
    const size_t slots = 64;
    std::string json =
        "{\"bones\": [" + kRoot + "], \"slots\": [" +
        repeated(slots,
                 [](size_t i) {
                     return "{\"name\": \"s" + std::to_string(i) + "\", \"bone\": \"root\"}";
                 }) +
        "], \"animations\": {\"a\": {\"drawOrder\": [" +
        repeated(n,
                 [](size_t i) {
                     return "{\"time\": " + std::to_string(i) +
                            ", \"offsets\": [{\"slot\": \"s0\", \"offset\": 1}]}";
                 }) +
        "]}}}";
    return readSkeleton(json, [](spSkeletonData* d) {
        if (d->animationsCount == 0 || d->animations[0]->timelinesCount == 0) return size_t(0);
        return size_t(
            reinterpret_cast<spDrawOrderTimeline*>(d->animations[0]->timelines[0])->framesCount);
    });
}

Loaded skeletonTimelineKeys(size_t n) {
    const std::string json =
        "{\"bones\": [" + kRoot +
        "], \"animations\": {\"a\": {\"bones\": {\"root\": {\"rotate\": [" +
        repeated(n,
                 [](size_t i) { return "{\"time\": " + std::to_string(i) + ", \"angle\": 1}"; }) +
        "]}}}}}";
    return readSkeleton(json, [](spSkeletonData* d) {
        if (d->animationsCount == 0 || d->animations[0]->timelinesCount == 0) return size_t(0);
        return size_t(
            reinterpret_cast<spRotateTimeline*>(d->animations[0]->timelines[0])->framesCount / 2);
    });
}

Loaded skeletonAttachments(size_t n) {
    const std::string json =
        "{\"bones\": [" + kRoot +
        "], \"slots\": [{\"name\": \"s\", \"bone\": \"root\"}],"
        "\"skins\": {\"default\": {\"s\": {" +
        repeated(n,
                 [](size_t i) { return "\"r" + std::to_string(i) + "\": {\"path\": \"upper\"}"; }) +
        "}}}}";
    return readSkeleton(json, [](spSkeletonData* d) {
        size_t count = 0;
        if (d->defaultSkin)
            for (const spSkinEntry* e = d->defaultSkin->entries; e; e = e->next) ++count;
        return count;
    });
}

// --- TMX maps ------------------------------------------------------------

Loaded readMap(const std::string& body, const std::function<size_t(TMXMapInfo*)>& kept) {
    const std::string xml =
        "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"1\" height=\"1\" "
        "tilewidth=\"8\" tileheight=\"8\">" +
        body + "</map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml, "");
    Loaded loaded;
    if (!info) return loaded;
    info->retain();
    loaded.made = true;
    loaded.kept = kept(info);
    loaded.release = [info] { info->release(); };
    return loaded;
}

Loaded mapLayers(size_t n) {
    std::string body;
    for (size_t i = 0; i < n; ++i)
        body += "<layer name=\"l" + std::to_string(i) +
                "\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
    return readMap(body, [](TMXMapInfo* info) { return size_t(info->getLayers().size()); });
}

Loaded mapObjects(size_t n) {
    std::string body = "<objectgroup name=\"g\">";
    for (size_t i = 0; i < n; ++i) body += "<object x=\"" + std::to_string(i % 100) + "\"/>";
    body += "</objectgroup>";
    return readMap(body, [](TMXMapInfo* info) {
        return info->getObjectGroups().empty() ? size_t(0)
                                               : info->getObjectGroups().at(0)->getObjects().size();
    });
}

// --- 2D particles ----------------------------------------------------------

Loaded keptParticles(ParticleSystem* system) {
    Loaded loaded;
    if (!system) return loaded;
    system->retain();
    loaded.made = true;
    loaded.kept = size_t(system->getTotalParticles());
    loaded.release = [system] { system->release(); };
    return loaded;
}

Loaded particlesMade(size_t n) {
    return keptParticles(ParticleSystem::createWithTotalParticles(int(n)));
}

// A system of a few particles that a script then sizes.
Loaded particlesFromScript(size_t n) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(10);
    if (system) system->setTotalParticles(int(n));
    return keptParticles(system);
}

// --- labels --------------------------------------------------------------

Loaded labelLetters(size_t n) {
    Label* label = Label::createWithCharMap(mosaic::testing::labelTestGridTexture(), 10, 10, 32);
    Loaded loaded;
    if (!label) return loaded;
    label->retain();
    std::string text;
    for (size_t i = 0; i < n; ++i) text += char('a' + i % 26);
    label->setString(text);
    label->getContentSize();  // lays the letters out
    loaded.made = true;
    loaded.kept = size_t(label->getStringLength());
    loaded.release = [label] { label->release(); };
    return loaded;
}

const std::vector<ReaderCount>& readerCounts() {
    static const std::vector<ReaderCount> counts = {
        {"skeleton", "bones", 100, false, skeletonBones},
        {"skeleton", "slots", 100, false, skeletonSlots},
        {"skeleton", "IK constraints", 100, false, skeletonIkChains},
        {"skeleton", "attachments", 100, false, skeletonAttachments},
        {"skeleton", "timeline keys", 200, false, skeletonTimelineKeys},
        {"skeleton", "deform keys", 20, false, skeletonDeformKeys},
        {"skeleton", "draw-order keys", 50, false, skeletonDrawOrderKeys},
        {"map", "layers", 5, false, mapLayers},
        {"map", "objects", 20, false, mapObjects},
        {"particles", "particles", 100, false, particlesMade},
        {"particles from a script", "particles", 100, true, particlesFromScript},
        {"label", "letters", 100, true, labelLetters},
    };
    return counts;
}

struct Row {
    size_t index;
    size_t scale;
};

std::vector<Row> rows() {
    std::vector<Row> table;
    for (size_t i = 0; i < readerCounts().size(); ++i)
        for (size_t scale : {1, 10, 100}) table.push_back({i, scale});
    return table;
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    const ReaderCount& c = readerCounts()[info.param.index];
    std::string name =
        std::string(c.reader) + "_" + c.count + "_x" + std::to_string(info.param.scale);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ReaderCounts : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        if (readerCounts()[GetParam().index].needsGL) {
            _harness = std::make_unique<mosaic::testing::SceneRenderHarness>();
            if (!_harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        }
        LoadBudget::setFileLimitForTesting(kTestFileLimit);
    }
    void TearDown() override {
        LoadBudget::setFileLimitForTesting(0);
        PoolManager::getInstance()->getCurrentPool()->clear();
        _harness.reset();
    }

private:
    std::unique_ptr<mosaic::testing::SceneRenderHarness> _harness;
};

TEST_P(ReaderCounts, HeldUnderTheBudgetAndSaidWhenPastIt) {
    const ReaderCount& c = readerCounts()[GetParam().index];
    const size_t n = c.working * GetParam().scale;
    // The working size and twice it fit, and their costs say how far each
    // size goes: what one more item takes, beside what the file takes
    // whatever its count (the rest of the skeleton's document, for one).
    size_t taken[2] = {0, 0};
    for (size_t twice : {0, 1}) {
        const Loaded probe = c.load(c.working << twice);
        probe.release();
        PoolManager::getInstance()->getCurrentPool()->clear();
        ASSERT_TRUE(probe.made);
        ASSERT_EQ(probe.kept, c.working << twice);
        taken[twice] = LoadBudget::lastTakenForTesting();
    }
    ASSERT_GT(taken[1], taken[0]);
    const size_t eachCounted = (taken[1] - taken[0]) / c.working;
    const size_t fixedCounted = taken[0] - std::min(taken[0], eachCounted * c.working);
    ASSERT_GT(eachCounted, 0u);

    ::testing::internal::CaptureStdout();
    const size_t before = mosaic::testing::heapBytesInUse();
    const Loaded loaded = c.load(n);
    [[maybe_unused]] const size_t allocated = mosaic::testing::heapBytesInUse() > before ? mosaic::testing::heapBytesInUse() - before : 0;
    loaded.release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    const size_t counted = LoadBudget::lastTakenForTesting();
    const std::string out = ::testing::internal::GetCapturedStdout();

    EXPECT_LE(counted, kTestFileLimit);
    const bool past = fixedCounted + n * eachCounted > kTestFileLimit;
    if (!past) {
        EXPECT_TRUE(loaded.made) << out;
        EXPECT_EQ(loaded.kept, n) << out;
        EXPECT_EQ(countOf(out, "past the"), 0u) << out;
    } else {
        // Cut to what fits, or refused: either way said once, naming the count.
        EXPECT_LT(loaded.kept, n) << out;
        EXPECT_EQ(countOf(out, "past the"), 1u) << out;
        // A skeleton's document is weighed as it is parsed, before its
        // records are counted: its tree may be what passes first.
        const bool treeSaid = std::string(c.reader) == "skeleton" &&
                              out.find("values of the JSON tree") != std::string::npos;
        EXPECT_TRUE(treeSaid || out.find(std::to_string(n) + " " + c.count) != std::string::npos)
            << out;
    }
#if !defined(__SANITIZE_ADDRESS__)
    // What the allocator handed out for what was kept is what the budget
    // counted, give or take the reader's own passing buffers and the
    // document it parsed.
    EXPECT_LE(allocated, 4 * counted + (size_t(256) << 10))
        << allocated << " bytes allocated, " << counted << " counted";
#endif
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCounts, mosaic_params::ValuesIn(rows()), rowName);

// A script setting the same long text every frame is told once, not every
// frame.
TEST(LabelLetters, TheSameCutTextAgainSaysNothing) {
    mosaic::testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    LoadBudget::setFileLimitForTesting(kTestFileLimit);
    Label* label = Label::createWithCharMap(mosaic::testing::labelTestGridTexture(), 10, 10, 32);
    ASSERT_NE(label, nullptr);
    const std::string text(100000, 'a');
    ::testing::internal::CaptureStdout();
    label->setString(text);
    const size_t kept = size_t(label->getStringLength());
    label->setString(text);
    const std::string out = ::testing::internal::GetCapturedStdout();
    LoadBudget::setFileLimitForTesting(0);
    EXPECT_LT(kept, text.size());
    EXPECT_EQ(size_t(label->getStringLength()), kept);
    EXPECT_EQ(countOf(out, "100000 letters"), 1u) << out;
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// How the room of all loaded content comes back to a label refused for it.
struct RoomBack {
    const char* name;
    // Gives the room back: the account's limit was `limit` and `other` the
    // other content it held (null once it went).
    std::function<void(size_t limit, Label*& other)> giveBack;
};

void PrintTo(const RoomBack& way, std::ostream* out) {
    *out << way.name;
}

class LabelLettersRoomBack : public ::testing::TestWithParam<RoomBack> {};

// A label's letters as charged: the label's own bytes once it holds any.
size_t labelCharge(size_t letters) {
    return letters ? ContentCosts::kLabelBytes + letters * ContentCosts::kLabelLetterBytes : 0;
}

// A text past the room of all content is refused whole: the label keeps the
// text it held, however often it is asked, said once; once room came back
// the same text is held whole.
TEST_P(LabelLettersRoomBack, ARefusedTextLeavesTheOldOneAndIsWholeOnceRoomCameBack) {
    mosaic::testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ContentAccount& account = ContentAccount::process();
    // The font's and a letter's textures are charged once, as they are
    // loaded: a first label loads them.
    Label* first = Label::createWithCharMap(mosaic::testing::labelTestGridTexture(), 10, 10, 32);
    ASSERT_NE(first, nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
    const size_t before = account.bytes();
    Label* other = Label::createWithCharMap(mosaic::testing::labelTestGridTexture(), 10, 10, 32);
    Label* label = Label::createWithCharMap(mosaic::testing::labelTestGridTexture(), 10, 10, 32);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(label, nullptr);
    other->retain();
    label->retain();
    other->setString(std::string(40, 'b'));
    const std::string old(10, 'c');
    label->setString(old);
    ASSERT_EQ(account.bytes() - before, labelCharge(40) + labelCharge(10));
    // Room for 60 letters more: the text of 100 needs 90.
    const size_t limit = account.bytes() + 60 * ContentCosts::kLabelLetterBytes;
    account.setLimitForTesting(limit);
    const std::string text(100, 'a');
    ::testing::internal::CaptureStdout();
    const bool held = label->trySetString(text);
    const std::string kept = label->getString();
    label->setString(text);
    const std::string stillKept = label->getString();
    const size_t chargedWhileRefused = account.bytes() - before;
    GetParam().giveBack(limit, other);
    const bool heldOnceRoomCameBack = label->trySetString(text);
    const std::string out = ::testing::internal::GetCapturedStdout();
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    EXPECT_FALSE(held) << out;
    EXPECT_EQ(kept, old) << out;
    EXPECT_EQ(stillKept, old) << out;
    EXPECT_EQ(chargedWhileRefused, labelCharge(40) + labelCharge(10));
    EXPECT_EQ(countOf(out, "for all content"), 1u) << out;
    EXPECT_TRUE(heldOnceRoomCameBack) << out;
    EXPECT_EQ(label->getString(), text);
    EXPECT_EQ(label->getStringLength(), 100);
    if (other) other->release();
    label->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LabelLettersRoomBack,
    mosaic_params::Values(RoomBack{"other_label_goes",
                               [](size_t, Label*& other) {
                                   other->release();
                                   PoolManager::getInstance()->getCurrentPool()->clear();
                                   other = nullptr;
                               }},
                      RoomBack{"other_label_emptied",
                               [](size_t, Label*& other) { other->setString(""); }},
                      RoomBack{"limit_raised",
                               [](size_t limit, Label*&) {
                                   ContentAccount::process().setLimitForTesting(limit * 2);
                               }}),
    [](const ::testing::TestParamInfo<RoomBack>& info) { return std::string(info.param.name); });

// How a label is switched from a system font to a quad a letter.
struct FontSwitch {
    const char* name;
    std::function<bool(Label*)> to;
};

void PrintTo(const FontSwitch& font, std::ostream* out) {
    *out << font.name;
}

class LabelFontSwitch : public ::testing::TestWithParam<FontSwitch> {};

// A label of a system font holds one texture, not its letters: it is
// charged its own bytes whatever its text's length; switched to a font of a
// quad a letter it holds them as a label made so does: charged to all
// content, and the switch refused with the line when past its room.
TEST_P(LabelFontSwitch, LettersAreChargedOnceTheyAreQuads) {
    mosaic::testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ContentAccount& account = ContentAccount::process();
    // A label of the font holds its atlas and texture (charged as they are
    // loaded) while the test runs.
    Label* keeper = Label::createWithSystemFont("", "DejaVu Sans", 12);
    ASSERT_NE(keeper, nullptr);
    keeper->retain();
    ASSERT_TRUE(GetParam().to(keeper));
    const size_t before = account.bytes();
    const std::string text(300, 'A');
    Label* made = Label::createWithSystemFont("", "DejaVu Sans", 12);
    ASSERT_NE(made, nullptr);
    made->retain();
    ASSERT_TRUE(GetParam().to(made));
    made->setString(text);
    const size_t asMade = account.bytes() - before;
    made->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_GT(asMade, 0u);
    ASSERT_EQ(account.bytes(), before);

    const size_t systemFont = ContentCosts::kSystemFontLabelBytes;
    Label* label = Label::createWithSystemFont(text, "DejaVu Sans", 12);
    ASSERT_NE(label, nullptr);
    label->retain();
    EXPECT_EQ(account.bytes() - before, systemFont);
    ASSERT_TRUE(GetParam().to(label));
    EXPECT_EQ(account.bytes() - before, asMade);
    EXPECT_EQ(label->getStringLength(), 300);
    label->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);

    // With room for all but one of the letters, the switch is refused: the
    // label stays a system font's, its text whole, charged as it was.
    account.setLimitForTesting(before + asMade - ContentCosts::kLabelLetterBytes);
    label = Label::createWithSystemFont(text, "DejaVu Sans", 12);
    ASSERT_NE(label, nullptr);
    label->retain();
    ::testing::internal::CaptureStdout();
    const bool switched = GetParam().to(label);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(switched) << out;
    EXPECT_EQ(label->getLabelType(), Label::FontKind::SYSTEM_FONT);
    EXPECT_EQ(label->getString(), text) << out;
    EXPECT_EQ(account.bytes() - before, systemFont);
    EXPECT_EQ(countOf(out, "for all content"), 1u) << out;
    label->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    EXPECT_EQ(account.bytes(), before);
    keeper->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, LabelFontSwitch,
    mosaic_params::Values(FontSwitch{"bitmap_font",
                                 [](Label* label) {
                                     static const std::string fnt =
                                         mosaic::testing::labelTestWriteTextFnt(
                                             "readers-switch-grid");
                                     return label->setBMFontFilePath(fnt);
                                 }},
                      FontSwitch{"char_map",
                                 [](Label* label) {
                                     return label->setCharMap(
                                         mosaic::testing::labelTestGridTexture(), 10, 10, 32);
                                 }},
                      FontSwitch{"ttf",
                                 [](Label* label) {
                                     TTFConfig config(
                                         std::string(MOSAIC_FIXTURES_DIR) + "/fonts/probe.ttf", 12);
                                     return label->setTTFConfig(config);
                                 }}),
    [](const ::testing::TestParamInfo<FontSwitch>& info) { return std::string(info.param.name); });

// What is made or grown past the room of all loaded content is refused
// where it is made, whole: the maker gives nothing (or false), nothing is
// charged, the account says its one line, and an object that was there
// stays as it was. `make` asks for kAsked items of the object `before`
// made (null when the maker makes it).
constexpr int kAsked = 200;

struct RefusedWhereMade {
    const char* name;
    std::function<Node*()> before;
    std::function<bool(Node*)> make;
    // Whether the object that was there is as it was.
    std::function<bool(Node*)> asItWas;
};

void PrintTo(const RefusedWhereMade& c, std::ostream* out) {
    *out << c.name;
}

class ContentRefusedWhereMade : public ::testing::TestWithParam<RefusedWhereMade> {};

ValueMap particleDictionary(int count) {
    ValueMap d;
    d["maxParticles"] = Value(count);
    d["particleLifespan"] = Value(1.0f);
    d["startParticleSize"] = Value(2.0f);
    d["finishParticleSize"] = Value(2.0f);
    d["emitterType"] = Value(0);
    return d;
}

TEST_P(ContentRefusedWhereMade, NothingIsKeptAndTheOldStays) {
    mosaic::testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    const RefusedWhereMade& c = GetParam();
    ContentAccount& account = ContentAccount::process();
    // What the fonts and textures load is charged once, by a first object
    // kept while the case runs.
    Node* old = c.before();
    ASSERT_NE(old, nullptr);
    old->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    const size_t before = account.bytes();
    // Room for less than a tenth of what is asked (a label's letters, a
    // particle's pool).
    account.setLimitForTesting(before + 10 * ContentCosts::kLabelLetterBytes);
    ::testing::internal::CaptureStdout();
    const bool made = c.make(old);
    PoolManager::getInstance()->getCurrentPool()->clear();
    const std::string out = ::testing::internal::GetCapturedStdout();
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    EXPECT_FALSE(made) << out;
    EXPECT_EQ(account.bytes(), before) << out;
    EXPECT_EQ(countOf(out, "for all content"), 1u) << out;
    EXPECT_TRUE(c.asItWas(old)) << out;
    // With room, the same is made whole.
    EXPECT_TRUE(c.make(old));
    old->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

const std::string& fnt() {
    static const std::string path = mosaic::testing::labelTestWriteTextFnt("readers-refused-grid");
    return path;
}
Node* smallSystem() {
    return ParticleSystemQuad::createWithTotalParticles(10);
}
bool holdsTen(Node* n) {
    auto* p = static_cast<ParticleSystem*>(n);
    return p->getTotalParticles() == 10 && p->getAllocatedParticles() == 10;
}
Node* labelOfFont() {
    return Label::createWithBMFont(fnt(), "old");
}
bool holdsOld(Node* n) {
    return static_cast<Label*>(n)->getString() == "old";
}

INSTANTIATE_TEST_SUITE_P(
    Makers, ContentRefusedWhereMade,
    mosaic_params::Values(
        RefusedWhereMade{
            "particles_created", smallSystem,
            [](Node*) { return ParticleSystemQuad::createWithTotalParticles(kAsked) != nullptr; },
            holdsTen},
        RefusedWhereMade{
            "particles_from_dictionary", smallSystem,
            [](Node*) { return ParticleSystemQuad::create(particleDictionary(kAsked)) != nullptr; },
            holdsTen},
        RefusedWhereMade{
            "particles_initialised_again", smallSystem,
            [](Node* n) { return static_cast<ParticleSystem*>(n)->initWithTotalParticles(kAsked); },
            holdsTen},
        RefusedWhereMade{"particles_grown", smallSystem,
                         [](Node* n) {
                             auto* p = static_cast<ParticleSystem*>(n);
                             p->setTotalParticles(kAsked);
                             return p->getTotalParticles() == kAsked;
                         },
                         holdsTen},
        RefusedWhereMade{"label_bitmap_font", labelOfFont,
                         [](Node*) {
                             return Label::createWithBMFont(fnt(), std::string(kAsked, 'A')) !=
                                    nullptr;
                         },
                         holdsOld},
        RefusedWhereMade{"label_ttf", labelOfFont,
                         [](Node*) {
                             const std::string ttf =
                                 std::string(MOSAIC_FIXTURES_DIR) + "/fonts/probe.ttf";
                             return Label::createWithTTF(std::string(kAsked, 'A'), ttf, 12) !=
                                    nullptr;
                         },
                         holdsOld},
        // A system font's label of one letter holds more than ten letters
        // of quads do once drawn.
        RefusedWhereMade{"label_system_font",
                         [] {
                             return static_cast<Node*>(
                                 Label::createWithSystemFont("old", "DejaVu Sans", 12));
                         },
                         // As many labels of a system font as the room of
                         // ten letters holds, and one more: that one is
                         // refused.
                         [](Node*) {
                             const size_t fit = 10 * ContentCosts::kLabelLetterBytes /
                                                ContentCosts::kSystemFontLabelBytes;
                             for (size_t i = 0; i <= fit; ++i) {
                                 if (!Label::createWithSystemFont("A", "DejaVu Sans", 12))
                                     return false;
                             }
                             return true;
                         },
                         holdsOld},
        // A map's layer holds more than ten letters do once drawn: the map
        // is made without it (a script's making of it is then refused).
        RefusedWhereMade{"tmx_map",
                         [] {
                             return static_cast<Node*>(TMXTiledMap::create(
                                 std::string(MOSAIC_FIXTURES_DIR) + "/tmx/ortho-xml.tmx"));
                         },
                         [](Node*) {
                             TMXTiledMap* map = TMXTiledMap::create(
                                 std::string(MOSAIC_FIXTURES_DIR) + "/tmx/ortho-xml.tmx");
                             return map && !map->getChildren().empty();
                         },
                         [](Node* n) { return !n->getChildren().empty(); }},
        RefusedWhereMade{
            "label_text_set", labelOfFont,
            [](Node* n) { return static_cast<Label*>(n)->trySetString(std::string(kAsked, 'A')); },
            holdsOld}),
    [](const ::testing::TestParamInfo<RefusedWhereMade>& info) {
        return std::string(info.param.name);
    });

}  // namespace content_budget_readers_test
