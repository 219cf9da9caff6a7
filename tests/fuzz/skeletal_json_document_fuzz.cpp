// seeds: fixtures/skeletal
// Feeds any bytes to the skeletal runtime's own JSON parser: it must parse
// or refuse (deep nesting, truncation, NUL anywhere), never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/editor-support/skeletal/Json.h"

namespace {

// Walks the tree the way readers do: every lookup and getter on every node.
void visitJson(Json* node) {
    for (; node; node = node->next) {
        (void)Json_getItem(node, node->name ? node->name : "x");
        (void)Json_getString(node, "name", nullptr);
        (void)Json_getFloat(node, "x", 0);
        (void)Json_getInt(node, "y", 0);
        visitJson(node->child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json* root = Json_create(text.c_str());
    if (!root) (void)Json_getError();
    visitJson(root);
    Json_dispose(root);
    return 0;
}
