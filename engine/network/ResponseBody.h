#pragma once

#include <cstddef>

namespace mosaic {
namespace network {

// An answer's body as it arrives. One block, reserved whole from a stated
// length or grown by steps of at most ContentLimits::kResponseBodyStepBytes
// through realloc (which moves a large block's pages rather than copying
// them): a growing body is never held twice, as a doubling vector's is.
// A failed allocation leaves the body as it was and says so (false).
class ResponseBody {
public:
    ResponseBody() = default;
    ~ResponseBody();
    ResponseBody(ResponseBody&& other) noexcept;
    ResponseBody& operator=(ResponseBody&& other) noexcept;
    ResponseBody(const ResponseBody&) = delete;
    ResponseBody& operator=(const ResponseBody&) = delete;

    const char* data() const { return _bytes; }
    size_t size() const { return _size; }
    size_t capacity() const { return _capacity; }
    bool empty() const { return _size == 0; }
    const char* begin() const { return _bytes; }
    const char* end() const { return _bytes + _size; }

    // Gives the memory back.
    void clear();
    // Room for `bytes` in all; false when memory ran out.
    bool reserve(size_t bytes);
    // Appends `count` bytes, growing the block by a bounded step, never past
    // `most` in all (a caller's limit) beyond what the bytes need; false
    // (nothing appended) when memory ran out.
    bool append(const char* bytes, size_t count, size_t most = ~size_t(0));

    // Blocks past `bytes` fail as if memory had run out (0 restores), so a
    // test reaches what a full process does.
    static void failPastForTesting(size_t bytes);

private:
    bool grow(size_t capacity);

    char* _bytes = nullptr;
    size_t _size = 0;
    size_t _capacity = 0;
};

// What a JSON text would parse into, counted in one pass over its bytes
// before it is parsed: the deepest nesting of arrays and objects, how many
// there are, the values they hold, the strings among them with their
// characters as the script engine stores them (one byte a Latin-1 letter,
// two a UTF-16 unit for a string with any letter past it), and the property
// names the parse makes anew (a name met again among the last ones seen
// shares what the first made), and the property shapes the script engine
// builds for its objects: one for each step of a key sequence no earlier
// object took (records of one order share theirs; objects whose keys come
// in their own orders make one a key). Brackets inside strings do not
// count; a text that is not JSON is weighed all the same (its parse fails).
// The weighing stops once what it has read weighs past `line` or opens a
// container deeper than `deepest`: the text is refused either way, and the
// rest of it need not be read.
struct JsonWeight {
    size_t depth = 0;
    size_t containers = 0;
    size_t objects = 0;  // of the containers
    size_t values = 0;
    size_t strings = 0;
    size_t keys = 0;
    size_t shapes = 0;
    size_t characterBytes = 0;  // of the strings and the new keys
    size_t weighedBytes = 0;    // of the text: all of it unless the weighing stopped
    // What the script values of the parse would take (ContentCosts).
    size_t bytes() const;
};
JsonWeight weighJson(const char* text, size_t size, size_t line = ~size_t(0),
                      size_t deepest = ~size_t(0));

}  // namespace network
}  // namespace mosaic
