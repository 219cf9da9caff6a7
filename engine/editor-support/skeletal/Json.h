#pragma once

// The skeleton reader's own small JSON parser: a NUL-terminated UTF-8 text
// becomes a tree of nodes; member lookup ignores letter case. Main thread
// only (the error position is process-wide).

extern "C" {

enum {
    Json_False = 0,
    Json_True = 1,
    Json_NULL = 2,
    Json_Number = 3,
    Json_String = 4,
    Json_Array = 5,
    Json_Object = 6
};

typedef struct Json {
    struct Json* next;
    struct Json* child;
    int type;
    int size;
    const char* valueString;
    int valueInt;
    float valueFloat;
    const char* name;
} Json;

// The parsed document, or null (null text, a syntax error, or nesting deeper
// than Json_maxDepth).
Json* Json_create(const char* value);
// Releases the node, its following siblings and all their children.
void Json_dispose(Json* json);
// Where the last parse failed (the rest of its text from there), or null.
const char* Json_getError(void);
// Whether the last parse failed for want of memory or of the file's budget
// for its tree, not for its text.
int Json_failedForRoom(void);
Json* Json_getItem(Json* object, const char* name);
const char* Json_getString(Json* object, const char* name, const char* defaultValue);
float Json_getFloat(Json* object, const char* name, float defaultValue);
int Json_getInt(Json* object, const char* name, int defaultValue);

}

namespace mosaic {
class LoadBudget;
namespace skeletal {
// Json_create that weighs each node and text of the tree as it is made
// against the file's budget: past it the parse fails (the budget says so in
// its line) and Json_failedForRoom() tells.
Json* parseJsonWeighed(const char* value, LoadBudget& budget);
// Arrays and objects nested deeper than this fail to parse instead of
// exhausting the stack.
constexpr int Json_maxDepth = 512;
}  // namespace skeletal
}  // namespace mosaic
