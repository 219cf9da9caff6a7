#pragma once
// A recording layer over the GL calls of the renderer test binary: every GL
// entry point listed in tests/renderer/GLCallRecorderLayer.cpp is defined
// there, forwarded to the real driver and, while a GLCallRecorder is alive,
// recorded with its arguments. The OES vertex array entry points are wrapped
// through the engine's extension table. For tests whose question is "which
// GL calls", not "what does a person see".

#include "engine/platform/GLCalls.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mosaic {
namespace testing {

struct GLCall {
    std::string name;           // "glBindTexture"
    std::vector<long long> args;  // integer, enum and pointer arguments in order
    std::vector<float> floats;    // float arguments in order
};

class GLCallRecorder {
public:
    // Starts recording (one recorder at a time); the list starts empty.
    GLCallRecorder();
    ~GLCallRecorder();
    GLCallRecorder(const GLCallRecorder&) = delete;
    GLCallRecorder& operator=(const GLCallRecorder&) = delete;

    const std::vector<GLCall>& calls() const { return _calls; }
    void clear() { _calls.clear(); }
    // How many recorded calls have this name.
    std::size_t count(const std::string& name) const;
    // The recorded calls of this name, in order.
    std::vector<GLCall> named(const std::string& name) const;
    // "glEnable(0xb71) glDepthMask(1) ..." for failure messages.
    std::string dump() const;
    // Pauses or resumes recording without losing the list.
    void setPaused(bool paused) { _paused = paused; }

    // Used by the layer.
    static GLCallRecorder* active();
    void record(GLCall call) {
        if (!_paused) _calls.push_back(std::move(call));
    }

private:
    std::vector<GLCall> _calls;
    bool _paused = false;
};

}  // namespace testing
}  // namespace mosaic
