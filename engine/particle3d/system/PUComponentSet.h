#pragma once

#include <cstdint>

namespace mosaic {

// One number for the components every technique holds, in every system:
// it changes whenever a technique gains, loses or renames an emitter,
// affector or observer, is renamed, joins or leaves a system, or goes. An
// event handler finds the component it names once and keeps it while the
// number stays the same, instead of searching by name at every event; a
// kept pointer is never used past a change, so it cannot outlive what it
// points at. Main thread only, like the systems.
class PUComponentSet {
public:
    static uint64_t generation() { return _generation; }
    static void changed() { ++_generation; }

private:
    static uint64_t _generation;
};

}  // namespace mosaic
