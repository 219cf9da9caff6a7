#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
using std::chrono::milliseconds;

// A script of adds and removes against its expected admissions.
struct Step {
    // 'a' add (id, host), 'r' remove (id), 's' admit, 'm' move (id, host),
    // 'n' the host answered, 'w' the clock moves on by `id` milliseconds
    char op;
    Id id;
    const char* host;         // for 'a', 'm' and 'n'
    std::vector<Id> started;  // for 's': what admit gives, in order
};

struct SlotsCase {
    const char* name;
    size_t most;
    size_t perHost;
    std::vector<Step> steps;
    size_t hosts = 1024;
    size_t answering = 8;
    milliseconds window = milliseconds(1000);
};

class TransferSlotsTest : public ::testing::TestWithParam<SlotsCase> {};

TEST_P(TransferSlotsTest, AdmitsWithinBothBoundsInOrder) {
    const SlotsCase& c = GetParam();
    TransferSlots slots(c.most, c.perHost, c.hosts, c.answering, c.window);
    TransferSlots::Time now{};
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        if (step.op == 'a') slots.add(step.id, step.host);
        if (step.op == 'n') slots.answered(step.host, now);
        if (step.op == 'w') now += milliseconds(step.id);
        if (step.op == 'm') {
            EXPECT_TRUE(slots.move(step.id, step.host)) << "step " << i;
        }
        if (step.op == 'r') {
            EXPECT_TRUE(slots.remove(step.id)) << "step " << i;
        }
        if (step.op == 's') {
            EXPECT_EQ(slots.admit(now), step.started) << "step " << i;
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
                                        {'s', 0, "", {}}}},
                             // Beside hosts that hold the whole total, one that answered keeps
                             // all its places (its first as a host with nothing running, five
                             // past the total), while one that never answered starts only its
                             // first; the seventh of the answering host waits for its own.
                             SlotsCase{"an_answering_host_keeps_its_places_beside_a_full_total",
                                       4,
                                       6,
                                       {{'a', 1, "held", {}},
                                        {'a', 2, "held", {}},
                                        {'a', 3, "held", {}},
                                        {'a', 4, "held", {}},
                                        {'s', 0, "", {1, 2, 3, 4}},
                                        {'n', 0, "own", {}},
                                        {'a', 5, "never", {}},
                                        {'a', 6, "own", {}},
                                        {'a', 7, "own", {}},
                                        {'a', 8, "never", {}},
                                        {'a', 9, "own", {}},
                                        {'a', 10, "own", {}},
                                        {'a', 11, "own", {}},
                                        {'a', 12, "own", {}},
                                        {'a', 13, "own", {}},
                                        {'s', 0, "", {5, 6, 7, 9, 10, 11, 12}},
                                        {'s', 0, "", {}},
                                        {'r', 9, "", {}},
                                        {'s', 0, "", {13}},
                                        {'r', 5, "", {}},
                                        {'s', 0, "", {8}}}},
                             // The window's line: an answer keeps the places until one
                             // millisecond before the window has passed, none at it, and a new
                             // answer gives them back.
                             SlotsCase{"an_answer_keeps_the_places_for_its_window",
                                       1,
                                       3,
                                       {{'a', 1, "held", {}},
                                        {'s', 0, "", {1}},
                                        {'n', 0, "own", {}},
                                        {'w', 999, "", {}},
                                        {'a', 2, "own", {}},
                                        {'a', 3, "own", {}},
                                        {'s', 0, "", {2, 3}},
                                        {'r', 3, "", {}},
                                        {'w', 1, "", {}},
                                        {'a', 4, "own", {}},
                                        {'s', 0, "", {}},
                                        {'n', 0, "own", {}},
                                        {'w', 999, "", {}},
                                        {'s', 0, "", {4}}},
                                       1024,
                                       8,
                                       milliseconds(1000)},
                             // The hosts that answered last are remembered, and past the total
                             // their transfers hold at most the places of that many hosts: an
                             // older answer is forgotten, a kept place is given back as its
                             // transfer ends.
                             SlotsCase{"kept_places_are_bounded_and_go_to_the_last_to_answer",
                                       1,
                                       2,
                                       {{'a', 1, "held", {}},
                                        {'s', 0, "", {1}},
                                        {'n', 0, "x", {}},
                                        {'a', 2, "x", {}},
                                        {'a', 3, "x", {}},
                                        {'a', 4, "x", {}},
                                        {'s', 0, "", {2, 3}},
                                        {'n', 0, "y", {}},
                                        {'a', 5, "y", {}},
                                        {'a', 6, "y", {}},
                                        {'s', 0, "", {5, 6}},
                                        {'n', 0, "z", {}},
                                        {'a', 7, "z", {}},
                                        {'a', 8, "z", {}},
                                        {'r', 2, "", {}},
                                        {'s', 0, "", {7}},
                                        {'r', 6, "", {}},
                                        {'s', 0, "", {8}}},
                                       1024,
                                       1}),
                         [](const ::testing::TestParamInfo<SlotsCase>& info) {
                             return std::string(info.param.name);
                         });

