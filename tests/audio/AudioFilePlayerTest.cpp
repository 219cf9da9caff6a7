/*
 * Starts a thousand players on one short tone and checks that together they need no more threads
 * than the first one did. One delegate shared by all of them counts the ends while the test pumps
 * the main thread until the count is reached or 30 seconds pass. The thread count is read before
 * the first player, after it, and while the rest are created and started, so those readings must
 * keep their order. Clearing the players at the end must bring the count back to the first
 * reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SimpleAudioTestSupport.h"
#include "engine/audio/linux/AudioFilePlayer.h"
#include "engine/foundation/ContentBudget.h"
#include "support/ThreadCount.h"

namespace mosaic {
namespace audio_file_player_test {

// Counts each player's end, and that it was heard on the main thread.
class Ends : public AudioFilePlayerDelegate {
public:
    void audioPlayerDidFinishPlaying(AudioFilePlayer* player, bool successfully) override {
        ++ends;
        if (!successfully) ++unsuccessful;
        if (std::this_thread::get_id() != main) ++offMain;
    }
    // Taken when the object is built, so an Ends has to be constructed on the main thread for
    // offMain to mean anything.
    std::thread::id main = std::this_thread::get_id();
    size_t ends = 0, unsuccessful = 0, offMain = 0;
};

class AudioFilePlayerTest : public audiotest::SimpleAudioFixture {};

TEST_F(AudioFilePlayerTest, AThousandPlayersShareTheRefillBoundAndEachPlaysToItsEnd) {
    constexpr size_t kPlayers = 1000;
    const std::string path = tone("player-short.wav", 0.05);
    // The output device's own threads come with the first player.
    std::vector<std::unique_ptr<AudioFilePlayer>> players;
    const size_t before = testsupport::threadsOfThisProcess();
    players.push_back(AudioFilePlayer::create(path));
    ASSERT_NE(players.back(), nullptr);
    const size_t withOne = testsupport::threadsOfThisProcess();
    size_t most = withOne;
    Ends ends;
    players.back()->setDelegate(&ends);
    while (players.size() < kPlayers) {
        std::string error;
        players.push_back(AudioFilePlayer::create(path, &error));
        ASSERT_NE(players.back(), nullptr) << "player " << players.size() << ": " << error;
        players.back()->setDelegate(&ends);
        most = std::max(most, testsupport::threadsOfThisProcess());
    }
    for (auto& player : players) ASSERT_TRUE(player->play());
    most = std::max(most, testsupport::threadsOfThisProcess());
    EXPECT_LE(most, withOne) << "threads past the first player's, with " << kPlayers << " players";

    EXPECT_TRUE(audiotest::pumpUntil([&] { return ends.ends >= kPlayers; }, 30.0))
        << ends.ends << " of " << kPlayers << " players ended";
    // The pump stops at kPlayers or more, so an end reported twice by then shows up here.
    EXPECT_EQ(ends.ends, kPlayers);
    EXPECT_EQ(ends.unsuccessful, 0u);
    EXPECT_EQ(ends.offMain, 0u) << "ends are told on the main thread";
    for (auto& player : players) EXPECT_FALSE(player->isPlaying());
    players.clear();
    EXPECT_LE(testsupport::threadsOfThisProcess(), before)
        << "the refilling thread ends with the last player";
}

}  // namespace audio_file_player_test
}  // namespace mosaic
