#pragma once

#include <cstddef>
#include <vector>

namespace mosaic {

// Everything the engine keeps of a release's files under their names
// (sprite frames, textures, font configurations and atlases, armature data,
// particle scripts, models, found paths): each cache adds itself when it is
// first made. A restart of the game empties them all, so the restarted game
// reads every file anew through the search paths as a first start does; a
// cache that is not listed here is a restart that shows the old release.
class ReleaseCaches {
public:
    struct Member {
        const char* name;
        // Forgets every entry; what a live object still holds stays with it.
        void (*clear)();
        // The entries held now.
        size_t (*held)();
        // Emptied in rising order: what holds textures goes before them.
        int order;
    };

    // Adds a member once (a second add of the same name is ignored).
    static void add(const Member& member);
    static void clearAll();
    static std::vector<Member> members();
};

}  // namespace mosaic
