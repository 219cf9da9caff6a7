#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/network/TransferSlots.h"

namespace transfer_slots_test {

using mosaic::network::TransferSlots;
using Id = TransferSlots::Id;

// A script of adds and removes against its expected admissions.
struct Step {
    char op;  // 'a' add (id, host), 'r' remove (id), 's' admit, 'm' move (id, host)
    Id id;
    const char* host;         // for 'a' and 'm'
    std::vector<Id> started;  // for 's': what admit gives, in order
};

struct SlotsCase {
    const char* name;
    size_t most;
    size_t perHost;
    std::vector<Step> steps;
    size_t hosts = 1024;
};

class TransferSlotsTest : public ::testing::TestWithParam<SlotsCase> {};

TEST_P(TransferSlotsTest, AdmitsWithinBothBoundsInOrder) {
    const SlotsCase& c = GetParam();
    TransferSlots slots(c.most, c.perHost, c.hosts);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        if (step.op == 'a') slots.add(step.id, step.host);
        if (step.op == 'm') {
            EXPECT_TRUE(slots.move(step.id, step.host)) << "step " << i;
        }
        if (step.op == 'r') {
            EXPECT_TRUE(slots.remove(step.id)) << "step " << i;
        }
        if (step.op == 's') {
            EXPECT_EQ(slots.admit(), step.started) << "step " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferSlotsTest,
                         mosaic_params::Values(
                             // Six to a host, the seventh waits for one of them to end.
                             SlotsCase{"per_host_bound",
                                       64,
                                       6,
                                       {{'a', 1, "a", {}},
                                        {'a', 2, "a", {}},
                                        {'a', 3, "a", {}},
                                        {'a', 4, "a", {}},
                                        {'a', 5, "a", {}},
                                        {'a', 6, "a", {}},
                                        {'a', 7, "a", {}},
                                        {'s', 0, "", {1, 2, 3, 4, 5, 6}},
                                        {'s', 0, "", {}},
                                        {'r', 3, "", {}},
                                        {'s', 0, "", {7}}}},
                             // A host whose places are taken does not hold another's request.
                             SlotsCase{"full_host_is_passed_over",
                                       64,
                                       2,
                                       {{'a', 1, "slow", {}},
                                        {'a', 2, "slow", {}},
                                        {'s', 0, "", {1, 2}},
                                        {'a', 3, "slow", {}},
                                        {'a', 4, "fast", {}},
                                        {'a', 5, "slow", {}},
                                        {'a', 6, "fast", {}},
                                        {'s', 0, "", {4, 6}},
                                        {'r', 1, "", {}},
                                        {'s', 0, "", {3}}}},
                             // The total bound over hosts' later places; a freed place goes to
                             // the oldest waiting.
                             SlotsCase{"total_bound_gives_the_oldest",
                                       3,
                                       6,
                                       {{'a', 1, "a", {}},
                                        {'a', 2, "a", {}},
                                        {'a', 3, "b", {}},
                                        {'a', 4, "b", {}},
                                        {'a', 5, "a", {}},
                                        {'a', 6, "b", {}},
                                        {'s', 0, "", {1, 2, 3}},
                                        {'r', 2, "", {}},
                                        {'s', 0, "", {4}},
                                        {'r', 4, "", {}},
                                        {'s', 0, "", {5}}}},
                             // Hosts whose transfers fill the total do not starve one that has
                             // nothing running: it starts its first past the total, its second
                             // waits for room in all.
                             SlotsCase{"a_host_with_nothing_running_starts_past_the_total",
                                       4,
                                       2,
                                       {{'a', 1, "a", {}},
                                        {'a', 2, "a", {}},
                                        {'a', 3, "b", {}},
                                        {'a', 4, "b", {}},
                                        {'a', 5, "c", {}},
                                        {'s', 0, "", {1, 2, 3, 4, 5}},
                                        {'a', 6, "c", {}},
                                        {'a', 7, "d", {}},
                                        {'a', 8, "a", {}},
                                        {'s', 0, "", {7}},
                                        {'r', 1, "", {}},
                                        {'r', 3, "", {}},
                                        {'s', 0, "", {}},
                                        {'r', 4, "", {}},
                                        {'s', 0, "", {6}},
                                        {'r', 2, "", {}},
                                        {'s', 0, "", {8}}}},
                             // Past the hosts' bound a host with nothing running waits too.
                             SlotsCase{"the_hosts_bound",
                                       1,
                                       6,
                                       {{'a', 1, "a", {}},
                                        {'a', 2, "b", {}},
                                        {'a', 3, "c", {}},
                                        {'a', 4, "d", {}},
                                        {'s', 0, "", {1, 2, 3}},
                                        {'r', 2, "", {}},
                                        {'s', 0, "", {4}}},
                                       3},
                             // A transfer redirected to another host is counted under it: the
                             // host it left has its place back, the one it reached one less.
                             SlotsCase{"a_moved_transfer_counts_under_its_new_host",
                                       64,
                                       2,
                                       {{'a', 1, "a", {}},
                                        {'a', 2, "a", {}},
                                        {'a', 3, "a", {}},
                                        {'a', 4, "b", {}},
                                        {'a', 5, "b", {}},
                                        {'a', 6, "b", {}},
                                        {'s', 0, "", {1, 2, 4, 5}},
                                        {'m', 1, "b", {}},
                                        {'s', 0, "", {3}},
                                        {'r', 4, "", {}},
                                        {'s', 0, "", {}},
                                        {'r', 1, "", {}},
                                        {'s', 0, "", {6}}}},
                             // One removed while it waits never starts, and takes no place.
                             SlotsCase{"removed_while_waiting_never_starts",
                                       2,
                                       2,
                                       {{'a', 1, "a", {}},
                                        {'a', 2, "a", {}},
                                        {'a', 3, "a", {}},
                                        {'a', 4, "a", {}},
                                        {'s', 0, "", {1, 2}},
                                        {'r', 3, "", {}},
                                        {'r', 1, "", {}},
                                        {'s', 0, "", {4}},
                                        {'r', 2, "", {}},
                                        {'s', 0, "", {}}}}),
                         [](const ::testing::TestParamInfo<SlotsCase>& info) {
                             return std::string(info.param.name);
                         });

// Seeded adds, removes, moves and admissions against a plain model: the
// oldest waiting transfer whose host has room starts first, within the
// total unless its host has nothing running, within the hosts' bound.
TEST(TransferSlotsModelTest, MatchesTheModelOnSeededSchedules) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        const size_t most = 1 + random() % 8;
        const size_t perHost = 1 + random() % 4;
        const size_t hosts = 1 + random() % 6;
        TransferSlots slots(most, perHost, hosts);
        std::map<Id, std::string> waiting;  // by id: arrival order
        std::map<Id, std::string> running;
        Id next = 1;
        for (int step = 0; step < 400; ++step) {
            const unsigned pick = random() % 10;
            if (pick < 5) {
                const std::string host(1, static_cast<char>('a' + random() % 6));
                slots.add(next, host);
                waiting[next++] = host;
            } else if (pick == 5 && !running.empty()) {
                auto moved = running.begin();
                std::advance(moved, random() % running.size());
                moved->second = std::string(1, static_cast<char>('a' + random() % 6));
                ASSERT_TRUE(slots.move(moved->first, moved->second)) << "seed " << seed;
            } else if (pick < 8 && next > 1) {
                const Id id = 1 + random() % (next - 1);
                const bool known = waiting.erase(id) + running.erase(id) > 0;
                ASSERT_EQ(slots.remove(id), known) << "seed " << seed << " step " << step;
            } else {
                std::vector<Id> expected;
                std::map<std::string, size_t> perHostRunning;
                for (const auto& [id, host] : running) ++perHostRunning[host];
                size_t hostsRunning = perHostRunning.size();
                for (auto it = waiting.begin(); it != waiting.end();) {
                    const size_t held = perHostRunning[it->second];
                    if (held < perHost &&
                        (running.size() < most || (held == 0 && hostsRunning < hosts))) {
                        hostsRunning += held == 0;
                        ++perHostRunning[it->second];
                        expected.push_back(it->first);
                        running.insert(*it);
                        it = waiting.erase(it);
                    } else {
                        ++it;
                    }
                }
                ASSERT_EQ(slots.admit(), expected) << "seed " << seed << " step " << step;
            }
            ASSERT_EQ(slots.running(), running.size()) << "seed " << seed;
            ASSERT_EQ(slots.waiting(), waiting.size()) << "seed " << seed;
            std::set<std::string> busy;
            for (const auto& entry : running) busy.insert(entry.second);
            ASSERT_EQ(slots.hostsRunning(), busy.size()) << "seed " << seed;
        }
    }
}

}  // namespace transfer_slots_test
