/*
 * Checks how armature files reach the shared store, either at once or through a queue that a
 * worker thread decodes. A queued load retains its target and schedules collectLoadedData; a
 * scheduler update then stores at most one decoded file and reports the finished share to the
 * target. Tests of queued loads therefore run frames with framesUntil before they look at the
 * store, except where the path is already loaded or the manager is destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ArmatureTestSupport.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/DataReaderHelper.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace data_reader_helper_test {

// Records the progress values a load reports.
class ProgressTarget : public Ref {
public:
    void onProgress(float progress) { reports.push_back(progress); }
    // One entry for each call, in order. Its size is what framesUntil waits on, so it counts over
    // the whole test and not per batch.
    std::vector<float> reports;
};

// One armature with a single bone and one animation without movements, both under the given name,
// so a lookup by that name tells which file was stored.
std::string armatureJson(const std::string& name) {
    return "{\"armature_data\": [{\"strVersion\": \"1.1\", \"version\": 1.1, \"name\": \"" + name + "\", \"bone_data\": [{\"name\": \"b\"}]}],"
           " \"animation_data\": [{\"name\": \"" + name + "\", \"mov_data\": []}]}";
}

// The scheduler's selector type takes a float, which is why onProgress must keep that signature.
SEL_SCHEDULE progressSelector() { return scheduleSelector(&ProgressTarget::onProgress); }

}  // namespace data_reader_helper_test

using namespace data_reader_helper_test;

class DataReaderHelperLoads : public ArmatureStateTest {
protected:
    void SetUp() override {
        ArmatureStateTest::SetUp();
        // The folder carries the running test's name, so cases do not wipe each other's files.
        dir = scratchDir("reader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Starts with one reference, the fixture's own. The reference counts checked below are
        // this one plus one for each queued load.
        target = new ProgressTarget();
    }
    void TearDown() override {
        // The reset comes first because destroying the manager still reports pending loads to the
        // target, which must be alive for that.
        ArmatureStateTest::TearDown();
        target->release();
    }
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    // The scheduler finds an entry by selector and target together, so both must match what the
    // loader registered.
    bool pickupScheduled() {
        return scheduler()->isScheduled(scheduleSelector(&DataReaderHelper::collectLoadedData),
                                        DataReaderHelper::getInstance());
    }
    // Runs frames until `count` reports have come (at most 50 frames, the
    // worker given time to decode before each); no frame may bring more than
    // one.
    void framesUntil(size_t count) {
        // If the reports do not come within 50 frames the loop just ends, and the caller's check
        // of the size fails.
        for (int i = 0; i < 50 && target->reports.size() < count; ++i) {
            // Decoding runs in real time on another thread, so simulated frames alone would not
            // let it finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const size_t before = target->reports.size();
            scheduler()->update(1.0f / 60.0f);
            EXPECT_LE(target->reports.size(), before + 1) << "more than one pickup in a frame";
        }
    }
    std::string write(const std::string& name, const std::string& content) {
        writeWhole(dir + name, content);
        return dir + name;
    }

    std::string dir;
    ProgressTarget* target = nullptr;
};

TEST_F(DataReaderHelperLoads, SyncLoadDecodesAPathOnceUntilRemoved) {
    const std::string path = write("hero.json", armatureJson("first"));
    ASSERT_TRUE(manager()->addArmatureFileInfo(path));
    // The new content on disk exposes a second read: the next add returns true, yet "second" is
    // not stored.
    writeWhole(path, armatureJson("second"));
    ASSERT_TRUE(manager()->addArmatureFileInfo(path));
    EXPECT_NE(manager()->getArmatureData("first"), nullptr);
    EXPECT_EQ(manager()->getArmatureData("second"), nullptr);

    // Removing drops the data and also forgets the path, so the add that follows reads the file
    // again and finds "second".
    manager()->removeArmatureFileInfo(path);
    EXPECT_EQ(manager()->getArmatureData("first"), nullptr);
    ASSERT_TRUE(manager()->addArmatureFileInfo(path));
    EXPECT_NE(manager()->getArmatureData("second"), nullptr);
}

TEST_F(DataReaderHelperLoads, ExtensionsPickTheReaderCaseBlind) {
    ASSERT_TRUE(manager()->addArmatureFileInfo(write("a.ExportJson", armatureJson("fromExport"))));
    EXPECT_NE(manager()->getArmatureData("fromExport"), nullptr);
    // The text is good XML, but this extension picks no reader in a direct load. The call returns
    // true and stores nothing, yet the path is listed as loaded.
    const std::string other = write("b.txt", "<s><armatures><armature name=\"fromText\"/></armatures></s>");
    EXPECT_TRUE(manager()->addArmatureFileInfo(other));
    EXPECT_EQ(manager()->getArmatureData("fromText"), nullptr);
    const auto& loaded = DataReaderHelper::getConfigFileList();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), other), loaded.end());
}

TEST_F(DataReaderHelperLoads, AFileThatDoesNotDecodeLeavesTheStoreAsItWas) {
    ASSERT_TRUE(manager()->addArmatureFileInfo(write("good.json", armatureJson("kept"))));
    std::string broken = armatureJson("lost");
    // Cuts off the last five characters, []}]}, so the text stops after the "mov_data" key. The
    // armature part before it is complete, and still nothing of it may be stored.
    broken.resize(broken.size() - 5);
    EXPECT_FALSE(manager()->addArmatureFileInfo(write("bad.json", broken)));
    // Five bytes, fewer than the container's header takes.
    EXPECT_FALSE(manager()->addArmatureFileInfo(write("bad.csb", "short")));
    EXPECT_FALSE(manager()->addArmatureFileInfo(write("bad.xml", "<a><b>")));
    EXPECT_NE(manager()->getArmatureData("kept"), nullptr);
    EXPECT_EQ(manager()->getArmatureDatas().size(), 1u);
}

TEST_F(DataReaderHelperLoads, ThreeQueuedFilesReportOnePerFrameThenANewBatch) {
    for (const char* name : {"a", "b", "c"})
        manager()->addArmatureFileInfoAsync(write(std::string(name) + ".json", armatureJson(name)), target,
                                            progressSelector());
    // The fixture's reference and one for each of the three queued files.
    EXPECT_EQ(target->getReferenceCount(), 4u);
    EXPECT_TRUE(pickupScheduled());
    // Decoded records wait for the main thread: the worker stores nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The worker has had time to decode, but no frame has run, so the store is still empty.
    EXPECT_EQ(manager()->getArmatureData("a"), nullptr);

    framesUntil(3);
    ASSERT_EQ(target->reports.size(), 3u);
    // Finished files over queued files. All three are queued before the first frame, so the shares
    // are 1/3, 2/3 and 3/3.
    EXPECT_FLOAT_EQ(target->reports[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(target->reports[1], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(target->reports[2], 1.0f);
    // With the queue empty the pickup is unscheduled and the target's extra references are
    // returned.
    EXPECT_FALSE(pickupScheduled());
    EXPECT_EQ(target->getReferenceCount(), 1u);
    EXPECT_NE(manager()->getArmatureData("c"), nullptr);

    manager()->addArmatureFileInfoAsync(write("d.csb", CsbWriter().fromJson(armatureJson("d"))), target,
                                        progressSelector());
    // Waits for one more report on top of the three already recorded.
    framesUntil(4);
    ASSERT_EQ(target->reports.size(), 4u);
    EXPECT_FLOAT_EQ(target->reports[3], 1.0f);
    EXPECT_NE(manager()->getArmatureData("d"), nullptr);
}

TEST_F(DataReaderHelperLoads, ALoadedPathReportsAtOnce) {
    const std::string path = write("hero.json", armatureJson("hero"));
    ASSERT_TRUE(manager()->addArmatureFileInfo(path));
    manager()->addArmatureFileInfoAsync(path, target, progressSelector());
    // The report arrives inside the call itself, with no frame run. Nothing stays scheduled and no
    // reference to the target is kept.
    ASSERT_EQ(target->reports.size(), 1u);
    EXPECT_FLOAT_EQ(target->reports[0], 1.0f);
    EXPECT_EQ(target->getReferenceCount(), 1u);
    EXPECT_FALSE(pickupScheduled());
}

// A direct load of an unknown extension stores nothing, while the queue falls back to the XML
// reader.
TEST_F(DataReaderHelperLoads, UnknownExtensionsAreDecodedAsXmlWhenQueued) {
    manager()->addArmatureFileInfoAsync(
        write("hero.data", "<s><armatures><armature name=\"fromData\"><b name=\"r\"/></armature></armatures>"
                           "<animations><animation name=\"fromData\"><mov name=\"m\"><b name=\"r\"><f/></b></mov>"
                           "</animation></animations></s>"),
        target, progressSelector());
    framesUntil(1);
    ASSERT_EQ(target->reports.size(), 1u);
    ASSERT_NE(manager()->getArmatureData("fromData"), nullptr);
    ASSERT_NE(manager()->getAnimationData("fromData"), nullptr);
    // Goes down to the bone's track, which shows that the movement was decoded along with the
    // names.
    EXPECT_NE(manager()->getAnimationData("fromData")->getMovement("m")->getMovementBoneData("r"), nullptr);
}

TEST_F(DataReaderHelperLoads, QueuedXmlAnimationsFindArmaturesStoredBefore) {
    ASSERT_TRUE(manager()->addArmatureFileInfo(
        write("skeleton.xml", "<s><armatures><armature name=\"hero\"><b name=\"r\"/></armature></armatures></s>")));
    // This file has animations only, so the skeleton of "hero" must come from the store filled by
    // the load above.
    manager()->addArmatureFileInfoAsync(
        write("moves.xml", "<s><animations><animation name=\"hero\"><mov name=\"m\"><b name=\"r\"><f/></b></mov>"
                           "</animation></animations></s>"),
        target, progressSelector());
    framesUntil(1);
    ASSERT_NE(manager()->getAnimationData("hero"), nullptr);
    EXPECT_NE(manager()->getAnimationData("hero")->getMovement("m")->getMovementBoneData("r"), nullptr);
}

TEST_F(DataReaderHelperLoads, AQueuedFileThatDoesNotDecodeStillCompletesItsStep) {
    // The text breaks off inside the array. The failure still counts as a finished step, 1 of 1,
    // so a caller waiting for full progress is not left hanging, and the target is released.
    manager()->addArmatureFileInfoAsync(write("bad.json", "{\"armature_data\": ["), target, progressSelector());
    framesUntil(1);
    ASSERT_EQ(target->reports.size(), 1u);
    EXPECT_FLOAT_EQ(target->reports[0], 1.0f);
    EXPECT_TRUE(manager()->getArmatureDatas().empty());
    EXPECT_EQ(target->getReferenceCount(), 1u);
}

TEST_F(DataReaderHelperLoads, PurgeWithPendingWorkDeliversAndReleasesTargets) {
    manager()->addArmatureFileInfoAsync(write("a.json", armatureJson("a")), target, progressSelector());
    manager()->addArmatureFileInfoAsync(write("b.xml", "<s/>"), target, progressSelector());
    EXPECT_EQ(target->getReferenceCount(), 3u);
    // No frame has run since the two files were queued. Destroying the manager must deliver both
    // reports itself, ending at 1, and return both references.
    ArmatureDataManager::destroyInstance();
    EXPECT_EQ(target->getReferenceCount(), 1u);
    ASSERT_EQ(target->reports.size(), 2u);
    EXPECT_FLOAT_EQ(target->reports.back(), 1.0f);
    EXPECT_TRUE(DataReaderHelper::getConfigFileList().empty());
}

TEST_F(DataReaderHelperLoads, ExplicitSheetFormClearsAutoLoadAndRecordsThePlist) {
    const std::string path = write("hero.json", armatureJson("hero"));
    // Neither sheet file exists, and the load still succeeds on the JSON file alone.
    EXPECT_TRUE(manager()->addArmatureFileInfo(dir + "missing.png", dir + "missing.plist", path));
    EXPECT_FALSE(manager()->isAutoLoadSpriteFile());
    // The plist is recorded under the config file's path.
    ASSERT_EQ(manager()->getRelativeData(path)->plistFiles.size(), 1u);
    // The path has been loaded already, yet the form without a sheet still turns automatic sprite
    // loading back on.
    manager()->addArmatureFileInfo(path);
    EXPECT_TRUE(manager()->isAutoLoadSpriteFile());
}
