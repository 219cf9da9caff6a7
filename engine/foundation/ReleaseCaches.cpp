#include "engine/foundation/ReleaseCaches.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace mosaic {

namespace {

// Caches are made on the main thread, but a loader thread may make one first.
std::mutex& releaseCachesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<ReleaseCaches::Member>& releaseCachesList() {
    static auto* list = new std::vector<ReleaseCaches::Member>();
    return *list;
}

}  // namespace

void ReleaseCaches::add(const Member& member) {
    std::lock_guard<std::mutex> lock(releaseCachesMutex());
    auto& list = releaseCachesList();
    for (const Member& known : list)
        if (std::strcmp(known.name, member.name) == 0) return;
    list.push_back(member);
    std::stable_sort(list.begin(), list.end(),
                     [](const Member& a, const Member& b) { return a.order < b.order; });
}

std::vector<ReleaseCaches::Member> ReleaseCaches::members() {
    std::lock_guard<std::mutex> lock(releaseCachesMutex());
    return releaseCachesList();
}

void ReleaseCaches::clearAll() {
    // A clear may make another cache (and add it): walk a copy.
    for (const Member& member : members()) member.clear();
}

}  // namespace mosaic
