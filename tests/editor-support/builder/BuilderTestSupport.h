#pragma once

// Shared by the builder tests: a headless director (sprites need GL), a
// scratch folder for documents that embed others, readers over the default
// loaders, and fixed-step time for the action manager.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CcbiWriter.h"
#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/builder/NodeLoaderLibrary.h"
#include "engine/actions/ActionManager.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/SceneRenderHarness.h"
#include "support/SolidSpriteFrame.h"

namespace mosaic {
namespace ccbi_test {

inline std::shared_ptr<Data> dataOf(const std::string& bytes) {
    auto data = std::make_shared<Data>();
    data->copy(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<ssize_t>(bytes.size()));
    return data;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Committed documents must be the writer's: with the variable
// MOSAIC_WRITE_BUILDER_SEEDS set they are written instead of compared.
inline void expectCommittedDocuments(const std::string& folder,
                                     const std::vector<std::pair<std::string, Document>>& documents) {
    const bool write = std::getenv("MOSAIC_WRITE_BUILDER_SEEDS") != nullptr;
    for (const auto& document : documents) {
        SCOPED_TRACE(document.first);
        const std::string bytes = document.second.bytes();
        if (write) writeFile(folder + document.first, bytes);
        EXPECT_EQ(readWhole(folder + document.first), bytes);
    }
}

inline std::string scratchFolder(const std::string& name) {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/builder_" + name + "/";
    const std::string command = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cannot make " << dir;
    return dir;
}

inline SpriteFrame* addSolidFrame(const std::string& name, int width, int height) {
    return testing::addSolidSpriteFrame(name, width, height);
}

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testing::SceneRenderHarness>(480, 320);
        builder::CCBReader::setResolutionScale(1.0f);
    }
    void TearDown() override {
        for (Node* node : entered) {
            node->onExit();
            node->release();
        }
        entered.clear();
        // Sequences still playing hold their nodes (and those their action
        // manager): let them go before the director ends.
        if (Director* director = Director::peekInstance()) director->getActionManager()->removeAllActions();
        builder::CCBReader::setResolutionScale(1.0f);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        harness.reset();
    }

    // A reader over the shared default loaders, kept to the end of the case.
    builder::CCBReader* newReader() {
        auto* reader = new builder::CCBReader(builder::NodeLoaderLibrary::getInstance());
        reader->autorelease();
        return reader;
    }

    Node* read(builder::CCBReader* reader, const std::string& bytes, Ref* owner = nullptr,
               Size parent = Size(480, 320)) {
        return reader->readNodeGraphFromData(dataOf(bytes), owner, parent);
    }

    // Reads with the log captured into `logged`.
    Node* readLogged(builder::CCBReader* reader, const std::string& bytes, std::string& logged, Ref* owner = nullptr) {
        ::testing::internal::CaptureStdout();
        Node* node = read(reader, bytes, owner);
        logged = ::testing::internal::GetCapturedStdout();
        return node;
    }

    // Puts the node (and its tree) on stage, as a running scene would: only
    // the actions of running nodes advance.
    Node* enter(Node* node) {
        if (!node) return node;
        node->retain();
        node->onEnter();
        entered.push_back(node);
        return node;
    }

    // Fixed frames of the director's scheduler, which runs the actions.
    void advance(float seconds, float step = 0.01f) {
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        const int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i) scheduler->update(step);
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
    std::vector<Node*> entered;
};

}  // namespace ccbi_test
}  // namespace mosaic
