/*
 * Parses the text of a texture atlas into linked lists of pages and regions, loads the page
 * textures and looks regions up by name. The text is read line by line in a fixed order: after a
 * page's name come its settings, then its regions, until a blank line ends the page. What stands
 * before a colon is not checked, so the order of the lines alone decides their meaning. A parse
 * that fails releases everything built so far, and a failure caused by a page image is remembered
 * per thread for the caller to ask about.
 */
#include "engine/editor-support/skeletal/Atlas.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/foundation/MallocedBlock.h"
#include "engine/platform/FileUtils.h"

using namespace mosaic::skeletal;

namespace {

// A piece of the atlas text, [begin, end).
struct AtlasText {
    // Points into the text being parsed, so it is not null-terminated and holds just as long as
    // that text.
    const char* begin;
    const char* end;
};

// The reading position of one parse; each parse has its own.
struct AtlasCursor {
    const char* position;
    const char* end;
};

// The casts matter because isspace is undefined for negative values, which bytes above 127 have
// where char is signed.
void trimAtlasText(AtlasText* text) {
    while (text->begin < text->end && std::isspace(static_cast<unsigned char>(*text->begin))) ++text->begin;
    while (text->end > text->begin && std::isspace(static_cast<unsigned char>(text->end[-1]))) --text->end;
}

// The next line, trimmed; false at the end of the text.
bool readAtlasLine(AtlasCursor* cursor, AtlasText* line) {
    if (cursor->position >= cursor->end) return false;
    line->begin = cursor->position;
    const char* newline = static_cast<const char*>(
        std::memchr(cursor->position, '\n', size_t(cursor->end - cursor->position)));
    // The last line may lack its newline. Trimming also drops the carriage return of Windows line
    // ends.
    line->end = newline ? newline : cursor->end;
    cursor->position = newline ? newline + 1 : cursor->end;
    trimAtlasText(line);
    return true;
}

const char* findColon(const AtlasText& text) {
    return static_cast<const char*>(std::memchr(text.begin, ':', size_t(text.end - text.begin)));
}

bool readAtlasValue(AtlasCursor* cursor, AtlasText* value) {
    AtlasText line;
    // The line is used up even when it turns out to have no colon and the read fails.
    if (!readAtlasLine(cursor, &line)) return false;
    const char* colon = findColon(line);
    if (!colon) return false;
    value->begin = colon + 1;
    value->end = line.end;
    trimAtlasText(value);
    return true;
}

// One to four comma-separated values after the colon; 0 on a failed read.
int readAtlasTuple(AtlasCursor* cursor, AtlasText tuple[4]) {
    AtlasText line;
    if (!readAtlasLine(cursor, &line)) return 0;
    const char* colon = findColon(line);
    if (!colon) return 0;
    const char* at = colon + 1;
    int count = 0;
    // Splits at no more than three commas, and the rest of the line becomes the last value. "size:
    // 64, 32" fills two pieces with 64 and 32 and returns 2; the pieces after them keep what they
    // held before.
    for (; count < 3; ++count) {
        const char* comma = static_cast<const char*>(std::memchr(at, ',', size_t(line.end - at)));
        if (!comma) break;
        tuple[count] = {at, comma};
        trimAtlasText(&tuple[count]);
        at = comma + 1;
    }
    tuple[count] = {at, line.end};
    trimAtlasText(&tuple[count]);
    return count + 1;
}

char* copyAtlasText(const AtlasText& text) {
    const size_t length = size_t(text.end - text.begin);
    char* copy = static_cast<char*>(allocBytes(length + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.begin, length);
    copy[length] = '\0';
    return copy;
}

int atlasInt(const AtlasText& text) {
    char buffer[32];
    size_t length = size_t(text.end - text.begin);
    // Longer text is cut to 31 characters. The copy is needed because strtol stops at a
    // terminator, which the piece does not have. Empty or non-numeric text gives 0.
    if (length >= sizeof(buffer)) length = sizeof(buffer) - 1;
    std::memcpy(buffer, text.begin, length);
    buffer[length] = '\0';
    const long value = std::strtol(buffer, nullptr, 10);
    // Out-of-range sizes would overflow the arithmetic below.
    if (value > 1 << 24) return 1 << 24;
    // With both limits the sum of a position and a size stays within 2 to the 25th, far inside an
    // int.
    if (value < -(1 << 24)) return -(1 << 24);
    return int(value);
}

// A value equals a name when the name begins with it.
bool atlasValueIs(const AtlasText& value, const char* name) {
    // The comparison covers just the value's length, so "t" equals "true" and an empty value
    // equals any name.
    const size_t length = size_t(value.end - value.begin);
    return std::strncmp(name, value.begin, length) == 0 && std::strlen(name) >= length;
}

int indexOfAtlasName(const char* const* names, int count, const AtlasText& value) {
    // Searched from the end, so a value that begins several names gets the highest index: "RGB"
    // begins formats 3 to 6 and gives 6.
    for (int i = count - 1; i >= 0; --i)
        if (atlasValueIs(value, names[i])) return i;
    return -1;
}

const char* const formatNames[] = {"Alpha", "Intensity", "LuminanceAlpha", "RGB565", "RGBA4444", "RGB888", "RGBA8888"};
const char* const filterNames[] = {"Nearest", "Linear", "MipMap", "MipMapNearestNearest", "MipMapLinearNearest",
                                   "MipMapNearestLinear", "MipMapLinearLinear"};

// Reads all four pieces, so the caller must have got a count of 4. The array belongs to the
// region, and spAtlas_dispose frees it.
int* copyFourInts(const AtlasText tuple[4]) {
    int* values = allocZeroed<int>(4);
    if (!values) return nullptr;
    for (int i = 0; i < 4; ++i) values[i] = atlasInt(tuple[i]);
    return values;
}

// The page path: the page found from the atlas's folder as every reader
// finds a neighbour; else dir + "/" + name (without doubling a trailing
// separator), which the skeleton's line names as missing.
char* atlasPagePath(const char* dir, const char* name) {
    const size_t dirLength = std::strlen(dir);
    // An empty folder gets no separator, as "/" in front of the name would turn a relative path
    // into one from the root.
    const bool separator = dirLength > 0 && dir[dirLength - 1] != '/' && dir[dirLength - 1] != '\\';
    std::string joined = std::string(dir) + (separator ? "/" : "");
    mosaic::FileUtils* files = mosaic::FileUtils::getInstance();
    std::string found = files ? files->findReference(name, joined) : std::string();
    // A page the rule refuses is named by no path at all.
    if (found.empty() && !(files && files->referenceLeavesRoots(name, joined)))
        found = joined + name;
    char* path = static_cast<char*>(allocBytes(found.size() + 1));
    if (!path) return nullptr;
    std::memcpy(path, found.c_str(), found.size() + 1);
    return path;
}

// Why the last atlas of this thread failed, when a page image was the cause.
thread_local std::string atlasFailedPageImage;
// A separate flag, because the remembered path can be empty when the page was refused.
thread_local bool atlasFailedForPageImage = false;

}  // namespace

// The text belongs to the thread's own string, so copy it before another atlas is created on this
// thread. Null means that the last attempt here did not fail over a page image.
const char* spAtlas_getFailedPageImage(void) {
    return atlasFailedForPageImage ? atlasFailedPageImage.c_str() : nullptr;
}

// Needs no terminator on data, as the cursor stops at length. The names are copied, so the text
// may be freed once this returns.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject) {
    atlasFailedForPageImage = false;
    if (!data || length < 0) return nullptr;
    if (!dir) dir = "";
    spAtlas* self = allocZeroed<spAtlas>();
    if (!self) return nullptr;
    self->rendererObject = rendererObject;
    AtlasCursor cursor = {data, data + length};
    spAtlasPage* page = nullptr;
    spAtlasPage* lastPage = nullptr;
    spAtlasRegion* lastRegion = nullptr;
    AtlasText line;
    AtlasText tuple[4];
    // Works at any point because pages and regions are linked into self as soon as they are
    // allocated, which lets the dispose reach half-filled ones.
    auto fail = [&]() -> spAtlas* {
        spAtlas_dispose(self);
        return nullptr;
    };
    while (readAtlasLine(&cursor, &line)) {
        if (line.begin == line.end) {
            // The next line that is not blank then names a new page instead of a region; several
            // blank lines in a row do no harm.
            page = nullptr;
            continue;
        }
        if (!page) {
            page = allocZeroed<spAtlasPage>();
            if (!page) return fail();
            page->atlas = self;
            page->name = copyAtlasText(line);
            // -1 stands for a format or filter that is not known, the same value the name lookup
            // gives.
            page->format = page->minFilter = page->magFilter = -1;
            if (lastPage)
                lastPage->next = page;
            else
                self->pages = page;
            lastPage = page;
            if (!page->name) return fail();

            int count = readAtlasTuple(&cursor, tuple);
            if (count == 0) return fail();
            // The size line is optional and is told from the format line by its two values. When
            // it is there, the next line is read as the format.
            if (count == 2) {
                page->width = atlasInt(tuple[0]);
                page->height = atlasInt(tuple[1]);
                count = readAtlasTuple(&cursor, tuple);
                if (count == 0) return fail();
            }
            page->format = indexOfAtlasName(formatNames, 7, tuple[0]);
            if (readAtlasTuple(&cursor, tuple) < 2) return fail();
            page->minFilter = indexOfAtlasName(filterNames, 7, tuple[0]);
            page->magFilter = indexOfAtlasName(filterNames, 7, tuple[1]);
            AtlasText repeat;
            if (!readAtlasValue(&cursor, &repeat)) return fail();
            if (!atlasValueIs(repeat, "none")) {
                const char first = repeat.begin < repeat.end ? *repeat.begin : '\0';
                page->uWrap = first == 'y' ? SP_ATLAS_CLAMPTOEDGE : SP_ATLAS_REPEAT;
                page->vWrap = first == 'x' ? SP_ATLAS_CLAMPTOEDGE : SP_ATLAS_REPEAT;
            }
            char* path = atlasPagePath(dir, page->name);
            if (!path) return fail();
            // Success shows in rendererObject, which the platform's loader sets on the page; the
            // check below and the dispose both go by it.
            spAtlasPage_createTexture(page, path);
            if (!page->rendererObject) {
                atlasFailedPageImage = path;
                atlasFailedForPageImage = true;
            }
            std::free(path);
            // A page without a texture would give infinite texture
            // coordinates and draw nothing: the atlas is of no use.
            if (!page->rendererObject || page->width <= 0 || page->height <= 0) return fail();
            continue;
        }

        spAtlasRegion* region = allocZeroed<spAtlasRegion>();
        if (!region) return fail();
        if (lastRegion)
            lastRegion->next = region;
        else
            self->regions = region;
        lastRegion = region;
        // Regions of all pages share one list in file order and find their texture through this
        // pointer.
        region->page = page;
        region->name = copyAtlasText(line);
        if (!region->name) return fail();

        AtlasText rotate;
        if (!readAtlasValue(&cursor, &rotate)) return fail();
        region->rotate = atlasValueIs(rotate, "true");
        if (readAtlasTuple(&cursor, tuple) != 2) return fail();
        region->x = atlasInt(tuple[0]);
        region->y = atlasInt(tuple[1]);
        if (readAtlasTuple(&cursor, tuple) != 2) return fail();
        region->width = atlasInt(tuple[0]);
        region->height = atlasInt(tuple[1]);
        // Texture coordinates are fractions of the page: x 64 and width 32 on a page 256 wide give
        // uMin 0.25 and uMax 0.375.
        region->uMin = float(region->x) / float(page->width);
        region->vMin = float(region->y) / float(page->height);
        // A rotated region lies on its side in the page, so its height runs along u and its width
        // along v. With x 64, y 0, width 32 and height 16 on a 256 by 256 page, uMax is 80/256 or
        // 0.3125 and vMax is 32/256 or 0.125.
        if (region->rotate) {
            region->uMax = float(region->x + region->height) / float(page->width);
            region->vMax = float(region->y + region->width) / float(page->height);
        } else {
            region->uMax = float(region->x + region->width) / float(page->width);
            region->vMax = float(region->y + region->height) / float(page->height);
        }

        int count = readAtlasTuple(&cursor, tuple);
        if (count == 0) return fail();
        // Splits and pads are optional and recognized by having four values. The first such line
        // is the splits, a second one the pads, and the line after them must be the original size.
        if (count == 4) {
            region->splits = copyFourInts(tuple);
            if (!region->splits) return fail();
            count = readAtlasTuple(&cursor, tuple);
            if (count == 0) return fail();
            if (count == 4) {
                region->pads = copyFourInts(tuple);
                if (!region->pads) return fail();
                count = readAtlasTuple(&cursor, tuple);
                if (count == 0) return fail();
            }
        }
        region->originalWidth = atlasInt(tuple[0]);
        region->originalHeight = count > 1 ? atlasInt(tuple[1]) : 0;

        count = readAtlasTuple(&cursor, tuple);
        if (count > 0) region->offsetX = atlasInt(tuple[0]);
        if (count > 1) region->offsetY = atlasInt(tuple[1]);
        AtlasText index;
        if (!readAtlasValue(&cursor, &index)) return fail();
        region->index = atlasInt(index);
    }
    return self;
}

spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject) {
    if (!path) return nullptr;
    const char* slash = std::strrchr(path, '/');
    const char* backslash = std::strrchr(path, '\\');
    const char* last = slash > backslash ? slash : backslash;
    size_t dirLength = 0;
    // Cuts the path before its last separator of either kind: "img/a.atlas" gives "img" and
    // "a.atlas" gives an empty folder. A separator at the very start is kept, so "/a.atlas" gives
    // "/".
    if (last) dirLength = last == path ? 1 : size_t(last - path);
    mosaic::MallocedBlock<char> dir(static_cast<char*>(allocBytes(dirLength + 1)));
    if (!dir) return nullptr;
    std::memcpy(dir.get(), path, dirLength);
    dir.get()[dirLength] = '\0';
    int length = 0;
    // Both blocks free themselves on return, after the parse has copied what it keeps.
    mosaic::MallocedBlock<char> data(spReadFile(path, &length));
    return data ? spAtlas_create(data.get(), length, dir.get(), rendererObject) : nullptr;
}

void spAtlas_dispose(spAtlas* self) {
    if (!self) return;
    spAtlasPage* page = self->pages;
    while (page) {
        spAtlasPage* next = page->next;
        // A page that failed before or during loading has no texture to give back.
        if (page->rendererObject) spAtlasPage_disposeTexture(page);
        freeText(page->name);
        std::free(page);
        page = next;
    }
    spAtlasRegion* region = self->regions;
    while (region) {
        spAtlasRegion* next = region->next;
        freeText(region->name);
        std::free(region->splits);
        std::free(region->pads);
        std::free(region);
        region = next;
    }
    std::free(self);
}

// Walks the list in file order and compares exactly, so the first of several regions with the same
// name is the one returned. The names are never null here, as creation fails without them.
spAtlasRegion* spAtlas_findRegion(const spAtlas* self, const char* name) {
    if (!name) return nullptr;
    int looked = 0;
    for (spAtlasRegion* region = self->regions; region; region = region->next) {
        ++looked;
        if (std::strcmp(region->name, name) == 0) {
            // Reports how many regions were compared, the match included; a miss reports the whole
            // list.
            countSearched(looked);
            return region;
        }
    }
    countSearched(looked);
    return nullptr;
}
