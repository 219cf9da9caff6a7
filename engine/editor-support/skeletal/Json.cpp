#include "engine/editor-support/skeletal/Json.h"

#include <strings.h>

#include <cmath>
#include <climits>
#include <cstdlib>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/foundation/NumberCast.h"

using namespace mosaic::skeletal;

namespace {

const char* jsonErrorPosition = nullptr;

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
    char* out = static_cast<char*>(std::malloc(length + 1));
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

Json* newJsonItem() { return allocZeroed<Json>(); }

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

Json* Json_create(const char* value) {
    jsonErrorPosition = nullptr;
    if (!value) return nullptr;
    Json* root = newJsonItem();
    if (!parseJsonValue(root, skipJsonSpace(value), 0)) {
        Json_dispose(root);
        return nullptr;
    }
    return root;
}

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
