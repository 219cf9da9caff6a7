#include "engine/editor-support/skeletal/Json.h"

#include <strings.h>

#include <cmath>
#include <climits>
#include <cstdlib>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/NumberCast.h"

using namespace mosaic::skeletal;

namespace {

const char* jsonErrorPosition = nullptr;
// Why the last parse failed when it was not its text: no memory for a
// node or a text, or the file's budget had no room for them.
bool jsonOutOfRoom = false;

// What the tree being made is weighed against, if anything. Its nodes and
// texts are weighed a block at a time: a take per node would cost more than
// the node.
struct TreeWeight {
    mosaic::LoadBudget* budget = nullptr;
    size_t items = 0;
    size_t bytes = 0;
};
TreeWeight treeWeight;

constexpr size_t kItemsWeighedTogether = 1024;
constexpr size_t kBytesWeighedTogether = size_t(64) << 10;

// Takes what was made since the last take; false (the budget said so in its
// line) when it does not fit.
bool weighTree() {
    TreeWeight& weight = treeWeight;
    if (!weight.budget || weight.bytes == 0) return true;
    // The block's bytes spread over its items; what the division leaves
    // goes with the next block.
    const size_t items = weight.items ? weight.items : 1;
    const size_t each = weight.bytes / items;
    const bool fits = weight.budget->take("more values of the JSON tree", items, each);
    weight.bytes -= each * items;
    weight.items = 0;
    if (!fits) jsonOutOfRoom = true;
    return fits;
}

// Adds `bytes` of `items` about to be made to the weight; false when the
// block they close does not fit.
bool weigh(size_t items, size_t bytes) {
    TreeWeight& weight = treeWeight;
    if (!weight.budget) return true;
    weight.items += items;
    weight.bytes += bytes;
    if (weight.items < kItemsWeighedTogether && weight.bytes < kBytesWeighedTogether) return true;
    return weighTree();
}

const char* parseJsonValue(Json* item, const char* text, int depth);

const char* skipJsonSpace(const char* text) {
    // Every byte from 1 to 32 is whitespace; NUL ends the text.
    while (text && *text && static_cast<unsigned char>(*text) <= 32) ++text;
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hexadecimal digits after "\u" (at text); -1 when they are not all
// there (a NUL among them ends the text, so the read stops there).
long readHex4(const char* text) {
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

char* writeUtf8(char* out, unsigned long codePoint) {
    if (codePoint < 0x80) {
        *out++ = char(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = char(0xC0 | (codePoint >> 6));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = char(0xE0 | (codePoint >> 12));
        *out++ = char(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = char(0xF0 | (codePoint >> 18));
        *out++ = char(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = char(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Decodes the string whose opening quote is at text into a new owned text;
// answers the position after the closing quote (or at the NUL that ended it).
const char* parseJsonString(const char** result, const char* text) {
    if (*text != '"') {
        jsonErrorPosition = text;
        return nullptr;
    }
    const char* start = text + 1;
    // Every escape decodes to no more bytes than it is written with, so the
    // source length bounds the output. The count stops at NUL, also right
    // after a backslash.
    size_t length = 0;
    for (const char* p = start; *p && *p != '"'; ++p, ++length)
        if (*p == '\\') {
            if (!p[1]) break;
            ++p;
            ++length;
        }
    char* out = weigh(0, length + mosaic::ContentCosts::kJsonTextBytes)
                    ? static_cast<char*>(allocBytes(length + 1))
                    : nullptr;
    if (!out) {
        jsonOutOfRoom = true;
        jsonErrorPosition = text;
        return nullptr;
    }
    char* write = out;
    const char* p = start;
    while (*p && *p != '"') {
        if (*p != '\\') {
            *write++ = *p++;
            continue;
        }
        ++p;  // the backslash
        switch (*p) {
        case '\0': break;
        case 'b': *write++ = '\b'; ++p; break;
        case 'f': *write++ = '\f'; ++p; break;
        case 'n': *write++ = '\n'; ++p; break;
        case 'r': *write++ = '\r'; ++p; break;
        case 't': *write++ = '\t'; ++p; break;
        case 'u': {
            ++p;
            long code = readHex4(p);
            if (code < 0) break;  // not an escape after all: nothing written
            p += 4;
            unsigned long codePoint = static_cast<unsigned long>(code);
            if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) break;  // a lone low surrogate
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                if (p[0] != '\\' || p[1] != 'u') break;
                const long low = readHex4(p + 2);
                if (low < 0xDC00 || low > 0xDFFF) break;
                p += 6;
                codePoint = 0x10000 + (((codePoint & 0x3FF) << 10) | (static_cast<unsigned long>(low) & 0x3FF));
            }
            if (codePoint == 0) break;
            write = writeUtf8(write, codePoint);
            break;
        }
        default: *write++ = *p++; break;
        }
    }
    *write = '\0';
    if (*p == '"') ++p;
    *result = out;
    return p;
}

const char* parseJsonNumber(Json* item, const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) {
        jsonErrorPosition = text;
        return nullptr;
    }
    item->type = Json_Number;
    item->valueFloat = float(value);
    item->valueInt = mosaic::saturatingCast<int>(value);
    return end;
}

// A node, weighed before it is made; null when out of memory or budget.
Json* newJsonItem() {
    Json* item = weigh(1, mosaic::ContentCosts::kJsonItemBytes) ? allocZeroed<Json>() : nullptr;
    if (!item) jsonOutOfRoom = true;
    return item;
}

// An array or an object (its members named by a string and a colon) from
// the opening bracket at text.
const char* parseJsonContainer(Json* item, const char* text, int depth, bool object) {
    const char close = object ? '}' : ']';
    item->type = object ? Json_Object : Json_Array;
    text = skipJsonSpace(text + 1);
    if (*text == close) return text + 1;
    Json* last = nullptr;
    while (true) {
        Json* child = newJsonItem();
        if (!child) {
            jsonErrorPosition = text;
            return nullptr;
        }
        if (last)
            last->next = child;
        else
            item->child = child;
        last = child;
        ++item->size;
        text = skipJsonSpace(text);
        if (object) {
            const char* name = nullptr;
            text = parseJsonString(&name, text);
            child->name = name;
            if (!text) return nullptr;
            text = skipJsonSpace(text);
            if (*text != ':') {
                jsonErrorPosition = text;
                return nullptr;
            }
            text = skipJsonSpace(text + 1);
        }
        text = skipJsonSpace(parseJsonValue(child, text, depth));
        if (!text) return nullptr;
        if (*text == close) return text + 1;
        if (*text != ',') {
            jsonErrorPosition = text;
            return nullptr;
        }
        ++text;
    }
}

bool startsWith(const char* text, const char* word) {
    for (; *word; ++text, ++word)
        if (*text != *word) return false;
    return true;
}

const char* parseJsonValue(Json* item, const char* text, int depth) {
    if (!text) return nullptr;
    switch (*text) {
    case 'n':
        if (startsWith(text, "null")) {
            item->type = Json_NULL;
            return text + 4;
        }
        break;
    case 'f':
        if (startsWith(text, "false")) {
            item->type = Json_False;
            return text + 5;
        }
        break;
    case 't':
        if (startsWith(text, "true")) {
            item->type = Json_True;
            item->valueInt = 1;
            return text + 4;
        }
        break;
    case '"': {
        const char* value = nullptr;
        const char* end = parseJsonString(&value, text);
        item->type = Json_String;
        item->valueString = value;
        return end;
    }
    case '[':
    case '{':
        if (depth >= Json_maxDepth) break;
        return parseJsonContainer(item, text, depth + 1, *text == '{');
    default:
        if (*text == '-' || (*text >= '0' && *text <= '9')) return parseJsonNumber(item, text);
        break;
    }
    jsonErrorPosition = text;
    return nullptr;
}

}  // namespace

namespace {

Json* parseJsonTree(const char* value) {
    jsonErrorPosition = nullptr;
    jsonOutOfRoom = false;
    if (!value) return nullptr;
    Json* root = newJsonItem();
    if (!root) {
        jsonErrorPosition = value;
        return nullptr;
    }
    if (!parseJsonValue(root, skipJsonSpace(value), 0) || !weighTree()) {
        Json_dispose(root);
        return nullptr;
    }
    return root;
}

}  // namespace

Json* Json_create(const char* value) {
    treeWeight = TreeWeight{};
    return parseJsonTree(value);
}

int Json_failedForRoom(void) {
    return jsonOutOfRoom ? 1 : 0;
}

namespace mosaic {
namespace skeletal {

Json* parseJsonWeighed(const char* value, LoadBudget& budget) {
    treeWeight = TreeWeight{};
    treeWeight.budget = &budget;
    Json* root = parseJsonTree(value);
    treeWeight = TreeWeight{};
    return root;
}

}  // namespace skeletal
}  // namespace mosaic

void Json_dispose(Json* json) {
    while (json) {
        Json* next = json->next;
        // Children are released without recursing on siblings; depth is
        // bounded by the parser's limit.
        Json_dispose(json->child);
        freeText(json->valueString);
        freeText(json->name);
        std::free(json);
        json = next;
    }
}

const char* Json_getError(void) { return jsonErrorPosition; }

Json* Json_getItem(Json* object, const char* name) {
    if (!object) return nullptr;
    for (Json* child = object->child; child; child = child->next) {
        if (!name) {
            if (!child->name) return child;
        } else if (child->name && strcasecmp(child->name, name) == 0) {
            return child;
        }
    }
    return nullptr;
}

const char* Json_getString(Json* object, const char* name, const char* defaultValue) {
    Json* item = Json_getItem(object, name);
    return item ? item->valueString : defaultValue;
}

float Json_getFloat(Json* object, const char* name, float defaultValue) {
    Json* item = Json_getItem(object, name);
    return item ? item->valueFloat : defaultValue;
}

int Json_getInt(Json* object, const char* name, int defaultValue) {
    Json* item = Json_getItem(object, name);
    return item ? item->valueInt : defaultValue;
}