// Seeded adds, removes, moves, answers, the clock and admissions against a
// plain model: the oldest waiting transfer whose host has room starts
// first, within the total, or past it when its host has nothing running
// (within the hosts' bound) or answered within the window (one of the
// last to answer, within the kept places).
TEST(TransferSlotsModelTest, MatchesTheModelOnSeededSchedules) {
    const milliseconds window(100);
    for (unsigned seed = 1; seed <= 80; ++seed) {
        std::mt19937 random(seed);
        const size_t most = 1 + random() % 8;
        const size_t perHost = 1 + random() % 4;
        const size_t hosts = 1 + random() % 6;
        const size_t answering = random() % 4;
        // A redirect may bring a host more than one first: half the seeds
        // move none, and there the bound of all is held too.
        const bool moves = seed % 2 == 0;
        TransferSlots slots(most, perHost, hosts, answering, window);
        TransferSlots::Time now{};
        std::map<Id, std::string> waiting;  // by id: arrival order
        std::map<Id, std::string> running;
        std::set<Id> kept;
        std::vector<std::pair<std::string, TransferSlots::Time>> answers;  // the latest last
        Id next = 1;
        for (int step = 0; step < 500; ++step) {
            const unsigned pick = random() % 12;
            if (pick < 5) {
                const std::string host(1, static_cast<char>('a' + random() % 6));
                slots.add(next, host);
                waiting[next++] = host;
            } else if (pick == 5 && moves && !running.empty()) {
                auto moved = running.begin();
                std::advance(moved, random() % running.size());
                moved->second = std::string(1, static_cast<char>('a' + random() % 6));
                ASSERT_TRUE(slots.move(moved->first, moved->second)) << "seed " << seed;
            } else if (pick < 8 && next > 1) {
                const Id id = 1 + random() % (next - 1);
                const bool known = waiting.erase(id) + running.erase(id) > 0;
                kept.erase(id);
                ASSERT_EQ(slots.remove(id), known) << "seed " << seed << " step " << step;
            } else if (pick == 8) {
                const std::string host(1, static_cast<char>('a' + random() % 6));
                slots.answered(host, now);
                answers.erase(std::remove_if(answers.begin(), answers.end(),
                                             [&](const auto& a) { return a.first == host; }),
                              answers.end());
                if (answering > 0) {
                    if (answers.size() == answering) answers.erase(answers.begin());
                    answers.emplace_back(host, now);
                }
            } else if (pick == 9) {
                now += milliseconds(random() % 60);
            } else {
                std::vector<Id> expected;
                std::map<std::string, size_t> perHostRunning;
                for (const auto& [id, host] : running) ++perHostRunning[host];
                size_t hostsRunning = perHostRunning.size();
                const auto answered = [&](const std::string& host) {
                    for (const auto& a : answers)
                        if (a.first == host && now - a.second < window) return true;
                    return false;
                };
                for (auto it = waiting.begin(); it != waiting.end();) {
                    const size_t held = perHostRunning[it->second];
                    const bool first = held == 0 && hostsRunning < hosts;
                    const bool keeps = answered(it->second) && kept.size() < perHost * answering;
                    if (held < perHost && (running.size() < most || first || keeps)) {
                        if (running.size() >= most && !first) kept.insert(it->first);
                        hostsRunning += held == 0;
                        ++perHostRunning[it->second];
                        expected.push_back(it->first);
                        running.insert(*it);
                        it = waiting.erase(it);
                    } else {
                        ++it;
                    }
                }
                ASSERT_EQ(slots.admit(now), expected) << "seed " << seed << " step " << step;
            }
            ASSERT_EQ(slots.running(), running.size()) << "seed " << seed;
            ASSERT_EQ(slots.waiting(), waiting.size()) << "seed " << seed;
            std::set<std::string> busy;
            for (const auto& entry : running) busy.insert(entry.second);
            ASSERT_EQ(slots.hostsRunning(), busy.size()) << "seed " << seed;
            // Past the total, only firsts and kept places.
            if (!moves) {
                ASSERT_LE(running.size(), most + hosts + perHost * answering) << "seed " << seed;
            }
        }
    }
}

}  // namespace transfer_slots_test
